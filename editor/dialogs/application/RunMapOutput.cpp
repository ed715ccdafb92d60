#include "dialogs/application/RunMapOutput.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileLookup.h"
#include "core/FileWriteReport.h"
#include "core/Platform.h"
#include "core/Prompt.h"
#include "core/RegularFile.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "core/WholeFileWriter.h"
#include "dialogs/application/ProcessRunner.h"
#include "dialogs/application/RunMapDialog.h"
#include "ui_RunMapOutput.h"
#include "views/DialogParent.h"

static void initRunResources() {
    Q_INIT_RESOURCE(run);
}

namespace {

const QString kSystemName = QStringLiteral("Linux");

// A copy or rename source in double quotes names the file between them.
QString unquoted(const QString& path) {
    if (path.size() >= 2 && path.startsWith('"') && path.endsWith('"')) return path.mid(1, path.size() - 2);
    return path;
}

// Creates the folder the file goes into, and the folders above it (a mod folder made by hand
// has no "maps" folder yet); the system's reason when one cannot be made.
bool makeFolderFor(const QString& file, QString* error) {
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo(folder).isDir()) return true;
    const QByteArray native = Path_ToNative(folder);
    for (qsizetype end = 1; end <= native.size(); ++end) {
        if (end < native.size() && native[end] != '/') continue;
        const int code = Plat_MakeDirectory(native.left(end).constData());
        if (code == 0) continue;
        *error = QStringLiteral("Could not create the folder %1: %2")
                     .arg(QString::fromLocal8Bit(native.left(end)), QString::fromUtf8(Plat_ErrorText(code)));
        return false;
    }
    return true;
}

// Copies through a temporary file renamed over the destination, so a failed copy keeps it: a copy
// step's as cp makes it (the superuser's is the superuser's, never the source's owner's), a moved
// file's as mv makes it.
FileWriteResult copyFile(const QString& source, const QString& destination, CopyKind kind) {
    // A missing source says so before any folder is made for it, and so does a pipe or a device,
    // opened without waiting (a pipe with no writer would hold the run).
    FileWriteResult refused;
    QFile in(source);
    if (!File_OpenRegular(in, &refused.error)) return refused;
    in.close();
    if (!makeFolderFor(destination, &refused.error)) return refused;
    return File_CopyWhole(source, destination, kind);
}

// A copy in place whose folder the disk did not confirm: the step is done, and the pane says so.
void tellUnconfirmed(QPlainTextEdit* pane, const QString& destination, const QString& reason) {
    RunMap_AppendText(pane, cRunMapOutput::tr("* %1\n* %2 gave the error message:\n   \"%3\"\n")
                                .arg(File_UnconfirmedText(destination), kSystemName, reason));
}

// A copy or rename step that failed: what failed, the step's names as given and the system's
// reason. False, the step's result.
bool tellFailed(QPlainTextEdit* pane, const QString& what, const RunCommand& command, const QString& reason) {
    RunMap_AppendText(pane,
                      cRunMapOutput::tr("* %1:\n   Source: %2\n   Destination: %3\n* %4 gave the error "
                                        "message:\n   \"%5\"\n")
                          .arg(what, command.Prog, command.Args, kSystemName, reason.section('\r', 0, 0)));
    return false;
}

// A copy that failed: refused by the program's own rule (the superuser does not replace another
// user's file, or its own made read-only, which the system would let it) says so, for the system
// never gave that error; else as tellFailed.
bool tellCopyFailed(QPlainTextEdit* pane, const QString& what, const RunCommand& command,
                    const FileWriteResult& copy) {
    if (copy.refusal == RuleRefusal::None) return tellFailed(pane, what, command, copy.error);
    const QString why = copy.refusal == RuleRefusal::OtherUsersFile
                            ? cRunMapOutput::tr("The file belongs to another user and is not overwritten")
                            : cRunMapOutput::tr("The file is read-only and is not overwritten");
    RunMap_AppendText(pane, cRunMapOutput::tr("* %1:\n   Source: %2\n   Destination: %3\n* %4\n")
                                .arg(what, command.Prog, command.Args, why));
    return false;
}

bool tellRenameFailed(QPlainTextEdit* pane, const RunCommand& command, const QString& reason) {
    return tellFailed(pane, cRunMapOutput::tr("Could not rename the file"), command, reason);
}

