// Run-time menus and action states: the colour-scheme, language, plug-in and Window menus and
// the tool actions.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalMapper>
#include <QSettings>

#include "mainwindow/ActionTable.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SettingsFileRead.h"
#include "mainwindow/Broadcasts.h"
#include "gamedata/PluginInterface.h"
#include "dialogs/application/QCustomAction.h"
#include "tools/ToolSet.h"
#include "views/ChildWindow.h"
#include "render/ColorScheme.h"
#include "views/CustomColorsDialog.h"

// Rebuilds the Window menu's list part. The menu is found as the first QMenu among the separator's
// associated objects, and every action after the separator is deleted. One checkable entry is then
// added per MDI subwindow, in creation order. Only entries 1 to 9 get an accelerator: the third
// window titled "a" reads "&3 a", while the tenth reads "10 a" with no ampersand.
void cMainWindow::updateWindowList() {
    if (!mdiArea || !windowListSeparator) return;
    QMenu* menu = nullptr;
    for (QObject* owner : windowListSeparator->associatedObjects())
        if ((menu = qobject_cast<QMenu*>(owner))) break;
    if (!menu) return;
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    windowListSeparator->setVisible(!windows.isEmpty());
    const QList<QAction*> entries = menu->actions();
    // When the separator is not in the menu's list, indexOf gives -1, so i starts at 0 and the i >
    // 0 test ends the loop before anything is deleted. Each mapping is removed before its action
    // is deleted, so the mapper keeps no pointer to a deleted sender.
    for (qsizetype i = entries.indexOf(windowListSeparator) + 1; i > 0 && i < entries.size(); ++i) {
        signalMapper->removeMappings(entries[i]);
        delete entries[i];
    }
    const cChildWindow* active = activeChildWindow();
    int number = 0;
    for (QMdiSubWindow* sub : windows) {
        ++number;
        // The hosted widget's title is preferred; the subwindow's own title is used only when it
        // hosts no widget.
        const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        const QString text = number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                         : QStringLiteral("%1 %2").arg(number).arg(title);
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        // With no active child window, every entry stays unchecked.
        action->setChecked(active && sub->widget() == active);
        signalMapper->setMapping(action, sub);
        connect(action, &QAction::triggered, signalMapper, qOverload<>(&QSignalMapper::map));
    }
}
// "&Custom..." (index -1) edits the custom scheme; a numbered entry loads its scheme from the
// settings file.
void cMainWindow::applyColorScheme() {
    // Anything other than a QCustomAction as sender returns without changing the scheme.
    auto* action = qobject_cast<QCustomAction*>(sender());
    if (!action) return;
    if (action->index >= 0) {
        // A group without a Title key leaves the colours already loaded in place. The index is
        // still recorded, and the palette and views are still refreshed.
        cSettingsFileRead read(colorSchemeFile());
        QSettings& schemes = read.settings();
        schemes.beginGroup(QStringLiteral("ColorScheme%1").arg(action->index));
        if (schemes.contains(QStringLiteral("Title"))) Color_LoadScheme(schemes);
        schemes.endGroup();
        settings.CurrentColorScheme = action->index;
        applySchemePalette();
        App_ApplySchemeColors(this);
        updateAllViews(3);
        return;
    }
    cCustomColorsDialog dialog(this);
    // By the time this runs, Qt has already toggled the clicked entry's check mark. The loop below
    // resets every entry to CurrentColorScheme, so a cancelled dialog leaves the previous scheme
    // checked.
    if (dialog.exec() == QDialog::Accepted) settings.CurrentColorScheme = -1;
    for (QAction* entry : std::as_const(colorSchemeActions))
        if (auto* custom = qobject_cast<QCustomAction*>(entry))
            custom->setChecked(custom->index == settings.CurrentColorScheme);
}

