// Keeping the commands in step with the editor: enabled, visible, checked and undo texts; the
// class submenus of "Create" and "Tie to entity"; the colour-scheme submenu; retranslation.
#include <QActionGroup>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMenu>
#include <QSettings>
#include <QToolBar>

#include "core/TextEncoding.h"
#include "dialogs/editing/EntityHelpDialog.h"
#include "dialogs/editing/EntityListDialog.h"
#include "dialogs/editing/ObjectPropertiesDialog.h"
#include "dialogs/editing/ShaderEditDialog.h"
#include "dialogs/application/RunMapDialog.h"
#include "dialogs/application/RunMapOutput.h"
#include "document/Clipboard.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/SelectionSummary.h"
#include "document/UndoHistory.h"
#include "gamedata/EntityClass.h"
#include "map/ObjectRecords.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SettingsFileRead.h"
#include "dialogs/application/QCustomAction.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

namespace {

// A level's name in the language in use. The history keeps the name the command gave (English
// for the editor's own commands, a plugin's own text for its steps); one without a translation
// shows as it is.
QString undoLevelText(const char* name) {
    // The stored name goes through Text_FromWindows1251 into a QString and then back to UTF-8
    // bytes, because translate() takes its source text as UTF-8 and looks it up in the "UndoLevel"
    // context.
    const QByteArray source = Text_FromWindows1251(name).toUtf8();
    return QCoreApplication::translate("UndoLevel", source.constData());
}

// What the commands depend on, computed once per refresh.
struct ActionConditions {
    // Every field starts false or empty. With no profile, no active child window or no world, each
    // action that depends on them ends up disabled or hidden, and the undo and redo items read
    // "Can't undo" and "Can't redo".
    bool detail = false, effects = false, curves = false, decals = false, hulls = false, viewer = false;
    bool cut = false, paste = false;
    bool undoOn = false, canUndo = false, canRedo = false;
    QString undoName, redoName;
    bool group = false, transform = false, connect = false;
    bool reload = false, view = false, sky = false, drawSky = false, incremental = false;
};

// A null clipboard counts as empty. Any one of the three lists being non-null is enough to enable
// pasting.
bool clipboardHoldsObjects(const Clipboard* clipboard) {
    return clipboard && (clipboard->entities || clipboard->worldBrushes || clipboard->groupCopies);
}

// One command group of the mask table: the object names and what to do with each action.
struct ActionRule {
    // The bit of the updateActions mask that selects this rule. Several rules share a bit: 0x1
    // covers both cut/copy and the two pastes, so updateActions(0x1) refreshes all four actions.
    int mask;
    std::initializer_list<const char*> names;
    // A plain function pointer. The capture-less lambdas in kRules convert to it, so the table can
    // stay a constant array.
    void (*apply)(QAction* action, const ActionConditions& c);
};

// Each rule is matched against action object names, so a row here only has an effect for actions
// whose objectName is spelled the same. The decal tool is not listed: it lives in toolActions and
// is handled on its own under bit 0x80.
const ActionRule kRules[] = {
    {0x1, {"EditCut", "EditCopy"}, [](QAction* a, const ActionConditions& c) { a->setEnabled(c.cut); }},
    {0x1, {"EditPaste", "EditPaste2"}, [](QAction* a, const ActionConditions& c) { a->setEnabled(c.paste); }},
    {0x2,
     {"EditUndo"},
     [](QAction* a, const ActionConditions& c) {
         // The text is rebuilt on every refresh from the head of the undo chain. A level named
         // "Move" gives "&Undo Move" in the language in use.
         a->setText(c.canUndo ? cMainWindow::tr("&Undo %1").arg(c.undoName) : cMainWindow::tr("Can't undo"));
         a->setEnabled(c.canUndo);
     }},
    {0x2,
     {"EditRedo"},
     [](QAction* a, const ActionConditions& c) {
         a->setText(c.canRedo ? cMainWindow::tr("&Redo %1").arg(c.redoName) : cMainWindow::tr("Can't redo"));
         a->setEnabled(c.canRedo);
     }},
    {0x2,
     {"EditNoUndo"},
     [](QAction* a, const ActionConditions& c) {
         // The label names what a click would do, so it offers to disable undo while undo is on
         // and to enable it while it is off.
         a->setText(c.undoOn ? cMainWindow::tr("Disabl&e Undo/Redo") : cMainWindow::tr("Enabl&e Undo/Redo"));
     }},
    {0x4,
     {"ToolsGroup", "ToolsUngroup"},
     [](QAction* a, const ActionConditions& c) { a->setEnabled(c.group); }},
    {0x8,
     {"ToolsMakeStruct", "ToolsMakeDetail", "ToolsMakeSep", "ViewDetail"},
     [](QAction* a, const ActionConditions& c) { a->setVisible(c.detail); }},
    {0x20, {"ToolsShdEdit"}, [](QAction* a, const ActionConditions& c) { a->setVisible(c.effects); }},
    {0x40,
     {"CurveSelect", "ViewCurves"},
     [](QAction* a, const ActionConditions& c) { a->setVisible(c.curves); }},
    {0x10,
     {"ToolsTransform", "ToolsAlignL", "ToolsAlignR", "ToolsAlignT", "ToolsAlignB", "ToolsFlipH",
      "ToolsFlipV", "ToolsRotA", "ToolsRotC"},
     [](QAction* a, const ActionConditions& c) { a->setEnabled(c.transform); }},
    {0x10, {"ToolsEntConn"}, [](QAction* a, const ActionConditions& c) { a->setEnabled(c.connect); }},
    {0x100,
     {"ViewOpenModel"},
     [](QAction* a, const ActionConditions& c) {
         // Visibility follows whether a model viewer is configured at all. The action is enabled
         // only when exactly one selected entity has a model.
         a->setVisible(c.viewer);
         a->setEnabled(c.view);
     }},
    {0x100, {"ViewReloadModel"}, [](QAction* a, const ActionConditions& c) { a->setEnabled(c.reload); }},
    {0x200,
     {"MapLoadHull", "MapUnloadHull"},
     [](QAction* a, const ActionConditions& c) { a->setVisible(c.hulls); }},
    {0x400,
     {"ViewSky"},
     [](QAction* a, const ActionConditions& c) {
         // Without a stencil buffer in the focus view, the action is unchecked and disabled
         // whatever settings.DrawSky holds. With a stencil buffer, the check mark mirrors DrawSky.
         a->setChecked(c.sky && c.drawSky);
         a->setEnabled(c.sky);
     }},
    {0x800, {"FileSaveIncr"}, [](QAction* a, const ActionConditions& c) { a->setEnabled(c.incremental); }},
};

} // namespace

