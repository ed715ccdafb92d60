// The block and cordon tools through a real map window: drawing, moving and nudging the box,
// creating through the chosen primitive with its creation record, the empty-box message, and
// the world's cordon following the box.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <cstring>

#include "ToolDriver.h"
#include "core/Prompt.h"
#include "document/Primitives.h"
#include "gamedata/TextureRecords.h"
#include "mainwindow/PrimitiveRegistry.h"
#include "tools/BrushTool.h"
#include "tools/CordonTool.h"
#include "document/SelectionBox.h"

namespace {

// Each test starts with the brush tool active, an 8-unit grid and a primitive list holding only
// the built-in ones, with index 0 current; TearDown empties the list again, so a primitive that a
// test registered does not outlive that test.
class BrushToolTest : public ToolFixture {
public:
    void SetUp() override {
        ToolFixture::SetUp();
        // The expected bounds below are multiples of this grid: the move by 16, -8 in
        // OutsideAStandingBoxNothingIsDrawn, and the Shift+Up nudge of 8 in
        // AltReturnCreatesNothingAndShiftUpRaisesTheBox.
        settings().CurrentGridSize = 8;
        // Cleared before registering, so the list holds only the built-ins and index 0 is the
        // first of them, whatever an earlier test left behind.
        App_ClearPrimitives();
        App_RegisterBuiltinPrimitives(g_mainWindow);
        App_SetCurrentPrimitive(0); // block
        g_mainWindow->toolBrush();
        // toolBrush makes the tool active; this fetches that same instance so tests can read its
        // state, such as hoverHandle.
        brush = tool<cBrushTool>(ToolId::Brush);
    }
    void TearDown() override {
        App_ClearPrimitives();
        ToolFixture::TearDown();
    }
    // Walks worldspawn's singly linked list from firstBrush through next, so only brushes of the
    // world entity are counted.
    int brushCount() const {
        int n = 0;
        for (BrushRecord* b = worldspawn->firstBrush; b; b = b->next)
            ++n;
        return n;
    }
    // Packs mins then maxs into six floats so that EXPECT_EQ compares, and prints, a whole box at
    // once.
    static std::vector<float> bounds(const float* lo, const float* hi) {
        return {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
    }
    // Slot 1 of the document's selection boxes, which every test here reads as the brush tool's
    // outline.
    SelectionBox& blockBox() { return doc.selectionBoxes[1]; }
    cBrushTool* brush = nullptr;
    // CreationRecordBytes sets the current texture through this scope, once per case.
    cCurrentTextureScope currentTexture;
};

TEST_F(BrushToolTest, DragAndReturnMakeOneBlock) {
    const std::string before = dump();
    driver.drag(driver.at(0, 0), driver.at(64, 32));
    ASSERT_TRUE(blockBox().valid);
    // The drag sets x and y, and the height is 64 units, which is the height of a first outline
    // when nothing has been selected, made or moved.
    EXPECT_EQ(bounds(blockBox().mins, blockBox().maxs), (std::vector<float>{0, 0, 0, 64, 32, 64}));
    EXPECT_EQ(status4(), Select_BoxStatusText(&blockBox(), 0, 1, 0));
    EXPECT_FALSE(status4().isEmpty());
    // Cleared here so that the check after Return shows that creating the block set the flag.
    doc.modified = false;
    driver.key(Qt::Key_Return);
    ASSERT_EQ(brushCount(), 1);
    BrushRecord* b = worldspawn->firstBrush;
    EXPECT_EQ(bounds(b->mins, b->maxs), (std::vector<float>{0, 0, 0, 64, 32, 64}));
    EXPECT_FALSE(blockBox().valid);
    EXPECT_TRUE(doc.modified);
    // The new block's bounds become the remembered ones, which is how the last object made sets
    // the height of the next outline.
    EXPECT_EQ(bounds(w->rememberedMins, w->rememberedMaxs), (std::vector<float>{0, 0, 0, 64, 32, 64}));
    oracle(before, dump());
    // This passes unless two undo steps both succeed, because && stops at a failed first step; a
    // single level undoes the creation.
    EXPECT_FALSE(Undo_StepUndo(history) && Undo_StepUndo(history)); // one level only
}

TEST_F(BrushToolTest, EditMenuCreateObjectUsesTheFocusView) {
    driver.drag(driver.at(0, 0), driver.at(64, 32));
    // The drag in the top view made it the focus view, and the menu command then creates the block
    // from that view's outline.
    ASSERT_EQ(g_mainWindow->focusView, top);
    g_mainWindow->cmdEditCreateObject();
    EXPECT_EQ(brushCount(), 1);
    EXPECT_FALSE(blockBox().valid);
}

TEST_F(BrushToolTest, NewBlockTakesTheRememberedHeight) {
    const float lo[3] = {200, 0, -32}, hi[3] = {264, 64, 96};
    // The selected block spans z -32..96 and lies away from the drag, so only its height can carry
    // over into the new outline.
    Map_SelectObject(w, box(lo, hi));
    g_mainWindow->notifySelectionChanged(top); // the selection tool remembers its bounds
    driver.drag(driver.at(0, 0), driver.at(64, 32));
    // x and y come from the drag (0..64, 0..32), and z comes from the remembered selection
    // (-32..96).
    EXPECT_EQ(bounds(blockBox().mins, blockBox().maxs), (std::vector<float>{0, 0, -32, 64, 32, 96}));
}

// The manual's "Add a block" tells how tall a new outline is; every cause it names holds for the
// tool, and the tool's causes are all named: 64 units at first, else the last object selected
// (by a click of the selection tool), made, or moved.
TEST_F(BrushToolTest, TheManualTellsTheHeightOfANewBlock) {
    // The path climbs three levels from the test data directory to the manual; cleanPath resolves
    // the ".." parts before the file is opened.
    QFile manual(QDir::cleanPath(QStringLiteral(ZARV_TEST_DATA_DIR "/../../../docs/manual/KDKManual.md")));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    // simplified turns line breaks and runs of spaces into single spaces, so a sentence wrapped
    // across lines in the manual still matches.
    const QString text = QString::fromUtf8(manual.readAll()).simplified();
    // The group captures the list of causes between "object" and the parenthesis, for example
    // "selected, made, or moved".
    const QRegularExpression sentence(
        QStringLiteral("as tall as the last object ([a-z ,]+) \\(64 units at first\\)"));
    const QRegularExpressionMatch said = sentence.match(text);
    ASSERT_TRUE(said.hasMatch()) << "the manual no longer says how tall a new block is";
    const QStringList causes =
        said.captured(1).split(QRegularExpression(QStringLiteral(",? (or )?|, ")), Qt::SkipEmptyParts);
    EXPECT_EQ(causes, QStringList({"selected", "made", "moved"}));

    // Escape discards each outline, because a drag that starts outside a standing box draws
    // nothing, and the next call would then read the old box.
    auto height = [&] {
        driver.drag(driver.at(0, 0), driver.at(64, 32));
        const float h = blockBox().maxs[2] - blockBox().mins[2];
        driver.key(Qt::Key_Escape);
        return h;
    };
    EXPECT_EQ(height(), 64.0f); // at first
    const float lo[3] = {-64, -64, -32}, hi[3] = {-32, -32, 96};
    box(lo, hi);
    g_mainWindow->toolSelect();
    driver.click(driver.at(-48, -48));
    ASSERT_NE(w->selectedBrushes, nullptr);
    g_mainWindow->toolBrush();
    // The selected box runs from z -32 to 96, so the next outline is 128 units tall.
    EXPECT_EQ(height(), 128.0f); // selected
}

TEST_F(BrushToolTest, OutsideAStandingBoxNothingIsDrawn) {
    driver.drag(driver.at(0, 0), driver.at(64, 32));
    // The second drag starts outside the standing box, so the box keeps its first bounds.
    driver.drag(driver.at(-100, -100), driver.at(-40, -40));
    EXPECT_EQ(bounds(blockBox().mins, blockBox().maxs), (std::vector<float>{0, 0, 0, 64, 32, 64}));
    // Inside, the box moves on the grid.
    driver.drag(driver.at(32, 16), driver.at(48, 8));
    // The drag from (32,16) to (48,8) moves the box by +16, -8: x 0..64 becomes 16..80, y 0..32
    // becomes -8..24, and z is unchanged.
    EXPECT_EQ(bounds(blockBox().mins, blockBox().maxs), (std::vector<float>{16, -8, 0, 80, 24, 64}));
}

// One move from a handle into the box is enough for a drag there to move the box.
TEST_F(BrushToolTest, ADragInsideRightAfterAHandleMovesTheBox) {
    driver.drag(driver.at(0, 0), driver.at(64, 32));
    // Moves 9 pixels right of and 9 above the corner at (64,32), which is where the tool reports
    // handle 2 under the pointer.
    driver.move(driver.at(64, 32) + QPoint(6 + 3, -6 - 3));
    ASSERT_EQ(brush->hoverHandle, 2);
    driver.drag(driver.at(32, 16), driver.at(48, 8));
    EXPECT_EQ(bounds(blockBox().mins, blockBox().maxs), (std::vector<float>{16, -8, 0, 80, 24, 64}));
}

TEST_F(BrushToolTest, OutlineColourWhileStandingAndDragging) {
    // True if any pixel within 4 columns and 1 row of p has exactly that colour; the band allows
    // for the drawn edge being a few pixels off.
    auto near = [](const QImage& image, QPoint p, const QColor& colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (QColor(image.pixel(p + QPoint(dx, dy))) == colour) return true;
        return false;
    };
    const QPoint from = driver.at(0, 0), to = driver.at(64, 32);
    driver.move(from);
    driver.press(from);
    // The button is still held, so the outline is captured mid-drag in the active selection
    // colour.
    driver.move(to, Qt::LeftButton);
    QImage image = top->grabFramebuffer();
    // World point (32,0) is the middle of the box's edge along y = 0.
    const QPoint bottomEdge = driver.at(32, 0);
    EXPECT_TRUE(near(image, bottomEdge, Color_GetQColor(COLOR_ACTIVE_SELECTION)));
    driver.release(to);
    image = top->grabFramebuffer();
    EXPECT_TRUE(near(image, bottomEdge, Color_GetQColor(COLOR_BRUSH_CREATION)));
    EXPECT_FALSE(near(image, bottomEdge, Color_GetQColor(COLOR_ACTIVE_SELECTION)));
}

TEST_F(BrushToolTest, EmptyBoxWarnsAndMakesNothing) {
    // The script records each prompt, with its title and text, instead of showing it.
    cPromptScript script;
    // A box with zero width still counts as valid, so Return reaches the empty-box check.
    driver.drag(driver.at(0, 0), driver.at(0, 32)); // no width
    ASSERT_TRUE(blockBox().valid);
    driver.key(Qt::Key_Return);
    EXPECT_EQ(brushCount(), 0);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].text, QStringLiteral("The box is empty."));
    EXPECT_EQ(script.asked[0].title, QStringLiteral("Z.A.R.V."));
    EXPECT_FALSE(blockBox().valid);
}