// Checks the language's action and translates every text again; start-up translates through it.
void cMainWindow::applyLanguage(QAction* action, const QString& language) {
    // With no action given, the language entry is looked up by its data string, and the last match
    // wins. If nothing matches, nothing is checked, but the texts are still retranslated.
    if (!action)
        for (QAction* entry : std::as_const(languageActions))
            if (entry->data().toString() == language) action = entry;
    if (action) action->setChecked(true);
    retranslateAll();
}
void cMainWindow::updateToolActions() {
    // Every tool action is enabled only while a child window is active. A checkable tool entry is
    // checked when its index equals the active tool's id.
    const bool active = activeChildWindow() != nullptr;
    const int toolId = Tool_Id(activeTool);
    for (QAction* entry : std::as_const(toolActions)) {
        auto* action = qobject_cast<QCustomAction*>(entry);
        // "Apply Current Texture" would fight the surface dialog over the texture.
        const bool applying = action && action->index == kApplyTextureToolId;
        entry->setEnabled(active && !(applying && faceDialog.isVisible()));
        if (action && entry->isCheckable()) entry->setChecked(action->index == toolId);
    }
    // toolId is used as a shift count below, so a negative id must skip this pass. An action whose
    // tag has bit toolId set is disabled under that tool: with toolId 2 and tag 0b100, the action
    // is disabled.
    if (active && toolId >= 0) {
        for (QAction* entry : std::as_const(actionList)) {
            auto* action = qobject_cast<QCustomAction*>(entry);
            // Only actions marked as depending on an open map are touched here.
            if (!action || !(action->hideWithoutMap || action->disableWithoutMap)) continue;
            if (action->objectName() == QLatin1String("ToolsCordonB"))
                action->setChecked(toolId == ToolId::Cordon);
            action->setEnabled(!(action->tag & (1 << toolId)));
        }
    }
    // This runs after the tool states above are set, so both calls see the current checks and
    // enables.
    fillObjectCategories();
    updateActions(-1);
}

// Walks plugins.actions in order and groups consecutive actions of the same category into one
// tear-off submenu. A change back to no category adds a separator and returns to the top menu.
// Categories A, A, none, B give submenu A with two entries, then a separator, then submenu B. A
// category that reappears after another one gets a second submenu of the same name.
void cMainWindow::fillPluginMenu() {
    if (!pluginMenu) return;
    QMenu* target = pluginMenu;
    QByteArray section;
    for (qsizetype i = 0; i < plugins.actions.size(); ++i) {
        const PluginAction& command = *plugins.actions[i];
        // A null category counts as empty. The section starts empty, so leading uncategorised
        // actions go straight into the top menu with no separator.
        const QByteArray own = command.category ? QByteArray(command.category) : QByteArray();
        if (own != section) {
            section = own;
            if (own.isEmpty()) {
                pluginMenu->addSeparator();
                target = pluginMenu;
            } else {
                target = pluginMenu->addMenu(QString::fromUtf8(own));
                target->setTearOffEnabled(true);
            }
        }
        auto* action = new QCustomAction(target);
        const QString title = QString::fromUtf8(command.title);
        // A null or empty description falls back to the title.
        const QString description =
            command.description && *command.description ? QString::fromUtf8(command.description) : title;
        action->setText(title);
        // Through the fields, so that a language switch rebuilds the same tips.
        action->statusText = description;
        action->updateStatusTip();
        const QString shortcut = command.shortcut ? QString::fromUtf8(command.shortcut) : QString();
        if (!shortcut.isEmpty()) App_SetActionShortcuts(action, shortcut);
        action->setToolTipText(description, shortcut);
        action->hideWithoutMap = command.flags & PLUGIN_ACTION_HIDE_WITHOUT_MAP;
        action->disableWithoutMap = command.flags & PLUGIN_ACTION_DISABLE_WITHOUT_MAP;
        // The index is the action's position in plugins.actions.
        action->index = int32_t(i);
        connect(action, &QAction::triggered, this, qOverload<>(&cMainWindow::runPluginAction));
        // Listing the action in actionList brings it into updateToolActions' pass over
        // map-dependent actions.
        actionList.append(action);
    }
}
