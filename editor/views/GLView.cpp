// OpenGL widgets sharing one context and the framebuffers they draw into in turn.
#include "views/GLView.h"

#include <GL/gl.h>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <vector>

#include "core/System.h"
#include "render/GLFormat.h"
#include "views/ViewState.h"

namespace {

constexpr GLenum kRGBA8 = 0x8058;
constexpr GLenum kBGRA = 0x80E1;
constexpr GLenum kReadFramebuffer = 0x8CA8;

// A framebuffer the views with the same buffers draw into in turn. A frame is read back into the
// view's image as soon as it is drawn and every frame starts with a clear, so nothing in it is
// needed between frames: one framebuffer as large as the largest view shown serves them all. The
// views draw at its bottom left corner (GL's origin), each with its own viewport.
struct SharedFrame {
    bool depthStencil = false;
    int samples = 0;
    std::vector<const cGLView*> views; // the views that draw into it
    QOpenGLFramebufferObject* frame = nullptr;
    QOpenGLFramebufferObject* resolve = nullptr; // the single-sample copy of a multisampled frame
};

// The context every view draws with, the one textures are uploaded in (View_SharedContext).
struct SharedGL {
    QOpenGLContext* context = nullptr;
    QOffscreenSurface* surface = nullptr;
    bool failed = false;
    // The view whose GL state the context holds.
    const cGLView* owner = nullptr;
    // Whether any view has drawn with the context (its state is not a new context's).
    bool used = false;
    // Views that hold a share of a framebuffer.
    int framebuffers = 0;
    std::vector<SharedFrame> frames;
};

SharedGL& shared() {
    static SharedGL s;
    return s;
}

bool createShared() {
    SharedGL& s = shared();
    if (s.context) return true;
    if (s.failed) return false;
    s.failed = true;
    if (!View_SharedContext(&s.context, &s.surface)) {
        Sys_Warning("no OpenGL: views cannot draw");
        return false;
    }
    s.failed = false;
    return true;
}

bool makeSharedCurrent() {
    if (!createShared()) return false;
    SharedGL& s = shared();
    if (QOpenGLContext::currentContext() == s.context && s.context->surface() == s.surface) return true;
    return s.context->makeCurrent(s.surface);
}

// The shared context must be current.
void freeFrame(SharedFrame& frame) {
    delete frame.frame;
    delete frame.resolve;
    frame.frame = frame.resolve = nullptr;
}

// A view counts as painting while its GL code runs (set-up, new size, frame): a log line written
// meanwhile (the extension probes') must not run the event loop inside the widget's show, resize
// or paint, where Qt may be walking the widget's siblings.
class cPaintingScope {
public:
    cPaintingScope() : m_saved(View_Painting) { View_Painting = 1; }
    ~cPaintingScope() { View_Painting = m_saved; }
    cPaintingScope(const cPaintingScope&) = delete;
    cPaintingScope& operator=(const cPaintingScope&) = delete;

private:
    uint8_t m_saved;
};

// Makes current again, at its end, what was current at its start. A context left current when the
// application object goes away makes Qt allocate per-thread data that is never freed.
class cKeepCurrentContext {
public:
    cKeepCurrentContext()
        : m_context(QOpenGLContext::currentContext()), m_surface(m_context ? m_context->surface() : nullptr) {
    }
    ~cKeepCurrentContext() {
        QOpenGLContext* now = QOpenGLContext::currentContext();
        if (now == m_context && (!now || now->surface() == m_surface)) return;
        if (m_context)
            m_context->makeCurrent(m_surface);
        else if (now)
            now->doneCurrent();
    }
    cKeepCurrentContext(const cKeepCurrentContext&) = delete;
    cKeepCurrentContext& operator=(const cKeepCurrentContext&) = delete;

private:
    QOpenGLContext* m_context;
    QSurface* m_surface;
};

// Puts back the initial values of a new context for the state views change: a view set up or drawn
// after another one finds what a context of its own would hold before its own set-up.
void resetContextState() {
    for (GLenum cap : {GL_BLEND,
                       GL_ALPHA_TEST,
                       GL_DEPTH_TEST,
                       GL_CULL_FACE,
                       GL_SCISSOR_TEST,
                       GL_STENCIL_TEST,
                       GL_TEXTURE_2D,
                       GL_FOG,
                       GL_LIGHTING,
                       GL_COLOR_MATERIAL,
                       GL_NORMALIZE,
                       GL_POLYGON_OFFSET_FILL,
                       GL_POLYGON_OFFSET_LINE,
                       GL_POLYGON_OFFSET_POINT,
                       GL_LINE_STIPPLE,
                       GL_POLYGON_STIPPLE,
                       GL_LINE_SMOOTH,
                       GL_POINT_SMOOTH,
                       GL_POLYGON_SMOOTH,
                       GL_COLOR_LOGIC_OP,
                       GL_TEXTURE_GEN_S,
                       GL_TEXTURE_GEN_T,
                       GL_TEXTURE_GEN_R,
                       GL_TEXTURE_GEN_Q,
                       GL_CLIP_PLANE0,
                       GL_CLIP_PLANE1})
        glDisable(cap);
    glEnable(GL_DITHER);
    for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY})
        glDisableClientState(array);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(~0u);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_ONE, GL_ZERO);
    glAlphaFunc(GL_ALWAYS, 0.0f);
    glShadeModel(GL_SMOOTH);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glLineWidth(1.0f);
    glPointSize(1.0f);
    glPolygonOffset(0.0f, 0.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    for (GLenum matrix : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(matrix);
        glLoadIdentity();
    }
}

} // namespace

