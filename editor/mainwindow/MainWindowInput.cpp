// The main window's application-wide event filter (held movement keys, grid keys, activation),
// its own key handling and the map windows' activation.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "dialogs/application/NamedDialogs.h"
#include "document/MapDocument.h"
#include "document/WorldRefresh.h"
#include "dialogs/application/DialogFit.h"
#include "mainwindow/MainWindow.h"
#include "tools/ToolSupport.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

namespace {

// Text typed into a field (a dock's filter, a dialog's box) is not an editor command.
bool focusTakesText() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    // Line edits and spin boxes always take text, a combo box only when it is editable, and text
    // edits only when they are not read-only, so keys pressed in a read-only text view still act
    // as commands.
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus)) return true;
    if (auto* combo = qobject_cast<QComboBox*>(focus)) return combo->isEditable();
    if (auto* edit = qobject_cast<QTextEdit*>(focus)) return !edit->isReadOnly();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(focus)) return !edit->isReadOnly();
    return false;
}

} // namespace

// Maps a key to a bit index from 0 to 9 for the held-key mask in eventFilter, or to -1 for keys
// that are not tracked. Each letter also accepts a second numeric code that maps to the same
// index. Example: Key_Down gives 4, so its press sets 1u << 4 = 16 in heldKeys.
int App_KeyToMoveCode(int key) {
    switch (key) {
    case Qt::Key_Space:
        return 0;
    case Qt::Key_Left:
        return 1;
    case Qt::Key_Right:
        return 2;
    case Qt::Key_Up:
        return 3;
    case Qt::Key_Down:
        return 4;
    case Qt::Key_W:
    case 1062:
        return 5;
    case Qt::Key_S:
    case 1067:
        return 6;
    case Qt::Key_A:
    case 1060:
        return 7;
    case Qt::Key_D:
    case 1042:
        return 8;
    case Qt::Key_C:
    case 1057:
        return 9;
    default:
        return -1;
    }
}

// Doubles or halves the shared grid size, keeping it between 1 and 512. Example: 24 becomes 48
// with plus and 12 with minus, and 512 with plus gives min(1024, 512) = 512. It returns false both
// for keys that are not grid keys and for a size already at its bound, so the caller then tries
// the key as a movement key.
bool cMainWindow::handleGridKey(int key) {
    int32_t& grid = settings.CurrentGridSize;
    int32_t next = grid;
    switch (key) {
    case Qt::Key_Plus:
    case 168:
    case 1066:
        next = std::min(grid * 2, 512);
        break;
    case Qt::Key_Minus:
    case 197:
    case 220:
    case 1061:
        next = std::max(grid / 2, 1);
        break;
    default:
        return false;
    }
    // An unchanged size repaints nothing and leaves the key unconsumed, for example minus at size
    // 1, where max(0, 1) = 1.
    if (next == grid) return false;
    grid = next;
    updateSnapGridStatus();
    updateAllViews(1);
    return true;
}

void cMainWindow::setActiveCanvas(cCanvas* view) {
    if (view == focusView) return;
    cCanvas* previous = focusView;
    focusView = view;
    // The previous canvas has its input reset only if it is not the one reset last, so this method
    // and noMapWindowLeft never reset the same canvas twice in a row.
    if (previous && previous != lastDeactivatedView) {
        lastDeactivatedView = previous;
        previous->resetInput(false);
    }
    updateViewModeActions();
}

// Checks the view-mode actions that match the focused canvas and clears the others. Camera rows
// must also match the render mode, and with no focused canvas every row is unchecked. Example: a
// camera view with render mode 2 checks only View3DT.
void cMainWindow::updateViewModeActions() {
    struct Row {
        const char* name;
        int viewType;
        int renderMode; // -1 any
    };
    static const Row rows[] = {{"View2DXY", ViewType::Top, -1},  {"View2DYZ", ViewType::Front, -1},
                               {"View2DXZ", ViewType::Side, -1}, {"View3DW", ViewType::Camera, 0},
                               {"View3DF", ViewType::Camera, 1}, {"View3DT", ViewType::Camera, 2},
                               {"View3DST", ViewType::Camera, 3}};
    for (const Row& row : rows) {
        const bool on = focusView && focusView->viewType == row.viewType &&
                        (row.renderMode < 0 || focusView->renderMode == row.renderMode);
        setActionChecked(QLatin1String(row.name), on);
    }
}

void cMainWindow::noMapWindowLeft() {
    // With this cleared, the next sub-window to become active differs from lastActiveSubWindow, so
    // changeSubwindowActiveState does its full refresh instead of returning early.
    lastActiveSubWindow = nullptr;
    if (cCanvas* former = focusView) {
        focusView = nullptr;
        if (former != lastDeactivatedView) {
            lastDeactivatedView = former;
            former->resetInput(false);
        }
    }
    updateViewModeActions();
    // Selection, pointer, tool box and zoom are a map's: none is left to show them.
    Tool_SetStatusText(4, QString());
    for (const int label : {2, 3, 5})
        App_SetStatusText(this, QString(), label);
}

// The program's own dialogs: the c-prefixed classes.
static QDialog* ownDialog(QObject* watched) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    return dialog && dialog->metaObject()->className()[0] == 'c' ? dialog : nullptr;
}

