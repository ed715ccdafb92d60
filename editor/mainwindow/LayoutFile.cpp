/*
 * Saves and restores the window layout in one binary file, KDKLayout.dat, as a fixed sequence of
 * records. The sequence is the main window, texture browser geometry, shader edit dialog geometry,
 * two splitters inside the shader dialog, and the remembered window state. Layout_ReadFile and
 * Layout_WriteFile walk the same sequence, so a record added to one must be added to the other at
 * the same place. readLayout reads straight from the file. writeLayout builds every record in
 * memory first and then writes them as one whole file. createLayoutDialogs supplies the two
 * dialogs those records go to.
 */
#include "mainwindow/LayoutFile.h"

#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStatusBar>

#include "core/FileWriteReport.h"
#include "core/Prompt.h"
#include "core/WholeFileWriter.h"
#include "dialogs/application/NamedDialogs.h"
#include "dialogs/editing/ShaderEditDialog.h"
#include "dialogs/editing/TextureBrowserDialog.h"
#include "dialogs/editing/LayoutRecords.h"
#include "mainwindow/MainWindow.h"

namespace {

// False at end of data or on a read error.
bool readByte(QIODevice* device, char& value) {
    return device->getChar(&value);
}

// Finds the splitter by object name among the shader dialog's descendants. Returns null when that
// dialog has not been created or has no such child.
QSplitter* effectSplitter(const cMainWindow* window, const char* name) {
    return window->shaderEditDialog ? window->shaderEditDialog->findChild<QSplitter*>(QLatin1String(name))
                                    : nullptr;
}

const QString kLayoutFile = QStringLiteral("KDKLayout.dat");

} // namespace

// Record: one status-bar byte (nonzero means visible), then geometry bytes, then state bytes. The
// state is checked and restored before the geometry. The status bar changes only when everything
// succeeded, so a failure leaves it as it was.
bool Layout_ReadMainWindow(cMainWindow* window, QIODevice* device) {
    char visible;
    QByteArray geometry, state;
    if (!readByte(device, visible) || !Layout_ReadBytes(device, geometry) || !Layout_ReadBytes(device, state))
        return false;
    if (!Layout_CheckMainWindowState(state, 0) || !window->restoreState(state, 0) ||
        !window->restoreGeometry(geometry))
        return false;
    window->statusBar()->setVisible(visible != 0);
    return true;
}

// isVisibleTo records whether the status bar would show with the window. It stays correct even
// while the window itself is hidden.
bool Layout_WriteMainWindow(cMainWindow* window, QIODevice* device) {
    return device->putChar(window->statusBar()->isVisibleTo(window) ? 1 : 0) &&
           Layout_WriteBytes(device, window->saveGeometry()) &&
           Layout_WriteBytes(device, window->saveState(0));
}

// The saved fields are cleared first, so a missing, zero or failed record leaves no saved window
// rather than stale values. The fields are set only after both following values have been read.
bool Layout_ReadWindowState(cMainWindow* window, QIODevice* device) {
    window->savedWindowPresent = false;
    window->savedWindowMaximized = false;
    window->savedWindowGeometry.clear();
    char present, maximized;
    if (!readByte(device, present)) return false;
    if (present == 0) return true;
    QByteArray geometry;
    if (!readByte(device, maximized) || !Layout_ReadBytes(device, geometry)) return false;
    window->savedWindowPresent = true;
    window->savedWindowMaximized = maximized != 0;
    window->savedWindowGeometry = geometry;
    return true;
}

// An absent state is written as the single byte 0, matching the early return in the reader.
bool Layout_WriteWindowState(cMainWindow* window, QIODevice* device) {
    if (!device->putChar(window->savedWindowPresent ? 1 : 0)) return false;
    if (!window->savedWindowPresent) return true;
    return device->putChar(window->savedWindowMaximized ? 1 : 0) &&
           Layout_WriteBytes(device, window->savedWindowGeometry);
}

// Returns 0 on success, else the 1-based number of the failing record. For example, a bad shader
// dialog geometry returns 3, and the splitters and window state are not read.
int Layout_ReadFile(cMainWindow* window, QIODevice* device) {
    if (!Layout_ReadMainWindow(window, device)) return 1;
    if (!Layout_ReadGeometry(window->textureBrowserDialog, device)) return 2;
    if (!Layout_ReadGeometry(window->shaderEditDialog, device)) return 3;
    if (!Layout_ReadSplitter(effectSplitter(window, "splitter"), device)) return 4;
    if (!Layout_ReadSplitter(effectSplitter(window, "splitter_2"), device)) return 5;
    if (!Layout_ReadWindowState(window, device)) return 6;
    return 0;
}

// Same order and codes as Layout_ReadFile.
int Layout_WriteFile(cMainWindow* window, QIODevice* device) {
    if (!Layout_WriteMainWindow(window, device)) return 1;
    if (!Layout_WriteGeometry(window->textureBrowserDialog, device)) return 2;
    if (!Layout_WriteGeometry(window->shaderEditDialog, device)) return 3;
    if (!Layout_WriteSplitter(effectSplitter(window, "splitter"), device)) return 4;
    if (!Layout_WriteSplitter(effectSplitter(window, "splitter_2"), device)) return 5;
    if (!Layout_WriteWindowState(window, device)) return 6;
    return 0;
}

void cMainWindow::readLayout() {
    const QString path = resolveConfigFile(kLayoutFile, false);
    QFile file(path);
    // No file, or an empty one, is no layout: the defaults stay.
    if (!file.exists() || QFileInfo(path).size() == 0) return;
    auto warn = [&] {
        // Uses the file's own error when the device reported one. Otherwise the data itself was
        // short or rejected.
        const QString why = file.error() != QFileDevice::NoError
                                ? file.errorString()
                                : tr("The layout data is damaged or incomplete.");
        Prompt_Message(App_DialogParent(this), PromptIcon::Warning,
                       tr("Failed to read: %1\n%2").arg(path, why));
    };
    if (!file.open(QIODevice::ReadOnly)) {
        warn();
        return;
    }
    // A failed block leaves the position inside it: what follows cannot be read.
    if (Layout_ReadFile(this, &file) != 0) warn();
}

void cMainWindow::writeLayout() {
    const QString path = resolveConfigFile(kLayoutFile, true);
    // All or nothing: the records are gathered first, and a failed write keeps the previous file.
    auto warn = [&](const QString& why) {
        Prompt_Message(App_DialogParent(this), PromptIcon::Warning,
                       tr("Failed to write: %1\n%2").arg(path, why));
    };
    QBuffer records;
    records.open(QIODevice::WriteOnly);
    if (Layout_WriteFile(this, &records) != 0) {
        warn(QStringLiteral("A layout record could not be written."));
        return;
    }
    // A confirmed write needs no message. A write that was placed but not confirmed goes to
    // File_ReportUnconfirmed, and any other failure is shown with the writer's error text.
    const FileWriteResult written = File_WriteWhole(path, records.data());
    if (written.confirmed()) return;
    if (written.placed())
        File_ReportUnconfirmed(App_DialogParent(this), path, written.error);
    else
        warn(written.error);
}

// Creates each dialog only if absent, so calling this again keeps the existing dialogs.
void cMainWindow::createLayoutDialogs() {
    if (!textureBrowserDialog) textureBrowserDialog = new cTextureBrowserDialog(this);
    if (!shaderEditDialog) shaderEditDialog = new cShaderEditDialog(this);
}