// Every condition is computed on each call whatever the mask is; the mask only decides which rule
// groups are applied. For example, retranslateAll passes 0x2, which rewrites only the undo, redo
// and undo-toggle actions.
void cMainWindow::updateActions(int mask) {
    ActionConditions c;
    if (const MapProfileRecord* profile = gameConfigs.currentProfile) {
        // The profile's capability bits are read one flag at a time. For example, capabilities
        // 0x41 give effects and curves but no decals and no hulls.
        const uint32_t bits = profile->capabilities;
        c.detail = profile->contentMask != 0;
        c.effects = bits & 0x1;
        c.curves = bits & 0x40;
        // Decals count as available when either bit 0x20 or bit 0x80 is set.
        c.decals = bits & (0x20 | 0x80);
        c.hulls = bits & 0x4000;
    }
    c.viewer = gameConfigs.current && !gameConfigs.current->ModelViewer.trimmed().isEmpty();
    // The Curve menu's own entry follows the same curves flag under bit 0x40, separately from the
    // actions the rules reach.
    if ((mask & 0x40) && curveMenu) curveMenu->menuAction()->setVisible(c.curves);

    cChildWindow* child = activeChildWindow();
    MapDocument* document = child ? child->document : nullptr;
    // Without a document that has a world, only the profile-derived flags and the viewer flag
    // above are set.
    if (document && document->world) {
        const MapWorld* world = document->world;
        const bool selection = world->selectedEntities || world->selectedBrushes;
        c.cut = selection;
        c.paste = clipboardHoldsObjects(&clipboard);
        if (const UndoHistory* history = document->undo) {
            c.undoOn = history->enabled;
            c.canUndo = c.undoOn && history->undoChain;
            c.canRedo = c.undoOn && history->redoChain;
            if (c.canUndo) c.undoName = undoLevelText(history->undoChain->name);
            if (c.canRedo) c.redoName = undoLevelText(history->redoChain->name);
        }
        // Grouping needs a selection, group-ignoring turned off, and an active tool other than the
        // texture tool.
        c.group = selection && !settings.IgnoreGroups && Tool_Id(activeTool) != ToolId::Texture;
        c.transform = selection;
        int32_t entities = 0;
        const EntityRecord* only = nullptr;
        // This walks the selected-entity list through selNext. It counts the entries, keeps the
        // last one seen, and allows model reload as soon as any selected entity has a model.
        for (const EntityRecord* e = world->selectedEntities; e; e = e->selNext) {
            ++entities;
            only = e;
            if (e->modelKind == EntityModelKind::Model) c.reload = true;
        }
        // Connecting needs exactly two selected entities. One or three or more leave the action
        // disabled.
        c.connect = entities == 2;
        // The order of the && terms matters: only is dereferenced only after entities == 1 is
        // known. Since only was set by the loop, it is not null at that point.
        c.view = c.viewer && entities == 1 && only->modelKind == EntityModelKind::Model;
        c.drawSky = settings.DrawSky;
        // Sky drawing needs a focus view whose GL format has stencil bits. Without a focus view
        // the action stays disabled.
        c.sky = focusView && focusView->format().stencilBufferSize() > 0;
        // Incremental save needs a document that is not new, that is, one that already has a file
        // name to number.
        c.incremental = !document->isNew;
    }

    // Every named action is compared with every name of every rule whose bit is in the mask. An
    // action is updated by each matching rule, in table order, and unnamed actions are skipped.
    for (QAction* action : std::as_const(actionList)) {
        const QString name = action->objectName();
        if (name.isEmpty()) continue;
        for (const ActionRule& rule : kRules) {
            if (!(mask & rule.mask)) continue;
            for (const char* ruleName : rule.names)
                if (name == QLatin1String(ruleName)) rule.apply(action, c);
        }
    }
    // ToolDec sits in toolActions, not actionList, so the rule loop above never reaches it. Bit
    // 0x80 shows or hides it here instead.
    if (mask & 0x80)
        for (QAction* action : std::as_const(toolActions))
            if (action->objectName() == QLatin1String("ToolDec")) action->setVisible(c.decals);
}

