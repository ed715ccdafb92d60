// mapconv [--plugins DIR] [--config FILE] [--game NAME] [--backup] [--save-on-input] IN OUT: converts a map
// between the editor's project format and the formats of the game plugins, the way the editor opens and saves
// documents (Project_Load, Project_Save) with the plugins loaded by the real plugin host. A test utility; not
// shipped. See usage() for the configuration file and the exit codes.
#include <QGuiApplication>
#include <QFileInfo>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "document/MapDocument.h"
#include "gamedata/GameConfig.h"
#include "gamedata/GameConfigFile.h"
#include "document/GameDataServices.h"
#include "gamedata/MapFormats.h"
#include "gamedata/PluginManager.h"
#include "HeadlessLog.h"
#include "kstdlib/kstdlib.h"

namespace {

// Values that main returns as the exit status. They must stay the same as the exit codes listed at
// the end of kHelp, which scripts read; 64 is only used for bad arguments.
enum Exit : int {
    kDone = 0,
    kNotRead = 1,
    kNotWritten = 2,
    kMissing = 3, // no plugin, configuration, profile or format
    kWithErrors = 4,
    kUsage = 64,
};

// One text serves both outputs: main prints it to stdout for --help and exits 0, and usage()
// prints it to stderr for bad arguments and exits 64.
const char kHelp[] =
    "usage: mapconv [--plugins DIR] [--config FILE] [--game NAME] [--backup] [--save-on-input] IN OUT\n"
    "\n"
    "Reads IN and writes OUT as the editor opens and saves a map: \".zmf\" is the editor's own\n"
    "project format; any other extension is read by the import format of that extension and\n"
    "written by the current profile's export format of that extension.\n"
    "\n"
    "  --plugins DIR  load the plugins (kp*x64.so) of DIR; default: the build's plugins folder\n"
    "  --config FILE  a game-configuration file (as \"KDKGameCfg.ini\"): groups \"Config0\",\n"
    "                 \"Config1\", ... with Title, MapProfile, GameBasedir, GameModdir, ...\n"
    "  --game NAME    the configuration of that title; without one of that title, a built-in\n"
    "                 configuration on the map profile NAME\n"
    "  Without --config and --game: a built-in \"Quake III\" configuration on \"kpQuake3\".\n"
    "  --backup       keep the OUT replaced as its backup, as the editor's backup setting does\n"
    "  --save-on-input  once IN is read, print \"loaded\" and save when a line comes on stdin\n"
    "                 (saves of several programs started at one moment)\n"
    "\n"
    "Console messages go to stderr. Exit codes: 0 done; 1 IN could not be read; 2 OUT could not\n"
    "be written (an existing OUT is kept); 3 no plugin, configuration, profile or format; 4 OUT\n"
    "written, but errors were logged (such as dropped solids); 64 bad arguments.\n";

// Returns kUsage so that main can write "return usage();" for every kind of argument error.
int usage() {
    std::fputs(kHelp, stderr);
    return kUsage;
}

// An empty config or game means the option was not given. Only plugins has a default, the build's
// plugin folder, and --plugins replaces it.
struct Arguments {
    QString plugins = QStringLiteral(ZARV_PLUGIN_DIR);
    QString config;
    QString game;
    QString in, out;
    bool backup = false;
    bool saveOnInput = false;
};

// Returns false for an unknown "--" option, an option whose value is missing, or a positional
// count other than two. The --help or -h option returns true at once, so the arguments after it
// are never checked. Arguments with a single dash, such as "-x", count as positionals.
bool parse(int argc, char** argv, Arguments* a, bool* help) {
    std::vector<QString> positional;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Moves i onto the option's value, so the loop's own ++i steps past that value. It returns
        // false when the option is the last argument, as in "mapconv a b --game".
        auto value = [&](QString* into) {
            if (++i >= argc) return false;
            *into = QString::fromLocal8Bit(argv[i]);
            return true;
        };
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            *help = true;
            return true;
        }
        if (std::strcmp(arg, "--backup") == 0) {
            a->backup = true;
        } else if (std::strcmp(arg, "--save-on-input") == 0) {
            a->saveOnInput = true;
        } else if (std::strcmp(arg, "--plugins") == 0) {
            if (!value(&a->plugins)) return false;
        } else if (std::strcmp(arg, "--config") == 0) {
            if (!value(&a->config)) return false;
        } else if (std::strcmp(arg, "--game") == 0) {
            if (!value(&a->game)) return false;
        } else if (arg[0] == '-' && arg[1] == '-') {
            return false;
        } else {
            positional.push_back(QString::fromLocal8Bit(arg));
        }
    }
    // For example, "mapconv in.map" has one positional, so parse fails and main exits with 64.
    if (positional.size() != 2) return false;
    a->in = positional[0];
    a->out = positional[1];
    return true;
}

// A configuration of the manager on the profile, with nothing else set.
GameConfig* builtIn(GameConfigManager* manager, const QString& title, const QString& profile) {
    // The configuration is added to the manager, which owns it. Every field except MapProfile
    // keeps the value GameCfg_AddConfig gave it.
    GameConfig* config = GameCfg_AddConfig(manager, title);
    config->MapProfile = profile;
    return config;
}

