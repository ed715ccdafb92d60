#include "ObjectPropertiesFixture.h"

#include <QFileInfo>
#include <QTabBar>
#include <vector>

#include "core/Prompt.h"

using namespace objectprops;

namespace {

TEST_F(ObjectPropertiesTest, FormAndPageModes) {
    EXPECT_EQ(dialog->objectName(), "cObjectPropertiesDialog");
    EXPECT_EQ(dialog->windowTitle(), "Object Properties");
    EXPECT_FALSE(dialog->windowIcon().isNull());
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(ctl<QWidget>(dialog, "wSmartOff")->pos(), ctl<QWidget>(dialog, "wSmartOn")->pos());
    EXPECT_EQ(ctl<QComboBox>(dialog, "cbParm")->pos(), ctl<QLineEdit>(dialog, "txtParm")->pos());
    EXPECT_EQ(ctl<QPushButton>(dialog, "btnPlaySound")->pos(),
              ctl<QPushButton>(dialog, "btnPickColor")->pos());
    QTableWidget* table = ctl<QTableWidget>(dialog, "epairTable");
    // Only a deliberate act edits a cell (a key is renamed on its own cell); typing in the key
    // field never does.
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    EXPECT_FALSE(table->showGrid());
    EXPECT_EQ(table->font().pointSize(), 8);
    EXPECT_EQ(dialog->flagBox(5)->toolTip(), "32");
    EXPECT_EQ(dialog->flagBox(23)->whatsThis(), "23");
    const int w = (ctl<QTabWidget>(dialog, "tabWidget")->width() - 22) / 3;
    EXPECT_EQ(dialog->flagBox(9)->geometry(), QRect(w + 4 + 10, 22 + 12, w, 20));

    const struct {
        QList<int> entities;
        bool brushOnly;
        int mode;
        QStringList tabs;
    } cases[] = {{{}, false, 0, {"&Class Info"}},
                 {{1}, false, 3, {"&Class Info", "&Flags", "&VisGroup"}},
                 {{1, 2}, false, 3, {"&Class Info", "&Flags", "&VisGroup"}},
                 {{}, true, 2, {"&VisGroup"}}};
    for (const auto& c : cases) {
        Map_SelectNone(world);
        for (int i : c.entities)
            Map_SelectObject(world, entities[i]);
        if (c.brushOnly) Map_SelectObject(world, entities[0]->firstBrush);
        window->cmdEditProperties();
        QApplication::processEvents();
        EXPECT_EQ(dialog->pageMode(), c.mode);
        QStringList tabs;
        for (int i = 0; i < ctl<QTabWidget>(dialog, "tabWidget")->count(); ++i)
            tabs << ctl<QTabWidget>(dialog, "tabWidget")->tabText(i);
        EXPECT_EQ(tabs, c.tabs) << c.mode;
        EXPECT_EQ(ctl<QLabel>(dialog, "lblNoProps")->isVisibleTo(dialog), c.mode == 0);
    }
    // The world: one class, not changeable.
    window->cmdMapProperties();
    EXPECT_FALSE(ctl<QComboBox>(dialog, "cbClassList")->isEnabled());
    EXPECT_EQ(ctl<QComboBox>(dialog, "cbClassList")->count(), 1);
    EXPECT_EQ(ctl<QComboBox>(dialog, "cbClassList")->currentText(), "worldspawn");
    // Escape hides, and the window lives on.
    ASSERT_TRUE(dialog->isVisible());
    keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window->objectPropertiesDialog, dialog);
}

