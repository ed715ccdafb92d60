// Test main for the editor's test programs: one QApplication for the whole run, numbers in the C locale.
#include <QApplication>
#include <QDBusConnection>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "ConsoleWindowBinder.h"
#include "core/Platform.h"
#include "kstdlib/kstdlib.h"
#include "mainwindow/PromptHostImpl.h"
#include "render/GLFormat.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARV_HAS_ASAN 1
#endif
#endif
#ifndef ZARV_HAS_ASAN
#define ZARV_HAS_ASAN 0
#endif
#if defined(__SANITIZE_ADDRESS__) || ZARV_HAS_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// While it lives, the leak checker treats what this thread allocates as reachable (nothing
// without the checker).
struct cLeakCheckPause {
    cLeakCheckPause() {
#if defined(__SANITIZE_ADDRESS__) || ZARV_HAS_ASAN
        __lsan_disable();
#endif
    }
    ~cLeakCheckPause() {
#if defined(__SANITIZE_ADDRESS__) || ZARV_HAS_ASAN
        __lsan_enable();
#endif
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Without a display (a plain terminal run) the widgets still work offscreen.
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    View_InitGLDefaults();
    // No global menu bar: asking the session bus whether one exists starts Qt's D-Bus thread, and a
    // test that ends while that thread is still starting leaks its start-up data.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    // Qt's D-Bus thread, which the widgets' accessibility bridge would start on the first widget,
    // is at times found unreferenced at exit (its thread data and name, about one program in
    // 1,500). Started here, with this thread's allocations left out of the leak check meanwhile,
    // it and what hangs from it are not counted; leaks of everything else still are.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        cLeakCheckPause pause;
        QDBusConnection::sessionBus();
    }
    // Tests that answer real boxes and file dialogs meet them as the program shows them.
    Prompt_SetHost(&Prompt_WidgetHost());
    // Console captures see the window's console.
    cConsoleCapture::setWindowBinder(&Console_BindToWindow);
    std::setlocale(LC_NUMERIC, "C");
    K_MathLib_Initialize(0);
    const int result = RUN_ALL_TESTS();
    Plat_KeepLoadedLibraries();
    return result;
}
