// Maps of two games opened in turn in one run, each game's textures and models inside its own PK3s:
// every map's camera view shows its game's texture, never the missing-texture picture, whatever the
// order of the games and whichever map window is active when a view first paints; no open reports
// a file of the archives missing; each map's items keep their own game's models.
#include "GamesWindowFixture.h"

#include "ModelFixtures.h"
#include "Pk3Writer.h"
#include "TestJpeg.h"
#include "DialogAnswer.h"
#include "dialogs/application/PreferencesDialog.h"
#include "document/MapWorld.h"
#include "map/MapEntity.h"

namespace {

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

} // namespace