TEST_F(ObjectPropertiesTest, Angles) {
    open({1, 2});
    EXPECT_EQ(ctl<QComboBox>(dialog, "cbAngle")->currentText(), "(diff)");
    open({2});
    EXPECT_EQ(ctl<QComboBox>(dialog, "cbAngle")->currentText(), "270");
    // "-1" as the angle value points the entity up.
    open({1});
    clickRow("angle");
    QByteArray before = dump();
    int n = levels();
    typeInto(ctl<QLineEdit>(dialog, "txtValue"), "-1");
    EXPECT_EQ(entities[1]->angles[0], -90.0f);
    EXPECT_EQ(ctl<QComboBox>(dialog, "cbAngle")->currentText(), "Up");
    expectOneLevel(before, n, "Change Value");
    // A yaw typed into the box; text that is no angle changes nothing.
    before = dump();
    n = levels();
    typeInto(ctl<QComboBox>(dialog, "cbAngle")->lineEdit(), "4x");
    EXPECT_EQ(key(1, "angle"), "4");
    typeInto(ctl<QComboBox>(dialog, "cbAngle")->lineEdit(), "45");
    EXPECT_EQ(key(1, "angle"), "45");
    EXPECT_EQ(entities[1]->angles[1], 45.0f);
    expectOneLevel(before, n, "Change Angle");
}