// Replaces the destination in one step, as rename(2) does (a link there is replaced, the file it
// names left alone); across file systems a copy, the source removed only once the disk has
// confirmed the copy (should the system stop before, the source is what is left). Two names of
// one file (a link either way, a hard link, one file seen through a bind mount) leave nothing to
// do: the copy would write the file over itself and the removal would take it.
bool renameFile(QPlainTextEdit* pane, const RunCommand& command) {
    const QString source = unquoted(command.Prog), destination = unquoted(command.Args);
    const QByteArray from = Path_ToNative(source), to = Path_ToNative(destination);
    struct stat moved, there;
    const int refused = stat(from.constData(), &moved) != 0 ? errno
                        : S_ISDIR(moved.st_mode)            ? EISDIR
                        : !S_ISREG(moved.st_mode)           ? ENOTSUP
                                                            : 0;
    if (refused) return tellRenameFailed(pane, command, QString::fromUtf8(Plat_ErrorText(refused)));
    if (stat(to.constData(), &there) == 0 && there.st_dev == moved.st_dev && there.st_ino == moved.st_ino) {
        RunMap_AppendText(
            pane, cRunMapOutput::tr("* The source and the destination are one file: nothing to do.\n"));
        return true;
    }
    if (std::rename(from.constData(), to.constData()) == 0) return true;
    if (const int error = errno; error != EXDEV)
        return tellRenameFailed(pane, command, QString::fromUtf8(Plat_ErrorText(error)));
    const FileWriteResult copy = copyFile(source, destination, CopyKind::Moved);
    if (!copy.placed())
        return tellCopyFailed(pane, cRunMapOutput::tr("Could not rename the file"), command, copy);
    if (!copy.confirmed()) {
        tellUnconfirmed(pane, destination, copy.error);
        RunMap_AppendText(pane, cRunMapOutput::tr("* The source is kept:\n   %1\n").arg(source));
        return true;
    }
    if (::unlink(from.constData()) == 0) return true;
    const QString reason = QString::fromUtf8(Plat_ErrorText(errno));
    return tellFailed(pane, cRunMapOutput::tr("The file was copied, but its source could not be removed"),
                      command, reason);
}

// The run's last word when a program it waited for failed: the stage, the program and how it
// ended.
QString stoppedText(const RunCommand& command, const QString& failure) {
    if (command.Stage.isEmpty())
        return cRunMapOutput::tr("* The run stopped: %1 %2.\n").arg(command.Prog, failure);
    return cRunMapOutput::tr("* The run stopped at the %1 stage: %2 %3.\n")
        .arg(command.Stage, command.Prog, failure);
}

} // namespace

cRunMapOutput::cRunMapOutput(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::cRunMapOutput>()) {
    initRunResources();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(661, 383);
    setModal(false);
    const QFontMetricsF metrics(ui->txtOutput->font());
    ui->txtOutput->setTabStopDistance(metrics.horizontalAdvance(QLatin1Char(' ')) * 8);
    m_specialNames.retranslate();
}

cRunMapOutput::~cRunMapOutput() = default;

QPlainTextEdit* cRunMapOutput::output() const {
    return ui->txtOutput;
}

void cRunMapOutput::retranslate() {
    ui->retranslateUi(this);
    m_specialNames.retranslate();
}

bool cRunMapOutput::executeCommand(const RunCommand& command) {
    QString header;
    if (command.Type == RUNCMD_COPY || command.Type == RUNCMD_RENAME)
        header = tr("\n** Executing...\n** Command: %1\n** Source: %2\n** Destination: %3\n")
                     .arg(m_specialNames.of(command.Type), command.Prog, command.Args);
    else
        header = tr("\n** Executing...\n** Command: %1\n** Parameters: %2\n")
                     .arg(command.Type == RUNCMD_CHANGE_DIR || command.Type == RUNCMD_DELETE
                              ? m_specialNames.of(command.Type)
                              : command.Prog,
                          command.Args);
    RunMap_AppendParagraph(ui->txtOutput, header);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    bool result = performCommand(command);

    if (result && !command.FileCheck.isEmpty() && !QFileInfo::exists(command.FileCheck)) {
        RunMap_AppendText(
            ui->txtOutput,
            QStringLiteral("* WARNING: File was not built!\n  \"%1\"\n").arg(command.FileCheck));
        const int32_t answer = Prompt_Question(
            App_DialogParent(this), PromptIcon::Warning,
            tr("The file \"%1\" was not built.\nDo you want to continue?").arg(command.FileCheck),
            PromptButton::Yes | PromptButton::No);
        if (answer != PromptButton::Yes) result = false;
    }
    return result;
}

