/*
 * Sets up the GL surface formats. View_InitGLDefaults sets the process-wide default format, which
 * View_CanvasFormat and View_SharedContext both start from, so it shapes every view and the shared
 * context. The shared context and its offscreen surface are made once and cached in function
 * statics.
 */
#include "render/GLFormat.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include "core/SysHost.h"
#include "core/MainSettings.h"

void View_InitGLDefaults() {
    // No global share context: the one context of View_SharedContext draws and holds everything,
    // and a context of llvmpipe costs megabytes.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
}

QSurfaceFormat View_CanvasFormat() {
    const MainSettings& s = Sys_Settings();
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapInterval(0);
    format.setAlphaBufferSize(s.AlphaBuffer ? 8 : 0);
    format.setSamples(s.Antialiasing ? 4 : 0);
    return format;
}

// The statics hold the pair once both are made, so later calls return that same pair without
// touching GL.
bool View_SharedContext(QOpenGLContext** outContext, QOffscreenSurface** outSurface) {
    static QOpenGLContext* made = nullptr;
    static QOffscreenSurface* madeSurface = nullptr;
    if (made) {
        *outContext = made;
        *outSurface = madeSurface;
        return true;
    }
    // Without a QGuiApplication, or on the "minimal" platform, no context is tried and both
    // outputs are left unset.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QLatin1String("minimal"))
        return false;
    auto* context = new QOpenGLContext;
    const QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    context->setFormat(format);
    auto* surface = new QOffscreenSurface;
    surface->setFormat(format);
    surface->create();
    // On failure both objects are deleted and the statics stay null, so a later call tries again
    // from scratch.
    if (!context->create() || !surface->isValid()) {
        delete context;
        delete surface;
        return false;
    }
    made = context;
    madeSurface = surface;
    *outContext = context;
    *outSurface = surface;
    return true;
}
