// Maps of two games opened in turn in one run, each game's textures and models inside its own PK3s:
// every map's camera view shows its game's texture, never the missing-texture picture, whatever the
// order of the games and whichever map window is active when a view first paints; no open reports
// a file of the archives missing; each map's items keep their own game's models. A map whose game
// was removed is written by its own game's plugin, or offered a project file when that is gone.
#include "GamesWindowFixture.h"

#include <QPointer>
#include <cstring>
#include <functional>

#include "ModelFixtures.h"
#include "Pk3Writer.h"
#include "TestJpeg.h"
#include "DialogAnswer.h"
#include "dialogs/application/PreferencesDialog.h"
#include "document/MapWorld.h"
#include "document/ZmfFile.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapFormats.h"
#include "gamedata/MapProfile.h"
#include "map/MapEntity.h"

namespace {

// Answers the modal dialogs that come, in order, each with the next step (which closes it). A dialog
// with no step left is closed and named in `unexpected`, so that a test meeting another dialog than
// it expects fails instead of waiting; the texts of the message boxes are kept in `boxes`.
class cDialogSteps {
public:
    using Step = std::function<void(QDialog*)>;
    explicit cDialogSteps(QList<Step> steps) : m_steps(std::move(steps)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start();
    }
    QStringList boxes, unexpected;
    // The steps whose dialog never came.
    qsizetype left() const { return m_steps.size() - m_next; }

private:
    void step() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == m_answered) return;
        m_answered = dialog;
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box) boxes << box->text();
        if (m_next < m_steps.size()) {
            m_steps[m_next++](dialog);
            return;
        }
        unexpected << (box ? box->text() : QString::fromLatin1(dialog->metaObject()->className()));
        dialog->reject();
    }
    QList<Step> m_steps;
    qsizetype m_next = 0;
    QPointer<QDialog> m_answered;
    QTimer m_timer;
};

// The file name typed into the file dialog, then Return.
cDialogSteps::Step typeName(const QString& file) {
    return [file](QDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!qobject_cast<QFileDialog*>(dialog) || !edit) {
            ADD_FAILURE() << "a file dialog was expected for " << file.toStdString();
            dialog->reject();
            return;
        }
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, file);
        QTest::keyClick(edit, Qt::Key_Return);
        // Return may have gone to the name completer's list: the file is then chosen as the list would.
        if (dialog->isVisible()) {
            static_cast<QFileDialog*>(dialog)->selectFile(file);
            dialog->accept();
        }
    };
}

