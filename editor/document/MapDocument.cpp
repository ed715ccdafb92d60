#include "document/MapDocument.h"

#include "core/SysHost.h"
#include "document/ProjectHooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>

#include "core/BaseDirectory.h"
#include "core/FileLookup.h"
#include "core/MainSettings.h"
#include "core/Platform.h"
#include "core/Prompt.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "core/FileWriteReport.h"
#include "core/WholeFileWriter.h"
#include "kstdlib/kfile.h"
#include "core/WaitScope.h"
#include "document/Clipboard.h"
#include "gamedata/TextureLists.h"
#include "document/CullTree.h"
#include "document/DocumentHost.h"
#include "document/SelectionBox.h"
#include "document/DefaultRoom.h"
#include "document/MapWorld.h"
#include "document/MapWorldEntities.h"
#include "document/MapPlugin.h"
#include "document/SelectionSummary.h"
#include "document/UndoHistory.h"
#include "document/VisGroup.h"
#include "document/WorldRefresh.h"
#include "document/ZmfFile.h"
#include "gamedata/EntityClass.h"
#include "gamedata/GameData.h"
#include "gamedata/GameConfig.h"
#include "gamedata/ModelCache.h"
#include "gamedata/TextureDecoding.h"
#include "gamedata/TextureRecords.h"
#include "gamedata/MapFormats.h"
#include "gamedata/MapProfile.h"
#include "map/MapCamera.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "map/OverlayRecord.h"
#include "map/PatchRecord.h"

