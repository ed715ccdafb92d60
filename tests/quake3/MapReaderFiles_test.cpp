// The Quake III plugin's ".map" reader and the files it is handed: a deep path, a file that fails
// as a whole, and what is at the name when it is no file (a folder, a pipe, a device), also when it
// is put there after the editor looked.
#include <QDir>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "Quake3Fixture.h"
#include "document/MapDocument.h"
#include "mainwindow/ConsoleSink.h"

namespace {

// In a child that reads without end, an allocation fails past 1 GiB more address space instead of
// the reading filling the machine before the time bound ends it.
void boundChildMemory() {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    if (pages <= 0) return;
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
    const rlimit bound{limit, limit};
    setrlimit(RLIMIT_AS, &bound);
}

class MapReaderFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Quake3().loaded); }
    // The game configuration a document opens Quake III maps with.
    static GameConfig quake3Config() {
        GameConfig config;
        config.Title = QStringLiteral("Quake III");
        config.MapProfile = QStringLiteral("kpQuake3");
        return config;
    }
    cConsoleCapture console;
    cQuake3Files files;
    cImportedWorld imported;
};

// No path length limit: a file deep below folders of long names reads like any other.
TEST_F(MapReaderFilesTest, LongPathsRead) {
    QString folder = files.path(QString(100, QLatin1Char('d')));
    for (int i = 0; i < 3; ++i)
        folder += QLatin1Char('/') + QString(100, QLatin1Char('a' + i));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/deep.map");
    ASSERT_GT(path.size(), 300);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Quake3_Fixture("classic.map"));
    file.close();
    EXPECT_EQ(Quake3_Import(path, &imported.world), 1);
    EXPECT_EQ(Quake3_Count(&imported.world), (WorldCounts{3, 3, 18, 0}));
}

// A file that fails as a whole leaves the open document's map exactly as it was.
TEST_F(MapReaderFilesTest, FailedImportLeavesTheDocumentsWorld) {
    GameConfig config = quake3Config();
    MapDocument document;
    Project_Construct(&document);
    ASSERT_TRUE(Project_Load(
        &document, files.write(QStringLiteral("good.map"), Quake3_Fixture("classic.map")), &config));
    MapWorld* world = document.world;
    const QByteArray dump = Map_DumpWorld(world);
    const QByteArray truncated = Quake3_Fixture("v220.map").left(400);
    EXPECT_FALSE(Project_Load(&document, files.write(QStringLiteral("bad.map"), truncated), &config));
    EXPECT_TRUE(console.contains(QStringLiteral("unexpected end of file: block opened at line")));
    EXPECT_EQ(document.world, world);
    EXPECT_EQ(Map_DumpWorld(document.world), dump);
    Project_Destroy(&document);
    g_mainWindow->gameConfigs.makeCurrent(nullptr);
}

// What is at the name and is no file fails the import with the system's reason, naming the map, and
// is never read: the plugin is handed a name, and a pipe would wait for a writer, a device might
// never end. Each import runs in a child bounded in time and memory. A map still reads.
TEST_F(MapReaderFilesTest, UnreadableFileFailsWithTheSystemError) {
    files.write(QStringLiteral("good.map"), Quake3_Fixture("classic.map"));
    ASSERT_TRUE(QDir(files.dir.path()).mkdir(QStringLiteral("folder.map")));
    ASSERT_EQ(mkfifo(QFile::encodeName(files.path(QStringLiteral("pipe.map"))).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), files.path(QStringLiteral("zero.map"))));
    const struct {
        const char* name;
        const char* reason; // null: the map is read
    } cases[] = {
        {"good.map", nullptr},
        {"missing.map", "No such file or directory"},
        {"folder.map", "Is a directory"},
        {"pipe.map", "Operation not supported"},
        {"zero.map", "Operation not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = files.path(QLatin1String(c.name));
        const int result = inChildWithin(30, [&] {
            boundChildMemory();
            const int32_t imported = Quake3_Import(path, &this->imported.world);
            if (!c.reason) return imported == 1 && this->imported.world.entities ? 0 : 1;
            if (imported != 0) return 1;
            if (!console.contains(
                    QStringLiteral("can't read \"%1\" (%2)").arg(path, QLatin1String(c.reason))))
                return 2;
            return this->imported.world.entities ? 3 : 0;
        });
        EXPECT_EQ(result, 0) << "1: read, 2: another message, 3: entities made, 103: still reading";
    }
}

// A pipe or a device put at the map's name after the editor looked at it, through the real open:
// the plugin, handed the map's own path as ever, refuses what it finds there at once, says why, and
// the document keeps its world. The swap is made when the plugin says it is loading that path,
// between the editor's look and the plugin's own open.
TEST_F(MapReaderFilesTest, APipeOrADevicePutAtTheNameAfterTheEditorsLookIsRefusedAtOnce) {
    GameConfig config = quake3Config();
    MapDocument document;
    Project_Construct(&document);
    const MapWorld* world = document.world;
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a link to /dev/zero");
        const QString path = files.write(QStringLiteral("swapped.map"), Quake3_Fixture("classic.map"));
        const QByteArray native = QFile::encodeName(path);
        const QString loading = QStringLiteral("Loading: \"%1\"").arg(path).toHtmlEscaped();
        const int result = inChildWithin(30, [&] {
            boundChildMemory();
            bool swapped = false;
            const ConsoleSink previous = Console_SetSink([&](const QString& line) {
                if (!swapped && line.contains(loading)) {
                    swapped = ::unlink(native.constData()) == 0 &&
                              (pipe ? ::mkfifo(native.constData(), 0644) == 0
                                    : ::symlink("/dev/zero", native.constData()) == 0);
                }
                if (previous) previous(line);
            });
            const bool loaded = Project_Load(&document, path, &config);
            Console_SetSink(ConsoleSink(previous));
            if (loaded) return 1;
            if (!swapped) return 2;
            if (!console.contains(QStringLiteral("can't read \"%1\" (Operation not supported)").arg(path)))
                return 3;
            return document.world == world ? 0 : 4;
        });
        EXPECT_EQ(result, 0) << "1: read, 2: the plugin was not handed the path, 3: another message, 4: the "
                                "world replaced, 103: still reading";
        QFile::remove(path);
    }
    Project_Destroy(&document);
    g_mainWindow->gameConfigs.makeCurrent(nullptr);
}

} // namespace
