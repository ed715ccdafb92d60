/*
 * Checks that a main window built from a table of action rows puts each command into its menu bar,
 * map tool bars and context menus, and that the copies stay linked. The first two tests give the
 * window a small hand-made table and then call the create methods. The third test builds the real
 * window and checks it against Action_Table and Action_ToolTable row by row, along with its slots,
 * icons and view toggles. The small helpers find bars and menus by object name, send synthetic
 * clicks, and list a menu's own command texts so the tests can compare against expected lists.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <map>

#include "WindowFixture.h"
#include "core/Prompt.h"
#include "dialogs/application/QCustomAction.h"

namespace {

using namespace ActionFlag;

// A command in the menu bar and two tool bars, two shortcut forms, a group, a flat context row,
// the recent-files separators, a curve command and the plugin marker. Its slot asks a question,
// so the prompt script counts how often it ran.
const ActionEntry kFixture[] = {
    {"&File", nullptr, "FileA", "&Alpha", "undo", "Shift+Q|Ctrl+Q", "Alpha tip", "1cmdHelpUpdateCheck()", 0,
     MenuBar | Checkable | FileBar | ViewBar | OperationsMenu, 0, 20, 10},
    {"&File", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0x15, 0, 0, 0},
    {"&File", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0x25, 0, 0, 0},
    {"&File", nullptr, "FileB", "&Beta", nullptr, "A|B|", nullptr, "1cmdWindowTile()", 0, MenuBar | FileBar,
     0, 10, 0},
    {"E&dit", "&Group", "EditG1", "G1", nullptr, nullptr, nullptr, nullptr, 0, MenuBar | OperationsMenu, 0, 0,
     100},
    {"E&dit", "&Group", "EditG2", "G2", nullptr, nullptr, nullptr, nullptr, 0, MenuBar | OperationsMenu, 0, 0,
     200},
    {"E&dit", "&Group", "EditFlat", "Flat", nullptr, "F", "Flat tip", nullptr, 0,
     FlatContext | OperationsMenu, 0, 0, 300},
    {"E&dit", nullptr, "EditStd", "Std", nullptr, nullptr, nullptr, nullptr, QKeySequence::Copy, MenuBar, 0,
     0, 0},
    {"&Curve", nullptr, "CurveX", "Curve x", nullptr, nullptr, nullptr, nullptr, 0, MenuBar, 0, 0, 0},
    {"Pl&ugins", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, MenuBar | PluginMenu, 0, 0,
     0},
};

// Collects every shortcut as portable text in stored order, so a list comparison checks both the
// keys and which one comes first.
QStringList shortcutTexts(const QAction* action) {
    QStringList texts;
    for (const QKeySequence& key : action->shortcuts())
        texts.append(key.toString());
    return texts;
}

// Linear search of the window's toolBars by object name; returns nullptr when no bar matches,
// which lets tests check that a bar was never created.
QToolBar* bar(const cMainWindow& window, const QString& name) {
    for (QToolBar* b : window.toolBars)
        if (b->objectName() == name) return b;
    return nullptr;
}

// Same lookup over any menu list; the tests call it on both menus and contextSubmenus.
QMenu* menuNamed(const QList<QMenu*>& menus, const QString& name) {
    for (QMenu* menu : menus)
        if (menu->objectName() == name) return menu;
    return nullptr;
}

// Sends a left press and then a release at the widget's centre with sendEvent, which is
// synchronous, so the click's effects can be checked right after the call without an event loop.
void click(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The release reports Qt::NoButton as the held-buttons state because no button is down once it
    // is released.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The visible texts of a menu's own commands (no separators, no submenu entries, no recent files).
QStringList commandTexts(const QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        auto* custom = qobject_cast<QCustomAction*>(action);
        // An entry counts only if it is a QCustomAction with a non-empty sourceText that is
        // neither a separator nor a submenu holder; sourceText keeps the table's & marks, so
        // expectations use "&Alpha".
        if (!custom || custom->isSeparator() || custom->menu() || custom->sourceText.isEmpty()) continue;
        texts.append(custom->sourceText);
    }
    return texts;
}

// Adds nothing; all setup and teardown comes from cWindowFixture.
class MainWindowMenusTest : public cWindowFixture {};

} // namespace

TEST_F(MainWindowMenusTest, FixtureCommandIsOneMenuEntryWithLinkedMirrors) {
    cMainWindow window(WindowMode::Headless);
    // The table must be assigned before createMenus and the create calls below, because they build
    // their entries from it.
    window.actionTable = kFixture;
    window.createMenus();
    // Every holder gets a create call; the bars and menus whose bit no row carries are expected
    // not to appear, as checked further down.
    for (const ActionHolder& b : Action_MapToolBars())
        window.createMapToolBar(QLatin1String(b.name), b.bit);
    for (const ActionHolder& m : Action_ContextMenus())
        window.createContextMenu(QLatin1String(m.name), m.bit);
    window.show();

    // Once in its menu, once in each bar, once in the context menu: all linked to the first.
    QMenu* file = menuNamed(window.menus, QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    // The separators, the recent-file entries and the Group submenu are filtered out, leaving only
    // the two plain commands.
    EXPECT_EQ(commandTexts(file), (QStringList{"&Alpha", "&Beta"}));
    const QList<QAction*> alpha = Window_Actions(window, QStringLiteral("FileA"));
    // FileA has four placement bits (menu bar, file bar, view bar, operations menu), giving four
    // actions; the checks below show index 0 is the menu entry, 1 the file bar, 2 the view bar and
    // 3 the context copy.
    ASSERT_EQ(alpha.size(), 4);
    EXPECT_TRUE(file->actions().contains(alpha[0]));
    QToolBar* fileBar = bar(window, QStringLiteral("Mapf&ile Bar"));
    QToolBar* viewBar = bar(window, QStringLiteral("Mapv&iew Bar"));
    ASSERT_TRUE(fileBar && viewBar);
    // The file bar sorts by position: Beta (10) before Alpha (20).
    ASSERT_EQ(fileBar->actions().size(), 2);
    EXPECT_EQ(fileBar->actions()[0]->objectName(), QLatin1String("FileB"));
    EXPECT_EQ(fileBar->actions()[1], alpha[1]);
    EXPECT_EQ(viewBar->actions(), (QList<QAction*>{alpha[2]}));
    for (QAction* mirror : alpha) {
        EXPECT_TRUE(mirror->isCheckable());
        // Only the menu-bar action carries shortcuts; the mirrors have none.
        EXPECT_TRUE(mirror->shortcuts().isEmpty() || mirror == alpha[0]);
    }
    // The "|"-separated shortcut string keeps its order, so Shift+Q is the primary key.
    EXPECT_EQ(shortcutTexts(alpha[0]), (QStringList{"Shift+Q", "Ctrl+Q"}));
    // A mirror's tool tip is the row's tip followed by the first shortcut in brackets, written in
    // the platform's native text form, so the expectation builds it the same way.
    EXPECT_EQ(
        alpha[1]->toolTip(),
        QStringLiteral("Alpha tip [%1]").arg(QKeySequence("Shift+Q").toString(QKeySequence::NativeText)));
    EXPECT_EQ(alpha[0]->toolTip(), QLatin1String("Alpha")); // menu-bar actions have no tool tip of their own
    // The status tip is the row's tip text without the shortcut.
    EXPECT_EQ(alpha[1]->statusTip(), QLatin1String("Alpha tip"));
    // "A|B|" ends with an empty piece, which adds no shortcut, so the action has two keys rather
    // than three.
    EXPECT_EQ(shortcutTexts(Window_Actions(window, QStringLiteral("FileB"))[0]), (QStringList{"A", "B"}));
    // Standard keys are fixed, not the platform's list.
    EXPECT_EQ(shortcutTexts(Window_Actions(window, QStringLiteral("EditStd"))[0]), QStringList{"Ctrl+C"});

    // Clicking the file bar's button checks every copy and runs the slot once.
    cPromptScript script;
    // widgetForAction returns the tool button that shows alpha[1], so the click goes through the
    // real button.
    click(fileBar->widgetForAction(alpha[1]));
    EXPECT_EQ(script.asked.size(), 1);
    for (QAction* mirror : alpha)
        EXPECT_TRUE(mirror->isChecked());
    // Unchecking the menu-bar action unchecks the copies without running anything.
    alpha[0]->setChecked(false);
    for (QAction* mirror : alpha)
        EXPECT_FALSE(mirror->isChecked());
    // Triggering toggles the action back on and runs the slot, raising the count to 2 and checking
    // the context-menu copy again.
    alpha[0]->trigger();
    EXPECT_EQ(script.asked.size(), 2);
    EXPECT_TRUE(alpha[3]->isChecked());

    // Bars and context menus without rows do not exist.
    EXPECT_EQ(window.toolBars.size(), 2);
    // findChildren confirms that no bar widget exists at all for the empty bits, not merely that
    // none is listed in toolBars.
    EXPECT_EQ(window.findChildren<QToolBar*>().size(), 2);
    EXPECT_EQ(window.contextMenus.size(), 1);
    // The fixture has no Vertex rows, so executing that menu returns nullptr and leaves no canvas
    // menu marked open.
    EXPECT_EQ(App_ExecContextMenu(QStringLiteral("Vertex"), QPoint(10, 10)), nullptr);
    EXPECT_FALSE(App_IsCanvasMenuOpen());

    // The group opens a submenu in the context menu; the flat row stays at the top.
    QMenu* operations = window.contextMenus[0];
    // A context menu's whatsThis holds its holder name; the real-window test uses this to find
    // menus.
    EXPECT_EQ(operations->whatsThis(), QLatin1String("Operations"));
    QMenu* group = menuNamed(window.contextSubmenus, QStringLiteral("&Group"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(commandTexts(group), (QStringList{"G1", "G2"}));
    EXPECT_EQ(commandTexts(operations), (QStringList{"&Alpha", "Flat"}));
    // Alpha (position 10) comes first, so the group's submenu entry is the second action, ahead of
    // Flat (300).
    EXPECT_EQ(operations->actions()[1], group->menuAction());
    // The flat row exists only there: an action of its own with its own shortcut.
    const QList<QAction*> flat = Window_Actions(window, QStringLiteral("EditFlat"));
    // The flat row has no MenuBar bit, so its context entry is its only action and carries the
    // shortcut itself.
    ASSERT_EQ(flat.size(), 1);
    EXPECT_EQ(flat[0]->shortcut(), QKeySequence("F"));
    // In the menu bar groups are tear-off submenus.
    QMenu* menuGroup = menuNamed(window.menus, QStringLiteral("&Group"));
    ASSERT_NE(menuGroup, nullptr);
    EXPECT_TRUE(menuGroup->isTearOffEnabled());

    // Eight hidden recent-file entries stand before the insertion point; its separator is hidden.
    const QList<QAction*> entries = file->actions();
    // The recent-file entries are found relative to recentInsertSeparator rather than at fixed
    // indices.
    const qsizetype insert = entries.indexOf(window.recentInsertSeparator);
    ASSERT_GE(insert, 8);
    for (qsizetype i = insert - 8; i < insert; ++i) {
        // recentFileActions must appear in list order directly before the insertion separator.
        EXPECT_EQ(entries[i], window.recentFileActions[i - (insert - 8)]);
        EXPECT_FALSE(entries[i]->isVisible());
    }
    // With none of the recent entries shown, the recent-files separator stays hidden as well.
    EXPECT_FALSE(window.recentFilesSeparator->isVisible());
    // curveMenu and pluginMenu must point at the menus created for the Curve row and the row
    // carrying PluginMenu.
    EXPECT_EQ(window.curveMenu, menuNamed(window.menus, QStringLiteral("&Curve")));
    EXPECT_EQ(window.pluginMenu, menuNamed(window.menus, QStringLiteral("Pl&ugins")));
}

TEST_F(MainWindowMenusTest, FiveMapBarsSevenContextMenusAndTheToolsBarSizes) {
    // One row for each bar and menu bit.
    std::vector<ActionEntry> rows;
    // All names are built before any row takes constData from them, so each row's name and text
    // pointers refer to finished strings that live as long as rows.
    std::vector<QByteArray> names;
    for (const auto& list : {Action_MapToolBars(), Action_ContextMenus()})
        for (const ActionHolder& h : list)
            names.push_back(QByteArray("Row") + QByteArray::number(h.bit));
    size_t i = 0;
    for (const auto& list : {Action_MapToolBars(), Action_ContextMenus()})
        for (const ActionHolder& h : list)
            rows.push_back({nullptr, nullptr, names[i].constData(), names[i++].constData(), nullptr, nullptr,
                            nullptr, nullptr, 0, h.bit, 0, 0, 0});
    // The same table runs once with small tool icons and once with large ones.
    for (bool small : {true, false}) {
        cMainWindow window(WindowMode::Headless);
        window.settings.SmallToolIcons = small;
        window.actionTable = rows;
        for (const ActionHolder& b : Action_MapToolBars())
            window.createMapToolBar(QLatin1String(b.name), b.bit);
        for (const ActionHolder& m : Action_ContextMenus())
            window.createContextMenu(QLatin1String(m.name), m.bit);
        // The tools bar is created after the five map bars, so it is the sixth entry in toolBars.
        window.createToolsBar();
        // Every bit has a row, so no bar is left out: five map bars plus the tools bar.
        ASSERT_EQ(window.toolBars.size(), 6);
        for (int b = 0; b < 5; ++b) {
            EXPECT_EQ(window.toolBars[b]->objectName(), QLatin1String(Action_MapToolBars()[b].name));
            EXPECT_EQ(window.toolBars[b]->windowTitle(), QLatin1String(Action_MapToolBars()[b].name));
            EXPECT_EQ(window.toolBars[b]->whatsThis(), QLatin1String(Action_MapToolBars()[b].name));
            // Map bars use 16x16 icons in both passes; only the tools bar follows SmallToolIcons.
            EXPECT_EQ(window.toolBars[b]->iconSize(), QSize(16, 16));
        }
        ASSERT_EQ(window.contextMenus.size(), 7);
        for (int m = 0; m < 7; ++m) {
            EXPECT_EQ(window.contextMenus[m]->whatsThis(), QLatin1String(Action_ContextMenus()[m].name));
            EXPECT_EQ(window.contextMenus[m]->title(), QLatin1String(Action_ContextMenus()[m].name));
        }
        QToolBar* tools = window.toolBars[5];
        EXPECT_EQ(tools->objectName(), QLatin1String("Map&tools Bar"));
        // The tools bar takes 20x16 icons when small and 40x32 otherwise.
        EXPECT_EQ(tools->iconSize(), small ? QSize(20, 16) : QSize(40, 32));
    }
}

TEST_F(MainWindowMenusTest, RealWindowHoldsEveryRowWhereTheTableSaysAndEverySlotResolves) {
    // Unlike the headless tests, this window is built from the real tables with no manual create
    // calls.
    cMainWindow window(WindowMode::Interactive);
    window.show();
    const std::span<const ActionEntry> table = Action_Table();

    // Menu bar: the commands of each menu and submenu in table order.
    std::map<QString, QStringList> expected; // by the menu's object name
    QString top;
    for (const ActionEntry& row : table) {
        // Non-menu-bar rows are skipped; each menu-bar row updates top to its menu name.
        if (!(row.flags & MenuBar)) continue;
        top = QLatin1String(row.menu);
        // Rows with these flags, and rows without text, add no expected command but still create
        // an empty entry, so their menu must exist and contain no plain commands.
        if (row.text && !(row.flags & (WebLinks | ScreenElements | ColorSchemes | LanguageMenu)))
            expected[row.group ? QLatin1String(row.group) : top].append(QLatin1String(row.text));
        else
            expected[row.group ? QLatin1String(row.group) : top];
    }
    for (const auto& [name, texts] : expected) {
        QMenu* menu = menuNamed(window.menus, name);
        ASSERT_NE(menu, nullptr) << name.toStdString();
        EXPECT_EQ(commandTexts(menu), texts) << name.toStdString();
    }
    QStringList topTitles;
    // This assumes every action in the menu bar holds a menu, because it dereferences
    // action->menu() for each one.
    for (QAction* action : window.menuBar()->actions())
        topTitles.append(action->menu()->objectName());
    QStringList tableTops;
    // The menus appear in the order the table first names them among menu-bar rows; repeated names
    // are added once.
    for (const ActionEntry& row : table)
        if ((row.flags & MenuBar) && !tableTops.contains(QLatin1String(row.menu)))
            tableTops.append(QLatin1String(row.menu));
    EXPECT_EQ(topTitles, tableTops);

    // Map bars and context menus: their rows by position; none without rows.
    for (const auto& pass :
         {std::pair{Action_MapToolBars(), true}, std::pair{Action_ContextMenus(), false}}) {
        const bool isBar = pass.second;
        for (const ActionHolder& h : pass.first) {
            std::vector<const ActionEntry*> rows;
            for (const ActionEntry& row : table)
                if (row.flags & h.bit) rows.push_back(&row);
            // A stable sort keeps table order between rows with equal positions, matching how ties
            // are expected to be laid out.
            std::stable_sort(rows.begin(), rows.end(), [isBar](const ActionEntry* a, const ActionEntry* b) {
                return isBar ? a->toolbarOrder < b->toolbarOrder : a->contextOrder < b->contextOrder;
            });
            const QString name = QLatin1String(h.name);
            if (isBar) {
                QToolBar* b = bar(window, name);
                // A bar must exist exactly when at least one row carries its bit.
                ASSERT_EQ(b != nullptr, !rows.empty()) << h.name;
                if (!b) continue;
                ASSERT_EQ(b->actions().size(), qsizetype(rows.size())) << h.name;
                for (size_t i = 0; i < rows.size(); ++i) {
                    QAction* action = b->actions()[i];
                    // A row without text must appear as a separator at the same position.
                    EXPECT_EQ(action->isSeparator(), rows[i]->text == nullptr) << h.name << " " << i;
                    if (rows[i]->text) {
                        EXPECT_EQ(action->objectName(), QLatin1String(rows[i]->name)) << h.name;
                    }
                }
                continue;
            }
            QMenu* menu = nullptr;
            for (QMenu* m : window.contextMenus)
                if (m->whatsThis() == name) menu = m;
            ASSERT_EQ(menu != nullptr, !rows.empty()) << h.name;
            if (!menu) continue;
            std::map<QString, QStringList> want;
            for (const ActionEntry* row : rows)
                if (row->text)
                    want[row->group && !(row->flags & FlatContext) ? QLatin1String(row->group) : QString()]
                        .append(QLatin1String(row->text));
            for (const auto& [group, texts] : want) {
                QMenu* into = menu;
                if (!group.isEmpty())
                    for (QAction* a : menu->actions())
                        if (a->menu() && a->menu()->objectName() == group) into = a->menu();
                // For a group, into must have moved off the top menu onto its submenu; for the top
                // level it just has to be non-null.
                ASSERT_NE(into, group.isEmpty() ? nullptr : menu) << h.name;
                EXPECT_EQ(commandTexts(into), texts) << h.name << " " << group.toStdString();
            }
        }
    }

    // Every slot of both tables and of the slot list is a slot of the window.
    const QMetaObject* meta = window.metaObject();
    for (const auto& list : {Action_Table(), Action_ToolTable()})
        for (const ActionEntry& row : list)
            if (row.slot) {
                // The first character of the slot string is skipped before normalizing, leaving a
                // signature that indexOfSlot can look up.
                EXPECT_GE(meta->indexOfSlot(QMetaObject::normalizedSignature(row.slot + 1)), 0) << row.slot;
            }
    // Signatures the window must declare in addition to the table slots.
    static const char* const kSlots[] = {"changeSubwindowActiveState(QMdiSubWindow*)",
                                         "setActiveChildWindow(QWidget*)",
                                         "checkActiveState(bool,bool)",
                                         "checkActiveState(bool)",
                                         "updateScreenElements()",
                                         "updateWindowList()",
                                         "updateLayout()",
                                         "updateStatusBar(QString)",
                                         "toggleToolbar()",
                                         "toggleStatusBar()",
                                         "toggleDockWidget()",
                                         "applyColorScheme()",
                                         "openRecentFile()",
                                         "editCategoryList()",
                                         "editObjectList()",
                                         "editFaceCount(int)",
                                         "editTextureGroup()",
                                         "editTextureName()",
                                         "execBrowseTexture()",
                                         "runPluginAction()",
                                         "msgFeatureUnderDevelopment()",
                                         "assignVisGroup()",
                                         "markVisGroup()",
                                         "purgeVisGroups()",
                                         "editVisGroups()",
                                         "selectVisGroup(QListWidgetItem*)",
                                         "changeVisGroupVis(QListWidgetItem*)",
                                         "mergeVisGroups(QListWidgetItem*,QListWidgetItem*)",
                                         "switchLanguage(QAction*)",
                                         "cmdFileAutosave()",
                                         "cmdHelpOnWeb()",
                                         "cmdFileExit()",
                                         "cmdCurveMatrixRandomize()",
                                         "cmdToolsTieToEntityEx()",
                                         "cmdEditCreateObjectEx()",
                                         "toolPath()"};
    for (const char* slot : kSlots)
        EXPECT_GE(meta->indexOfSlot(slot), 0) << slot;
    int tableSlots = 0;
    // Starting at methodOffset counts only slots declared by the window's own class, not inherited
    // ones.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Slot) ++tableSlots;
    EXPECT_GE(tableSlots, 200);

    // Icons come from the program's resources.
    for (const auto& list : {Action_Table(), Action_ToolTable()})
        for (const ActionEntry& row : list)
            if (row.icon && row.text) {
                // A row's icon name maps to :/qrc/<icon>.png; availableSizes is empty when that
                // resource cannot be loaded.
                EXPECT_FALSE(QIcon(QStringLiteral(":/qrc/%1.png").arg(QLatin1String(row.icon)))
                                 .availableSizes()
                                 .isEmpty())
                    << row.icon;
            }

    // The tools bar from the 16 tool rows.
    QToolBar* tools = bar(window, QStringLiteral("Map&tools Bar"));
    ASSERT_NE(tools, nullptr);
    // The tools bar has one entry for each tool-table row, with separator rows included.
    ASSERT_EQ(tools->actions().size(), qsizetype(Action_ToolTable().size()));
    EXPECT_EQ(window.toolActions.size(), 11);
    for (size_t i = 0; i < Action_ToolTable().size(); ++i) {
        const ActionEntry& row = Action_ToolTable()[i];
        QAction* action = tools->actions()[qsizetype(i)];
        EXPECT_EQ(action->isSeparator(), !row.text);
        if (!row.text) continue;
        auto* custom = qobject_cast<QCustomAction*>(action);
        ASSERT_NE(custom, nullptr);
        // A tool action's index equals its row's toolbarOrder.
        EXPECT_EQ(custom->index, row.toolbarOrder);
        EXPECT_EQ(custom->shortcut(), QKeySequence(QLatin1String(row.shortcut)));
        EXPECT_TRUE(window.actions().contains(action)); // its key works in the whole window
    }

    // The view toggles: one per tool bar, three docks, the status bar.
    ASSERT_NE(window.screenElementsMenu, nullptr);
    QStringList toggles;
    for (QAction* action : window.screenElementsMenu->actions())
        if (!action->isSeparator()) toggles.append(action->text());
    QStringList want;
    // The toggles list each tool bar by object name in toolBars order, then the three docks and
    // the status bar.
    for (QToolBar* b : window.toolBars)
        want.append(b->objectName());
    want << "&Object Bar"
         << "Te&xture Bar"
         << "&Filter Control"
         << "&Status Bar";
    EXPECT_EQ(toggles, want);
    QList<QAction*> all = window.screenElementsMenu->actions();
    all.removeIf([](QAction* a) { return a->isSeparator(); });
    // The last four toggles are the three docks on F6, F7 and F8, followed by the status bar.
    EXPECT_EQ(all[all.size() - 4]->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(all[all.size() - 3]->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(all[all.size() - 2]->shortcut(), QKeySequence(Qt::Key_F8));
    // Every screen element starts visible, so every toggle starts checked.
    for (QAction* action : all)
        EXPECT_TRUE(action->isChecked()) << action->text().toStdString();

    // Hiding a bar from its title-bar menu unchecks its toggle; the toggle shows it again.
    QToolBar* first = window.toolBars[0];
    first->toggleViewAction()->trigger();
    // Events are processed so the window can react to the visibility change before the toggle's
    // checked state is tested.
    QApplication::processEvents();
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(all[0]->isChecked());
    // The first toggle belongs to toolBars[0], so triggering it shows that bar again.
    all[0]->trigger();
    EXPECT_FALSE(first->isHidden());
    // The status bar and a dock follow their toggles.
    all.last()->trigger();
    EXPECT_TRUE(window.statusBar()->isHidden());
    // The F6 toggle belongs to the newobjects dock, which it hides.
    all[all.size() - 4]->trigger();
    EXPECT_TRUE(window.findChild<QDockWidget*>(QStringLiteral("newobjects"))->isHidden());
    window.close();
}