int View_GLFramebufferCount() {
    return shared().framebuffers;
}

cGLView::cGLView(QWidget* parent) : QWidget(parent), m_format(QSurfaceFormat::defaultFormat()) {
    // The view paints every pixel of itself: nothing behind it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

cGLView::~cGLView() {
    SharedGL& s = shared();
    if (s.owner == this) s.owner = nullptr;
    releaseFrame();
}

void cGLView::releaseFrame() {
    if (m_frameSlot < 0) return;
    SharedGL& s = shared();
    SharedFrame& frame = s.frames[size_t(m_frameSlot)];
    m_frameSlot = -1;
    s.framebuffers -= 1;
    frame.views.erase(std::find(frame.views.begin(), frame.views.end(), this));
    if (!frame.views.empty()) return;
    // The framebuffers are freed in the shared context; the context current before stays current.
    if (!s.context || !QCoreApplication::instance()) return;
    const cKeepCurrentContext keep;
    if (makeSharedCurrent()) freeFrame(frame);
}

void cGLView::setFormat(const QSurfaceFormat& format) {
    m_format = format;
    m_frameWanted = true;
    // A view given other buffers draws into the framebuffer that has them from its next frame.
    releaseFrame();
}

bool cGLView::isValid() const {
    return createShared();
}

QOpenGLContext* cGLView::context() const {
    return createShared() ? shared().context : nullptr;
}

unsigned cGLView::defaultFramebufferObject() const {
    const QOpenGLFramebufferObject* frame =
        m_frameSlot < 0 ? nullptr : shared().frames[size_t(m_frameSlot)].frame;
    return frame ? frame->handle() : 0;
}

QSize cGLView::pixelSize() const {
    const qreal ratio = devicePixelRatioF();
    return {std::max(1, int(width() * ratio)), std::max(1, int(height() * ratio))};
}

void cGLView::takeSize() {
    if (m_glSize == size()) return;
    const cPaintingScope painting;
    m_glSize = size();
    resizeGL(width(), height());
}

bool cGLView::ensureReady() {
    const cPaintingScope painting;
    if (!makeSharedCurrent()) return false;
    SharedGL& s = shared();
    m_pixels = pixelSize();
    if (m_frameSlot < 0) {
        const bool depthStencil = m_format.depthBufferSize() > 0 || m_format.stencilBufferSize() > 0;
        const int samples = std::max(0, m_format.samples());
        auto match = [&](const SharedFrame& f) {
            return f.depthStencil == depthStencil && f.samples == samples;
        };
        auto found = std::find_if(s.frames.begin(), s.frames.end(), match);
        if (found == s.frames.end()) {
            s.frames.push_back(SharedFrame{depthStencil, samples, {}});
            found = s.frames.end() - 1;
        }
        found->views.push_back(this);
        s.framebuffers += 1;
        m_frameSlot = int(found - s.frames.begin());
    }
    SharedFrame& frame = s.frames[size_t(m_frameSlot)];
    // As large as the largest view shown (views side by side differ by a pixel or two: one made
    // for each size in turn would be made again for every frame), made again only when that
    // changes: a view grew, or the largest was closed, hidden or made smaller.
    QSize size = m_pixels;
    for (const cGLView* view : frame.views)
        if (view->isVisible()) size = size.expandedTo(view->pixelSize());
    if (!frame.frame || frame.frame->size() != size) {
        freeFrame(frame);
        QOpenGLFramebufferObjectFormat format;
        if (frame.depthStencil) format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(frame.samples);
        format.setInternalTextureFormat(kRGBA8);
        frame.frame = new QOpenGLFramebufferObject(size, format);
        if (frame.frame->format().samples() > 0) {
            QOpenGLFramebufferObjectFormat single;
            single.setInternalTextureFormat(kRGBA8);
            frame.resolve = new QOpenGLFramebufferObject(size, single);
        }
    }
    if (!frame.frame->isValid()) return false;
    frame.frame->bind();
    if (!m_initialized) {
        m_initialized = true;
        if (s.used) resetContextState();
        s.used = true;
        s.owner = this;
        initializeGL();
    } else if (s.owner != this) {
        resetContextState();
        s.owner = this;
        restoreGLState();
    }
    takeSize();
    return true;
}

void cGLView::makeCurrent() {
    ensureReady();
}

void cGLView::doneCurrent() {
    SharedGL& s = shared();
    if (s.context && QOpenGLContext::currentContext() == s.context) s.context->doneCurrent();
}

void cGLView::render(QImage* withAlpha) {
    m_frameWanted = false;
    const cKeepCurrentContext keep;
    if (!ensureReady()) return;
    const cPaintingScope painting;
    const bool first = m_image.isNull();
    paintGL();
    readBack(m_image, false);
    if (withAlpha) readBack(*withAlpha, true);
    // A view's first frame is where the driver bins the most (every object comes into sight at
    // once); what it freed is given back before the next view draws its own.
    if (first) Sys_ReleaseFreedMemory();
}

void cGLView::readBack(QImage& image, bool keepAlpha) {
    QOpenGLExtraFunctions* f = shared().context->extraFunctions();
    const SharedFrame& frame = shared().frames[size_t(m_frameSlot)];
    const QSize size = m_pixels;
    if (frame.resolve) {
        const QRect drawn(QPoint(0, 0), size);
        QOpenGLFramebufferObject::blitFramebuffer(frame.resolve, drawn, frame.frame, drawn);
        f->glBindFramebuffer(kReadFramebuffer, frame.resolve->handle());
    } else {
        f->glBindFramebuffer(kReadFramebuffer, frame.frame->handle());
    }
    const QImage::Format format = keepAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.size() != size || image.format() != format) image = QImage(size, format);
    GLint alignment = 4, rowLength = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Rows of a 32-bit image are whole pixels with no padding: GL writes them as they are.
    glReadPixels(0, 0, size.width(), size.height(), kBGRA, GL_UNSIGNED_BYTE, image.bits());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    frame.frame->bind();
    // GL's rows run bottom up; unless kept, the alpha a frame leaves is made opaque.
    const uint32_t opaque = keepAlpha ? 0u : 0xff000000u;
    const int w = size.width(), h = size.height();
    for (int y = 0; y < (h + 1) / 2; ++y) {
        auto* top = reinterpret_cast<uint32_t*>(image.scanLine(y));
        auto* bottom = reinterpret_cast<uint32_t*>(image.scanLine(h - 1 - y));
        for (int x = 0; x < w; ++x) {
            const uint32_t a = top[x] | opaque;
            top[x] = bottom[x] | opaque;
            bottom[x] = a;
        }
    }
    image.setDevicePixelRatio(devicePixelRatioF());
}

