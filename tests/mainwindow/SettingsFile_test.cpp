#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <optional>

#include "ConsoleCapture.h"
#include "FileSizeLimit.h"
#include "SyscallFault.h"
#include "SettingsFileFixture.h"
#include "WindowFixture.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SettingsFile.h"
#include "render/ColorScheme.h"

TEST_F(SettingsFileTest, DefaultsAreWrittenInTheirTextFormsAndFileOrder) {
    window->setDefaultSettings();
    ASSERT_TRUE(window->writeSettings());
    const QByteArray text = readUserFile();
    struct Case {
        const char* group;
        const char* key;
        QString text;
    } cases[] = {
        {"General", "UndoLevels", "50"},
        {"General", "MapVertexRoundEps", "0.01000000"},
        {"General", "IndependentWindows", "false"},
        {"General", "CreateDefaultWindows", "true"},
        {"General", "CurrentColorScheme", "0"},
        {"View3D", "MinAlphaValue", "51"},
        {"View", "DistanceGridUV", "1024"},
        {"View2D", "GridDefaultSize", "32"},
        {"Autosave", "AutosaveDir", QDir::toNativeSeparators(QDir::homePath()) + "/Z.A.R.V.Autosave"},
        {"PasteSpecial", "NumCopies", "1"},
        {"EntityReport", "ClassFilter", ""},
        {"RecentFiles", "RecentFile1", "<absent>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineOf(text, c.group, c.key), c.text) << c.group << "/" << c.key;
    EXPECT_EQ(QSettings(userFile(), QSettings::IniFormat).value("PasteSpecial/OffsetX").toFloat(), 0.0f);

    // Every key once, in the table's order (IgnoreMapExportInfo heads "Map").
    QList<QPair<QString, QString>> expected;
    for (const SettingKey& key : Settings_KeyTable())
        expected.append({QLatin1String(key.group), QLatin1String(key.key)});
    QList<QPair<QString, QString>> written = keysInOrder(text);
    written.removeIf([](const auto& k) { return k.first.startsWith("ColorScheme"); });
    EXPECT_EQ(written, expected);
}

TEST_F(SettingsFileTest, EveryKeyRoundTrips) {
    // Each member set away from its default survives a write and a read.
    MainSettings changed;
    int32_t n = 0;
    for (const SettingKey& key : Settings_KeyTable()) {
        ++n;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(changed.*member)>;
                if constexpr (std::is_same_v<T, bool>)
                    changed.*member = !(changed.*member);
                else if constexpr (std::is_same_v<T, int32_t>)
                    changed.*member = 100 + n;
                else if constexpr (std::is_same_v<T, float>)
                    changed.*member = key.form == SettingForm::Byte        ? 128.0f / 255.0f
                                      : key.form == SettingForm::FixedText ? 0.25f
                                                                           : 100.0f + n;
                else
                    changed.*member = QStringLiteral("text, %1 = \"é\"").arg(n);
            },
            key.member);
    }
    window->settings = changed;
    ASSERT_TRUE(window->writeSettings());
    window->setDefaultSettings();
    window->readSettings();
    for (const SettingKey& key : Settings_KeyTable()) {
        std::visit(
            [&](auto member) {
                if (QLatin1String(key.key) == QLatin1String("TextureQuality")) return;
                EXPECT_EQ(window->settings.*member, changed.*member) << key.key;
            },
            key.member);
    }
}

