/*
 * Tests how the run commands for compiling and playing a map are built from a game configuration
 * and a map profile. SetUp creates a game folder with a blank in its path, an executable game
 * script and tool paths that carry their own switches. exportAt marks a map file in the RunContext
 * as the one to build. Before each build, expandVariables fills context fields such as mapName and
 * mapPathNoExt from it. RunMap_BuildNormalCommands works from per-stage choices and
 * RunMap_BuildExpertCommands from a RunConfig. Both return RunCommand lists with Prog, Args, the
 * split Arguments and a Stage, and they can collect notes about unset programs. The last tests
 * start the built commands through the real process paths and check the map's leak and portal
 * files.
 */
#include "dialogs/application/RunCommands.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "RunFixture.h"
#include "core/System.h"
#include "dialogs/application/ProcessRunner.h"

namespace {

// Holds one temporary game tree per test. The blank in "q 3" makes every path test quoting and
// argument splitting.
struct RunCommandsTest : ::testing::Test {
    void SetUp() override {
        base = QDir(dir.path()).filePath("q 3/baseq3");
        maps = base + "/maps";
        QDir().mkpath(maps);
        game = dir.filePath("q 3/quake3");
        // Creates the game program as an executable shell script, so $exedir can be canonicalised
        // and the game can be started.
        Run_WriteFile(game, "#!/bin/sh\n", true);
        config.MapTool[0] = "/opt/tools/csg";
        // The blank inside the BSP tool's folder and its trailing -meta check that a program path
        // is split from its own switches.
        config.MapTool[1] = "/opt/my tools/q3map2 -meta";
        config.MapTool[2] = "/opt/tools/vis";
        config.MapTool[3] = "/opt/tools/light";
        // The game executable carries a switch that has to reach the game ahead of the command
        // line.
        config.GameExecutable = game + " +set fs_game x";
        config.GameCommandLine = "+set developer 1";
        config.GameBasedir = base;
        context.config = &config;
        context.profile = &profile;
    }
    // Writes a placeholder map and makes it the context's current map; called again before each
    // build that relies on fresh map state.
    QString exportAt(const QString& path) {
        Run_WriteFile(path, "// map\n");
        RunMap_SetMapFile(context, path);
        return path;
    }
    // Flattens each command to Type|Prog|Args|FileCheck so a whole list compares in one assertion.
    static QStringList texts(const RunCommandList& list) {
        QStringList out;
        for (const auto& c : list)
            out << QStringLiteral("%1|%2|%3|%4").arg(c->Type).arg(c->Prog, c->Args, c->FileCheck);
        return out;
    }

