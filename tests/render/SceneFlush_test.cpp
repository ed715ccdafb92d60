// Flushes that wait on fences for the scenes flushed before: a frame drawn with flushes among its
// primitives shows what it shows drawn in one go, a queued run cut into scenes shows what its
// polygons drawn one by one show, and the fences of a context go with it.
#include <GL/gl.h>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "render/DrawQueue.h"
#include "render/GLStateCache.h"
#include "render/RenderContext.h"
#include "render/SceneFlush.h"

namespace {

constexpr int kSize = 64;

struct Offscreen {
    Offscreen() {
        context.setFormat(QSurfaceFormat::defaultFormat());
        surface.setFormat(QSurfaceFormat::defaultFormat());
        surface.create();
        ok = context.create() && context.makeCurrent(&surface);
        if (!ok) return;
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        frame = std::make_unique<QOpenGLFramebufferObject>(kSize, kSize, format);
        ok = frame->isValid() && frame->bind();
    }
    ~Offscreen() {
        if (context.isValid() && context.makeCurrent(&surface)) frame.reset();
        context.doneCurrent();
    }
    QOpenGLContext context;
    QOffscreenSurface surface;
    std::unique_ptr<QOpenGLFramebufferObject> frame;
    bool ok = false;
};

// Overlapping translucent quads at several depths, with a flush every `every` quads (0: none).
QImage drawQuads(int every) {
    glViewport(0, 0, kSize, kSize);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSize, 0, kSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    RenderFlushBudget budget{every};
    for (int i = 0; i < 150; ++i) {
        const float x = float(i % 13) * 4.0f, y = float(i % 7) * 7.0f, z = float(i % 5) * 0.3f - 0.6f;
        glColor4f(float(i % 3) / 2.0f, float(i % 4) / 3.0f, float(i % 5) / 4.0f, 0.4f);
        glBegin(GL_QUADS);
        glVertex3f(x, y, z);
        glVertex3f(x + 20, y, z);
        glVertex3f(x + 20, y + 24, z);
        glVertex3f(x, y + 24, z);
        glEnd();
        if (every > 0) budget.count();
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    QImage image(kSize, kSize, QImage::Format_RGBA8888);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    return image;
}

TEST(SceneFlush, FramesDrawnWithFlushesMatchOneGo) {
    Offscreen gl;
    if (!gl.ok) GTEST_SKIP() << "no OpenGL";
    const QImage whole = drawQuads(0);
    for (int every : {1, 2, 7, 32}) {
        EXPECT_EQ(drawQuads(every), whole) << "a flush every " << every << " quads";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << every;
    }
}

// A run of queued polygons longer than a scene is drawn in cuts between its polygons: the pixels
// of each polygon drawn by itself, in order (each quad covers part of those before it).
TEST(SceneFlush, QueuedRunsLongerThanASceneDrawTheSame) {
    Offscreen gl;
    if (!gl.ok) GTEST_SKIP() << "no OpenGL";
    constexpr int kQuads = 2500;
    static_assert(kQuads * 4 > 2 * kVerticesPerScene);
    std::vector<float> xyz;
    std::vector<uint8_t> colours;
    for (int i = 0; i < kQuads; ++i) {
        const float x = float(i * 7 % 50), y = float(i * 11 % 45), w = float(6 + i % 9),
                    h = float(5 + i % 13);
        xyz.insert(xyz.end(), {x, y, 0, x + w, y, 0, x + w, y + h, 0, x, y + h, 0});
        colours.insert(colours.end(), {uint8_t(i * 37), uint8_t(i * 91), uint8_t(i * 53), 255});
    }
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSize, 0, kSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    GLStateCache cache{};
    GL_InitStateCache(&cache);
    GL_ResyncStateCache(&cache);
    RenderContext context{};
    context.stateCache = &cache;
    auto frame = [] {
        QImage image(kSize, kSize, QImage::Format_RGBA8888);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        return image;
    };

    void *blended = nullptr, *blendedPool = nullptr, *sky = nullptr, *skyPool = nullptr;
    DrawQueue* queue = DrawQueue_Create({&blended, &blendedPool}, {&sky, &skyPool});
    ASSERT_NE(queue, nullptr);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    {
        const cQueueScope scope(&context, queue);
        DrawQueue_Begin(queue);
        for (int i = 0; i < kQuads; ++i) {
            const QueuedVertices vertices = {&xyz[12 * size_t(i)],    nullptr, 12,   nullptr,
                                             &colours[4 * size_t(i)], 0,       false};
            ASSERT_TRUE(DrawQueue_Polygon(queue, vertices, GL_POLYGON, 4, false));
        }
        DrawQueue_FlushFaces(queue, &context);
        EXPECT_LT(Render_VerticesSinceFlush(), kVerticesPerScene);
    }
    const QImage queued = frame();
    DrawQueue_Destroy(queue);

    // The same quads one by one, in the state the queue drew in.
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < kQuads; ++i) {
        glColor4ubv(&colours[4 * size_t(i)]);
        glBegin(GL_POLYGON);
        for (int k = 0; k < 4; ++k)
            glVertex3fv(&xyz[12 * size_t(i) + 3 * size_t(k)]);
        glEnd();
    }
    EXPECT_EQ(queued, frame());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDisableClientState(GL_VERTEX_ARRAY);
}

TEST(SceneFlush, FencesGoWithTheirContext) {
    // No context: nothing to flush.
    QOpenGLContext* before = QOpenGLContext::currentContext();
    if (before) before->doneCurrent();
    Render_FlushScene();
    for (int round = 0; round < 3; ++round) {
        // Each context leaves fences pending; the next (maybe at the same address) starts afresh.
        Offscreen gl;
        if (!gl.ok) GTEST_SKIP() << "no OpenGL";
        const QImage whole = drawQuads(0);
        EXPECT_EQ(drawQuads(1), whole) << round;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << round;
    }
}

} // namespace