// A click on the message box's button.
cDialogSteps::Step click(QMessageBox::StandardButton which) {
    return [which](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QAbstractButton* button = box ? box->button(which) : nullptr;
        if (!button) {
            ADD_FAILURE() << "a message box with the button was expected";
            dialog->reject();
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

// The plugin of a game of its own map profile, "kpOther", whose ".map" export writes a line that
// names it: a map it wrote is told by its text.
const QByteArray kOtherPluginsText = "written by the other game's plugin\n";

class cOtherGamesPlugin {
public:
    explicit cOtherGamesPlugin(GameConfigManager& configs) {
        MapProfileRecord profile{};
        std::strcpy(profile.name, "kpOther");
        GameCfg_RegisterProfile(&configs, this, &profile);
        MapFormatEntry format;
        format.plugin = this;
        format.id = 1;
        format.name = QStringLiteral("Other Map");
        format.extension = QStringLiteral(".map");
        format.function = [](int32_t, const char* path, MapHandle) -> int32_t {
            QFile file(QFile::decodeName(path));
            return file.open(QIODevice::WriteOnly) && file.write(kOtherPluginsText) > 0 ? 1 : 0;
        };
        EXPECT_TRUE(MapFormat_Register(MapFormatDirection::Export, format));
    }
    ~cOtherGamesPlugin() { MapFormat_UnregisterPlugin(this); }
    cOtherGamesPlugin(const cOtherGamesPlugin&) = delete;
    cOtherGamesPlugin& operator=(const cOtherGamesPlugin&) = delete;
};

struct Game {
    TestGame setup;
    QByteArray texture; // the map's texture, in the game's PK3
    int channel;        // the colour channel that leads in it
};

class GameChangeTest : public cGamesWindowFixture {
protected:
    void SetUp() override {
        cGamesWindowFixture::SetUp();
        if (!QFileInfo::exists(QStringLiteral(ZARV_BIN_DIR "/plugins/kpQuake3x64.so")))
            GTEST_SKIP() << "the Quake III plugin is not built";
        const QString definitions =
            QDir::cleanPath(QStringLiteral(ZARV_TEST_DATA_DIR "/../../../samples/quake3/q3entities.fgd"));
        // The first beside the program, as the sample game is; the second elsewhere. Both hold a
        // folder of the same name, as games of one family do.
        games = {{{"First game", path("base/sample/baseq3"), definitions}, "gothic_floor/red", 0},
                 {{"Second game", path("games/baseoa"), definitions}, "gothic_floor/green", 1}};
        for (const Game& game : games)
            ASSERT_NO_FATAL_FAILURE(writePak(game, {}));
    }
    // The game's PK3: its texture and the members given.
    static void writePak(const Game& game, QList<Pk3Entry> members) {
        const QRgb colour = game.channel == 0 ? 0xFFD02020u : 0xFF20D020u;
        members.append({"textures/" + game.texture + ".jpg", Test_Jpeg(64, 64, colour), 8});
        put(QDir(game.setup.folder).filePath("pak0.pk3"), Pk3Build(members));
    }
    static void put(const QString& file, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // A map of one block of the game's texture, and the entities given.
    QString writeMap(const Game& game, int step, const QByteArray& entities = {}) {
        const int mins[3] = {-128, -128, -64}, maxs[3] = {128, 128, 64};
        const QString file = path(QStringLiteral("maps/step%1.map").arg(step));
        put(file,
            "{\n\"classname\" \"worldspawn\"\n" + Test_MapBlock(mins, maxs, game.texture) + "}\n" + entities);
        return file;
    }
    // The new map's camera view shows the game's texture and not the missing-texture picture.
    static void expectShows(cCanvas* view, const Game& game) {
        ASSERT_NE(view, nullptr);
        const FramePixels seen = Test_CountPixels(View_ShownFrame(view), game.channel);
        EXPECT_EQ(seen.missing, 0) << "the missing-texture picture shows";
        EXPECT_GT(seen.hue, 1000) << "the game's texture does not show";
    }
    // What Options -> OK does with the dialog's edited copy of the games when that copy lacks the game
    // and has the other one chosen (the dialog itself keeps a game an open map uses).
    void removeGame(const QString& title, const QString& chosen) {
        GameConfigManager edited(window->gameConfigs);
        GameConfig* gone = GameCfg_FindConfig(&edited, title);
        ASSERT_NE(gone, nullptr);
        gone->inUseCount = 0;
        GameCfg_RemoveConfig(&edited, title);
        GameCfg_SelectByTitle(&edited, chosen);
        GameCfg_Assign(&window->gameConfigs, edited, true);
    }
    // The keys pressed in the window, each dialog that comes answered by the next step: what did
    // not come as the steps expect ("" when all did).
    std::string press(int key, Qt::KeyboardModifiers modifiers, cDialogSteps& dialogs) {
        activate();
        QWidget* to = QApplication::focusWidget();
        QTest::keyClick(to ? to : window.get(), Qt::Key(key), modifiers);
        QStringList wrong = dialogs.unexpected;
        if (dialogs.left() > 0) wrong << QStringLiteral("%1 dialog(s) never came").arg(dialogs.left());
        return wrong.join(QLatin1String("; ")).toStdString();
    }
    static QByteArray readFile(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QList<Game> games;
};

TEST_F(GameChangeTest, EachMapShowsItsGamesTexturesAfterAnyChange) {
    const QList<QList<int>> orders = {{0, 1}, {1, 0}, {1, 0, 1}, {0, 1, 0}};
    for (const QList<int>& order : orders) {
        QStringList names;
        for (int g : order)
            names << games[g].setup.title;
        SCOPED_TRACE(names.join(" > ").toStdString());
        startWindow({games[0].setup, games[1].setup});
        for (qsizetype step = 0; step < order.size(); ++step) {
            const Game& game = games[order[step]];
            SCOPED_TRACE(QStringLiteral("map %1 (%2)").arg(step + 1).arg(game.setup.title).toStdString());
            ASSERT_TRUE(openMap(writeMap(game, int(step)), game.setup.title));
            // The test games hold no item models, which the definitions name: only their textures count.
            EXPECT_EQ(cantOpen().filter(QStringLiteral("textures/")), QStringList());
            expectShows(camera(), game);
        }
        closeWithoutSaving(window);
    }
}

// A window manager may hand the activation back to the map window that had it while a newly
// opened map's window comes up, so that the new map's views first paint while that window's game
// is current: they still read their textures from their own game, and keep showing them.
TEST_F(GameChangeTest, ANewMapFirstPaintedWhileTheOtherGamesMapIsActiveShowsItsTextures) {
    startWindow({games[0].setup, games[1].setup});
    const int order[] = {0, 1, 0, 1};
    for (int step = 0; step < 4; ++step) {
        const Game& game = games[order[step]];
        SCOPED_TRACE(QStringLiteral("map %1 (%2)").arg(step + 1).arg(game.setup.title).toStdString());
        ASSERT_TRUE(openMap(writeMap(game, step), game.setup.title, window->activeChildWindow()));
        EXPECT_EQ(cantOpen().filter(QStringLiteral("textures/")), QStringList());
        expectShows(camera(), game);
    }
}

// Both games hold an item model of the same name, and the second its own definitions file. Opening a
// map of the second game binds the entity classes of every open map again: the first map's items
// keep their own game's model.
TEST_F(GameChangeTest, AMapsItemsKeepTheirGamesModelsWhenAnotherGamesMapOpens) {
    for (const Game& game : games) {
        Md3Fixture shard;
        Md3FixtureSurface body;
        const QByteArray skin = "models/powerups/armor/shard_" + game.texture.mid(13) + ".jpg";
        body.effects = {skin.toStdString()};
        shard.surfaces = {body};
        const std::string model = Md3File(shard);
        ASSERT_NO_FATAL_FAILURE(writePak(
            game, {{"models/powerups/armor/shard.md3", QByteArray(model.data(), qsizetype(model.size())), 8},
                   {skin, Test_Jpeg(16, 16, 0xFFC0C0C0u), 8}}));
    }
    const QDir samples(QFileInfo(games[0].setup.definitions).absolutePath());
    for (const char* name : {"q3entities.fgd", "q3base.fgd"})
        ASSERT_TRUE(QFile::copy(samples.filePath(name), QDir(games[1].setup.folder).filePath(name)));
    TestGame second = games[1].setup;
    second.definitions = QDir(second.folder).filePath("q3entities.fgd");
    startWindow({games[0].setup, second});

    const QByteArray item = "{\n\"classname\" \"item_armor_shard\"\n\"origin\" \"0 0 96\"\n}\n";
    ASSERT_TRUE(openMap(writeMap(games[0], 0, item), games[0].setup.title));
    MapDocument* first = window->activeChildWindow()->document;
    const auto shardModel = [first] {
        for (EntityRecord* e = first->world->entities; e; e = e->next)
            if (e->classname && qstrcmp(e->classname, "item_armor_shard") == 0 && e->model)
                return e->model->entry;
        return static_cast<void*>(nullptr);
    };
    void* const model = shardModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(openMap(writeMap(games[1], 1, item), second.title));
    EXPECT_EQ(shardModel(), model) << "the first map's item took the other game's model";
    EXPECT_EQ(cantOpen().filter(QStringLiteral("armor/shard")), QStringList());
    closeWithoutSaving(window);
    EXPECT_EQ(console.lines.filter(QStringLiteral("released more often")), QStringList());
}

// The two games' definitions differ: only the first's define the item, with its model. Definitions
// added to the second game in the options bind every open map's classes again: the first map's item
// keeps its own game's class and model, also once its window is active again.
TEST_F(GameChangeTest, AMapsItemsKeepTheirGamesClassesWhenAnotherGamesDefinitionsChange) {
    {
        Md3Fixture shard;
        Md3FixtureSurface body;
        body.effects = {"models/powerups/armor/shard.jpg"};
        shard.surfaces = {body};
        const std::string model = Md3File(shard);
        ASSERT_NO_FATAL_FAILURE(writePak(
            games[0],
            {{"models/powerups/armor/shard.md3", QByteArray(model.data(), qsizetype(model.size())), 8},
             {"models/powerups/armor/shard.jpg", Test_Jpeg(16, 16, 0xFFC0C0C0u), 8}}));
    }
    TestGame second = games[1].setup;
    second.definitions = QDir(second.folder).filePath("second.fgd");
    ASSERT_NO_FATAL_FAILURE(put(second.definitions, "@SolidClass = worldspawn : \"World\" []\n"
                                                    "@PointClass size(-16 -16 -24, 16 16 32) = "
                                                    "info_player_deathmatch : \"Start\" []\n"));
    const QString added = path("more.fgd");
    ASSERT_NO_FATAL_FAILURE(put(added, "@PointClass size(-8 -8 -8, 8 8 8) = target_more : \"More\" []\n"));
    startWindow({games[0].setup, second});

    const QByteArray item = "{\n\"classname\" \"item_armor_shard\"\n\"origin\" \"0 0 96\"\n}\n";
    ASSERT_TRUE(openMap(writeMap(games[0], 0, item), games[0].setup.title));
    cChildWindow* firstWindow = window->activeChildWindow();
    MapDocument* first = firstWindow->document;
    const auto shardOf = [](const MapDocument* document) {
        for (EntityRecord* e = document->world->entities; e; e = e->next)
            if (e->classname && qstrcmp(e->classname, "item_armor_shard") == 0) return e;
        return static_cast<EntityRecord*>(nullptr);
    };
    EntityRecord* shard = shardOf(first);
    ASSERT_NE(shard, nullptr);
    ASSERT_NE(shard->handle->entityClass, nullptr);
    ASSERT_NE(shard->model, nullptr);
    void* const model = shard->model->entry;
    ASSERT_TRUE(openMap(writeMap(games[1], 1, item), second.title));
    EXPECT_EQ(shardOf(window->activeChildWindow()->document)->handle->entityClass, nullptr)
        << "the second game's map took the first game's class";

    // F2, the game profiles' page, the definitions file added with the file dialog, OK.
    {
        cOpenDialogs files(added, QString());
        cDialogAnswer options(
            [](QDialog* d) {
                auto* dialog = qobject_cast<cPreferencesDialog*>(d);
                ASSERT_NE(dialog, nullptr);
                auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
                ASSERT_NE(pages, nullptr);
                QTabBar* tabs = pages->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(3).center());
                ASSERT_EQ(pages->currentIndex(), 3);
                const int before = dialog->lstFgd->count();
                QTest::mouseClick(dialog->btnFgdAdd, Qt::LeftButton);
                EXPECT_EQ(dialog->lstFgd->count(), before + 1) << "the definitions file was not added";
                QTest::mouseClick(dialog->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
            },
            false);
        QWidget* to = QApplication::focusWidget();
        QTest::keyClick(to ? to : window.get(), Qt::Key_F2);
        EXPECT_TRUE(options.answered);
        EXPECT_TRUE(files.named);
    }
    ASSERT_EQ(window->gameConfigs.current->Title, second.title);
    ASSERT_TRUE(window->gameConfigs.current->GameData.contains(added));
    for (const char* when : {"after the options", "with its window active again"}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(shardOf(first), shard);
        EXPECT_NE(shard->handle->entityClass, nullptr) << "the first map's item lost its class";
        ASSERT_NE(shard->model, nullptr) << "the first map's item lost its model";
        EXPECT_EQ(shard->model->entry, model);
        activateChild(firstWindow);
        activate();
        EXPECT_EQ(window->gameConfigs.current, first->gameConfig);
    }
}

// A map that cannot be read, opened for the second game while a map of the first is active: after
// the box, the first game is current again and the Textures dock lists its textures.
TEST_F(GameChangeTest, AMapThatCannotBeReadLeavesTheActiveMapsGameCurrent) {
    startWindow({games[0].setup, games[1].setup});
    ASSERT_TRUE(openMap(writeMap(games[0], 0), games[0].setup.title));
    MapDocument* first = window->activeChildWindow()->document;
    const auto listed = [this] {
        QStringList names;
        for (QComboBox* combo : {window->texturesDock.groups, window->texturesDock.names})
            for (int i = 0; i < combo->count(); ++i)
                names << combo->itemText(i);
        return names;
    };
    const QStringList before = listed();
    ASSERT_FALSE(before.filter(QLatin1String(games[0].texture), Qt::CaseInsensitive).isEmpty())
        << before.join(", ").toStdString();

    const QString truncated = path("maps/truncated.map");
    ASSERT_NO_FATAL_FAILURE(put(truncated, "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) ( 1 0"));
    EXPECT_FALSE(openMap(truncated, games[1].setup.title));
    ASSERT_EQ(boxes.size(), 1) << "no error box";
    EXPECT_TRUE(boxes[0].contains(QLatin1String("could not be opened"))) << boxes[0].toStdString();
    ASSERT_EQ(window->documents.size(), 1);
    ASSERT_NE(window->activeChildWindow(), nullptr);
    EXPECT_EQ(window->activeChildWindow()->document, first);
    EXPECT_EQ(window->gameConfigs.current, first->gameConfig) << "the unread map's game stayed current";
    const QStringList after = listed();
    EXPECT_TRUE(after.filter(QLatin1String(games[1].texture), Qt::CaseInsensitive).isEmpty())
        << "the Textures dock lists the other game's textures: " << after.join(", ").toStdString();
    EXPECT_EQ(after.join(", ").toStdString(), before.join(", ").toStdString());
}

// A map of the first game, whose configuration is then removed with the second game chosen: Ctrl+S
// saves it (read from a ".map" file, it is saved as) through the first game's plugin, not through
// the plugin of the game now current.
TEST_F(GameChangeTest, AMapWhoseGameWasRemovedIsWrittenByItsOwnGamesPlugin) {
    TestGame second = games[1].setup;
    second.profile = QStringLiteral("kpOther");
    startWindow({games[0].setup, second});
    const cOtherGamesPlugin other(window->gameConfigs);
    ASSERT_TRUE(openMap(writeMap(games[0], 0), games[0].setup.title));
    MapDocument* map = window->activeChildWindow()->document;
    ASSERT_NO_FATAL_FAILURE(removeGame(games[0].setup.title, second.title));
    ASSERT_EQ(map->gameConfig, nullptr);
    ASSERT_EQ(window->documents.size(), 1);

    const QString saved = path("maps/saved.map");
    cDialogSteps dialogs({typeName(saved)});
    EXPECT_EQ(press(Qt::Key_S, Qt::ControlModifier, dialogs), "");
    const QByteArray text = readFile(saved);
    EXPECT_FALSE(text.contains(kOtherPluginsText)) << "written by the current game's plugin";
    EXPECT_TRUE(text.contains("\"classname\" \"worldspawn\"")) << text.toStdString();
    EXPECT_EQ(map->filePath, saved);
    EXPECT_FALSE(map->modified);
}

// A new map of a game whose map profile no loaded plugin provides, the game then removed: a save as
// ".map" tells in a box why it cannot be written and offers a project file instead. Declined, nothing
// is written and the map stays open and modified; taken, the project file is written under the name
// given in the Save As dialog.
TEST_F(GameChangeTest, AMapWhoseGameHasNoPluginIsOfferedAProjectFile) {
    TestGame other = games[1].setup;
    other.title = QStringLiteral("Other game");
    other.profile = QStringLiteral("kpMissing");
    startWindow({games[0].setup, other});
    {
        cOpenDialogs chooser(QString(), other.title);
        QWidget* to = QApplication::focusWidget();
        QTest::keyClick(to ? to : window.get(), Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(chooser.chosen);
    }
    ASSERT_EQ(window->documents.size(), 1);
    MapDocument* map = window->documents.first();
    ASSERT_EQ(map->gameConfigName, other.title);
    Project_SetModified(map);
    ASSERT_NO_FATAL_FAILURE(removeGame(other.title, games[0].setup.title));
    ASSERT_EQ(map->gameConfig, nullptr);

    const QString level = path("maps/level.map"), project = path("maps/level.zmf");
    ASSERT_TRUE(QDir().mkpath(path("maps")));
    {
        cDialogSteps dialogs({typeName(level), click(QMessageBox::No)});
        EXPECT_EQ(press(Qt::Key_S, Qt::ControlModifier, dialogs), "");
        ASSERT_EQ(dialogs.boxes.size(), 1) << "no box";
        for (const QString& named : {other.title, other.profile})
            EXPECT_TRUE(dialogs.boxes[0].contains(named)) << dialogs.boxes[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(level));
        EXPECT_EQ(window->documents.size(), 1);
        EXPECT_TRUE(map->modified);
        EXPECT_TRUE(map->filePath.isEmpty());
    }
    {
        cDialogSteps dialogs({typeName(level), click(QMessageBox::Yes), typeName(project)});
        EXPECT_EQ(press(Qt::Key_S, Qt::ControlModifier, dialogs), "");
        EXPECT_EQ(dialogs.boxes.size(), 1);
        EXPECT_FALSE(QFileInfo::exists(level));
        EXPECT_TRUE(readFile(project).startsWith(QByteArray(kZmfMagic, 4))) << "no project file";
        EXPECT_EQ(map->filePath, project);
        EXPECT_FALSE(map->modified);
    }
}

} // namespace
