// The "Game &Profiles" page of the options dialog: every control writes into the working copy's
// current configuration as it changes; Apply and OK hand the copy to the main window.
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include "core/BaseDirectory.h"
#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "core/FileLookup.h"
#include "core/Prompt.h"
#include "core/System.h"
#include "core/FileWriteReport.h"
#include "dialogs/application/EditGameCfgDialog.h"
#include "dialogs/application/PreferencesDialog.h"
#include "document/MapDocument.h"
#include "gamedata/GameConfig.h"
#include "gamedata/GameData.h"
#include "gamedata/MapProfile.h"
#include "dialogs/application/DialogHost.h"
#include "views/ViewState.h"

namespace {

// Wait cursor for the life of the scope.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each constructor's push is undone by exactly one
    // restore in the destructor, and nested WaitCursor scopes leave the cursor as they found it.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// View drawing suspended for the life of the scope.
struct SuspendDrawing {
    // The member initializer runs before the constructor body sets the flag, so the value saved is
    // the one from outside the scope. A nested SuspendDrawing therefore puts back 1 rather than
    // clearing drawing for its enclosing scope.
    uint8_t saved = View_NoRedraw;
    SuspendDrawing() { View_NoRedraw = 1; }
    ~SuspendDrawing() { View_NoRedraw = saved; }
};

// A null profile (an unknown key) counts as one without a palette, so callers need no separate
// null check.
bool hasPalette(const MapProfileRecord* profile) {
    return profile && (profile->capabilities & MAP_PROFILE_PALETTE);
}

} // namespace

// Null until the working copy exists or while it has no current configuration; every slot on this
// page tests the result before writing through it.
GameConfig* cPreferencesDialog::config() const {
    return workingConfigs ? workingConfigs->current : nullptr;
}

// Only a file already in the registry under this exact path can load; otherwise `loaded` stays
// false and the item is painted red. The file lookup is switched to this configuration for the
// load and switched back afterwards, so references inside the file resolve against this
// configuration's folders and not the main window's current one. Models are precached unless the
// configuration is used by no open map and the NoPrecache setting is on.
void cPreferencesDialog::loadGameData(QListWidgetItem* item, const QString& path, bool reload) {
    GameConfig* cfg = config();
    GameDataRegistry* registry = Fgd_Registry();
    GameData* file = registry ? registry->files.value(path, nullptr) : nullptr;
    bool loaded = false;
    if (file) {
        GameFolders* previous = Sys_FileLookup().current;
        Sys_SwitchFileLookup(cfg);
        // Classes are cleared only for a file that was loaded before, so a reload starts from an
        // empty class set instead of adding to the old one.
        if (reload && file->loadState != GameDataState::NotLoaded) {
            Fgd_ClearClasses(file);
        }
        loaded = Fgd_Load(file, false);
        const bool onDemand = cfg && cfg->inUseCount == 0 && Sys_Settings().NoPrecache;
        if (loaded && !onDemand) Fgd_PrecacheModels(file, cfg ? cfg->PaletteFile : QString());
        Sys_SwitchFileLookup(previous);
    }
    if (item) item->setForeground(loaded ? QApplication::palette().text() : QBrush(Qt::red));
}

