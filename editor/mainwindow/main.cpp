// Program entry of the editor.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <clocale>
#include <malloc.h>
#include <cstdio>
#include <thread>

#include "kstdlib/kstdlib.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowStartup.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"
#include "render/GLFormat.h"

#include "core/Platform.h"
#include "core/System.h"

namespace {

// ZARV_EXIT_AFTER_FIRST_FRAME: once every view of every map window has drawn, report the time since
// start, save a picture of the window when the value ends in ".png", and close normally.
// The window drawn straight into an image of three bytes a pixel, once the pages the first frames
// freed are given back: a grabbed pixmap and the copy the PNG writer makes of it added some nine
// megabytes to the peak memory the timed run measures, above that of the start itself.
void savePicture(QWidget* window, const QString& path) {
    Sys_ReleaseFreedMemory();
    const qreal ratio = window->devicePixelRatioF();
    QImage picture(window->size() * ratio, QImage::Format_RGB888);
    picture.setDevicePixelRatio(ratio);
    window->render(&picture);
    picture.save(path);
}

void exitAfterFirstFrame(cMainWindow* window, const QString& value, const QElapsedTimer& sinceStart) {
    auto* poll = new QTimer(window);
    auto drawn = std::make_shared<QSet<cCanvas*>>();
    auto connected = std::make_shared<QSet<cCanvas*>>();
    QObject::connect(poll, &QTimer::timeout, window, [=] {
        QList<cCanvas*> views;
        for (QMdiSubWindow* sub : window->mdiArea->subWindowList())
            if (auto* child = qobject_cast<cChildWindow*>(sub->widget())) views += child->views;
        for (cCanvas* view : views) {
            if (connected->contains(view)) continue;
            connected->insert(view);
            // A view that drew before it was looked at draws again only when asked to.
            if (view->hasFrame()) drawn->insert(view);
            QObject::connect(view, &cGLView::frameSwapped, window, [drawn, view] { drawn->insert(view); });
        }
        for (cCanvas* view : views)
            if (!drawn->contains(view)) return;
        poll->stop();
        std::printf("first frame: %lld ms, %d images decoded\n", static_cast<long long>(sinceStart.elapsed()),
                    int(window->textures.decodedCount));
        std::fflush(stdout);
        if (value.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) savePicture(window, value);
        window->close();
    });
    poll->start(10);
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Blocks of 128 KiB and more (decoded images, llvmpipe's buffers) in mappings of their own,
    // given back when freed. glibc would raise this threshold each time such a block is freed,
    // after which they come from the threads' arenas, which keep them apart once freed: about
    // five megabytes more at the peak of a large map. Set before any thread starts.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Shared GL contexts and the default surface format must precede the application object.
    View_InitGLDefaults();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The maths library measures the clock for 1/32 s of busy waiting; the application object and the
    // GL driver take longer to load, and neither touches the other, so the two run side by side.
    // Nothing uses the library's maths before the join.
    std::thread mathInit([] { K_MathLib_Initialize(0); });
    QApplication app(argc, argv);
    // The views' context loads the GL driver, which takes about as long again: made now, it is
    // loaded while the library still measures.
    QOpenGLContext* gl = nullptr;
    QOffscreenSurface* glSurface = nullptr;
    View_SharedContext(&gl, &glSurface);
    mathInit.join();
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Z.A.R.V.: Kelvane Development Kit"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    App_CreateSplash();

    int status = 0;
    {
        cMainWindow window(WindowMode::Interactive);
        window.show();
        window.raise();
        App_FinishSplash(&window);
        QApplication::processEvents();
        const QString exitAfter = qEnvironmentVariable("ZARV_EXIT_AFTER_FIRST_FRAME");
        // A timed run has nobody to answer the welcome dialog.
        if (exitAfter.isEmpty() || !App_StartupFileArguments(app.arguments()).isEmpty())
            App_OpenStartupFiles(&window, app.arguments());
        if (!exitAfter.isEmpty()) exitAfterFirstFrame(&window, exitAfter, sinceStart);
        status = app.exec();
    }
#ifdef __SANITIZE_ADDRESS__
    Plat_KeepLoadedLibraries();
#endif
    return status;
}
