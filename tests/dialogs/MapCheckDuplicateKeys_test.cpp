// The map check's duplicate keys in the program's window: keys alike without case, what the
// description says the fix changes for each key and class, a world whose last class is not its own,
// a compiler model turned by the pairs the fix leaves, and the long descriptions read whole.
#include "MapCheckWindowFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

using namespace mapcheck;

namespace {

// Keys alike without case are one key to the game: "ORIGIN" after "origin" is a duplicate, and
// its repair keeps the first pair, the one the game spawns the entity with.
TEST_F(MapCheckWindowTest, KeysAlikeWithoutCaseAreDuplicatesAndTheFirstStays) {
    MapDocument* d = open(mapText(), [](MapWorld* w) {
        entityOf(w, "info_player_deathmatch")->handle->removeKey("origin"); // whatever the reader kept
        addKeys(w, {{"origin", "128 0 32"}, {"ORIGIN", "0 0 -96"}});
    });
    const std::string before = dump(d);
    ASSERT_TRUE(check([](cMapCheckDialog* dialog) {
        ASSERT_NE(dialog, nullptr) << "no problem found";
        EXPECT_EQ(rows(dialog), Rows{"Entity ('info_player_deathmatch') contains duplicate keyvalues"});
        fix(dialog, FixMode::All);
    }));
    std::vector<std::string> origins;
    for (const EPair* p = entityOf(d->world, "info_player_deathmatch")->epairs; p; p = p->next)
        if (qstricmp(p->key, "origin") == 0) origins.push_back(std::string(p->key) + ' ' + p->value);
    EXPECT_EQ(origins, std::vector<std::string>{"origin 128 0 32"});
    ASSERT_TRUE(Undo_StepUndo(d->undo));
    EXPECT_EQ(dump(d), before);
}

// The description of a duplicate says what the fix changes for that key and class: a field the game
// acts on by its first value keeps it, a key looked up by name goes from the last value to the first. Each
// problem is chosen with the keyboard, as a user goes down the list.
TEST_F(MapCheckWindowTest, TheDuplicateKeyTextSaysWhatTheFixChangesForThatKey) {
    open(mapText(), [](MapWorld* w) {
        addKeys(w, {{"wait", "1"},
                    {"notfree", "0"},
                    {"WAIT", "2"},
                    {"notfree", "1"},
                    {"_color", "1 0 0"},
                    {"_COLOR", "0 0 1"}});
    });
    const QString texts[] = {
        "For a 'info_player_deathmatch' the game acts on the first value of 'wait', \"1\", which the fix "
        "keeps: what the game acts on stays. The compiler, where it reads the key, takes the last, \"2\", "
        "and "
        "after the fix the first.",
        "For a 'info_player_deathmatch' the game acts on the last value of 'notfree', \"1\". The fix keeps "
        "the first, \"0\", and so changes what the game acts on from \"1\" to \"0\".",
        "For a 'info_player_deathmatch' the game acts on the last value of '_color', \"0 0 1\". The fix "
        "keeps "
        "the first, \"1 0 0\", and so changes what the game acts on from \"0 0 1\" to \"1 0 0\".",
    };
    ASSERT_TRUE(check([&](cMapCheckDialog* dialog) {
        ASSERT_EQ(rows(dialog).size(), 3u);
        const QString description = QString::fromUtf8(kMapCheckTable[2].description);
        for (int i = 0; i < 3; ++i) {
            if (i) {
                listOf(dialog)->setFocus();
                QTest::keyClick(listOf(dialog), Qt::Key_Down);
            }
            ASSERT_EQ(listOf(dialog)->currentRow(), i);
            EXPECT_EQ(Widget_Find<QTextEdit>(dialog, "txtDesc")->toPlainText(),
                      description + '\n' + texts[i]);
        }
    }));
}

// The duplicate-key row of a run of that class and key, past the number skipped.
const MapProblem* duplicateOf(const std::vector<std::unique_ptr<MapProblem>>& problems, const char* classname,
                              const char* key, int skipped = 0) {
    for (const auto& p : problems)
        if (p->check == 2 && qstrcmp(p->ownerEntity->classname, classname) == 0 &&
            qstricmp(static_cast<const EPair*>(p->object)->key, key) == 0 && skipped-- == 0)
            return p.get();
    return nullptr;
}

// How many rows before the row have its class and key.
int sameRowsBefore(const RepeatedKeyRow& row) {
    int n = 0;
    for (const RepeatedKeyRow* r = kRepeatedKeyRows; r != &row; ++r)
        n += qstrcmp(r->classname, row.classname) == 0 && qstrcmp(r->key, row.key) == 0;
    return n;
}

// What the fix does, with no word of what the game acts on.
QString claimingNothing(const QString& key, const QString& first) {
    return QStringLiteral("The fix keeps the first value of '%1', \"%2\", and removes the later ones; the "
                          "last is \"b\".")
        .arg(key, first);
}

// Every measured row, one entity each: the text says which value the game acts on for that class,
// and what the fix changes of it (a door's damage 2 then 9 goes to 2, a speaker's wait 3 then 4 from
// 4 to 3); a world whose last class is not its own is a map that cannot be played, which the fix
// mends. Where the game acts on neither value (the world's fields, a delay's wait beside a "delay"),
// and without the game's rule (no profile), nothing is claimed: the text says what the fix does.
TEST_F(MapCheckWindowTest, TheDuplicateKeyTextSaysWhatTheGameActsOnForEachClass) {
    MapDocument* d = open(
        mapText(RepeatedKey_WorldPairs() + box(0, 0, 0, 64, 64, 64), kStart + RepeatedKey_Entities()), {});
    ASSERT_NE(d, nullptr);
    const MapProfileRecord* profile = MapCheck_Profile(d);
    ASSERT_NE(profile, nullptr);
    const auto problems = MapCheck_Run(d->world, profile);
    const auto neutral = MapCheck_Run(d->world, nullptr);
    for (const RepeatedKeyRow& r : kRepeatedKeyRows) {
        SCOPED_TRACE(std::string(r.classname) + " " + r.key);
        const MapProblem* p = duplicateOf(problems, r.classname, r.key, sameRowsBefore(r));
        ASSERT_NE(p, nullptr);
        const QString cls = QLatin1String(r.classname), key = QLatin1String(r.key);
        const QString first = QString::fromLatin1(RepeatedKey_First(r));
        QString words;
        switch (r.acted) {
        case ActedOn::First:
            words =
                QStringLiteral("For a '%1' the game acts on the first value of '%2', \"%3\", which the fix "
                               "keeps: what the game acts on stays.")
                    .arg(cls, key, first);
            break;
        case ActedOn::Last:
            words =
                QStringLiteral("For a '%1' the game acts on the last value of '%2', \"b\". The fix keeps the "
                               "first, \"%3\", and so changes what the game acts on from \"b\" to \"%3\".")
                    .arg(cls, key, first);
            break;
        case ActedOn::RefusedMap:
            words = QStringLiteral("This map cannot be played: for a 'worldspawn' the last value of "
                                   "'classname', \"b\", is not \"worldspawn\". The fix keeps the first, "
                                   "\"worldspawn\", the world's own class.");
            break;
        case ActedOn::Neither:
            words = claimingNothing(key, first);
            break;
        }
        EXPECT_TRUE(p->detail.contains(words)) << p->detail.toStdString() << "\n" << words.toStdString();
        if (r.acted == ActedOn::Neither) {
            EXPECT_FALSE(p->detail.contains("game")) << p->detail.toStdString();
        }
        const MapProblem* n = duplicateOf(neutral, r.classname, r.key, sameRowsBefore(r));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->detail, claimingNothing(key, first));
    }
}

