// Maps of two games opened in turn in one run, each game's textures inside its own PK3s: every
// map's camera view shows its game's texture, never the missing-texture picture, and no open
// reports a file of the archives missing, whatever the order of the games.
#include "GamesWindowFixture.h"

#include "Pk3Writer.h"
#include "TestJpeg.h"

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
        for (const Game& game : games) {
            const QRgb colour = game.channel == 0 ? 0xFFD02020u : 0xFF20D020u;
            ASSERT_NO_FATAL_FAILURE(
                put(QDir(game.setup.folder).filePath("pak0.pk3"),
                    Pk3Build({{"textures/" + game.texture + ".jpg", Test_Jpeg(64, 64, colour), 8}})));
        }
    }
    static void put(const QString& file, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // A map of one block of the game's texture.
    QString writeMap(const Game& game, int step) {
        const int mins[3] = {-128, -128, -64}, maxs[3] = {128, 128, 64};
        const QString file = path(QStringLiteral("maps/step%1.map").arg(step));
        put(file, "{\n\"classname\" \"worldspawn\"\n" + Test_MapBlock(mins, maxs, game.texture) + "}\n");
        return file;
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
            ASSERT_NE(camera(), nullptr);
            const FramePixels seen = Test_CountPixels(View_ShownFrame(camera()), game.channel);
            EXPECT_EQ(seen.missing, 0) << "the missing-texture picture shows";
            EXPECT_GT(seen.hue, 1000) << "the game's texture does not show";
        }
        closeWithoutSaving(window);
    }
}

} // namespace