TEST_F(SettingsFileTest, ReadingAppliesBoundsAndConversions) {
    read("[General]\nUndoLevels=2\nSelectionBulletSize=0\nVertexToolBulletSize=3\nMapVertexRoundEps=0.001\n"
         "[View2D]\nGridDefaultSize=64\n[View3D]\nMinAlphaValue=128\nCameraFOV=200\n[View]\nDistanceGridUV="
         "512\n"
         "[Autosave]\nAutosaveDelay=0\nAutosaveDir=\n");
    const MainSettings& s = window->settings;
    EXPECT_EQ(s.UndoLevels, 5);
    EXPECT_EQ(s.SelectionBulletSize, 4);
    EXPECT_EQ(s.VertexToolBulletSize, 4);
    EXPECT_EQ(s.GridDefaultSize, 64);
    EXPECT_EQ(s.CurrentGridSize, 64);
    EXPECT_NEAR(s.MinAlphaValue, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(s.CameraFOV, 200);
    EXPECT_EQ(s.DistanceGridUV, 512.0f);
    EXPECT_EQ(s.AutosaveDelay, 0);
    EXPECT_EQ(s.AutosaveDir, QString());
    EXPECT_EQ(s.MaxWorldSize, 8192);
    ASSERT_TRUE(window->writeSettings());
    EXPECT_EQ(lineOf(readUserFile(), "General", "MapVertexRoundEps"), "0.00100000");

    read("[General]\nUndoLevels=1000\n");
    EXPECT_EQ(window->settings.UndoLevels, 1000);
    EXPECT_EQ(window->settings.AutosaveDir, MainSettings().AutosaveDir);
}

TEST_F(SettingsFileTest, EveryAlphaValueIsWrittenBackUnchanged) {
    for (int32_t value = 0; value <= 255; ++value) {
        read(QStringLiteral("[View3D]\nMinAlphaValue=%1\n").arg(value).toUtf8());
        ASSERT_TRUE(window->writeSettings());
        ASSERT_EQ(lineOf(readUserFile(), "View3D", "MinAlphaValue"), QString::number(value));
    }
}

TEST_F(SettingsFileTest, TextureQualityFollowsPhysicalMemory) {
    read("");
    EXPECT_GE(window->settings.TextureQuality, 1);
    EXPECT_LE(window->settings.TextureQuality, 5);
    EXPECT_TRUE(warned(QStringLiteral("Physical RAM: %1 MB").arg(Sys_PhysicalMemoryMB())));
    const std::pair<uint64_t, int32_t> table[] = {{0, 1},   {127, 1}, {128, 2},  {255, 2},  {256, 3},
                                                  {511, 3}, {512, 4}, {1023, 4}, {1024, 5}, {65536, 5}};
    for (const auto& [mb, quality] : table)
        EXPECT_EQ(Settings_TextureQualityForMemory(mb), quality) << mb;
    read("[General]\nTextureQuality=3\n");
    EXPECT_EQ(window->settings.TextureQuality, 3);
}

TEST_F(SettingsFileTest, RecentFilesCloseGapsAndDropStaleKeys) {
    const QString a = existingFile("a.map");
    const QString c = existingFile("c.map");
    read(QStringLiteral("[RecentFiles]\nRecentFile1=%1\nRecentFile2=\nRecentFile3=%2\n"
                        "RecentFile4=%3\n")
             .arg(a, c, folder.filePath("gone.map"))
             .toUtf8());
    EXPECT_EQ(window->recentFiles, (QStringList{a, c}));
    ASSERT_TRUE(window->writeSettings());
    const QByteArray text = readUserFile();
    EXPECT_EQ(lineOf(text, "RecentFiles", "RecentFile3"), "<absent>");
    window->readSettings();
    EXPECT_EQ(window->recentFiles, (QStringList{a, c}));

    // Ten entries: eight are kept.
    window->recentFiles.clear();
    for (int32_t i = 0; i < 10; ++i)
        window->recentFiles.append(existingFile(QStringLiteral("m%1.map").arg(i)));
    ASSERT_TRUE(window->writeSettings());
    EXPECT_EQ(lineOf(readUserFile(), "RecentFiles", "RecentFile8"), window->recentFiles[7]);
    EXPECT_EQ(lineOf(readUserFile(), "RecentFiles", "RecentFile9"), "<absent>");
}

TEST_F(SettingsFileTest, CheckedActionsFollowTheSettings) {
    for (const SettingAction& action : Settings_ActionTable())
        addAction(action.name);
    read("[View]\nHideMask=33\n[Tools]\nVertexToolRestrict=true\n");
    auto checked = [&](const char* name) {
        const QAction* action = Window_Action(*window, name);
        return action && action->isChecked();
    };
    EXPECT_TRUE(checked("ViewItems"));
    EXPECT_TRUE(checked("ViewCurves"));
    for (const char* name : {"ViewPaths", "ViewDetail", "ViewEntNames", "ViewUnknown"})
        EXPECT_FALSE(checked(name)) << name;
    EXPECT_FALSE(checked("ToolsVertexRes"));
    EXPECT_TRUE(checked("ToolsVertexCM")); // coplanar merge on by default, checked as its label says
    EXPECT_FALSE(checked("CurveSelect"));
    EXPECT_TRUE(checked("MapSnap"));
}

TEST_F(SettingsFileTest, MalformedInputKeepsDefaultsWithWarnings) {
    struct Case {
        QByteArray text;
        QString warning;
    } cases[] = {
        {"[View2D]\nGridHighlightStep=abc\n", "[View2D] GridHighlightStep = \"abc\" is not a valid value"},
        {"[View2D]\nGridHighlightStep=0\n", "[View2D] GridHighlightStep = \"0\" must be above 0"},
        {"[View2D]\nFixedDegreeRotation=0\n", "FixedDegreeRotation = \"0\" must be above 0"},
        {"[View2D]\nGridDefaultSize=-8\n", "GridDefaultSize = \"-8\" must be above 0"},
        {"[General]\nMaxWorldSize=0\n", "MaxWorldSize = \"0\" must be above 0"},
        {"[General]\nUndoEnabled=perhaps\n", "UndoEnabled = \"perhaps\" is not a valid value"},
        {"[View3D]\nMinAlphaValue=x\n", "MinAlphaValue = \"x\" is not a valid value"},
        {"[General]\nUndoLevels=70\njust some words\n", "KDKSettings.ini:3: malformed line ignored"},
    };
    for (const Case& c : cases) {
        console->clear();
        read(c.text);
        EXPECT_TRUE(warned(c.warning.toHtmlEscaped()))
            << c.text.constData() << console->lines.join("\n").toStdString();
        const MainSettings defaults;
        EXPECT_EQ(window->settings.GridHighlightStep, defaults.GridHighlightStep);
        EXPECT_EQ(window->settings.FixedDegreeRotation, defaults.FixedDegreeRotation);
        EXPECT_EQ(window->settings.GridDefaultSize, defaults.GridDefaultSize);
        EXPECT_EQ(window->settings.MaxWorldSize, defaults.MaxWorldSize);
        EXPECT_TRUE(window->settings.UndoEnabled);
        EXPECT_FLOAT_EQ(window->settings.MinAlphaValue, defaults.MinAlphaValue);
    }
    EXPECT_EQ(window->settings.UndoLevels, 70);
}

// A section header without its "]": the settings class files the keys under it in a section of
// the broken name, which a save would write into the section before. The header and its keys are
// named and left out, up to the next header; the keys before it and after that keep their values,
// and no junk section stays in the file.
TEST_F(SettingsFileTest, ABrokenSectionLineTakesItsKeysWithIt) {
    const struct {
        QByteArray text;
        int lineReported;
    } cases[] = {
        {"[General]\nUndoLevels=20\n[Broken\nSkipAdvertisement=2\n[View2D]\nGridDefaultSize=64\n", 3},
        {"[General]\r\nUndoLevels=20\r\n[Broken\r\nSkipAdvertisement=2\r\n[View2D]\r\nGridDefaultSize=64\r\n",
         3},
        {"[General]\nUndoLevels=20\n[\nSkipAdvertisement=2\n[View2D]\nGridDefaultSize=64\n", 3},
        // A value continued on the next line is no malformed line.
        {"[General]\nUndoLevels=20\nNote=a \\\n  "
         "b\n[Broken\nSkipAdvertisement=2\n[View2D]\nGridDefaultSize=64\n",
         5},
    };
    const MainSettings defaults;
    for (const auto& c : cases) {
        console->clear();
        read(c.text);
        for (int line : {c.lineReported, c.lineReported + 1})
            EXPECT_TRUE(warned(QStringLiteral("KDKSettings.ini:%1: malformed line ignored").arg(line)))
                << c.text.constData();
        EXPECT_EQ(window->settings.UndoLevels, 20) << c.text.constData();
        EXPECT_EQ(window->settings.SkipAdvertisement, defaults.SkipAdvertisement) << c.text.constData();
        EXPECT_EQ(window->settings.GridDefaultSize, 64) << c.text.constData();
        console->clear();
        ASSERT_TRUE(window->writeSettings());
        EXPECT_TRUE(warned(QStringLiteral("KDKSettings.ini:%1: malformed line dropped: SkipAdvertisement=2")
                               .arg(c.lineReported + 1)))
            << console->lines.join('\n').toStdString();
        const QByteArray written = readUserFile();
        EXPECT_FALSE(written.contains("Broken")) << written.constData();
        EXPECT_FALSE(written.contains("\n[\n")) << written.constData();
        EXPECT_FALSE(written.contains("SkipAdvertisement=2")) << written.constData();
        // Read again, the file gives the same values without a warning.
        console->clear();
        window->setDefaultSettings();
        window->readSettings();
        EXPECT_FALSE(warned(QStringLiteral("malformed"))) << written.constData();
        EXPECT_EQ(window->settings.UndoLevels, 20);
        EXPECT_EQ(window->settings.GridDefaultSize, 64);
    }
}

// The cleaned copy read in place of a file with a malformed line, cut short by a full disk, is not
// read: the keys past the cut would come back as defaults, and the next save would write those.
TEST_F(SettingsFileTest, ACleanedCopyCutShortIsNotRead) {
    QByteArray text = "[General]\n";
    for (int i = 0; text.size() < 3000; ++i)
        text += "Padding" + QByteArray::number(i) + "=some value kept as it was\n";
    text += "UndoLevels=20\n[Broken\n";
    writeUserFile(text);
    window->setDefaultSettings();
    {
        const cFileSizeLimit limit(1024);
        window->readSettings();
    }
    EXPECT_EQ(window->settings.UndoLevels, 20);
}

// A hand-edited line that the settings class reads otherwise than it looks would come back from it
// under another name, or not at all: the save drops it and names it, and the next save has nothing
// more to drop. Lines it reads as they look stay.
TEST_F(SettingsFileTest, ALineTheSettingsClassReadsOtherwiseIsDroppedByNameAndTheSaveGoesOn) {
    const struct {
        const char* what;
        QByteArray lines; // after "UndoLevels=20" on line 2
        QList<int> dropped;
    } cases[] = {
        {"\"#\" starts no comment: a line without \"=\"", "# a comment", {3}},
        {"a key named \"#\"", "#=1", {}},
        {"a \";\" starts a comment in the key", "Under;score=1", {3}},
        {"a key starting with \"/\"", "/Leading=1", {3}},
        {"a key ending with \"/\"", "Trailing/=1", {3}},
        {"a key with \"//\"", "Dou//ble=1", {3}},
        {"\"\\\" is \"/\"", "Back\\\\slash=1", {3}},
        {"\"%2F\" is \"/\"", "Esc%2Faped%2F=1", {3}},
        {"a key in group \"Sub\"", "Sub\\Key=1", {}},
        {"a group starting with \"/\", and its keys", "[/Group]\nKey=1", {3, 4}},
        {"a group ending with \"/\", and its keys", "[Group/]\nKey=1", {3, 4}},
        {"a group without a name, and its keys", "[]\nKey=1", {3, 4}},
        {"a group in a group", "[Gr/oup]\nKey=1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        read("[General]\nUndoLevels=20\n" + c.lines + "\n[View2D]\nGridDefaultSize=64\n");
        console->clear();
        if (!window->writeSettings()) {
            ADD_FAILURE() << "not saved: " << console->lines.join("\n").toStdString();
            continue;
        }
        const QList<QByteArray> lines = c.lines.split('\n');
        for (int line : c.dropped)
            EXPECT_TRUE(warned(QStringLiteral("%1:%2: malformed line dropped: %3")
                                   .arg(userFile())
                                   .arg(line)
                                   .arg(QString::fromUtf8(lines[line - 3]))
                                   .toHtmlEscaped()))
                << console->lines.join("\n").toStdString();
        EXPECT_EQ(warned(QStringLiteral("dropped")), !c.dropped.isEmpty());
        const QByteArray first = readUserFile();
        EXPECT_EQ(lineOf(first, "General", "UndoLevels"), "20");
        EXPECT_EQ(lineOf(first, "View2D", "GridDefaultSize"), "64");

        console->clear();
        window->setDefaultSettings();
        window->readSettings();
        ASSERT_TRUE(window->writeSettings());
        EXPECT_EQ(readUserFile(), first);
        EXPECT_FALSE(warned(QStringLiteral("malformed"))) << console->lines.join("\n").toStdString();
        QFile::remove(userFile());
    }
}

// A hand-edited file the settings class would read otherwise than it looks: each line it would
// misread, or not write back, is named; every setting after it keeps its value in what the program
// reads and in the saved file; and a second save writes the same bytes.
TEST_F(SettingsFileTest, AHandEditedFileKeepsOrNamesEveryLine) {
    const QByteArray later = "UndoLevels=20\n[View2D]\nGridDefaultSize=64\n";
    const struct {
        const char* what;
        QByteArray text;
        QStringList named; // "line: what: text"
        QByteArray gone;   // in the saved file no more
        const char* key = nullptr;
        const char* value = nullptr; // of a key kept as written
    } cases[] = {
        {"a stray quote would run the value on over the lines after",
         "[General]\nNote=\"a stray quote\n" + later,
         {"2: malformed line dropped: Note=\"a stray quote"},
         "stray"},
        {"a lone carriage return ends a line",
         "[General]\nNote=kept\rjust words\n" + later,
         {"2: malformed line dropped: just words"},
         "words",
         "Note",
         "kept"},
        {"a file of carriage returns alone is read line by line",
         QByteArray("[General]\nNote=\"a stray quote\n" + later).replace('\n', '\r'),
         {"2: malformed line dropped: Note=\"a stray quote"},
         "stray"},
        {"a \";\" cuts the value",
         "[General]\nServer=http://host:8080/a;b\n" + later,
         {"2: malformed line dropped: Server=http://host:8080/a;b"},
         "8080"},
        {"a \";\" within quotes is the value's",
         "[General]\nServer=\"http://host:8080/a;b\"\n" + later,
         {},
         "",
         "Server",
         "http://host:8080/a;b"},
        {"a byte order mark before the first header",
         "\xEF\xBB\xBF[View2D]\nGridDefaultSize=64\n[General]\nUndoLevels=20\n",
         {},
         "\xEF\xBB\xBF"},
        {"a backslash before a letter the settings class drops",
         "[General]\nDir=C:\\maps\\dm1\n" + later,
         {"2: malformed line dropped: Dir=C:\\maps\\dm1"},
         "dm1"},
        {"an escaped backslash at the end continues no line",
         "[General]\nDir=C:\\\\\n[Broken\nNote=x\n[General]\n" + later,
         {"3: malformed line dropped: [Broken", "4: malformed line dropped: Note=x"},
         "Broken",
         "Dir",
         "C:\\"},
        {"bytes that are not UTF-8",
         "[General]\nNote=caf\xE9\n" + later,
         {"2: malformed line dropped: Note=caf"},
         "caf"},
        {"a key set again later",
         "[General]\nUndoLevels=10\n[View2D]\nGridDefaultSize=64\n[General]\nUndoLevels=20\n",
         {"2: repeated key dropped: UndoLevels=10"},
         "UndoLevels=10"},
        {"a key filed by its name under another group",
         "[General]\nView2D\\GridDefaultSize=64\nUndoLevels=20\n",
         {},
         ""},
        // Sections are read in the order of their names: [View2D] after the top level.
        {"a key set again in a section read earlier",
         "[View2D]\nGridDefaultSize=64\n[General]\nView2D\\GridDefaultSize=32\nUndoLevels=20\n",
         {"4: repeated key dropped: View2D\\GridDefaultSize=32"},
         "GridDefaultSize=32"},
        {"a bad line does not carry the line after into its value",
         "[General]\nNote=\"a \\\n" + later,
         {"2: malformed line dropped: Note=\"a \\"},
         "Note="},
        {"a comment", "; set by hand\n[General]\n" + later, {"1: comment dropped: ; set by hand"}, "by hand"},
        // The settings class reads a header up to its "]": the keys after it stay in its section.
        {"a note after a section header",
         "[RecentFiles]\nRecentFile1=/maps/a.map\n[View2D] ; my "
         "grid\nGridDefaultSize=64\n[General]\nUndoLevels=20\n",
         {"3: text after the section name dropped: [View2D] ; my grid"},
         "my grid",
         "View2D/GridDefaultSize",
         "64"},
        {"words after a section header",
         "[General]\nUndoLevels=20\n[View2D] trailing\nGridDefaultSize=64\n",
         {"3: text after the section name dropped: [View2D] trailing"},
         "trailing"},
        {"a page break on a line of its own",
         "[General]\nUndoLevels=20\n\f\n[View2D]\nGridDefaultSize=64\n",
         {"3: malformed line dropped: <U+000C>"},
         "\f"},
        {"a vertical tab before a key is read as a space",
         "[General]\n\vNote=x\n" + later,
         {},
         "\v",
         "Note",
         "x"},
        {"a backslash ending a value would run it on over the key after",
         "[General]\nGamePath=D:\\\nUndoLevels=20\n[View2D]\nGridDefaultSize=64\n",
         {"2: malformed line dropped: GamePath=D:\\"},
         "GamePath"},
        {"a backslash ending a value would run it on over the header after",
         "[General]\nUndoLevels=20\nGamePath=D:\\\n[View2D]\nGridDefaultSize=64\n",
         {"3: malformed line dropped: GamePath=D:\\"},
         "GamePath"},
        {"an escaped lone surrogate",
         "[General]\nNote=\\xd800\n" + later,
         {"2: malformed line dropped: Note=\\xd800"},
         "Note"},
        // The settings class reads a byte order mark before a key as nothing, wherever it is.
        {"a byte order mark opening a later line that becomes the first kept",
         "just words\n\xEF\xBB\xBFNote=x\n[General]\n" + later,
         {"1: malformed line dropped: just words"},
         "words",
         "Note",
         "x"},
        {"a byte order mark before a later header takes the header's keys with it",
         "just words\n\xEF\xBB\xBF[View2D]\nGridDefaultSize=32\n[General]\n" + later,
         {"1: malformed line dropped: just words", "2: malformed line dropped: <U+FEFF>[View2D]",
          "3: malformed line dropped: GridDefaultSize=32"},
         "=32"},
        {"a sub-group header",
         "[View2D]\nGridDefaultSize=64\n[View2D\\Backup]\nGridDefaultSize=16\n[General]\nUndoLevels=20\n",
         {},
         "",
         "View2D/Backup/GridDefaultSize",
         "16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        read(c.text);
        EXPECT_EQ(window->settings.UndoLevels, 20);
        EXPECT_EQ(window->settings.GridDefaultSize, 64);
        console->clear();
        if (!window->writeSettings()) {
            ADD_FAILURE() << "not saved: " << console->lines.join("\n").toStdString();
            continue;
        }
        const QString all = console->lines.join("\n");
        for (const QString& named : c.named)
            EXPECT_TRUE(warned((userFile() + ':' + named).toHtmlEscaped())) << named.toStdString() << "\n"
                                                                            << all.toStdString();
        EXPECT_EQ(console->lines.filter(QStringLiteral("dropped")).size(), c.named.size())
            << all.toStdString();
        const QByteArray first = readUserFile();
        EXPECT_EQ(lineOf(first, "General", "UndoLevels"), "20");
        EXPECT_EQ(lineOf(first, "View2D", "GridDefaultSize"), "64");
        if (!c.gone.isEmpty()) {
            EXPECT_FALSE(first.contains(c.gone)) << first.constData();
        }
        if (c.key) {
            EXPECT_EQ(QSettings(userFile(), QSettings::IniFormat).value(c.key).toString(), c.value)
                << first.constData();
        }

        console->clear();
        window->setDefaultSettings();
        window->readSettings();
        EXPECT_EQ(window->settings.UndoLevels, 20);
        EXPECT_EQ(window->settings.GridDefaultSize, 64);
        ASSERT_TRUE(window->writeSettings());
        EXPECT_EQ(readUserFile(), first);
        EXPECT_TRUE(console->lines.filter(QStringLiteral("dropped")).isEmpty())
            << console->lines.join("\n").toStdString();
        QFile::remove(userFile());
    }
}

// Lines mixed at random of the characters the settings class reads specially: what is kept of them
// reads without a format error, swallows no line after them, and has nothing more to leave out.
TEST_F(SettingsFileTest, WhatIsKeptOfAnyLinesCostsNoLaterSetting) {
    const char alphabet[] = {'a', 'b', '=', '"', ';', '\\', '\r', '\n', '[',
                             ']', ' ', '/', '%', ',', '#',  'x',  '0'};
    uint32_t seed = 20240611;
    const auto random = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int32_t round = 0; round < 400; ++round) {
        QByteArray lines;
        for (uint32_t i = random(48); i > 0; --i)
            lines += alphabet[random(sizeof alphabet)];
        SCOPED_TRACE(QByteArray(lines).replace('\r', "<CR>").replace('\n', "<LF>").constData());
        const QByteArray text = "[General]\n" + lines + "\n\n[General]\nLater=kept\n[Group]\nOther=1\n";
        const QByteArray kept = Settings_WithoutMalformedLines(text, nullptr);
        // A name of its own each time: the settings class caches what it read by the file's name.
        const QString path = folder.filePath(QStringLiteral("kept%1.ini").arg(round));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(kept);
        }
        {
            QSettings file(path, QSettings::IniFormat);
            EXPECT_EQ(file.status(), QSettings::NoError) << kept.constData();
            EXPECT_EQ(file.value("Later").toString(), "kept");
            EXPECT_EQ(file.value("Group/Other").toString(), "1");
        }
        EXPECT_EQ(Settings_WithoutMalformedLines(kept, nullptr), kept);
        QFile::remove(path);
    }
}

// The settings class keeps no reason when its own write of the scratch copy fails, nor is one kept
// when the read-back of that copy fails: the save names the system's, and the file stays as it was.
TEST_F(SettingsFileTest, AFailureOfTheSettingsClassNamesTheSystemsReason) {
    const struct {
        SyscallKind kind;
        int error;
        int skip; // calls that go through first
        const char* reason;
    } cases[] = {
        {SyscallKind::Write, ENOSPC, 0, "No space left on device"},
        // The copy's text read back to be put in place.
        {SyscallKind::Read, EIO, 0, "Input/output error"},
    };
    const QByteArray old = "[General]\nUndoLevels=20\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(SyscallKind_Name(c.kind));
        writeUserFile(old);
        std::optional<cSyscallFault> failing;
        const FileWriteResult saved = Settings_WriteWhole(userFile(), [&](QSettings& file) {
            file.setValue("UndoLevels", 30);
            // From here on, in the scratch copy's folder alone: the settings class writes its
            // file there, and the copy is read back there.
            failing.emplace(c.kind, c.error, QFileInfo(file.fileName()).absolutePath().toStdString(), 0,
                            c.skip);
        });
        EXPECT_FALSE(saved.placed());
        EXPECT_GE(failing ? failing->failed() : 0, 1);
        failing.reset();
        EXPECT_TRUE(saved.error.contains(QLatin1String(c.reason))) << saved.error.toStdString();
        EXPECT_EQ(readUserFile(), old);
        EXPECT_EQ(settingsFolderEntries(), QStringList{"KDKSettings.ini"});
    }
}

