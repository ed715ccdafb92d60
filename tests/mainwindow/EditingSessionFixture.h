// The program's window on the sample game driven as a new user drives it, with the helpers that
// pick menus and answer file dialogs.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <functional>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QToolBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <vector>
#include "ConsoleCapture.h"
#include "DialogAnswer.h"
#include "ToolDriver.h"
#include "ViewPixels.h"
#include "WindowFixture.h"
#include "core/BaseDirectory.h"
#include "core/Prompt.h"
#include "dialogs/editing/ObjectPropertiesDialog.h"
#include "gamedata/EntityClass.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/UndoHistory.h"
#include "map/EPair.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "views/AbstractTool.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

namespace editingsession {

// Picks the entries of the next popup menu one after another (a submenu's entry opens it) with
// real clicks; records what it found.
class cMenuPicker {
public:
    explicit cMenuPicker(QStringList path) : m_path(std::move(path)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start();
    }
    QStringList picked;

private:
    void step() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || m_path.isEmpty()) return;
        if (menu != m_lastMenu)
            for (QAction* action : menu->actions()) {
                if (!action->isVisible() || action->text().remove('&') != m_path.first()) continue;
                picked.append(m_path.takeFirst());
                m_lastMenu = menu;
                m_waited = 0;
                // By the keyboard: a click on a submenu's entry can land while the menu moves or
                // closes under a loaded machine; the active entry and a key cannot miss.
                menu->setActiveAction(action);
                QTest::keyClick(menu, action->menu() ? Qt::Key_Right : Qt::Key_Return);
                if (m_path.isEmpty()) m_timer.stop();
                return;
            }
        // A submenu opens, and a menu may fill, a moment after its entry was clicked: wait for it
        // (three seconds at most), then give up rather than leave the menu open.
        if (++m_waited < 300) return;
        m_timer.stop();
        menu->close();
    }
    QStringList m_path;
    QTimer m_timer;
    QMenu* m_lastMenu = nullptr;
    int m_waited = 0;
};

// What a file dialog showed: its title, folder, filters (the chosen one), the proposed name and
// the names it listed once its folder was read.
struct SeenFileDialog {
    QString title, folder, filter, name;
    QStringList filters, listed;
};

inline SeenFileDialog lookAt(QDialog* dialog, int expectListed) {
    SeenFileDialog seen;
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) return seen;
    seen.title = files->windowTitle();
    seen.folder = QFileInfo(files->directory().absolutePath()).canonicalFilePath();
    seen.filters = files->nameFilters();
    seen.filter = files->selectedNameFilter();
    if (auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) seen.name = edit->text();
    auto* list = files->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        seen.listed.clear();
        if (!list) break;
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            seen.listed.append(list->model()->index(row, 0, root).data().toString());
    } while (seen.listed.size() < expectListed && clock.elapsed() < 5000);
    return seen;
}

// With ZARV_SESSION_SHOTS naming a folder, the widget as the user sees it is saved there as
// name.png (pictures of a session for a person to look at); otherwise nothing.
inline void shot(QWidget* widget, const char* name) {
    const QString folder = qEnvironmentVariable("ZARV_SESSION_SHOTS");
    if (folder.isEmpty() || !widget) return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

// An icon that draws something at the size shown: not null, not one colour, not transparent.
inline bool drawsSomething(const QIcon& icon, QSize size) {
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) colours.insert(image.pixel(x, y));
    return colours.size() > 2;
}

// Whether the file dialog's list has a file selected other than the one named: the dialog takes
// a selected file over the typed name.
inline bool otherFileSelected(QDialog* dialog, const QString& name) {
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!list || !list->selectionModel()) return false;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        if (index.data().toString() != QFileInfo(name).fileName()) return true;
    return false;
}

// Types the name over the dialog's proposal (none: keeps it) and presses Return. A folder read
// late (a loaded machine) selects the proposal after the name was typed: the name is typed again.
inline void enterName(QDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) return;
    for (int tries = 0; !name.isEmpty() && tries < 20; ++tries) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, name);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!otherFileSelected(dialog, name)) break;
    }
    QTest::keyClick(edit, Qt::Key_Return);
}

