// The texture browser on a generated set of 3,000 textures (32 to 512 pixels, 40 folders) in a
// 1280 x 1024 view: the grid height after a change (cached captions, then measured anew), the
// repaint after a wheel step with and without animated two-stage effects, and a filter from the
// timer's time-out to the end of its repaint. The records share one uploaded image per size, so
// the frame costs the drawing, not 3,000 uploads.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <QSurfaceFormat>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "FrameRig.h"
#include "TextureListsScope.h"
#include "dialogs/editing/TextureBrowser.h"
#include "gamedata/TextureLists.h"
#include "gamedata/EffectBatch.h"
#include "gamedata/GameConfig.h"
#include "gamedata/TextureUpload.h"
#include "render/GLStateCache.h"

namespace {

// Built once through rig() and shared by every benchmark below, so each one sees the state the
// previous one left behind. The rig owns the records, the five images, the overlay and the stage
// chain, while the lists hold only raw pointers to the records.
struct BrowserRig {
    BrowserRig() {
        Bench_InitApplication();
        // Record i gets width sizes[i % 5] and height sizes[(i / 5) % 5], so all 25 pairs occur;
        // for example, i = 7 gives 128 x 64. Its image is chosen by width alone.
        static const int sizes[] = {32, 64, 128, 256, 512};
        for (int s : sizes)
            images[s] = solid(s, uint8_t(s / 2));
        // A fully transparent (alpha 0) black 32-pixel image, used as the second stage's layer.
        overlay = solid(32, 0, 0);
        // Stage 0 alternates between the 64 and 128 images at rate 2; linking it to stage 1 below
        // makes the two-stage effect that setEffects hangs on every record.
        stages[0].frames[0] = images[64];
        stages[0].frames[1] = images[128];
        stages[0].frameCount = 2;
        stages[0].frameRate = 2.0f;
        stages[1].frames[0] = overlay;
        stages[1].stateBits = int32_t(GLS::Translucent);
        for (ShaderStage& stage : stages) {
            stage.colorKind = ColorKind::Identity;
            stage.texCoordKind = TexCoordKind::Base;
        }
        stages[0].next = &stages[1];
        for (int i = 0; i < 3000; ++i) {
            auto shader = std::make_unique<ShaderRecord>();
            const QByteArray name =
                QByteArray("folder") + QByteArray::number(i % 40) + "/texture_" + QByteArray::number(i);
            // The copy stops one byte short of the buffer, which leaves the last byte of name for
            // the terminator.
            std::strncpy(shader->name, name.constData(), sizeof shader->name - 1);
            shader->width = sizes[i % 5];
            shader->height = sizes[(i / 5) % 5];
            shader->refCount = 1;
            shader->image = images[shader->width];
            // Keys are the upper-cased names; for example, i = 45 is stored as
            // "FOLDER5/TEXTURE_45" in folder "folder5".
            lists.entries.insert(QString::fromLatin1(name).toUpper(),
                                 {QStringLiteral("folder%1").arg(i % 40), nullptr, shader.get()});
            shaders.push_back(std::move(shader));
        }
        config.Title = QStringLiteral("Bench");
        // The optional lets the scope be built only after the config and the lists are filled, and
        // keeps it alive as long as the rig.
        registered.emplace(g_mainWindow->gameConfigs, &config, &lists);
        browser = new cTextureBrowser(nullptr, QSurfaceFormat::defaultFormat(), nullptr);
        browser->resize(1280, 1024);
        browser->show();
        // Renders a first frame here, so the first timed repaint does not carry the initial paint.
        browser->grabFramebuffer();
    }
    // Fills a size x size RGBA buffer with grey, overwrites every fourth byte (starting at index
    // 3) with alpha, and uploads it once. The image is never freed by the rig.
    TextureImage* solid(int size, uint8_t grey, uint8_t alpha = 255) {
        auto* image = new TextureImage{};
        image->width = image->height = size;
        image->format = image->compressedFormat = GL_RGBA;
        image->bytesPerPixel = 4;
        image->refCount = 1;
        std::vector<uint8_t> pixels(size_t(size) * size * 4, grey);
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = alpha;
        Tex_UploadImageData(image, pixels.data());
        return image;
    }
    // One wheel step down as the dialog's bar takes it (page step 20), wrapping at the bottom.
    void wheelStep() {
        const int total = browser->layoutHeight(), h = browser->height();
        // With a 10240-pixel layout in the 1024-pixel view, maximum is 200: step runs from 0 to
        // 200 and wraps to 0, and the fraction runs from 0 to 1.
        const int maximum = total * 20 / h;
        step = step >= maximum ? 0 : step + 1;
        browser->scrollFraction = float(step) / float(maximum);
    }
    // The flag and the stage pointers are switched together, so that animation is on only while
    // the records have stages.
    void setEffects(bool on) {
        for (auto& shader : shaders)
            shader->stages = on ? &stages[0] : nullptr;
        browser->setFlags(on ? TextureBrowserFlag::Animate : 0);
    }
    // The repaint, finished: the frame is read back, which waits for the drawing.
    void repaint() { benchmark::DoNotOptimize(browser->grabFramebuffer()); }