TEST_F(ObjectPropertiesTest, FlagsKeepHiddenBits) {
    open({1, 2});
    EXPECT_EQ(dialog->flagBox(0)->text(), "Linear");
    EXPECT_EQ(dialog->flagBox(5)->text(), "Five");
    EXPECT_EQ(dialog->flagBox(23)->text(), "Top");
    EXPECT_EQ(dialog->flagBox(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog->flagBox(1)->checkState(), Qt::PartiallyChecked);
    entities[2]->spawnflags |= 1 << 24;
    QByteArray before = dump();
    int n = levels();
    ctl<QTabWidget>(dialog, "tabWidget")->setCurrentIndex(1);
    mouseClick(dialog->flagBox(2), QPoint(5, 10));
    EXPECT_EQ(key(1, "spawnflags"), "5");
    EXPECT_EQ(key(2, "spawnflags"), QByteArray::number(7 | (1 << 24)));
    EXPECT_EQ(dialog->flagBox(1)->checkState(), Qt::PartiallyChecked);
    expectOneLevel(before, n, "Change Flags");
}

TEST_F(ObjectPropertiesTest, ClassTypedLetterByLetterIsOneLevel) {
    open({1, 4});
    // Two point entities: the class list is enabled with an empty text (different classes).
    QComboBox* combo = ctl<QComboBox>(dialog, "cbClassList");
    ASSERT_TRUE(combo->isEnabled());
    const QByteArray before = dump();
    const int n = levels();
    combo->lineEdit()->setFocus();
    combo->lineEdit()->selectAll();
    // "info_notnull" passes through "info_" and "info_target"-like prefixes; nothing binds before Return.
    keyClicks(combo->lineEdit(), "info_notnull");
    EXPECT_EQ(levels(), n);
    keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_STREQ(entities[1]->classname, "info_notnull");
    EXPECT_STREQ(entities[4]->classname, "info_notnull");
    EXPECT_EQ(key(1, "speed"), "10");
    expectOneLevel(before, n, "Change Class");
}

// The status bar names the selection as it stands after a class change made here.
TEST_F(ObjectPropertiesTest, TheStatusBarFollowsAClassChange) {
    open({1});
    QLabel* selection = window->statusLabels[2];
    ASSERT_NE(selection, nullptr);
    Map_UpdateSelectionSummary(world);
    EXPECT_EQ(selection->text(), "light");
    typeClass("info_target");
    ASSERT_STREQ(entities[1]->classname, "info_target");
    EXPECT_EQ(selection->text(), "info_target");
}

TEST_F(ObjectPropertiesTest, MixedKindsKeepTheirClasses) {
    Map_SelectNone(world);
    Map_SelectObject(world, entities[0]);
    Map_SelectObject(world, entities[1]);
    window->cmdEditProperties();
    dialog->setPages(3);
    dialog->loadSelection(world->selectedEntities);
    // Mixed kinds: "(no change)" only; a paste of a classname does nothing to the world.
    QApplication::clipboard()->setText("!!EPAIRS\n\"classname\" \"info_target\"");
    mouseClick(ctl<QPushButton>(dialog, "btnPaste"));
    EXPECT_STREQ(entities[0]->classname, "worldspawn");
}

TEST_F(ObjectPropertiesTest, ClipboardText) {
    // The light example: origin and spawnflags left out, no final newline.
    open({1});
    mouseClick(ctl<QPushButton>(dialog, "btnCopy"));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "!!EPAIRS\n\"classname\" \"light\"\n\"light\" \"200\"\n\"_color\" \"255 255 255\"\n\"target\" "
              "\"a\"\n\"angle\" \"90\"");
    open({1, 3});
    const QByteArray two = dialog->copyText();
    EXPECT_FALSE(two.contains("classname"));
    open({1, 2});
    EXPECT_TRUE(dialog->copyText().contains("\"target\" \"(no change)\""));

    const struct {
        const char* text;
        const char* error; // console text, "" for none
        const char* target;
        const char* newKey;
    } cases[] = {
        {"!!EPAIRS\n\"target\" \"(no change)\"\n\"fresh\" \"1\"", "", "a", "1"},
        {"!!epairs\n\"fresh\" \"1\"", "", "a", "<none>"},
        {"!!EPAIRS\n\"fresh\" \"1\"\n\"target\"", "line 3 is incomplete", "a", "1"},
        // An origin or angle the map cannot hold is refused; the other keys go in.
        {"!!EPAIRS\n\"origin\" \"1e39 0 0\"\n\"fresh\" \"1\"", "'1e39 0 0' is no value for the key origin",
         "a", "1"},
        {"!!EPAIRS\n\"origin\" \"0 0 9e6\"", "'0 0 9e6' is no value for the key origin", "a", "<none>"},
        {"!!EPAIRS\n\"angle\" \"4e38\"", "'4e38' is no value for the key angle", "a", "<none>"},
        {"!!EPAIRS\n\"target\" \"z\"", "", "z", "<none>"},
    };
    for (const auto& c : cases) {
        open({1});
        const QByteArray before = dump();
        const int n = levels();
        console.clear();
        QApplication::clipboard()->setText(QString::fromLatin1(c.text));
        mouseClick(ctl<QPushButton>(dialog, "btnPaste"));
        EXPECT_EQ(key(1, "target"), c.target) << c.text;
        EXPECT_EQ(key(1, "fresh"), c.newKey) << c.text;
        EXPECT_EQ(std::vector<float>(entities[1]->origin, entities[1]->origin + 3),
                  (std::vector<float>{0, 0, 64}))
            << c.text;
        EXPECT_EQ(key(1, "angle"), "90") << c.text;
        if (*c.error) {
            EXPECT_TRUE(console.contains(c.error)) << c.text;
        }
        if (dump() != before) {
            expectOneLevel(before, n, "Paste Keyvalues");
            refresh();
        }
        if (EPair* p = entities[1]->handle->findKey("fresh")) {
            EXPECT_EQ(entities[1]->epairs, p) << "a new key comes first";
            entities[1]->handle->removeKey("fresh");
        }
    }
    // A 300-character key is cut to 255.
    open({1});
    dialog->pasteText("!!EPAIRS\n\"" + QByteArray(300, 'k') + "\" \"v\"");
    EXPECT_EQ(key(1, QByteArray(255, 'k').constData()), "v");
    // A value with a quote is left out of the copy, with a warning naming its key.
    entities[1]->handle->appendKeyValue("quoted", "say \"hi\"");
    console.clear();
    EXPECT_FALSE(dialog->copyText().contains("quoted"));
    EXPECT_TRUE(console.contains("quoted"));
    // Cyrillic text crosses as Windows-1251 bytes and back.
    entities[1]->handle->setKeyValue("target", "\xcf\xf0\xe8\xe2\xe5\xf2");
    open({1});
    mouseClick(ctl<QPushButton>(dialog, "btnCopy"));
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QString::fromUtf8("Привет")));
    open({2});
    mouseClick(ctl<QPushButton>(dialog, "btnPaste"));
    EXPECT_EQ(key(2, "target"), "\xcf\xf0\xe8\xe2\xe5\xf2");
}