// A key typed into a field of a dialog, delivered to the field alone (no window shortcut sees it).
inline void typeText(QWidget* field, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}
inline void pressKey(QWidget* field, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
}

class EditingSessionTest : public cWindowFixture {
protected:
    void SetUp() override {
        cWindowFixture::SetUp();
        QFile config(QStringLiteral(ZARV_BIN_DIR "/KDKGameCfg.ini"));
        if (!config.open(QIODevice::ReadOnly)) GTEST_SKIP() << "the sample game is not built";
        writeFile("base/KDKGameCfg.ini", config.readAll());
        writeFile("config/zarv/KDKSettings.ini", "[General]\nSkipDefaultRoomDialog=true\n");
        QDir().mkpath(path("maps"));
        window = std::make_unique<cMainWindow>(WindowMode::Interactive);
        window->resize(1100, 820);
        window->show();
        activate(window.get());
    }
    void TearDown() override {
        window.reset();
        cWindowFixture::TearDown();
    }

    static void activate(QWidget* widget, int waitMs = 10000) {
        if (widget->isActiveWindow()) return;
        widget->activateWindow();
        QElapsedTimer clock;
        clock.start();
        while (!widget->isActiveWindow() && clock.elapsed() < waitMs)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    static void settle(int rounds = 20) {
        for (int i = 0; i < rounds; ++i)
            QApplication::processEvents();
    }
    // Answers the file dialog that opening brings up: what it showed (the names it lists once its
    // folder is read, expectListed of them at least), its picture when named, and the name entered
    // (empty: its proposal kept). False when no dialog came.
    bool answerFileDialog(SeenFileDialog& seen, int expectListed, const char* picture, const QString& name,
                          const std::function<void()>& opening) {
        cDialogAnswer answer([&](QDialog* d) {
            seen = lookAt(d, expectListed);
            if (picture) shot(d, picture);
            enterName(d, name);
        });
        // A box the file dialog itself asks (to overwrite a file) waits inside the typed Return for
        // an answer no one gives: it fails the test and closes with its file dialog.
        QTimer boxes;
        boxes.setInterval(20);
        QObject::connect(&boxes, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            auto* files = box ? qobject_cast<QFileDialog*>(box->parentWidget()) : nullptr;
            if (!files) return;
            ADD_FAILURE() << "the file dialog asked: " << box->text().toStdString();
            box->reject();
            QTimer::singleShot(0, files, &QDialog::reject);
        });
        boxes.start();
        opening();
        return answer.answered;
    }
    void type(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        activate(window.get(), 2000);
        if (window->isActiveWindow()) {
            QWidget* to = QApplication::focusWidget();
            QTest::keyClick(to ? to : window.get(), Qt::Key(key), mods);
        } else {
            const QKeySequence sequence(QKeyCombination(mods, Qt::Key(key)));
            for (const QList<QAction*>* list : {&window->actionList, &window->toolActions})
                for (QAction* action : *list)
                    if (action->shortcut() == sequence && action->isEnabled()) {
                        action->trigger();
                        settle();
                        return;
                    }
            // A key no command has (Return in a view) goes to the window's own focus widget.
            QWidget* to = window->focusWidget();
            QTest::keyClick(to ? to : window.get(), Qt::Key(key), mods);
        }
        settle();
    }
    cChildWindow* child() const { return window->activeChildWindow(); }
    MapWorld* world() const { return child() && child()->document ? child()->document->world : nullptr; }
    cCanvas* view(int type) const {
        for (cCanvas* v : child()->views)
            if (v->viewType == type) return v;
        return nullptr;
    }
    // Points the driver at a flat view, reset to one pixel a unit around the origin.
    void useView(int type) {
        aimAt(type);
        view(type)->setFocus();
        settle();
    }
    // Ctrl+N; the room dialog is skipped.
    MapDocument* newMap() {
        type(Qt::Key_N, Qt::ControlModifier);
        // The new window's GL views take the activation from the test display's windows.
        activate(window.get());
        return child() ? child()->document : nullptr;
    }
    // Ctrl+N with the room dialog, accepted with its OK button as it comes (the wait dialog of the
    // loading game data may come first); false when no room dialog came.
    bool newRoom() {
        window->settings.SkipDefaultRoomDialog = false;
        bool accepted = false;
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* box = modal && modal->inherits("cDefaultRoomDialog")
                            ? modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                            : nullptr;
            if (!box) return;
            answer.stop();
            accepted = true;
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        answer.start();
        return newMap() && accepted;
    }
    // The dock's names combo moved onto the name with the arrow key, as a user picks one.
    void pickTexture(const QString& name) {
        QComboBox* names = window->texturesDock.names;
        const int at = names->findText(name);
        ASSERT_GT(at, 0) << name.toStdString();
        names->setCurrentIndex(at - 1);
        QTest::keyClick(names, Qt::Key_Down);
        ASSERT_EQ(names->currentText(), name);
    }
    // A combo of the New Objects dock moved onto the text with an arrow key, as a user picks with
    // the keyboard; the combo keeps the focus, as it does after a pick with the mouse.
    void choose(QComboBox* combo, const QString& text) {
        activate(window.get(), 2000);
        const int at = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(at, 0) << text.toStdString();
        ASSERT_GT(combo->count(), 1);
        combo->setFocus();
        combo->setCurrentIndex(at > 0 ? at - 1 : 1);
        QTest::keyClick(combo, at > 0 ? Qt::Key_Down : Qt::Key_Up);
        settle();
        ASSERT_EQ(combo->currentText(), text);
    }
    void choosePrimitive(const QString& category, const QString& name) {
        choose(window->objectsDock.categories, category);
        choose(window->objectsDock.objects, name);
    }
    // A right click at (x, y) of the driver's view with Lights > name picked from the menu that
    // opens (the entity tool's Create menu); what was picked.
    QStringList createLightFromMenu(int x, int y, const QString& name = QStringLiteral("light")) {
        cMenuPicker picker({QStringLiteral("Lights"), name});
        driver.click(driver.at(x, y), Qt::RightButton);
        settle();
        return picker.picked;
    }
    // The driver on a flat view reset to one pixel a unit around the origin; the keyboard focus
    // stays where it is (the driver's mouse events do not move it).
    void aimAt(int type) {
        cCanvas* v = view(type);
        v->zoom = 1.0f;
        v->scrollX = v->scrollY = 0;
        v->needsFullRedraw = true;
        driver.setView(v);
        settle();
    }
    static int brushCount(const MapWorld* w) {
        int n = 0;
        for (const BrushRecord* b = w->entities->firstBrush; b; b = b->next)
            ++n;
        return n;
    }
    int undoLevels() const {
        int n = 0;
        for (const UndoLevel* l = child()->document->undo->undoChain; l; l = l->next)
            ++n;
        return n;
    }
    QString selectionStatus() const {
        return window->statusLabels[2] ? window->statusLabels[2]->text() : QString();
    }
    // Shift+B, a drag in the top view, Return: one block.
    void drawBlock(QPoint from, QPoint to) {
        type(Qt::Key_B, Qt::ShiftModifier);
        useView(ViewType::Top);
        driver.drag(driver.at(from.x(), from.y()), driver.at(to.x(), to.y()));
        driver.key(Qt::Key_Return);
        settle();
    }
    static QStringList faceTextures(const BrushRecord* b) {
        QStringList names;
        for (const FaceRecord* f = b->firstFace; f; f = f->next)
            names << QString::fromLatin1(f->texInfo.name);
        names.removeDuplicates();
        return names;
    }
    static BrushRecord* lastBrush(MapWorld* w) {
        BrushRecord* last = nullptr;
        for (BrushRecord* b = w->entities->firstBrush; b; b = b->next)
            last = b;
        return last;
    }
    static EntityRecord* findEntity(MapWorld* w, const char* classname) {
        for (EntityRecord* e = w->entities; e; e = e->next)
            if (qstrcmp(e->classname, classname) == 0) return e;
        return nullptr;
    }

    cConsoleCapture console;
    std::unique_ptr<cMainWindow> window;
    cToolDriver driver;
};

} // namespace editingsession
