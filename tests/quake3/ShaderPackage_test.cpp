// Effect scripts as packages: entries registered with the texture manager, damaged scripts
// recovered from so later entries load intact, counts that agree with what loads.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "SyscallFault.h"
#include "core/System.h"
#include "gamedata/TextureManager.h"
#include "gamedata/TexturePackage.h"
#include "mainwindow/MainWindow.h"
#include "quake3/ShaderPackage.h"

namespace {

// Each test gets its own console capture and temporary folder. It shares the main window's texture
// manager with every other test. `package` is only set by `load` or by tests that acquire one
// themselves.
class ShaderPackage : public ::testing::Test {
protected:
    cConsoleCapture console;
    TextureManager& m = g_mainWindow->textures;
    QTemporaryDir dir;
    TexturePackage* package = nullptr;

    // Freeing every package and then expecting no leaks means each test must release every
    // reference it took, hence the `Plugin_ReleaseShader` calls at the end of several tests.
    void TearDown() override {
        Tex_FreePackages(&m);
        EXPECT_EQ(Tex_ReportLeaks(&m), 0);
    }
    // Every call writes the same `scripts/test.shader` and truncates it, so each call replaces the
    // script written before. It returns the path in the local file-name encoding that the
    // `ShaderPackage_*` calls take.
    QByteArray write(const QByteArray& text) {
        QDir().mkpath(dir.filePath("scripts"));
        const QString path = dir.filePath("scripts/test.shader");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return QFile::encodeName(path);
    }
    // Loads the script as the package being loaded, as the manager does.
    void load(const QByteArray& path) {
        package = Tex_AcquirePackage(&m, QString::fromUtf8(path));
        package->loaded = true;
        // Between these two assignments the manager treats `package` as the package being loaded.
        // The damaged-script test checks each entry's `package` against it.
        m.loading = package;
        EXPECT_EQ(ShaderPackage_Load(0, path.constData()), 1);
        m.loading = nullptr;
    }
    // Names are looked up with the `textures/` prefix dropped: `textures/a/one` is found as
    // "a/one". Names under other folders keep their full path, as with "models/x/lamp".
    ShaderRecord* effect(const char* name) { return Tex_FindShader(&m, name); }
};

const char kDamaged[] = "}\n"                             // 1 stray brace first
                        "textures/a/one\n"                // 2
                        "{\n"                             // 3
                        "\t{\n\t\tmap $whiteimage\n\t}\n" // 4-6
                        "}\n"                             // 7
                        "textures/a/two\n"                // 8
                        "{\n"                             // 9
                        "\tsurfaceparm nodraw\n"          // 10
                        "\tbogus command here\n"          // 11: unknown command
                        "textures/a/three\n"              // 12: the effect's "}" is missing
                        "{\n"                             // 13
                        "\t{\n"                           // 14
                        "\t\tmap $whiteimage\n"           // 15
                        "\t\trgbGen vertex\n"             // 16: the stage's "}" is missing
                        "textures/a/four\n"               // 17
                        "{\n"                             // 18
                        "}\n"                             // 19
                        "noblock_name\n"                  // 20: a name without a block
                        "textures/a/one\n"                // 21: defined twice
                        "{\n"                             // 22
                        "\tqer_trans 0.5\n"               // 23
                        "}\n"                             // 24
                        "models/x/lamp\n"                 // 25
                        "{\n}\n"                          // 26-27
                        "{\n\tstray block\n}\n";          // 28-30 stray block last

// What the load says about the damaged script: each problem by its line.
const char kDamagedProblems[] = "Line 1: stray brace skipped; Line 11: unexpected global command `bogus'; "
                                "Line 12: `}' expected; Line 17: `}' expected; "
                                "Line 20: `{' expected after `noblock_name'; Line 28: stray brace skipped";

// The count and the loaded set differ. `GetInfo` counts six named blocks: one, two, three, four,
// one again and lamp, with `noblock_name` left out. The load keeps five entries, because the
// second `a/one` takes the place of the first.
TEST_F(ShaderPackage, DamagedScriptsLoadEveryLaterEntry) {
    const QByteArray path = write(kDamaged);
    int32_t count = -1;
    EXPECT_EQ(ShaderPackage_GetInfo(0, path.constData(), &count), 1);
    EXPECT_EQ(count, 6);
    load(path);

    // Every surviving entry is expected to be held once, to belong to the loaded package and to
    // record the script it came from.
    const char* names[] = {"a/one", "a/two", "a/three", "a/four", "models/x/lamp"};
    EXPECT_EQ(package->shaders.size(), 5);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ShaderRecord* e = effect(name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->refCount, 1);
        EXPECT_EQ(e->package, package);
        EXPECT_STREQ(e->scriptPath, path.constData());
    }
    // Only the entry outside `textures/` is expected to carry bit 16, so the check compares it
    // with a `textures/` entry from the same script.
    EXPECT_EQ(effect("models/x/lamp")->flags & 16, 16);
    EXPECT_EQ(effect("a/two")->flags & 16, 0);
    // The second definition replaced the first.
    EXPECT_FLOAT_EQ(effect("a/one")->opacity, 0.5f);
    // The second `a/one` block had no stage, so the stage from the first definition is gone too.
    EXPECT_EQ(effect("a/one")->stages, nullptr);
    EXPECT_EQ(effect("a/two")->surfaceFlags, 0x80);
    // `a/three`'s stage was cut off by a new name before its "}". It is still kept, with the
    // `rgbGen vertex` line it read before the cut.
    ASSERT_NE(effect("a/three")->stages, nullptr);
    EXPECT_EQ(effect("a/three")->stages->colorKind, 6);
    // One warning names the script and what is wrong in it, line by line.
    EXPECT_TRUE(console.contains(QString::fromUtf8(path) + ": 6 problems: " + kDamagedProblems))
        << console.lines.join("\n").toStdString();
    // The problems are gathered into one warning per script, so exactly one console line may
    // mention "Line ".
    EXPECT_EQ(console.lines.filter("Line ").size(), 1) << console.lines.join("\n").toStdString();
}