// Numbers a float cannot hold, and points outside the world, are refused with a console message
// and the entity keeps its value: a smart field's whole value, or each edit of the raw value field
// of a key that places the entity.
TEST_F(ObjectPropertiesTest, SmartEditors) {
    open({1}, true);
    EXPECT_EQ(ctl<QLabel>(dialog, "lblAttibs")->text(), "Attributes:");
    EXPECT_EQ(rowOf("spawnflags"), -1);
    // Choices: no value selects the choice "0".
    clickRow("style");
    EXPECT_TRUE(ctl<QComboBox>(dialog, "cbParm")->isVisibleTo(dialog));
    EXPECT_EQ(ctl<QComboBox>(dialog, "cbParm")->currentText(), "Normal");
    QByteArray before = dump();
    int n = levels();
    ctl<QComboBox>(dialog, "cbParm")->setCurrentIndex(1);
    EXPECT_EQ(key(1, "style"), "1");
    expectOneLevel(before, n, "Change Value");
    // Integer: a number is written, text is refused without a level.
    clickRow("light");
    before = dump();
    n = levels();
    typeInto(ctl<QLineEdit>(dialog, "txtParm"), "abc");
    keyClick(ctl<QLineEdit>(dialog, "txtParm"), Qt::Key_Return);
    EXPECT_EQ(key(1, "light"), "200");
    EXPECT_EQ(levels(), n);
    typeInto(ctl<QLineEdit>(dialog, "txtParm"), "");
    keyClick(ctl<QLineEdit>(dialog, "txtParm"), Qt::Key_Return);
    EXPECT_EQ(key(1, "light"), "<none>");
    expectOneLevel(before, n, "Change Value");
    // Target list: every target source of the world.
    clickRow("target");
    EXPECT_NE(ctl<QComboBox>(dialog, "cbParm")->findText("t1"), -1);
    // Two entities that differ show "(no change)"; leaving it writes nothing.
    open({1, 2}, true);
    clickRow("target");
    EXPECT_EQ(ctl<QComboBox>(dialog, "cbParm")->currentText(), "(no change)");

    // Colour: red on "0 0 0 200" keeps the brightness.
    open({3}, true);
    EXPECT_EQ(rowOf("origin"), -1);
    clickRow("_light");
    ASSERT_TRUE(ctl<QPushButton>(dialog, "btnPickColor")->isVisibleTo(dialog));
    before = dump();
    n = levels();
    cDialogAnswer answer([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Choose Color");
        static_cast<QColorDialog*>(d)->setCurrentColor(Qt::red);
    });
    mouseClick(ctl<QPushButton>(dialog, "btnPickColor"));
    EXPECT_EQ(key(3, "_light"), "255 0 0 200");
    expectOneLevel(before, n, "Change Value");
}

// Decal and shader keys are chosen in the window's texture browser: decals open on the decal group,
// shaders on every texture; a new name is written as one level, the same name writes nothing.
TEST_F(ObjectPropertiesTest, DecalAndShaderKeysPickInTheTextureBrowser) {
    TextureLists* lists = GameCfg_CurrentTextureLists();
    ASSERT_NE(lists, nullptr);
    struct Case {
        const char* key;
        QString group; // the browser's group as it opens
        const char* picked;
        QByteArray written;
    };
    const Case cases[] = {
        {"decal", TexList_FindDecalGroup(lists), "decals/blood", "decals/blood"},
        {"remap", QStringLiteral("(All Textures)"), "", "<none>"},
    };
    open({3}, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        activate();
        clickRow(c.key);
        QPushButton* pick = ctl<QPushButton>(dialog, "btnDecal");
        ASSERT_TRUE(pick->isVisibleTo(dialog));
        const QByteArray before = dump();
        const int n = levels();
        QString openedOn;
        cDialogAnswer answer([&](QDialog* d) {
            auto* browser = qobject_cast<cTextureBrowserDialog*>(d);
            ASSERT_NE(browser, nullptr);
            openedOn = browser->groupName;
            browser->textureName = QString::fromLatin1(c.picked);
        });
        mouseClick(pick);
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(openedOn, c.group);
        EXPECT_EQ(key(3, c.key), c.written);
        if (*c.picked) {
            EXPECT_EQ(pick->text(), c.picked);
            expectOneLevel(before, n, "Change Value");
        } else {
            EXPECT_EQ(levels(), n);
        }
    }
}

