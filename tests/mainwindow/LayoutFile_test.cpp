/*
 * Tests how the main window saves its layout to one file on close and restores it at the next
 * start. The file is a chain of records, each a two-byte little-endian length followed by that
 * many bytes. Each test writes a file by closing a window, by calling the record writers directly
 * or by copying a fuzzing seed, and then starts a fresh window from it. cPromptScript collects the
 * prompts the window raises, so each test can count warnings. Saved main-window and splitter
 * states are also fed straight to the checkers, which must accept what Qt writes and refuse counts
 * or values that Qt would trust.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QBuffer>
#include <QDataStream>
#include <QDockWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "ConsoleCapture.h"
#include "WindowFixture.h"
#include "core/Prompt.h"
#include "dialogs/application/NamedDialogs.h"
#include "dialogs/editing/TextureBrowserDialog.h"
#include "dialogs/editing/ShaderEditDialog.h"
#include "dialogs/editing/LayoutRecords.h"
#include "mainwindow/LayoutFile.h"
#include "StateStream.h"

namespace {

class LayoutFileTest : public cWindowFixture {
protected:
    // Every test reads and writes this one path under the fixture's folder, so a test that leaves
    // the file behind affects the next window it starts.
    QString layoutFile() const { return path("config/zarv/KDKLayout.dat"); }
    cConsoleCapture console;
};

// Returns a heap QBuffer, open for reading and writing over the caller's array, so writes grow
// that array; the caller owns the buffer (each use wraps it in unique_ptr), and the array must
// outlive it.
QBuffer* buffer(QByteArray* bytes) {
    auto* b = new QBuffer(bytes);
    b->open(QIODevice::ReadWrite);
    return b;
}

// A main-window state: the header of version 0, then the parts given.
QByteArray mainState(const QByteArray& parts) {
    return Test_StateInts({0xff, 0}) + parts;
}

// A dock sequence marker, an orientation and the count of items that follow.
QByteArray dockSequence(qint32 items) {
    // The explicit length of 2 keeps both marker bytes whatever they hold; the count is encoded
    // after them in the same way as every other state integer.
    return QByteArray("\xfc\x01", 2) + Test_StateInts({items});
}

} // namespace

// Each case is a whole input: the two length bytes come first, low byte first, and a record reads
// as good only if exactly that many bytes follow and the length is not zero.
TEST_F(LayoutFileTest, RecordFraming) {
    struct Case {
        QByteArray input;
        bool ok;
        QByteArray bytes;
    } cases[] = {
        {QByteArray("\x03\x00"
                    "abc",
                    5),
         true, "abc"},
        {QByteArray("\x00\x00"
                    "abc",
                    5),
         false,
         {}}, // zero length
        {QByteArray("\x05\x00"
                    "abc",
                    5),
         false,
         {}},                               // short read
        {QByteArray("\x03", 1), false, {}}, // half a length
        {QByteArray(), false, {}},
        {QByteArray("\x00\x01", 2) + QByteArray(256, 'x'), true, QByteArray(256, 'x')}, // little endian
    };
    // The input is copied because the buffer needs a mutable array, and the case table is const.
    for (const Case& c : cases) {
        QByteArray input = c.input;
        std::unique_ptr<QBuffer> device(buffer(&input));
        QByteArray out;
        // The hex dump names the failing case, since the table has no labels.
        EXPECT_EQ(Layout_ReadBytes(device.get(), out), c.ok) << c.input.toHex().constData();
        if (c.ok) {
            EXPECT_EQ(out, c.bytes);
        }
    }
    // Arrays the length cannot hold, and empty ones, are refused before anything is written.
    for (const auto& [size, ok] : {std::pair{65536, false}, std::pair{0, false}, std::pair{65535, true}}) {
        QByteArray written;
        std::unique_ptr<QBuffer> device(buffer(&written));
        // A length of 65535 is the largest that two bytes hold, so 65536 is refused; on success
        // the output is the 2 length bytes plus the data, for example 65535 + 2 = 65537 bytes.
        EXPECT_EQ(Layout_WriteBytes(device.get(), QByteArray(size, 'y')), ok) << size;
        EXPECT_EQ(written.size(), ok ? size + 2 : 0) << size;
    }
    // Block 6 without a saved state is the single byte 0, and reads back as nothing saved.
    cMainWindow window(WindowMode::Headless);
    QByteArray block;
    std::unique_ptr<QBuffer> device(buffer(&block));
    // A headless window has nothing saved, so the block is written as the single byte 0 rather
    // than as a record.
    ASSERT_TRUE(Layout_WriteWindowState(&window, device.get()));
    EXPECT_EQ(block, QByteArray(1, '\0'));
    // These fields are set by hand so the read can be seen to clear them: reading the zero byte
    // must reset both fields, not leave the previous values in place.
    window.savedWindowPresent = true;
    window.savedWindowGeometry = "old";
    // Rewinds over the block just written so it is read back from the start.
    device->seek(0);
    EXPECT_TRUE(Layout_ReadWindowState(&window, device.get()));
    EXPECT_FALSE(window.savedWindowPresent);
    EXPECT_TRUE(window.savedWindowGeometry.isEmpty());
}

TEST_F(LayoutFileTest, ClosedWindowIsRestoredByTheNextOne) {
    QRect geometry, textureGeometry, effectGeometry;
    QList<int> outerSizes, innerSizes;
    {
        // The inner scope destroys this window before the next one is built, so the only thing
        // carried between the two is the layout file written by close().
        cMainWindow window(WindowMode::Interactive);
        window.setGeometry(50, 60, 900, 700);
        window.show();
        geometry = window.geometry();
        window.toolBars[1]->hide();
        window.findChild<QDockWidget*>(QStringLiteral("textures"))->hide();
        window.statusBar()->hide();
        window.textureBrowserDialog->setGeometry(300, 310, 400, 300);
        window.shaderEditDialog->setGeometry(200, 210, 500, 400);
        // The dialog is shown before the splitter sizes are set, so that they apply to a laid-out
        // dialog.
        window.shaderEditDialog->show();
        auto* outer = window.shaderEditDialog->findChild<QSplitter*>(QStringLiteral("splitter"));
        auto* inner = window.shaderEditDialog->findChild<QSplitter*>(QStringLiteral("splitter_2"));
        outer->setSizes({120, 300});
        inner->setSizes({100, 200});
        // The sizes are read back rather than taken from setSizes, because the layout may adjust
        // the requested ones; the next window must match what was actually applied.
        outerSizes = outer->sizes();
        innerSizes = inner->sizes();
        textureGeometry = window.textureBrowserDialog->geometry();
        effectGeometry = window.shaderEditDialog->geometry();
        // Hidden again so that close() saves the dialog in its usual closed state.
        window.shaderEditDialog->hide();
        // The saved-window fields are opaque bytes to the layout file, so any text round-trips;
        // "geometry" need not be a real geometry.
        window.savedWindowPresent = true;
        window.savedWindowMaximized = true;
        window.savedWindowGeometry = "geometry";
        // Created just before close, so it catches only prompts raised while closing; an empty
        // list means the write succeeded silently.
        cPromptScript script;
        EXPECT_TRUE(window.close());
        EXPECT_TRUE(script.asked.isEmpty());
    }
    ASSERT_TRUE(QFile::exists(layoutFile()));
    // Created before the window so that any warning raised while reading the layout is counted.
    cPromptScript script;
    cMainWindow window(WindowMode::Interactive);
    EXPECT_TRUE(script.asked.isEmpty());
    window.show();
    // Only the position and size are compared after show(), since the new window was never given a
    // geometry itself.
    EXPECT_EQ(window.geometry(), geometry);
    EXPECT_FALSE(window.statusBar()->isVisibleTo(&window));
    EXPECT_FALSE(window.toolBars[1]->isVisibleTo(&window));
    EXPECT_TRUE(window.toolBars[0]->isVisibleTo(&window));
    EXPECT_FALSE(window.findChild<QDockWidget*>(QStringLiteral("textures"))->isVisibleTo(&window));
    EXPECT_TRUE(window.findChild<QDockWidget*>(QStringLiteral("console"))->isVisibleTo(&window));
    // The View menu's toggles follow what was restored.
    for (QAction* action : window.actionList)
        if (action->text() == QLatin1String("&Status Bar")) {
            EXPECT_FALSE(action->isChecked());
        }
    EXPECT_EQ(window.textureBrowserDialog->geometry(), textureGeometry);
    EXPECT_EQ(window.shaderEditDialog->geometry(), effectGeometry);
    // The dialog is shown again because the splitter sizes are compared as they appear once it is
    // laid out.
    window.shaderEditDialog->show();
    EXPECT_EQ(window.shaderEditDialog->findChild<QSplitter*>(QStringLiteral("splitter"))->sizes(),
              outerSizes);
    EXPECT_EQ(window.shaderEditDialog->findChild<QSplitter*>(QStringLiteral("splitter_2"))->sizes(),
              innerSizes);
    window.shaderEditDialog->hide();
    EXPECT_TRUE(window.savedWindowPresent);
    EXPECT_TRUE(window.savedWindowMaximized);
    EXPECT_EQ(window.savedWindowGeometry, QByteArray("geometry"));
    window.close();
}

TEST_F(LayoutFileTest, DamagedFilesWarnOnceAndStartUpGoesOn) {
    {
        // This window writes a complete file with the status bar hidden and a saved state present,
        // so later starts show which blocks were applied.
        cMainWindow window(WindowMode::Interactive);
        window.show();
        window.statusBar()->hide();
        window.savedWindowPresent = true;
        window.savedWindowGeometry = "geometry";
        window.close();
    }
    const QByteArray whole = readFile("config/zarv/KDKLayout.dat");
    // The file must be long enough that cutting 3 bytes from its end and keeping only its first 10
    // bytes are both meaningful cuts.
    ASSERT_GT(whole.size(), 20);
    // Cut inside block 6: the blocks before it stay applied, one warning, nothing saved.
    writeFile("config/zarv/KDKLayout.dat", whole.left(whole.size() - 3));
    {
        cPromptScript script;
        cMainWindow window(WindowMode::Interactive);
        // Exactly one prompt: a damaged file must not warn once per block.
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_TRUE(
            script.asked[0].text.startsWith(QStringLiteral("Failed to read: ") + layoutFile() + "\n"));
        EXPECT_EQ(script.asked[0].icon, PromptIcon::Warning);
        EXPECT_FALSE(window.statusBar()->isVisibleTo(&window));
        EXPECT_FALSE(window.savedWindowPresent);
        // Menus present shows that startup went past the failed read.
        EXPECT_FALSE(window.menus.isEmpty());
    }
    // Cut inside block 1, garbage, and an empty file (no layout at all).
    for (const auto& [bytes, warnings] :
         {std::pair{whole.left(10), 1}, std::pair{QByteArray(64, '\xff'), 1}, std::pair{QByteArray(), 0}}) {
        writeFile("config/zarv/KDKLayout.dat", bytes);
        cPromptScript script;
        cMainWindow window(WindowMode::Interactive);
        EXPECT_EQ(script.asked.size(), warnings) << bytes.size();
        EXPECT_TRUE(window.statusBar()->isVisibleTo(&window));
    }
}

// Qt's readers trust the counts in a state: a damaged one could loop for minutes, allocate gigabytes
// or index past the four dock areas. Each is refused before Qt sees it; what Qt itself writes passes.
TEST_F(LayoutFileTest, StatesAreCheckedBeforeQtReadsThem) {
    cMainWindow window(WindowMode::Interactive);
    window.show();
    window.shaderEditDialog->show();
    auto* splitter = window.shaderEditDialog->findChild<QSplitter*>(QStringLiteral("splitter"));
    // States saved by Qt itself, with no hand edits; the checker must accept each of them.
    const QByteArray good = window.saveState(0);
    const QByteArray goodSplitter = splitter->saveState();
    // Docks tabbed together, then one of them floating, as a user may leave them.
    auto* console = window.findChild<QDockWidget*>(QStringLiteral("console"));
    auto* textures = window.findChild<QDockWidget*>(QStringLiteral("textures"));
    window.tabifyDockWidget(console, textures);
    const QByteArray tabbed = window.saveState(0);
    textures->setFloating(true);
    const QByteArray floating = window.saveState(0);
    window.shaderEditDialog->hide();
    // One outer sequence, then 17 nested items; each of the first 16 opens a one-item sequence and
    // the last closes with an empty one, making the nesting 17 deep.
    QByteArray nested = dockSequence(1);
    for (int depth = 0; depth < 17; ++depth)
        nested += QByteArray(1, '\xfc') + Test_StateInts({0, 0, 0, 0}) + dockSequence(depth < 16 ? 1 : 0);
    // One dock area; the "dock area 7" case changes the second value, so that value is the area,
    // and the "wide" case changes the third, so that value is its width.
    const QByteArray docksHead = "\xfd" + Test_StateInts({1, 0, 10, 10});
    // The central widget's size and the four corners as Qt writes them (top, top, bottom, bottom).
    const QByteArray docksTail = Test_StateInts({0, 0, 4, 4, 8, 8});
    const struct {
        const char* what;
        QByteArray state;
        bool ok;
    } mainCases[] = {
        {"as Qt writes it", good, true},
        {"tabbed docks", tabbed, true},
        {"a floating dock", floating, true},
        {"no parts", mainState({}), true},
        {"tool-bar lines 0x7fffffff", mainState("\xfc" + Test_StateInts({0x7fffffff})), false},
        {"tool-bar items past the end", mainState("\xfc" + Test_StateInts({1, 0, 1000})), false},
        {"tool bar in area 4", mainState("\xfc" + Test_StateInts({1, 4, 0})), false},
        {"negative line count", mainState("\xfc" + Test_StateInts({-1})), false},
        {"old tool-bar marker", mainState("\xfe" + Test_StateInts({0})), false},
        {"dock area 7", mainState("\xfd" + Test_StateInts({1, 7, 10, 10}) + dockSequence(0) + docksTail),
         false},
        {"one dock area, empty", mainState(docksHead + dockSequence(0) + docksTail), true},
        {"dock items past the end", mainState(docksHead + dockSequence(0x7fffffff) + docksTail), false},
        {"dock name longer than the state",
         mainState(docksHead + dockSequence(1) + "\xfb" + Test_StateInts({0x100000})), false},
        {"docks nested 17 deep", mainState(docksHead + nested + docksTail), false},
        // Every value within what a screen holds: Qt sums and lays them out unchecked.
        {"dock area 0x7fffffff wide",
         mainState("\xfd" + Test_StateInts({1, 0, 0x7fffffff, 10}) + dockSequence(0) + docksTail), false},
        {"dock item 0x7fffffff long",
         mainState(docksHead + dockSequence(1) + "\xfc" + Test_StateInts({0, 0x7fffffff, 0, 0}) +
                   dockSequence(0) + docksTail),
         false},
        {"central widget -0x7fffffff high",
         mainState(docksHead + dockSequence(0) + Test_StateInts({0, -0x7fffffff, 4, 4, 8, 8})), false},
        {"corner in area 3", mainState(docksHead + dockSequence(0) + Test_StateInts({0, 0, 3, 4, 8, 8})),
         false},
        {"dock orientation 9",
         mainState(docksHead + QByteArray("\xfc\x09", 2) + Test_StateInts({0}) + docksTail), false},
        {"tool bar at 0x7fffffff",
         mainState("\xfc" + Test_StateInts({1, 0, 1, -1}) + '\1' + Test_StateInts({0x7fffffff, -1, 0, 0})),
         false},
        {"tool bar flags 0x80",
         mainState("\xfc" + Test_StateInts({1, 0, 1, -1}) + '\x80' + Test_StateInts({0, -1, 0, 0})), false},
        {"other version", Test_StateInts({0xff, 1}), false},
        {"a byte after the parts", good + '\0', false},
        {"cut", good.left(good.size() - 1), false},
        {"empty", QByteArray(), false},
    };
    // Every state is checked directly; each refused one is also wrapped in a full main-window
    // block to show that the reader refuses it too and leaves the window as it was.
    for (const auto& c : mainCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Layout_CheckMainWindowState(c.state, 0), c.ok);
        if (c.ok) continue;
        // The leading flag byte comes first; seek(1) moves past it so the two records are appended
        // after it rather than written over it.
        QByteArray record = QByteArray(1, '\1');
        std::unique_ptr<QBuffer> device(buffer(&record));
        device->seek(1);
        Layout_WriteBytes(device.get(), window.saveGeometry());
        Layout_WriteBytes(device.get(), c.state);
        // Rewinds so the reader starts at the flag byte.
        device->seek(0);
        EXPECT_FALSE(Layout_ReadMainWindow(&window, device.get()));
        // The first tool bar still visible shows that nothing from the refused block was applied.
        EXPECT_TRUE(window.toolBars[0]->isVisibleTo(&window));
    }
    const struct {
        const char* what;
        QByteArray state;
        bool ok;
    } splitterCases[] = {
        {"as Qt writes it", goodSplitter, true},
        {"sizes claiming 3 GB", Test_StateInts({0xff, 1, 0x30000000, 100, 200}), false},
        {"sizes one past the end",
         Test_StateInts({0xff, 1, 3, 1, 2}) + '\1' + Test_StateInts({5}) + '\1' + Test_StateInts({1}) + '\0',
         false},
        {"orientation 3",
         Test_StateInts({0xff, 1, 2, 1, 2}) + '\1' + Test_StateInts({5}) + '\1' + Test_StateInts({3}) + '\0',
         false},
        {"version 2",
         Test_StateInts({0xff, 2, 0}) + '\1' + Test_StateInts({5}) + '\1' + Test_StateInts({1}) + '\0',
         false},
        {"version 0, no last flag",
         Test_StateInts({0xff, 0, 0}) + '\1' + Test_StateInts({5}) + '\1' + Test_StateInts({1}), true},
        {"cut", goodSplitter.left(goodSplitter.size() - 1), false},
        {"the style's handle width, sizes not laid out yet",
         Test_StateInts({0xff, 1, 2, -1, -1}) + '\0' + Test_StateInts({-1}) + '\1' + Test_StateInts({2}) +
             '\0',
         true},
        {"handle width 0x7fffffff",
         Test_StateInts({0xff, 1, 2, -1, -1}) + '\0' + Test_StateInts({0x7fffffff}) + '\1' +
             Test_StateInts({1}) + '\0',
         false},
        {"handle width -2",
         Test_StateInts({0xff, 1, 2, 1, 2}) + '\0' + Test_StateInts({-2}) + '\1' + Test_StateInts({1}) + '\0',
         false},
        {"a size of 0x7fffffff",
         Test_StateInts({0xff, 1, 2, 0x7fffffff, 2}) + '\1' + Test_StateInts({5}) + '\1' +
             Test_StateInts({1}) + '\0',
         false},
        {"collapsible flag 2",
         Test_StateInts({0xff, 1, 2, 1, 2}) + '\2' + Test_StateInts({5}) + '\1' + Test_StateInts({1}) + '\0',
         false},
    };
    // Only the checker is called here; the startup test below covers a refused splitter state read
    // from the file.
    for (const auto& c : splitterCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Layout_CheckSplitterState(c.state), c.ok);
    }
    window.close();
}

TEST_F(LayoutFileTest, ADamagedStateWarnsOnceAndTheWindowStartsWithItsDefaults) {
    // 19 bytes: status bar off, a one-byte geometry, 0x7fffffff tool-bar lines.
    QByteArray lines(1, '\0');
    {
        // The buffer is scoped so it is destroyed before the array's size is checked and the array
        // is written out.
        std::unique_ptr<QBuffer> device(buffer(&lines));
        device->seek(1);
        ASSERT_TRUE(Layout_WriteBytes(device.get(), "g"));
        ASSERT_TRUE(Layout_WriteBytes(device.get(), mainState("\xfc" + Test_StateInts({0x7fffffff}))));
    }
    // 19 = 1 flag byte, plus 2 + 1 for the "g" geometry record, plus 2 + 13 for the state record
    // (two header integers of 4 bytes each, one marker byte and a 4-byte line count).
    ASSERT_EQ(lines.size(), 19);
    writeFile("config/zarv/KDKLayout.dat", lines);
    {
        cPromptScript script;
        cMainWindow window(WindowMode::Interactive);
        EXPECT_EQ(script.asked.size(), 1);
        // The status bar is visible even though the flag byte is 0: the whole main-window block
        // was refused, flag included, and the window kept its defaults.
        EXPECT_TRUE(window.statusBar()->isVisibleTo(&window));
        EXPECT_TRUE(window.toolBars[0]->isVisibleTo(&window));
    }
    // The first splitter's sizes claim 3 GB: the blocks before it stay, the splitters keep theirs.
    QList<int> defaultSizes;
    QByteArray file;
    {
        cPromptScript quiet; // the file above is still there
        cMainWindow window(WindowMode::Interactive);
        window.statusBar()->hide();
        window.shaderEditDialog->show();
        auto* splitter = window.shaderEditDialog->findChild<QSplitter*>(QStringLiteral("splitter"));
        defaultSizes = splitter->sizes();
        std::unique_ptr<QBuffer> device(buffer(&file));
        // Blocks are written in file order: the main window, the two dialog geometries, then the
        // first splitter's geometry and its state. Only that last state is bad.
        ASSERT_TRUE(Layout_WriteMainWindow(&window, device.get()));
        ASSERT_TRUE(Layout_WriteGeometry(window.textureBrowserDialog, device.get()));
        ASSERT_TRUE(Layout_WriteGeometry(window.shaderEditDialog, device.get()));
        ASSERT_TRUE(Layout_WriteBytes(device.get(), splitter->saveGeometry()));
        // A size count of 0x30000000 that the record's few bytes cannot hold; the checker must
        // refuse it before Qt allocates for it.
        ASSERT_TRUE(Layout_WriteBytes(device.get(), Test_StateInts({0xff, 1, 0x30000000, 100, 200})));
        window.shaderEditDialog->hide();
        window.close();
    }
    writeFile("config/zarv/KDKLayout.dat", file);
    cPromptScript script;
    cMainWindow window(WindowMode::Interactive);
    EXPECT_EQ(script.asked.size(), 1);
    // The status bar stays hidden because the blocks before the bad splitter state were applied.
    EXPECT_FALSE(window.statusBar()->isVisibleTo(&window));
    window.shaderEditDialog->show();
    EXPECT_EQ(window.shaderEditDialog->findChild<QSplitter*>(QStringLiteral("splitter"))->sizes(),
              defaultSizes);
    window.shaderEditDialog->hide();
    window.close();
}

// A file found by fuzzing: the effect editor's second splitter with a handle 0x7fffffff pixels wide,
// which kept Qt laying out the window for minutes at every start. It is refused with one warning; the
// splitter keeps its own handle.
TEST_F(LayoutFileTest, AGiantSplitterHandleIsRefused) {
    // Cleaned first: the folder named before the dots need not exist.
    QFile seed(QDir::cleanPath(
        QStringLiteral(ZARV_TEST_DATA_DIR "/../../fuzz/seeds/layout/splitter_handle_width.dat")));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QByteArray file = seed.readAll();
    // The size is pinned so that a changed seed fails here instead of testing something else.
    ASSERT_EQ(file.size(), 469);
    int handleWidth = 0;
    {
        // Started before the seed is written, so the width read here is the dialog's own width,
        // not one from a saved layout.
        cMainWindow window(WindowMode::Interactive);
        handleWidth =
            window.shaderEditDialog->findChild<QSplitter*>(QStringLiteral("splitter_2"))->handleWidth();
    }
    writeFile("config/zarv/KDKLayout.dat", file);
    cPromptScript script;
    cMainWindow window(WindowMode::Interactive);
    // One warning, and the splitter keeps the width measured above rather than the saved one.
    EXPECT_EQ(script.asked.size(), 1);
    window.shaderEditDialog->show();
    EXPECT_EQ(window.shaderEditDialog->findChild<QSplitter*>(QStringLiteral("splitter_2"))->handleWidth(),
              handleWidth);
    window.shaderEditDialog->hide();
    window.close();
}

TEST_F(LayoutFileTest, FailedWriteKeepsThePreviousFile) {
    writeFile("config/zarv/KDKLayout.dat", "previous");
    {
        cPromptScript script;
        cMainWindow window(WindowMode::Interactive);
        // Starting with the 8-byte "previous" file may already have warned, so the list is cleared
        // to count only the write.
        script.asked.clear();
        // A saved state the u16 length cannot hold.
        window.savedWindowPresent = true;
        // 70000 bytes exceed the 65535 that a two-byte length holds, so writing this block fails.
        window.savedWindowGeometry = QByteArray(70000, 'g');
        window.writeLayout();
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_TRUE(script.asked[0].text.startsWith(QStringLiteral("Failed to write: ") + layoutFile()));
    }
    // The failed write leaves the earlier content on disk unchanged.
    EXPECT_EQ(readFile("config/zarv/KDKLayout.dat"), QByteArray("previous"));
    // A folder in place of the file: nothing can write it, whoever runs the test.
    QFile::remove(layoutFile());
    // A directory at the file's path makes both reading and writing fail, whatever the account's
    // permissions.
    QDir().mkpath(layoutFile());
    cPromptScript script;
    cMainWindow window(WindowMode::Interactive);
    script.asked.clear(); // the folder could not be read either
    window.writeLayout();
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_TRUE(script.asked[0].text.startsWith(QStringLiteral("Failed to write: ")));
}
