// The game-data layer without a main window: with no host its managers are absent and the plugin
// entries answer as a program without windows; a host of the test's own receives what a plugin
// announces and the dialog calls it makes.
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "core/FileLookup.h"
#include "core/SysHost.h"
#include "gamedata/ArchiveRegistry.h"
#include "gamedata/GameConfig.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataHost.h"
#include "document/GameDataServices.h"
#include "gamedata/MapProfile.h"
#include "gamedata/ModelCache.h"
#include "gamedata/PluginDialogs.h"
#include "gamedata/PluginInterface.h"
#include "document/EngineTable.h"
#include "gamedata/PluginManager.h"
#include "gamedata/SkyManager.h"
#include "gamedata/TextureManager.h"
#include "mainwindow/MainWindow.h"

namespace {

// The console and archives of a program without a window.
class cConsoleOnly final : public SysHost {
public:
    // Installs itself as the system host for its lifetime and keeps the host it replaced, so the
    // destructor can put that one back and nested instances unwind in reverse order.
    cConsoleOnly() : previous(Sys_Host()) { Sys_SetHost(this); }
    ~cConsoleOnly() override { Sys_SetHost(previous); }

    // Keeps every console line as the HTML it arrives in; the second flag is ignored, so lines of
    // any kind land in the same list.
    void printToConsole(const QString& html, bool) override { lines.append(html); }
    bool starting() const override { return false; }
    float vertexRoundEpsilon() const override { return 0.01f; }
    int32_t maxWorldSize() const override { return kDefaultMaxWorldSize; }
    // The archives come from the system host rather than the game-data host, so this registry is
    // what GameData_Archives returns even with no game-data host, and it is where a plugin's
    // archive format lands.
    ArchiveRegistry& archives() override { return registry; }
    FoundFiles& foundFiles() override { return found; }

    // Lines are stored as HTML, so the plain text is escaped the same way before matching; a quote
    // or angle bracket in the text would otherwise never match its escaped form.
    bool printed(const QString& text) const {
        for (const QString& line : lines)
            if (line.contains(text.toHtmlEscaped())) return true;
        return false;
    }

