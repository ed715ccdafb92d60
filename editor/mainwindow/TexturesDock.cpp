// The "Textures" dock and the window's current texture: a group list, a name list with the recent
// textures on top, a preview with the size, and the buttons that run the texture browser and the
// replace dialog over the modeless property dialogs.
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/TextEncoding.h"
#include "dialogs/application/NamedDialogs.h"
#include "dialogs/editing/ObjectPropertiesDialog.h"
#include "dialogs/editing/TextureBrowserDialog.h"
#include "dialogs/editing/TextureListFill.h"
#include "dialogs/editing/TextureReplaceDialog.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "gamedata/GameConfig.h"
#include "gamedata/PluginInterface.h"
#include "gamedata/TextureRecords.h"
#include "views/TextureView.h"
#include "mainwindow/MainWindow.h"
#include "views/ChildWindow.h"

namespace {

// Group name that stands for every texture; the dock and the browser fall back to it whenever no
// group is chosen or remembered.
QString allTextures() {
    return QString::fromLatin1(kAllTexturesGroup);
}

// The world of the active map window, or null when there is no active child window or it has no
// document; callers pass the null on as it is.
MapWorld* activeWorld(const cMainWindow* window) {
    cChildWindow* child = window->activeChildWindow();
    return child && child->document ? child->document->world : nullptr;
}

// A modeless property dialog that stays on top would cover a modal dialog run over it: it drops
// the flag while the modal one runs. On X11 a flag change hides the window, so getting it back
// means showing, raising and activating it again.
class cStayOnTopPause {
public:
    // Hidden or null dialogs are left alone; a visible one without the flag is still recorded
    // through also, so it is shown and raised again once the modal dialog ends.
    void drop(QWidget* dialog) {
        if (!dialog || !dialog->isVisible()) return;
        // Only a flag it had comes back.
        if (!(dialog->windowFlags() & Qt::WindowStaysOnTopHint)) return also(dialog);
        // Recorded before the flag is cleared, so the destructor restores the flag only on dialogs
        // whose flag this call removed.
        m_paused.append(dialog);
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    }
    // Records a visible dialog to be shown, raised and activated again at destruction, without
    // touching its flags; null or hidden ones are ignored.
    void also(QWidget* dialog) {
        if (dialog && dialog->isVisible()) m_shown.append(dialog);
    }
    // Runs when the scope around the modal exec ends: the paused dialogs get the flag back and are
    // brought back first, then those from also, so the latter end up raised last.
    ~cStayOnTopPause() {
        for (QWidget* dialog : std::as_const(m_paused)) {
            dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            bringBack(dialog);
        }
        for (QWidget* dialog : std::as_const(m_shown))
            bringBack(dialog);
    }
    cStayOnTopPause() = default;
    // Copying is disabled because a copy would restore the same flags and raise the same dialogs a
    // second time.
    cStayOnTopPause(const cStayOnTopPause&) = delete;
    cStayOnTopPause& operator=(const cStayOnTopPause&) = delete;

private:
    // Showing is needed because a flag change hides the window on X11; raise and activate then put
    // it back above the main window.
    static void bringBack(QWidget* dialog) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
    // Dialogs whose stay-on-top flag was removed here; m_shown holds those only to be shown again.
    QList<QWidget*> m_paused;
    QList<QWidget*> m_shown;
};

} // namespace