QImage cGLView::grabFramebuffer() {
    if (!m_format.hasAlpha()) {
        render();
        return m_image;
    }
    QImage withAlpha;
    render(&withAlpha);
    return withAlpha.isNull() ? m_image : withAlpha;
}
void cGLView::update() {
    m_frameWanted = true;
    QWidget::update();
}

void cGLView::repaint() {
    m_frameWanted = true;
    QWidget::repaint();
}

void cGLView::paintEvent(QPaintEvent*) {
    if (m_frameWanted || m_image.isNull() || m_image.size() != pixelSize()) render();
    QPainter painter(this);
    if (m_image.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Window));
    else
        painter.drawImage(QPointF(0, 0), m_image);
    painter.end();
    emit frameSwapped();
}

void cGLView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_frameWanted = true;
    if (event->size().isEmpty()) return;
    // The view takes its new size at once, as its coordinates are read before the next paint; the
    // framebuffer follows when it draws (a view under a maximised window may not for a while).
    const cKeepCurrentContext keep;
    if (!m_initialized)
        ensureReady();
    else if (makeSharedCurrent())
        takeSize();
}

void cGLView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_frameWanted = true;
}

void cGLView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // What a view draws may follow its enabled state and its palette.
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        m_frameWanted = true;
        break;
    default:
        break;
    }
}
