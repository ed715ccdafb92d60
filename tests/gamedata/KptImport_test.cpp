// The test plugin's ".kpt" format through the real host: loaded, bound, and called by the
// document's open and save.
#include <QDir>
#include <QFile>
#include <memory>
#include <sys/stat.h>

#include "PipeReaderWatch.h"
#include "PluginFixture.h"
#include "core/Prompt.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/UndoHistory.h"
#include "document/WorldDump.h"
#include "gamedata/GameConfig.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The canonical dump; brushes, groups and visgroups get random display colours when they are
// made, so those are masked.
QString dumpWithoutRandomColors(const MapWorld* world) {
    static const QRegularExpression randomColor(
        QStringLiteral("^(\\s*(?:brush|group|visgroup) .*color )\\d+,\\d+,\\d+,\\d+"),
        QRegularExpression::MultilineOption);
    return QString::fromUtf8(Map_DumpWorld(world)).replace(randomColor, QStringLiteral("\\1*"));
}

class KptImportTest : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        install("kpTestx64", QStringLiteral("kpTestx64.so"));
        Plugin_LoadAll(&window.plugins);
        ASSERT_EQ(window.plugins.libraries.size(), 1);
        config.Title = QStringLiteral("Test Game");
        config.MapProfile = QStringLiteral("kpTest");
        window.gameConfigs.configs = {&config};
        Project_Construct(&document);
        console.clear();
    }
    void TearDown() override {
        Project_Destroy(&document);
        window.gameConfigs.configs.clear();
        window.gameConfigs.makeCurrent(nullptr);
        PluginFixture::TearDown();
    }

    static QString fixture() { return QStringLiteral(ZARV_TEST_DATA_DIR "/fixture.kpt"); }

    GameConfig config;
    MapDocument document;
    cPromptScript prompts;
};

TEST_F(KptImportTest, OpenBuildsTheWorldAndSaveWritesTheSameText) {
    ASSERT_TRUE(Project_Load(&document, fixture(), &config)) << plainLines().join('\n').toStdString();
    EXPECT_EQ(dumpWithoutRandomColors(document.world),
              QString::fromUtf8(readAll(QStringLiteral(ZARV_TEST_DATA_DIR "/fixture.dump"))));

    const QString saved = folder.filePath(QStringLiteral("saved.kpt"));
    ASSERT_TRUE(Project_Save(&document, saved, false, true));
    EXPECT_EQ(readAll(saved).toStdString(), readAll(fixture()).toStdString());
}

TEST_F(KptImportTest, OneUndoRemovesTheImport) {
    ASSERT_TRUE(Project_Load(&document, fixture(), &config));
    ASSERT_TRUE(Undo_StepUndo(document.undo));
    MapWorld* world = document.world;
    ASSERT_NE(world->entities, nullptr);
    EXPECT_TRUE(world->entities->flags & EntityFlag::World);
    EXPECT_EQ(world->entities->firstBrush, nullptr);
    EXPECT_EQ(world->entities->next, nullptr);
    EXPECT_EQ(world->groups, nullptr);
}

// The plugin is given the map's own path as the user opened it (its local 8-bit text), so it can
// name the map and find files beside it; a pipe or a device at the path is refused before the
// plugin is called.
TEST_F(KptImportTest, ThePluginIsGivenTheMapsOwnPath) {
    for (const char* name : {"maps/level.kpt", "my maps/Ünïcödé карта 1.kpt"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(QFile::copy(fixture(), path));
        QFile notes(QFileInfo(path).dir().filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write(QByteArray("notes beside ") + name + '\n');
        notes.close();
        TestPluginState* state = stateOf(0);
        ASSERT_NE(state, nullptr);
        const int32_t calls = state->importCalls;
        ASSERT_TRUE(Project_Load(&document, path, &config)) << plainLines().join('\n').toStdString();
        EXPECT_EQ(state->importCalls, calls + 1);
        EXPECT_EQ(QByteArray(state->importPath), QFile::encodeName(path));
        EXPECT_EQ(QByteArray(state->importNotes), QByteArray("notes beside ") + name);
        // The name as the console's code page can show it: Cyrillic letters as they are.
        EXPECT_TRUE(plainLines().join('\n').contains(
            QStringLiteral("%1\"").arg(QFileInfo(path).fileName().section(u'é', -1))))
            << plainLines().join('\n').toStdString();
    }
    const struct {
        const char* name;
        bool pipe; // else a link to /dev/zero
    } refused[] = {{"pipe.kpt", true}, {"zero.kpt", false}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QLatin1String(c.name));
        if (c.pipe)
            ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        const int32_t calls = stateOf(0)->importCalls;
        console.clear();
        {
            std::unique_ptr<cPipeReaderWatch> watch;
            if (c.pipe) watch = std::make_unique<cPipeReaderWatch>(path);
            EXPECT_FALSE(Project_Load(&document, path, &config));
            if (watch) {
                EXPECT_FALSE(watch->seen());
            }
        }
        EXPECT_EQ(stateOf(0)->importCalls, calls);
        EXPECT_TRUE(plainLines().join('\n').contains(
            QStringLiteral("can't read \"%1\" (Operation not supported)").arg(path)))
            << plainLines().join('\n').toStdString();
    }
}

TEST_F(KptImportTest, BrokenFileFailsTheOpen) {
    const QString path = folder.filePath(QStringLiteral("broken.kpt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("entity\n{\n\"classname\" \"worldspawn\"\nbrush\n{\n( 1 0 0\n");
    file.close();
    EXPECT_FALSE(Project_Load(&document, path, &config));
}

// The open checks what is at the map's name on a descriptor of its own before the plugin reads it:
// each open closes it again, or a session that opens maps runs out of descriptors.
TEST_F(KptImportTest, AnOpenLeavesNoDescriptorOpen) {
    const auto openDescriptors = [] {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };
    ASSERT_TRUE(Project_Load(&document, fixture(), &config)); // what the first open sets up stays
    const qsizetype before = openDescriptors();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Project_Load(&document, fixture(), &config));
    EXPECT_EQ(openDescriptors(), before);
}

} // namespace