TEST_F(ObjectPropertiesTest, FilesAndSounds) {
    open({3}, true);
    clickRow("noise");
    EXPECT_TRUE(ctl<QPushButton>(dialog, "btnPlaySound")->isVisibleTo(dialog));
    const bool stripsSound = dialog->profileFlags() & 0x400;
    QDir().mkpath(path("game/mod/sound/ambience"));
    QDir().mkpath(path("game/base/sound/ambience"));
    const QString prefix = stripsSound ? "sound/" : "";
    writeFile("game/base/" + prefix + "ambience/x.wav", "RIFF");
    const QString chosen = path("game/mod/sound/ambience/x.wav");
    EXPECT_EQ(dialog->relativeGamePath(chosen, int(PropertyType::Sound)),
              stripsSound ? "ambience/x.wav" : "sound/ambience/x.wav");
    // Outside both folders the path stays whole.
    EXPECT_EQ(dialog->relativeGamePath("/elsewhere/y.wav", int(PropertyType::Sound)), "/elsewhere/y.wav");
    // The mod folder comes before the base folder.
    QString tried;
    EXPECT_EQ(dialog->resolveSound("ambience/x.wav", &tried), path("game/base/" + prefix + "ambience/x.wav"));
    writeFile("game/mod/" + prefix + "ambience/x.wav", "RIFF");
    EXPECT_EQ(dialog->resolveSound("ambience/x.wav", &tried), path("game/mod/" + prefix + "ambience/x.wav"));
    EXPECT_TRUE(dialog->fileFilter(int(PropertyType::Sound)).startsWith("Sound Files ("));
    EXPECT_EQ(dialog->fileFilter(int(PropertyType::String)), "All Files (*)");
}

TEST_F(ObjectPropertiesTest, VisGroupMembershipKeepsNoLevel) {
    VisGroup* a = Map_CreateVisGroup(world, "A");
    ASSERT_NE(a, nullptr);
    entities[1]->handle->visGroups.add(a);
    open({1, 2});
    QListWidget* list = ctl<QListWidget>(dialog, "lstVisGroups");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "(no group)");
    EXPECT_EQ(list->item(0)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::PartiallyChecked);
    const int n = levels();
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(entities[2]->handle->visGroups.contains(a));
    EXPECT_EQ(a->memberCount, 2);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    // "(no group)" takes every edited object out of every group.
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(a->memberCount, 0);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(levels(), n);
}

// The shown dialog follows every change of the selection without being opened again: a click's
// selection, Select None, a delete and its undo.
TEST_F(ObjectPropertiesTest, ShownDialogFollowsTheSelection) {
    open({1});
    QComboBox* classes = ctl<QComboBox>(dialog, "cbClassList");
    ASSERT_EQ(classes->currentText(), "light");
    const auto selectOnly = [this](const cMapObject* object) {
        Map_SelectNone(world);
        Map_SelectById(world, object->id, false);
    };
    selectOnly(entities[4]->handle);
    EXPECT_EQ(dialog->pageMode(), 3);
    EXPECT_EQ(classes->currentText(), "info_target");
    selectOnly(entities[0]->firstBrush->handle);
    EXPECT_EQ(dialog->pageMode(), 2);
    window->cmdEditSelectNone();
    EXPECT_EQ(dialog->pageMode(), 0);

    selectOnly(entities[2]->handle);
    EXPECT_EQ(dialog->pageMode(), 3);
    window->cmdEditDelete();
    EXPECT_EQ(dialog->pageMode(), 0);
    window->cmdEditUndo();
    EXPECT_EQ(dialog->pageMode(), 3);
    EXPECT_EQ(classes->currentText(), "light");
    ASSERT_TRUE(dialog->isVisible());
}