// Builds the dock once; the other dock methods test d.dock to know whether these widgets exist
// before touching them.
void cMainWindow::createTexturesDock() {
    TexturesDock& d = texturesDock;
    d.dock = new QDockWidget(this);
    d.dock->setObjectName(QStringLiteral("textures"));
    d.dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    connect(d.dock, &QDockWidget::visibilityChanged, this, &cMainWindow::updateScreenElements);
    auto* panel = new QWidget(d.dock);

    // The argument is the number of rows the popup shows before it scrolls: 10 for groups, 12 for
    // names.
    auto combo = [panel](int visible) {
        auto* box = new QComboBox(panel);
        box->setMaxVisibleItems(visible);
        box->setIconSize(QSize(24, 24));
        box->setMinimumSize(28, 28);
        // Long texture names must not widen the dock (and narrow the map windows) as lists refill.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // With this policy the size hint is twelve characters plus the icon, whatever names the
        // list holds.
        box->setMinimumContentsLength(12);
        return box;
    };
    d.groupLabel = new QLabel(panel);
    d.groups = combo(10);
    d.groupLabel->setBuddy(d.groups);
    connect(d.groups, &QComboBox::activated, this, &cMainWindow::editTextureGroup);
    d.nameLabel = new QLabel(panel);
    d.names = combo(12);
    d.nameLabel->setBuddy(d.names);
    connect(d.names, &QComboBox::activated, this, &cMainWindow::editTextureName);

    d.preview = new cTextureView(panel);
    d.preview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    d.size = new QLabel(panel);
    d.size->setAlignment(Qt::AlignCenter);
    d.browse = new QPushButton(panel);
    d.replace = new QPushButton(panel);
    connect(d.browse, &QPushButton::clicked, this, &cMainWindow::execBrowseTexture);
    connect(d.replace, &QPushButton::clicked, this, &cMainWindow::cmdToolsTextureReplace);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(d.groupLabel);
    layout->addWidget(d.groups);
    layout->addWidget(d.nameLabel);
    layout->addWidget(d.names);
    auto* previewRow = new QHBoxLayout;
    previewRow->setContentsMargins(8, 0, 8, 0);
    previewRow->addWidget(d.preview);
    layout->addLayout(previewRow);
    layout->addWidget(d.size);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(d.browse);
    buttons->addWidget(d.replace);
    layout->addLayout(buttons);
    layout->addStretch();

    d.dock->setWidget(panel);
    // Called before the dock is added so the labels have text on first show; it is called again on
    // a language change.
    retranslateTexturesDock();
    addDockWidget(Qt::RightDockWidgetArea, d.dock);

    // The surface properties dialog browses and replaces through the window.
    faceDialog.browseTextures = [this](const QString& name, QString* group) {
        return execTextureBrowser(name, group);
    };
    faceDialog.replaceTextures = [this](const QString& name) { return execTextureReplace(name); };
}

// Returns early when the dock was never built, since the label pointers would then be null.
void cMainWindow::retranslateTexturesDock() {
    TexturesDock& d = texturesDock;
    if (!d.dock) return;
    d.dock->setWindowTitle(tr("Textures"));
    d.dock->setStatusTip(tr("For Help, press F1"));
    d.groupLabel->setText(tr("Texture &Group:"));
    d.nameLabel->setText(tr("Current &Texture:"));
    d.browse->setText(tr("&Browse..."));
    d.replace->setText(tr("&Replace..."));
    TexList_RetranslateGroupCombo(d.groups);
}

// Brings the dock in line with the active window and the open dialogs. keepLists true keeps the
// group combo's items and only refills the names through editTextureGroup; false clears the groups
// and refills them from the current lists, as execBrowseTexture asks.
void cMainWindow::updateTextureBar(bool keepLists) {
    TexturesDock& d = texturesDock;
    if (!d.dock) return;
    bool active = activeChildWindow() != nullptr;
    // While one of these dialogs is up it owns the texture choice: the dock stays disabled.
    const bool dialogUp = faceDialog.isVisible() ||
                          (textureBrowserDialog && textureBrowserDialog->isVisible()) ||
                          (textureReplaceDialog && textureReplaceDialog->isVisible());
    if (dialogUp) {
        faceDialog.setTextureSelection(active, false, QString(), QString());
        active = false;
    }
    // Set so that editTextureGroup and editTextureName, run below, do not overwrite the remembered
    // group and name with whatever the refilled combos show.
    textureBarUpdating = true;
    for (QWidget* w : {static_cast<QWidget*>(d.groupLabel), static_cast<QWidget*>(d.groups),
                       static_cast<QWidget*>(d.nameLabel), static_cast<QWidget*>(d.names)})
        w->setEnabled(active);
    // Cleared even when no window is active, so with no map open the group list stays empty.
    if (!keepLists) d.groups->clear();
    TextureLists* lists = GameCfg_CurrentTextureLists();
    if (active && lists) {
        // Defaults: the group falls back to all textures, and the name to the current profile's
        // trigger texture decoded from Windows-1251.
        if (currentTextureGroup.isEmpty()) currentTextureGroup = allTextures();
        if (currentTextureName.isEmpty() && gameConfigs.currentProfile)
            currentTextureName = Text_FromWindows1251(QByteArray(gameConfigs.currentProfile->triggerTexture));
        if (!keepLists) TexList_FillGroupCombo(lists, d.groups, currentTextureGroup);
        // Refills the names and, through editTextureName, the size and preview as well.
        editTextureGroup();
    } else if (!active) {
        d.names->clear();
        d.preview->setShader(nullptr);
        d.size->clear();
    }
    // An emptied list keeps the group for the next document.
    if (!TexList_CurrentGroup(d.groups).isEmpty()) currentTextureGroup = TexList_CurrentGroup(d.groups);
    d.preview->setEnabled(active);
    d.preview->update();
    d.size->setEnabled(active);
    d.browse->setEnabled(active);
    d.replace->setEnabled(active);
    textureBarUpdating = false;
}

