// libFuzzer harness of the read-write property of map files (tests/quake3/MapRoundTrip.h): every
// input is a ".map" text; when the Quake III plugin's reader takes it, it is written, read back
// and written again, also through a project file, and the two writes must be the same bytes with
// the same entities, brushes and patches. A violation aborts with what broke. The plugin's map
// sources are compiled into the harness (so they are instrumented) and started with the editor's
// engine-function table, as the plugin host does.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../quake3/MapRoundTrip.h"
#include "FuzzSupport.h"
#include "PluginFuzzSupport.h"

namespace {

QString g_folder;

void startOnce() {
    Fuzz_StartMapPlugin("map_roundtrip_fuzz");
    g_folder = Fuzz_MakeFolder("map_roundtrip_fuzz");
}

int32_t callPlugin(int32_t (*function)(int32_t, const char*, MapWorld**), const QString& path,
                   MapWorld* world) {
    const QByteArray name = QFile::encodeName(path);
    return function(1, name.constData(), Map_Handle(world));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MapRoundTripResult result = MapRoundTrip_Check(
        g_folder, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
        [](const QString& path, MapWorld* world) { return callPlugin(kpImport, path, world); },
        [](const QString& path, MapWorld* world) { return callPlugin(kpExport, path, world); });
    if (!result.fault.empty()) {
        std::fprintf(stderr, "map_roundtrip_fuzz: %s\n", result.fault.c_str());
        std::abort();
    }
    return 0;
}