    QTemporaryDir dir;
    QString base, maps, game;
    GameConfig config;
    MapProfileRecord profile = Run_Quake3Profile();
    RunContext context;
};

// Variable names match in any letter case and only as a whole word, so $filename and $file_2 stay
// as written. "$$" is not an escape. Each value goes in once and is not scanned again, and
// backslashes and trailing blanks are copied as they are.
TEST_F(RunCommandsTest, ExpandsEachVariableOnceInAnyCase) {
    exportAt(maps + "/dm1.map");
    config.GameModdir = "mod$moddir";
    // Back-references and a trailing blank in a tool path show that values are not treated as
    // replacement patterns.
    config.MapTool[3] = "\\1 \\\\ ";
    const struct {
        const char* text;
        QString expected;
    } cases[] = {
        {"$bspdir/$file.$bspext", maps + "/dm1.bsp"},
        {"$$file", "$$file"},
        {"$filename $file_2", "$filename $file_2"},
        {"$FILE", "dm1"},
        {"$file $file", "dm1 dm1"},
        {"$file$file", "dm1dm1"},
        {"no/variables", "no/variables"},
        {"$path|$ext|$gamedir", maps + "|map|" + base},
        {"$exedir", QFileInfo(game).canonicalPath()},
        {"$game_exe", config.GameExecutable},
        {"[$light_exe]", "[\\1 \\\\ ]"}, // inserted as it is: no back-references, blanks kept
        {"$moddir", "mod$moddir"},       // a value holding its own name goes in once
        {"$csg_exe$bsp_exe", "/opt/tools/csg/opt/my tools/q3map2 -meta"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandVariables(context, c.text), c.expected) << c.text;
    // Expansion also records the map name and its path without extension in the context.
    EXPECT_EQ(context.mapName, "dm1");
    EXPECT_EQ(context.mapPathNoExt, maps + "/dm1");
}

// A missing configuration or profile is logged and the text is returned unexpanded, with no crash.
TEST_F(RunCommandsTest, WithoutConfigurationOrProfileTheTextStays) {
    cConsoleCapture console;
    RunContext none;
    EXPECT_EQ(expandVariables(none, "$file/x"), "$file/x");
    EXPECT_TRUE(console.contains("expandVariables: NULL config"));
    none.config = &config;
    EXPECT_EQ(expandVariables(none, "$file"), "$file");
    EXPECT_TRUE(console.contains("expandVariables: NULL profile"));
}

// A map outside the maps folder is first copied into the canonical maps folder and compiled there.
// A Special choice appends the profile's switch after the tool's own ones, and a No choice drops
// VIS. The game gets the executable's switches, then the configured command line, then +devmap
// with the map name.
TEST_F(RunCommandsTest, NormalModeCopiesAMapFromElsewhereIntoTheMapsFolder) {
    const QString source = exportAt(dir.filePath("src/dm1.map"));
    RunNormalChoices choices;
    for (bool& on : choices.toolEnabled)
        on = true;
    choices.tool[1] = RunToolChoice::Special;
    choices.tool[2] = RunToolChoice::No;
    const QString exeDir = QFileInfo(game).canonicalPath();
    const QString canonicalMaps = QFileInfo(maps).canonicalFilePath();
    // Expected order: change to the game folder, copy, CSG, BSP, LIGHT, change to the executable's
    // folder, game.
    EXPECT_EQ(
        texts(RunMap_BuildNormalCommands(context, choices)),
        QStringList(
            {"2||" + base + "|",
             QStringLiteral("3|%1|%2/dm1.map|").arg(QFileInfo(source).canonicalFilePath(), canonicalMaps),
             "1|/opt/tools/csg|\"" + canonicalMaps + "/dm1\"|",
             "1|/opt/my tools/q3map2|-meta -onlyents \"" + canonicalMaps + "/dm1\"|",
             "1|/opt/tools/light|\"" + canonicalMaps + "/dm1\"|", "2||" + exeDir + "|",
             "0|" + game + "|+set fs_game x +set developer 1 +devmap dm1|"}));
}

// Checks how the list length and the copy step follow from the stage choices and from where the
// map is.
TEST_F(RunCommandsTest, NormalModeChoices) {
    RunNormalChoices all;
    for (bool& on : all.toolEnabled)
        on = true;
    // A map in the maps folder is compiled where it is.
    exportAt(maps + "/dm1.map");
    RunCommandList list = RunMap_BuildNormalCommands(context, all);
    // Change directory, four tools, change directory, game: the copy step is absent.
    ASSERT_EQ(list.size(), 7);
    EXPECT_EQ(list[1]->Args, "\"" + QFileInfo(maps).canonicalFilePath() + "/dm1\"");

    // No VIS path, no game run, an empty command line.
    RunNormalChoices noVis = all;
    noVis.toolEnabled[2] = false;
    noVis.dontRunGame = true;
    exportAt(maps + "/dm1.map");
    list = RunMap_BuildNormalCommands(context, noVis);
    // VIS and the final directory change and game are gone, leaving the first change directory and
    // three tools.
    ASSERT_EQ(list.size(), 4);
    for (const auto& c : list)
        EXPECT_NE(c->Prog, "/opt/tools/vis");
    config.GameCommandLine.clear();
    config.GameExecutable = game;
    exportAt(maps + "/dm1.map");
    list = RunMap_BuildNormalCommands(context, all);
    // The game's arguments are just +devmap and the name once the executable has no switches and
    // the command line is empty.
    EXPECT_EQ(list.last()->Args, "+devmap dm1");

    // Letter case names another folder here: the map is copied.
    QDir().mkpath(dir.filePath("q 3/BASEQ3/maps"));
    exportAt(dir.filePath("q 3/BASEQ3/maps/dm1.map"));
    list = RunMap_BuildNormalCommands(context, all);
    EXPECT_EQ(list[1]->Type, RUNCMD_COPY);

    // Without a maps folder the copy goes below the game folder (which it makes), never to "/".
    QDir(maps).removeRecursively();
    exportAt(dir.filePath("src/dm1.map"));
    list = RunMap_BuildNormalCommands(context, all);
    ASSERT_EQ(list[1]->Type, RUNCMD_COPY);
    EXPECT_EQ(list[1]->Args, maps + "/dm1.map");
    EXPECT_EQ(context.mapPathNoExt, maps + "/dm1");

    // Without a profile the switches are empty.
    context.profile = nullptr;
    RunNormalChoices special = all;
    special.tool[3] = RunToolChoice::Special;
    list = RunMap_BuildNormalCommands(context, special);
    EXPECT_EQ(list[5]->Args, "\"" + maps + "/dm1\"");
}

// A configuration without any compile stage, or without the game's program, is noted with where
// to set them, in both modes; a stage left empty while others are set (Quake III has no CSG), a
// stage the user chose not to run, or the game with "Don't run the game", is no such case.
TEST_F(RunCommandsTest, UnsetProgramsAreNoted) {
    // CSG is unset, VIS holds only blanks, LIGHT is chosen off and the game program is unset,
    // which leaves BSP as the only stage that runs.
    exportAt(maps + "/dm1.map");
    config.Title = "OpenArena";
    config.MapTool[0].clear();
    config.MapTool[2] = "  ";
    config.GameExecutable.clear();
    RunNormalChoices choices;
    for (bool& on : choices.toolEnabled)
        on = true;
    choices.toolEnabled[0] = false; // as the dialog shows a stage without a path
    choices.tool[3] = RunToolChoice::No;
    const QString stages = RunMap_UnsetProgramNote(RunProgram::CompileStages, "OpenArena");
    const QString game = RunMap_UnsetProgramNote(RunProgram::Game, "OpenArena");
    EXPECT_EQ(stages,
              "* No compile stage ran: the game configuration \"OpenArena\" names no CSG, BSP, VIS or "
              "LIGHT program.\n  Set them in Tools > Options... > Game Profiles > Build Programs.\n");
    EXPECT_EQ(game, "* The game was not started: the game configuration \"OpenArena\" names no game "
                    "program.\n  Set it in Tools > Options... > Game Profiles > Directories > Game "
                    "Executable.\n");
    QStringList notes;
    RunCommandList list = RunMap_BuildNormalCommands(context, choices, &notes);
    // The game note appears alone because BSP ran; the blank VIS path is skipped silently.
    ASSERT_EQ(list.size(), 2); // the change of directory and BSP
    EXPECT_EQ(list[1]->Prog, "/opt/my tools/q3map2");
    EXPECT_EQ(notes, QStringList{game});
    // With "Don't run the game" the unset game program is not noted.
    choices.dontRunGame = true;
    notes.clear();
    RunMap_BuildNormalCommands(context, choices, &notes);
    EXPECT_EQ(notes, QStringList());

    // Expert mode: the commands left out because the program their variable names is unset.
    RunConfig custom;
    // Two game commands, in two letter cases, produce a single game note. The CSG command is
    // dropped because its program is unset.
    for (const char* prog : {"$csg_exe", "$game_exe -x", "$GAME_EXE", "$bsp_exe", "$light_exe"}) {
        auto command = std::make_shared<RunCommand>();
        command->Type = RUNCMD_PROCESS_WINDOW;
        command->Flags = RUNCMD_ENABLED;
        command->Prog = prog;
        custom.Commands.append(command);
    }
    notes.clear();
    EXPECT_EQ(RunMap_BuildExpertCommands(context, &custom, &notes).size(), 2); // BSP and LIGHT
    EXPECT_EQ(notes, QStringList{game});
    // Clearing every tool leaves no command at all, and both notes are given, in the same order as
    // in normal mode.
    for (QString& tool : config.MapTool)
        tool.clear();
    notes.clear();
    EXPECT_TRUE(RunMap_BuildExpertCommands(context, &custom, &notes).isEmpty());
    EXPECT_EQ(notes, QStringList({stages, game}));
    notes.clear();
    choices.dontRunGame = false;
    RunMap_BuildNormalCommands(context, choices, &notes);
    EXPECT_EQ(notes, QStringList({stages, game}));
}

// The tools' switches name the game folder and the map through variables, each one argument
// however many blanks it holds; $path is the maps folder the copy is compiled in.
TEST_F(RunCommandsTest, NormalModeExpandsTheToolsSwitches) {
    // The map lives outside the maps folder, so $path and the map argument must name the canonical
    // maps folder of the copy.
    exportAt(dir.filePath("src/dm1.map"));
    config.MapTool[1] = "/opt/my tools/q3map2 -fs_basepath $gamedir/.. -fs_game baseoa -meta";
    config.MapTool[3] = "/opt/tools/light -srf $path/$file.srf -light";
    RunNormalChoices all;
    for (bool& on : all.toolEnabled)
        on = true;
    all.dontRunGame = true;
    const QString canonicalMaps = QFileInfo(maps).canonicalFilePath();
    const RunCommandList list = RunMap_BuildNormalCommands(context, all);
    // Change directory, copy and four tools; the game is not run.
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list[3]->Prog, "/opt/my tools/q3map2");
    // The expanded $gamedir keeps its blank yet stays one argument. The map comes last as a plain
    // argument without quotes.
    EXPECT_EQ(list[3]->Arguments, QStringList({"-fs_basepath", base + "/..", "-fs_game", "baseoa", "-meta",
                                               canonicalMaps + "/dm1"}));
    EXPECT_EQ(list[5]->Arguments,
              QStringList({"-srf", canonicalMaps + "/dm1.srf", "-light", canonicalMaps + "/dm1"}));
}

// The default expert configuration yields seven commands from this setup. Its game line uses its
// own switches, and the configured command line is not added. Here the map paths are the maps
// folder as given, not its canonical form.
TEST_F(RunCommandsTest, ExpertModeExpandsTheEnabledCommands) {
    exportAt(maps + "/dm1.map");
    const std::shared_ptr<RunConfig> defaults = RunCfg_MakeDefault();
    const QString exeDir = QFileInfo(game).canonicalPath();
    EXPECT_EQ(
        texts(RunMap_BuildExpertCommands(context, defaults.get())),
        QStringList({"2||" + base + "|", "1|/opt/tools/csg|\"" + maps + "/dm1\"|",
                     "1|/opt/my tools/q3map2|-meta \"" + maps + "/dm1\"|",
                     "1|/opt/tools/vis|\"" + maps + "/dm1\"|", "1|/opt/tools/light|\"" + maps + "/dm1\"|",
                     "2||" + exeDir + "|", "0|" + game + "|+set fs_game x -console -dev +map dm1|"}));

    // Two files that differ only by case must both exist for the rename below to name two separate
    // files.
    Run_WriteFile(maps + "/Dm1.bsp", "x");
    Run_WriteFile(maps + "/dm1.bsp", "x");
    RunConfig mixed;
    // Each row checks one rule for expert commands, as the trailing remarks say. A copy onto the
    // same file through "./" is dropped. A file check without RUNCMD_CHECK_FILE is emptied while
    // the other flag bits stay.
    for (const RunCommand& c : std::initializer_list<RunCommand>{
             {RUNCMD_RUN, RUNCMD_ENABLED, "", "-x", "", {}, {}},             // no program: left out
             {RUNCMD_CHANGE_DIR, RUNCMD_ENABLED, "", "$moddir", "", {}, {}}, // stays, empty
             {RUNCMD_RUN, 0, "/bin/true", "", "", {}, {}},                   // disabled
             {RUNCMD_COPY, RUNCMD_ENABLED, "$bspdir/$file.bsp", "$bspdir/./dm1.bsp", "", {}, {}}, // same file
             {RUNCMD_RENAME, RUNCMD_ENABLED, "$bspdir/Dm1.bsp", "$bspdir/dm1.bsp", "", {}, {}},   // two files
                                                                                                  // here
             {RUNCMD_RUN_WAIT, RUNCMD_ENABLED | 4, "/bin/true", "", "$file", {}, {}}, // no check: no file
             {RUNCMD_DELETE,
              RUNCMD_ENABLED | RUNCMD_CHECK_FILE,
              "",
              "$file.prt",
              "$bspdir/$file.$bspext",
              {},
              {}}})
        mixed.Commands.append(std::make_shared<RunCommand>(c));
    // Only four commands remain: the empty directory change, the rename, the wait run and the
    // delete with its expanded file check.
    EXPECT_EQ(texts(RunMap_BuildExpertCommands(context, &mixed)),
              QStringList({"2|||", "4|" + maps + "/Dm1.bsp|" + maps + "/dm1.bsp|", "6|/bin/true||",
                           "5||dm1.prt|" + maps + "/dm1.bsp"}));
    EXPECT_EQ(RunMap_BuildExpertCommands(context, &mixed)[2]->Flags, RUNCMD_ENABLED | 4);
    // A null configuration builds nothing.
    EXPECT_TRUE(RunMap_BuildExpertCommands(context, nullptr).isEmpty());
}

// The stage an expert command runs, which a failure names: the stage of the program variable it
// names, or the stage a single compiler is told to run by its first argument.
TEST_F(RunCommandsTest, ExpertCommandsAreNamedByTheStageTheyRun) {
    // Stage comes from the program variable. For $bsp_exe, a first switch of -vis or -light, taken
    // from the command or its arguments, names that stage instead. When the tool's own switch or
    // any other switch comes first, the stage stays BSP. A literal program path or the game has no
    // stage.
    exportAt(maps + "/dm1.map");
    const struct {
        const char* bspTool;
        const char* prog;
        const char* args;
        const char* stage;
    } cases[] = {
        {"/opt/q3map2", "$vis_exe", "$bspdir/$file", "VIS"},
        {"/opt/q3map2", "$bsp_exe", "$bspdir/$file", "BSP"},
        {"/opt/q3map2", "$bsp_exe -vis", "$bspdir/$file", "VIS"},
        {"/opt/q3map2", "$BSP_EXE -light -fast", "$bspdir/$file", "LIGHT"},
        {"/opt/q3map2", "$bsp_exe", "-light $bspdir/$file", "LIGHT"},
        // The tool's own switch comes first: the compiler runs the BSP stage.
        {"/opt/q3map2 -meta", "$bsp_exe -vis", "$bspdir/$file", "BSP"},
        {"/opt/q3map2", "$bsp_exe -fast -vis", "$bspdir/$file", "BSP"},
        {"/opt/q3map2", "/opt/q3map2 -vis", "$bspdir/$file", ""},
        {"/opt/q3map2", "$game_exe", "+map $file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prog) + " " + c.args);
        config.MapTool[1] = c.bspTool;
        RunConfig custom;
        custom.Commands.append(std::make_shared<RunCommand>(
            RunCommand{RUNCMD_PROCESS_WINDOW, RUNCMD_ENABLED, c.prog, c.args, "", {}, {}}));
        const RunCommandList built = RunMap_BuildExpertCommands(context, &custom);
        ASSERT_EQ(built.size(), 1);
        EXPECT_EQ(built[0]->Stage, QLatin1String(c.stage));
    }
}

// Map names and values holding quotes, blanks, shell and game syntax: each reaches the tools and
// the game as exactly one argument, in normal and in expert mode, through the real start paths.
TEST_F(RunCommandsTest, NamesAndValuesReachTheProgramsAsSingleArguments) {
    // The dump script writes each argument it receives on its own line into a file named after
    // itself. That shows exactly how the arguments arrived.
    const QString dump = dir.filePath("q 3/dump");
    Run_WriteFile(dump, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n", true);
    // Reads and deletes the dump; the line after the final newline is empty and is dropped.
    auto dumped = [&] {
        const QStringList lines = QString::fromUtf8(Run_ReadFile(dump + ".args")).split('\n');
        QFile::remove(dump + ".args");
        return lines.mid(0, lines.size() - 1);
    };
    config.MapTool[1] = dump + " -meta";
    config.GameExecutable = dump + " +set fs_game x";
    RunNormalChoices all;
    for (bool& on : all.toolEnabled)
        on = true;
    const QString canonicalMaps = QFileInfo(maps).canonicalFilePath();
    const QStringList gameFront = {"+set", "fs_game", "x", "+set", "developer", "1", "+devmap"};
    // Names with quotes, blanks, shell characters and leading - or + must each stay one argument
    // and must never be read as switches or expanded again.
    for (const char* name : {"inj\" \"-bogus", "odd name's (1)", "dm1 +exec x", "-bogus", "+exec x",
                             "a;b$c`d`", "$file", "back\\slash"}) {
        SCOPED_TRACE(name);
        exportAt(maps + "/" + name + ".map");
        const RunCommandList normal = RunMap_BuildNormalCommands(context, all);
        ASSERT_EQ(normal.size(), 7);
        EXPECT_EQ(normal[2]->Arguments, QStringList({"-meta", canonicalMaps + "/" + name}));
        EXPECT_EQ(normal[6]->Arguments, gameFront + QStringList{name});
        // Started as the run starts them: the tool in the process runner, the game spawned.
        EXPECT_TRUE(cProcessRunner(normal[2]->Prog, normal[2]->Arguments, normal[2]->Args, nullptr).run());
        EXPECT_EQ(dumped(), QStringList({"-meta", canonicalMaps + "/" + name}));
        ASSERT_TRUE(Sys_Spawn(normal[6]->Prog, normal[6]->Arguments, true));
        EXPECT_EQ(dumped(), gameFront + QStringList{name});

        exportAt(maps + "/" + name + ".map");
        const RunCommandList expert = RunMap_BuildExpertCommands(context, RunCfg_MakeDefault().get());
        ASSERT_EQ(expert.size(), 7);
        // Entries 1 to 4 are the four tools, each ending with the map path without extension.
        for (int tool = 1; tool <= 4; ++tool)
            EXPECT_EQ(expert[tool]->Arguments.last(), maps + "/" + name) << tool;
        EXPECT_EQ(expert[6]->Arguments,
                  QStringList({"+set", "fs_game", "x", "-console", "-dev", "+map", QString(name)}));
    }

    // Variables never split, in switches or arguments, quoted or not; a quoted "" stays an argument,
    // a variable that expands to nothing goes.
    exportAt(maps + "/dm1.map");
    // A value that holds quotes, blanks and a leading dash must still expand to one argument.
    config.GameModdir = "mod \"x\" -y";
    RunConfig custom;
    custom.Commands.append(std::make_shared<RunCommand>(RunCommand{RUNCMD_RUN_WAIT,
                                                                   RUNCMD_ENABLED,
                                                                   "$bsp_exe -fs $moddir",
                                                                   "\"$path/$file.map\" $ext \"\" -v$ext",
                                                                   "",
                                                                   {},
                                                                   {}}));
    const RunCommandList built = RunMap_BuildExpertCommands(context, &custom);
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(built[0]->Prog, dump);
    // The quoted "" stays an empty argument, and -v$ext joins into one word. The Args text shows
    // the same list with quotes and escaped quotes.
    const QStringList expected = {"-meta", "-fs", "mod \"x\" -y", maps + "/dm1.map", "map", "", "-vmap"};
    EXPECT_EQ(built[0]->Arguments, expected);
    EXPECT_EQ(built[0]->Args, "-meta -fs \"mod \\\"x\\\" -y\" \"" + maps + "/dm1.map\" map \"\" -vmap");
    ASSERT_TRUE(Sys_Spawn(built[0]->Prog, built[0]->Arguments, true));
    EXPECT_EQ(dumped(), expected);
    config.GameModdir.clear();
    // An empty $moddir expands to nothing and produces no argument.
    custom.Commands[0]->Args = "$moddir x";
    EXPECT_EQ(RunMap_BuildExpertCommands(context, &custom)[0]->Arguments, QStringList({"-meta", "-fs", "x"}));
}

// RunMap_FindPointFile returns 0 when there is no leak file, 1 for a non-empty .lin and 2 for a
// .pts; the .lin is preferred once it has content. RunMap_RemoveStaleFiles always removes the leak
// files, and removes the portal file only when its flag is true.
TEST_F(RunCommandsTest, LeakAndPortalFilesAroundARun) {
    exportAt(maps + "/dm1.map");
    QString path;
    EXPECT_EQ(RunMap_FindPointFile(context, &path), 0);
    EXPECT_TRUE(path.isEmpty());
    Run_WriteFile(maps + "/dm1.lin", "");
    Run_WriteFile(maps + "/dm1.pts", "1 2 3\n");
    Run_WriteFile(maps + "/dm1.prt", "PRT1\n");
    EXPECT_EQ(RunMap_FindPointFile(context, &path), 2); // an empty ".lin" does not count
    EXPECT_EQ(path, maps + "/dm1.pts");
    Run_WriteFile(maps + "/dm1.lin", "1 2 3\n");
    EXPECT_EQ(RunMap_FindPointFile(context, &path), 1);
    EXPECT_EQ(path, maps + "/dm1.lin");
    EXPECT_TRUE(RunMap_FindPortalFile(context, &path));
    EXPECT_EQ(path, maps + "/dm1.prt");

    RunMap_RemoveStaleFiles(context, false);
    EXPECT_FALSE(QFile::exists(maps + "/dm1.lin") || QFile::exists(maps + "/dm1.pts"));
    EXPECT_TRUE(QFile::exists(maps + "/dm1.prt"));
    RunMap_RemoveStaleFiles(context, true);
    EXPECT_FALSE(RunMap_FindPortalFile(context, &path));
    EXPECT_TRUE(path.isEmpty());
}

} // namespace
