// Start-up of the harnesses that compile the Quake III plugin's map sources in: the offscreen
// application, the "C" number locale, the math library and the plugin started with the editor's
// engine-function table, as the plugin host does (a harness may take the plugin's warnings itself).
#pragma once

#include <QApplication>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/EngineTable.h"
#include "document/MapWorld.h"
#include "gamedata/PluginInterface.h"
#include "gamedata/PluginManager.h"
#include "kstdlib/kstdlib.h"

extern "C" int32_t kpMain(const EngineFuncs* table, int32_t version);
extern "C" int32_t kpImport(int32_t id, const char* path, MapWorld** map);
extern "C" int32_t kpExport(int32_t id, const char* path, MapWorld** map);

inline void Fuzz_StartMapPlugin(const char* name, void (*warning)(const char* format, ...) = nullptr) {
    static int argc = 1;
    static std::string program = name;
    static char* argv[] = {program.data(), nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    K_MathLib_Initialize(0);
    Plugin_FillEngineFuncs(Plugin_EngineFuncs());
    if (warning) Plugin_EngineFuncs()->Sys_Warning = warning;
    if (kpMain(Plugin_EngineFuncs(), KP_INTERFACE_VERSION) != 0) std::abort();
}
