// mapconv through the real host: map → project → map gives what map → map gives, and each exit
// code with its message.
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "Quake3Fixture.h"
#include "document/MapDocument.h"

namespace {

// Builds the path of a test tool next to the build's binaries, e.g. "mapconv" gives ZARV_BIN_DIR
// "/../tests/mapconv"; the macro is a string literal joined at compile time.
QString tool(const char* name) {
    return QStringLiteral(ZARV_BIN_DIR "/../tests/") + QLatin1String(name);
}

// Result of one tool run: exitCode stays -1 when the process did not finish within the wait, and
// is -2 when it crashed, so neither can match an expected code such as 0.
struct ToolRun {
    int exitCode = -1;
    QByteArray out, err;
};

// Runs a tool with its arguments, waits up to 60 seconds, and only then reads both streams, which
// QProcess buffers while the child runs.
ToolRun run(const char* name, const QStringList& arguments) {
    QProcess process;
    // The tools need no display; on the offscreen platform they start no D-Bus thread, whose
    // start-up leak would fail a short run now and then.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(tool(name), arguments);
    ToolRun r;
    // On a timeout the empty result goes back with exitCode -1, and the QProcess leaving scope
    // ends the child.
    if (!process.waitForFinished(60000)) return r;
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
}

// Map text with the face lines of every brush sorted (the project format may keep faces in
// another order) and the generator line left out.
QByteArray facesSorted(const QByteArray& text) {
    // Collects each run of consecutive lines starting with "( " and sorts it when the next other
    // line arrives, so each brush's faces stay inside its braces. For example, "{", "( b", "( a",
    // "}" becomes "{", "( a", "( b", "}".
    QList<QByteArray> out, faces;
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("( ")) {
            faces << line;
            continue;
        }
        std::sort(faces.begin(), faces.end());
        out << faces;
        faces.clear();
        if (!line.startsWith("\"_generator\"")) out << line;
    }
    return out.join('\n');
}

// Each test gets its own file set: write returns the full path of the file it wrote, path gives
// the full path for a name, and read returns a file's bytes.
class MapconvTest : public ::testing::Test {
protected:
    cQuake3Files files;
};

// For each fixture, converts map to project, checks that the project dumps with an entity, then
// converts it back to map. The result is compared with a direct map-to-map conversion, so only the
// project step can make them differ.
TEST_F(MapconvTest, ThroughTheProjectFormatGivesTheSameMap) {
    for (const char* fixture : {"classic.map", "v220.map", "writer_input.map"}) {
        SCOPED_TRACE(fixture);
        const QString a = files.write(QStringLiteral("a.map"), Quake3_Fixture(fixture));
        // The project must exist before zmfdump and the conversion back can read it.
        const ToolRun toProject = run("mapconv", {a, files.path(QStringLiteral("a.zmf"))});
        ASSERT_EQ(toProject.exitCode, 0) << toProject.err.toStdString();
        const ToolRun dump = run("zmfdump", {files.path(QStringLiteral("a.zmf"))});
        EXPECT_EQ(dump.exitCode, 0);
        EXPECT_TRUE(dump.out.contains("entity")) << dump.out.toStdString();

        const ToolRun back =
            run("mapconv", {files.path(QStringLiteral("a.zmf")), files.path(QStringLiteral("b.map"))});
        ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
        const ToolRun direct = run("mapconv", {a, files.path(QStringLiteral("c.map"))});
        ASSERT_EQ(direct.exitCode, 0) << direct.err.toStdString();
        EXPECT_EQ(facesSorted(files.read(QStringLiteral("b.map"))),
                  facesSorted(files.read(QStringLiteral("c.map"))));
    }
}

