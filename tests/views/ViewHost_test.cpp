// The views through their host alone, without a main window: the focus they hand over, the
// pointers a view must take back when it goes, the tools they ask, and the context menus.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QStringList>
#include <memory>

#include "views/AbstractTool.h"
#include "views/Canvas.h"
#include "render/GLFormat.h"
#include "views/ViewHost.h"

namespace {

// Keeps the window state a main window would and records the commands the views send.
class cTestViewHost final : public ViewHost {
public:
    // Installs itself as the global host and keeps the host it replaced, restoring it on
    // destruction, so each test leaves the global host as it found it;
    // WithoutAHostAViewStandsAlone relies on this to see no host.
    cTestViewHost() : previous(View_Host()) { View_SetHost(this); }
    ~cTestViewHost() override { View_SetHost(previous); }
    // A copy would restore the saved host a second time when it was destroyed, so copying is
    // disallowed.
    cTestViewHost(const cTestViewHost&) = delete;
    cTestViewHost& operator=(const cTestViewHost&) = delete;

    cCanvas* focusView() const override { return focus; }
    void setFocusView(cCanvas* view) override { focus = view; }
    cCanvas* previousFocusView() const override { return previousFocus; }
    void setPreviousFocusView(cCanvas* view) override { previousFocus = view; }
    cCanvas* lastInputCanvas() const override { return lastInput; }
    void setLastInputCanvas(cCanvas* view) override { lastInput = view; }
    cAbstractTool* activeTool() const override { return active; }
    cAbstractTool* secondaryTool() const override { return secondary; }
    // There is never a camera tool here, so views asking for it always get null.
    cAbstractTool* cameraTool() const override { return nullptr; }
    uint32_t heldKeys() const override { return held; }
    int32_t textureFilterWord() const override { return filterWord; }
    void setTextureFilterWord(int32_t word) override { filterWord = word; }
    void setZoomText(const QString& text) override { zoomText = text; }
    void setPositionText(const QString&) override {}
    // Commands are recorded as plain strings in calls, so tests check both what was sent and how
    // often.
    void showMessage(const QString& text, int) override { calls << QStringLiteral("message ") + text; }
    void updateAllViews(int mask) override { calls << QStringLiteral("updateAllViews %1").arg(mask); }
    void updateViewModeActions() override { calls << QStringLiteral("updateViewModeActions"); }
    void updateSnapGridStatus() override {}
    // Every child window counts as the active map window.
    bool isActiveMapWindow(const cChildWindow*) const override { return true; }
    void schemeColorsChanged() override {}
    void execContextMenu(const QString& name, QPoint) override { calls << QStringLiteral("menu ") + name; }
    bool canvasMenuOpen() const override { return false; }
    void editProperties() override {}
    bool faceModeKey(const QKeyEvent*) override { return false; }

    cCanvas* focus = nullptr;
    cCanvas* previousFocus = nullptr;
    cCanvas* lastInput = nullptr;
    cAbstractTool* active = nullptr;
    cAbstractTool* secondary = nullptr;
    uint32_t held = 0;
    int32_t filterWord = -1;
    QString zoomText;
    QStringList calls;

private:
    ViewHost* previous;
};

// Each call builds a separate, owned top view, so a test can destroy one with reset and then
// inspect what it left in the host.
std::unique_ptr<cCanvas> topView() {
    return std::make_unique<cCanvas>(ViewType::Top, -1, View_CanvasFormat(), nullptr, nullptr);
}

} // namespace

TEST(ViewHost, FocusPassesFromViewToViewThroughTheHost) {
    cTestViewHost host;
    auto first = topView();
    auto second = topView();
    first->makeActive();
    EXPECT_EQ(host.focus, first.get());
    EXPECT_EQ(host.previousFocus, nullptr);
    second->makeActive();
    EXPECT_EQ(host.focus, second.get());
    EXPECT_EQ(host.previousFocus, first.get());
    // Two updates, one for each makeActive that actually moved the focus.
    EXPECT_EQ(host.calls.count(QStringLiteral("updateViewModeActions")), 2);
    // Asked again, the focus view changes nothing.
    second->makeActive();
    EXPECT_EQ(host.calls.count(QStringLiteral("updateViewModeActions")), 2);
    // Focusing the view pushes its zoom text to the host.
    second->focusView();
    EXPECT_TRUE(host.zoomText.startsWith(QStringLiteral("Zoom: ")));
}

