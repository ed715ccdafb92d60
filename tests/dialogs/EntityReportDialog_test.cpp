/*
 * Tests the entity report dialog: filtering by type, hidden state, class and key/value; how
 * repeated keys are shown; filter persistence between runs and in the settings file; deletion with
 * prompts and undo; hiding and unhiding without undo; column sizing; row choice across refills;
 * and marking and centring views. Filter checks build the dialog directly on the document and
 * apply settings through setSettings. The other tests open it through the Map menu command with
 * runReport, whose cDialogAnswer callback acts inside the dialog while it is running and then lets
 * it close. Prompts are answered in queued order by a cPromptScript, and map state is compared
 * through Map_DumpWorld.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "DialogAnswer.h"
#include "SampleWindowFixture.h"
#include "core/Prompt.h"
#include "dialogs/editing/EntityReportDialog.h"
#include "document/MapWorld.h"
#include "document/UndoHistory.h"
#include "document/WorldDump.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/ObjectRecords.h"
#include "ui_EntityReportDialog.h"
#include "views/Canvas.h"

namespace {

class EntityReportTest : public cSampleWindowFixture {
protected:
    // Returns the entity of that class at index nth, counting from zero among matches only,
    // because nth is decremented only when the class matches; entity("light", 8) is the ninth
    // light. Returns nullptr when there are fewer.
    EntityRecord* entity(const char* classname, int nth = 0) const {
        for (EntityRecord* e = world->entities; e; e = e->next)
            if (qstrcmp(e->classname, classname) == 0 && nth-- == 0) return e;
        return nullptr;
    }
    // Collects the first column's text of every row, which the filter cases compare against class
    // names.
    static QStringList rows(const cEntityReportDialog& dialog) {
        QStringList texts;
        for (int row = 0; row < dialog.ui->lstEntities->rowCount(); ++row)
            texts.append(dialog.ui->lstEntities->item(row, 0)->text());
        return texts;
    }
    // Maps an entity back to its row through entityAt, or -1 when the current filter leaves it
    // out; callers that use the result as a row must first make sure the entity is listed.
    static int rowOf(const cEntityReportDialog& dialog, const EntityRecord* e) {
        for (int row = 0; row < dialog.ui->lstEntities->rowCount(); ++row)
            if (dialog.entityAt(row) == e) return row;
        return -1;
    }
    static void clickRow(cEntityReportDialog& dialog, int row,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTableWidget* table = dialog.ui->lstEntities;
        // Scrolling first brings the item's rectangle into the viewport; without it a click on a
        // row below the fold would land elsewhere.
        table->scrollToItem(table->item(row, 0));
        const QPoint at = table->visualItemRect(table->item(row, 0)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, at);
    }
    // Runs the Map menu's command; the test acts in the open dialog, which is then closed.
    void runReport(const std::function<void(cEntityReportDialog&)>& act) {
        // Set only when the dialog answer callback actually ran, so a command that never opens the
        // dialog fails the test.
        bool reached = false;
        cDialogAnswer answer(
            [&](QDialog* d) {
                // The cast is null if some other dialog came up; the ASSERT then returns from the
                // callback only, and reached stays false.
                auto* dialog = qobject_cast<cEntityReportDialog*>(d);
                ASSERT_NE(dialog, nullptr);
                reached = true;
                act(*dialog);
            },
            false);
        window->cmdMapEntityReport();
        EXPECT_TRUE(reached);
    }
    const char* newestLevel() const {
        const UndoHistory* h = child->document->undo;
        // Gives "" when there is no history, no level or no name, so EXPECT_STREQ is never handed
        // a null pointer.
        return h && h->undoChain && h->undoChain->name ? h->undoChain->name : "";
    }
};

// Report settings with the fields left out at their defaults.
EntityReportSettings filter(int32_t type, bool hidden = false, bool keyValue = false, bool byClass = false,
                            bool exact = false, QString byClassName = {}, QString key = {},
                            QString value = {}) {
    // Starts from default settings and copies each argument into its field, in the order type,
    // hidden, key/value on, by class, exact, class, key, value.
    EntityReportSettings settings;
    settings.type = type;
    settings.hidden = hidden;
    settings.keyValue = keyValue;
    settings.byClass = byClass;
    settings.exact = exact;
    settings.classFilter = byClassName;
    settings.keyFilter = key;
    settings.valueFilter = value;
    return settings;
}

TEST_F(EntityReportTest, FiltersListTheMatchingEntities) {
    // Hides the ninth light, which makes the number of shown entities 14 and the number of all
    // entities 15.
    entity("light", 8)->flags |= EntityFlag::Hidden;
    const QStringList lights(9, QStringLiteral("light"));
    struct Case {
        const char* what;
        EntityReportSettings settings;
        int count;
        QStringList exactly;
    };
    // Each case gives its settings, the expected row count and, when non-empty, the exact list;
    // the case names state the matching rules.
    const Case cases[] = {
        {"everything shown", {}, 14, {}},
        {"with hidden", filter(0, true), 15, {}},
        {"brush entities", filter(1), 2, {"func_door", "trigger_multiple"}},
        {"point entities", filter(2), 12, {}},
        {"class", filter(0, true, false, true, false, "light"), 9, lights},
        {"class ignores case when restored", filter(0, true, false, true, false, "LIGHT"), 9, lights},
        {"stale class filter is inactive", filter(0, true, false, true, false, "no_such_class"), 15, {}},
        {"key ignores case, exact value",
         filter(0, false, true, false, true, "", "TargetName", "door1"),
         1,
         {"func_door"}},
        {"exact value is case-sensitive",
         filter(0, false, true, false, true, "", "targetname", "DOOR1"),
         0,
         {}},
        {"contained value",
         filter(0, false, true, false, false, "", "target", "oor"),
         1,
         {"trigger_multiple"}},
        {"contained value is case-sensitive",
         filter(0, false, true, false, false, "", "target", "OOR"),
         0,
         {}},
        {"empty value matches any value of the key",
         filter(0, false, true, false, false, "", "light", ""),
         8,
         {}},
        {"key filter off", filter(0, false, false, false, true, "", "light", "nothing"), 14, {}},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case keeps one case's settings from leaking into the next.
        cEntityReportDialog dialog(child->document, window.get());
        dialog.setSettings(c.settings);
        const QStringList listed = rows(dialog);
        EXPECT_EQ(listed.size(), c.count) << c.what;
        if (!c.exactly.isEmpty()) {
            EXPECT_EQ(listed, c.exactly) << c.what;
        }
        EXPECT_FALSE(listed.contains("worldspawn")) << c.what;
        QStringList sorted = listed;
        sorted.sort();
        // In every case the rows come out sorted by class text.
        EXPECT_EQ(listed, sorted) << c.what;
    }
    // The class list: sorted, unique, no world entity.
    cEntityReportDialog dialog(child->document, window.get());
    QStringList classes;
    // The class box lists each class once, sorted, and leaves out the world entity.
    for (int i = 0; i < dialog.ui->lbClass->count(); ++i)
        classes.append(dialog.ui->lbClass->itemText(i));
    EXPECT_EQ(classes, QStringList({"ammo_rockets", "func_door", "info_player_deathmatch", "item_armor_shard",
                                    "light", "trigger_multiple", "weapon_shotgun"}));
    // Hidden rows are in italics.
    EntityReportSettings hidden;
    // Only the hidden flag is set, so all 15 entities are listed and the hidden light has a row.
    hidden.hidden = true;
    dialog.setSettings(hidden);
    const int row = rowOf(dialog, entity("light", 8));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(dialog.ui->lstEntities->item(row, 1)->font().italic());
    EXPECT_FALSE(dialog.ui->lstEntities->item(rowOf(dialog, entity("light", 0)), 0)->font().italic());
    // The door's column 1 and the trigger's column 2 both show "door1", consistent with the key
    // cases above that match the door's targetname and a trigger target containing "oor".
    EXPECT_EQ(dialog.ui->lstEntities->item(rowOf(dialog, entity("func_door")), 1)->text(), "door1");
    EXPECT_EQ(dialog.ui->lstEntities->item(rowOf(dialog, entity("trigger_multiple")), 2)->text(), "door1");
}

// A key a file gives twice, in any case, shows and filters by its first value, the one the game
// spawns the entity with.
TEST_F(EntityReportTest, ARepeatedKeyShowsAndFiltersByItsFirstValue) {
    EntityRecord* door = entity("func_door");
    // The second targetname is given in upper case, after the existing one, and the targets are
    // updated after each append.
    door->handle->appendKeyValue("TARGETNAME", "door2");
    door->handle->updateTargets();
    EntityRecord* trigger = entity("trigger_multiple");
    trigger->handle->appendKeyValue("Target", "elsewhere");
    trigger->handle->updateTargets();
    const struct {
        const char* value;
        QStringList listed;
    } cases[] = {{"door1", {"func_door"}}, {"door2", {}}};
    for (const auto& c : cases) {
        cEntityReportDialog dialog(child->document, window.get());
        // An exact match on "door1" lists the door and one on "door2" lists nothing, because only
        // the first value of the key counts.
        dialog.setSettings(filter(0, false, true, false, true, "", "targetname", c.value));
        EXPECT_EQ(rows(dialog), c.listed) << c.value;
    }
    cEntityReportDialog dialog(child->document, window.get());
    EXPECT_EQ(dialog.ui->lstEntities->item(rowOf(dialog, door), 1)->text(), "door1");
    EXPECT_EQ(dialog.ui->lstEntities->item(rowOf(dialog, trigger), 2)->text(), "door1");
}

TEST_F(EntityReportTest, TheFilterComesBackOnTheNextRunAndInTheSettingsFile) {
    runReport([](cEntityReportDialog& dialog) {
        // Clicking the class checkbox enables the class box; the class is then picked and the
        // brush type chosen, and the list narrows to the one trigger.
        QTest::mouseClick(dialog.ui->cbClass, Qt::LeftButton);
        dialog.ui->lbClass->setCurrentIndex(dialog.ui->lbClass->findText("trigger_multiple"));
        QTest::mouseClick(dialog.ui->rbBrush, Qt::LeftButton);
        EXPECT_EQ(rows(dialog), QStringList({"trigger_multiple"}));
    });
    // After the dialog closes, the window settings hold the filter: class filter on, type 1
    // (brush) and the chosen class.
    EXPECT_TRUE(window->settings.bClass);
    EXPECT_EQ(window->settings.Type, 1);
    EXPECT_EQ(window->settings.ClassFilter, "trigger_multiple");
    runReport([](cEntityReportDialog& dialog) {
        EXPECT_TRUE(dialog.ui->rbBrush->isChecked());
        EXPECT_TRUE(dialog.ui->lbClass->isEnabled());
        EXPECT_EQ(dialog.ui->lbClass->currentText(), "trigger_multiple");
        EXPECT_EQ(rows(dialog), QStringList({"trigger_multiple"}));
    });
    ASSERT_TRUE(window->writeSettings());
    // The filter must reach the INI file under the EntityReport group once the settings are
    // written.
    QSettings file(window->resolveConfigFile(QStringLiteral("KDKSettings.ini"), false), QSettings::IniFormat);
    EXPECT_EQ(file.value("EntityReport/ClassFilter").toString(), "trigger_multiple");
    EXPECT_EQ(file.value("EntityReport/Type").toInt(), 1);
}

TEST_F(EntityReportTest, DeleteAsksWithTheClassOrTheCountAndIsOneUndoLevel) {
    const QByteArray before = Map_DumpWorld(world);
    cPromptScript script;
    // Four answers are queued for the two double attempts: No then Yes for the single delete, and
    // No then Yes for the three-row delete.
    script.answerButton(PromptButton::No);
    script.answerButton(PromptButton::Yes);
    script.answerButton(PromptButton::No);
    script.answerButton(PromptButton::Yes);
    runReport([&](cEntityReportDialog& dialog) {
        clickRow(dialog, rowOf(dialog, entity("func_door")));
        QTest::mouseClick(dialog.ui->btnDelete, Qt::LeftButton);
        EXPECT_EQ(Map_DumpWorld(world), before); // No
        QTest::mouseClick(dialog.ui->btnDelete, Qt::LeftButton);
        EXPECT_EQ(entity("func_door"), nullptr);
        EXPECT_EQ(rows(dialog).size(), 14);
        clickRow(dialog, 0);
        // Control-clicks add rows 1 and 2 to row 0, so the prompt counts three entities and the
        // accepted delete leaves 11 rows.
        clickRow(dialog, 1, Qt::ControlModifier);
        clickRow(dialog, 2, Qt::ControlModifier);
        QTest::mouseClick(dialog.ui->btnDelete, Qt::LeftButton);
        EXPECT_EQ(rows(dialog).size(), 14);
        QTest::mouseClick(dialog.ui->btnDelete, Qt::LeftButton);
        EXPECT_EQ(rows(dialog).size(), 11);
    });
    ASSERT_EQ(script.asked.size(), 4);
    EXPECT_EQ(script.asked[0].text, "Are you sure to delete func_door?");
    EXPECT_EQ(script.asked[0].buttons, PromptButton::Yes | PromptButton::No);
    EXPECT_EQ(script.asked[2].text, "Are you sure to delete 3 entities?");
    EXPECT_STREQ(newestLevel(), "Delete Entities");
    EXPECT_TRUE(child->document->modified);
    window->cmdEditUndo();
    // Each accepted delete is its own undo level, so after one undo the newest level still has the
    // delete name, and a second undo brings back the original dump.
    EXPECT_STREQ(newestLevel(), "Delete Entities");
    window->cmdEditUndo();
    EXPECT_EQ(Map_DumpWorld(world), before);
}

TEST_F(EntityReportTest, HideChangesFlagsOnceAndRefillsOnce) {
    const int levels = [&] {
        int n = 0;
        for (const UndoLevel* l = child->document->undo->undoChain; l; l = l->next)
            ++n;
        return n;
    }();
    EntityRecord* door = entity("func_door");
    runReport([&](cEntityReportDialog& dialog) {
        // Showing hidden entities first keeps the door listed once it is hidden, so its row can
        // still be found.
        QTest::mouseClick(dialog.ui->cbHidden, Qt::LeftButton);
        clickRow(dialog, rowOf(dialog, door));
        // Inserted rows on the table's model stand for refills; the spy counts one refill per
        // change of hidden state.
        QSignalSpy refills(dialog.ui->lstEntities->model(), &QAbstractItemModel::rowsInserted);
        QTest::mouseClick(dialog.ui->btnHide, Qt::LeftButton);
        EXPECT_TRUE(door->flags & EntityFlag::Hidden);
        // Hiding marks the entity and every one of its brushes.
        for (BrushRecord* b = door->firstBrush; b; b = b->next)
            EXPECT_TRUE(b->flags & RecordFlag::Hidden);
        EXPECT_EQ(refills.size(), 1);
        // Still chosen, now in italics; a second hide changes nothing and does not refill.
        EXPECT_EQ(dialog.rememberedEntity(), door);
        EXPECT_TRUE(dialog.ui->lstEntities->item(rowOf(dialog, door), 0)->font().italic());
        QTest::mouseClick(dialog.ui->btnHide, Qt::LeftButton);
        EXPECT_EQ(refills.size(), 1);
        QTest::mouseClick(dialog.ui->btnUnhide, Qt::LeftButton);
        EXPECT_FALSE(door->flags & EntityFlag::Hidden);
        EXPECT_EQ(refills.size(), 2);
    });
    // Hiding and unhiding leave the document unmodified and add no undo level, as the count before
    // and after shows.
    EXPECT_FALSE(child->document->modified);
    int after = 0;
    for (const UndoLevel* l = child->document->undo->undoChain; l; l = l->next)
        ++after;
    EXPECT_EQ(after, levels);
}

// A list longer than the table shows its vertical scroll bar; the columns fit beside it.
TEST_F(EntityReportTest, TheColumnsFitBesideTheVerticalScrollBar) {
    cEntityReportDialog dialog(child->document, window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget* table = dialog.ui->lstEntities;
    // The sample map must have more rows than fit in the table, or the scroll bar check would test
    // nothing.
    ASSERT_TRUE(table->verticalScrollBar()->isVisible()) << table->rowCount() << " rows";
    int columns = 0;
    // Sums every column except the last, which stretches.
    for (int column = 0; column + 1 < table->columnCount(); ++column)
        columns += table->columnWidth(column);
    // The last column stretches to the edge; the others leave it room.
    EXPECT_LT(columns, table->viewport()->width());
    // The header, with the stretched last column, still fits inside the viewport, so no horizontal
    // scroll bar appears.
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width());
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
}

TEST_F(EntityReportTest, TheChosenRowSurvivesRefillsElseRowZero) {
    cEntityReportDialog dialog(child->document, window.get());
    dialog.show();
    EntityRecord* trigger = entity("trigger_multiple");
    clickRow(dialog, rowOf(dialog, trigger));
    EXPECT_EQ(dialog.rememberedEntity(), trigger);
    // The trigger is a brush entity, so it stays listed under the brush filter and stays chosen.
    QTest::mouseClick(dialog.ui->rbBrush, Qt::LeftButton);
    // One item per column of the chosen row.
    const qsizetype columns = dialog.ui->lstEntities->columnCount();
    QList<QTableWidgetItem*> chosen = dialog.ui->lstEntities->selectedItems();
    // Whole-row selection gives one selected item per column.
    ASSERT_EQ(chosen.size(), columns);
    EXPECT_EQ(dialog.entityAt(chosen.first()->row()), trigger);
    // The trigger is not a point entity, so after this refill the choice falls back to row 0, and
    // the remembered entity follows it.
    QTest::mouseClick(dialog.ui->rbPoint, Qt::LeftButton);
    chosen = dialog.ui->lstEntities->selectedItems();
    ASSERT_EQ(chosen.size(), columns);
    EXPECT_EQ(chosen.first()->row(), 0);
    EXPECT_EQ(dialog.rememberedEntity(), dialog.entityAt(0));
}

TEST_F(EntityReportTest, MarkAndGoToSelectTheEntitiesAndCentreEveryView) {
    EntityRecord* door = entity("func_door");
    EntityRecord* shotgun = entity("weapon_shotgun");
    runReport([&](cEntityReportDialog& dialog) {
        clickRow(dialog, rowOf(dialog, door));
        // The control-click keeps the door chosen while the shotgun is added.
        clickRow(dialog, rowOf(dialog, shotgun), Qt::ControlModifier);
        QTest::mouseClick(dialog.ui->btnMark, Qt::LeftButton);
        EXPECT_TRUE(door->flags & EntityFlag::Selected);
        EXPECT_TRUE(shotgun->flags & EntityFlag::Selected);
        for (BrushRecord* b = door->firstBrush; b; b = b->next)
            EXPECT_TRUE(b->flags & RecordFlag::Selected);
        // Go To is clicked while both rows are still chosen, so the views centre on the two
        // entities together.
        QTest::mouseClick(dialog.ui->btnGoto, Qt::LeftButton);
    });
    float middle[3];
    // For each axis, the midpoint of the two bounding-box centres; with centres 0 and 100 the
    // middle is 50. The min and max ordering does not change that value.
    for (int i = 0; i < 3; ++i) {
        const float a = (door->mins[i] + door->maxs[i]) / 2, b = (shotgun->mins[i] + shotgun->maxs[i]) / 2;
        middle[i] = (std::min(a, b) + std::max(a, b)) / 2;
    }
    // Every view of the map's window is centred on the middle of the two centres.
    ASSERT_FALSE(child->views.isEmpty());
    for (cCanvas* view : child->views) {
        // A 3D view is centred when the point 64 units along its forward direction from the eye is
        // the middle.
        if (view->is3D()) {
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(view->eye[k] + view->forward[k] * 64.0f, middle[k], 0.01f) << k;
        } else {
            // A 2D view is centred when its horizontal scroll equals zoom times the middle on its
            // horizontal axis, and its negated vertical scroll equals zoom times the middle on its
            // vertical axis, to within one unit.
            EXPECT_NEAR(view->scrollX, view->zoom * middle[view->hAxis], 1.0f) << view->viewType;
            EXPECT_NEAR(-view->scrollY, view->zoom * middle[view->vAxis], 1.0f) << view->viewType;
        }
    }
}

} // namespace
