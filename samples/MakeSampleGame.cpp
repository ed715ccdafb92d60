// makesamplegame SAMPLES BIN: builds the sample Quake III game beside the program. Textures are
// drawn here (TGA and JPEG) and packed with the effect script into BIN/sample/baseq3/pak0.pk3 (TGA
// and script deflated, JPEG stored); the entity definitions, the script and the map are copied
// beside it, and BIN/KDKGameCfg.ini gets one enabled configuration for the folder: the settings a
// first start copies.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <jpeglib.h>

#include "../tests/support/Pk3Writer.h"

namespace {

// Colour channels from 0 to 255. Only the TGA writer with alpha keeps a; the JPEG writer drops it.
struct Rgba {
    uint8_t r, g, b, a;
};
using Pattern = std::function<Rgba(int x, int y)>;

// Builds an uncompressed TGA of size by size pixels by sampling pattern at each (x, y), row 0
// first. The size goes into the header's width and height as two little-endian bytes each, so it
// must stay below 65536. A 64-pixel image with alpha takes 18 + 64*64*4 bytes.
QByteArray tga(int size, bool alpha, const Pattern& pattern) {
    QByteArray b;
    const char header[18] = {0,
                             0,
                             2,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             char(size & 0xFF),
                             char(size >> 8),
                             char(size & 0xFF),
                             char(size >> 8),
                             char(alpha ? 32 : 24),
                             char(alpha ? 0x28 : 0x20)};
    b.append(header, 18);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgba c = pattern(x, y);
            // TGA stores colour as blue, green, red, the reverse of Rgba, with alpha after them
            // only when alpha is set.
            b.append(char(c.b)).append(char(c.g)).append(char(c.r));
            if (alpha) b.append(char(c.a));
        }
    return b;
}

// Encodes the pattern in memory through libjpeg as a quality-90 RGB JPEG, one scanline at a time,
// and drops the pattern's alpha.
QByteArray jpeg(int size, const Pattern& pattern) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // libjpeg allocates the output buffer itself. It is complete only after jpeg_finish_compress,
    // and it is released with free once it has been copied into the QByteArray.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = size;
    info.image_height = size;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row buffer of three bytes per pixel is reused for every scanline.
    QByteArray row(size * 3, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgba c = pattern(x, y);
            row[x * 3] = char(c.r);
            row[x * 3 + 1] = char(c.g);
            row[x * 3 + 2] = char(c.b);
        }
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray data(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return data;
}

// Rounds to the nearest whole and clamps into 0..255, so shade can raise a channel without
// wrapping: 200 * 1.2 gives 240, and 230 * 1.2 = 276 gives 255.
uint8_t clamp8(float v) {
    return uint8_t(std::lround(std::fmin(255.0f, std::fmax(0.0f, v))));
}
Rgba shade(Rgba c, float f) {
    return {clamp8(c.r * f), clamp8(c.g * f), clamp8(c.b * f), c.a};
}
// A cheap repeatable noise 0..1.
float noise(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Only the low 16 bits of the hash are kept, so the result runs from 0 to exactly 1, and the
    // same x, y and seed always give the same value.
    return float(h & 0xFFFF) / 65535.0f;
}