// The class boxes are cleared under fillingClassLists so their change slots do not store the empty
// text into the newly selected configuration's defaults.
void cPreferencesDialog::exec_on_configChanged() {
    GameCfg_SelectByTitle(workingConfigs.get(), cbConfig->currentText());
    lstFgd->clear();
    fillingClassLists = true;
    cbDefaultPoint->clear();
    cbDefaultSolid->clear();
    fillingClassLists = false;
    if (GameConfig* cfg = config()) {
        WaitCursor wait;
        for (const QString& path : std::as_const(cfg->GameData)) {
            auto* item = new QListWidgetItem(path, lstFgd);
            item->setToolTip(path);
            loadGameData(item, path, false);
        }
        // Runs after every entity-definition file has been loaded, because it lists classes from
        // loaded files only.
        fillDefaultClasses();
        fillTextureTable();
        fillMapTypes();
        const bool palette = hasPalette(workingConfigs->currentProfile);
        for (QWidget* w : {static_cast<QWidget*>(lblPalette), static_cast<QWidget*>(txtPalette),
                           static_cast<QWidget*>(btnPalette)})
            w->setEnabled(palette);
        txtGameExe->setText(cfg->GameExecutable);
        txtGameBasedir->setText(cfg->GameBasedir);
        txtGameModdir->setText(cfg->GameModdir);
        txtMapSrcDir->setText(cfg->MapSourceFileDirectory);
        txtModelViewer->setText(cfg->ModelViewer);
        QLineEdit* tools[] = {txtMaptoolCSG, txtMaptoolBSP, txtMaptoolVIS, txtMaptoolLIGHT};
        for (int i = 0; i < 4; ++i)
            tools[i]->setText(cfg->MapTool[i]);
        // The slider counts in steps of 5: a brightness of 100 shows as 20, and 103 is truncated
        // to 20 as well.
        slTextureBrightness->setValue(int(cfg->TextureBrightness / 5));
        sTexScale->setValue(cfg->DefaultTextureScale);
        // A configuration whose profile has no palette shows an empty field, although its stored
        // PaletteFile stays as it is.
        txtPalette->setText(palette ? cfg->PaletteFile : QString());
    }
    btnFgdEdit->setEnabled(lstFgd->count() > 0);
    btnFgdRemove->setEnabled(lstFgd->count() > 0);
}

// When the old title is no longer in the list, the first item added becomes current (Qt's
// behaviour for an empty combo box), so the first configuration gets selected. Titles are compared
// exactly, case included.
void cPreferencesDialog::fillConfigList() {
    // Clearing the box selects nothing in the working copy: take the title first.
    const QString currentTitle = config() ? config()->Title : QString();
    cbConfig->clear();
    for (const GameConfig* cfg : std::as_const(workingConfigs->configs)) {
        cbConfig->addItem(cfg->Title);
        if (cfg->Title == currentTitle) cbConfig->setCurrentIndex(cbConfig->count() - 1);
    }
    // With no configurations the whole group is disabled, which keeps the slots from acting on a
    // null config().
    gameCfgGroupBox->setEnabled(cbConfig->count() > 0);
}

// loadingConfig makes the format and profile slots return at once, so the programmatic selections
// below are neither refused nor stored. Index 2 is the format shown whenever the configuration's
// own format is not in the box.
void cPreferencesDialog::fillMapTypes() {
    loadingConfig = true;
    cbTexFmt->setCurrentIndex(2);
    cbMapType->clear();
    GameConfig* cfg = config();
    if (cfg) {
        // Each entry shows its translated title and carries its key as item data. Sorting is by
        // the shown text, so index 0 is the alphabetically first profile, and that one is used
        // when the stored key is not found.
        for (const auto& entry : workingConfigs->profiles)
            cbMapType->addItem(QString::fromUtf8(Profile_Text(entry.second.title)),
                               QString::fromUtf8(entry.first));
        cbMapType->model()->sort(0);
        cbMapType->setCurrentIndex(0);
        const int profile = cbMapType->findData(cfg->MapProfile);
        if (profile >= 0) cbMapType->setCurrentIndex(profile);
        const int format = cbTexFmt->findData(cfg->TextureFormat);
        if (format >= 0) cbTexFmt->setCurrentIndex(format);
        // Only bit value 2 of the format matters here: a format of 3 enables adding directories,
        // while 1 disables it.
        btnTexAddDir->setEnabled(cfg->TextureFormat & 2);
        cbCfgEnable->setChecked(cfg->Enabled);
    }
    loadingConfig = false;
    // A configuration without them takes the boxes' defaults: the page's choice, not a change the
    // user made, so nothing is refused or warned about.
    if (cfg && cfg->MapProfile.isEmpty()) setMapProfile(cbMapType->currentData().toString());
    if (cfg && cfg->TextureFormat == 0) setTextureFormat(cbTexFmt->currentData().toInt());
}