// Refills the name list for the chosen group, recent textures first and then the group's own, with
// the current name selected. While the guard is set, editTextureName returns at once if reached;
// it runs once, at the end.
void cMainWindow::editTextureGroup() {
    TexturesDock& d = texturesDock;
    if (!d.dock) return;
    textureNameGuard = true;
    d.names->clear();
    if (TextureLists* lists = GameCfg_CurrentTextureLists()) {
        QString group = TexList_CurrentGroup(d.groups);
        // An empty group text, as with an empty combo, falls back to all textures.
        if (group.isEmpty()) group = allTextures();
        TexList_FillRecentTextures(lists, d.names, currentTextureName);
        TexList_FillGroupTextures(lists, group, d.names, currentTextureName, true);
        // A name the lists do not hold stays current without standing for another item.
        if (d.names->currentText().compare(currentTextureName, Qt::CaseInsensitive) != 0)
            d.names->setCurrentIndex(-1);
    }
    textureNameGuard = false;
    // Remembered only for a user's choice; during updateTextureBar that method stores the group
    // itself.
    if (!textureBarUpdating && !TexList_CurrentGroup(d.groups).isEmpty())
        currentTextureGroup = TexList_CurrentGroup(d.groups);
    editTextureName();
}

// Takes the selected text, or currentTextureName when editTextureGroup left no item selected, then
// shows that texture's size as "width x height" and its preview, or clears both when no record is
// found.
void cMainWindow::editTextureName() {
    TexturesDock& d = texturesDock;
    if (!d.dock || textureNameGuard) return;
    const QString name = d.names->currentIndex() >= 0 ? d.names->currentText() : currentTextureName;
    TextureLists* lists = GameCfg_CurrentTextureLists();
    ShaderRecord* record = TexList_FindShader(lists, name);
    if (record) {
        textureNameGuard = true;
        // When TexList_AddRecent reports a change, the recent part of the list is refilled under
        // the guard so the refill does not re-enter this method.
        if (TexList_AddRecent(lists, name)) TexList_FillRecentTextures(lists, d.names, name);
        textureNameGuard = false;
    }
    // Stored even without a record, so a name the lists lack still becomes current; outside a bar
    // update only, and never empty.
    if (!textureBarUpdating && !name.isEmpty()) currentTextureName = name;
    if (record)
        d.size->setText(tr("%1 x %2").arg(record->width).arg(record->height));
    else
        d.size->clear();
    d.preview->setShader(record);
}

// The group is copied so the browser can hand back the group it ended on; an empty one leaves the
// remembered group as it is.
void cMainWindow::execBrowseTexture() {
    QString group = currentTextureGroup;
    const QString chosen = execTextureBrowser(currentTextureName, &group);
    if (!group.isEmpty()) currentTextureGroup = group;
    if (!chosen.isEmpty() && chosen != currentTextureName) {
        currentTextureName = chosen;
        if (texturesDock.dock) {
            textureBarUpdating = true;
            // findText gives -1 for a name missing from the list, and editTextureName then falls
            // back to currentTextureName, already set above.
            texturesDock.names->setCurrentIndex(texturesDock.names->findText(chosen, Qt::MatchExactly));
            editTextureName();
            textureBarUpdating = false;
        }
    }
    checkActiveState(false, false);
    // A full rebuild of both lists after the browser, which may have changed the group.
    updateTextureBar(false);
}