// Bricks w by h with 2-pixel mortar lines, and every odd row is shifted by half a brick. With w =
// 64 and h = 32, x = 0 in row 1 lands at bx = 32. Brick shade runs from 0.8 to 1.1, using noise
// sampled at half resolution and seeded by the row.
Pattern bricks(Rgba base, int w, int h) {
    return [=](int x, int y) {
        const int row = y / h;
        const int bx = (x + (row % 2) * w / 2) % w;
        const bool mortar = y % h < 2 || bx < 2;
        return mortar ? Rgba{90, 88, 80, 255} : shade(base, 0.8f + 0.3f * noise(x / 2, y / 2, row));
    };
}
// Boards 32 pixels tall separated by 2-pixel gaps. Each board's grain is a sine along x, offset by
// the board's index, plus noise, so the factor runs from about 0.7 to 1.1.
Pattern planks(Rgba base) {
    return [=](int x, int y) {
        const bool gap = y % 32 < 2;
        const float grain = 0.85f + 0.15f * std::sin(x * 0.15f + (y / 32) * 1.7f) + 0.1f * noise(x, y, 3);
        return gap ? Rgba{40, 25, 15, 255} : shade(base, grain);
    };
}
// A checkerboard of 64-pixel squares alternating between a and b, with a 2-pixel dark edge along
// each square's top and left.
Pattern tiles(Rgba a, Rgba b) {
    return [=](int x, int y) {
        const bool edge = x % 64 < 2 || y % 64 < 2;
        const Rgba c = ((x / 64 + y / 64) % 2) ? a : b;
        return edge ? Rgba{30, 30, 30, 255} : shade(c, 0.9f + 0.2f * noise(x / 4, y / 4, 7));
    };
}
// Diagonal bands 16 pixels wide along x + y, alternating between a and b. Every pixel takes the
// given alpha, so the same pattern makes opaque and see-through textures.
Pattern stripes(Rgba a, Rgba b, uint8_t alpha) {
    return [=](int x, int y) {
        Rgba c = ((x + y) / 16) % 2 ? a : b;
        c.a = alpha;
        return c;
    };
}
// Brightness runs from 0.4 to 1.0 as a product of a sine and a cosine. The phase shifts the waves,
// so the two slime images differ only by it.
Pattern waves(Rgba base, float phase) {
    return [=](int x, int y) {
        const float f = 0.7f + 0.3f * std::sin(x * 0.1f + phase) * std::cos(y * 0.08f - phase);
        return shade(base, f);
    };
}
// Blue that deepens by one step every 8 rows; at size 256 it runs from 180 to 211. Pixels turn
// white where two noise layers average above 0.75.
Pattern sky() {
    return [](int x, int y) {
        const float cloud = 0.5f * noise(x / 8, y / 8, 11) + 0.5f * noise(x / 3, y / 3, 12);
        return cloud > 0.75f ? Rgba{230, 230, 240, 255} : Rgba{70, 110, uint8_t(180 + y / 8), 255};
    };
}

// Writes 32 bits little-endian, the byte order MD3 uses.
void put32(QByteArray& b, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((uint32_t(v) >> (8 * i)) & 0xFF));
}
// Copies the float's bit pattern with memcpy and writes it as the same little-endian 32 bits.
void putFloat(QByteArray& b, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put32(b, int32_t(bits));
}
// Writes exactly size bytes: at most size - 1 characters of name, then zeros, so the field always
// ends in a zero. "frame0" in 16 bytes is 6 characters and 10 zeros.
void putName(QByteArray& b, const QByteArray& name, int size) {
    b.append(name.left(size - 1));
    b.append(QByteArray(size - name.left(size - 1).size(), '\0'));
}