TEST_F(BrushToolTest, AltReturnCreatesNothingAndShiftUpRaisesTheBox) {
    driver.drag(driver.at(0, 0), driver.at(64, 32));
    driver.key(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(brushCount(), 0);
    EXPECT_TRUE(blockBox().valid);
    driver.key(Qt::Key_Up, Qt::ShiftModifier);
    // One Shift+Up step raises z by the grid of 8: 0..64 becomes 8..72.
    EXPECT_EQ(bounds(blockBox().mins, blockBox().maxs), (std::vector<float>{0, 0, 8, 64, 32, 72}));
    driver.key(Qt::Key_Escape);
    EXPECT_FALSE(blockBox().valid);
}

// The creation record as a primitive receives it, byte by byte.
uint8_t g_record[sizeof(PrimitiveParams)];
// Copies the whole record and returns 0 without making anything.
int32_t recordingPrimitive(PrimitiveParams* params) {
    std::memcpy(g_record, params, sizeof g_record);
    return 0;
}

// Copies a T out of the record at a byte offset; memcpy avoids reading through a misaligned or
// wrongly typed pointer.
template <class T> T at(int offset) {
    T value;
    std::memcpy(&value, g_record + offset, sizeof value);
    return value;
}

TEST_F(BrushToolTest, CreationRecordBytes) {
    // The 7 given here is the value the record carries at offset 136.
    PrimitiveEntry entry{"recorder", "(tests)", 7, 1, 9, 0, recordingPrimitive};
    registerPrimitive(g_mainWindow, &entry);
    // The recorder was registered last, so its index is the list's size minus one.
    App_SetCurrentPrimitive(int32_t(App_Primitives().size()) - 1);
    ShaderRecord texture;
    std::strcpy(texture.name, "base/floor");
    texture.surfaceFlags = 0x11;
    texture.contents = 0x22;
    texture.value = 0x33;
    // One case per 2D view type, each with its own settings and the axes and flags the record must
    // then carry.
    struct Case {
        int viewType;
        bool reorient, faceAlign, noSnap, stretchArches, texture;
        int axes[3];
        int flags;
    } cases[] = {
        {ViewType::Top, false, false, false, false, false, {0, 1, 2}, 0x3},
        {ViewType::Side, true, true, true, true, true, {0, 2, 1}, 0x4},
        {ViewType::Front, true, false, false, false, true, {1, 2, 0}, 0x3},
    };
    // Since the primitive makes nothing, each pass clears the box, so the next drag draws a fresh
    // outline rather than moving the old one.
    for (const Case& c : cases) {
        settings().ReorientPrimitives = c.reorient;
        settings().TextureFaceAlign = c.faceAlign;
        settings().DontSnapPrimitivePoints = c.noSnap;
        settings().StretchArches = c.stretchArches;
        // An empty name with no record stands for no texture; the record then carries zeros and
        // "notexture".
        currentTexture.set(c.texture ? "base/floor" : "", c.texture ? &texture : nullptr);
        driver.setView(viewOfType(c.viewType));
        // Filled with 0xAB so that any byte the tool leaves unwritten shows up as nonzero in the
        // zero checks.
        std::memset(g_record, 0xAB, sizeof g_record);
        driver.drag(driver.at(0, 0), driver.at(64, 32));
        driver.key(Qt::Key_Return);
        EXPECT_EQ(at<MapHandle>(0), Map_Handle(w));
        for (int o = 8; o < 40; ++o)
            EXPECT_EQ(g_record[o], 0) << o;
        EXPECT_EQ(at<float>(40), 1.0f);
        EXPECT_EQ(at<float>(44), 1.0f);
        EXPECT_EQ(at<int32_t>(48), 0);
        // Face alignment turns this field from 1 to 2.
        EXPECT_EQ(at<int32_t>(52), c.faceAlign ? 2 : 1);
        EXPECT_EQ(at<int32_t>(56), c.texture ? 0x33 : 0);
        EXPECT_EQ(at<int32_t>(60), 0);
        EXPECT_EQ(at<int32_t>(64), c.texture ? 0x11 : 0);
        EXPECT_EQ(at<int32_t>(68), c.texture ? 0x22 : 0);
        // The texture name is read as a NUL-terminated string from offset 72.
        EXPECT_STREQ(reinterpret_cast<const char*>(g_record + 72), c.texture ? "base/floor" : "notexture");
        EXPECT_EQ(at<int32_t>(136), 7);
        EXPECT_EQ(at<int32_t>(140), c.flags) << c.viewType;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(at<int32_t>(144 + 4 * k), c.axes[k]) << c.viewType;
        EXPECT_EQ(at<int32_t>(180), 0);
        // A primitive that made nothing leaves the document unmodified and clears the box.
        EXPECT_FALSE(blockBox().valid);
    }
}

// The cordon tool is active in each test, and its box is slot 5 of the document's selection boxes.
class CordonToolTest : public ToolFixture {
public:
    void SetUp() override {
        ToolFixture::SetUp();
        g_mainWindow->toolCordon();
        cordon = tool<cCordonTool>(ToolId::Cordon);
    }
    SelectionBox& cordonBox() { return doc.selectionBoxes[5]; }
    // The world's cordon equals the box (or is all zero without one).
    void expectCordonIsBox() {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(w->cordonMins[k], cordonBox().valid ? cordonBox().mins[k] : 0.0f) << k;
            EXPECT_EQ(w->cordonMaxs[k], cordonBox().valid ? cordonBox().maxs[k] : 0.0f) << k;
        }
    }
    cCordonTool* cordon = nullptr;
};