// A world whose last class is not "worldspawn": the map cannot be played. The check lists it, the
// fix takes the later class pair away (the world keeps its class), and undo puts it back.
TEST_F(MapCheckWindowTest, AWorldWhoseLastClassIsNotItsOwnIsFixed) {
    MapDocument* d = open(mapText("\"classname\" \"item_armor_body\"\n" + box(0, 0, 0, 64, 64, 64)), {});
    ASSERT_NE(d, nullptr);
    EntityRecord* worldEntity = d->world->entities;
    ASSERT_STREQ(worldEntity->classname, "worldspawn");
    const std::string before = dump(d);
    ASSERT_TRUE(check([](cMapCheckDialog* dialog) {
        ASSERT_NE(dialog, nullptr) << "no problem found";
        EXPECT_EQ(rows(dialog), Rows{"Entity ('worldspawn') contains duplicate keyvalues"});
        EXPECT_TRUE(
            Widget_Find<QTextEdit>(dialog, "txtDesc")->toPlainText().contains("This map cannot be played"));
        fix(dialog, FixMode::All);
    }));
    EXPECT_EQ(worldEntity->handle->findKey("classname"), nullptr);
    EXPECT_STREQ(worldEntity->classname, "worldspawn");
    ASSERT_TRUE(Undo_StepUndo(d->undo));
    EXPECT_EQ(dump(d), before);
}

// The compiler turns a misc_model by its last angle keys: once the repair took the later pair away,
// the entity is turned as the pairs left say.
TEST_F(MapCheckWindowTest, ARepairedCompilerModelIsTurnedByThePairsLeft) {
    MapDocument* d = open(mapText(box(0, 0, 0, 64, 64, 64),
                                  kStart + "{\n\"classname\" \"misc_model\"\n\"origin\" \"32 32 96\"\n"
                                           "\"angles\" \"10 0 0\"\n\"angles\" \"0 30 0\"\n}\n"),
                          nullptr);
    EntityRecord* model = entityOf(d->world, "misc_model");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->angles[1], 30.0f);
    const std::string before = dump(d);
    ASSERT_TRUE(check([](cMapCheckDialog* dialog) {
        ASSERT_NE(dialog, nullptr) << "no problem found";
        fix(dialog, FixMode::All);
    }));
    EXPECT_EQ(model->handle->findKey("angles")->next, nullptr);
    EXPECT_EQ(model->angles[0], 10.0f);
    EXPECT_EQ(model->angles[1], 0.0f);
    ASSERT_TRUE(Undo_StepUndo(d->undo));
    EXPECT_EQ(dump(d), before);
}

