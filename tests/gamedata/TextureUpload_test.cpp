// GL upload under the suite's Xvfb (Mesa): sizes, levels and texels read back from the texture,
// and the resamplers against hand-computed values.
#include <GL/gl.h>
#include <QIcon>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <gtest/gtest.h>
#include <vector>

#include "ConsoleCapture.h"
#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "gamedata/GameDataHost.h"
#include "gamedata/TextureManager.h"
#include "gamedata/TextureUpload.h"
#include "mainwindow/MainWindow.h"
#include "render/GLFormat.h"

namespace {

struct Level {
    int32_t width;
    int32_t height;
};

// Fixture shared by every test here. SetUp saves the settings, and TearDown restores them and
// checks that the texture manager has no live images left, so each test must free every image it
// uploads.
class TextureUploadTest : public ::testing::Test {
protected:
    // Captures console output so a test can look for a printed message, as the refused-size test
    // does.
    cConsoleCapture console;
    TextureManager& m = *GameData_Textures();
    // Settings as they were before the test. Tests change flags such as TextureNPOT, and TearDown
    // writes this copy back so later tests start from the same settings.
    MainSettings saved;

    void SetUp() override {
        // The copy is taken before the skip check. GoogleTest still runs TearDown after GTEST_SKIP
        // in SetUp, and TearDown writes this copy back.
        saved = *Sys_MutableSettings();
        cSharedGLScope scope;
        // If the scope cannot make a context current, the test is skipped rather than failed.
        if (!scope.ok()) GTEST_SKIP() << "no OpenGL";
    }
    void TearDown() override {
        *Sys_MutableSettings() = saved;
        // Counts the images still held by the manager. A non-zero count means some upload in the
        // test was not passed to Plugin_FreeImage.
        EXPECT_EQ(Tex_ReportLeaks(&m), 0);
    }
    // Passes the same format as both format arguments, a null first argument and the name "test".
    // Mipmaps are asked for unless the caller says otherwise.
    TextureImage* upload(int32_t w, int32_t h, int32_t format, int32_t bpp,
                         const std::vector<uint8_t>& pixels, bool mipmaps = true) {
        return Plugin_UploadImage(nullptr, "test", format, format, bpp, w, h, mipmaps, pixels.data());
    }
    // The sizes of every defined level of the image's texture.
    static std::vector<Level> levels(const TextureImage* image) {
        cSharedGLScope scope;
        std::vector<Level> out;
        glBindTexture(GL_TEXTURE_2D, image->glName);
        // Stops at the first level whose width GL reports as 0, which is how an undefined level
        // reads back. The cap of 16 levels covers sides up to 32768.
        for (int level = 0; level < 16; ++level) {
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
            if (w == 0) break;
            out.push_back({w, h});
        }
        // Unbinds before the scope ends so the read-back leaves no texture bound.
        glBindTexture(GL_TEXTURE_2D, 0);
        return out;
    }
    // Reads one level back in the given format. The buffer size comes from that level's own width
    // and height, so a level smaller than the source image is read at its real size.
    static std::vector<uint8_t> texels(const TextureImage* image, int level, GLenum format, int bpp) {
        cSharedGLScope scope;
        glBindTexture(GL_TEXTURE_2D, image->glName);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        std::vector<uint8_t> out(size_t(w) * h * bpp);
        glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, out.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return out;
    }
};

// Lets EXPECT_EQ compare vectors of Level; PrintTo makes failures print as "WxH".
bool operator==(const Level& a, const Level& b) {
    return a.width == b.width && a.height == b.height;
}
void PrintTo(const Level& l, std::ostream* os) {
    *os << l.width << "x" << l.height;
}

// Each row gives the source size, the settings and the mipmap flag, then the level sizes the
// texture must end up with.
TEST_F(TextureUploadTest, SizesAndLevels) {
    struct Case {
        int32_t w, h;
        bool npot, half, autoMipmaps, mipmaps;
        std::vector<Level> levels;
    };
    // Expected sizes as the table sets them out. With NPOT off, 100x60 rounds up to 128x64 and
    // 300x1 to 512x1. With halving on and a 256 minimum, 512x128 becomes 256x128. Mipmap chains
    // halve each side down to 1: 2x8 gives 2x8, 1x4, 1x2, 1x1.
    const Case cases[] = {
        {100, 60, false, false, false, false, {{128, 64}}},
        {100, 60, true, false, false, false, {{100, 60}}},
        {1024, 1024, true, false, false, false, {{512, 512}}},
        {512, 128, true, true, false, false, {{256, 128}}},
        {4, 1, true, false, false, true, {{4, 1}, {2, 1}, {1, 1}}},
        {1, 1, true, false, false, true, {{1, 1}}},
        {2, 8, true, false, false, true, {{2, 8}, {1, 4}, {1, 2}, {1, 1}}},
        {100,
         2,
         false,
         false,
         false,
         true,
         {{128, 2}, {64, 1}, {32, 1}, {16, 1}, {8, 1}, {4, 1}, {2, 1}, {1, 1}}},
        {1, 300, true, false, false, false, {{1, 300}}},
        {300, 1, false, false, false, false, {{512, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " npot " << c.npot << " half " << c.half);
        Sys_MutableSettings()->TextureNPOT = c.npot;
        Sys_MutableSettings()->HalfSizeTextures = c.half;
        // Fixed at 256 in every case, so only the half flag changes between rows.
        Sys_MutableSettings()->MinHalfSizeTextureDims = 256;
        Sys_MutableSettings()->AutoMipmaps = c.autoMipmaps;
        TextureImage* image =
            upload(c.w, c.h, GL_RGBA, 4, std::vector<uint8_t>(size_t(c.w) * c.h * 4, 77), c.mipmaps);
        ASSERT_NE(image->glName, 0u);
        EXPECT_EQ(image->width, c.w); // the record keeps the picture's size
        // The GL texture may differ from the recorded size: 100x60 is kept in the record but
        // becomes 128x64 with NPOT off.
        EXPECT_EQ(levels(image), c.levels);
        // Freed inside the loop so no image outlives its case and the leak count in TearDown stays
        // 0.
        Plugin_FreeImage(image);
    }
}

TEST_F(TextureUploadTest, MipmapLevelsAverageTheirPixels) {
    Sys_MutableSettings()->AutoMipmaps = false;
    // 2x2 luminance: 10 20 / 30 41 -> level 1 is (10 + 20 + 30 + 41) >> 2 = 25.
    TextureImage* image = upload(2, 2, GL_LUMINANCE, 1, {10, 20, 30, 41});
    // Level 0 holds the source texels unchanged.
    EXPECT_EQ(texels(image, 0, GL_LUMINANCE, 1), (std::vector<uint8_t>{10, 20, 30, 41}));
    // The sum is 101, and 101 >> 2 is 25 because the shift drops the remainder (25.25).
    EXPECT_EQ(texels(image, 1, GL_LUMINANCE, 1), std::vector<uint8_t>{25});
    Plugin_FreeImage(image);
}

TEST_F(TextureUploadTest, ResamplersMatchHandValues) {
    // 3 -> 4 pixels: step = int(3 * 65536 / 4) = 49152; positions 0, 0.75, 1.5, 2.25 (clamped to the last).
    const uint8_t row[] = {0, 100, 200};
    uint8_t out[4];
    // Resamples one row of 1-byte pixels from 3 to 4. The values move from 0 to 200 in steps of 75
    // until the last position clamps to the last source pixel.
    Tex_ResampleRow(row, out, 1, 3, 4);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0, 75, 150, 200}));

