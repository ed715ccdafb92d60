/*
 * Exercises cGameConfigFile, which loads numbered [ConfigN] groups of an INI file into
 * GameConfigValues, saves them back, and reports problems as console lines and in a
 * FileWriteReport. The fixture gives each test a fresh temporary folder, a console capture and one
 * cGameConfigFile. A load() followed by a save() on the same object shares what the load learned:
 * whether a backup copy is needed, which groups were left unread, and whether the file could be
 * read at all. Table rows cover reading rules. Later tests cover writing, escaping that matches
 * QSettings, and system-call faults injected through cSyscallFault to check what stays on disk.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

#include "ConsoleCapture.h"
#include "SyscallFault.h"
#include "core/FileWriteReport.h"
#include "gamedata/GameConfigFile.h"

namespace {

// console is declared first, so it is constructed before, and destroyed after, the folder and the
// file object, and it collects what they print in between.
class GameConfigFileTest : public ::testing::Test {
protected:
    // Every test uses this one name, so console messages begin with KDKGameCfg.ini and any .bak
    // copy lands beside it in the temporary folder.
    QString path() const { return folder.filePath("KDKGameCfg.ini"); }
    // Overwrites the fixture file with raw bytes; an ASSERT inside a void helper only returns from
    // the helper, so a failed open leaves the test running against the old file.
    void writeText(const QByteArray& text) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Gives an empty array for a file that can't be opened, so comparisons with expected bytes
    // fail instead of crashing; being static, it also reads the .bak and the other files.
    static QByteArray readText(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Writes the text and loads it through the shared object, expecting load() to succeed; the
    // object keeps this load's findings for later save() calls in the same test.
    QList<GameConfigValues> load(const QByteArray& text) {
        writeText(text);
        QList<GameConfigValues> configs;
        EXPECT_TRUE(file.load(path(), &configs));
        return configs;
    }

    cConsoleCapture console;
    QTemporaryDir folder;
    // One object per test; tests that need a clean state assign a new cGameConfigFile or construct
    // a local one.
    cGameConfigFile file;
};

// ---- Reading ---------------------------------------------------------------------------------------

struct LoadCase {
    const char* name;
    const char* text;
    // Receives the loaded list; an ASSERT inside the lambda ends only the lambda, not the whole
    // test.
    std::function<void(const QList<GameConfigValues>&)> check;
    // Whether the load met text it could not turn into values, which decides whether the first
    // save keeps the old file as .bak.
    bool needsBackup;
};

// Each row is one load; its name becomes the test name through the name generator given at
// instantiation.
const LoadCase kLoadCases[] = {
    {"GroupsAfterAGapAreIgnored", "[Config0]\nTitle=A\n\n[Config2]\nTitle=C\n",
     [](const auto& c) {
         // Config1 is absent, so reading stops at the gap and Config2 is left unread, which is why
         // this row needs a backup.
         ASSERT_EQ(c.size(), 1);
         EXPECT_EQ(c[0].Title, "A");
     },
     true},
    {"GroupWithoutTitleEndsLoading", "[Config0]\nTitle=A\n[Config1]\nEnabled=true\n[Config2]\nTitle=C\n",
     [](const auto& c) { EXPECT_EQ(c.size(), 1); }, true},
    {"ListWithAGapKeepsTheFirstEntries",
     "[Config0]\nTitle=A\nGameData0=a.fgd\nGameData2=c.fgd\nParcel0=p.pk3\n",
     [](const auto& c) {
         // GameData1 is missing, so GameData2 is not read; Parcel is a separate list and keeps its
         // own first entry.
         ASSERT_EQ(c.size(), 1);
         EXPECT_EQ(c[0].GameData, QStringList{"a.fgd"});
         EXPECT_EQ(c[0].Parcel, QStringList{"p.pk3"});
     },
     true},
    {"ScaleBelowATenthIsOne",
     "[Config0]\nTitle=A\nDefaultTextureScale=0.05\n[Config1]\nTitle=B\n[Config2]\nTitle=C\n"
     "DefaultTextureScale=0.1\n",
     [](const auto& c) {
         // 0.05 is under a tenth and becomes 1, an absent key also gives 1, and exactly 0.1 is
         // kept, so the bound itself counts as valid.
         ASSERT_EQ(c.size(), 3);
         EXPECT_EQ(c[0].DefaultTextureScale, 1.0f);
         EXPECT_EQ(c[1].DefaultTextureScale, 1.0f);
         EXPECT_EQ(c[2].DefaultTextureScale, 0.1f);
     },
     false},
    {"DuplicateTitlesBothLoad", "[Config0]\nTitle=Q3\nGameModdir=a\n[Config1]\nTitle=Q3\nGameModdir=b\n",
     [](const auto& c) {
         // Titles need not be unique: both groups load in order and neither one needs a backup.
         ASSERT_EQ(c.size(), 2);
         EXPECT_EQ(c[1].GameModdir, "b");
     },
     false},
    {"DefaultsOfAbsentKeys", "[Config0]\nTitle=A\n",
     [](const auto& c) {
         // Absent keys take fixed defaults; a brightness of 50 is also what the save test finds
         // written for a default config.
         EXPECT_FALSE(c[0].Enabled);
         EXPECT_EQ(c[0].TextureFormat, 0);
         EXPECT_EQ(c[0].TextureBrightness, 50u);
         EXPECT_TRUE(c[0].GameData.isEmpty());
         EXPECT_FALSE(c[0].ParcelEdited); // the editor finds the packages
     },
     false},
    // The user's package list is marked; an unmarked one (an older file, text written by hand) is
    // the editor's when it is what the game-folder search writes, scripts and texture folders.
    {"MarkedPackageListIsTheUsers",
     "[Config0]\nTitle=A\nGameBasedir=/g\nParcelEdited=true\nParcel0=/g/scripts::*.shader\n"
     "Parcel1=/g/textures/a::*.tga;*.jpg\n",
     [](const auto& c) {
         // With ParcelEdited=true the list is kept even though both entries have the form the
         // game-folder search writes.
         EXPECT_TRUE(c[0].ParcelEdited);
         EXPECT_EQ(c[0].Parcel.size(), 2);
     },
     false},
    {"UnmarkedSearchResultIsTheEditors",
     "[Config0]\nTitle=A\nGameBasedir=/g/\nGameModdir=/m\nParcel0=/m/scripts::*.shader\n"
     "Parcel1=/g/scripts/b.shader\nParcel2=/g/scripts/a.shader\nParcel3=\"/g/textures/a::*.tga;*.jpg\"\n",
     [](const auto& c) {
         // Without the mark, entries shaped like search output are dropped, including single
         // shader files in scripts and quoted text; the trailing slash on GameBasedir does not
         // stop the match.
         EXPECT_FALSE(c[0].ParcelEdited);
         EXPECT_TRUE(c[0].Parcel.isEmpty());
     },
     false},
    {"UnmarkedChoiceIsTheUsers",
     "[Config0]\nTitle=A\nGameBasedir=/g\nParcel0=/g/scripts/sample.shader\n"
     "[Config1]\nTitle=B\nGameBasedir=/g\nParcel0=/g/scripts::*.shader\nParcel1=/g/textures/a::*.tga\n"
     "[Config2]\nTitle=C\nGameBasedir=/g\nParcel0=/g/scripts::*.shader\nParcel1=/else/x.wad\n",
     [](const auto& c) {
         // Each of these lists differs from what the search would write for /g, so each is taken
         // as the user's own and marked edited when it is loaded.
         ASSERT_EQ(c.size(), 3);
         for (const auto& config : c) {
             EXPECT_TRUE(config.ParcelEdited) << config.Title.toStdString();
             EXPECT_FALSE(config.Parcel.isEmpty());
         }
     },
     false},
    {"ValuesThatDoNotConvertReadAsZero",
     "[Config0]\nTitle=A\nEnabled=yes\nTextureFormat=two\nTextureBrightness=-3\nDefaultTextureScale=1,5\n",
     [](const auto& c) {
         // Text that doesn't parse reads as 0 (-3 also reads as 0 for the unsigned brightness),
         // and a scale of 0 is under a tenth, so it becomes 1.0; the row needs a backup, so such
         // values count as not read whole.
         EXPECT_TRUE(c[0].Enabled); // as the settings class reads text
         EXPECT_EQ(c[0].TextureFormat, 0);
         EXPECT_EQ(c[0].TextureBrightness, 0u);
         EXPECT_EQ(c[0].DefaultTextureScale, 1.0f);
     },
     true},
    {"UnquotedCommaIsText", "[Config0]\nTitle=A, B\nGameCommandLine=+set a 1; comment\n",
     [](const auto& c) {
         // Unquoted, a comma stays part of the value, while a semicolon starts a comment that is
         // cut off together with the blank before it.
         EXPECT_EQ(c[0].Title, "A, B");
         EXPECT_EQ(c[0].GameCommandLine, "+set a 1");
     },
     false},
    {"TenthListEntryFollowsTheNinth",
     "[Config0]\nTitle=A\nGameData0=0\nGameData1=1\nGameData2=2\nGameData3=3\nGameData4=4\nGameData5=5\n"
     "GameData6=6\nGameData7=7\nGameData8=8\nGameData9=9\nGameData10=10\n",
     [](const auto& c) {
         // GameData10 follows GameData9, so entries are numbered by value, not read as single
         // digits or ordered as text.
         ASSERT_EQ(c[0].GameData.size(), 11);
         EXPECT_EQ(c[0].GameData[10], "10");
     },
     false},
};

// Combines the fixture with the parameter, so each row gets its own temporary folder and file
// object.
class GameConfigLoadTest : public GameConfigFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(GameConfigLoadTest, ReadsAsTheTableSays) {
    GetParam().check(load(GetParam().text));
    // On a mismatch the captured console lines are printed, showing which line or group the loader
    // complained about.
    EXPECT_EQ(file.needsBackup(), GetParam().needsBackup) << console.lines.join('\n').toStdString();
}

// Test names must be plain identifiers, which is why row names are CamelCase with no spaces.
INSTANTIATE_TEST_SUITE_P(Table, GameConfigLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameConfigFileTest, MissingFileGivesNothingAndNoMessage) {
    // The list starts non-empty to show that load() clears it; a missing file is a success with
    // nothing to say and nothing to back up.
    QList<GameConfigValues> configs{GameConfigValues{}};
    EXPECT_TRUE(file.load(folder.filePath("none.ini"), &configs));
    EXPECT_TRUE(configs.isEmpty());
    EXPECT_TRUE(console.lines.isEmpty());
    EXPECT_FALSE(file.needsBackup());
}

TEST_F(GameConfigFileTest, BadLinesAreReportedByNumberAndSkipped) {
    const auto configs = load("; settings\n[Config0]\nTitle=A\n\nGameBasedir=/games/q3\n  \n"
                              "this line is damaged\nGameModdir=baseq3\n[Config1\nTitle=B\n");
    ASSERT_EQ(configs.size(), 1);
    EXPECT_EQ(configs[0].GameModdir, "baseq3");
    EXPECT_TRUE(console.contains("KDKGameCfg.ini, line 7: not a key=value line, skipped"));
    EXPECT_TRUE(console.contains("KDKGameCfg.ini, line 9: not a key=value line, skipped"));
    // The keys under the damaged header stay out of Config0.
    EXPECT_EQ(configs[0].Title, "A");
    // The broken header is named as it was written, and Title=B under it is given to no group.
    EXPECT_TRUE(console.contains("KDKGameCfg.ini, line 9: group [Config1 not read"));
    EXPECT_TRUE(file.needsBackup());
}

// ---- Writing ---------------------------------------------------------------------------------------

GameConfigValues awkward() {
    // Gathers values that stress escaping: quotes, non-ASCII letters, leading @ and =, outer
    // blanks, backslashes, ; and , inside text, control characters, a non-default brightness and
    // scale, a gap in MapTool, and list entries with commas and non-ASCII text.
    GameConfigValues c;
    c.Title = QString::fromUtf8("Quake III \"Arena\" — Тест");
    c.Enabled = true;
    c.TextureFormat = 2;
    c.MapProfile = "@quake3";
    c.DefaultPointClass = "  outer blanks  ";
    c.GameExecutable = "C:\\Games\\quake3.exe";
    c.GameCommandLine = "+set fs_game mod; +map $map, +devmap=1";
    // The literal is split after \x01 because a hex escape takes every hex digit that follows;
    // split this way, the next 1 stays a separate character.
    c.GameBasedir = "\ttab\nline\rreturn\x01"
                    "1ctl";
    c.MapSourceFileDirectory = "@@double";
    c.ModelViewer = "=starts with equals";
    c.TextureBrightness = 75;
    c.DefaultTextureScale = 0.5f;
    // Only MapTool1 is set, so MapTool0, 2 and 3 are saved as empty keys, which the save test
    // relies on when it looks for MapTool3.
    c.MapTool[1] = "q3map2 -bsp";
    c.GameData = {"a.fgd", "b, c.fgd", QString::fromUtf8("д.fgd")};
    c.Parcel = {"pak0.pk3::*.tga;*.jpg"};
    c.ParcelEdited = true;
    return c;
}

// Compares field by field so a failure names the field; MapTool is compared over its four slots.
void expectSame(const GameConfigValues& a, const GameConfigValues& b) {
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_EQ(a.Enabled, b.Enabled);
    EXPECT_EQ(a.TextureFormat, b.TextureFormat);
    EXPECT_EQ(a.MapProfile, b.MapProfile);
    EXPECT_EQ(a.DefaultPointClass, b.DefaultPointClass);
    EXPECT_EQ(a.GameExecutable, b.GameExecutable);
    EXPECT_EQ(a.GameCommandLine, b.GameCommandLine);
    EXPECT_EQ(a.GameBasedir, b.GameBasedir);
    EXPECT_EQ(a.MapSourceFileDirectory, b.MapSourceFileDirectory);
    EXPECT_EQ(a.ModelViewer, b.ModelViewer);
    EXPECT_EQ(a.TextureBrightness, b.TextureBrightness);
    EXPECT_EQ(a.DefaultTextureScale, b.DefaultTextureScale);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.MapTool[i], b.MapTool[i]);
    EXPECT_EQ(a.GameData, b.GameData);
    EXPECT_EQ(a.Parcel, b.Parcel);
    EXPECT_EQ(a.ParcelEdited, b.ParcelEdited);
}

TEST_F(GameConfigFileTest, AwkwardValuesSurviveAndASecondSaveIsIdentical) {
    GameConfigValues plain;
    plain.Title = "Plain";
    ASSERT_TRUE(file.save(path(), {awkward(), plain}));
    const QByteArray first = readText(path());
    // The scale is written with three decimals, so 0.5 becomes 0.500.
    EXPECT_TRUE(first.contains("\nDefaultTextureScale=0.500\n"));
    // Enabled follows Title directly, and false is written out rather than left out.
    EXPECT_TRUE(first.contains("[Config1]\nTitle=Plain\nEnabled=false\n"));
    EXPECT_TRUE(first.contains("\nTextureBrightness=50\nDefaultTextureScale=1.000\nPaletteFile=\n"));
    EXPECT_TRUE(first.contains("\nMapTool3=\nGameData0="));

    QList<GameConfigValues> loaded;
    ASSERT_TRUE(file.load(path(), &loaded));
    ASSERT_EQ(loaded.size(), 2);
    expectSame(loaded[0], awkward());
    EXPECT_EQ(loaded[1].DefaultTextureScale, 1.0f);
    // Saving the reloaded list must reproduce the first bytes exactly, so a read followed by a
    // write is stable for every awkward value.
    ASSERT_TRUE(file.save(path(), loaded));
    EXPECT_EQ(readText(path()), first);
    EXPECT_FALSE(QFile::exists(path() + ".bak"));
    EXPECT_TRUE(console.lines.isEmpty()) << console.lines.join('\n').toStdString();
}

// The editor's own package list is found again at every precache: it is not written.
TEST_F(GameConfigFileTest, OnlyTheUsersPackageListIsWritten) {
    // found has no mark and its only entry has the search's form, so its list is left out of the
    // file; edited carries the mark and its list is written after MapTool3, with ParcelEdited=true
    // first.
    GameConfigValues found;
    found.Title = "Found";
    found.GameBasedir = "/g";
    found.Parcel = {"/g/scripts::*.shader"};
    GameConfigValues edited = found;
    edited.Title = "Edited";
    edited.ParcelEdited = true;
    ASSERT_TRUE(file.save(path(), {found, edited}));
    const QByteArray text = readText(path());
    // Config0 ends at MapTool3, followed by the blank line between groups, so an unmarked list
    // writes no ParcelEdited line at all.
    EXPECT_TRUE(text.contains("\nMapTool3=\n\n[Config1]\nTitle=Edited\n")) << text.constData();
    EXPECT_TRUE(text.endsWith("\nMapTool3=\nParcelEdited=true\nParcel0=/g/scripts::*.shader\n"))
        << text.constData();
    // Exactly two matches: ParcelEdited and Parcel0 of the edited group.
    EXPECT_EQ(text.count("Parcel"), 2) << text.constData();
    QList<GameConfigValues> loaded;
    ASSERT_TRUE(file.load(path(), &loaded));
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_FALSE(loaded[0].ParcelEdited);
    EXPECT_TRUE(loaded[0].Parcel.isEmpty());
    EXPECT_TRUE(loaded[1].ParcelEdited);
    EXPECT_EQ(loaded[1].Parcel, edited.Parcel);
}

// The toolkit's settings class reads our file and we read its file: the same strings both ways.
TEST_F(GameConfigFileTest, SettingsClassReadsOurValuesAndWeReadItsValues) {
    // First QSettings reads our file and must see the same strings; then QSettings writes a file
    // and load() must read it back into the same values.
    const GameConfigValues c = awkward();
    ASSERT_TRUE(file.save(path(), {c}));
    {
        // Scoped so this QSettings object is gone before the second half writes another file.
        QSettings settings(path(), QSettings::IniFormat);
        settings.beginGroup("Config0");
        EXPECT_EQ(settings.value("Title").toString(), c.Title);
        EXPECT_EQ(settings.value("MapProfile").toString(), c.MapProfile);
        EXPECT_EQ(settings.value("DefaultPointClass").toString(), c.DefaultPointClass);
        EXPECT_EQ(settings.value("GameExecutable").toString(), c.GameExecutable);
        EXPECT_EQ(settings.value("GameCommandLine").toString(), c.GameCommandLine);
        EXPECT_EQ(settings.value("GameBasedir").toString(), c.GameBasedir);
        EXPECT_EQ(settings.value("MapSourceFileDirectory").toString(), c.MapSourceFileDirectory);
        EXPECT_EQ(settings.value("ModelViewer").toString(), c.ModelViewer);
        EXPECT_EQ(settings.value("GameData1").toString(), c.GameData[1]);
        EXPECT_EQ(settings.value("Parcel0").toString(), c.Parcel[0]);
        // The scale comes back as the text 0.500, just as it is held in the file.
        EXPECT_EQ(settings.value("DefaultTextureScale").toString(), "0.500");
        EXPECT_TRUE(settings.value("Enabled").toBool());
        EXPECT_EQ(settings.status(), QSettings::NoError);
    }
    const QString theirs = folder.filePath("theirs.ini");
    {
        // QSettings writes its file at the latest when it is destroyed, so this block must close
        // before load() reads theirs.ini.
        QSettings settings(theirs, QSettings::IniFormat);
        settings.beginGroup("Config0");
        settings.setValue("Title", c.Title);
        settings.setValue("MapProfile", c.MapProfile);
        settings.setValue("DefaultPointClass", c.DefaultPointClass);
        settings.setValue("GameExecutable", c.GameExecutable);
        settings.setValue("GameCommandLine", c.GameCommandLine);
        settings.setValue("GameBasedir", c.GameBasedir);
        settings.setValue("MapSourceFileDirectory", c.MapSourceFileDirectory);
        settings.setValue("ModelViewer", c.ModelViewer);
        settings.setValue("Enabled", true);
        settings.setValue("TextureFormat", 2);
        settings.setValue("TextureBrightness", 75);
        // Given as text, so the file holds 0.500 in the same form our own writer uses.
        settings.setValue("DefaultTextureScale", "0.500");
        settings.setValue("MapTool1", c.MapTool[1]);
        for (int i = 0; i < c.GameData.size(); ++i)
            settings.setValue(QString("GameData%1").arg(i), c.GameData[i]);
        settings.setValue("Parcel0", c.Parcel[0]);
    }
    QList<GameConfigValues> loaded;
    ASSERT_TRUE(file.load(theirs, &loaded));
    ASSERT_EQ(loaded.size(), 1);
    expectSame(loaded[0], c);
}

// Groups that were not read hold the user's text: saving never writes over them (a file written
// by hand, starting at "[Config1]", lost everything to the save at exit).
TEST_F(GameConfigFileTest, UnreadGroupsKeepTheUsersFile) {
    // Two hand-written files: in one, Config0's title line has no '=', so Config0 has no title and
    // neither group is read; the other starts at Config1, so Config0 is missing and nothing is
    // read.
    GameConfigValues fresh;
    fresh.Title = "New";
    for (const QByteArray& original :
         {QByteArray("[Config0]\nTitle \"Quake III\"\nGameBasedir=/q3\n[Config1]\nTitle=Other\n"),
          QByteArray("[Config1]\nTitle=OpenArena\nEnabled=true\nGameBasedir=/oa\n")}) {
        SCOPED_TRACE(original.constData());
        console.clear();
        EXPECT_TRUE(load(original).isEmpty());
        EXPECT_TRUE(console.contains(QString("KDKGameCfg.ini, line 1: group Config%1 not read")
                                         .arg(original.startsWith("[Config0]") ? 0 : 1)));
        // Two saves with different lists both leave the bytes untouched and make no .bak, and only
        // one "not saved" message is printed across both.
        ASSERT_TRUE(file.save(path(), {fresh}));
        ASSERT_TRUE(file.save(path(), {fresh, fresh}));
        EXPECT_EQ(readText(path()), original);
        EXPECT_FALSE(QFile::exists(path() + ".bak"));
        // The message names every unread group: both groups for the first file, only Config1 for
        // the second.
        const QString kept =
            original.startsWith("[Config0]") ? "groups Config0, Config1 were" : "group Config1 was";
        EXPECT_EQ(console.lines.filter("not saved").size(), 1) << console.lines.join('\n').toStdString();
        EXPECT_TRUE(console.contains(
            QString("KDKGameCfg.ini not saved: %1 not read, so the file is kept as written").arg(kept)))
            << console.lines.join('\n').toStdString();
    }
    // Another file is written as usual.
    ASSERT_TRUE(file.save(folder.filePath("other.ini"), {fresh}));
    EXPECT_TRUE(readText(folder.filePath("other.ini")).contains("Title=New"));
}

// A file that could not be read at all (its open or a read failed) gives no configurations, and
// the configurations of the session are none of the file's: no save writes over it, nor over its
// ".bak", however many sessions meet the fault; the save says so once and the exit report names the
// file, the reason and what was not saved. A session that reads the file again saves as usual, and
// a file gone meanwhile holds nothing to lose.
TEST_F(GameConfigFileTest, AFileThatCouldNotBeReadIsNeverWrittenOver) {
    // original is the file the faulty sessions cannot read; olderCopy is an existing .bak that
    // must also stay as it is.
    const QByteArray original = "[Config0]\nTitle=Users\nGameBasedir=/q3\n";
    const QByteArray olderCopy = "[Config0]\nTitle=Older\n";
    GameConfigValues fresh;
    fresh.Title = "New";
    // The fault is aimed at this one path, so other files are untouched by it.
    const std::string file = path().toStdString();
    // The file's first look-up, open or read failed once, or every one of them.
    for (const SyscallKind kind : {SyscallKind::Stat, SyscallKind::Open, SyscallKind::Read})
        for (const int times : {1, 0}) {
            SCOPED_TRACE(std::string(SyscallKind_Name(kind)) + (times ? " failed once" : " failing"));
            writeText(original);
            {
                // The older copy is written with plain QFile, outside any fault, so it exists
                // before each session begins.
                QFile copy(path() + ".bak");
                ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
                copy.write(olderCopy);
            }
            // Two sessions in a row, each meeting the fault, each saving twice.
            for (int32_t session = 1; session <= 2; ++session) {
                // A fresh object for each session, so nothing from the previous session's load
                // carries over; the refusal comes only from this session's own failed load.
                cGameConfigFile configsFile;
                console.clear();
                QList<GameConfigValues> configs;
                {
                    // The fault lasts only for the load; both saves run with working system calls,
                    // so their refusal comes from the object's state alone.
                    const cSyscallFault failing(kind, EIO, file, times);
                    EXPECT_FALSE(configsFile.load(path(), &configs));
                }
                EXPECT_TRUE(configs.isEmpty());
                EXPECT_FALSE(configsFile.save(path(), {fresh}));
                EXPECT_FALSE(configsFile.save(path(), {fresh, fresh}));
                EXPECT_EQ(readText(path()), original) << "session " << session;
                EXPECT_EQ(readText(path() + ".bak"), olderCopy) << "session " << session;
                EXPECT_EQ(configsFile.keptFile(), path());
                // The reason is the system's message text for EIO.
                EXPECT_EQ(configsFile.keptReason(), "Input/output error");
                // Nothing is listed as failed, because the saves were refused rather than tried.
                EXPECT_TRUE(configsFile.failedFile().isEmpty());
                EXPECT_EQ(console.lines.filter("not saved").size(), 1)
                    << console.lines.join('\n').toStdString();
                EXPECT_TRUE(console.contains("KDKGameCfg.ini not saved: it could not be read (Input/output "
                                             "error), so the file is kept as it was; the game configurations "
                                             "of this session were not saved"))
                    << console.lines.join('\n').toStdString();
                FileWriteReport report;
                configsFile.reportTo(&report);
                EXPECT_EQ(report.unread.join('\n'),
                          path() + " (Input/output error): the file is kept as it was; the game "
                                   "configurations of this session were not saved");
                EXPECT_TRUE(report.failed.isEmpty());
            }
        }
    // Read whole again: saved as usual, the copy untouched (nothing was left unread).
    cGameConfigFile again;
    QList<GameConfigValues> configs;
    ASSERT_TRUE(again.load(path(), &configs));
    ASSERT_EQ(configs.size(), 1);
    EXPECT_TRUE(again.save(path(), {fresh}));
    EXPECT_TRUE(readText(path()).contains("Title=New"));
    EXPECT_TRUE(again.keptFile().isEmpty());
    EXPECT_EQ(readText(path() + ".bak"), olderCopy);
    // Unread, then gone before the save: the save writes it.
    writeText(original);
    // This object's load fails, but the file is removed before the save, so with nothing on disk
    // to protect, the save writes and succeeds.
    cGameConfigFile gone;
    {
        const cSyscallFault failing(SyscallKind::Open, EIO, file, 1);
        EXPECT_FALSE(gone.load(path(), &configs));
    }
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_TRUE(gone.save(path(), {fresh}));
    EXPECT_TRUE(readText(path()).contains("Title=New"));
}

// Everything else that could not be read (a bad line, an unknown key) is kept as a copy before the
// first save.
TEST_F(GameConfigFileTest, DamagedFileLeavesABackupBeforeTheFirstSave) {
    const QByteArray original = "[Config0]\nTitle=Kept\nbroken line\nBogus=1\n";
    EXPECT_EQ(load(original).size(), 1);
    EXPECT_TRUE(file.needsBackup());
    EXPECT_TRUE(console.contains("KDKGameCfg.ini, line 3: not a key=value line, skipped"));
    EXPECT_TRUE(console.contains("KDKGameCfg.ini, line 4: key Bogus of group Config0 not read"));

    GameConfigValues fresh;
    fresh.Title = "New";
    // The first save copies the old bytes to .bak before writing the new file.
    ASSERT_TRUE(file.save(path(), {fresh}));
    EXPECT_EQ(readText(path() + ".bak"), original);
    EXPECT_TRUE(readText(path()).contains("Title=New"));
    EXPECT_TRUE(console.contains(
        "KDKGameCfg.ini could not be read whole: the old file is kept as KDKGameCfg.ini.bak"));
    // Only the first save keeps a copy: the next one must not overwrite it with our own file.
    ASSERT_TRUE(file.save(path(), {fresh, fresh}));
    EXPECT_EQ(readText(path() + ".bak"), original);
}

// A copy kept as ".bak" that could not be made (its write or its rename failed) stops the save: the
// file keeps what it held, the only copy of what was not read, and nothing says it was kept.
TEST_F(GameConfigFileTest, ACopyThatCannotBeMadeStopsTheSave) {
    // Bogus=1 makes the load need a backup, so the save has to make the copy before touching the
    // file.
    const QByteArray original = "[Config0]\nTitle=Kept\nBogus=1\n";
    // Each fault hits the first matching call under the folder: the write of the copy, or its
    // rename to .bak.
    const struct {
        const char* title;
        SyscallKind kind;
    } faults[] = {{"the copy's write", SyscallKind::Write}, {"the copy's rename", SyscallKind::Rename}};
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.title);
        // Loaded again on each pass, so the second fault also starts with a backup pending.
        EXPECT_EQ(load(original).size(), 1);
        ASSERT_TRUE(file.needsBackup());
        console.clear();
        GameConfigValues fresh;
        fresh.Title = "New";
        bool saved = true;
        {
            // Limited to the folder and to one failure; failed() confirms the fault was actually
            // hit.
            const cSyscallFault failing(fault.kind, EIO, folder.path().toStdString(), 1);
            saved = file.save(path(), {fresh});
            EXPECT_EQ(failing.failed(), 1);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(readText(path()), original);
        // No .bak appears even when the copy's write worked and only its rename failed.
        EXPECT_FALSE(QFile::exists(path() + ".bak"));
        // failedFile names the copy, not the main file, because the copy is what could not be
        // made.
        EXPECT_EQ(file.failedFile(), path() + ".bak");
        EXPECT_EQ(file.failureReason(), "Input/output error");
        const QString told = console.lines.join('\n');
        EXPECT_TRUE(console.contains("can't keep a copy of KDKGameCfg.ini as KDKGameCfg.ini.bak "
                                     "(Input/output error): not saved"))
            << told.toStdString();
        EXPECT_FALSE(told.contains("the old file is kept")) << told.toStdString();
        EXPECT_FALSE(told.contains("was written")) << told.toStdString();
    }
}

// What the exit message lists: a file stays unconfirmed until a later write of that same file is
// confirmed. The copy kept as ".bak" is made once, so later saves leave it as the disk had it; a save
// whose write fails leaves the file as the unconfirmed write put it.
TEST_F(GameConfigFileTest, AFileStaysUnconfirmedUntilALaterWriteOfItIsConfirmed) {
    // Bogus=1 makes each load of this text need a backup.
    const QByteArray damaged = "[Config0]\nTitle=Kept\nBogus=1\n";
    // SaveUnconfirmed fails the folder sync, so save() still returns true but the write is not
    // confirmed; SaveFailing fails the write itself, so save() returns false.
    enum Step { SaveConfirmed, SaveUnconfirmed, SaveFailing, ReadDamagedAgain };
    const struct Case {
        const char* title;
        std::vector<Step> after; // the first save, whose copy and file are both unconfirmed
        // The expected report: whether .bak and the file appear under unconfirmed, and whether the
        // file appears under failed.
        bool copyListed, fileListed, fileFailed;
    } cases[] = {
        {"saved again, its folder unconfirmed again", {SaveUnconfirmed}, true, true, false},
        {"saved again and confirmed", {SaveConfirmed}, true, false, false},
        {"saved again, the write failing", {SaveFailing}, true, true, true},
        {"saved confirmed, then unconfirmed", {SaveConfirmed, SaveUnconfirmed}, true, true, false},
        {"read damaged again, the copy made again and confirmed",
         {ReadDamagedAgain, SaveConfirmed},
         false,
         false,
         false},
    };
    const std::string where = folder.path().toStdString();
    const auto entry = [](const QString& file) { return file + QStringLiteral(" (Input/output error)"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QFile::remove(path() + ".bak");
        // A fresh object for each case, so each report starts empty.
        file = cGameConfigFile();
        EXPECT_EQ(load(damaged).size(), 1);
        GameConfigValues fresh;
        fresh.Title = "New";
        // Every case begins with an unconfirmed save, which makes the .bak and writes the file
        // under a folder whose sync fails.
        std::vector<Step> steps{SaveUnconfirmed};
        steps.insert(steps.end(), c.after.begin(), c.after.end());
        for (const Step step : steps) {
            if (step == ReadDamagedAgain) {
                EXPECT_EQ(load(damaged).size(), 1);
            } else if (step == SaveConfirmed) {
                EXPECT_TRUE(file.save(path(), {fresh}));
            } else {
                const bool unconfirmed = step == SaveUnconfirmed;
                // No count is passed here; the check below only needs at least one matching call
                // to have been hit.
                const cSyscallFault failing(unconfirmed ? SyscallKind::FolderSync : SyscallKind::Write, EIO,
                                            where);
                EXPECT_EQ(file.save(path(), {fresh}), unconfirmed);
                EXPECT_GE(failing.failed(), 1);
            }
        }
        // The copy is made once for each load that needs it, so later saves leave it holding the
        // damaged text.
        EXPECT_EQ(readText(path() + ".bak"), damaged);
        FileWriteReport report;
        file.reportTo(&report);
        QStringList unconfirmed, failed;
        // In the last case the reload asks for a copy again and the confirmed save remakes .bak
        // and rewrites the file, so neither stays listed; .bak is listed in every other case.
        if (c.copyListed) unconfirmed << entry(path() + ".bak");
        if (c.fileListed) unconfirmed << entry(path());
        if (c.fileFailed) failed << entry(path());
        EXPECT_EQ(report.unconfirmed.join('\n').toStdString(), unconfirmed.join('\n').toStdString());
        EXPECT_EQ(report.failed.join('\n').toStdString(), failed.join('\n').toStdString());
    }
}

TEST_F(GameConfigFileTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    const QByteArray original = "[Config0]\nTitle=Kept\n";
    writeText(original);
    GameConfigValues c = awkward();
    // With the folder read-only, the save cannot create the files it needs.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    // An administrator may write anyway: then a file-size limit makes the write fail instead.
    const bool folderWritable = QFile(folder.filePath("probe")).open(QIODevice::WriteOnly);
    QFile::remove(folder.filePath("probe"));
    rlimit saved{};
    // Ignoring SIGXFSZ makes a write over the limit fail with an error rather than end the test
    // process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    if (folderWritable) {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    const bool saved_ok = file.save(path(), {c});
    // The limit, the signal handling and the permissions are restored before any check, so a
    // failing expectation leaves the process and folder usable.
    if (folderWritable) setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(readText(path()), original);
    bool reported = false;
    for (const QString& line : console.lines)
        reported = reported || line.contains("can't save KDKGameCfg.ini");
    EXPECT_TRUE(reported) << console.lines.join('\n').toStdString();
}

TEST_F(GameConfigFileTest, EscapesLikeTheSettingsClass) {
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"plain", "plain"},
        {"a;b", "\"a;b\""},
        {"a,b", "\"a,b\""},
        {" lead", "\" lead\""},
        {"q\"uote\\", "q\\\"uote\\\\"},
        {"@at", "@@at"},
        {"\x01"
         "2",
         "\\x1\\x32"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Ini_EscapeValue(QString::fromUtf8(c.value)), QByteArray(c.written));
        EXPECT_EQ(Ini_UnescapeValue(c.written), QString::fromUtf8(c.value));
    }
    // Blanks outside the quotes are dropped, and so are trailing blanks of unquoted text.
    EXPECT_EQ(Ini_UnescapeValue("  \"in quotes\"  "), "in quotes");
    EXPECT_EQ(Ini_UnescapeValue("trailing \t"), "trailing");
    EXPECT_EQ(Ini_UnescapeValue("@Invalid()"), "");
    // Octal \101 is 65, the code of A, and \x42 is the code of B; a bare \x with no digits adds
    // nothing.
    EXPECT_EQ(Ini_UnescapeValue("\\101\\x42\\x"), "AB");
    // A byte-order mark after an escape stays a character (found by the run-configuration harness).
    const QString mark = QStringLiteral("a") + QChar(0) + QChar(0xfeff) + QStringLiteral("b");
    EXPECT_EQ(Ini_UnescapeValue(Ini_EscapeValue(mark)), mark);
    EXPECT_EQ(Ini_UnescapeValue("a\\0\xef\xbb\xbf"
                                "b"),
              mark);
}

// An escape can name half of a surrogate pair, which has no UTF-8 form: it is written back as the
// same escape, so the value and the user's file survive a save (found by the game-configuration
// harness). Whole pairs, escaped or not, are written as UTF-8.
TEST_F(GameConfigFileTest, KeepsEscapedLoneSurrogates) {
    // 0xd800 is a high surrogate and 0xdc00 a low one; high then low together form U+10000.
    const QChar high(char16_t(0xd800)), low(char16_t(0xdc00));
    const struct {
        const char* written; // as found in the file
        QString value;
        // The bytes that save writes for this value.
        const char* rewritten;
    } cases[] = {
        {"a\\xd800", QStringLiteral("a") + high, "a\\xd800"},
        {"\\xdc00z", QString(low) + QStringLiteral("z"), "\\xdc00z"},
        {"\\xd800\\x31", QString(high) + QStringLiteral("1"), "\\xd800\\x31"},
        {"\\xdc00\\xd800", QString(low) + high, "\\xdc00\\xd800"},
        {"\\xd800\\xdc00", QString(high) + low, "\xf0\x90\x80\x80"},
        {"\xf0\x90\x80\x80", QString(high) + low, "\xf0\x90\x80\x80"},
    };
    // A lone half, or low before high, is written back as its \x escape, and the 1 after \xd800
    // stays escaped as \x31. High then low is a whole pair, so U+10000 is written as the four
    // UTF-8 bytes F0 90 80 80, whether the file held escapes or raw bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(Ini_UnescapeValue(c.written), c.value);
        EXPECT_EQ(Ini_EscapeValue(c.value), QByteArray(c.rewritten));
        // Escaping and then unescaping gives back the value in every case, even where the text in
        // the file changes form.
        EXPECT_EQ(Ini_UnescapeValue(Ini_EscapeValue(c.value)), c.value);
    }
}

} // namespace