// Recursive. A node with a class becomes an action. A named node without one becomes a submenu. An
// unnamed node, such as the tree's root, puts its children straight into parent. Every action and
// submenu made here is recorded so fillClassMenu can delete it on the next rebuild.
void cMainWindow::buildClassSubmenu(bool forCreate, QMenu* parent, const ClassTreeNode& node) {
    // A class node ends the recursion: its children, if it has any, are not visited.
    if (node.eclass) {
        const QString name = QString::fromUtf8(node.eclass->name);
        auto* action = new QAction(name, parent);
        action->setStatusTip(name);
        if (forCreate)
            connect(action, SIGNAL(triggered()), this, SLOT(cmdEditCreateObjectEx()));
        else
            connect(action, SIGNAL(triggered()), this, SLOT(cmdToolsTieToEntityEx()));
        (forCreate ? createEntries : tieEntries).append(action);
        parent->addAction(action);
        return;
    }
    QMenu* into = parent;
    // The submenu's menuAction is recorded in the entries too. This way updateCreateActions hides
    // or shows whole submenus along with the single entries.
    if (!node.name.isEmpty()) {
        into = parent->addMenu(QString::fromUtf8(node.name));
        into->setSeparatorsCollapsible(false);
        (forCreate ? createSubmenus : tieSubmenus).append(into);
        (forCreate ? createEntries : tieEntries).append(into->menuAction());
    }
    for (const ClassTreeNode& child : node.children)
        buildClassSubmenu(forCreate, into, child);
}

namespace {

// The menu that holds the action (the first one when it is in several).
QMenu* holderOf(QAction* action) {
    // associatedObjects() lists every widget the action was added to. The first QMenu found is
    // returned, and null comes back when the action sits only on tool bars or nowhere.
    for (QObject* widget : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(widget)) return menu;
    return nullptr;
}

// A linear search by object name that returns the first match, or null when no action has that
// name.
QAction* findNamed(const QList<QAction*>& actions, const char* name) {
    for (QAction* action : actions)
        if (action->objectName() == QLatin1String(name)) return action;
    return nullptr;
}

} // namespace

