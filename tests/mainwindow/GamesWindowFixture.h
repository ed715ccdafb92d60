// The program's window with game configurations of the test's own, and maps opened as a user opens
// them: Ctrl+O, the name typed into the file dialog, the game picked in the chooser with the keys.
// What each open printed and what the camera view then shows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ConsoleCapture.h"
#include "ViewPixels.h"
#include "WindowFixture.h"
#include "dialogs/application/SelectGameCfgDialog.h"
#include "document/MapDocument.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

// One game configuration, of the Quake III profile unless another is named.
struct TestGame {
    QString title;
    QString folder;      // the game folder, its PK3s in it
    QString definitions; // the entity definitions file
    QString profile = QStringLiteral("kpQuake3");
};

// The brush text of an axis-aligned block from mins to maxs, every face with the texture.
inline QByteArray Test_MapBlock(const int mins[3], const int maxs[3], const QByteArray& texture) {
    QByteArray text = "{\n";
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            // Three points of the face's plane, wound so that its normal points out of the block.
            const int at = side ? maxs[axis] : mins[axis];
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            int p[3][3] = {};
            for (int k = 0; k < 3; ++k)
                p[k][axis] = at;
            p[side ? 2 : 1][u] = 1;
            p[side ? 1 : 2][v] = 1;
            for (int k = 0; k < 3; ++k)
                text += QByteArray("( ") + QByteArray::number(p[k][0]) + ' ' + QByteArray::number(p[k][1]) +
                        ' ' + QByteArray::number(p[k][2]) + " ) ";
            text += texture + " 0 0 0 0.5 0.5 0 0 0\n";
        }
    return text + "}\n";
}

// Watches for modal dialogs while it lives and answers each kind once: the file dialog with the
// name typed and Return, the game chooser with the title reached by the arrow keys and Return (each
// accepted, as its OK button would, when the key left it open); a message box after those with Return,
// its text kept in `boxes`. A dialog still open after that, or any modal dialog after 30 s, is closed,
// so a test that does not get the answer it expects fails instead of waiting for ever.
class cOpenDialogs {
public:
    cOpenDialogs(QString file, QString title) : m_file(std::move(file)), m_title(std::move(title)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start();
        m_clock.start();
    }
    bool named = false, chosen = false;
    QStringList boxes;

private:
    void step() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        if (m_clock.elapsed() > 30000) {
            dialog->reject();
            return;
        }
        if (qobject_cast<QFileDialog*>(dialog) && !named) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!edit) return;
            named = true;
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, m_file);
            QTest::keyClick(edit, Qt::Key_Return);
            // Return may have gone to the name completer's list, which can also have changed the
            // name typed: the file is then chosen as the dialog's list would choose it.
            if (dialog->isVisible()) {
                auto* files = static_cast<QFileDialog*>(dialog);
                files->selectFile(m_file);
                dialog->accept();
            }
        } else if (qobject_cast<cSelectGameCfgDialog*>(dialog) && !chosen) {
            auto* list = dialog->findChild<QListWidget*>();
            if (!list || list->count() == 0) return;
            chosen = true;
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Home);
            for (int row = 0;
                 row < list->count() && (!list->currentItem() || list->currentItem()->text() != m_title);
                 ++row)
                QTest::keyClick(list, Qt::Key_Down);
            if (!list->currentItem() || list->currentItem()->text() != m_title) {
                ADD_FAILURE() << "the game chooser does not list " << m_title.toStdString();
                dialog->reject();
                return;
            }
            QTest::keyClick(list, Qt::Key_Return);
            if (dialog->isVisible()) dialog->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(dialog); box && named) {
            boxes << box->text();
            QTest::keyClick(box, Qt::Key_Return);
            if (box->isVisible()) box->reject();
        }
    }
    QString m_file, m_title;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

class cGamesWindowFixture : public cWindowFixture {
protected:
    void TearDown() override {
        closeWithoutSaving(window);
        cWindowFixture::TearDown();
    }

