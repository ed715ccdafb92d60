// The sample game and Debian's openarena-data as two configurations of one run, their maps opened
// in turn through the window: a room of OpenArena textures with a shotgun (textures, model and
// skins inside the PK3s) shows no missing-texture picture and no file of the archives is reported
// missing, whichever game was opened before and whichever map window is active when the new views
// first paint. Skipped without the data or the sample game.
#include <QDir>

#include "../mainwindow/GamesWindowFixture.h"

namespace {

QString openArenaFolder() {
    const QString env = qEnvironmentVariable("ZARV_OPENARENA_DIR");
    for (const QString& folder : {env + "/baseoa", env, QStringLiteral("/usr/share/games/openarena/baseoa")})
        if (folder.startsWith(QLatin1Char('/')) && !QDir(folder).entryList({"*.pk3"}, QDir::Files).isEmpty())
            return folder;
    return QString();
}

// A closed room: floor, ceiling and four walls of OpenArena's textures, a start, a shotgun and a light.
QByteArray openArenaRoom() {
    struct Slab {
        int mins[3], maxs[3];
        const char* texture;
    };
    const Slab slabs[] = {{{-256, -256, -16}, {256, 256, 0}, "gothic_floor/largerblock3b"},
                          {{-256, -256, 256}, {256, 256, 272}, "gothic_ceiling/ceilingtechplain"},
                          {{-272, -256, 0}, {-256, 256, 256}, "gothic_block/blocks18c"},
                          {{256, -256, 0}, {272, 256, 256}, "gothic_block/blocks18c"},
                          {{-256, -272, 0}, {256, -256, 256}, "gothic_trim/pitted_rust3_black"},
                          {{-256, 256, 0}, {256, 272, 256}, "gothic_wall/proto_brik"}};
    QByteArray map = "{\n\"classname\" \"worldspawn\"\n";
    for (const Slab& s : slabs)
        map += Test_MapBlock(s.mins, s.maxs, s.texture);
    return map + "}\n{\n\"classname\" \"info_player_deathmatch\"\n\"origin\" \"-128 0 24\"\n}\n"
                 "{\n\"classname\" \"weapon_shotgun\"\n\"origin\" \"0 0 16\"\n}\n"
                 "{\n\"classname\" \"light\"\n\"origin\" \"0 0 200\"\n\"light\" \"300\"\n}\n";
}

class OpenArenaGameChange : public cGamesWindowFixture {
protected:
    void SetUp() override {
        cGamesWindowFixture::SetUp();
        oa = openArenaFolder();
        if (oa.isEmpty()) GTEST_SKIP() << "no openarena-data baseoa folder";
        if (!QFileInfo::exists(QStringLiteral(ZARV_BIN_DIR "/sample/baseq3/pak0.pk3")) ||
            !QFileInfo::exists(QStringLiteral(ZARV_BIN_DIR "/plugins/kpQuake3x64.so")))
            GTEST_SKIP() << "the sample game or the Quake III plugin is not built";
        QDir().mkpath(path("maps"));
        QFile room(path("maps/oaroom.map"));
        ASSERT_TRUE(room.open(QIODevice::WriteOnly));
        room.write(openArenaRoom());
    }
    QString oa;
};

TEST_F(OpenArenaGameChange, TheRoomKeepsItsTexturesAfterTheSampleGame) {
    const TestGame sample{"Sample Quake III", QStringLiteral(ZARV_BIN_DIR "/sample/baseq3"),
                          QStringLiteral(ZARV_BIN_DIR "/sample/baseq3/q3entities.fgd")};
    const TestGame openArena{"OpenArena", oa, QStringLiteral(ZARV_SAMPLES_DIR "/quake3/q3entities.fgd")};
    const QList<QList<bool>> orders = {{false, true}, {true, false, true}}; // true: OpenArena's room
    for (const QList<bool>& order : orders) {
        startWindow({sample, openArena});
        for (qsizetype step = 0; step < order.size(); ++step) {
            // Each map from a file of its own: opening an open map's file again only shows its window.
            const QString file = path(QStringLiteral("maps/step%1.map").arg(step));
            QFile::remove(file);
            ASSERT_TRUE(QFile::copy(order[step] ? path("maps/oaroom.map") : kSampleMap, file));
            const TestGame& game = order[step] ? openArena : sample;
            SCOPED_TRACE(QStringLiteral("map %1 of %2, %3")
                             .arg(step + 1)
                             .arg(order.size())
                             .arg(game.title)
                             .toStdString());
            // The previous map's window active again while the new map's views first paint, as a
            // window manager may hand it back.
            ASSERT_TRUE(openMap(file, game.title, window->activeChildWindow()));
            EXPECT_EQ(cantOpen(), QStringList());
            ASSERT_NE(camera(), nullptr);
            EXPECT_EQ(Test_CountPixels(View_ShownFrame(camera()), 0).missing, 0)
                << "the missing-texture picture shows";
        }
        closeWithoutSaving(window);
    }
}

} // namespace