TEST_F(CordonToolTest, WorldCordonFollowsTheBox) {
    doc.modified = false;
    driver.drag(driver.at(0, 0), driver.at(128, 64)); // from the origin
    ASSERT_TRUE(cordonBox().valid);
    expectCordonIsBox();
    EXPECT_TRUE(Map_CordonSet(w));
    EXPECT_TRUE(doc.modified); // kept in the file: closing must not lose it silently
    // A new cordon box is 64 units tall.
    EXPECT_EQ(cordonBox().maxs[2] - cordonBox().mins[2], 64.0f);
    driver.key(Qt::Key_Left);
    // Left moves the box 16 units down x, from 0 to -16.
    EXPECT_EQ(cordonBox().mins[0], -16.0f);
    expectCordonIsBox();
    driver.key(Qt::Key_PageUp);
    // PageUp raises the box 16 units, so its bottom moves from 0 to 16.
    EXPECT_EQ(cordonBox().mins[2], 16.0f);
    expectCordonIsBox();
    // Activation reloads the box from the world.
    Select_ClearBox(&cordonBox());
    cordon->activate(top);
    EXPECT_TRUE(cordonBox().valid);
    expectCordonIsBox();
    // Escape clears the box and with it the world's cordon, which leaves the cordon unset.
    driver.key(Qt::Key_Escape);
    EXPECT_FALSE(cordonBox().valid);
    expectCordonIsBox();
    EXPECT_FALSE(Map_CordonSet(w));
}

TEST_F(CordonToolTest, OneCordonPredicate) {
    struct Case {
        float lo[3], hi[3];
        bool set;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false},
        {{0, 0, 0}, {64, 64, 64}, true},
        {{-64, 0, 0}, {0, 64, 64}, true},
        {{0, 0, 0}, {64, 64, 0}, false},
    };
    for (const Case& c : cases) {
        std::copy(c.lo, c.lo + 3, w->cordonMins);
        std::copy(c.hi, c.hi + 3, w->cordonMaxs);
        EXPECT_EQ(Map_CordonSet(w), c.set);
    }
}

} // namespace
