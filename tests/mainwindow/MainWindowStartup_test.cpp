/*
 * Tests the start-up helpers: which command-line arguments name files to open, the welcome dialog
 * and the don't-show value it stores (0, 1 or 2), the cursors and pictures taken from the Qt
 * resources, where progress messages go while the splash screen or a wait dialog is up, and the
 * splitter layout of the shader edit dialog. The welcome dialog is answered by cDialogAnswer and
 * opened pages are caught by cUrlCapture, so no dialog waits for a user and no browser starts.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSplashScreen>
#include <QSplitter>
#include <QTemporaryDir>

#include "ConsoleCapture.h"
#include "DialogAnswer.h"
#include "core/System.h"
#include "dialogs/application/AdvertisementDialog.h"
#include "UrlCapture.h"
#include "core/WaitScope.h"
#include "dialogs/editing/ShaderEditDialog.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowStartup.h"

TEST(MainWindowStartup, EveryArgumentWithADotNamesAFile) {
    const QString here = QDir::currentPath();
    struct Case {
        QStringList arguments;
        QStringList expected;
    } cases[] = {
        {{"zarv"}, {}},
        {{"zarv", "maps/a.map"}, {here + "/maps/a.map"}},
        {{"zarv", "/abs/b.map"}, {"/abs/b.map"}},
        {{"zarv", "a.map", "word"}, {here + "/a.map"}},
        {{"zarv", "first.map", "/x/second.map"}, {here + "/first.map", "/x/second.map"}},
        {{"zarv", "/dir with space/c.map"}, {"/dir with space/c.map"}},
        {{"zarv.sh"}, {}}, // the program's own name is never a file
    };
    for (const Case& c : cases)
        EXPECT_EQ(App_StartupFileArguments(c.arguments), c.expected) << c.arguments.join(' ').toStdString();
}

TEST(MainWindowStartup, WelcomeDialogStoresTheDontShowChoice) {
    cMainWindow window;
    struct Case {
        int32_t before;
        bool tick;
        bool accept;
        int32_t after;
    } cases[] = {{0, true, false, 2}, {0, false, true, 0}, {2, false, false, 0}, {1, true, true, 2}};
    for (const Case& c : cases) {
        window.settings.SkipAdvertisement = c.before;
        bool startedChecked = false;
        // Answers the next dialog with the lambda, then accepts or rejects it as c.accept says.
        cDialogAnswer answer(
            [&](QDialog* dialog) {
                auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("cbNoShow"));
                ASSERT_NE(box, nullptr);
                startedChecked = box->isChecked();
                box->setChecked(c.tick);
            },
            c.accept);
        // No file named: the dialog is the start-up's last step (unless the setting says 2).
        App_OpenStartupFiles(&window, {QStringLiteral("zarv")});
        EXPECT_EQ(answer.answered, c.before != 2);
        if (c.before == 2) continue;
        // The box starts ticked for any nonzero stored value.
        EXPECT_EQ(startedChecked, c.before != 0);
        EXPECT_EQ(window.settings.SkipAdvertisement, c.after) << c.before << c.tick << c.accept;
    }
    // Closed by the title bar's button.
    window.settings.SkipAdvertisement = 0;
    // The dialog writes the setting through this pointer when it ends.
    cAdvertisementDialog dialog(nullptr, &window.settings.SkipAdvertisement);
    dialog.findChild<QCheckBox*>(QStringLiteral("cbNoShow"))->setChecked(true);
    dialog.show();
    dialog.close();
    // Closing by the title bar stores a ticked box as 2, as accept and reject do.
    EXPECT_EQ(window.settings.SkipAdvertisement, 2);
    EXPECT_EQ(dialog.size(), QSize(380, 355));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kelvane Development Kit"));

    // OK opens the store page and accepts.
    cUrlCapture pages;
    cAdvertisementDialog store(nullptr, &window.settings.SkipAdvertisement);
    // The page opened by OK is recorded by cUrlCapture instead of reaching a browser.
    store.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(pages.opened.size(), 1);
    EXPECT_EQ(pages.opened[0], QUrl(QStringLiteral("https://zarv.invalid/store")));
    EXPECT_EQ(store.result(), QDialog::Accepted);
}

TEST(MainWindowStartup, CursorsAndPicturesComeFromTheResources) {
    WindowCursors cursors;
    Cursors_Load(cursors);
    // Nine rows; a row with a pixmap member is a picture, any other is a cursor with a hot spot.
    EXPECT_EQ(Cursors_Table().size(), 9u);
    for (const WindowCursorRow& row : Cursors_Table()) {
        if (row.pixmap) {
            // The pointer-to-member picks the field of cursors that this row fills.
            EXPECT_FALSE((cursors.*row.pixmap).isNull()) << row.resource;
            continue;
        }
        const QCursor& cursor = cursors.*row.cursor;
        EXPECT_FALSE(cursor.pixmap().isNull()) << row.resource;
        EXPECT_EQ(cursor.hotSpot(), QPoint(row.hotX, row.hotY)) << row.resource;
        // The hot spot is on the drawing, not on a transparent corner (the texture arrow's tip is
        // its first pixel).
        const QImage image = cursor.pixmap().toImage();
        // A nonzero alpha at the hot spot shows the click point lies on a drawn pixel.
        EXPECT_GT(qAlpha(image.pixel(row.hotX, row.hotY)), 0) << row.resource;
    }
    EXPECT_EQ(cursors.cross.hotSpot(), QPoint(16, 15));
    EXPECT_EQ(cursors.rotate.hotSpot(), QPoint(15, 15));
    EXPECT_FALSE(QImage(QStringLiteral(":/qrc/splash.png")).isNull());
    EXPECT_FALSE(QImage(QStringLiteral(":/qrc/zarv32.png")).isNull());
}

TEST(MainWindowStartup, ProgressGoesToTheSplashThenTheWaitDialog) {
    cConsoleCapture console;
    cMainWindow window;
    // Sets the global g_splashScreen, which the message helpers below write to.
    App_CreateSplash();
    ASSERT_NE(g_splashScreen, nullptr);
    EXPECT_EQ(g_splashScreen->message(), QStringLiteral("Initializing..."));
    EXPECT_TRUE(g_splashScreen->windowFlags() & Qt::WindowStaysOnTopHint);
    App_ShowSplashMessage(QStringLiteral("Loading plugins..."));
    EXPECT_EQ(g_splashScreen->message(), QStringLiteral("Loading plugins..."));
    // Each message is also kept in the window's splashMessage.
    EXPECT_EQ(window.splashMessage, QStringLiteral("Loading plugins..."));
    // Per-item lines stay off the console while the splash screen is up.
    Sys_VerbosePrintf("one item\n");
    EXPECT_FALSE(console.lines.join("").contains("one item"));
    App_FinishSplash(&window);
    EXPECT_EQ(g_splashScreen, nullptr);
    // Called again with no splash left, to check that a second finish is harmless.
    App_FinishSplash(&window);

    {
        // While a wait scope is open, progress messages go to its text instead.
        cWaitScope wait(QStringLiteral("Precaching game configuration..."));
        App_ShowSplashMessage(QStringLiteral("Precaching: a.pk3"));
        EXPECT_EQ(wait.text, QStringLiteral("Precaching: a.pk3"));
    }
    // Once the scope has ended, messages reach the window's splashMessage again.
    App_ShowSplashMessage(QStringLiteral("after"));
    EXPECT_EQ(window.splashMessage, QStringLiteral("after"));
}

TEST(MainWindowStartup, EffectEditorKeepsItsTwoSplitters) {
    cShaderEditDialog dialog(nullptr);
    // The horizontal splitter_2 holds the vertical splitter, and its panes cannot be collapsed.
    auto* across = dialog.findChild<QSplitter*>(QStringLiteral("splitter_2"));
    auto* down = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    ASSERT_NE(across, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(across->orientation(), Qt::Horizontal);
    EXPECT_EQ(down->orientation(), Qt::Vertical);
    EXPECT_EQ(down->parentWidget(), across);
    EXPECT_FALSE(across->childrenCollapsible());
}