bool hasFormat(MapFormatDirection direction, const QString& path, const MapProfileRecord* profile) {
    // A ".zmf" path passes at once, with any case, because the editor reads and writes its project
    // format without a plugin.
    if (QFileInfo(path).suffix().compare(QStringLiteral("zmf"), Qt::CaseInsensitive) == 0) return true;
    // Lower-cases the suffix and adds its dot, so "OUT.Map" becomes ".map" before it is compared
    // with the format entries. A path with no suffix becomes "." alone.
    const QString ext = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
    for (const MapFormatEntry& entry : MapFormat_List(direction)) {
        if (entry.extension.compare(ext, Qt::CaseInsensitive) != 0) continue;
        // Imports fall back to any plugin's format; exports use the profile's plugin.
        if (direction == MapFormatDirection::Import || entry.plugin == profile->owner) return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    bool help = false;
    if (!parse(argc, argv, &args, &help)) return usage();
    if (help) {
        std::fputs(kHelp, stdout);
        return kDone;
    }

    // Chooses Qt's offscreen platform when neither a display nor a platform is set, so
    // QGuiApplication can start on a machine without a display. A QT_QPA_PLATFORM that is already
    // set is kept.
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // This is set after the application object exists, so that numbers in map files are read and
    // written with a '.' decimal point whatever the user's locale is.
    std::setlocale(LC_NUMERIC, "C");
    K_MathLib_Initialize(0);

    // Every log line goes to stderr as debugger output; the host only counts the errors.
    int errors = 0;
    // The callback counts only lines that carry the "<b>Error:</b>" marker. After loading, the
    // count decides between exit 0 and exit 4.
    cHeadlessLog log([&errors](const QString& line) {
        if (line.contains(QStringLiteral("<b>Error:</b>"))) ++errors;
    });
    cGameDataServices services;

    Plugin_SetFolder(args.plugins);
    Plugin_LoadAll(&services.pluginManager);
    // Exits with 3 before any configuration is read if the folder gave no plugin library.
    if (services.pluginManager.libraries.isEmpty()) {
        std::fprintf(stderr, "mapconv: no plugin in \"%s\"\n", qPrintable(args.plugins));
        return kMissing;
    }

    // The manager owns the configurations, read from the file or built in.
    GameConfigManager* manager = &services.configs;
    if (!args.config.isEmpty()) {
        // A file that can't be read, or one that GameCfg_LoadConfigurationsFrom rejects, ends the
        // run with 3.
        if (!QFileInfo(args.config).isReadable() || !GameCfg_LoadConfigurationsFrom(manager, args.config)) {
            std::fprintf(stderr, "mapconv: can't read the configuration file \"%s\"\n",
                         qPrintable(args.config));
            return kMissing;
        }
    }
    // Choosing a configuration: --game looks the title up first. If no configuration has that
    // title, a built-in one is made with NAME as both title and profile. Without --game, the first
    // configuration from --config is used, or the built-in Quake III one when there is none.
    GameConfig* config = nullptr;
    if (!args.game.isEmpty()) {
        config = GameCfg_FindConfig(manager, args.game);
        if (!config) config = builtIn(manager, args.game, args.game);
    } else if (!manager->configs.isEmpty()) {
        config = manager->configs.front();
    } else {
        config = builtIn(manager, QStringLiteral("Quake III"), QStringLiteral("kpQuake3"));
    }

    // Plugins register the profiles under the UTF-8 bytes of the profile name. A configuration
    // that names a profile no loaded plugin registers ends the run with 3.
    const auto profile = services.configs.profiles.find(config->MapProfile.toUtf8());
    if (profile == services.configs.profiles.end()) {
        std::fprintf(stderr,
                     "mapconv: no plugin registers the map profile \"%s\" of the configuration \"%s\"\n",
                     qPrintable(config->MapProfile), qPrintable(config->Title));
        return kMissing;
    }
    // Both formats are checked before IN is read. A missing export format therefore exits with 3
    // without loading the map.
    for (const auto& [direction, path] :
         {std::pair{MapFormatDirection::Import, args.in}, std::pair{MapFormatDirection::Export, args.out}})
        if (!hasFormat(direction, path, &profile->second)) {
            std::fprintf(stderr, "mapconv: no %s format for \"%s\"\n",
                         direction == MapFormatDirection::Import ? "import" : "export", qPrintable(path));
            return kMissing;
        }

    MapDocument document;
    Project_Construct(&document);
    errors = 0; // what loading the plugins reported is not the conversion's
    int result = kDone;
    // With --save-on-input, "loaded" is flushed so that a process reading the pipe sees it at
    // once, and the save then waits for a line on stdin. End of input on stdin makes this return
    // false, so the run exits with kNotRead.
    const auto loaded = [&] {
        if (!Project_Load(&document, args.in, config)) return false;
        if (!args.saveOnInput) return true;
        std::puts("loaded");
        std::fflush(stdout);
        char line[16];
        return std::fgets(line, sizeof line, stdin) != nullptr;
    };
    // The first failure decides the exit status: 1 if IN is not read, 2 if OUT is not written,
    // then 4 only when OUT was written but errors were logged during the load or the save.
    if (!loaded())
        result = kNotRead;
    else if (!Project_Save(&document, args.out, args.backup, false))
        result = kNotWritten;
    else if (errors > 0)
        result = kWithErrors;
    // Runs on every path after Project_Construct, so each exit status is returned with the
    // document already destroyed.
    Project_Destroy(&document);
    return result;
}