// The same script saved with bare "\r" line ends: the same entries and the same lines warned about.
TEST_F(ShaderPackage, CarriageReturnScriptsReadAsTheirLines) {
    QByteArray text(kDamaged);
    // Replacing every "\n" with "\r" keeps one line end per line, so the problem line numbers must
    // stay the same as in the LF version.
    text.replace('\n', '\r');
    const QByteArray path = write(text);
    int32_t count = -1;
    EXPECT_EQ(ShaderPackage_GetInfo(0, path.constData(), &count), 1);
    EXPECT_EQ(count, 6);
    load(path);
    EXPECT_EQ(package->shaders.size(), 5);
    ASSERT_NE(effect("a/three"), nullptr);
    ASSERT_NE(effect("a/three")->stages, nullptr);
    EXPECT_EQ(effect("a/three")->stages->colorKind, 6);
    EXPECT_TRUE(console.contains(kDamagedProblems)) << console.lines.join("\n").toStdString();
    EXPECT_EQ(console.lines.filter("Line ").size(), 1) << console.lines.join("\n").toStdString();
}

// Effects no stage of which the editor can vertex-colour are said in one line for their file;
// skies and fog volumes are never vertex coloured and are not among them.
TEST_F(ShaderPackage, EffectsWithoutVertexColouringAreSaidOncePerFile) {
    // All four effects get this same filter-blended stage. Only the two without `skyparms` or
    // `fogparms` are expected in the message.
    const char* stage = "{\nmap $whiteimage\nblendfunc filter\n}\n";
    const QByteArray path = write(QByteArray("textures/a/glow\n{\n") + stage + "}\ntextures/a/flame\n{\n" +
                                  stage + "}\ntextures/a/sky\n{\nskyparms - 512 -\n" + stage +
                                  "}\ntextures/a/fog\n{\nfogparms ( 1 1 1 ) 300\n" + stage + "}\n");
    package = Tex_AcquirePackage(&m, QString::fromUtf8(path));
    // The message is checked after a full package load through the manager, not after a direct
    // `ShaderPackage_Load` call.
    EXPECT_TRUE(Tex_LoadPackage(&m, package, nullptr, dir.path(), QString()));
    EXPECT_TRUE(
        console.contains(QString::fromUtf8(path) +
                         ": 2 effects have no appropriate stages for vertex coloring mode (a/glow, a/flame)"))
        << console.lines.join("\n").toStdString();
    // One line for the file, naming both effects, rather than one line per effect.
    EXPECT_EQ(console.lines.filter("appropriate stages").size(), 1) << console.lines.join("\n").toStdString();
}