// Expected exit codes per the table: 64 for usage errors, 1 for unreadable or damaged input, 2 for
// a failed write, 3 for a missing format, profile or plugin, 4 when solids were dropped, and 0 on
// success. Every message is looked for on standard error.
TEST_F(MapconvTest, ExitCodesWithTheirMessages) {
    const QString good = files.write(QStringLiteral("good.map"), Quake3_Fixture("classic.map"));
    QByteArray truncated = Quake3_Fixture("classic.map");
    // Cuts the text just before the second entity's marker, then drops three more bytes so the
    // world entity's last brush is left unclosed.
    truncated.truncate(truncated.indexOf("// entity 1"));
    truncated.chop(3); // inside the world entity's last brush
    const QString damaged = files.write(QStringLiteral("damaged.map"), truncated);
    QByteArray dropping = Quake3_Fixture("classic.map");
    // The new third point (0 0 32) lies on the line through (0 0 64) and (0 0 0). The three points
    // are collinear and span no plane, which is why one solid is expected to be dropped.
    dropping.replace("( 0 0 64 ) ( 0 0 0 ) ( 0 64 0 )", "( 0 0 64 ) ( 0 0 0 ) ( 0 0 32 )");
    const QString dropped = files.write(QStringLiteral("dropped.map"), dropping);
    // "file" is a plain file, so "file/o.map" has a parent that is not a folder and the write must
    // fail.
    files.write(QStringLiteral("file"), "x");
    files.write(QStringLiteral("kept.map"), "old");
    // One game titled "Arena" on the Quake III profile: "--game Arena" selects it by title, and
    // since it names no textures, every face of the fixture counts as untextured.
    const QString config = files.write(QStringLiteral("games.ini"),
                                       "[Config0]\nTitle=Arena\nMapProfile=kpQuake3\nGameBasedir=/tmp\n");
    // An empty plugins folder lets the tool find no plugin at all.
    QDir().mkpath(files.path(QStringLiteral("empty")));

    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"no arguments", {}, 64, "usage: mapconv"},
        {"unknown option",
         {QStringLiteral("--fast"), good, files.path(QStringLiteral("o.map"))},
         64,
         "usage: mapconv"},
        {"missing IN",
         {files.path(QStringLiteral("missing.map")), files.path(QStringLiteral("o.map"))},
         1,
         "can't read"},
        {"damaged IN",
         {damaged, files.path(QStringLiteral("o.map"))},
         1,
         "unexpected end of file: block opened at line 2 is not closed"},
        {"unknown extension", {good, files.path(QStringLiteral("o.xyz"))}, 3, "no export format"},
        {"unknown game",
         {QStringLiteral("--game"), QStringLiteral("Doom"), good, files.path(QStringLiteral("o.map"))},
         3,
         "map profile \"Doom\""},
        {"no plugins",
         {QStringLiteral("--plugins"), files.path(QStringLiteral("empty")), good,
          files.path(QStringLiteral("o.map"))},
         3,
         "no plugin"},
        {"OUT folder not writable", {good, files.path(QStringLiteral("file/o.map"))}, 2, "Unable to write"},
        {"dropped solids", {dropped, files.path(QStringLiteral("o.map"))}, 4, "1 solids were not loaded"},
        {"configuration by title",
         {QStringLiteral("--config"), config, QStringLiteral("--game"), QStringLiteral("Arena"), good,
          files.path(QStringLiteral("o.map"))},
         0,
         "Loaded project with game configuration \"Arena\""},
        // The configuration names no textures: the load says how many faces have none.
        {"faces without a texture counted",
         {QStringLiteral("--config"), config, good, files.path(QStringLiteral("o.map"))},
         0,
         "18 faces of the map have no texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = run("mapconv", c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Help goes to standard output with code 0, unlike the usage errors above, which exit with 64.
    const ToolRun help = run("mapconv", {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Exit codes"));
}

// Any plugin: the host's test plugin and its ".kpt" text, there and back through a project file.
TEST_F(MapconvTest, TestPluginTextComesBack) {
    // Only the test plugin sits in this folder, so "--plugins" loads nothing else; this is why
    // ".map" has no export format at the end.
    QDir().mkpath(files.path(QStringLiteral("plugins")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZARV_TEST_PLUGIN_DIR "/kpTestx64.so"),
                            files.path(QStringLiteral("plugins/kpTestx64.so"))));
    QFile fixture(QStringLiteral(ZARV_GAMEDATA_DATA_DIR "/fixture.kpt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString a = files.write(QStringLiteral("a.kpt"), fixture.readAll());
    const QStringList options = {QStringLiteral("--plugins"), files.path(QStringLiteral("plugins")),
                                 QStringLiteral("--game"), QStringLiteral("kpTest")};
    const ToolRun toProject = run("mapconv", options + QStringList{a, files.path(QStringLiteral("a.zmf"))});
    ASSERT_EQ(toProject.exitCode, 0) << toProject.err.toStdString();
    const ToolRun back = run("mapconv", options + QStringList{files.path(QStringLiteral("a.zmf")),
                                                              files.path(QStringLiteral("b.kpt"))});
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    const ToolRun direct = run("mapconv", options + QStringList{a, files.path(QStringLiteral("c.kpt"))});
    ASSERT_EQ(direct.exitCode, 0) << direct.err.toStdString();
    // A project file numbers visgroups afresh: ids are compared by order of appearance.
    auto renumbered = [](QByteArray text) {
        QMap<QByteArray, QByteArray> ids;
        const QRegularExpression visgroup(QStringLiteral("visgroup (\\d+)"));
        QString result = QString::fromLatin1(text);
        QRegularExpressionMatchIterator it = visgroup.globalMatch(result);
        while (it.hasNext()) {
            const QByteArray id = it.next().captured(1).toLatin1();
            if (!ids.contains(id)) ids.insert(id, "#" + QByteArray::number(ids.size() + 1));
        }
        for (auto i = ids.cbegin(); i != ids.cend(); ++i)
            result.replace(QRegularExpression(QStringLiteral("visgroup %1\\b").arg(QLatin1String(i.key()))),
                           QStringLiteral("visgroup ") + QLatin1String(i.value()));
        return result;
    };
    // Guards against two empty outputs comparing equal.
    EXPECT_FALSE(files.read(QStringLiteral("b.kpt")).isEmpty());
    EXPECT_EQ(renumbered(files.read(QStringLiteral("b.kpt"))),
              renumbered(files.read(QStringLiteral("c.kpt"))));
    // Without the Quake III plugin there is no ".map" format.
    const ToolRun noMap = run("mapconv", options + QStringList{a, files.path(QStringLiteral("d.map"))});
    EXPECT_EQ(noMap.exitCode, 3);
}

// An export that fails keeps the file that was there: here no file may grow at all.
TEST_F(MapconvTest, FailedExportKeepsTheOldFile) {
    const QString in = files.write(QStringLiteral("in.map"), Quake3_Fixture("classic.map"));
    const QString out = files.write(QStringLiteral("kept.map"), "old");
    // The shell ignores the file-size signal, so the write fails with an error the tool sees.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    // "ulimit -f 0" allows no file growth, and "trap '' XFSZ" makes the signal ignored, so a write
    // fails with "File too large" instead of killing the tool. The ignored signal survives exec.
    // With exec the exit code is mapconv's own; "$0" is the tool path and "$@" holds in and out.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\""),
                   tool("mapconv"), in, out});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray err = process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.contains("File too large")) << err.toStdString();
    // The failed save must leave the old contents in place.
    EXPECT_EQ(files.read(QStringLiteral("kept.map")), QByteArray("old"));
}

