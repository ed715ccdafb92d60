/*
 * Gives console captures a binding through the main window: while it lives, console lines go into
 * the capture's list, and a window is made when none exists.
 */
#include "ConsoleWindowBinder.h"

#include "mainwindow/ConsoleSink.h"
#include "mainwindow/MainWindow.h"

namespace {

struct WindowBinding final : cConsoleCapture::Binding {
    explicit WindowBinding(cConsoleCapture& capture) {
        if (!g_mainWindow) ownWindow = std::make_unique<cMainWindow>();
        // The capture owns this binding, so it outlives the sink that refers to it; the destructor
        // puts the earlier sink back.
        previous = Console_SetSink([&capture](const QString& line) { capture.lines.append(line); });
    }
    ~WindowBinding() override { Console_SetSink(std::move(previous)); }

    std::unique_ptr<cMainWindow> ownWindow;
    ConsoleSink previous;
};

} // namespace

std::unique_ptr<cConsoleCapture::Binding> Console_BindToWindow(cConsoleCapture& capture) {
    return std::make_unique<WindowBinding>(capture);
}