// A one-frame MD3 of a box half x half x height around the origin, drawn with effect: enough for
// the editor to show the item where the game would.
QByteArray md3Box(const QByteArray& effect, float half, float height) {
    // Bottom corners 0-3 lie at z = 0 and top corners 4-7 at height, and both rings go round in
    // the same order so the triangles can index them alike.
    const float corners[8][3] = {{-half, -half, 0},    {half, -half, 0},       {half, half, 0},
                                 {-half, half, 0},     {-half, -half, height}, {half, -half, height},
                                 {half, half, height}, {-half, half, height}};
    const int triangles[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                  {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    // Fixed sizes of the MD3 header, one frame, the surface header and one shader entry. The
    // surface then holds 12 triangles of three int32, 8 texture coordinates of two floats and 8
    // vertices of 8 bytes, so surfaceSize = 108 + 68 + 144 + 64 + 64 = 448.
    constexpr int kHeader = 108, kFrame = 56, kSurfaceHeader = 108, kShader = 68;
    const int surfaceSize = kSurfaceHeader + kShader + 12 * 12 + 8 * 8 + 8 * 8;
    QByteArray b("IDP3");
    put32(b, 15);
    putName(b, "sample", 64);
    // Header counts and offsets: one frame and one surface, no tags or skins. The frame sits at
    // 108, the tag offset equals the surface offset 164 because there are no tags, and the file
    // ends at 164 + 448 = 612.
    for (int32_t v :
         {0, 1, 0, 1, 0, kHeader, kHeader + kFrame, kHeader + kFrame, kHeader + kFrame + surfaceSize})
        put32(b, v);
    // The frame's bounds, its local origin and its radius.
    for (float v : {-half, -half, 0.0f, half, half, height, 0.0f, 0.0f, 0.0f, half + height})
        putFloat(b, v);
    putName(b, "frame0", 16);
    b.append("IDP3");
    putName(b, "box", 64);
    // Surface counts are one frame, one shader, 8 vertices and 12 triangles. Its offsets count
    // from the surface's own start and follow the write order below: shader at 108, triangles at
    // 176, texture coordinates at 320, vertices at 384, end at 448.
    for (int32_t v :
         {0, 1, 1, 8, 12, kSurfaceHeader + kShader, kSurfaceHeader, kSurfaceHeader + kShader + 12 * 12,
          kSurfaceHeader + kShader + 12 * 12 + 8 * 8, surfaceSize})
        put32(b, v);
    putName(b, effect, 64);
    // The shader's index, which follows its name.
    put32(b, 0);
    for (const auto& t : triangles)
        for (int v : t)
            put32(b, v);
    for (const auto& c : corners) {
        // Each corner's texture coordinates are 0 or 1, taken from its x and from y + z; that is
        // enough for the effect to show.
        putFloat(b, c[0] > 0 ? 1.0f : 0.0f);
        putFloat(b, c[1] + c[2] > 0 ? 1.0f : 0.0f);
    }
    for (const auto& c : corners) {
        for (float v : c) {
            // Positions are int16 in units of 1/64, so a half of 12 becomes 768. The two zero
            // bytes after each vertex are its packed normal.
            const int16_t fixed = int16_t(std::lround(v * 64.0f));
            b.append(char(fixed & 0xFF)).append(char((fixed >> 8) & 0xFF));
        }
        b.append(char(0)).append(char(0));
    }
    return b;
}

// The models the entity definitions name ("studio(...)"), so that the sample ships each.
QStringList definitionModels(const QString& samples) {
    QStringList models;
    // Every quoted name ending in .md3 counts as a model, wherever it appears in either definition
    // file.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+\\.md3)\""));
    for (const char* fgd : {"q3entities.fgd", "q3base.fgd"}) {
        QFile file(samples + QStringLiteral("/quake3/") + QLatin1String(fgd));
        // A definition file that cannot be opened is skipped, and a model named in both files is
        // listed once.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = quoted.globalMatch(text); it.hasNext();)
            models << it.next().captured(1);
    }
    models.removeDuplicates();
    return models;
}

bool writeFile(const QString& path, const QByteArray& data) {
    // Creates the file's folders first, so nested paths under baseq3 need no setup. A failed open
    // or a short write counts as a failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "makesamplegame: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool copyFile(const QString& from, const QString& to) {
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makesamplegame: cannot read %s\n", qPrintable(from));
        return false;
    }
    return writeFile(to, file.readAll());
}

} // namespace