// Only files in the Loaded state contribute. Names are de-duplicated case-insensitively within
// each kind, so if "Foo" is seen first, a later "foo" is dropped. Classes that are neither point
// nor solid are skipped.
void cPreferencesDialog::fillDefaultClasses() {
    fillingClassLists = true;
    cbDefaultPoint->clear();
    cbDefaultSolid->clear();
    GameConfig* cfg = config();
    if (cfg) {
        const QString point = cfg->DefaultPointClass;
        const QString solid = cfg->DefaultSolidClass;
        GameDataRegistry* registry = Fgd_Registry();
        QSet<QString> seenPoint, seenSolid;
        for (const QString& path : std::as_const(cfg->GameData)) {
            const GameData* file = registry ? registry->files.value(path, nullptr) : nullptr;
            if (!file || file->loadState != GameDataState::Loaded) continue;
            for (const auto& entry : file->classes) {
                const EntityClass* eclass = entry.second.get();
                QComboBox* box = eclass->kind == EntityClassKind::Solid   ? cbDefaultSolid
                                 : eclass->kind == EntityClassKind::Point ? cbDefaultPoint
                                                                          : nullptr;
                if (!box) continue;
                QSet<QString>& seen = box == cbDefaultSolid ? seenSolid : seenPoint;
                const QString name = QString::fromLatin1(eclass->name);
                if (!seen.contains(name.toLower())) box->addItem(name);
                seen.insert(name.toLower());
            }
        }
        for (QComboBox* box : {cbDefaultPoint, cbDefaultSolid}) {
            box->model()->sort(0);
            const QString& wanted = box == cbDefaultPoint ? point : solid;
            // The stored default must match exactly, case included; otherwise index 0 is chosen.
            // On an empty box that index leaves nothing selected and currentText() empty.
            const int index = box->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
            box->setCurrentIndex(index >= 0 ? index : 0);
        }
        // A configuration with no stored default takes the one now shown, so the first sort result
        // becomes its default. A stored default is never overwritten here, even when no loaded
        // file still defines it.
        if (point.isEmpty()) cfg->DefaultPointClass = cbDefaultPoint->currentText();
        if (solid.isEmpty()) cfg->DefaultSolidClass = cbDefaultSolid->currentText();
    }
    fillingClassLists = false;
}

void cPreferencesDialog::exec_on_defaultPointChanged() {
    if (!fillingClassLists && config()) config()->DefaultPointClass = cbDefaultPoint->currentText();
}

void cPreferencesDialog::exec_on_defaultSolidChanged() {
    if (!fillingClassLists && config()) config()->DefaultSolidClass = cbDefaultSolid->currentText();
}

void cPreferencesDialog::exec_on_enableChanged(bool enabled) {
    if (!loadingConfig && config()) config()->Enabled = enabled;
}

void cPreferencesDialog::exec_on_addFGD() {
    GameConfig* cfg = config();
    if (!cfg) return;
    // Starts in the folder of the last file added, or in the application's base directory the
    // first time.
    const QString start = lastGameDataFolder.isEmpty() ? App_GetBaseDirectory() : lastGameDataFolder;
    const QString path = Prompt_GetOpenFileName(this, QString(), start, tr("Game Data Files (*.fgd)"));
    if (path.isEmpty()) return;
    {
        WaitCursor wait;
        SuspendDrawing suspend;
        lastGameDataFolder = QFileInfo(path).absolutePath();
        QListWidgetItem* listed = nullptr;
        // A path already listed, compared without regard to case, is reloaded in place rather than
        // added a second time, so GameData and the registry never receive the same file twice from
        // this slot.
        for (int i = 0; i < lstFgd->count() && !listed; ++i)
            if (lstFgd->item(i)->text().compare(path, Qt::CaseInsensitive) == 0) listed = lstFgd->item(i);
        if (!listed) {
            auto* item = new QListWidgetItem(path, lstFgd);
            item->setToolTip(path);
            cfg->GameData.append(path);
            Fgd_Acquire(Fgd_Registry(), path);
            loadGameData(item, path, false);
        } else {
            loadGameData(listed, listed->text(), true);
        }
        // The class boxes and open editors' entity-class bindings are refreshed after either
        // branch, because both can change which classes exist.
        fillDefaultClasses();
        if (DialogHost* host = Dialog_Host()) host->rebindEntityClasses();
    }
    // The buttons are updated after the block has closed, so the cursor and view drawing have
    // already been restored by then.
    btnFgdEdit->setEnabled(lstFgd->count() > 0);
    btnFgdRemove->setEnabled(lstFgd->count() > 0);
}