namespace {

// The number of the next new map: process-wide, never reused.
int32_t s_newMapCounter = 1;

// Restores the cursor on every way out of a file operation.
class cWaitCursor {
public:
    cWaitCursor() : active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (active) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~cWaitCursor() {
        if (active) QGuiApplication::restoreOverrideCursor();
    }
    cWaitCursor(const cWaitCursor&) = delete;
    cWaitCursor& operator=(const cWaitCursor&) = delete;

private:
    bool active;
};

GameConfigManager* configManager() {
    return GameCfg_Manager();
}

void bindConfig(MapDocument* document, GameConfig* config) {
    if (document->gameConfig == config) return;
    if (document->gameConfig) --document->gameConfig->inUseCount;
    document->gameConfig = config;
    document->gameConfigName = config ? config->Title : QString();
    document->mapProfile = config ? config->MapProfile : QString();
    if (config) ++config->inUseCount;
}

void makeCurrent(GameConfig* config) {
    if (GameConfigManager* manager = configManager()) {
        manager->makeCurrent(config);
        manager->currentProfile = GameCfg_CurrentProfile(manager);
    }
}

void makeConfigCurrent(MapDocument* document) {
    makeCurrent(document->gameConfig);
}

GameConfig* currentConfig() {
    const GameConfigManager* manager = configManager();
    return manager ? manager->current : nullptr;
}

QString lowerExtension(const QString& path) {
    return QStringLiteral(".") + QFileInfo(path).suffix().toLower();
}

void setIdentity(MapDocument* document, const QString& path) {
    document->isNew = false;
    document->modified = false;
    document->filePath = path;
    document->title = QFileInfo(path).fileName();
    Project_UpdateTitles(document);
}

// A file that may not be replaced (a folder, a pipe, a device, one the user may not write) is
// refused before anything reads it for a backup or writes it: a copy of a pipe would wait for a
// writer, one of a device such as /dev/zero would fill the disk.
bool refusedForWriting(const QString& path) {
    const QString reason = File_WriteRefusal(path);
    if (reason.isEmpty()) return false;
    Sys_Error("Unable to write \"%s\": %s", Text_ToWindows1251(path).constData(),
              Text_ToWindows1251(reason).constData());
    return true;
}

// The whole-file writer of a file a plugin's format writes, open: the save holds the file from
// here (a second save of it is refused) until it is in place. Null, said on the console, when not.
std::shared_ptr<cWholeFileWriter> openReplacing(const QString& path) {
    auto file = std::make_shared<cWholeFileWriter>(path);
    if (file->open()) return file;
    Sys_Error("Unable to write \"%s\": %s", Text_ToWindows1251(path).constData(),
              Text_ToWindows1251(file->errorText()).constData());
    return nullptr;
}

// A plugin's format writes the file by name: it is given the whole-file writer's temporary file,
// which replaces the target only when the format succeeded and the file reached the disk, by the
// rules of every file the program writes whole. `placing` (when given) runs once the new file is
// on the disk, just before it replaces the old one. A file put in place whose folder the disk did
// not confirm is written all the same; *unconfirmed (when given) gets the line that says so.
template <typename Writer>
bool writeReplacing(cWholeFileWriter& file, const QString& path, Writer&& write,
                    const std::function<void()>& placing, QString* unconfirmed) {
    const QString tempPath = file.temporaryPath();
    {
        // What the writer says about its file is said of the file chosen.
        const cLoggedFileName named(tempPath, path);
        if (!write(tempPath)) return false; // the temporary file goes with `file`
    }
    const bool whole = file.sync();
    if (whole && placing) placing();
    const FileWriteResult written = whole ? file.commit() : FileWriteResult{};
    if (written.confirmed()) return true;
    if (!written.placed()) {
        Sys_Error("Unable to write \"%s\": %s", Text_ToWindows1251(path).constData(),
                  Text_ToWindows1251(file.errorText()).constData());
        return false;
    }
    const QString line =
        QStringLiteral("can't confirm the folder of \"%1\" on the disk (%2)").arg(path, written.error);
    Sys_Error("%s", Text_ToWindows1251(line).constData());
    if (unconfirmed) *unconfirmed = line;
    return true;
}

bool runPluginExport(MapDocument* document, cWholeFileWriter& file, const QString& path, void* plugin,
                     const QString& ext, MapFormatResult* result, const std::function<void()>& placing,
                     QString* unconfirmed) {
    *result = MapFormatResult::Failed;
    return writeReplacing(
        file, path,
        [&](const QString& tempPath) {
            *result =
                MapFormat_Run(MapFormatDirection::Export, plugin, ext, tempPath, Map_Handle(document->world));
            return *result == MapFormatResult::Done;
        },
        placing, unconfirmed);
}

// The backup of a file a save holds (its writer open), staged now, while no other save can replace
// the file, and put in place by the returned call, before the new file replaces the old one: a
// save that follows copies the new file, never one whose older version is in no backup yet.
std::function<void()> stageBackup(bool makeBackup, const QString& path) {
    if (!makeBackup || !QFileInfo::exists(path)) return {};
    const QFileInfo file(path);
    // Shared, as a std::function is copied; dropped unplaced with the last copy.
    auto backup = std::make_shared<std::unique_ptr<cWholeFileWriter>>(Project_StageBackup(file));
    if (!*backup) return {};
    return [backup, file] { Project_CommitBackup(std::move(*backup), file); };
}

// The ".map" export itself, without touching the document's export state; *unconfirmed as
// writeReplacing's.
bool exportFile(MapDocument* document, const QString& path, bool makeBackup, QString* unconfirmed) {
    Sys_ForgetFoundFiles(); // the file and its backup may land in a game folder
    if (refusedForWriting(path)) return false;
    QString profileName;
    void* plugin = Project_PluginFor(document, &profileName, "writes");
    if (!plugin) return false;
    const std::shared_ptr<cWholeFileWriter> target = openReplacing(path);
    if (!target) return false;
    const std::function<void()> placing = stageBackup(makeBackup, path);
    MapFormatResult result;
    if (runPluginExport(document, *target, path, plugin, QStringLiteral(".map"), &result, placing,
                        unconfirmed))
        return true;
    if (result == MapFormatResult::NoFormat) Sys_Error("map format is not supported");
    return false;
}

// The project file itself (reader and writer report their own errors).
bool readZmf(MapDocument* document, MapWorld* world, const QString& path) {
    ProjectSerializer s;
    s.document = document;
    s.map = Map_Handle(world);
    s.path = path;
    s.askBugFix = [](const QString& question) {
        // The question is the user's: no wait cursor over it.
        const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (gui) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool yes = Prompt_Question(nullptr, PromptIcon::Warning, question,
                                         PromptButton::Yes | PromptButton::No) == PromptButton::Yes;
        if (gui) QGuiApplication::restoreOverrideCursor();
        return yes;
    };
    if (!Project_ReadFile(s)) return false;
    if (s.exportInfoRead && !s.exportPath.isEmpty()) {
        document->exportPath = s.exportPath;
        document->confirmExportPath = true;
    }
    return true;
}

// The writer replaces the target only when the new file is complete; `target` is its writer, open;
// `placing` and *unconfirmed as writeReplacing's.
bool writeZmf(MapDocument* document, std::shared_ptr<cWholeFileWriter> target, const QString& path,
              const std::function<void()>& placing, QString* unconfirmed) {
    ProjectSerializer s;
    s.document = document;
    s.map = Map_Handle(document->world);
    s.path = path;
    s.writing = 1;
    s.exportPath = document->exportPath;
    s.target = std::move(target);
    s.placing = placing;
    const bool written = Project_WriteFile(s);
    *unconfirmed = s.unconfirmed;
    return written;
}

// A project file, or an import through the current profile's plugin (any plugin's format of the
// extension when the profile's has none).
bool readWorld(MapDocument* document, MapWorld* world, const QString& path) {
    // Only a file is read (links followed): a read of a pipe would wait for a writer, one of a
    // device might never end. The project reader checks what it opened itself.
    if (Project_IsProjectFile(path)) return readZmf(document, world, path);
    const QString ext = lowerExtension(path);
    QString profileName;
    void* plugin = Project_PluginFor(document, &profileName, "reads");
    if (!plugin) return false;
    const auto hasFormat = [&ext](void* owner) {
        for (const MapFormatEntry& format : MapFormat_List(MapFormatDirection::Import))
            if ((!owner || format.plugin == owner) && format.extension.compare(ext, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (!hasFormat(plugin)) {
        Sys_Warning("map format is not native for \"%s\", loading anyway...",
                    Text_ToWindows1251(profileName).constData());
        plugin = nullptr;
    }
    // A file no format reads says so alone, as when nothing would open it.
    if (!plugin && !hasFormat(nullptr)) {
        Sys_Error("map format is not supported");
        return false;
    }
    // A plugin is handed a name, not a file: what is at the name is opened here without waiting and
    // checked, so a pipe or a device found now is refused and the plugin never called. The plugin
    // gets the map's own path (it names the map in its messages and finds files beside it) and
    // checks again on the descriptor it reads, for what is put at the name after this look.
    int code = 0;
    const int fd = K_OpenFileForReading(QFile::encodeName(path).constData(), &code);
    if (fd < 0) {
        Sys_Error("can't read \"%s\" (%s)", Text_ToWindows1251(path).constData(), Plat_ErrorText(code));
        return false;
    }
    ::close(fd);
    // The plugin names the map as it was handed it, in the file system's encoding: the console
    // shows the name in its own code page.
    const cLoggedFileName named(path, path);
    const MapFormatResult result =
        MapFormat_Run(MapFormatDirection::Import, plugin, ext, path, Map_Handle(world));
    if (result == MapFormatResult::NoFormat) Sys_Error("map format is not supported");
    return result == MapFormatResult::Done;
}

// Brush faces, patches and overlays whose texture no package provides.
int32_t missingTextureFaces(const MapWorld* world) {
    int32_t count = 0;
    for (const EntityRecord* e = world->entities; e; e = e->next)
        for (const BrushRecord* b = e->firstBrush; b; b = b->next) {
            for (const FaceRecord* f = b->firstFace; f; f = f->next)
                count += Shader_IsMissing(f->texture);
            count += b->patch && Shader_IsMissing(b->patch->texture);
            count += b->overlay && Shader_IsMissing(b->overlay->texture);
        }
    return count;
}

} // namespace

// ---- Construction ------------------------------------------------------------------------------

int32_t Project_UndoLevelCount() {
    return std::max(Sys_Settings().UndoLevels, kUndoMinLevels);
}

void Project_Construct(MapDocument* document) {
    document->isNew = true;
    document->modified = false;
    document->saveAsked = false;
    document->confirmExportPath = false;
    document->exported = false;
    document->filePath.clear();
    document->exportPath.clear();
    document->title.clear();
    document->gameConfigName.clear();
    document->gameConfig = nullptr;
    document->mapProfile.clear();
    document->windows.clear();
    for (SelectionBox& box : document->selectionBoxes)
        Select_ClearBox(&box);

    document->world = new MapWorld{};
    Map_InitWorld(document->world, document);
    document->undo = new UndoHistory{};
    const bool undoEnabled = Sys_Settings().UndoEnabled;
    Undo_InitHistory(document->undo, Map_Handle(document->world), Project_UndoLevelCount(), undoEnabled);
    if (!undoEnabled) Undo_Reset(document->undo);
    document->createdAt = QTime::currentTime();
}

void Project_Destroy(MapDocument* document) {
    if (!document) return;
    // The clipboard must not go on reaching into this world (its history) once it is freed.
    Clipboard* clipboard = Document_Host().clipboard();
    if (clipboard && document->world) Clip_ForgetMap(clipboard, Map_Handle(document->world));
    bindConfig(document, nullptr);
    for (SelectionBox& box : document->selectionBoxes)
        Select_ClearBox(&box);
    if (document->undo) {
        Undo_Reset(document->undo);
        delete document->undo;
        document->undo = nullptr;
    }
    if (document->world) {
        Map_DestroyWorld(document->world);
        delete document->world;
        document->world = nullptr;
    }
}

MapDocument* Project_FromWorld(const MapWorld* world) {
    return world ? world->owner : nullptr;
}

MapDocument* Project_FromHandle(MapHandle map) {
    return Project_FromWorld(Map_FromHandle(map));
}

// ---- New and load ------------------------------------------------------------------------------

int32_t Project_NextMapNumber() {
    return s_newMapCounter;
}

bool Project_New(MapDocument* document, bool askRoom) {
    if (!Project_ChooseGameConfig(document)) return false;

    document->isNew = true;
    document->modified = false;
    document->filePath.clear();
    document->exportPath.clear();
    document->title = QStringLiteral("Map%1").arg(s_newMapCounter++);

    MapWorld* world = document->world;
    Map_ClearWorld(world);
    Model_PurgeUnused(); // models of closed maps go before the new map's are needed
    makeConfigCurrent(document);

    DefaultRoomParameters room;
    bool roomAccepted = false;
    if (!Sys_Settings().SkipDefaultRoomDialog || askRoom)
        roomAccepted = Project_AskDefaultRoom(GameCfg_ProfileOf(document->gameConfig), &room);

    makeConfigCurrent(document);
    TexList_RemoveUngrouped(GameCfg_TextureListsOf(document->gameConfig));

    const EntityClass* worldClass = Fgd_FindWorldClass(document->gameConfig);
    const QByteArray classname = worldClass ? worldClass->name : QByteArray("worldspawn");
    const float origin[3] = {0, 0, 0};
    EntityRecord* entity = Entity_Create(Map_Handle(world), classname.constData(), origin,
                                         EntityFlag::World | EntityFlag::NeedsUpdate);
    if (cMapEntity* handle = cMapEntity::fromRecord(entity)) {
        handle->applyClassKeys(true);
        handle->update(EntityUpdate::SkyKeys);
    }

    if (roomAccepted) Map_CreateDefaultRoom(Map_Handle(world), document->gameConfig, room);

    TexList_AddUngrouped(GameCfg_TextureListsOf(document->gameConfig));
    Map_CreateCullTree(world);
    Sys_Printf("Created new project with game configuration \"%s\"",
               Text_ToWindows1251(document->gameConfigName).constData());
    return true;
}

bool Project_Load(MapDocument* document, const QString& path, GameConfig* config) {
    GameConfig* const previousCurrent = currentConfig();
    if (config)
        bindConfig(document, config);
    else if (!Project_ChooseGameConfig(document))
        return false;

    cWaitCursor cursor;
    // The file is read into a fresh world that replaces the document's only when the read
    // succeeded: a file that cannot be opened or read leaves the open map as it was.
    MapWorld* world = new MapWorld{};
    Map_InitWorld(world, document);
    const QString previousExportPath = document->exportPath;
    document->exportPath.clear();
    makeConfigCurrent(document);
    TexList_RemoveUngrouped(GameCfg_TextureListsOf(document->gameConfig));

    if (!readWorld(document, world, path)) {
        Map_DestroyWorld(world);
        delete world;
        document->exportPath = previousExportPath;
        TexList_AddUngrouped(GameCfg_TextureListsOf(document->gameConfig));
        // The game the read was made in goes with it: the active map's stays current.
        makeCurrent(previousCurrent);
        return false;
    }
    MapWorld* previous = document->world;
    document->world = world;
    if (document->undo) document->undo->world = Map_Handle(world);
    Map_DestroyWorld(previous);
    delete previous;
    Model_PurgeUnused(); // the closed map's models go; the new map holds what it uses

    TexList_AddUngrouped(GameCfg_TextureListsOf(document->gameConfig));
    Map_RefreshAfterLoad(world);
    Map_UpdateSky(world);
    Map_UpdateVisGroupStates(world);
    Map_CreateCullTree(world);
    // The file's text, its tokens and the replaced map are freed: their pages go before the
    // views' first frames need memory of their own.
    Sys_ReleaseFreedMemory();

    setIdentity(document, path);
    Sys_Printf("Loaded project with game configuration \"%s\"",
               Text_ToWindows1251(document->gameConfigName).constData());
    if (const int32_t missing = missingTextureFaces(world))
        Sys_Warning("%i faces of the map have no texture (Map > Check for problems lists them)", missing);
    return true;
}

// ---- Save, backup and export ---------------------------------------------------------------------

QString Project_BackupPath(const QFileInfo& file) {
    QString suffix = file.suffix();
    if (suffix.isEmpty())
        suffix = QStringLiteral("x");
    else if (suffix.endsWith(QLatin1Char('x'), Qt::CaseInsensitive))
        suffix += suffix.back();
    else
        suffix.back() = QLatin1Char('x');
    return QStringLiteral("%1/%2.%3").arg(file.absolutePath(), file.completeBaseName(), suffix);
}

std::unique_ptr<cWholeFileWriter> Project_StageBackup(const QFileInfo& file) {
    QString error;
    std::unique_ptr<cWholeFileWriter> backup =
        File_StageCopy(file.absoluteFilePath(), Project_BackupPath(file), &error);
    if (!backup)
        Sys_Error("Z.A.R.V. was unable to backup the existing file \"%s\" (%s). Please verify that there is "
                  "space on the hard drive and that the path still exists.",
                  Text_ToWindows1251(file.filePath()).constData(), Text_ToWindows1251(error).constData());
    return backup;
}

bool Project_CommitBackup(std::unique_ptr<cWholeFileWriter> backup, const QFileInfo& file) {
    if (!backup) return false;
    const FileWriteResult committed = backup->commit();
    if (committed.state == FileWriteResult::Unconfirmed) {
        // In place, its folder alone not confirmed by the disk: the backup is written.
        Sys_Printf("Backup: \"%s\"", Text_ToWindows1251(Project_BackupPath(file)).constData());
        Sys_Error("%s",
                  Text_ToWindows1251(QStringLiteral("can't confirm the folder of \"%1\" on the disk (%2)")
                                         .arg(Project_BackupPath(file), committed.error))
                      .constData());
        return true;
    }
    if (!committed.placed()) {
        Sys_Error("Z.A.R.V. was unable to backup the existing file \"%s\" (%s). Please verify that there is "
                  "space on the hard drive and that the path still exists.",
                  Text_ToWindows1251(file.filePath()).constData(),
                  Text_ToWindows1251(backup->errorText()).constData());
        return false;
    }
    Sys_Printf("Backup: \"%s\"", Text_ToWindows1251(Project_BackupPath(file)).constData());
    return true;
}

bool Project_Backup(const QFileInfo& file) {
    return Project_CommitBackup(Project_StageBackup(file), file);
}

bool Project_Save(MapDocument* document, const QString& path, bool makeBackup, bool keepIdentity) {
    cWaitCursor cursor;
    Sys_ForgetFoundFiles(); // the file and its backup may land in a game folder
    if (refusedForWriting(path)) return false;
    // Any other path, an autosave copy too: the remembered export path is confirmed before reuse.
    if (path != document->filePath) document->confirmExportPath = true;
    const bool project = Project_IsProjectFile(path);
    QString profileName;
    void* plugin = project ? nullptr : Project_PluginFor(document, &profileName, "writes");
    if (!project && !plugin) return false;
    // The file is held from here until the new one is in place, its backup copied meanwhile: two
    // saves at once, in this program or another, never lose the version one of them replaced.
    const std::shared_ptr<cWholeFileWriter> target = project ? Project_OpenTarget(path) : openReplacing(path);
    if (!target) return false;
    // Replaces the older backup only when the save is about to succeed: a failed save keeps it.
    const std::function<void()> placing = stageBackup(makeBackup, path);

    bool written = false;
    QString unconfirmed;
    if (project) {
        written = writeZmf(document, target, path, placing, &unconfirmed);
    } else {
        MapFormatResult result;
        written = runPluginExport(document, *target, path, plugin, lowerExtension(path), &result, placing,
                                  &unconfirmed);
        if (result == MapFormatResult::NoFormat)
            Sys_Error("map format is not supported (please save the project as either ZMF or any format "
                      "supported by %s plugin)",
                      Text_ToWindows1251(profileName).constData());
    }
    if (!written) return false;
    // A file in place holds the map whether or not the disk confirmed its folder: the version it
    // replaced is kept in the backup, and the map is saved.
    if (!keepIdentity) setIdentity(document, path);
    // A copy (an autosave) leaves it to the console.
    if (!unconfirmed.isEmpty() && !keepIdentity) File_ReportUnconfirmed(nullptr, path, unconfirmed);
    return true;
}

bool Project_Export(MapDocument* document, const QString& path, bool makeBackup) {
    cWaitCursor cursor;
    document->exported = false;
    QString unconfirmed;
    if (!exportFile(document, path, makeBackup, &unconfirmed)) return false;
    document->exportPath = path;
    document->confirmExportPath = false;
    document->exported = true;
    if (!unconfirmed.isEmpty()) File_ReportUnconfirmed(nullptr, path, unconfirmed);
    return true;
}

bool Project_ExportCopy(MapDocument* document, const QString& path) {
    cWaitCursor cursor;
    return exportFile(document, path, false, nullptr);
}

// ---- Close question and windows -------------------------------------------------------------------

bool Project_AskSaveChanges(MapDocument* document) {
    if (!document->modified) return true;
    // The map asked about is the one in front, its own window active if one of them is.
    if (!document->windows.isEmpty()) {
        DocumentHost& host = Document_Host();
        const auto active =
            std::find_if(document->windows.cbegin(), document->windows.cend(),
                         [&host](const cChildWindow* window) { return host.isActive(window); });
        host.raise(active != document->windows.cend() ? *active : document->windows.first());
    }
    const int32_t answer = Prompt_Question(
        nullptr, PromptIcon::Warning,
        QCoreApplication::translate("MapDocument", "Save changes to %1?").arg(document->title),
        PromptButton::Yes | PromptButton::No | PromptButton::Cancel);
    if (answer == PromptButton::No) return true;
    if (answer != PromptButton::Yes) return false;

    QString path = document->filePath;
    if (path.isEmpty()) {
        path = Project_AskProjectName(nullptr, Project_StartFolder(document, document->gameConfig));
        if (path.isEmpty()) return false;
    }
    path = Project_SavePath(nullptr, document, path);
    if (path.isEmpty()) return false;
    cLoggedErrors errors;
    const bool saved = Project_Save(document, path, Sys_Settings().BackupFiles, false);
    if (!saved) Project_ReportFileFailure(nullptr, path, MapFileAction::Save, errors.lines);
    if (saved && Project_WindowHooks().savedAfterQuestion) Project_WindowHooks().savedAfterQuestion(path);
    return saved;
}

QString Project_StartFolder(const MapDocument* document, const GameConfig* config) {
    // The map's own folder is the user's choice, wherever it is; the others may be stale.
    struct Candidate {
        QString folder;
        bool own;
    };
    QList<Candidate> candidates;
    if (document && !document->filePath.isEmpty())
        candidates.append({QFileInfo(document->filePath).absolutePath(), true});
    else if (document && !document->exportPath.isEmpty())
        candidates.append({QFileInfo(document->exportPath).absolutePath(), true});
    candidates.append({Sys_Settings().RecentMapDirectory, false});
    if (config) {
        candidates.append({config->MapSourceFileDirectory, false});
        QStringList games;
        for (const QString& game : {config->GameModdir, config->GameBasedir})
            if (!game.trimmed().isEmpty()) games.append(game);
        for (const QString& game : std::as_const(games))
            candidates.append({game + QStringLiteral("/maps"), false});
        for (const QString& game : std::as_const(games))
            candidates.append({game, false});
    }
    const QString programFolders[] = {QFileInfo(App_GetBaseDirectory()).canonicalFilePath(),
                                      QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath()};
    for (const Candidate& candidate : std::as_const(candidates)) {
        if (candidate.folder.trimmed().isEmpty()) continue;
        const QFileInfo info(candidate.folder);
        if (!info.isDir()) continue;
        const QString canonical = info.canonicalFilePath();
        if (!candidate.own && (canonical == programFolders[0] || canonical == programFolders[1])) continue;
        return QDir::cleanPath(info.absoluteFilePath());
    }
    return QDir::homePath();
}

void Project_ReportFileFailure(QWidget* parent, const QString& path, MapFileAction action,
                               const QStringList& reasons) {
    const char* const texts[] = {
        QT_TRANSLATE_NOOP("MapDocument", "The map could not be opened from \"%1\"."),
        QT_TRANSLATE_NOOP("MapDocument", "The map could not be saved to \"%1\"."),
        QT_TRANSLATE_NOOP("MapDocument", "The map could not be exported to \"%1\".")};
    const QString text = QCoreApplication::translate("MapDocument", texts[int(action)]);
    PromptDetails details;
    details.informative = reasons.join(QLatin1Char('\n'));
    Prompt_Question(parent, PromptIcon::Critical, text.arg(path), PromptButton::Ok, details);
}

void Project_SetModified(MapDocument* document) {
    if (!document) return;
    document->modified = true;
    Project_UpdateTitles(document);
}

void Project_SetModified(MapHandle map) {
    Project_SetModified(Project_FromHandle(map));
}

void Project_UpdateTitles(MapDocument* document) {
    const QString mark = document->modified ? QStringLiteral("*") : QString();
    DocumentHost& host = Document_Host();
    if (document->windows.size() == 1) {
        host.setWindowTitle(document->windows.first(), document->title + mark);
        return;
    }
    for (qsizetype i = 0; i < document->windows.size(); ++i)
        host.setWindowTitle(document->windows[i],
                            QStringLiteral("%1:%2").arg(document->title).arg(i + 1) + mark);
}

void Project_AddWindow(MapDocument* document, cChildWindow* window) {
    if (!window || document->windows.contains(window)) return;
    Document_Host().attachWindow(window, document);
    document->windows.append(window);
}

void Project_RemoveWindow(MapDocument* document, cChildWindow* window) {
    document->windows.removeAll(window);
}

bool Project_OnChildWindowClose(MapDocument* document, cChildWindow* window) {
    const bool last = document->windows.size() == 1 && document->windows.first() == window;
    if (last && !Project_AskSaveChanges(document)) return false;
    Project_RemoveWindow(document, window);
    if (!document->windows.isEmpty())
        Project_UpdateTitles(document);
    else
        document->saveAsked = true; // the main window closes the document now
    return true;
}

bool Project_CloseAllWindows(MapDocument* document) {
    if (!document->saveAsked && !Project_AskSaveChanges(document)) return false;
    const QList<cChildWindow*> windows = document->windows;
    for (cChildWindow* window : windows)
        Document_Host().closeWindow(window);
    document->windows.clear();
    return true;
}

void Project_UpdateActiveViews(MapDocument* document) {
    DocumentHost& host = Document_Host();
    bool ownsActive = false;
    for (cChildWindow* window : document->windows) {
        host.setFrameTimersRunning(window, host.isActive(window));
        ownsActive |= host.isActive(window);
    }
    if (!ownsActive) return;
    makeConfigCurrent(document);
    // The status label shows the box of the active tool: selection 0, block 1, entity 2 (its
    // placement point), cordon 5; other tools show none.
    int slot = -1, mode = 0;
    switch (host.activeTool()) {
    case ToolId::Selection:
        slot = 0;
        break;
    case ToolId::Brush:
        slot = 1;
        break;
    case ToolId::Entity:
        slot = 2;
        mode = BoxStatus::Centre;
        break;
    case ToolId::Cordon:
        slot = 5;
        break;
    default:
        break;
    }
    int32_t i = 0, j = 1; // x and y without a 2D focus view
    host.focusViewAxes(&i, &j);
    host.showBoxStatus(slot < 0 ? QString()
                                : Select_BoxStatusText(&document->selectionBoxes[slot], i, j, mode));
    Map_UpdateSelectionSummary(document->world);
}

// ---- Game configuration ------------------------------------------------------------------------------

namespace {
ProjectWindowHooks& windowHooks() {
    static ProjectWindowHooks hooks;
    return hooks;
}
void editConfigurationsOn(int32_t answer) {
    if (answer == PromptButton::Yes && windowHooks().editConfigurations) windowHooks().editConfigurations();
}
} // namespace

void Project_SetWindowHooks(ProjectWindowHooks hooks) {
    windowHooks() = std::move(hooks);
}

const ProjectWindowHooks& Project_WindowHooks() {
    return windowHooks();
}

bool Project_ChooseGameConfig(MapDocument* document) {
    GameConfigManager* manager = configManager();
    const QList<GameConfig*> configs = manager ? manager->configs : QList<GameConfig*>();
    if (configs.isEmpty()) {
        const int32_t answer = Prompt_Question(
            nullptr, PromptIcon::Warning,
            QStringLiteral("No game configurations are available. You must set them up in the "
                           "\"Game Profiles\" tab of the Options dialog box before creating or "
                           "loading a map.\n\nDo you want to create a new game configuration now?"),
            PromptButton::Yes | PromptButton::No);
        editConfigurationsOn(answer);
        return false;
    }
    QStringList enabled;
    GameConfig* chosen = nullptr;
    for (GameConfig* config : configs) {
        if (!config->Enabled) continue;
        enabled.append(config->Title);
        chosen = config;
    }
    if (enabled.isEmpty()) {
        const int32_t answer = Prompt_Question(
            nullptr, PromptIcon::Warning,
            QStringLiteral("No game configurations are available. However, there are some "
                           "configurations set up, but they are disabled. You must enable them in "
                           "the \"Game Profiles\" tab of the Options dialog box before creating or "
                           "loading a map.\n\nDo you want to do this now?"),
            PromptButton::Yes | PromptButton::No);
        editConfigurationsOn(answer);
        return false;
    }
    if (enabled.size() > 1) {
        const int32_t index = Prompt_ChooseGameConfig(enabled);
        if (index < 0 || index >= enabled.size()) return false;
        chosen = nullptr;
        for (GameConfig* config : configs)
            if (config->Title == enabled[index]) {
                chosen = config;
                break;
            }
        if (!chosen) return false;
    }

    bindConfig(document, chosen);
    if (GameCfg_NeedsPrecache(chosen)) {
        cWaitScope wait(QStringLiteral("Precaching game configuration..."));
        QCoreApplication::processEvents();
        GameCfg_Precache(manager, chosen);
    }
    return true;
}

void Project_RebindGameConfig(MapDocument* document) {
    GameConfig* found = nullptr;
    if (GameConfigManager* manager = configManager()) {
        for (GameConfig* config : manager->configs)
            if (config->Title == document->gameConfigName) {
                found = config;
                break;
            }
        // The old record may be gone with a rebuilt list: only a listed one gives its count back.
        if (found != document->gameConfig && document->gameConfig &&
            manager->configs.contains(document->gameConfig))
            --document->gameConfig->inUseCount;
    }
    if (found != document->gameConfig && found) ++found->inUseCount;
    document->gameConfig = found;
    // Without its configuration the map keeps the profile it had: its plugin still writes it.
    if (found) document->mapProfile = found->MapProfile;
    Map_UpdateSky(document->world); // the sky is looked up in the configuration's skies

    for (cChildWindow* window : document->windows)
        Document_Host().refreshCanvases(window);
    const int32_t levels = Project_UndoLevelCount();
    if (document->undo && document->undo->levelCount != levels) {
        Undo_Reset(document->undo);
        document->undo->levelCount = levels;
    }
}