bool cRunMapOutput::performCommand(const RunCommand& command) {
    QPlainTextEdit* pane = ui->txtOutput;
    switch (command.Type) {
    case RUNCMD_PROCESS_WINDOW: {
        cProcessRunner runner(command.Prog, command.Arguments, command.Args, pane);
        m_runner = &runner;
        const bool ok = runner.run();
        m_runner = nullptr;
        if (!runner.failure().isEmpty()) m_stopped = stoppedText(command, runner.failure());
        return ok;
    }
    case RUNCMD_CHANGE_DIR: {
        if (QDir::setCurrent(command.Args)) return true;
        const int error = command.Args.isEmpty() ? ENOENT : errno;
        RunMap_AppendText(pane,
                          QStringLiteral("* Could not change the directory:\n   %1\n* %2 gave the error "
                                         "message:\n   \"%3\"\n")
                              .arg(command.Args, kSystemName, QString::fromUtf8(Plat_ErrorText(error))));
        return false;
    }
    case RUNCMD_COPY: {
        const QString sourceText = unquoted(command.Prog);
        const QString destinationText = unquoted(command.Args);
        const QString source = QFileInfo(sourceText).canonicalFilePath();
        const QString existing = QFileInfo(destinationText).canonicalFilePath();
        const QString destination = existing.isEmpty() ? destinationText : existing;
        if (!source.isEmpty() && source == destination) return true;
        const FileWriteResult copy =
            copyFile(source.isEmpty() ? sourceText : source, destination, CopyKind::Plain);
        if (copy.placed()) {
            if (!copy.confirmed()) tellUnconfirmed(pane, destination, copy.error);
            return true;
        }
        return tellCopyFailed(pane, tr("Could not copy the file"), command, copy);
    }
    case RUNCMD_RENAME: {
        if (command.Prog == command.Args) return true;
        return renameFile(pane, command);
    }
    case RUNCMD_DELETE:
        return QFileInfo(command.Args).isFile() && QFile::remove(command.Args);
    case RUNCMD_RUN:
    case RUNCMD_RUN_WAIT: {
        QString reason;
        if (Sys_Spawn(command.Prog, command.Arguments, command.Type == RUNCMD_RUN_WAIT, &reason)) return true;
        RunMap_AppendParagraph(pane, RunMap_StartFailureText(command.Prog, command.Args, reason));
        return false;
    }
    default:
        return false;
    }
}

bool cRunMapOutput::runCommands(const RunCommandList& commands, bool fresh, const QStringList& notes) {
    if (m_running) return false;
    m_running = true;
    ui->txtOutput->clear();
    goOn = true;
    m_runner = nullptr;
    m_stopped.clear();
    if (fresh) show();
    m_savedDirectory = QDir::currentPath();
    // The list is the caller's; a copy keeps the commands alive whatever happens meanwhile.
    const RunCommandList list = commands;
    bool ok = true;
    for (const auto& command : list) {
        if (!goOn) {
            ok = false;
            break;
        }
        // The tools write, copy and remove files in the game folders.
        const bool done = executeCommand(*command);
        Sys_ForgetFoundFiles();
        if (!done) {
            ok = false;
            break;
        }
    }
    ok = ok && goOn;
    if (!m_stopped.isEmpty()) {
        // The failed program is what to mend first: the programs the run left out come after it
        // and did not stop it (the game's note would blame the game).
        RunMap_AppendText(ui->txtOutput, QLatin1Char('\n') + m_stopped);
        Sys_Error("%s", Text_ToWindows1251(m_stopped.mid(2).trimmed()).constData());
    } else {
        // Also after another failure: a command may have failed for want of the program (an
        // empty $exedir).
        for (const QString& note : notes)
            RunMap_AppendText(ui->txtOutput, QLatin1Char('\n') + note);
    }
    QDir::setCurrent(m_savedDirectory);
    m_running = false;
    if (!m_afterRun.isEmpty()) {
        const auto actions = std::exchange(m_afterRun, {});
        QPointer<cRunMapOutput> self(this);
        QTimer::singleShot(0, this, [self, actions] {
            for (const auto& action : actions)
                if (self) action();
        });
    }
    return ok;
}

void cRunMapOutput::rerunCommands() {
    if (!m_dialog || m_dialog->context().mapPathNoExt.isEmpty()) return;
    m_dialog->removeStaleFiles();
    runCommands(m_dialog->builtCommands(), false, m_dialog->builtNotes());
}

void cRunMapOutput::afterRun(std::function<void()> action) {
    if (!m_running) {
        action();
        return;
    }
    m_afterRun.append(std::move(action));
}

bool cRunMapOutput::askInterrupt() {
    if (!m_runner) return true;
    const int32_t answer =
        Prompt_Question(App_DialogParent(this), PromptIcon::Warning,
                        tr("Compile process is still running.\nWould you like to interrupt it?"),
                        PromptButton::Yes | PromptButton::No);
    if (answer != PromptButton::Yes) return false;
    // The runner may have finished while the question was open.
    if (m_runner) m_runner->interrupt();
    goOn = false;
    RunMap_AppendText(ui->txtOutput, QStringLiteral("\n** WARNING: Compile process interrupted by user!\n"));
    Sys_Warning("Compile process interrupted by user!");
    return true;
}

void cRunMapOutput::askRerun() {
    const int32_t answer = Prompt_Question(App_DialogParent(this), PromptIcon::Warning,
                                           tr("Do you want to execute the same compile commands?"),
                                           PromptButton::Yes | PromptButton::No);
    if (answer == PromptButton::Yes) {
        rerunCommands();
        return;
    }
    reject();
    if (runCommandAgain) runCommandAgain();
}

void cRunMapOutput::reject() {
    if (askInterrupt()) QDialog::reject();
}

void cRunMapOutput::exec_on_copyOutput() {
    QApplication::clipboard()->setText(ui->txtOutput->toPlainText());
}

void cRunMapOutput::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Pause:
        askInterrupt();
        break;
    case Qt::Key_F9:
        // A second run waits until the first has returned.
        if (askInterrupt()) afterRun([this] { askRerun(); });
        break;
    default:
        break;
    }
    event->accept();
}