// A view that goes must not stay behind in the host as focus, former focus or last input view.
TEST(ViewHost, AViewThatGoesIsTakenOutOfTheHost) {
    // slot is a pointer to a member of cTestViewHost, so one loop body can test any of the three
    // host pointers.
    struct Case {
        const char* name;
        cCanvas* cTestViewHost::*slot;
        bool updatesActions;
    };
    const Case cases[] = {
        {"focus", &cTestViewHost::focus, true},
        {"previous focus", &cTestViewHost::previousFocus, false},
        {"last input", &cTestViewHost::lastInput, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTestViewHost host;
        auto stays = topView();
        auto view = topView();
        // All three pointers first hold the surviving view, and only the slot under test holds the
        // doomed one; clearing the wrong pointer would show up as null in the inner loop.
        host.focus = host.previousFocus = host.lastInput = stays.get();
        host.*c.slot = view.get();
        // Destroying the view must null exactly the host pointer that referred to it.
        view.reset();
        EXPECT_EQ(host.*c.slot, nullptr);
        for (cCanvas* cTestViewHost::*other :
             {&cTestViewHost::focus, &cTestViewHost::previousFocus, &cTestViewHost::lastInput})
            if (other != c.slot) {
                EXPECT_EQ(host.*other, stays.get());
            }
        // Only losing the focus view makes the host refresh its view mode actions; clearing the
        // previous focus or last input view does not.
        EXPECT_EQ(host.calls.contains(QStringLiteral("updateViewModeActions")), c.updatesActions);
    }
}

TEST(ViewHost, ThePathToolCountsAsActiveOrSecondaryThroughTheHost) {
    // Runs before the local host exists, so it depends on no earlier test leaving a host
    // installed.
    EXPECT_FALSE(Tool_IsPathToolActive()); // no host: no tool
    cTestViewHost host;
    cAbstractTool path;
    path.setId(ToolId::Path);
    cAbstractTool other;
    other.setId(ToolId::Selection);
    host.active = &other;
    // A selection tool as the active tool is not enough.
    EXPECT_FALSE(Tool_IsPathToolActive());
    host.secondary = &path;
    // The path tool in the secondary slot counts even though the active tool is something else.
    EXPECT_TRUE(Tool_IsPathToolActive());
    host.secondary = nullptr;
    host.active = &path;
    // The path tool counts on its own as the active tool too.
    EXPECT_TRUE(Tool_IsPathToolActive());
}

TEST(ViewHost, ContextMenusGoToTheHookElseTheHost) {
    QStringList hooked;
    // With no host and no hook the request is dropped, which is why calls ends up holding only the
    // Operations menu.
    View_ExecContextMenu(QStringLiteral("Canvas"), QPoint()); // neither: nothing happens
    cTestViewHost host;
    View_ExecContextMenu(QStringLiteral("Operations"), QPoint());
    // While a hook is set it receives the request instead of the host.
    View_SetContextMenuHook([&](const QString& name, QPoint) { hooked << name; });
    View_ExecContextMenu(QStringLiteral("Canvas"), QPoint());
    // Removing the hook sends later menus back to the host and keeps it from leaking into other
    // tests.
    View_SetContextMenuHook(nullptr);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("menu Operations")});
    EXPECT_EQ(hooked, QStringList{QStringLiteral("Canvas")});
}

// Without a host a view stands alone: it takes no focus and asks no tool, and going is safe.
TEST(ViewHost, WithoutAHostAViewStandsAlone) {
    // ASSERT rather than EXPECT, because the rest of the test means nothing if an earlier host is
    // still installed.
    ASSERT_EQ(View_Host(), nullptr);
    auto view = topView();
    view->makeActive();
    view->focusView();
    EXPECT_EQ(View_FocusView(), nullptr);
    EXPECT_EQ(View_ActiveTool(), nullptr);
    EXPECT_FALSE(View_SpaceHeld());
    View_ShowMessage(QStringLiteral("nowhere"), 100);
    // Destroying a view with no host must not try to clear host pointers.
    view.reset();
}