// Whether the end of the box's text lies inside its viewport.
bool endShown(QTextEdit* box) {
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    const QRect at = box->cursorRect(end);
    return at.top() >= 0 && at.bottom() <= box->viewport()->height();
}

void wheelDown(QWidget* viewport) {
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &e);
}

// The longest descriptions (a door's damage given twice, a world whose class is given twice), in
// English and in Russian: the box is read-only but takes the focus, the wheel and the keys scroll
// it to the text's last line, and the dialog resizes with the box taking the room. With
// ZARV_TEST_PICTURES set, the dialog is photographed there, at its first size and scrolled to the end.
TEST_F(MapCheckWindowTest, ALongDescriptionIsReadWholeByWheelKeysAndASizedDialog) {
    const struct {
        const char* name;
        QByteArray map;
        const char* row;
        const char* value; // the later value, which the text names
    } maps[] = {
        {"dmg",
         mapText(box(0, 0, 0, 64, 64, 64),
                 kStart + "{\n\"classname\" \"func_door\"\n\"dmg\" \"2\"\n\"dmg\" \"9\"\n" +
                     box(128, 0, 0, 192, 64, 64) + "}\n"),
         "func_door", "9"},
        {"classname", mapText("\"classname\" \"func_group\"\n" + box(0, 0, 0, 64, 64, 64)), "worldspawn",
         "func_group"},
    };
    const QString pictures = qEnvironmentVariable("ZARV_TEST_PICTURES");
    for (const char* language : {"en", "ru"}) {
        QTranslator russian;
        if (std::strcmp(language, "ru") == 0) {
            ASSERT_TRUE(russian.load(QStringLiteral(ZARV_BIN_DIR "/local/zarv_ru.qm")));
            QCoreApplication::installTranslator(&russian);
        }
        for (const auto& m : maps) {
            SCOPED_TRACE(std::string(m.name) + " " + language);
            MapDocument* d = open(m.map, {});
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(check([&](cMapCheckDialog* dialog) {
                ASSERT_NE(dialog, nullptr) << "no problem found";
                QListWidget* list = listOf(dialog);
                int row = -1;
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->text().contains(QLatin1String(m.row))) row = i;
                ASSERT_GE(row, 0);
                list->scrollToItem(list->item(row));
                Widget_ClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
                ASSERT_EQ(list->currentRow(), row);
                auto* text = Widget_Find<QTextEdit>(dialog, "txtDesc");
                ASSERT_TRUE(text->toPlainText().contains(QLatin1String(m.value)))
                    << text->toPlainText().toStdString();
                EXPECT_TRUE(text->isEnabled());
                EXPECT_TRUE(text->isReadOnly());
                const auto photograph = [&](const char* suffix) {
                    if (pictures.isEmpty()) return;
                    QApplication::processEvents();
                    const QRect frame = dialog->frameGeometry();
                    QGuiApplication::primaryScreen()
                        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                        .save(QStringLiteral("%1/mapcheck-%2-%3%4.png")
                                  .arg(pictures, QLatin1String(m.name), QLatin1String(language),
                                       QLatin1String(suffix)));
                };
                photograph("");
                // The wheel goes down until the box stops moving; the end is then in sight.
                QScrollBar* bar = text->verticalScrollBar();
                for (int i = 0; i < 50 && bar->value() < bar->maximum(); ++i)
                    wheelDown(text->viewport());
                EXPECT_TRUE(endShown(text)) << "by the wheel";
                if (bar->maximum() > 0) photograph("-end");
                // The keys: the box takes the focus as the Tab order gives it (a disabled box cannot),
                // back to the top, then down to the end.
                dialog->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
                text->setFocus(Qt::TabFocusReason);
                EXPECT_TRUE(text->hasFocus());
                QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
                EXPECT_EQ(bar->value(), 0);
                for (int i = 0; i < 20 && !endShown(text); ++i)
                    QTest::keyClick(text, Qt::Key_PageDown);
                EXPECT_TRUE(endShown(text)) << "by the keys";
                // A larger dialog gives the box the room: here the whole text at once.
                EXPECT_LT(dialog->minimumHeight(), dialog->maximumHeight());
                const int before = text->viewport()->height();
                dialog->resize(dialog->width() + 100, dialog->height() + 300);
                QApplication::processEvents();
                EXPECT_GT(text->viewport()->height(), before + 100);
                EXPECT_EQ(bar->maximum(), 0) << "the text does not fit a dialog 300 pixels taller";
                // The smallest size keeps the buttons whole.
                dialog->resize(1, 1);
                QApplication::processEvents();
                EXPECT_GE(dialog->width(), dialog->minimumSizeHint().width());
                for (const char* name : {"btnGoto", "btnFix", "btnFixType", "btnFixAll"})
                    EXPECT_GE(button(dialog, name)->width(), button(dialog, name)->sizeHint().width())
                        << name;
            }));
            d->modified = false;
            window->closeDocument(d);
        }
        QCoreApplication::removeTranslator(&russian);
    }
}

} // namespace