TEST_F(ShaderPackage, CountsOfPlainScripts) {
    struct Case {
        const char* text;
        int32_t count;
    };
    // Cases traced: an empty file counts 0. Three named blocks with a stray "}" at the end count
    // 3. A named block whose "}" never comes still counts 1. Blocks with no name before them count
    // 0.
    const Case cases[] = {
        {"", 0},
        {"a/b\n{\n}\nc/d\n{\n{\nmap x\n}\n}\ne/f\n{\n}\n}\n", 3},
        {"a/b\n{\n{\n}\n", 1},
        {"{\n}\n{\n}\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t count = -1;
        EXPECT_EQ(ShaderPackage_GetInfo(0, write(c.text).constData(), &count), 1);
        EXPECT_EQ(count, c.count);
    }
    int32_t count = -1;
    // The count starts at -1 here and reads 0 after both failing calls. The missing file is
    // refused, and so is the call with 1 as its first argument.
    EXPECT_EQ(ShaderPackage_GetInfo(1, write("a\n{\n}\n").constData(), &count), 0);
    EXPECT_EQ(ShaderPackage_GetInfo(0, "/no/such.shader", &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ShaderPackage_Load(0, "/no/such.shader"), 0);
}

TEST_F(ShaderPackage, OneEntryIsReadAgainFromItsScript) {
    const QByteArray path = write("textures/a/one\n{\n}\ntextures/a/two\n{\nqer_trans 0.25\n}\n");
    // The name is matched without regard to case: "A/TWO" loads `textures/a/two`. Only the named
    // entry is loaded, so `a/one` stays unknown.
    EXPECT_EQ(LoadShaderFromScript(path.constData(), "A/TWO"), 1);
    ShaderRecord* two = effect("a/two");
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two->opacity, 0.25f);
    EXPECT_EQ(effect("a/one"), nullptr);
    EXPECT_EQ(LoadShaderFromScript(path.constData(), "a/three"), 0);
    // Releases the reference the load took, so `TearDown` sees no leak.
    Plugin_ReleaseShader(two);
}

TEST_F(ShaderPackage, ClassifyShaderPathGivesTheDefaultText) {
    ShaderRecord* e = Tex_FindOrCreateShader("/k", "k", 0);
    // A path the function does not classify returns false and leaves `pluginData` untouched.
    EXPECT_FALSE(ClassifyShaderPath("/elsewhere/a.tga", e));
    EXPECT_EQ(e->pluginData, nullptr);
    // The default text maps the image by its path after `baseq3/`, keeping the case it was given
    // ("Textures"), with an `rgbGen identity` stage.
    EXPECT_TRUE(ClassifyShaderPath("/game/baseq3/Textures/base/a.tga", e));
    EXPECT_STREQ(static_cast<const char*>(e->pluginData),
                 "{\n\t{\n\t\tmap \"Textures/base/a.tga\"\n\t\trgbGen identity\n\t}\n}");
    Plugin_ReleaseShader(e);
}

struct WriteCase {
    const char* eol;
};

// Five commented entries are written in the chosen line end. The third entry's block is then
// replaced, and a new entry is chained after it through `nextInScript`.
TEST_F(ShaderPackage, WritingReplacesOneEntryAndKeepsTheOthers) {
    // Scripts saved with any line end (a bare "\r" too) keep it, and a comment ends at its own line.
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        // Labels the line end: a "\r" followed by "\n" is CRLF, a lone "\r" is CR, and anything
        // else is LF.
        SCOPED_TRACE(eol[0] == '\r' ? (eol[1] ? "CRLF" : "CR") : "LF");
        const std::string nl = eol;
        std::string original;
        std::vector<std::string> entries;
        for (int i = 1; i <= 5; ++i) {
            const std::string entry = "// effect " + std::to_string(i) + nl + "textures/w/e" +
                                      std::to_string(i) + nl + "{" + nl + "\tqer_trans 0." +
                                      std::to_string(i) + nl + "\t{" + nl + "\t\tmap $whiteimage" + nl +
                                      "\t}" + nl + "}" + nl;
            entries.push_back(entry);
            original += entry;
        }
        const QByteArray path = write(QByteArray::fromStdString(original));
        // "w/E3" is given in other case than the file's `textures/w/e3`. The expected output keeps
        // the file's spelling of the name and the `// effect 3` comment above it.
        ShaderRecord* changed = Tex_FindOrCreateShader("/c", "w/E3", 0);
        // The replacement text uses "\n". The expected output has it in the file's own line end.
        changed->pluginData = Sys_StrDup("{\n\tqer_nocarve\n}");
        ShaderRecord* added = Tex_FindOrCreateShader("/a", "w/new", 0);
        added->pluginData = Sys_StrDup("{\n}");
        // The writer follows the chain from the record it is given. `w/new` is not in the file, so
        // it is appended after the last entry.
        changed->nextInScript = added;
        ASSERT_TRUE(WriteShaderScript(path.constData(), changed, true));
        QFile f(QString::fromUtf8(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const std::string result = f.readAll().toStdString();
        const std::string expected = entries[0] + entries[1] + "// effect 3" + nl + "textures/w/e3" + nl +
                                     "{" + nl + "\tqer_nocarve" + nl + "}" + nl + entries[3] + entries[4] +
                                     "textures/w/new" + nl + "{" + nl + "}" + nl;
        EXPECT_EQ(result, expected);
        // Both the replaced entry and the appended entry are expected to record the script they
        // were written to.
        EXPECT_STREQ(changed->scriptPath, path.constData());
        EXPECT_STREQ(added->scriptPath, path.constData());
        Plugin_ReleaseShader(changed);
        Plugin_ReleaseShader(added);
    }
}

// The script is written whole by the rules of every file the editor writes: a failed write, sync or
// rename, or a script the user may not write, keeps the old one and names the reason.
TEST_F(ShaderPackage, AFailedWriteKeepsTheOldScript) {
    // Each case fails one step of the write and names the `strerror`-style text expected in the
    // console message.
    const struct Case {
        const char* title;
        SyscallKind kind;
        // With 0, no call is made to fail. The script's permissions are set to read-only instead,
        // which is what yields "Permission denied".
        int error; // 0: the script made read-only
        const char* reason;
    } cases[] = {
        {"a write that fails once", SyscallKind::Write, EIO, "Input/output error"},
        {"a sync that fails", SyscallKind::Sync, EIO, "Input/output error"},
        {"a sync over the quota", SyscallKind::Sync, EDQUOT, "Disk quota exceeded"},
        {"a rename that fails", SyscallKind::Rename, ENOSPC, "No space left on device"},
        {"a read-only script", SyscallKind::Write, 0, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QByteArray path = write("textures/a/b\n{\n}\n");
        const QString file = QString::fromUtf8(path);
        ShaderRecord* e = Tex_FindOrCreateShader("/c", "a/b", 0);
        e->pluginData = Sys_StrDup("{\n\tqer_nocarve\n}");
        console.clear();
        if (c.error) {
            // The fault object is built with the call kind, the error and the script's folder. It
            // lives only in this block, around the single write attempt.
            const cSyscallFault failing(c.kind, c.error, QFileInfo(file).absolutePath().toStdString(), 1);
            EXPECT_FALSE(WriteShaderScript(path.constData(), e, true));
        } else {
            QFile::setPermissions(file,
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            EXPECT_FALSE(WriteShaderScript(path.constData(), e, true));
        }
        EXPECT_TRUE(console.contains(QString("can't write \"%1\" (%2)").arg(file, QLatin1String(c.reason))))
            << console.lines.join('\n').toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("textures/a/b\n{\n}\n"));
        // Besides the old content, the folder must hold only the script itself. Hidden files are
        // listed too, so no leftover file from the failed write may remain.
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(file).fileName()});
        // Write permission is restored so the next case's `write()` can truncate the script again.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Plugin_ReleaseShader(e);
    }
}

} // namespace