    GameConfig config;
    TextureLists lists;
    std::optional<cTextureListsScope> registered;
    std::vector<std::unique_ptr<ShaderRecord>> shaders;
    std::map<int, TextureImage*> images;
    TextureImage* overlay = nullptr;
    ShaderStage stages[2] = {};
    cTextureBrowser* browser = nullptr;
    int step = 0;
};

BrowserRig& rig() {
    static BrowserRig* r = new BrowserRig;
    return *r;
}

// Captions keep the widths measured earlier, so this times the layout pass alone.
void BM_TextureBrowserLayoutHeight(benchmark::State& state) {
    BrowserRig& r = rig();
    for (auto _ : state) {
        r.browser->invalidateLayout();
        benchmark::DoNotOptimize(r.browser->layoutHeight());
    }
}
BENCHMARK(BM_TextureBrowserLayoutHeight)->Unit(benchmark::kMillisecond);

void BM_TextureBrowserLayoutMeasuringCaptions(benchmark::State& state) {
    BrowserRig& r = rig();
    for (auto _ : state) {
        state.PauseTiming();
        // Zeroing the widths untimed makes the timed layout measure every caption again.
        for (auto& shader : r.shaders)
            shader->captionWidth = 0;
        r.browser->invalidateLayout();
        state.ResumeTiming();
        benchmark::DoNotOptimize(r.browser->layoutHeight());
    }
}
BENCHMARK(BM_TextureBrowserLayoutMeasuringCaptions)->Unit(benchmark::kMillisecond);

void BM_TextureBrowserWheelRepaint(benchmark::State& state) {
    BrowserRig& r = rig();
    r.setEffects(state.range(0) != 0);
    for (auto _ : state) {
        r.wheelStep();
        r.repaint();
    }
    // Turns the effects off again, so later benchmarks see plain records.
    r.setEffects(false);
}
BENCHMARK(BM_TextureBrowserWheelRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TextureBrowserFilter(benchmark::State& state) {
    BrowserRig& r = rig();
    // Starts at the top of the grid, so every filtered repaint shows the first rows.
    r.browser->scrollFraction = 0.0f;
    int i = 0;
    for (auto _ : state) {
        // Alternating two filters makes every iteration a real change; the second filter names two
        // folders.
        r.browser->setFilter((++i & 1) ? QStringLiteral("texture_1") : QStringLiteral("folder3 folder7"));
        r.repaint();
    }
    // Clears the filter, so the shared browser lists everything again.
    r.browser->setFilter(QString());
}
BENCHMARK(BM_TextureBrowserFilter)->Unit(benchmark::kMillisecond);

} // namespace
