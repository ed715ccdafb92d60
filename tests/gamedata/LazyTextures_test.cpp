// Textures through the Quake III plugin load their sizes at precache and their pixels the first
// time they show.
#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <numeric>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "ConsoleCapture.h"
#include "TestJpeg.h"
#include "gamedata/GameDataHost.h"
#include "gamedata/PluginInterface.h"
#include "gamedata/PluginManager.h"
#include "gamedata/TextureManager.h"
#include "gamedata/TexturePackage.h"
#include "gamedata/TextureRecords.h"
#include "mainwindow/MainWindow.h"

namespace {

// An uncompressed 24-bit TGA of w x h, rows bottom first.
QByteArray tga(int w, int h) {
    QByteArray b(18, '\0');
    b[2] = 2;
    b[12] = char(w & 0xFF), b[13] = char(w >> 8), b[14] = char(h & 0xFF), b[15] = char(h >> 8), b[16] = 24;
    b.append(QByteArray(w * h * 3, char(0x80)));
    return b;
}

// A JPEG of w x h whose frame header follows metadata segments of about 20 KiB each (two: about
// 40 KiB), as cameras and image editors write them: the frame lies past the first bytes a precache
// reads.
QByteArray jpegWithLargeMetadata(int w, int h, int segments = 2) {
    QByteArray jpeg = Test_Jpeg(w, h);
    QByteArray metadata;
    for (int i = 0; i < segments; ++i) {
        constexpr int kLength = 20000;
        metadata += QByteArray("\xFF\xE1", 2) + char(kLength >> 8) + char(kLength & 0xFF);
        metadata += QByteArray(kLength - 2, 'x');
    }
    return jpeg.insert(2, metadata);
}

// Writes bytes to name under dir, making its folders; false when the file cannot be written whole.
bool put(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The Quake III plugin loaded into the program's texture manager; false when it is not built.
bool loadPlugin(std::unique_ptr<cMainWindow>& window) {
    const QString plugin = QStringLiteral(ZARV_BIN_DIR) + "/plugins/kpQuake3x64.so";
    if (!QFileInfo::exists(plugin)) return false;
    if (!g_mainWindow) window = std::make_unique<cMainWindow>();
    if (GameData_Textures()->textureFormats.isEmpty()) return Plugin_Load(GameData_Plugins(), plugin);
    return true;
}

// Each test with the plugin loaded into the program's window (one of its own when there is none).
class LazyTextures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!loadPlugin(window)) GTEST_SKIP() << "the Quake III plugin is not built";
    }
    std::unique_ptr<cMainWindow> window;
};

TEST_F(LazyTextures, PrecacheReadsSizesAndTheFirstShowDecodes) {
    TextureManager& m = *GameData_Textures();
    cConsoleCapture console;
    QTemporaryDir dir;
    for (const auto& [name, w, h] : {std::tuple{"wide", 64, 16}, std::tuple{"tall", 8, 32}})
        ASSERT_TRUE(put(dir, QStringLiteral("textures/lazy/%1.tga").arg(QLatin1String(name)), tga(w, h)));
    const QString path = dir.filePath("textures/lazy::*.tga");
    TexturePackage* package = Tex_AcquirePackage(path);
    const int32_t decodedBefore = m.decodedCount;
    ASSERT_TRUE(Tex_LoadPackage(package, nullptr, dir.path(), QString()));
    ShaderRecord* wide = Tex_FindShader(&m, "lazy/wide");
    ShaderRecord* tall = Tex_FindShader(&m, "lazy/tall");
    ASSERT_TRUE(wide && tall && wide->image && tall->image);
    // Sizes first, no pixels.
    EXPECT_EQ(m.decodedCount, decodedBefore);
    EXPECT_EQ(std::pair(wide->width, wide->height), std::pair(64, 16));
    EXPECT_EQ(std::pair(tall->image->width, tall->image->height), std::pair(8, 32));
    EXPECT_FALSE(m.pixels.contains(wide->image));
    EXPECT_TRUE(m.pending.contains(wide->image));

    // Showing one decodes that one alone, once.
    Tex_RealizeShader(&m, wide);
    Tex_RealizeShader(&m, wide);
    EXPECT_EQ(m.decodedCount, decodedBefore + 1);
    EXPECT_FALSE(m.pending.contains(wide->image));
    // The GL texture, or without GL the pixels themselves.
    EXPECT_TRUE(wide->image->glName != 0 || m.pixels.value(wide->image).size() == 64 * 16 * 3);
    EXPECT_FALSE(m.pixels.contains(tall->image));
    Tex_ReleasePackage(path);
    EXPECT_TRUE(m.pending.isEmpty()) << "released images leave the pending list";
}