TEST_F(SettingsFileTest, BinaryGarbageGivesDefaultsAndLeavesGameConfigurations) {
    const QByteArray gameCfg = "[Config1]\nTitle=Kept\n";
    QDir().mkpath(folder.filePath("config/zarv"));
    {
        QFile file(folder.filePath("config/zarv/KDKGameCfg.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(gameCfg);
    }
    QByteArray garbage;
    uint32_t seed = 12345;
    for (int32_t i = 0; i < 4096; ++i) {
        seed = seed * 1664525u + 1013904223u;
        garbage += static_cast<char>(seed >> 24);
    }
    read(garbage);
    const MainSettings defaults;
    EXPECT_EQ(window->settings.UndoLevels, defaults.UndoLevels);
    EXPECT_EQ(window->settings.GridDefaultSize, defaults.GridDefaultSize);
    EXPECT_TRUE(warned("malformed line ignored"));
    QFile file(folder.filePath("config/zarv/KDKGameCfg.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), gameCfg);
}

TEST_F(SettingsFileTest, UnwritableFileWarnsAndStillSavesGameConfigurations) {
    QDir().mkpath(folder.filePath("config/zarv"));
    // A folder in place of the file: nothing can write it, whoever runs the test.
    QDir().mkpath(userFile());
    EXPECT_FALSE(window->writeSettings());
    EXPECT_TRUE(warned("Could not write the settings file"));
    EXPECT_TRUE(warned(userFile()));
    EXPECT_TRUE(QFile::exists(folder.filePath("config/zarv/KDKGameCfg.ini")));
}

// The scratch copy is made in the settings folder: with the system's temporary folder unusable the
// settings are saved, a failure names the settings folder's reason, and neither a save nor a failed
// one leaves a scratch behind; one a crash left is cleared by the next save.
TEST_F(SettingsFileTest, TheScratchCopyIsMadeInTheSettingsFolderAndNeverLeftThere) {
    // A plain file: no one can make anything in it.
    const QString unusable = existingFile("plain");
    setEnvironment("TMPDIR", unusable);
    writeUserFile("[General]\nUndoLevels=20\n");
    QString draft;
    const FileWriteResult written = Settings_WriteWhole(userFile(), [&](QSettings& file) {
        draft = file.fileName();
        file.setValue("UndoLevels", 30);
    });
    ASSERT_TRUE(written.confirmed()) << written.error.toStdString();
    EXPECT_TRUE(draft.startsWith(folder.filePath("config/zarv/"))) << draft.toStdString();
    EXPECT_EQ(lineOf(readUserFile(), "General", "UndoLevels"), "30");
    EXPECT_EQ(settingsFolderEntries(), QStringList{"KDKSettings.ini"});

    // As a crash in the middle of a save would leave it.
    QDir().mkpath(QFileInfo(draft).absolutePath());
    {
        QFile left(draft);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("[General]\nUndoLevels=30\n");
    }
    ASSERT_TRUE(window->writeSettings());
    EXPECT_EQ(settingsFolderEntries(), (QStringList{"KDKGameCfg.ini", "KDKSettings.ini"}));

    const QByteArray saved = readUserFile();
    {
        const cFileSizeLimit limit(saved.size() - 1);
        EXPECT_FALSE(window->writeSettings());
    }
    EXPECT_TRUE(warned(QStringLiteral("File too large"))) << console->lines.join("\n").toStdString();
    EXPECT_FALSE(warned(unusable)) << console->lines.join("\n").toStdString();
    EXPECT_EQ(readUserFile(), saved);
    EXPECT_EQ(settingsFolderEntries(), (QStringList{"KDKGameCfg.ini", "KDKSettings.ini"}));
}

// The settings class calls a write done that a file-size limit cut after a whole line: only the
// read-back of the scratch copy sees the keys missing, and the file stays as it was.
TEST_F(SettingsFileTest, AScratchCopyCutShortFailsTheSave) {
    constexpr int32_t kKeys = 50;
    constexpr qsizetype kLine = 36; // "k00=" and 31 letters
    const QByteArray old = "[General]\nk00=" + QByteArray(31, 'x') + '\n';
    writeUserFile(old);
    const auto write = [](QSettings& file) {
        for (int32_t i = 0; i < kKeys; ++i)
            file.setValue(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')),
                          QString(31, QLatin1Char('x')));
    };
    FileWriteResult saved;
    {
        // "[General]" and twenty of the fifty lines.
        const cFileSizeLimit limit(10 + 20 * kLine);
        saved = Settings_WriteWhole(userFile(), write);
    }
    EXPECT_FALSE(saved.placed());
    EXPECT_TRUE(saved.error.contains(QStringLiteral("File too large"))) << saved.error.toStdString();
    EXPECT_EQ(readUserFile(), old);
    EXPECT_EQ(settingsFolderEntries(), QStringList{"KDKSettings.ini"});

    saved = Settings_WriteWhole(userFile(), write);
    ASSERT_TRUE(saved.confirmed()) << saved.error.toStdString();
    EXPECT_EQ(QSettings(userFile(), QSettings::IniFormat).allKeys().size(), kKeys);
}

TEST_F(SettingsFileTest, NamedSchemesComeFromTheShippedCopyWhenTheUserFileHasNone) {
    const QByteArray scheme = "[ColorScheme1]\nTitle=Dark\n";
    {
        QFile shipped(folder.filePath("base/KDKSettings.ini"));
        ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
        shipped.write("[General]\nCurrentColorScheme=1\n" + scheme);
    }
    window->setDefaultSettings();
    window->readSettings();
    EXPECT_EQ(window->settings.CurrentColorScheme, 1);
    ASSERT_TRUE(window->writeSettings());
    // Second start: the user's file exists now but holds no named schemes.
    EXPECT_EQ(window->colorSchemeFile(), folder.filePath("base/KDKSettings.ini"));
    writeUserFile(readUserFile() + "\n" + scheme);
    EXPECT_EQ(window->colorSchemeFile(), userFile());
}

TEST(SettingsAutosave, IntervalIsAtLeastAMinuteAndDoesNotOverflow) {
    const std::pair<int32_t, int32_t> table[] = {{0, 60000},        {-5, 60000},         {1, 60000},
                                                 {5, 300000},       {35791, 2147460000}, {35792, INT_MAX},
                                                 {INT_MAX, INT_MAX}};
    for (const auto& [minutes, ms] : table)
        EXPECT_EQ(Settings_AutosaveIntervalMs(minutes), ms) << minutes;
}