// Two programs saving one map at one moment with backups on, round after round (each round starts
// both saves together once both have read their map): a save that says it saved has its map in
// place and the version it replaced in the backup, never in neither file; a refused one says why.
TEST_F(MapconvTest, TwoSavesAtOnceKeepTheVersionEachReplaced) {
    constexpr int kRounds = 10;
    const QByteArray classic = Quake3_Fixture("classic.map");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Runs the same race for a project output and a map output.
    for (const char* name : {"level.zmf", "level.map"}) {
        SCOPED_TRACE(name);
        const QString out = QString::fromLatin1(name);
        const QString backup = QFileInfo(Project_BackupPath(QFileInfo(files.path(out)))).fileName();
        QByteArray before("the first version");
        files.write(out, before);
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(round);
            QByteArray marks[2];
            QProcess savers[2];
            for (int i = 0; i < 2; ++i) {
                // Each saver puts its own mark as the worldspawn "message" key, so the saved map
                // and the backup show which saver wrote them.
                marks[i] = "saver " + QByteArray::number(i) + " round " + QByteArray::number(round);
                QByteArray text = classic;
                text.replace("\"classname\" \"worldspawn\"",
                             "\"classname\" \"worldspawn\"\n\"message\" \"" + marks[i] + '"');
                const QString in = files.write(QStringLiteral("in%1.map").arg(i), text);
                savers[i].setProcessEnvironment(environment);
                // With "--save-on-input" the tool prints "loaded" after reading its input and
                // saves only when "save" arrives on standard input.
                savers[i].start(tool("mapconv"), {QStringLiteral("--backup"),
                                                  QStringLiteral("--save-on-input"), in, files.path(out)});
            }
            // Sending "save" only after both have loaded makes the two saves start as close
            // together as possible.
            for (QProcess& saver : savers)
                while (!saver.readAllStandardOutput().contains("loaded"))
                    ASSERT_TRUE(saver.waitForReadyRead(60000)) << saver.readAllStandardError().toStdString();
            for (QProcess& saver : savers)
                saver.write("save\n");
            for (QProcess& saver : savers)
                saver.waitForBytesWritten(60000);
            int codes[2];
            QByteArray errors[2];
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(savers[i].waitForFinished(60000));
                codes[i] = savers[i].exitCode();
                errors[i] = savers[i].readAllStandardError();
                // 0 means saved; 2 means the save was refused.
                EXPECT_TRUE(codes[i] == 0 || codes[i] == 2) << errors[i].toStdString();
            }
            const QByteArray map = files.read(out);
            const QByteArray kept = files.read(backup);
            // Both saved, so the saves ran one after the other.
            if (codes[0] == 0 && codes[1] == 0) {
                // One after the other: the later replaced the earlier's map, which is the backup.
                const int later = map.contains(marks[0]) ? 0 : 1;
                EXPECT_TRUE(map.contains(marks[later]));
                EXPECT_TRUE(kept.contains(marks[1 - later])) << kept.left(200).toStdString();
            } else {
                // If both were refused, "saved" falls on saver 1 and the assertion fails, naming
                // both errors.
                const int saved = codes[0] == 0 ? 0 : 1;
                ASSERT_EQ(codes[saved], 0) << errors[0].toStdString() << errors[1].toStdString();
                EXPECT_TRUE(map.contains(marks[saved]));
                // A refused saver must not touch the backup, so it still holds the previous
                // round's backup, which is "before".
                EXPECT_EQ(kept, before);
                EXPECT_TRUE(errors[1 - saved].contains("Device or resource busy"))
                    << errors[1 - saved].toStdString();
            }
            // This round's map is the version the next round's saves replace.
            before = map;
        }
    }
}

} // namespace