// A name a face asked for before any package defined it: the definition takes the placeholder over
// and, like every other image, waits for its first show.
TEST_F(LazyTextures, ATakenOverPlaceholderWaitsForItsFirstShow) {
    TextureManager& m = *GameData_Textures();
    cConsoleCapture console;
    QTemporaryDir dir;
    ASSERT_TRUE(put(dir, "textures/late/wall.tga", tga(16, 8)));
    ShaderRecord* held = Tex_AcquireShaderByName("late/wall");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->flags & SHADER_PLACEHOLDER);
    const QString path = dir.filePath("textures/late::*.tga");
    TexturePackage* package = Tex_AcquirePackage(path);
    const int32_t decodedBefore = m.decodedCount;
    ASSERT_TRUE(Tex_LoadPackage(package, nullptr, dir.path(), QString()));
    Tex_LinkNewShaders();
    ASSERT_TRUE(held->flags & SHADER_TAKEN_OVER);
    ASSERT_NE(held->image, nullptr);
    EXPECT_EQ(m.decodedCount, decodedBefore) << "decoded before anything showed it";
    EXPECT_TRUE(m.pending.contains(held->image));
    Tex_RealizeShader(&m, held);
    EXPECT_EQ(m.decodedCount, decodedBefore + 1);
    Plugin_ReleaseShader(held);
    Tex_ReleasePackage(path);
}

TEST_F(LazyTextures, AJpegWhoseFrameLiesPastTheFirstBytesWaitsToo) {
    TextureManager& m = *GameData_Textures();
    QTemporaryDir dir;
    const QByteArray bytes = jpegWithLargeMetadata(48, 24);
    ASSERT_GT(bytes.size(), 40000);
    ASSERT_TRUE(put(dir, "textures/meta/photo.jpg", bytes));
    const QString path = dir.filePath("textures/meta::*.jpg");
    TexturePackage* package = Tex_AcquirePackage(path);
    const int32_t decodedBefore = m.decodedCount;
    ASSERT_TRUE(Tex_LoadPackage(package, nullptr, dir.path(), QString()));
    ShaderRecord* photo = Tex_FindShader(&m, "meta/photo");
    ASSERT_TRUE(photo && photo->image);
    EXPECT_EQ(std::pair(photo->image->width, photo->image->height), std::pair(48, 24));
    EXPECT_TRUE(m.pending.contains(photo->image)) << "decoded at precache";
    Tex_RealizeShader(&m, photo);
    EXPECT_EQ(m.decodedCount, decodedBefore + 1);
    Tex_ReleasePackage(path);
}

// The sizes the plugin asks of the editor's head reader, recorded on the way through.
std::vector<uint32_t> g_headsAsked;
char* recordingHeadReader(const char* path, uint32_t maxBytes, uint32_t* size) {
    g_headsAsked.push_back(maxBytes);
    return Tex_LoadFileHead(path, maxBytes, size);
}

// Every head read inflates a PK3 member from its start: the reads reach as far as the segment
// lengths before the frame tell, not straight to 64 KiB, and a frame past 64 KiB is still sized
// from the whole file. Fill bytes and standalone markers past the first 4 KiB are read on through
// the same way; as nothing tells how many there are, each read asks for twice the last.
TEST_F(LazyTextures, HeadReadsReachAsFarAsTheSegmentsBeforeTheFrameTell) {
    void* module = dlopen((QStringLiteral(ZARV_BIN_DIR) + "/plugins/kpQuake3x64.so").toUtf8().constData(),
                          RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    const auto setReader = reinterpret_cast<kpSetFileHeadReaderFn>(dlsym(module, "kpSetFileHeadReader"));
    ASSERT_NE(setReader, nullptr);
    TextureManager& m = *GameData_Textures();
    const struct {
        const char* name;
        QByteArray bytes;
        uint32_t mostAsked; // the largest read the plugin may ask for
        size_t mostReads;
    } cases[] = {
        {"two segments", jpegWithLargeMetadata(48, 24, 2), 40004 + 10 + 4096, 3},
        {"four segments", jpegWithLargeMetadata(48, 24, 4), 65536, 4},
        {"fill bytes", Test_Jpeg(48, 24).insert(2, QByteArray(4100, '\xFF')), 4096 * 3, 2},
        {"restart markers", Test_Jpeg(48, 24).insert(2, QByteArray("\xFF\xD0", 2).repeated(2050)), 4096 * 3,
         2},
        {"a long run of fill bytes", Test_Jpeg(48, 24).insert(2, QByteArray(60000, '\xFF')), 65536, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.indexOf("\xFF\xC0"), 4096) << "the frame lies past the first bytes read";
        QTemporaryDir dir;
        ASSERT_TRUE(put(dir, "textures/meta/photo.jpg", c.bytes));
        const QString path = dir.filePath("textures/meta::*.jpg");
        TexturePackage* package = Tex_AcquirePackage(path);
        g_headsAsked.clear();
        setReader(&recordingHeadReader);
        const int32_t decodedBefore = m.decodedCount;
        const bool loaded = Tex_LoadPackage(package, nullptr, dir.path(), QString());
        setReader(&Tex_LoadFileHead);
        ASSERT_TRUE(loaded);
        ShaderRecord* photo = Tex_FindShader(&m, "meta/photo");
        ASSERT_TRUE(photo && photo->image);
        EXPECT_EQ(std::pair(photo->image->width, photo->image->height), std::pair(48, 24));
        EXPECT_EQ(m.decodedCount, decodedBefore) << "decoded at precache";
        ASSERT_FALSE(g_headsAsked.empty());
        EXPECT_LE(*std::max_element(g_headsAsked.begin(), g_headsAsked.end()), c.mostAsked);
        EXPECT_LE(g_headsAsked.size(), c.mostReads)
            << "bytes asked for: " << std::accumulate(g_headsAsked.begin(), g_headsAsked.end(), uint64_t(0));
        Tex_ReleasePackage(path);
    }
}

} // namespace
