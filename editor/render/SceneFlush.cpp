// Flushes with at most a few flushed scenes unfinished, through fence objects (GL 3.2).
#include "render/SceneFlush.h"

#include <GL/gl.h>
#include <QHash>
#include <QOpenGLContext>
#include <deque>

namespace {

using GLsyncHandle = struct __GLsync*;
constexpr GLenum kSyncGpuCommandsComplete = 0x9117;
constexpr GLenum kSyncFlushCommandsBit = 0x00000001;
constexpr GLenum kTimeoutExpired = 0x911B;
constexpr GLenum kWaitFailed = 0x911D;
constexpr uint64_t kWaitNanoseconds = 5000000000ull;

// A context's fence functions and the fences of its flushed scenes, oldest first.
struct Fences {
    GLsyncHandle (*fenceSync)(GLenum, GLbitfield) = nullptr;
    GLenum (*clientWaitSync)(GLsyncHandle, GLbitfield, uint64_t) = nullptr;
    void (*deleteSync)(GLsyncHandle) = nullptr;
    std::deque<GLsyncHandle> pending;
};

Fences* fencesOf(QOpenGLContext* context) {
    // Kept to the end of the process: a context may go after static objects have.
    static auto* const all = new QHash<QOpenGLContext*, Fences*>;
    if (Fences* known = all->value(context)) return known;
    auto* fences = new Fences;
    const QSurfaceFormat format = context->format();
    if (format.version() >= qMakePair(3, 2) || context->hasExtension(QByteArrayLiteral("GL_ARB_sync"))) {
        fences->fenceSync =
            reinterpret_cast<decltype(fences->fenceSync)>(context->getProcAddress("glFenceSync"));
        fences->clientWaitSync =
            reinterpret_cast<decltype(fences->clientWaitSync)>(context->getProcAddress("glClientWaitSync"));
        fences->deleteSync =
            reinterpret_cast<decltype(fences->deleteSync)>(context->getProcAddress("glDeleteSync"));
        if (!fences->fenceSync || !fences->clientWaitSync || !fences->deleteSync) fences->fenceSync = nullptr;
    }
    all->insert(context, fences);
    // The fences go with the context's share group; the record goes with the context.
    QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, [context] { delete all->take(context); });
    return fences;
}

} // namespace

int32_t& Render_VerticesSinceFlush() {
    static int32_t count = 0;
    return count;
}

void Render_CountVertices(int32_t count) {
    int32_t& since = Render_VerticesSinceFlush();
    since += count;
    if (since >= kVerticesPerScene) Render_FlushScene();
}

void Render_FlushScene() {
    Render_VerticesSinceFlush() = 0;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    Fences* fences = context ? fencesOf(context) : nullptr;
    if (!fences || !fences->fenceSync) {
        glFlush();
        return;
    }
    std::deque<GLsyncHandle>& pending = fences->pending;
    // Scenes drawn since (a frame read back waits for all of its own) are let go first.
    while (!pending.empty() && fences->clientWaitSync(pending.front(), 0, 0) != kTimeoutExpired) {
        fences->deleteSync(pending.front());
        pending.pop_front();
    }
    if (GLsyncHandle fence = fences->fenceSync(kSyncGpuCommandsComplete, 0)) pending.push_back(fence);
    glFlush();
    while (pending.size() > size_t(kScenesInFlight)) {
        if (fences->clientWaitSync(pending.front(), kSyncFlushCommandsBit, kWaitNanoseconds) == kWaitFailed)
            break;
        fences->deleteSync(pending.front());
        pending.pop_front();
    }
}