// One of the two class menus: empties it and builds it again from the tree.
static void fillClassMenu(cMainWindow* window, bool forCreate) {
    GameConfig* config = window->gameConfigs.current;
    // Without a game configuration, nothing is deleted, so the menu keeps whatever it was built
    // with before.
    if (!config) return;
    // This is a reference into the window, so a placeholder found once is cached for later
    // rebuilds. If none is found, the function returns before touching the menu.
    QAction*& placeholder = forCreate ? window->createPlaceholder : window->tiePlaceholder;
    if (!placeholder)
        placeholder =
            findNamed(window->actionList, forCreate ? "EditCreatePlaceholder" : "ToolsToEntityPlaceholder");
    if (!placeholder) return;
    QList<QAction*>& entries = forCreate ? window->createEntries : window->tieEntries;
    QList<QMenu*>& submenus = forCreate ? window->createSubmenus : window->tieSubmenus;
    // Entries that carry a submenu are skipped here. Their action belongs to that QMenu and goes
    // away when qDeleteAll deletes the menu below.
    for (QAction* entry : std::as_const(entries))
        if (!entry->menu()) delete entry;
    // Submenus go last: deleting one deletes its own entries.
    qDeleteAll(submenus);
    // The lists are cleared right after the deletions so they never keep pointers to deleted
    // objects.
    entries.clear();
    submenus.clear();
    // The new entries are appended to the menu that holds the placeholder, so they come after
    // every item already in it.
    QMenu* menu = holderOf(placeholder);
    if (!menu) return;
    window->buildClassSubmenu(forCreate, menu, forCreate ? config->pointClassTree : config->solidClassTree);
    // Freshly built entries are visible, so the stored shown state is set to match. This keeps the
    // change test in updateCreateActions correct.
    if (forCreate)
        window->createEntriesShown = true;
    else
        window->tieMenuBuilt = true;
}

void cMainWindow::fillCreateObjectMenu() {
    fillClassMenu(this, true);
}

void cMainWindow::fillTieToEntityMenu() {
    fillClassMenu(this, false);
}

// The flags are read bit by bit: 0x1 hides the Create entries, 0x2 allows rebuilding the Create
// menu, and 0x4 allows rebuilding the Tie menu and refreshes the Tie text. A rebuild happens only
// when the configuration title differs from classMenuConfigTitle. That title is shared by both
// menus, so the call that first sees a new title decides which menus are rebuilt.
void cMainWindow::updateCreateActions(const QString& className, int flags) {
    const GameConfig* config = gameConfigs.current;
    if (flags & (0x2 | 0x4)) {
        const QString title = config ? config->Title : QString();
        if (title != classMenuConfigTitle) {
            classMenuConfigTitle = title;
            if (flags & 0x2) fillCreateObjectMenu();
            if (flags & 0x4) fillTieToEntityMenu();
        }
    }
    const bool hide = flags & 0x1;
    // Entries are touched only when the state must change. For example, hide true while the
    // entries are shown hides each entry and the placeholder, then records them as not shown.
    if (hide == createEntriesShown) {
        for (QAction* entry : std::as_const(createEntries))
            entry->setVisible(!hide);
        if (createPlaceholder) createPlaceholder->setVisible(!hide);
        createEntriesShown = !hide;
    }
    // Texts are rebuilt when the class name changes or when 0x4 is set. A class named "light"
    // gives "Create light", and an empty name gives "Create &Object". The Tie text is updated only
    // under 0x4.
    if ((flags & 0x4) || className != createClassName) {
        createClassName = className;
        const QString solid = config ? config->DefaultSolidClass : QString();
        for (QAction* action : std::as_const(actionList)) {
            if (action->objectName() == QLatin1String("EditCreate"))
                action->setText(className.isEmpty() ? tr("Create &Object") : tr("Create %1").arg(className));
            else if ((flags & 0x4) && action->objectName() == QLatin1String("ToolsToEntityContext"))
                action->setText(solid.isEmpty() ? tr("&Tie to entity") : tr("&Tie to %1").arg(solid));
        }
    }
}