void cPreferencesDialog::exec_on_editFGD() {
    GameConfig* cfg = config();
    QListWidgetItem* item = lstFgd->currentItem();
    if (!cfg || !item) return;
    // inUseCount greater than zero means open maps use this configuration. Reloading its
    // definitions under them is refused until they are closed.
    if (cfg->inUseCount > 0) {
        Prompt_Message(this, PromptIcon::Warning,
                       tr("Cannot edit FGD that might be in use by some loaded projects.\nPlease first close "
                          "all projects that use the profile \"%1\".")
                           .arg(cfg->Title));
        return;
    }
    // The desktop's editor cannot be waited for: the user says when the file is saved.
    QDesktopServices::openUrl(QUrl::fromLocalFile(item->text()));
    // This message box is modal and blocks until the user presses OK, so the reload below reads
    // whatever the user has saved by then.
    Prompt_Message(this, PromptIcon::Information,
                   tr("Edit \"%1\", save it and press OK to reload it.").arg(item->text()));
    {
        WaitCursor wait;
        SuspendDrawing suspend;
        loadGameData(item, item->text(), true);
        fillDefaultClasses();
        if (DialogHost* host = Dialog_Host()) host->rebindEntityClasses();
    }
    btnFgdEdit->setEnabled(lstFgd->count() > 0);
    btnFgdRemove->setEnabled(lstFgd->count() > 0);
}

void cPreferencesDialog::exec_on_removeFGD() {
    GameConfig* cfg = config();
    QListWidgetItem* item = lstFgd->currentItem();
    if (!cfg || !item) return;
    if (cfg->inUseCount > 0) {
        Prompt_Message(
            this, PromptIcon::Warning,
            tr("Cannot remove FGD that might be in use by some loaded projects.\nPlease first close "
               "all projects that use the profile \"%1\".")
                .arg(cfg->Title));
        return;
    }
    {
        SuspendDrawing suspend;
        const QString path = item->text();
        // The path is copied before the item is deleted. removeAll also drops every duplicate
        // entry of the same path from the configuration's list.
        Fgd_Release(Fgd_Registry(), path);
        cfg->GameData.removeAll(path);
        // Deleting a QListWidgetItem takes it out of its list widget, so lstFgd->count() below
        // already reflects the removal.
        delete item;
        fillDefaultClasses();
        if (DialogHost* host = Dialog_Host()) host->rebindEntityClasses();
    }
    btnFgdEdit->setEnabled(lstFgd->count() > 0);
    btnFgdRemove->setEnabled(lstFgd->count() > 0);
}

void cPreferencesDialog::exec_on_textureFormatChanged(int index) {
    GameConfig* cfg = config();
    if (loadingConfig || !cfg) return;
    const int format = cbTexFmt->itemData(index).toInt();
    // A change is accepted when the texture table is empty, or when it only re-selects the stored
    // format.
    if (lstTextures->rowCount() == 0 || format == cfg->TextureFormat) {
        setTextureFormat(format);
        return;
    }
    Prompt_Message(
        this, PromptIcon::Warning,
        tr("Cannot change texture format while some textures are loaded!\nPlease clear the texture "
           "list before modifying the texture format."));
    // The box is put back to the stored format under loadingConfig so that this revert does not
    // come back into this slot and warn a second time.
    loadingConfig = true;
    cbTexFmt->setCurrentIndex(cbTexFmt->findData(cfg->TextureFormat));
    loadingConfig = false;
}

