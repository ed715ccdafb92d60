// The document fixture: a main window with one game configuration whose map formats are fakes that
// count their calls, maps opened in recording windows, and files under a scratch folder.
#pragma once

#include "document/MapDocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "ConsoleCapture.h"
#include "FileSizeLimit.h"
#include "SyscallFault.h"
#include "core/Prompt.h"
#include "document/MapWorld.h"
#include "document/UndoHistory.h"
#include "document/WorldDump.h"
#include "document/ZmfFile.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapFormats.h"
#include "gamedata/MapProfile.h"
#include "mainwindow/MainWindow.h"
#include "map/MapCamera.h"
#include "views/ChildWindow.h"

namespace documenttest {

// A map window that records what the document told it.
class cRecordingWindow : public cChildWindow {
public:
    // Each override appends one line of text to calls, so a test can compare the whole ordered
    // list of what the document sent to this window.
    void redrawViews(int32_t mask) override { calls.append(QStringLiteral("redraw %1").arg(mask)); }
    void setZoom2D(float zoom) override { calls.append(QStringLiteral("zoom %1").arg(zoom)); }
    void setCameraOrigin(const float eye[3]) override {
        calls.append(QStringLiteral("eye %1 %2 %3").arg(eye[0]).arg(eye[1]).arg(eye[2]));
    }
    // The angles are rounded to whole numbers, so the expected text, such as "angles 0 90", does
    // not depend on small float differences.
    void setCameraAngles(const float angles[3]) override {
        calls.append(QStringLiteral("angles %1 %2").arg(qRound(angles[0])).arg(qRound(angles[1])));
    }
    void closeSubWindow() override { calls.append(QStringLiteral("close")); }
    QStringList calls;
};

// A plugin's map formats: each format writes or reads a marker and answers as told.
struct FakeFormats {
    // The counters and the id list are static, so every registered format and every test share
    // them. SetUp calls reset so that the calls from one test do not show up in the next.
    static inline int importCalls = 0;
    static inline int exportCalls = 0;
    static inline QList<int32_t> calledIds;

    // It returns 1 only when the open succeeds and all eight bytes of "exported" are written.
    // Otherwise it returns 0.
    static int32_t exportOk(int32_t id, const char* path, MapHandle) {
        ++exportCalls;
        calledIds.append(id);
        QFile file(QFile::decodeName(path));
        return file.open(QIODevice::WriteOnly) && file.write("exported") == 8 ? 1 : 0;
    }
    // Leaves a half-written file behind and fails.
    static int32_t exportBroken(int32_t id, const char* path, MapHandle) {
        // The failed attempt is still counted and its id recorded, so a test can tell whether this
        // format was tried at all.
        ++exportCalls;
        calledIds.append(id);
        QFile file(QFile::decodeName(path));
        if (file.open(QIODevice::WriteOnly)) file.write("half");
        return 0;
    }
    // It reads nothing from the path. It only records its id and reports success, so calledIds
    // shows which import format the load picked.
    static int32_t importOk(int32_t id, const char*, MapHandle) {
        ++importCalls;
        calledIds.append(id);
        return 1;
    }
    static void reset() {
        importCalls = exportCalls = 0;
        calledIds.clear();
    }
};

// A file that cannot be opened yields "<missing>" rather than an empty array, so a missing file
// never matches expected content.
inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// If the open fails, the assertion records a fatal failure and returns from this helper only, and
// the write is skipped.
inline void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class MapDocumentTest : public ::testing::Test {
protected:
    // The profile "TestProfile" is registered under the address of plugin. config is then made the
    // only configuration and names that profile, so every new map binds to it without a chooser.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        MapProfileRecord profile{};
        std::strcpy(profile.name, "TestProfile");
        GameCfg_RegisterProfile(&g_mainWindow->gameConfigs, &plugin, &profile);
        config.Title = QStringLiteral("Test Game");
        config.MapProfile = QStringLiteral("TestProfile");
        g_mainWindow->gameConfigs.configs = {&config};
        g_mainWindow->settings.SkipDefaultRoomDialog = true;
        FakeFormats::reset();
    }
    // g_mainWindow is global, so everything SetUp registered is undone here: the documents are
    // destroyed first, then both plugins' formats and the profiles, and finally the settings
    // return to their defaults.
    void TearDown() override {
        for (auto& document : documents)
            Project_Destroy(document.get());
        documents.clear();
        MapFormat_UnregisterPlugin(&plugin);
        MapFormat_UnregisterPlugin(&otherPlugin);
        GameCfg_FreeProfiles(&g_mainWindow->gameConfigs);
        g_mainWindow->gameConfigs.configs.clear();
        g_mainWindow->gameConfigs.makeCurrent(nullptr);
        g_mainWindow->settings = MainSettings();
    }

    // The documents vector owns each document so that TearDown can destroy it. Only
    // Project_Construct runs here, so the document is not yet a new map. Load tests start from
    // this state.
    MapDocument* newDocument() {
        documents.push_back(std::make_unique<MapDocument>());
        Project_Construct(documents.back().get());
        return documents.back().get();
    }
    // EXPECT rather than ASSERT is used, so a failed Project_New still hands the document back to
    // the test.
    MapDocument* newMap() {
        MapDocument* document = newDocument();
        EXPECT_TRUE(Project_New(document));
        return document;
    }
    // The owner address tells whose plugin a format belongs to. The extension is stored exactly as
    // given, so ".MAP" stays in capitals.
    void addFormat(MapFormatDirection direction, void* owner, int32_t id, const char* ext,
                   kpMapFormatFn function) {
        MapFormatEntry entry;
        entry.plugin = owner;
        entry.id = id;
        entry.name = QStringLiteral("format %1").arg(id);
        entry.extension = QString::fromLatin1(ext);
        entry.function = function;
        ASSERT_TRUE(MapFormat_Register(direction, entry));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Hidden files are included and the names are sorted, so a test can check that no temporary
    // file or unexpected backup was left behind.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Queued answers are used in order by the document's questions, and each question is recorded
    // in prompts.asked.
    cConsoleCapture console;
    cPromptScript prompts;
    QTemporaryDir dir;
    // Only the addresses of these two ints matter. They act as the identities of two separate
    // plugins.
    int plugin = 0;
    int otherPlugin = 0;
    GameConfig config;
    std::vector<std::unique_ptr<MapDocument>> documents;
};

} // namespace documenttest