    // The window on a configuration file of the games, in their order.
    void startWindow(const QList<TestGame>& games) {
        QByteArray ini;
        for (qsizetype i = 0; i < games.size(); ++i)
            ini += QStringLiteral("[Config%1]\nTitle=%2\nEnabled=true\nTextureFormat=1\nMapProfile=%3\n"
                                  "GameBasedir=%4\nGameModdir=\nDefaultTextureScale=1.000\nGameData0=%5\n\n")
                       .arg(i)
                       .arg(games[i].title, games[i].profile, games[i].folder, games[i].definitions)
                       .toUtf8();
        writeFile("base/KDKGameCfg.ini", ini);
        writeFile("config/zarv/KDKSettings.ini", "[General]\nSkipDefaultRoomDialog=true\n");
        window = std::make_unique<cMainWindow>(WindowMode::Interactive);
        window->resize(1000, 760);
        window->show();
        activate();
    }

    void activate() {
        window->activateWindow();
        QElapsedTimer clock;
        clock.start();
        while (!window->isActiveWindow() && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Ctrl+O, the file named in the file dialog, the game chosen by its title; true when the map's
    // window came up (the texts of the message boxes that came instead in `boxes`). The lines printed
    // meanwhile and until its camera view has painted go to `printed`. With `activeMeanwhile`, that map
    // window is made the active one before the new map's camera view paints its first frame, as a window
    // manager may do, and the new one after.
    bool openMap(const QString& file, const QString& title, cChildWindow* activeMeanwhile = nullptr) {
        activate();
        const qsizetype before = window->documents.size();
        console.clear();
        {
            cOpenDialogs dialogs(file, title);
            QWidget* to = QApplication::focusWidget();
            QTest::keyClick(to ? to : window.get(), Qt::Key_O, Qt::ControlModifier);
            if (!dialogs.named || !dialogs.chosen) ADD_FAILURE() << "no file dialog or no game chooser";
            boxes = dialogs.boxes;
        }
        if (window->documents.size() != before + 1) return false;
        if (activeMeanwhile) {
            cChildWindow* opened = window->activeChildWindow();
            activateChild(activeMeanwhile);
            activate();
            if (window->gameConfigs.current != activeMeanwhile->document->gameConfig)
                ADD_FAILURE() << "the other map window's game did not become current";
            if (cCanvas* view = viewOf(opened, ViewType::Camera)) view->grabFramebuffer();
            activateChild(opened);
        }
        activate();
        if (cCanvas* view = camera()) {
            view->update();
            View_WaitForPaint(view);
            // What the first frame realized is drawn by the next one.
            view->update();
            View_WaitForPaint(view);
        }
        printed = console.lines;
        return true;
    }

    void activateChild(cChildWindow* child) {
        if (child) window->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
    }

    static cCanvas* viewOf(const cChildWindow* child, int type) {
        if (!child) return nullptr;
        for (cCanvas* v : child->views)
            if (v->viewType == type) return v;
        return nullptr;
    }

    cCanvas* camera() const { return viewOf(window->activeChildWindow(), ViewType::Camera); }

    // Lines that report a file that could not be opened.
    QStringList cantOpen() const {
        QStringList found;
        for (const QString& line : printed)
            if (line.contains(QLatin1String("can't open"))) found << line;
        return found;
    }

    cConsoleCapture console;
    QStringList printed;
    QStringList boxes;
    std::unique_ptr<cMainWindow> window;
};

// Pixels of the missing-texture picture (magenta; its other half is black) and pixels of the hue
// where one colour channel leads the other two by far.
struct FramePixels {
    int missing = 0;
    int hue = 0;
};
inline FramePixels Test_CountPixels(const QImage& frame, int channel) {
    FramePixels n;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
            if (c[0] > 150 && c[2] > 150 && c[1] < 60) ++n.missing;
            if (c[channel] > 90 && c[channel] > 2 * c[(channel + 1) % 3] &&
                c[channel] > 2 * c[(channel + 2) % 3])
                ++n.hue;
        }
    return n;
}