void cPreferencesDialog::exec_on_mapProfileChanged(int index) {
    GameConfig* cfg = config();
    if (loadingConfig || !cfg) return;
    const QString profile = cbMapType->itemData(index).toString();
    // The same rule as for the texture format: while textures are listed, only the stored profile
    // can stay selected, and any other choice is reverted without re-entering the slot.
    if (lstTextures->rowCount() > 0 && profile != cfg->MapProfile) {
        Prompt_Message(
            this, PromptIcon::Warning,
            tr("Cannot change map type while some textures are loaded!\nPlease clear the texture list "
               "before modifying the map type."));
        loadingConfig = true;
        cbMapType->setCurrentIndex(cbMapType->findData(cfg->MapProfile));
        loadingConfig = false;
        return;
    }
    setMapProfile(profile);
}

void cPreferencesDialog::setMapProfile(const QString& profile) {
    GameConfig* cfg = config();
    if (!cfg) return;
    cfg->MapProfile = profile;
    // The current profile record is recomputed from the key just stored, and the palette controls
    // are enabled or disabled from that record.
    workingConfigs->currentProfile = GameCfg_CurrentProfile(workingConfigs.get());
    const bool palette = hasPalette(workingConfigs->currentProfile);
    lblPalette->setEnabled(palette);
    txtPalette->setEnabled(palette);
    btnPalette->setEnabled(palette);
}

void cPreferencesDialog::setTextureFormat(int format) {
    if (GameConfig* cfg = config()) cfg->TextureFormat = format;
    // The button is updated even without a configuration, so it always matches the format that was
    // passed in.
    btnTexAddDir->setEnabled(format & 2);
}

// The pointer to member lets this one routine store any of the configuration's QString path
// fields.
void cPreferencesDialog::storePath(QLineEdit* edit, QString GameConfig::*field) {
    if (GameConfig* cfg = config()) cfg->*field = edit->text();
}

void cPreferencesDialog::storeTool(QLineEdit* edit, int tool) {
    if (GameConfig* cfg = config()) cfg->MapTool[tool] = edit->text();
}

void cPreferencesDialog::exec_on_gameExecutableChanged() {
    storePath(txtGameExe, &GameConfig::GameExecutable);
}
void cPreferencesDialog::exec_on_gameBasedirChanged() {
    storePath(txtGameBasedir, &GameConfig::GameBasedir);
    // Unlike the other path fields, a base directory edit also rebuilds the texture table.
    fillTextureTable();
}
void cPreferencesDialog::exec_on_gameModdirChanged() {
    storePath(txtGameModdir, &GameConfig::GameModdir);
}
void cPreferencesDialog::exec_on_mapSrcDirChanged() {
    storePath(txtMapSrcDir, &GameConfig::MapSourceFileDirectory);
}
void cPreferencesDialog::exec_on_modelViewerChanged() {
    storePath(txtModelViewer, &GameConfig::ModelViewer);
}
void cPreferencesDialog::exec_on_toolCSGChanged() {
    storeTool(txtMaptoolCSG, 0);
}
void cPreferencesDialog::exec_on_toolBSPChanged() {
    storeTool(txtMaptoolBSP, 1);
}
void cPreferencesDialog::exec_on_toolVISChanged() {
    storeTool(txtMaptoolVIS, 2);
}
void cPreferencesDialog::exec_on_toolLIGHTChanged() {
    storeTool(txtMaptoolLIGHT, 3);
}