// Returns empty when there is no browser dialog. The inner block ends the pause before returning,
// so the face and object property dialogs regain stay-on-top and come back right after the browser
// closes.
QString cMainWindow::execTextureBrowser(const QString& name, QString* group) {
    if (!textureBrowserDialog) return {};
    QString result;
    {
        cStayOnTopPause pause;
        pause.drop(&faceDialog);
        pause.also(textureReplaceDialog);
        pause.drop(objectPropertiesDialog);
        // A null or empty group opens the browser on all textures.
        const QString shownGroup = group && !group->isEmpty() ? *group : allTextures();
        textureBrowserDialog->preset(name, shownGroup, activeWorld(this));
        textureBrowserDialog->exec();
        // The name and group as they stand, whether the dialog was accepted or not.
        result = textureBrowserDialog->textureName;
        if (group) *group = textureBrowserDialog->groupName;
    }
    return result;
}

// Runs the replace dialog over whichever dialog is in front and returns the texture name it ended
// on, or empty without a replace dialog.
QString cMainWindow::execTextureReplace(const QString& name) {
    if (!textureReplaceDialog) return {};
    QString result;
    {
        cStayOnTopPause pause;
        QWidget* popupParent = textureReplaceDialog;
        // The last visible candidate in list order wins: the browser, then object properties, then
        // the face dialog; with none visible, messages go over the replace dialog itself.
        for (QWidget* candidate :
             {static_cast<QWidget*>(&faceDialog), static_cast<QWidget*>(objectPropertiesDialog),
              static_cast<QWidget*>(textureBrowserDialog)})
            if (candidate && candidate->isVisible()) popupParent = candidate;
        pause.drop(&faceDialog);
        pause.drop(objectPropertiesDialog);
        MapWorld* world = activeWorld(this);
        // Tells the dialog whether the map has any selected brushes or faces; with no world it is
        // false.
        const bool marked = world && (world->selectedBrushes || world->selectedFaces);
        cTextureReplaceDialog* dialog = textureReplaceDialog;
        dialog->setMessageParent(popupParent);
        dialog->setMap(Map_Handle(world));
        dialog->browserDialog = textureBrowserDialog;
        // Browsing from the replace dialog goes through execTextureBrowser, so its stay-on-top
        // pause applies there too; a local group is used so the window's remembered group stays
        // unchanged.
        dialog->browseTextures = [this](const QString& start) {
            QString group;
            return execTextureBrowser(start, &group);
        };
        dialog->setFindTexture(name);
        dialog->setMarkedAvailable(marked);
        dialog->exec();
        result = dialog->lastTextureName();
    }
    // After the pause ends, the group items are kept while names, size and preview are refreshed.
    updateTextureBar(true);
    return result;
}

// The returned name becomes current only when non-empty and different, then is selected in the
// same way execBrowseTexture does.
void cMainWindow::cmdToolsTextureReplace() {
    const QString replaced = execTextureReplace(currentTextureName);
    if (replaced.isEmpty() || replaced == currentTextureName) return;
    currentTextureName = replaced;
    if (!texturesDock.dock) return;
    textureBarUpdating = true;
    texturesDock.names->setCurrentIndex(texturesDock.names->findText(replaced, Qt::MatchExactly));
    editTextureName();
    textureBarUpdating = false;
}

ShaderRecord* App_FindTexture(const QString& name) {
    return TexList_FindShader(GameCfg_CurrentTextureLists(), name);
}

QString App_FindTextureGroup(const QString& name) {
    const TextureLists* lists = GameCfg_CurrentTextureLists();
    // Without texture lists there is no group to report, so an empty string is returned.
    return lists ? TexList_FindGroup(lists, name) : QString();
}

// Only the two remembered fields change, and the dock is not refreshed here; an empty name or
// group, or no main window, leaves both as they were.
void App_SetCurrentTexture(const QString& name, const QString& group) {
    if (!g_mainWindow || name.isEmpty() || group.isEmpty()) return;
    if (name == g_mainWindow->currentTextureName && group == g_mainWindow->currentTextureGroup) return;
    g_mainWindow->currentTextureName = name;
    g_mainWindow->currentTextureGroup = group;
}