    QStringList lines;
    ArchiveRegistry registry;
    FoundFiles found;

private:
    SysHost* previous;
};

// What the dialog functions of the test's host were asked, in order.
QStringList& dialogCalls() {
    // A function-local static so the capture-less lambdas in the table can reach it; it outlives
    // each test, so a test that reads it clears it first.
    static QStringList calls;
    return calls;
}

// Entries follow the order of PluginDialogFuncs; only those the tests check record anything. The
// answers 7, 5 and 42 differ from the 0 and -1 given when there is no host, so a test can tell who
// answered.
const PluginDialogFuncs kRecordingDialogs = {
    [](const char* title, const char*, int32_t flags) {
        dialogCalls() << QStringLiteral("box %1 %2").arg(title).arg(flags);
        return int32_t(7);
    },
    [](const char*, const char*, const char* options, int32_t mask) {
        dialogCalls() << QStringLiteral("options %1 %2").arg(options).arg(mask);
        return int32_t(5);
    },
    [](const char* title) { dialogCalls() << QStringLiteral("begin %1").arg(title); },
    [](const char*, const char*) {},
    [](const char*, void (*)(void)) {},
    [](int32_t, int32_t) {},
    [](const char*, const char*, const char*, int32_t) {},
    [](const char*, const char*, bool, int32_t) {},
    [](const char*, const char*, bool, int32_t) {},
    [](const char*, const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {},
    [](const char*, const char*, float, float, float, float, int32_t) {},
    [](const char*, const char*, int32_t, const char*, int32_t) {},
    [](const char*, const char*, const char*, const char*, int32_t) {},
    [](const char*, const char*, const char*, const char*, int32_t) {},
    [](const char*, const char*, const char*, int32_t) {},
    [](const char*, char*, int32_t) {},
    [](const char* name) {
        dialogCalls() << QStringLiteral("int %1").arg(name);
        return int32_t(42);
    },
    [](const char*) { return 0.0f; },
    [] { dialogCalls() << QStringLiteral("end"); },
    [](const char* format, va_list args) {
        char line[64];
        std::vsnprintf(line, sizeof line, format, args);
        dialogCalls() << QStringLiteral("print %1").arg(line);
    },
    [] { dialogCalls() << QStringLiteral("wait"); },
    [] { dialogCalls() << QStringLiteral("done"); },
};

// Managers of the test's own, and what reached the window's share of the host.
class cOwnGameData final : public cGameDataServices {
public:
    // As a cGameDataServices this object becomes the game-data host while it lives, so the filled
    // engine table routes dialog calls to the recording table.
    const PluginDialogFuncs* pluginDialogs() override { return &kRecordingDialogs; }
    void registerPrimitive(const PrimitiveEntry* entry) override {
        primitives << QString::fromUtf8(entry->name);
    }
    // Each name is recorded as "surface <profile> <flag> <bit>", for example "surface kpTest Slick
    // 0", so the plugin test can look for exact strings.
    void setSurfaceFlagName(const char* profile, const char* flag, int32_t bit) override {
        flags << QStringLiteral("surface %1 %2 %3").arg(profile, flag).arg(bit);
    }
    void setContentFlagName(const char* profile, const char* flag, int32_t bit) override {
        flags << QStringLiteral("content %1 %2 %3").arg(profile, flag).arg(bit);
    }

    QStringList primitives;
    QStringList flags;
};

// The table is zeroed first, so an entry Plugin_FillEngineFuncs leaves unset stays null rather
// than holding garbage.
EngineFuncs filledTable() {
    EngineFuncs table{};
    Plugin_FillEngineFuncs(&table);
    return table;
}

// Needs a process with no main window and no game-data host; only the console-only system host is
// installed.
TEST(GameDataHost, WithoutOneTheManagersAreAbsentAndDialogsAnswerUnasked) {
    ASSERT_EQ(g_mainWindow, nullptr);
    ASSERT_EQ(GameData_Host(), nullptr);
    cConsoleOnly console;
    EXPECT_EQ(GameCfg_Manager(), nullptr);
    EXPECT_EQ(GameCfg_Current(), nullptr);
    EXPECT_EQ(Sky_Manager(), nullptr);
    EXPECT_EQ(Model_Cache(), nullptr);
    EXPECT_EQ(Fgd_Registry(), nullptr);
    EXPECT_EQ(GameData_Textures(), nullptr);
    EXPECT_EQ(GameData_ActiveMap(), nullptr);
    EXPECT_EQ(GameData_Archives(), &console.registry);
    // No file to read the configurations from, and none to write them to.
    GameConfigManager manager;
    EXPECT_FALSE(GameCfg_LoadConfigurations(&manager));
    EXPECT_FALSE(GameCfg_SaveConfigurations(&manager));

    // With no host the message box answers 0, the options box -1, and the wait cursor and
    // Dialog_Printf leave the console untouched.
    const EngineFuncs table = filledTable();
    EXPECT_EQ(table.App_MessageBox("Title", "Text", MSGBOX_YESNO), 0);
    EXPECT_EQ(table.App_OptionsBox("Title", "Text", "a|b", 3), -1);
    table.App_BeginWaitCursor();
    table.App_EndWaitCursor();
    table.Dialog_Printf("%d lines", 3);
    EXPECT_TRUE(console.lines.isEmpty());
    // A dialog cannot be built: each step is refused by name, and queries read nothing.
    table.Dialog_Begin("Build");
    table.Dialog_AddCheckBox("check", "Check", true, 0);
    EXPECT_EQ(table.Dialog_QueryArgumentInt("check"), 0);
    char buffer[8] = "unset";
    table.Dialog_QueryArgument("check", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "unset");
    table.Dialog_End();
    // Every refused step prints its own message naming its entry, so each of these four must be
    // found separately.
    for (const char* entry : {"Dialog_Begin", "Dialog_AddCheckBox", "Dialog_QueryArgumentInt", "Dialog_End"})
        EXPECT_TRUE(
            console.printed(QStringLiteral("%1 called without a window to show dialogs in").arg(entry)))
            << entry;
}

TEST(GameDataHost, DialogCallsReachTheHostsFunctionsWithTheirArguments) {
    ASSERT_EQ(g_mainWindow, nullptr);
    cConsoleOnly console;
    cOwnGameData host;
    // Calls from earlier tests are still in the shared list and would break the ordered comparison
    // below.
    dialogCalls().clear();
    const EngineFuncs table = filledTable();
    EXPECT_EQ(table.App_MessageBox("Title", "Text", MSGBOX_YESNO), 7);
    EXPECT_EQ(table.App_OptionsBox("Title", "Text", "a|b", 3), 5);
    table.Dialog_Begin("Build");
    EXPECT_EQ(table.Dialog_QueryArgumentInt("count"), 42);
    table.Dialog_Printf("%d of %s", 3, "four");
    table.Dialog_End();
    table.App_BeginWaitCursor();
    table.App_EndWaitCursor();
    // The list keeps call order. MSGBOX_YESNO is recorded as 2, and the print entry holds the
    // formatted text rather than the format.
    EXPECT_EQ(dialogCalls(), (QStringList{"box Title 2", "options a|b 3", "begin Build", "int count",
                                          "print 3 of four", "end", "wait", "done"}));
    // When the host answers, nothing goes to the console, unlike the refusals printed when there
    // is no host.
    EXPECT_TRUE(console.lines.isEmpty());
}

// Constructing services makes them the host and destroying them restores the one before, so the
// inner set hides the outer one only inside its own scope.
TEST(GameDataHost, ServicesAreTheHostForTheirLifetimeAndGiveTheOuterOneBack) {
    ASSERT_EQ(GameData_Host(), nullptr);
    {
        cGameDataServices outer;
        EXPECT_EQ(GameCfg_Manager(), &outer.configs);
        EXPECT_EQ(Sky_Manager(), &outer.skyManager);
        EXPECT_EQ(Model_Cache(), &outer.modelCache);
        EXPECT_EQ(Fgd_Registry(), &outer.registry);
        EXPECT_EQ(GameData_Textures(), &outer.textureManager);
        {
            cGameDataServices inner;
            EXPECT_EQ(GameCfg_Manager(), &inner.configs);
        }
        EXPECT_EQ(GameData_Host(), &outer);
    }
    EXPECT_EQ(GameData_Host(), nullptr);
}

// The test plugin, loaded with no window: its formats, profile, primitive and flag names land in
// the managers and host the test installed.
TEST(GameDataHost, APluginLoadsIntoTheInstalledHostsManagers) {
    ASSERT_EQ(g_mainWindow, nullptr);
    cConsoleOnly console;
    cOwnGameData host;
    // The plugin is loaded into this host's plugin manager from the test plugin folder the build
    // supplies.
    ASSERT_TRUE(Plugin_Load(&host.pluginManager, QStringLiteral(ZARV_TEST_PLUGIN_DIR "/kpTestx64.so")));
    ASSERT_EQ(host.pluginManager.libraries.size(), 1);
    EXPECT_EQ(host.textureManager.textureFormats.size(), 1);
    EXPECT_EQ(host.textureManager.packageFormats.size(), 1);
    EXPECT_EQ(host.skyManager.formats.size(), 1);
    EXPECT_EQ(host.modelCache.modelFormats.size(), 1);
    EXPECT_EQ(host.modelCache.spriteFormats.size(), 1);
    // The archive format goes to the system host's registry, not to the game-data services,
    // because archives are reached through the system host.
    EXPECT_EQ(console.registry.formats.size(), 1);
    EXPECT_EQ(host.pluginManager.importFormats.size(), 1);
    EXPECT_EQ(host.pluginManager.exportFormats.size(), 1);
    EXPECT_NE(GameCfg_FindProfile(&host.configs, "kpTest"), nullptr);
    EXPECT_EQ(host.primitives, QStringList{"kpTest Block"});
    EXPECT_TRUE(host.flags.contains("surface kpTest Slick 0"));
    EXPECT_TRUE(host.flags.contains("content kpTest Water 5"));
    // A flag named for no profile reaches nobody.
    for (const QString& flag : std::as_const(host.flags))
        EXPECT_FALSE(flag.contains("Nobody")) << flag.toStdString();
    // Its function table ends before the repeated-key call: the call is not made, whatever lies
    // beyond the table; no profile gives no rule either.
    EXPECT_EQ(
        Profile_RepeatedKeyValue(GameCfg_FindProfile(&host.configs, "kpTest"), "func_door", "dmg", nullptr),
        KP_KEY_VALUE_UNKNOWN);
    // With a null profile there are no functions to call, so the answer is the same unknown value.
    EXPECT_EQ(Profile_RepeatedKeyValue(nullptr, "func_door", "dmg", nullptr), KP_KEY_VALUE_UNKNOWN);
}

} // namespace