bool cPreferencesDialog::browseFile(QLineEdit* edit, const QString& start, bool directory) {
    QString chosen = directory ? Prompt_GetExistingDirectory(this, QString(), start)
                               : Prompt_GetOpenFileName(this, QString(), start, tr("Executables (*)"));
    if (chosen.isEmpty()) return false;
    // Backslashes become forward slashes, e.g. "C:\Tools\csg.exe" is stored as "C:/Tools/csg.exe".
    // A cancelled dialog returns an empty string and leaves the field untouched.
    chosen.replace(QLatin1Char('\\'), QLatin1Char('/'));
    edit->setText(chosen);
    return true;
}

void cPreferencesDialog::exec_on_browseForGameExecutable() {
    if (browseFile(txtGameExe, txtGameExe->text(), false)) exec_on_gameExecutableChanged();
}
void cPreferencesDialog::exec_on_browseForGameBasedir() {
    if (browseFile(txtGameBasedir, txtGameBasedir->text(), true)) exec_on_gameBasedirChanged();
}
void cPreferencesDialog::exec_on_browseForGameModdir() {
    // An empty mod directory field starts the browse dialog in the base directory instead.
    const QString start = txtGameModdir->text().isEmpty() ? txtGameBasedir->text() : txtGameModdir->text();
    if (browseFile(txtGameModdir, start, true)) exec_on_gameModdirChanged();
}
void cPreferencesDialog::exec_on_browseForMapSrcDir() {
    const QString start = txtMapSrcDir->text().isEmpty() ? txtGameBasedir->text() : txtMapSrcDir->text();
    if (browseFile(txtMapSrcDir, start, true)) exec_on_mapSrcDirChanged();
}
void cPreferencesDialog::exec_on_browseForModelViewer() {
    if (browseFile(txtModelViewer, txtModelViewer->text(), false)) exec_on_modelViewerChanged();
}

void cPreferencesDialog::browseTool(QLineEdit* edit, int tool) {
    // The start folder is the field's own path, then the folder of the last tool chosen, then the
    // base directory.
    QString start = edit->text();
    if (start.isEmpty()) start = lastToolFolder;
    if (start.isEmpty()) start = txtGameBasedir->text();
    if (!browseFile(edit, start, false)) return;
    // The folder is remembered only after a successful choice, so the next tool browse starts next
    // to this one.
    lastToolFolder = QFileInfo(edit->text()).absolutePath();
    storeTool(edit, tool);
}

void cPreferencesDialog::exec_on_browseForToolCSG() {
    browseTool(txtMaptoolCSG, 0);
}
void cPreferencesDialog::exec_on_browseForToolBSP() {
    browseTool(txtMaptoolBSP, 1);
}
void cPreferencesDialog::exec_on_browseForToolVIS() {
    browseTool(txtMaptoolVIS, 2);
}
void cPreferencesDialog::exec_on_browseForToolLIGHT() {
    browseTool(txtMaptoolLIGHT, 3);
}

void cPreferencesDialog::exec_on_editConfig() {
    // The list editor works on the working copy directly. Afterwards the box is rebuilt, because
    // configurations may have been added, removed or renamed in it.
    cEditGameCfgDialog editor(workingConfigs.get(), this);
    editor.exec();
    const QString title = editor.selectedTitle();
    if (!title.isEmpty()) GameCfg_SelectByTitle(workingConfigs.get(), title);
    fillConfigList();
}

void cPreferencesDialog::rebindRenamedConfigs() {
    // Maps bound to a configuration renamed in the list editor follow it to its new title.
    const DialogHost* host = Dialog_Host();
    const QList<MapDocument*> documents = host ? host->documents() : QList<MapDocument*>();
    for (auto it = m_liveTitles.begin(); it != m_liveTitles.end(); ++it) {
        // Keys are configuration pointers. A configuration no longer in the working copy, or one
        // whose title is unchanged, is skipped. For example, a configuration recorded as "Alpha"
        // and now titled "Beta" moves every open map bound to "Alpha" over to "Beta".
        if (!workingConfigs->configs.contains(it.key()) || it.key()->Title == it.value()) continue;
        for (MapDocument* document : documents)
            if (document->gameConfigName == it.value()) document->gameConfigName = it.key()->Title;
    }
    // The table is rebuilt from the working copy's current titles, so a later Apply compares
    // against the titles just committed.
    m_liveTitles.clear();
    for (GameConfig* cfg : std::as_const(workingConfigs->configs))
        m_liveTitles.insert(cfg, cfg->Title);
}

