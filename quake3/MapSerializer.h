// Reader and writer of Quake III ".map" source text. One serializer is built on the stack for
// each kpImport/kpExport call and gone before the call returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "map/MapObject.h"

// What the reader keeps of a key (it cuts a longer one, named) and of a value: a value is kept
// whole up to the longest token the editor's tokenizer holds (a longer one stops the reading). The
// writer keeps to both, so that what it writes reads back.
inline constexpr size_t kMapKeyMax = 80;
inline constexpr size_t kMapValueMax = 2047;
// The longest key and value the game's map compiler takes: at a longer one it stops ("token too
// long"). The reader and writer keep such a key or value and name it.
inline constexpr size_t kMapCompilerKeyMax = 30;
inline constexpr size_t kMapCompilerValueMax = 1022;

// A file-backed serializer: the path it works on and its two directions.
class cBaseSerializer {
public:
    explicit cBaseSerializer(const char* path) : path(path ? path : "") {}
    virtual ~cBaseSerializer() = default;
    cBaseSerializer(const cBaseSerializer&) = delete;
    cBaseSerializer& operator=(const cBaseSerializer&) = delete;

    // 1 done, 0 failed (with console messages).
    virtual int32_t save() = 0;
    virtual int32_t load() = 0;

protected:
    std::string path; // no length limit
};

class cMapSerializer : public cBaseSerializer {
public:
    cMapSerializer(const char* path, MapHandle map) : cBaseSerializer(path), map(map) {}

    // Writes the world as version-220 text (MapWriter.cpp).
    int32_t save() override;
    // Builds the file's entities, brushes and patches in the world (MapReader.cpp). 1 when the
    // file was read to its end, also when single blocks were dropped; 0 when it could not be
    // opened or ended inside an open block.
    int32_t load() override;

private:
    MapHandle map;
};
