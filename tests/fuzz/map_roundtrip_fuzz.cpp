// libFuzzer harness of the read-write property of map files (tests/quake3/MapRoundTrip.h): every
// input is a ".map" text; when the Quake III plugin's reader takes it, it is written, read back
// and written again, also through a project file, and the two writes must be the same bytes with
// the same entities, brushes and patches, and the same key lists unless the writer named keys it
// wrote otherwise (the harness takes the plugin's warnings for that). A violation aborts with what
// broke. The plugin's map
// sources are compiled into the harness (so they are instrumented) and started with the editor's
// engine-function table, as the plugin host does.
//
// Built twice: map_roundtrip_fuzz takes the input as the map text itself; map_roundtrip_gen_fuzz
// (MAP_TEXT_GENERATED) makes the text from the input's bytes (MapTextGenerator.h), with paths of
// the editor's to add to its world, and shows both with a violation.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../quake3/MapRoundTrip.h"
#include "FuzzSupport.h"
#include "PluginFuzzSupport.h"
#ifdef MAP_TEXT_GENERATED
#include "MapTextGenerator.h"
#endif

namespace {

QString g_folder;
QStringList g_warnings; // of the input being checked

void takeWarning(const char* format, ...) {
    char line[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_warnings << QString::fromLatin1(line);
}

void startOnce() {
    Fuzz_StartMapPlugin("map_roundtrip_fuzz", takeWarning);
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
#ifdef MAP_TEXT_GENERATED
    cMapTextGenerator generator(data, size);
    const std::string generated = generator.generate();
    const QByteArray text(generated.data(), qsizetype(generated.size()));
    const std::vector<MapRoundTripPath> paths = generator.paths();
#else
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<MapRoundTripPath> paths;
#endif
    g_warnings.clear();
    const MapRoundTripResult result = MapRoundTrip_Check(
        g_folder, text,
        [](const QString& path, MapWorld* world) { return callPlugin(kpImport, path, world); },
        [](const QString& path, MapWorld* world) { return callPlugin(kpExport, path, world); },
        [] { return g_warnings; }, paths);
    if (!result.fault.empty()) {
#ifdef MAP_TEXT_GENERATED
        std::fprintf(stderr, "map_roundtrip_gen_fuzz: the map text:\n");
        std::fwrite(generated.data(), 1, generated.size(), stderr);
        for (const MapRoundTripPath& path : paths) {
            std::fprintf(stderr, "map_roundtrip_gen_fuzz: path \"%s\" of \"%s\", type %d:\n",
                         path.name.c_str(), path.className.c_str(), path.type);
            for (const MapRoundTripNode& node : path.nodes) {
                std::fprintf(stderr, "  node \"%s\" at %.9g %.9g %.9g angles %.9g %.9g %.9g message \"%s\"",
                             node.name.c_str(), double(node.origin[0]), double(node.origin[1]),
                             double(node.origin[2]), double(node.angles[0]), double(node.angles[1]),
                             double(node.angles[2]), node.message.c_str());
                for (const auto& [key, value] : node.pairs)
                    std::fprintf(stderr, " \"%s\" \"%s\"", key.c_str(), value.c_str());
                std::fprintf(stderr, "\n");
            }
        }
#endif
        std::fprintf(stderr, "map_roundtrip_fuzz: %s\n", result.fault.c_str());
        std::abort();
    }
    return 0;
}