bool cPreferencesDialog::applyGameConfigs() {
    for (GameConfig* cfg : std::as_const(workingConfigs->configs)) {
        const MapProfileRecord* profile =
            GameCfg_FindProfile(workingConfigs.get(), cfg->MapProfile.toUtf8().constData());
        // Only configurations whose profile has a palette are checked; profile keys are looked up
        // in the working copy.
        if (!hasPalette(profile)) continue;
        for (;;) {
            int32_t answer;
            if (cfg->PaletteFile.isEmpty()) {
                answer = Prompt_Question(
                    this, PromptIcon::Warning,
                    tr("Palette file for the game configuration \"%1\" was not specified.\nThis may lead to "
                       "incorrect loading of textures and other game resources.\nIt is recommended to browse "
                       "for a palette file before applying the settings.")
                        .arg(cfg->Title),
                    PromptButton::Abort | PromptButton::Ignore);
            } else {
                // The palette path is resolved against this configuration's own base directory,
                // not against the base directory field on the page.
                if (QFileInfo::exists(absoluteGamePathIn(cfg->GameBasedir, cfg->PaletteFile))) break;
                answer = Prompt_Question(
                    this, PromptIcon::Warning,
                    tr("Palette file for the game configuration \"%1\" doesn't exist.\nThis may lead to "
                       "incorrect loading of textures and other game resources.\nIt is recommended to "
                       "specify "
                       "an existing palette file before applying the settings.")
                        .arg(cfg->Title),
                    PromptButton::Abort | PromptButton::Retry | PromptButton::Ignore);
            }
            if (answer == PromptButton::Ignore) break;
            // Retry checks the same path again, for example after the user has put the file in
            // place. An empty palette offers only Abort and Ignore.
            if (answer == PromptButton::Retry) continue;
            // Any answer other than Ignore or Retry stops the apply: that configuration is
            // selected, its palette field is shown and focused, and false returns before anything
            // has been committed.
            GameCfg_Select(workingConfigs.get(), cfg);
            fillConfigList();
            tabWidget->setCurrentWidget(tabcfg);
            tabWidget2->setCurrentIndex(2);
            txtPalette->selectAll();
            txtPalette->setFocus();
            return false;
        }
    }
    // Runs only after every palette check has passed, so an aborted apply leaves map bindings and
    // the main window's configurations untouched.
    rebindRenamedConfigs();
    if (GameConfigManager* live = GameCfg_Manager()) {
        GameCfg_Assign(live, *workingConfigs, true);
        // Written now, while the user is here to hear of a failure (a full disk), not at exit.
        if (!GameCfg_SaveConfigurations(live) && !live->file.failedFile().isEmpty())
            Prompt_Message(
                this, PromptIcon::Warning,
                tr("The game configurations could not be saved to \"%1\" (%2).\nThe file keeps "
                   "what it held before; they are saved again when the program closes.")
                    .arg(QDir::toNativeSeparators(live->file.failedFile()), live->file.failureReason()));
        else if (!live->file.keptFile().isEmpty())
            Prompt_Message(
                this, PromptIcon::Warning,
                tr("The game configurations were not saved: \"%1\" could not be read when the "
                   "program started (%2), so it is kept as it was.\nWhat you changed is used until "
                   "the program closes.")
                    .arg(QDir::toNativeSeparators(live->file.keptFile()), live->file.keptReason()));
        else if (!live->file.unconfirmedFile().isEmpty())
            File_ReportUnconfirmed(this, QDir::toNativeSeparators(live->file.unconfirmedFile()),
                                   live->file.unconfirmedReason());
    }
    return true;
}
