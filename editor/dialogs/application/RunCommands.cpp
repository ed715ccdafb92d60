/*
 * Turns a run configuration or the normal-mode choices into a RunCommandList of ready commands,
 * and locates the compilers' leak and portal files in the game's maps folder. Every builder reads
 * a RunContext, which RunMap_SetMapFile must have filled from the exported map's path beforehand.
 * expandVariables replaces the "$" names from the game configuration, the profile and those map
 * fields, and RunMap_ExpandArguments applies it one argument at a time so a value never splits or
 * merges arguments. Program commands keep their arguments as a list, with a display string built
 * by RunMap_ShowArguments beside it. Unset programs produce deduplicated notes instead of
 * commands.
 */
#include "dialogs/application/RunCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/Platform.h"
#include "core/System.h"
#include "gamedata/GameConfig.h"
#include "gamedata/PluginInterface.h"

namespace {

// The original tools took '\'-separated paths; here the platform's separator function decides.
QString nativeSeparators(const QString& text) {
    return Plat_PluginPath(text);
}

// The profile fields are fixed-size char arrays that may lack a terminator, so strnlen stops at
// size. With size 8, "abc" followed by zeros gives "abc", and eight non-zero bytes give all eight.
QString fixedText(const char* text, size_t size) {
    return QString::fromUtf8(text, qsizetype(strnlen(text, size)));
}

// A mod folder holding only blanks counts as unset, so the base folder is used; a set mod folder
// is returned untrimmed.
QString gameFolder(const GameConfig* config) {
    return config->GameModdir.trimmed().isEmpty() ? config->GameBasedir : config->GameModdir;
}

// The program part of a command line (the words before its switches).
QString programOf(const QString& line) {
    QString words, switches;
    Sys_SplitSwitches(line, words, switches);
    return words;
}

// canonicalPath is empty when the executable does not exist, so $exedir then expands to nothing
// and the normal mode falls back to the base folder.
QString exeDir(const GameConfig* config) {
    return QFileInfo(programOf(config->GameExecutable)).canonicalPath();
}

// A variable's name after anything but '$' and before anything but a letter, digit or '_'.
QRegularExpression variablePattern(const QString& name) {
    // The name is escaped and \w follows Unicode, so in "$path/$file.map" both names match, while
    // "$filename" and "$$file" match neither.
    return QRegularExpression(QStringLiteral("(?<!\\$)\\$%1(?!\\w)").arg(QRegularExpression::escape(name)),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
}

// One variable, in one pass from the captures: a value holding "\1" or its own name goes in as it is.
QString replaceVariable(const QString& text, const QString& name, const QString& value) {
    const QRegularExpression re = variablePattern(name);
    QString out;
    qsizetype last = 0;
    // The result is spliced from the gaps between matches, so the value is never read as a
    // replacement pattern and is never searched again here. With value "a$file", "$file.map"
    // becomes "a$file.map" and the call ends.
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += value;
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// Example: mod folder "mymod" and map "e1m1" with ".lin" give "mymod/maps/e1m1.lin", with only the
// folder part passed through the separator conversion.
QString mapsFolderFile(const RunContext& context, const char* suffix) {
    const QString dir = nativeSeparators(gameFolder(context.config) + QStringLiteral("/maps/"));
    return dir + context.mapName + QLatin1String(suffix);
}

// Directories and zero-length files both count as absent, so a compiler's empty leftover is not
// reported as a leak or portal file.
bool nonEmptyFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

// Flags, Stage, Arguments and FileCheck keep their defaults; callers set the ones they need.
std::shared_ptr<RunCommand> makeCommand(int32_t type, const QString& prog, const QString& args) {
    auto command = std::make_shared<RunCommand>();
    command->Type = type;
    command->Prog = prog;
    command->Args = args;
    return command;
}

// A command that starts a program with these arguments, each as it is.
std::shared_ptr<RunCommand> programCommand(int32_t type, const QString& prog, const QStringList& arguments) {
    // Args receives only the display text; the runner starts the program from Arguments, so
    // quoting in Args has no effect on what runs.
    auto command = makeCommand(type, prog, RunMap_ShowArguments(arguments));
    command->Arguments = arguments;
    return command;
}

// Indexes match MapTool and the variable names in stageNamed: 0 CSG, 1 BSP, 2 VIS, 3 LIGHT.
const char* const kStageNames[4] = {"CSG", "BSP", "VIS", "LIGHT"};

// The compile stage a command runs whose program words name a stage's program variable
// ("$vis_exe -fast"); empty for other commands. One compiler may run every stage, told which by its
// first argument ("$bsp_exe -vis" runs VIS): that argument names the stage when it is one.
QString stageNamed(const QString& words, const QStringList& arguments) {
    const char* const variables[4] = {"csg_exe", "bsp_exe", "vis_exe", "light_exe"};
    for (int stage = 0; stage < 4; ++stage) {
        // Stages are tried in order, and the first variable found in the words decides. With words
        // "$bsp_exe" and arguments ["-vis", "e1m1"] the result is "VIS"; with ["-v"] it is "BSP",
        // since "-v" names no stage and the comparison is exact and lower-case.
        if (!variablePattern(QLatin1String(variables[stage])).match(words).hasMatch()) continue;
        if (!arguments.isEmpty())
            for (const char* const name : kStageNames)
                if (arguments.first() == QLatin1Char('-') + QString::fromLatin1(name).toLower())
                    return QLatin1String(name);
        return QLatin1String(kStageNames[stage]);
    }
    return {};
}

bool startsProgram(int32_t type) {
    // The other types (change directory, copy, rename, delete) act on paths and never start
    // anything.
    return type == RUNCMD_RUN || type == RUNCMD_RUN_WAIT || type == RUNCMD_PROCESS_WINDOW;
}

void addNote(QStringList* notes, RunProgram program, const GameConfig* config) {
    if (!notes) return;
    const QString note = RunMap_UnsetProgramNote(program, config->Title);
    // A note is added only once, however many commands run into the same unset program.
    if (!notes->contains(note)) notes->append(note);
}

// No compile stage at all; a single one left empty is a choice (Quake III has no CSG stage).
bool noCompileStage(const GameConfig* config) {
    // Blank entries count as unset, so a configuration with four whitespace-only tools has no
    // compile stage.
    for (const QString& tool : config->MapTool)
        if (!tool.trimmed().isEmpty()) return false;
    return true;
}

// A command left out because the program its variable names is unset: the game, or any stage
// when none is set.
void noteUnsetPrograms(const GameConfig* config, const QString& text, QStringList* notes) {
    const auto names = [&](const char* variable) {
        return variablePattern(QLatin1String(variable)).match(text).hasMatch();
    };
    // Stage variables produce a note only when all four tools are unset; a single empty stage is
    // treated as deliberate.
    if (noCompileStage(config) &&
        (names("csg_exe") || names("bsp_exe") || names("vis_exe") || names("light_exe")))
        addNote(notes, RunProgram::CompileStages, config);
    if (config->GameExecutable.trimmed().isEmpty() && names("game_exe"))
        addNote(notes, RunProgram::Game, config);
}

} // namespace

QString expandVariables(const RunContext& context, const QString& text) {
    // Both pointers are checked first, because the variable table reads the profile's compiled
    // extension as well as the configuration.
    if (!context.config) {
        Sys_Error("expandVariables: NULL config");
        return text;
    }
    if (!context.profile) {
        Sys_Error("expandVariables: NULL profile");
        return text;
    }
    QString out = text;
    // Text without '$' skips the table but still goes through the separator conversion at the end.
    if (out.contains('$')) {
        const GameConfig* c = context.config;
        const QString extension =
            fixedText(context.profile->compiledExtension, sizeof context.profile->compiledExtension);
        // The variables are replaced one after another over the growing result. A value inserted
        // for an earlier name can therefore contain a later one and is expanded then: a tool path
        // holding "$path" takes the map folder. mid(1) drops the first character of the extension,
        // so ".bsp" gives "bsp".
        const std::pair<const char*, QString> variables[] = {
            {"csg_exe", c->MapTool[0]},   {"bsp_exe", c->MapTool[1]},      {"vis_exe", c->MapTool[2]},
            {"light_exe", c->MapTool[3]}, {"game_exe", c->GameExecutable}, {"gamedir", c->GameBasedir},
            {"moddir", c->GameModdir},    {"exedir", exeDir(c)},           {"path", context.mapDir},
            {"file", context.mapName},    {"ext", context.mapExt},         {"bspdir", context.bspDir},
            {"bspext", extension.mid(1)},
        };
        for (const auto& [name, value] : variables)
            out = replaceVariable(out, QLatin1String(name), value);
    }
    return nativeSeparators(out);
}

QStringList RunMap_ExpandArguments(const RunContext& context, const QString& text) {
    QStringList out;
    for (const QString& word : Sys_SplitArguments(text, QString())) {
        const QString argument = expandVariables(context, word);
        // An argument that expands to nothing is dropped unless the word itself was empty. With no
        // mod, "$moddir -x" gives ["-x"], while a quoted "" stays as one empty argument.
        if (!argument.isEmpty() || word.isEmpty()) out.append(argument);
    }
    return out;
}

QString RunMap_ShowArguments(const QStringList& arguments) {
    QStringList shown;
    // The loop variable is a copy, so quoting never changes the caller's list. Example: ["-game",
    // "my mod", ""] shows as -game "my mod" "".
    for (QString argument : arguments) {
        if (argument.isEmpty() || argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('"')))
            argument = QLatin1Char('"') + argument.replace(QLatin1Char('"'), QLatin1String("\\\"")) +
                       QLatin1Char('"');
        shown.append(argument);
    }
    return shown.join(QLatin1Char(' '));
}

void RunMap_SetMapFile(RunContext& context, const QString& path) {
    // completeBaseName removes only the last suffix: "e1m1.v2.map" gives name "e1m1.v2" and
    // extension "map". The folder is empty when the file does not exist.
    const QFileInfo info(path);
    context.mapDir = nativeSeparators(info.exists() ? info.canonicalPath() : QString());
    context.mapExt = info.suffix();
    context.mapName = info.completeBaseName();
    context.mapPathNoExt = context.mapDir + nativeSeparators(QStringLiteral("/")) + context.mapName;
    context.bspDir.clear();
    if (context.config) {
        const QString folder = gameFolder(context.config);
        // A blank game folder leaves bspDir blank instead of producing a bare "/maps".
        context.bspDir = folder.trimmed().isEmpty() ? folder : folder + QStringLiteral("/maps");
        context.bspDir = nativeSeparators(context.bspDir);
    }
}

bool RunMap_SameFile(const QString& a, const QString& b) {
    // Identical text counts as the same file even when it does not exist; canonicalFilePath is
    // empty for missing files, so two different missing paths are never the same.
    if (a == b) return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

RunCommandList RunMap_BuildExpertCommands(const RunContext& context, const RunConfig* config,
                                          QStringList* notes) {
    RunCommandList list;
    if (!config) return list;
    for (const auto& source : config->Commands) {
        if (!(source->Flags & RUNCMD_ENABLED)) continue;
        const QString expanded = expandVariables(context, source->Prog);
        // Change-directory and delete commands pass through with an empty path, and every other
        // empty command is dropped.
        if (expanded.trimmed().isEmpty() && source->Type != RUNCMD_CHANGE_DIR &&
            source->Type != RUNCMD_DELETE) {
            if (context.config && startsProgram(source->Type))
                noteUnsetPrograms(context.config, source->Prog, notes);
            continue;
        }
        std::shared_ptr<RunCommand> command;
        if (startsProgram(source->Type)) {
            // The program words are expanded first (a tool's variable brings its own switches);
            // every switch and argument after them is expanded word by word.
            QString words, switches, program, toolSwitches;
            // Prog is split before expansion so the configuration's own switches are expanded word
            // by word. The expanded program words are then split again. For example, a $bsp_exe
            // value of "q3map2 -meta" gives program "q3map2" with "-meta" as a tool switch.
            Sys_SplitSwitches(source->Prog, words, switches);
            Sys_SplitSwitches(expandVariables(context, words), program, toolSwitches);
            program = nativeSeparators(program.trimmed());
            // Switches after an unset program ("$bsp_exe -v") leave nothing to start.
            if (program.isEmpty()) {
                if (context.config) noteUnsetPrograms(context.config, words, notes);
                continue;
            }
            // The tool's switches are already expanded, so they are only split; expanding them
            // again would re-scan the values.
            QStringList arguments = Sys_SplitArguments(toolSwitches, program);
            arguments += RunMap_ExpandArguments(context, switches);
            arguments += RunMap_ExpandArguments(context, source->Args);
            command = programCommand(source->Type, program, arguments);
            // The stage is taken from the unexpanded words, where the stage variable is still
            // visible.
            command->Stage = stageNamed(words, arguments);
        } else {
            const QString path = nativeSeparators(expanded.trimmed());
            const QString other = nativeSeparators(expandVariables(context, source->Args).trimmed());
            // A copy or rename onto the same file is dropped because it has nothing to do.
            if ((source->Type == RUNCMD_COPY || source->Type == RUNCMD_RENAME) &&
                RunMap_SameFile(path, other))
                continue;
            command = makeCommand(source->Type, path, other);
        }
        command->Flags = source->Flags;
        // FileCheck is expanded only when the check flag is set; otherwise the command's default
        // is kept.
        if (source->Flags & RUNCMD_CHECK_FILE)
            command->FileCheck = expandVariables(context, source->FileCheck);
        list.append(command);
    }
    return list;
}

RunCommandList RunMap_BuildNormalCommands(RunContext& context, const RunNormalChoices& choices,
                                          QStringList* notes) {
    RunCommandList list;
    if (!context.config) return list;
    const GameConfig* c = context.config;
    const MapProfileRecord* profile = context.profile;
    const QString folder = gameFolder(c);
    // The first command always changes to the game folder, even when that folder is blank.
    list.append(makeCommand(RUNCMD_CHANGE_DIR, QString(), folder));

    // A missing maps folder stays a path below the game folder, so the copy fails with a message
    // instead of going to the file-system root.
    const QString cleaned = QDir::cleanPath(folder + QStringLiteral("/maps"));
    const QString canonical = QFileInfo(cleaned).canonicalFilePath();
    const QString mapsDir = nativeSeparators(canonical.isEmpty() ? cleaned : canonical);
    // The tools' own switches may name folders and the map ("-fs_basepath $gamedir/.."); there
    // $path is the folder of the copy they compile.
    RunContext tools = context;
    // When the map lies outside the maps folder, context.mapPathNoExt is moved to the copy, and
    // the caller sees that change. The tools' $path points there too, while context.mapDir keeps
    // the original folder.
    if (!RunMap_SameFile(context.mapDir, mapsDir)) {
        list.append(makeCommand(
            RUNCMD_COPY, QStringLiteral("%1.%2").arg(context.mapPathNoExt, context.mapExt),
            nativeSeparators(QStringLiteral("%1/%2.%3")).arg(mapsDir, context.mapName, context.mapExt)));
        context.mapPathNoExt = nativeSeparators(QStringLiteral("%1/%2")).arg(mapsDir, context.mapName);
        tools.mapDir = mapsDir;
    }

    const char* const switches[4] = {profile ? profile->csgSwitch : "", profile ? profile->bspSwitch : "",
                                     profile ? profile->visSwitch : "", profile ? profile->lightSwitch : ""};
    for (int tool = 0; tool < 4; ++tool) {
        // A tool is skipped when the dialog disables it, its configured path is blank, or its
        // choice is No.
        if (!choices.toolEnabled[tool] || c->MapTool[tool].trimmed().isEmpty() ||
            choices.tool[tool] == RunToolChoice::No)
            continue;
        QString prog, toolSwitches;
        Sys_SplitSwitches(c->MapTool[tool], prog, toolSwitches);
        // Each word expanded alone, as in expert mode: a value reaches the tool as one argument.
        QStringList arguments =
            profile ? RunMap_ExpandArguments(tools, toolSwitches) : Sys_SplitArguments(toolSwitches, prog);
        if (profile) prog = expandVariables(tools, prog);
        if (choices.tool[tool] == RunToolChoice::Special)
            arguments +=
                Sys_SplitArguments(fixedText(switches[tool], profile ? sizeof profile->csgSwitch : 1), prog);
        // The map path without its extension is always the last argument, after any special
        // switches.
        arguments.append(context.mapPathNoExt);
        auto command = programCommand(RUNCMD_PROCESS_WINDOW, prog, arguments);
        command->Stage = QLatin1String(kStageNames[tool]);
        list.append(command);
    }

    if (noCompileStage(c)) addNote(notes, RunProgram::CompileStages, c);
    if (c->GameExecutable.trimmed().isEmpty() && !choices.dontRunGame) addNote(notes, RunProgram::Game, c);
    if (!c->GameExecutable.trimmed().isEmpty() && !choices.dontRunGame) {
        const QString dir = exeDir(c);
        // When the executable cannot be resolved, exeDir is empty and the base folder is used as
        // the working directory.
        list.append(makeCommand(RUNCMD_CHANGE_DIR, QString(), dir.isEmpty() ? c->GameBasedir : dir));
        QString prog, gameSwitches;
        Sys_SplitSwitches(c->GameExecutable, prog, gameSwitches);
        const QString runSwitch =
            profile ? fixedText(profile->runSwitch, sizeof profile->runSwitch) : QString();
        QStringList arguments = Sys_SplitArguments(gameSwitches, prog);
        arguments += Sys_SplitArguments(c->GameCommandLine, prog);
        arguments += Sys_SplitArguments(runSwitch, prog);
        // The game receives only the map's name, not its path.
        arguments.append(context.mapName);
        list.append(programCommand(RUNCMD_RUN, prog, arguments));
    }
    return list;
}

void RunMap_RemoveStaleFiles(const RunContext& context, bool removePortal) {
    if (!context.config) return;
    // Removal results are ignored, so a file that is already missing is not an error.
    QFile::remove(mapsFolderFile(context, ".lin"));
    QFile::remove(mapsFolderFile(context, ".pts"));
    if (removePortal) QFile::remove(mapsFolderFile(context, ".prt"));
}

int32_t RunMap_FindPointFile(const RunContext& context, QString* path) {
    path->clear();
    if (!context.config) return 0;
    int32_t kind = 1;
    // The ".lin" file is checked before ".pts", so kind is 1 for ".lin" and 2 for ".pts", and a
    // non-empty ".lin" hides any ".pts".
    for (const char* suffix : {".lin", ".pts"}) {
        const QString candidate = mapsFolderFile(context, suffix);
        if (nonEmptyFile(candidate)) {
            *path = candidate;
            return kind;
        }
        ++kind;
    }
    return 0;
}

bool RunMap_FindPortalFile(const RunContext& context, QString* path) {
    path->clear();
    if (!context.config) return false;
    // path stays empty unless the ".prt" file exists and is non-empty.
    const QString candidate = mapsFolderFile(context, ".prt");
    if (!nonEmptyFile(candidate)) return false;
    *path = candidate;
    return true;
}

QString RunMap_UnsetProgramNote(RunProgram program, const QString& configTitle) {
    // Both texts are translated under the context "cRunMapOutput" and end with a newline, since
    // the pane adds them as they stand.
    if (program == RunProgram::Game)
        return QCoreApplication::translate(
                   "cRunMapOutput",
                   "* The game was not started: the game configuration \"%1\" names no game "
                   "program.\n  Set it in Tools > Options... > Game Profiles > Directories > "
                   "Game Executable.\n")
            .arg(configTitle);
    return QCoreApplication::translate(
               "cRunMapOutput",
               "* No compile stage ran: the game configuration \"%1\" names no CSG, BSP, VIS "
               "or LIGHT program.\n  Set them in Tools > Options... > Game Profiles > Build "
               "Programs.\n")
        .arg(configTitle);
}