// An undo or redo of an edit made here (Ctrl+Z, Ctrl+Y in the dialog) keeps the tab it was made
// on while the same entity is shown; another entity starts on its class.
TEST_F(ObjectPropertiesTest, UndoAndRedoKeepTheTab) {
    open({1});
    auto* tabs = ctl<QTabWidget>(dialog, "tabWidget");
    auto* bar = tabs->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(tabs->indexOf(ctl<QWidget>(dialog, "tab_2")), 1);
    mouseClick(bar, bar->tabRect(1).center());
    ASSERT_EQ(tabs->currentWidget()->objectName(), "tab_2");
    mouseClick(dialog->flagBox(2), QPoint(5, 10));
    ASSERT_EQ(key(1, "spawnflags"), "5");
    for (int step : {Qt::Key_Z, Qt::Key_Y, Qt::Key_Z}) {
        SCOPED_TRACE(step == Qt::Key_Z ? "undo" : "redo");
        QTest::keyClick(dialog->flagBox(2), Qt::Key(step), Qt::ControlModifier);
        refresh();
        EXPECT_EQ(key(1, "spawnflags"), step == Qt::Key_Z ? "1" : "5");
        EXPECT_EQ(dialog->pageMode(), 3);
        EXPECT_EQ(tabs->currentWidget()->objectName(), "tab_2");
    }
    // Another entity shown starts on its class.
    Map_SelectNone(world);
    Map_SelectById(world, entities[2]->handle->id, false);
    EXPECT_EQ(dialog->head(), entities[2]);
    EXPECT_EQ(tabs->currentWidget()->objectName(), "tab_1");
}