int main(int argc, char** argv) {
    // Any other argument count prints the usage and exits with 64 before anything is written.
    if (argc != 3) {
        std::fprintf(stderr, "usage: makesamplegame SAMPLES BIN\n");
        return 64;
    }
    const QString samples = QFile::decodeName(argv[1]);
    // BIN is made absolute because the configuration stores base as the game folder.
    const QString bin = QDir(QFile::decodeName(argv[2])).absolutePath();
    const QString base = bin + QStringLiteral("/sample/baseq3");
    const QByteArray shader = [&] {
        QFile f(samples + QStringLiteral("/quake3/scripts/sample.shader"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // An empty or unreadable script stops the program, since the script goes both into the archive
    // and into the loose folder.
    if (shader.isEmpty()) {
        std::fprintf(stderr, "makesamplegame: no effect script under %s\n", qPrintable(samples));
        return 1;
    }

    // Paths are the names the game sees inside pak0.pk3: the drawn textures under textures/ and
    // the script under scripts/.
    QList<Pk3Entry> entries = {
        {"textures/common/caulk.tga",
         tga(64, false, stripes({200, 120, 200, 255}, {160, 90, 160, 255}, 255))},
        {"textures/common/trigger.tga",
         tga(64, true, stripes({230, 140, 30, 255}, {200, 110, 20, 255}, 128))},
        {"textures/gothic_block/blocks11b.jpg", jpeg(256, bricks({150, 110, 80, 255}, 64, 32)), 0},
        {"textures/gothic_ceiling/woodceiling1a.jpg", jpeg(256, planks({140, 95, 55, 255})), 0},
        {"textures/gothic_floor/largerblock3b3dim.tga",
         tga(256, false, tiles({120, 120, 125, 255}, {95, 95, 100, 255}))},
        {"textures/sample/metal.tga", tga(128, false, tiles({140, 150, 160, 255}, {120, 130, 140, 255})), 0},
        {"textures/sample/glass.tga", tga(64, true, stripes({150, 200, 230, 255}, {120, 180, 220, 255}, 96))},
        {"textures/sample/slime1.jpg", jpeg(128, waves({60, 200, 60, 255}, 0.0f)), 0},
        {"textures/sample/slime2.jpg", jpeg(128, waves({60, 200, 60, 255}, 1.5f)), 0},
        {"textures/sample/sky.jpg", jpeg(256, sky()), 0},
        {"scripts/sample.shader", shader},
    };
    // Weapons long and low, items small cubes.
    for (const QString& model : definitionModels(samples)) {
        const bool weapon = model.contains(QStringLiteral("weapons"));
        // Weapons get a box 24 wide and 6 tall and other models a 16-unit cube, all drawn with the
        // sample metal effect.
        entries.append(
            {model.toUtf8(), md3Box("textures/sample/metal", weapon ? 12.0f : 8.0f, weapon ? 6.0f : 16.0f)});
    }
    // Each later step runs only while ok holds, so the first failure skips the rest and the
    // program exits with 1.
    bool ok = writeFile(base + QStringLiteral("/pak0.pk3"), Pk3Build(entries));
    ok = ok && writeFile(base + QStringLiteral("/scripts/sample.shader"), shader);
    for (const char* fgd : {"q3entities.fgd", "q3base.fgd"})
        ok = ok && copyFile(samples + QStringLiteral("/quake3/") + QLatin1String(fgd),
                            base + QLatin1Char('/') + QLatin1String(fgd));
    ok = ok &&
         copyFile(samples + QStringLiteral("/maps/sample.map"), base + QStringLiteral("/maps/sample.map"));

    // The game folder alone: its effect scripts and texture folders are found there.
    const QString config = QStringLiteral("[Config0]\n"
                                          "Title=Sample Quake III\n"
                                          "Enabled=true\n"
                                          "MapProfile=kpQuake3\n"
                                          "GameBasedir=%1\n"
                                          "GameData0=%1/q3entities.fgd\n")
                               .arg(base);
    // %1 becomes the absolute base folder in both the game folder and the definition file's path.
    ok = ok && writeFile(bin + QStringLiteral("/KDKGameCfg.ini"), config.toUtf8());
    return ok ? 0 : 1;
}
