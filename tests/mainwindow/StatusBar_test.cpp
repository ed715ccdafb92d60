/*
 * Drives a shown interactive main window on the sample map and checks its seven status-bar labels:
 * their widths and alignment, the snap and grid text, text set by label number, and the selection
 * summary in label 2 as selection changes or maps close. Each test writes the Quake 3
 * configuration before building the window and closes the window at the end.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include "ConsoleCapture.h"
#include "WindowFixture.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/SelectionSummary.h"

namespace {

class StatusBarTest : public cWindowFixture {
protected:
    cConsoleCapture console;
};

} // namespace

TEST_F(StatusBarTest, SevenLabelsSnapTextAndSelectionSummary) {
    writeQuake3Config();
    cMainWindow window(WindowMode::Interactive);
    window.show();
    // Minimum widths by label index; label 0 has no minimum and is the one expected to take the
    // bar's spare width.
    const int widths[7] = {0, 220, 200, 120, 190, 120, 120};
    QList<QLabel*> inBar = window.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < 7; ++i) {
        QLabel* label = window.statusLabels[i];
        ASSERT_NE(label, nullptr);
        // Laid-out widths can exceed the minimum, so only a lower bound is checked here while the
        // minimum itself must match exactly.
        EXPECT_GE(label->width(), widths[i]) << i;
        EXPECT_EQ(label->minimumWidth(), widths[i]) << i;
        EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
    }
    // Label 0 takes the spare width.
    EXPECT_GT(window.statusLabels[0]->width(), window.statusLabels[1]->width());

    // No map: no snap text.
    window.updateSnapGridStatus();
    EXPECT_TRUE(window.statusLabels[6]->text().isEmpty());
    MapDocument* document = window.openFile(kSampleMap);
    ASSERT_NE(document, nullptr);
    // Settings are changed directly, so the update call below is needed before the label shows
    // them, e.g. snap off and size 16 give "Snap: Off Grid: 16".
    window.settings.SnapToGrid = false;
    window.settings.CurrentGridSize = 16;
    window.updateSnapGridStatus();
    EXPECT_EQ(window.statusLabels[6]->text(), QLatin1String("Snap: Off Grid: 16"));

    // Label n by number; numbers without a label change nothing.
    App_SetStatusText(&window, QStringLiteral("pos"), 3);
    EXPECT_EQ(window.statusLabels[3]->text(), QLatin1String("pos"));
    // Index 7 is one past the last of the seven labels, and -1 is below the first; these calls and
    // the null window must leave every label as it was.
    App_SetStatusText(&window, QStringLiteral("x"), 7);
    App_SetStatusText(&window, QStringLiteral("x"), -1);
    App_SetStatusText(nullptr, QStringLiteral("x"), 1);
    // The selection summary the document computes lands in label 2.
    Map_SelectObject(document->world, document->world->entities->firstBrush);
    Map_UpdateSelectionSummary(document->world);
    EXPECT_EQ(window.statusLabels[2]->text(), Map_SelectionSummaryText(document->world));
    EXPECT_FALSE(window.statusLabels[2]->text().isEmpty());
    Map_SelectNone(document->world);
    window.close();
}

// Commands that drop the whole selection leave the summary saying so: Edit > Clear selection and
// the path tool, by their keys.
TEST_F(StatusBarTest, DroppingTheSelectionByCommandShowsNoSelection) {
    writeQuake3Config();
    cMainWindow window(WindowMode::Interactive);
    window.show();
    MapDocument* document = window.openFile(kSampleMap);
    ASSERT_NE(document, nullptr);
    const std::pair<const char*, QKeySequence> cases[] = {
        {"Clear selection", QKeySequence(Qt::SHIFT | Qt::Key_Q)},
        {"Path tool", QKeySequence(Qt::SHIFT | Qt::Key_P)},
    };
    for (const auto& [name, key] : cases) {
        SCOPED_TRACE(name);
        // The window is made active before each key click so its shortcuts receive the keys.
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        ASSERT_NE(document->world->selectedBrushes, nullptr);
        EXPECT_TRUE(window.statusLabels[2]->text().endsWith(QLatin1String(" objects selected.")))
            << window.statusLabels[2]->text().toStdString();
        // The first combination of the sequence is split into key and modifiers, as keyClick takes
        // them apart.
        QTest::keyClick(&window, key[0].key(), key[0].keyboardModifiers());
        EXPECT_EQ(document->world->selectedBrushes, nullptr);
        EXPECT_EQ(window.statusLabels[2]->text(), QLatin1String("no selection."));
        // Back to the select tool, so the next case starts from the same tool after Shift+P
        // switched to the path tool.
        window.toolSelect();
    }
    window.close();
}

// Closing the last map, by File > Close or File > Close All, takes its texts out of the status bar:
// its selection, the pointer's place, the tool's box and the zoom.
TEST_F(StatusBarTest, ClosingTheLastMapLeavesNoneOfItsTexts) {
    writeQuake3Config();
    cMainWindow window(WindowMode::Interactive);
    window.show();
    for (const char* command : {"FileClose", "FileCloseAll"}) {
        SCOPED_TRACE(command);
        // The map is opened again for each command, since the previous case closed it.
        ASSERT_NE(window.openFile(kSampleMap), nullptr);
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        EXPECT_FALSE(window.statusLabels[2]->text().isEmpty());
        EXPECT_FALSE(window.statusLabels[4]->text().isEmpty());
        Window_ChooseFromMenu(window, command);
        // Deferred deletes are flushed so the closed document is really gone before the document
        // list and labels are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        ASSERT_TRUE(window.documents.isEmpty());
        for (const int label : {2, 3, 4, 5})
            EXPECT_EQ(window.statusLabels[label]->text().toStdString(), "") << label;
    }
    window.close();
}