TEST_F(ObjectPropertiesTest, SoundPreviewWithoutOutput) {
    if (!QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "an audio output exists";
    open({3}, true);
    clickRow("noise");
    console.clear();
    mouseClick(ctl<QPushButton>(dialog, "btnPlaySound"));
    EXPECT_TRUE(console.contains("sound is not available"));
}

TEST_F(ObjectPropertiesTest, RussianRetitlesAndKeepsTheMode) {
    open({1});
    QTranslator russian;
    ASSERT_TRUE(russian.load(QStringLiteral(ZARV_BIN_DIR "/local/zarv_ru.qm")));
    QCoreApplication::installTranslator(&russian);
    window->retranslateAll();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Свойства объекта"));
    EXPECT_EQ(dialog->pageMode(), 3);
    EXPECT_EQ(ctl<QTabWidget>(dialog, "tabWidget")->count(), 3);
    EXPECT_EQ(dialog->head(), entities[1]);
    QCoreApplication::removeTranslator(&russian);
    window->retranslateAll();
    EXPECT_EQ(dialog->windowTitle(), "Object Properties");
}

TEST_F(ObjectPropertiesTest, ClassHelp) {
    EntityClass door;
    door.name = "door";
    EXPECT_EQ(cObjectPropertiesDialog::buildClassHelp(&door), "<h1>door</h1><br>\n");
    EntityClass described;
    described.name = "x";
    described.description = "a<b>\\nc";
    EntityProperty colour;
    colour.type = PropertyType::Color255;
    colour.name = "_light";
    colour.displayName = "Glow";
    described.properties.push_back(colour);
    EntityProperty limit;
    limit.type = PropertyType::Integer;
    limit.name = "light";
    limit.displayName = "Brightness";
    limit.description = "<default 300>";
    described.properties.push_back(limit);
    EXPECT_EQ(cObjectPropertiesDialog::buildClassHelp(&described).toStdString(),
              "<h1>x</h1><p>a&lt;b&gt;<br>c</p>\n<h1>KEYS</h1>\n"
              "<p><b>Glow</b> <i>_light</i> &lt;color&gt; :  Color is in RGB format, each integer component "
              "ranges from 0 to 255.</p>\n"
              "<p><b>Brightness</b> <i>light</i> &lt;integer&gt; : &lt;default 300&gt;</p>\n<br>\n");
    // Built once.
    described.description = "changed";
    EXPECT_FALSE(cObjectPropertiesDialog::buildClassHelp(&described).contains("changed"));
    // Shown in the help window.
    open({1});
    mouseClick(ctl<QPushButton>(dialog, "btnHelp"));
    EXPECT_TRUE(window->entityHelpDialog->isVisible());
    EXPECT_TRUE(
        entities[1]->handle->entityClass->helpText.contains("<h1>light</h1><p>Point &lt;light&gt;</p>"));
}

// With the dialog in front the window's command keys work as with the map: Ctrl+S saves (with a
// key typed but not yet added; the name goes to the save box, the value field keeps its text) and
// Ctrl+Z from the key table undoes the last edit. A text field keeps the keys it edits with:
// Ctrl+A selects its text, Ctrl+Z undoes its typing; and a key without Ctrl stays the dialog's
// (Shift+Q in the table clears no selection).
TEST_F(ObjectPropertiesTest, TheWindowsCommandKeysWorkInTheDialog) {
    open({1});
    auto* value = ctl<QLineEdit>(dialog, "txtValue");
    QTableWidget* table = ctl<QTableWidget>(dialog, "epairTable");
    clickRow("light");
    typeInto(value, "300");
    // A new key typed, not yet added: the save takes it as Return would.
    typeInto(ctl<QLineEdit>(dialog, "txtKey"), "wait");
    typeInto(value, "2");
    ASSERT_EQ(QApplication::focusWidget(), value);
    const QString file = path("base/saved.zmf");
    {
        cPromptScript prompts;
        prompts.answerText(file);
        QTest::keyClick(value, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(prompts.asked.size(), 1);
    }
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(value->text(), "2");
    MapDocument saved;
    Project_Construct(&saved);
    ASSERT_TRUE(Project_Load(&saved, file, nullptr));
    int lights = 0;
    for (const EntityRecord* e = saved.world->entities; e; e = e->next)
        if (const EPair* p = EPair_Find(e->epairs, "light"); p && qstrcmp(p->value, "300") == 0) {
            ++lights;
            const EPair* wait = EPair_Find(e->epairs, "wait");
            EXPECT_STREQ(wait ? wait->value : "<none>", "2");
        }
    EXPECT_EQ(lights, 1);
    Project_Destroy(&saved);

    refresh();
    open({1});
    clickRow("light");
    typeInto(value, "450");
    const int n = levels();
    QTest::keyClick(value, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(value->selectedText(), "450");
    EXPECT_EQ(world->selectedEntities, entities[1]);
    EXPECT_EQ(world->selectedEntities->selNext, nullptr);
    QTest::keyClick(value, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(value->text(), "450");
    EXPECT_EQ(key(1, "light"), value->text().toLatin1());
    EXPECT_EQ(levels(), n);

    clickRow("light");
    table->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Q, Qt::ShiftModifier);
    EXPECT_EQ(world->selectedEntities, entities[1]);
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(levels(), n - 1);
    refresh();
    EXPECT_EQ(key(1, "light"), "300");
}

// Keys held down together as the window system reports them: each press carries the modifiers
// held before it (Ctrl, then Shift with Ctrl held), and goes through the application's shortcuts
// as a typed key does; then the keys come up in the reverse order.
void pressChord(QWidget* widget, const std::vector<int>& keys) {
    auto modifier = [](int key) {
        return key == Qt::Key_Control ? Qt::ControlModifier
               : key == Qt::Key_Shift ? Qt::ShiftModifier
               : key == Qt::Key_Alt   ? Qt::AltModifier
                                      : Qt::NoModifier;
    };
    Qt::KeyboardModifiers held;
    for (int key : keys) {
        QTest::simulateEvent(widget, true, key, held, QString(), false);
        held |= modifier(key);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        QTest::simulateEvent(widget, false, *key, held, QString(), false);
}

// A key half typed in the Key field (its value in Value or not) is added only by Return, by the
// add button, by leaving the fields, or by a command of the window that runs (Ctrl+S saves it
// with the map). A chord on the way to a command, one that runs none, or one the field edits with
// adds nothing: no pair, no level; finished and taken with Return, the name is the only new key.
TEST_F(ObjectPropertiesTest, OnlyACommandThatRunsTakesAHalfTypedKey) {
    const struct {
        const char* name;
        std::vector<int> keys;
    } chords[] = {
        {"Ctrl", {Qt::Key_Control}},
        {"Shift", {Qt::Key_Shift}},
        {"Ctrl then Shift", {Qt::Key_Control, Qt::Key_Shift}},
        {"Ctrl+Shift+Left", {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Left}},
        {"Ctrl+Left", {Qt::Key_Control, Qt::Key_Left}},
        {"Ctrl+Right", {Qt::Key_Control, Qt::Key_Right}},
        {"Ctrl+Backspace", {Qt::Key_Control, Qt::Key_Backspace}},
        {"Ctrl+Delete", {Qt::Key_Control, Qt::Key_Delete}},
        {"Ctrl+A", {Qt::Key_Control, Qt::Key_A}},
        {"Ctrl+C", {Qt::Key_Control, Qt::Key_C}},
        {"Ctrl+V", {Qt::Key_Control, Qt::Key_V}},
        {"Ctrl+X", {Qt::Key_Control, Qt::Key_X}},
        {"Ctrl+Z", {Qt::Key_Control, Qt::Key_Z}},
        {"Ctrl+J, no command", {Qt::Key_Control, Qt::Key_J}},
        {"Ctrl+Alt, no command", {Qt::Key_Control, Qt::Key_Alt}},
    };
    auto* keyField = ctl<QLineEdit>(dialog, "txtKey");
    auto* valueField = ctl<QLineEdit>(dialog, "txtValue");
    for (QLineEdit* field : {keyField, valueField})
        for (const auto& chord : chords) {
            SCOPED_TRACE(std::string(chord.name) + (field == keyField ? " in the key" : " in the value"));
            open({1});
            const QByteArray before = dump();
            const int n = levels();
            typeInto(keyField, "goal");
            if (field == valueField) typeInto(valueField, "7");
            ASSERT_EQ(QApplication::focusWidget(), field);
            pressChord(field, chord.keys);
            EXPECT_EQ(key(1, "goal"), "<none>");
            EXPECT_EQ(levels(), n);
            EXPECT_EQ(dump().toStdString(), before.toStdString());
        }

    // The name finished after the chord is the one key Return adds.
    open({1});
    const int n = levels();
    typeInto(keyField, "goal");
    pressChord(keyField, {Qt::Key_Control, Qt::Key_Shift});
    keyClicks(keyField, "ie");
    typeInto(valueField, "3");
    keyClick(valueField, Qt::Key_Return);
    EXPECT_EQ(key(1, "goal"), "<none>");
    EXPECT_EQ(key(1, "goalie"), "3");
    EXPECT_EQ(levels(), n + 1);
    EXPECT_STREQ(newest(), "Add Keyvalue");

    // Ctrl+S runs the save: the key half typed in the Key field goes into the saved map with it.
    typeInto(keyField, "wait");
    ASSERT_EQ(QApplication::focusWidget(), keyField);
    const QString file = path("base/chord.zmf");
    {
        cPromptScript prompts;
        prompts.answerText(file);
        pressChord(keyField, {Qt::Key_Control, Qt::Key_S});
        EXPECT_EQ(prompts.asked.size(), 1);
    }
    EXPECT_EQ(key(1, "wait"), "");
    EXPECT_STREQ(newest(), "Add Keyvalue");
    MapDocument saved;
    Project_Construct(&saved);
    ASSERT_TRUE(Project_Load(&saved, file, nullptr));
    int waits = 0;
    for (const EntityRecord* e = saved.world->entities; e; e = e->next)
        waits += EPair_Find(e->epairs, "wait") != nullptr;
    EXPECT_EQ(waits, 1);
    Project_Destroy(&saved);
}

} // namespace