    // With NPOT off, a 3x1 upload is widened to 4x1, and the texels read back must match the row
    // resampler's output above.
    Sys_MutableSettings()->TextureNPOT = false;
    TextureImage* image = upload(3, 1, GL_LUMINANCE, 1, {0, 100, 200}, false);
    EXPECT_EQ(texels(image, 0, GL_LUMINANCE, 1), (std::vector<uint8_t>{0, 75, 150, 200}));
    Plugin_FreeImage(image);

    // 2x2 -> 4x4 bilinear, vertical like horizontal; last rows and columns copy.
    const uint8_t square[] = {0, 100, 200, 40};
    std::vector<uint8_t> big(16), rows(8);
    // The last argument is an 8-byte work buffer, two rows of the 4-wide output. The source rows
    // widen to 0 50 100 100 and 200 120 40 40, and output row 1 lies halfway between them: 100 85
    // 70 70.
    Tex_ResampleBilinear(square, 1, 2, 2, big.data(), 4, 4, rows.data());
    EXPECT_EQ(big,
              (std::vector<uint8_t>{0, 50, 100, 100, 100, 85, 70, 70, 200, 120, 40, 40, 200, 120, 40, 40}));

    // Halving: both sides, width only, height only.
    const uint8_t four[] = {1, 2, 3, 6};
    uint8_t half[2];
    // 2x2 to 1x1 averages all four: (1 + 2 + 3 + 6) / 4 = 3.
    Tex_HalveImage(four, 1, 2, 2, half, 1, 1);
    EXPECT_EQ(half[0], 3);
    // 4x1 to 2x1 averages pairs with truncation: (1 + 2) / 2 = 1 and (3 + 6) / 2 = 4.
    Tex_HalveImage(four, 1, 4, 1, half, 2, 1);
    EXPECT_EQ(std::vector<uint8_t>(half, half + 2), (std::vector<uint8_t>{1, 4}));
    // 1x4 to 1x2 pairs the rows the same way and gives the same 1 and 4.
    Tex_HalveImage(four, 1, 1, 4, half, 1, 2);
    EXPECT_EQ(std::vector<uint8_t>(half, half + 2), (std::vector<uint8_t>{1, 4}));
}