void cMainWindow::createColorSchemeMenu() {
    // Without a colour-scheme menu, nothing is read or created.
    if (!colorSchemeMenu) return;
    // The schemes come from the user's file when it has them, else from the shipped copy.
    cSettingsFileRead read(colorSchemeFile());
    QSettings& file = read.settings();
    // The group is exclusive and parented to the menu, so exactly one scheme, or Custom, can be
    // checked at a time.
    auto* group = new QActionGroup(colorSchemeMenu);
    group->setExclusive(true);
    auto add = [&](const QString& title, int index) {
        auto* action = new QCustomAction(colorSchemeMenu);
        action->setText(title);
        action->setCheckable(true);
        // An action starts checked when CurrentColorScheme equals its index. A current value of -1
        // therefore checks Custom.
        action->setChecked(settings.CurrentColorScheme == index);
        action->index = index;
        group->addAction(action);
        connect(action, SIGNAL(triggered()), this, SLOT(applyColorScheme()));
        colorSchemeActions.append(action);
        return action;
    };
    int found = 0;
    // Groups are read as ColorScheme0, ColorScheme1 and so on. The scan stops at the first group
    // without a Title key, so schemes after a gap in the numbering are never listed.
    for (;; ++found) {
        file.beginGroup(QStringLiteral("ColorScheme%1").arg(found));
        const bool named = file.contains(QStringLiteral("Title"));
        const QString title = file.value(QStringLiteral("Title")).toString();
        file.endGroup();
        if (!named) break;
        // Each scheme's index is its group number, so the stored setting refers to the file's
        // numbering.
        add(title, found);
    }
    // The separator is added only when at least one scheme was found, so an empty list shows
    // Custom alone.
    if (found) colorSchemeMenu->addSeparator();
    QCustomAction* custom = add(Action_Translate(QStringLiteral("&Custom...")), -1);
    // The untranslated text is kept so a later retranslation can translate it again. Only Custom
    // goes into actionList; scheme titles stay as the file gives them.
    custom->sourceText = QStringLiteral("&Custom...");
    actionList.append(custom);
}

void cMainWindow::retranslateAll() {
    // The steps run in a fixed order: docks, lists and canvases first, then menu titles, actions,
    // tool bars and dialogs.
    if (mdiArea) mdiArea->setStatusTip(tr("For Help, press F1"));
    retranslateConsoleDock();
    retranslateObjectsDock();
    retranslateTexturesDock();
    retranslateVisGroupsDock();
    fillObjectCategories();
    updateVisGroupList();
    updateSnapGridStatus();
    for (MapDocument* document : std::as_const(documents))
        for (cChildWindow* window : std::as_const(document->windows))
            window->retranslateCanvases();
    if (cChildWindow* child = activeChildWindow())
        if (child->document && child->document->world)
            App_SetStatusText(this, Map_SelectionSummaryText(child->document->world), 2);
    // Menu titles are translated from their object names in the "QMenu" context. A menu without an
    // object name keeps its title.
    for (const QList<QMenu*>* list : {&menus, &contextSubmenus})
        for (QMenu* menu : *list)
            if (!menu->objectName().isEmpty())
                menu->setTitle(QCoreApplication::translate("QMenu", menu->objectName().toUtf8().constData()));
    // Only QCustomAction entries know how to retranslate themselves. Plain QAction entries in
    // these lists are left as they are.
    for (const QList<QAction*>* list : {&actionList, &toolActions})
        for (QAction* entry : *list)
            if (auto* action = qobject_cast<QCustomAction*>(entry)) action->retranslate();
    for (QToolBar* bar : std::as_const(toolBars))
        bar->setWindowTitle(Action_Translate(bar->objectName()));
    retranslateSystemMenus();
    if (objectPropertiesDialog) objectPropertiesDialog->retranslate();
    if (entityListDialog) entityListDialog->retranslate();
    if (entityHelpDialog) entityHelpDialog->retranslate();
    // faceDialog is a member object, not a pointer, so it is retranslated without a null check.
    faceDialog.retranslate();
    if (shaderEditDialog) shaderEditDialog->retranslate();
    if (runMapDialog) runMapDialog->retranslate();
    if (runMapOutput) runMapOutput->retranslate();
    // This runs last so the undo, redo and undo-toggle texts, which depend on the document's
    // state, are rebuilt in the new language after the action texts above.
    updateActions(0x2);
}