// No case consumes an event: each one only records state or reacts, and the base filter gives the
// result, so widgets still receive every key.
bool cMainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // While a modal dialog is open or a text field has focus, keys change neither the grid nor
        // the held-key mask.
        if (QApplication::activeModalWidget() || focusTakesText()) break;
        // Keys typed into a floating editing dialog are its own (the face dialog has no window yet).
        const QWidget* editing[] = {objectPropertiesDialog, entityListDialog, entityHelpDialog};
        if (std::any_of(std::begin(editing), std::end(editing),
                        [](const QWidget* d) { return d && d->isVisible() && d->isActiveWindow(); }))
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        // Each press reaches the filter once per receiver on its way up; act on the first.
        QWidget* receiver =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        // With no focus widget, the active window counts as the receiver.
        if (watched != receiver) break;
        if (handleGridKey(key->key())) break;
        const int code = App_KeyToMoveCode(key->key());
        // Releases are not guarded by the modal, text-field or receiver checks, so a bit set here
        // is always cleared again on release, and clearing a bit twice changes nothing.
        if (code >= 0) heldKeys |= 1u << code;
        break;
    }
    case QEvent::KeyRelease: {
        const int code = App_KeyToMoveCode(static_cast<QKeyEvent*>(event)->key());
        if (code >= 0) heldKeys &= ~(1u << code);
        break;
    }
    case QEvent::Show:
        // The program's own dialogs (c-prefixed classes) make room for their texts in the current font.
        if (auto* dialog = ownDialog(watched); dialog && !dialog->property("zarvFitted").toBool()) {
            dialog->setProperty("zarvFitted", true);
            Dialog_FitControls(dialog);
        }
        break;
    case QEvent::LanguageChange:
        // Texts of another length: a dialog shown makes room for them once it has taken them (its
        // own change handler and the window's run first), a hidden one when next shown, as a
        // dialog first shown in that language would.
        if (auto* dialog = ownDialog(watched); dialog && dialog->property("zarvFitted").toBool()) {
            if (dialog->isVisible())
                QTimer::singleShot(0, dialog, [dialog] { Dialog_FitControls(dialog); });
            else
                dialog->setProperty("zarvFitted", false);
        }
        break;
    case QEvent::ApplicationDeactivate:
        // Reacting only to the event delivered to the application object makes each handler run
        // once per activation change.
        if (watched == qApp) applicationDeactivated();
        break;
    case QEvent::ApplicationActivate:
        if (watched == qApp) applicationActivated();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Hides the visible floating dialogs and records each one's index in hiddenDialogs, so
// applicationActivated shows exactly those again. Held keys are cleared because a key released
// while another program has focus sends no release here, and its bit would otherwise stay set.
void cMainWindow::applicationDeactivated() {
    if (!skipNextActivation) {
        const std::array<QWidget*, 5> dialogs = floatingDialogs();
        for (size_t i = 0; i < dialogs.size(); ++i) {
            if (!dialogs[i] || !dialogs[i]->isVisible()) continue;
            dialogs[i]->hide();
            // The array has five entries, so only bits 0 to 4 are used.
            hiddenDialogs |= 1u << i;
        }
    }
    heldKeys = 0;
}

void cMainWindow::applicationActivated() {
    const std::array<QWidget*, 5> dialogs = floatingDialogs();
    for (size_t i = 0; i < dialogs.size(); ++i) {
        // Only dialogs that the deactivation hid are shown again. Each bit is cleared even when
        // its dialog is now null.
        if (!(hiddenDialogs & (1u << i))) continue;
        hiddenDialogs &= ~(1u << i);
        if (dialogs[i]) dialogs[i]->show();
    }
    // skipNextActivation is consumed once here: the flag is cleared and this activation skips the
    // state check.
    if (skipNextActivation)
        skipNextActivation = false;
    else if (activeChildWindow())
        checkActiveState(false, false);
}

void cMainWindow::keyPressEvent(QKeyEvent* event) {
    // Only Alt on its own opens the properties with Return or Enter; Alt+Shift+Return goes to the
    // base handler. No Alt-only key reaches the face dialog's mode keys.
    if (event->modifiers() == Qt::AltModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            cmdEditProperties();
            event->accept();
            return;
        }
    } else if (faceDialog.handleModeKey(event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Ignored while leaving. For a non-null window, repeated signals for the same active or current
// sub-window return early. A null window counts only when the last map window has just closed; a
// deactivation that leaves sub-windows open changes nothing.
void cMainWindow::changeSubwindowActiveState(QMdiSubWindow* window) {
    if (leaving) return;
    queueWindowTitle();
    if (window) {
        QMdiSubWindow* active =
            mdiArea->activeSubWindow() ? mdiArea->activeSubWindow() : mdiArea->currentSubWindow();
        if (active == lastActiveSubWindow) return;
        lastActiveSubWindow = active;
    } else {
        if (!lastActiveSubWindow || !mdiArea->subWindowList().isEmpty()) return;
        noMapWindowLeft();
    }
    // Each document updates its active views before the actions and the active state are
    // recomputed from them.
    for (MapDocument* document : std::as_const(documents))
        Project_UpdateActiveViews(document);
    updateDocumentActions();
    checkActiveState(true, true);
    updateTextureBar(false);
    updateWindowList();
    updateScreenElements();
    updateVisGroupList();
    updateSnapGridStatus();
}

// Runs the same refresh as a sub-window change but also updates the tool actions, and it does not
// touch the active views or the active state.
void cMainWindow::updateLayout() {
    updateWindowList();
    updateScreenElements();
    updateDocumentActions();
    updateToolActions();
    updateTextureBar(false);
    updateVisGroupList();
    updateSnapGridStatus();
}