TEST_F(TextureUploadTest, BadSizesAreRefusedAndSharedImagesSurvive) {
    const uint8_t pixel[4] = {};
    // A negative width still yields an image record, but one with no GL texture. Freeing it must
    // also be accepted.
    TextureImage* bad = Plugin_UploadImage(nullptr, "bad", GL_RGBA, GL_RGBA, 4, -3, 2, true, pixel);
    EXPECT_EQ(bad->glName, 0u);
    EXPECT_TRUE(console.contains("texture of -3 x 2 pixels refused"));
    Plugin_FreeImage(bad);

    TextureImage* white = Plugin_WhiteImage();
    TextureImage* black = Plugin_BlackImage();
    // The shared white and black images must survive repeated frees, so their GL names are still
    // valid afterwards.
    for (int i = 0; i < 3; ++i) {
        Plugin_FreeImage(white);
        Plugin_FreeImage(black);
    }
    ASSERT_NE(white->glName, 0u);
    // 256 bytes is 64 RGBA texels, all 255.
    EXPECT_EQ(texels(white, 0, GL_RGBA, 4), std::vector<uint8_t>(256, 255));
    const std::vector<uint8_t> dark = texels(black, 0, GL_RGBA, 4);
    EXPECT_EQ(dark[0], 0);
    // The black image has colour 0 and full alpha.
    EXPECT_EQ(dark[3], 255);
}

// A 16x8 red image placed in a 24x24 pixmap must sit centred: columns 4 to 19, (24 - 16) / 2 = 4,
// and rows 8 to 15, (24 - 8) / 2 = 8. Everything outside stays transparent.
TEST_F(TextureUploadTest, IconCentresSmallImages) {
    std::vector<uint8_t> red(16 * 8 * 3);
    for (size_t i = 0; i < red.size(); i += 3)
        red[i] = 255;
    TextureImage* image = upload(16, 8, GL_RGB, 3, red);
    ASSERT_NE(image->icon, nullptr);
    const QImage icon =
        static_cast<QIcon*>(image->icon)->pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(24, 24));
    int opaque = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool inside = x >= 4 && x < 20 && y >= 8 && y < 16;
            EXPECT_EQ(qAlpha(icon.pixel(x, y)), inside ? 255 : 0) << x << "," << y;
            opaque += inside;
        }
    }
    // 16 x 8 = 128 opaque pixels.
    EXPECT_EQ(opaque, 128);
    EXPECT_EQ(icon.pixel(10, 10), qRgba(255, 0, 0, 255));
    Plugin_FreeImage(image);
}

// Textures are made in the context the views draw with, in the middle of a view's frame: the
// view's bound texture and pixel-store alignments are as it left them, whatever the upload set,
// and a texture deleted while bound is not made again by the restore.
TEST_F(TextureUploadTest, UploadInAViewsFrameLeavesItsState) {
    QOpenGLContext* views = nullptr;
    QOffscreenSurface* surface = nullptr;
    // Takes the context and surface the views share, so the upload happens in the context already
    // current.
    ASSERT_TRUE(View_SharedContext(&views, &surface));
    ASSERT_TRUE(views->makeCurrent(surface));
    GLuint own = 0;
    glGenTextures(1, &own);
    glBindTexture(GL_TEXTURE_2D, own);
    // Both alignments are set away from GL's default of 4 so the check after the upload can tell
    // whether they were restored.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_PACK_ALIGNMENT, 2);
    auto integer = [](GLenum what) {
        GLint v = 0;
        glGetIntegerv(what, &v);
        return v;
    };
    // A 4x2 RGB image has 12-byte rows, so the upload has its own reason to change the unpack
    // alignment.
    TextureImage* image = upload(4, 2, GL_RGB, 3, std::vector<uint8_t>(24, 50));
    EXPECT_NE(image->glName, 0u);
    EXPECT_EQ(QOpenGLContext::currentContext(), views);
    EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), own);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 8);
    EXPECT_EQ(integer(GL_PACK_ALIGNMENT), 2);
    // The view draws with the new texture: deleting it leaves nothing bound and no texture made.
    const GLuint name = image->glName;
    // Binds the new texture the way a view drawing with it would, before freeing it.
    glBindTexture(GL_TEXTURE_2D, name);
    Plugin_FreeImage(image);
    // Deleting a bound texture makes GL unbind it. Any restore of an earlier binding would make
    // glIsTexture true again, because binding a deleted name creates a new texture.
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_FALSE(glIsTexture(name));
    glDeleteTextures(1, &own);
    // Puts the shared context back to GL's defaults so later tests start from them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    views->doneCurrent();
}

// An unrelated context is current during the upload, and it must still be current both after the
// upload and after the free.
TEST_F(TextureUploadTest, UploadInsideAnotherContextLeavesItCurrent) {
    QOpenGLContext other;
    ASSERT_TRUE(other.create());
    QOffscreenSurface surface;
    surface.create();
    ASSERT_TRUE(other.makeCurrent(&surface));
    TextureImage* image = upload(2, 2, GL_RGBA, 4, std::vector<uint8_t>(16, 9));
    EXPECT_NE(image->glName, 0u);
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);
    Plugin_FreeImage(image);
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);
    other.doneCurrent();
}

} // namespace
