#include "dialogs/application/RunMapOutput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "ConsoleCapture.h"
#include "OtherFileSystem.h"
#include "RunFixture.h"
#include "SyscallFault.h"
#include "core/FileWriteReport.h"
#include "core/Prompt.h"
#include "core/System.h"
#include "dialogs/application/ProcessRunner.h"

namespace {

// Stand-ins for the compilers: each prints on both channels and records how it was started.
const QByteArray kTool = "#!/bin/sh\n"
                         "# tool <name> <code>: three lines, each after the test has seen the one before\n"
                         "echo \"$0 $*\" >> \"$(dirname \"$0\")/args.txt\"\n"
                         "echo \"out 1 $1\"\n"
                         "i=1\n"
                         "for n in 2 3; do\n"
                         "  while [ ! -e \"$(dirname \"$0\")/ack$i\" ]; do sleep 0.02; done\n"
                         "  if [ $n = 2 ]; then echo \"err $n\" >&2; else echo \"out $n\"; fi\n"
                         "  i=$n\n"
                         "done\n"
                         "echo leak > \"$1.lin\"; echo bsp > \"$1.bsp\"\n"
                         "printf 'last line'\n"
                         "exit ${2:-0}\n";
const QByteArray kReadsInput = "#!/bin/sh\nread line\necho \"got [$line]\"\n";
const QByteArray kRunsOn =
    "#!/bin/sh\nsleep 30 &\necho $! > \"$(dirname \"$0\")/child.pid\"\necho started\nwait\n";

struct RunMapOutputTest : ::testing::Test {
    void SetUp() override {
        folder = dir.filePath("tool folder");
        QDir().mkpath(folder);
        for (auto [name, text] : {std::pair{"tool", kTool}, {"reads", kReadsInput}, {"runs", kRunsOn}})
            Run_WriteFile(folder + "/" + name, text, true);
        Run_WriteFile(folder + "/silent", "#!/bin/sh\nsleep 1\n", true);
        Run_WriteFile(folder + "/crash", "#!/bin/sh\nkill -SEGV $$\n", true);
        start = QDir::currentPath();
    }
    void TearDown() override { QDir::setCurrent(start); }
    QString pane() const { return window.output()->toPlainText(); }
    bool run(int type, const QString& prog, const QString& args, const QString& check = {}) {
        RunCommand command;
        command.Type = type;
        command.Prog = prog;
        command.Args = args;
        // A program's arguments as the builders hand them over.
        if (type == RUNCMD_RUN || type == RUNCMD_RUN_WAIT || type == RUNCMD_PROCESS_WINDOW)
            command.Arguments = Sys_SplitArguments(args, prog);
        command.FileCheck = check;
        return window.executeCommand(command);
    }
    void press(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }

    QTemporaryDir dir;
    QString folder, start;
    cRunMapOutput window;
};

TEST_F(RunMapOutputTest, TheForm) {
    EXPECT_EQ(window.objectName(), "cRunMapOutput");
    EXPECT_EQ(window.windowTitle(), "Compile Process Window");
    EXPECT_EQ(window.minimumSize(), QSize(661, 383));
    EXPECT_EQ(window.maximumSize(), QSize(661, 383));
    EXPECT_FALSE(window.isModal());
    EXPECT_FALSE(window.windowIcon().isNull());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    QPlainTextEdit* text = window.findChild<QPlainTextEdit*>("txtOutput");
    ASSERT_EQ(text, window.output());
    EXPECT_EQ(text->geometry(), QRect(0, 0, 660, 360));
    EXPECT_EQ(text->font().family(), "Courier New");
    EXPECT_EQ(text->font().pointSize(), 10);
    EXPECT_EQ(text->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_FALSE(text->isUndoRedoEnabled());
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(224, 223, 227));
    EXPECT_EQ(text->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(text->palette().color(QPalette::ToolTipBase), QColor(255, 255, 220));
    EXPECT_DOUBLE_EQ(text->tabStopDistance(), QFontMetricsF(text->font()).horizontalAdvance(' ') * 8);
    QPushButton* copy = window.findChild<QPushButton*>("btnCopy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text(), "&Copy to Clipboard");
    EXPECT_TRUE(copy->font().bold());
    EXPECT_EQ(copy->width(), 661);
}

TEST_F(RunMapOutputTest, OutputReachesThePaneWhileTheToolRuns) {
    cConsoleCapture console;
    QDir::setCurrent(folder);
    // The tool prints its next line only once the test saw the last one in the pane; a GUI timer
    // ticks meanwhile.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (pane().contains("out 1 " + folder + "/dm1")) Run_WriteFile(folder + "/ack1", "");
        if (pane().contains("err 2")) Run_WriteFile(folder + "/ack2", "");
    });
    watcher.start(5);
    EXPECT_TRUE(run(RUNCMD_PROCESS_WINDOW, "tool", "\"" + folder + "/dm1\" 0"));
    EXPECT_GT(ticks, 0);
    const QString text = pane();
    EXPECT_TRUE(
        text.startsWith("\n** Executing...\n** Command: tool\n** Parameters: \"" + folder + "/dm1\" 0\n"))
        << text.toStdString();
    const qsizetype one = text.indexOf("out 1"), two = text.indexOf("err 2"), three = text.indexOf("out 3");
    EXPECT_TRUE(one > 0 && two > one && three > two) << text.toStdString();
    EXPECT_TRUE(text.endsWith("out 3\nlast line")) << text.toStdString();
    EXPECT_TRUE(QFile::exists(folder + "/dm1.bsp"));
    // Started directly, with the program resolved against the working folder.
    EXPECT_EQ(Run_ReadFile(folder + "/args.txt"), (folder + "/tool " + folder + "/dm1 0\n").toUtf8());
}

TEST_F(RunMapOutputTest, ExitCodesSignalsAndStartFailures) {
    Run_WriteFile(folder + "/ack1", "");
    Run_WriteFile(folder + "/ack2", "");
    EXPECT_FALSE(run(RUNCMD_PROCESS_WINDOW, folder + "/tool", dir.filePath("x 3")));
    EXPECT_TRUE(pane().endsWith("last line* The program exited with code 3\n")) << pane().toStdString();
    EXPECT_FALSE(run(RUNCMD_PROCESS_WINDOW, folder + "/crash", ""));
    EXPECT_TRUE(pane().endsWith("* The program was killed by signal 11\n")) << pane().toStdString();
    window.output()->clear();
    EXPECT_FALSE(run(RUNCMD_PROCESS_WINDOW, folder + "/missing", "-a b"));
    EXPECT_TRUE(
        pane().contains(QStringLiteral("* Could not execute the command:\n   \"%1/missing\" -a b\n"
                                       "* Linux gave the error message:\n   \"No such file or directory\"\n")
                            .arg(folder)))
        << pane().toStdString();
    window.output()->clear();
    EXPECT_FALSE(run(RUNCMD_PROCESS_WINDOW, "/nonexistent/missing", ""));
    EXPECT_TRUE(pane().contains("* Could not execute the command:\n   /nonexistent/missing \n"))
        << pane().toStdString();
    // Detached and waited runs fail alike when the program cannot start.
    window.output()->clear();
    EXPECT_FALSE(run(RUNCMD_RUN, folder + "/missing", ""));
    EXPECT_FALSE(run(RUNCMD_RUN_WAIT, folder + "/missing", ""));
    EXPECT_EQ(pane().count("* Could not execute the command:"), 2);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(run(RUNCMD_PROCESS_WINDOW, folder + "/silent", ""));
    EXPECT_GE(clock.elapsed(), 900);
}

TEST_F(RunMapOutputTest, DecodingKeepsZeroBytesAndCharactersSplitBetweenReads) {
    // One write: 13 bytes with a zero, 4081 letters and a two-byte character, so the first read
    // of 4095 bytes ends inside that character.
    Run_WriteFile(folder + "/bytes",
                  "#!/bin/sh\nx=$(printf '%4081s' '' | tr ' ' x)\n"
                  "printf 'before\\000after\\n%s\\303\\251 done\\n' \"$x\"\n",
                  true);
    EXPECT_TRUE(run(RUNCMD_PROCESS_WINDOW, folder + "/bytes", ""));
    EXPECT_TRUE(pane().contains("after\n")) << pane().toStdString();
    EXPECT_TRUE(pane().contains(QString(4081, 'x') + QString::fromUtf8("\xc3\xa9 done\n")));
}

TEST_F(RunMapOutputTest, PauseInterruptsTheToolAndItsChildren) {
    cConsoleCapture console;
    // Answered No: the tool goes on; then Yes ends it and the child it started.
    cPromptScript prompts;
    prompts.answerButton(PromptButton::No);
    prompts.answerButton(PromptButton::Yes);
    QTimer presser;
    int presses = 0;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (!pane().contains("started")) return;
        ++presses;
        press(Qt::Key_Pause);
        if (presses == 2) presser.stop();
    });
    presser.start(50);
    window.goOn = true;
    EXPECT_TRUE(run(RUNCMD_PROCESS_WINDOW, folder + "/runs", ""));
    EXPECT_EQ(presses, 2);
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_EQ(prompts.asked[0].text, "Compile process is still running.\nWould you like to interrupt it?");
    EXPECT_EQ(prompts.asked[0].buttons, PromptButton::Yes | PromptButton::No);
    EXPECT_FALSE(window.goOn);
    EXPECT_TRUE(pane().endsWith("\n** WARNING: Compile process interrupted by user!\n"))
        << pane().toStdString();
    EXPECT_TRUE(console.contains("Compile process interrupted by user!"));
    const pid_t child = pid_t(Run_ReadFile(folder + "/child.pid").trimmed().toInt());
    ASSERT_GT(child, 0);
    // The child is gone (or a zombie waiting for its new parent).
    QElapsedTimer clock;
    clock.start();
    auto gone = [&] {
        const QByteArray stat = Run_ReadFile(QStringLiteral("/proc/%1/stat").arg(child));
        return stat.isEmpty() || stat.contains(") Z");
    };
    while (!gone() && clock.elapsed() < 3000)
        QThread::msleep(20);
    EXPECT_TRUE(gone());
}

TEST_F(RunMapOutputTest, StandardInputIsOpenAndNeverWritten) {
    cPromptScript prompts;
    prompts.answerButton(PromptButton::Yes);
    QTimer::singleShot(500, [&] { press(Qt::Key_Pause); });
    EXPECT_TRUE(run(RUNCMD_PROCESS_WINDOW, folder + "/reads", ""));
    EXPECT_FALSE(pane().contains("got [")) << pane().toStdString();
    EXPECT_EQ(prompts.asked.size(), 1);
}

TEST_F(RunMapOutputTest, FileCommands) {
    cConsoleCapture console;
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.txt");
    Run_WriteFile(a, "A");
    Run_WriteFile(b, "B");
    // Change directory, and its failure with the system's text.
    EXPECT_TRUE(run(RUNCMD_CHANGE_DIR, "", folder));
    EXPECT_EQ(QDir::currentPath(), QFileInfo(folder).canonicalFilePath());
    EXPECT_TRUE(pane().endsWith("** Command: Change Directory\n** Parameters: " + folder + "\n"));
    EXPECT_FALSE(run(RUNCMD_CHANGE_DIR, "", ""));
    EXPECT_TRUE(pane().endsWith("* Could not change the directory:\n   \n* Linux gave the error message:\n"
                                "   \"No such file or directory\"\n"));
    // Copy replaces; onto itself nothing happens; a quoted source names the file; a missing source
    // keeps the destination.
    EXPECT_TRUE(run(RUNCMD_COPY, a, b));
    EXPECT_EQ(Run_ReadFile(b), "A");
    EXPECT_TRUE(pane().endsWith("** Command: Copy File\n** Source: " + a + "\n** Destination: " + b + "\n"));
    EXPECT_TRUE(run(RUNCMD_COPY, a, dir.filePath("./a.txt")));
    Run_WriteFile(a, "A2");
    EXPECT_TRUE(run(RUNCMD_COPY, "\"" + a + "\"", dir.filePath("new.txt")));
    EXPECT_EQ(Run_ReadFile(dir.filePath("new.txt")), "A2");
    EXPECT_FALSE(run(RUNCMD_COPY, dir.filePath("none.txt"), b));
    EXPECT_EQ(Run_ReadFile(b), "A");
    EXPECT_TRUE(
        pane().endsWith(QStringLiteral("* Could not copy the file:\n   Source: %1\n   Destination: %2\n"
                                       "* Linux gave the error message:\n   \"No such file or directory\"\n")
                            .arg(dir.filePath("none.txt"), b)))
        << pane().toStdString();
    // Rename: the same text succeeds untouched; a missing source keeps the destination.
    EXPECT_TRUE(run(RUNCMD_RENAME, dir.filePath("none.txt"), dir.filePath("none.txt")));
    EXPECT_FALSE(run(RUNCMD_RENAME, dir.filePath("none.txt"), b));
    EXPECT_EQ(Run_ReadFile(b), "A");
    EXPECT_TRUE(run(RUNCMD_RENAME, "\"" + a + "\"", b));
    EXPECT_EQ(Run_ReadFile(b), "A2");
    EXPECT_FALSE(QFile::exists(a));
    // Delete: a missing file fails without a message.
    window.output()->clear();
    EXPECT_FALSE(run(RUNCMD_DELETE, "", a));
    EXPECT_TRUE(pane().endsWith("** Parameters: " + a + "\n"));
    EXPECT_TRUE(run(RUNCMD_DELETE, "", b));
    EXPECT_FALSE(QFile::exists(b));
    // A waited run ends before the call returns.
    EXPECT_TRUE(run(RUNCMD_RUN_WAIT, "/bin/sh", "-c \"echo x > '" + dir.filePath("waited") + "'\""));
    EXPECT_EQ(Run_ReadFile(dir.filePath("waited")), "x\n");
}

// A pipe or a device as a copy's source is refused at once, unread, and no destination is made: a
// pipe with no writer would hold the run. Run in a program of its own, stopped after a while, so
// that a copy that waits fails the test instead of holding it.
TEST_F(RunMapOutputTest, ACopyOfAPipeOrADeviceIsRefusedAtOnce) {
    const QString pipe = dir.filePath("level.bsp");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    for (const QString& source : {pipe, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(source.toStdString());
        const QString into = dir.filePath("game/maps/level.bsp");
        EXPECT_EQ(inChildWithin(20,
                                [&] {
                                    const bool refused =
                                        !run(RUNCMD_COPY, source, into) &&
                                        pane().endsWith(QStringLiteral("* Linux gave the error message:\n"
                                                                       "   \"Operation not supported\"\n"));
                                    return refused ? 0 : 1;
                                }),
                  0);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("game")));
    }
}

// A copy makes the folders its destination needs (a mod folder made by hand has no "maps" yet);
// where one cannot be made, the message names it and the system's reason.
TEST_F(RunMapOutputTest, ACopyMakesTheFoldersItNeeds) {
    const QString source = dir.filePath("dm1.map");
    Run_WriteFile(source, "A");
    const QString into = dir.filePath("home/.openarena/baseoa/maps/dm1.map");
    EXPECT_TRUE(run(RUNCMD_COPY, source, into)) << pane().toStdString();
    EXPECT_EQ(Run_ReadFile(into), "A");

    Run_WriteFile(dir.filePath("game"), "a file where the folder should be");
    const QString blocked = dir.filePath("game/maps/dm1.map");
    EXPECT_FALSE(run(RUNCMD_COPY, source, blocked));
    EXPECT_TRUE(pane().endsWith(
        QStringLiteral("* Could not copy the file:\n   Source: %1\n   Destination: %2\n"
                       "* Linux gave the error message:\n   \"Could not create the folder %3: "
                       "File exists\"\n")
            .arg(source, blocked, dir.filePath("game"))))
        << pane().toStdString();
}

// A rename step across file systems is a copy and a removal: the source goes only once the disk has
// confirmed the copy. A copy in place whose folder the disk did not confirm is the step done, with
// the source kept and the pane saying so; a copy that failed keeps the destination as it was, and a
// step that failed says why, as the copy step does.
TEST_F(RunMapOutputTest, ARenameAcrossFileSystemsRemovesTheSourceOnlyOnceTheDiskHasTheCopy) {
    const std::unique_ptr<QTemporaryDir> elsewhere = TempDir_OnOtherFileSystem(dir.path());
    if (!elsewhere) GTEST_SKIP() << "no second file system at /dev/shm to rename across";
    const QString source = elsewhere->filePath("level.bsp");
    const QString destination = dir.filePath("game/maps/level.bsp");
    const QString header = QStringLiteral("** Destination: %1\n").arg(destination);
    const auto failed = [&](const char* what, const char* reason) {
        return QStringLiteral("%1* %2:\n   Source: %3\n   Destination: %4\n* Linux gave the error message:\n"
                              "   \"%5\"\n")
            .arg(header, QLatin1String(what), source, destination, QLatin1String(reason));
    };
    const struct Case {
        const char* title;
        SyscallKind kind;
        int error;     // 0: no fault
        bool inSource; // the fault is on the source's folder, else on the destination's
        bool done, sourceKept;
        QByteArray holds; // the destination after the step
        QString paneEnd;
    } cases[] = {
        {"a copy the disk confirmed", SyscallKind::FolderSync, 0, false, true, false, "new", header},
        {"a copy whose folder the disk did not confirm", SyscallKind::FolderSync, EIO, false, true, true,
         "new",
         QStringLiteral("%1* %2\n* Linux gave the error message:\n   \"Input/output error\"\n"
                        "* The source is kept:\n   %3\n")
             .arg(header, File_UnconfirmedText(destination), source)},
        {"a copy that failed", SyscallKind::Write, EIO, false, false, true, "old",
         failed("Could not rename the file", "Input/output error")},
        {"a source that could not be removed", SyscallKind::Unlink, EACCES, true, false, true, "new",
         failed("The file was copied, but its source could not be removed", "Permission denied")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Run_WriteFile(source, "new");
        Run_WriteFile(destination, "old");
        window.output()->clear();
        bool done = false;
        {
            std::unique_ptr<cSyscallFault> failing;
            if (c.error)
                failing = std::make_unique<cSyscallFault>(
                    c.kind, c.error, QFileInfo(c.inSource ? source : destination).path().toStdString());
            done = run(RUNCMD_RENAME, source, destination);
        }
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(QFile::exists(source), c.sourceKept);
        if (c.sourceKept) {
            EXPECT_EQ(Run_ReadFile(source), "new");
        }
        EXPECT_EQ(Run_ReadFile(destination), c.holds);
        EXPECT_TRUE(pane().endsWith(c.paneEnd)) << pane().toStdString();
        EXPECT_EQ(QDir(QFileInfo(destination).path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"level.bsp"});
    }
}

// Two names of one file leave a rename step nothing to do, and it says so: a copy would write the
// file over itself and the removal would take the only one (a link to the source left dangling).
// A bind mount shows one file at two paths across which the system refuses a rename (EXDEV): a
// fault gives that answer to the step's rename where no bind mount can be made.
TEST_F(RunMapOutputTest, ARenameOfOneFileUnderTwoNamesHasNothingToDo) {
    const std::unique_ptr<QTemporaryDir> elsewhere = TempDir_OnOtherFileSystem(dir.path());
    enum Names { SamePathOtherwise, HardLink, LinkToSource, SourceLinksHere };
    const struct {
        const char* title;
        Names names;
        bool across;    // the source on another file system
        bool bindMount; // the step's rename answered EXDEV
    } cases[] = {
        {"one path spelled otherwise, through a bind mount", SamePathOtherwise, false, true},
        {"a hard link", HardLink, false, false},
        {"a hard link, through a bind mount", HardLink, false, true},
        {"a link to the source", LinkToSource, false, false},
        {"a link to the source, through a bind mount", LinkToSource, false, true},
        {"a link to the source, across file systems", LinkToSource, true, false},
        {"the source a link to the destination", SourceLinksHere, false, false},
        {"the source a link to the destination, across file systems", SourceLinksHere, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.across && !elsewhere) {
            std::printf("No second file system at /dev/shm: \"%s\" is not tried\n", c.title);
            continue;
        }
        QDir(dir.filePath("maps")).removeRecursively();
        if (elsewhere) QFile::remove(elsewhere->filePath("level.bsp"));
        const QString source = (c.across ? elsewhere->filePath("level.bsp") : dir.filePath("maps/level.bsp"));
        const QString file = c.names == SourceLinksHere ? dir.filePath("maps/game.bsp") : source;
        Run_WriteFile(file, "map");
        QDir().mkpath(dir.filePath("maps"));
        QString destination = dir.filePath("maps/game.bsp");
        if (c.names == SamePathOtherwise) destination = dir.filePath("maps/../maps/level.bsp");
        if (c.names == HardLink) {
            ASSERT_EQ(
                ::link(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()), 0);
        }
        if (c.names == LinkToSource) {
            ASSERT_TRUE(QFile::link(source, destination));
        }
        if (c.names == SourceLinksHere) {
            ASSERT_TRUE(QFile::link(destination, source));
        }
        const bool destinationLinks = QFileInfo(destination).isSymLink();
        window.output()->clear();
        bool done = false;
        {
            std::unique_ptr<cSyscallFault> bindMount;
            if (c.bindMount)
                bindMount = std::make_unique<cSyscallFault>(SyscallKind::Rename, EXDEV,
                                                            dir.filePath("maps").toStdString(), 1);
            done = run(RUNCMD_RENAME, source, destination);
        }
        EXPECT_TRUE(done);
        EXPECT_TRUE(
            pane().endsWith(QStringLiteral("** Destination: %1\n"
                                           "* The source and the destination are one file: nothing to do.\n")
                                .arg(destination)))
            << pane().toStdString();
        EXPECT_EQ(Run_ReadFile(source), "map");
        EXPECT_EQ(Run_ReadFile(destination), "map");
        EXPECT_EQ(QFileInfo(destination).isSymLink(), destinationLinks);
    }
}

// A link at a rename step's destination is replaced by the file, as a rename replaces it, across
// file systems too: the file it names is never written, and a link to nothing makes no file.
TEST_F(RunMapOutputTest, ALinkAtTheDestinationIsReplacedAsARenameReplacesIt) {
    const std::unique_ptr<QTemporaryDir> elsewhere = TempDir_OnOtherFileSystem(dir.path());
    const struct {
        const char* title;
        bool across, bindMount, named; // named: the link names a file
    } cases[] = {
        {"on one file system", false, false, true},
        {"on one file system, a link to nothing", false, false, false},
        {"through a bind mount", false, true, true},
        {"through a bind mount, a link to nothing", false, true, false},
        {"across file systems", true, false, true},
        {"across file systems, a link to nothing", true, false, false},
    };
    const QString named = dir.filePath("old.bsp");
    const QString destination = dir.filePath("game/maps/level.bsp");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.across && !elsewhere) {
            std::printf("No second file system at /dev/shm: \"%s\" is not tried\n", c.title);
            continue;
        }
        const QString source = (c.across ? elsewhere->filePath("level.bsp") : dir.filePath("level.bsp"));
        Run_WriteFile(source, "new");
        QFile::remove(named);
        if (c.named) Run_WriteFile(named, "old");
        QDir().mkpath(QFileInfo(destination).path());
        QFile::remove(destination);
        ASSERT_TRUE(QFile::link(named, destination));
        window.output()->clear();
        bool done = false;
        {
            std::unique_ptr<cSyscallFault> bindMount;
            if (c.bindMount)
                bindMount = std::make_unique<cSyscallFault>(SyscallKind::Rename, EXDEV,
                                                            QFileInfo(destination).path().toStdString(), 1);
            done = run(RUNCMD_RENAME, source, destination);
        }
        EXPECT_TRUE(done) << pane().toStdString();
        EXPECT_TRUE(pane().endsWith(QStringLiteral("** Destination: %1\n").arg(destination)))
            << pane().toStdString();
        EXPECT_FALSE(QFileInfo(destination).isSymLink());
        EXPECT_EQ(Run_ReadFile(destination), "new");
        EXPECT_FALSE(QFile::exists(source));
        EXPECT_EQ(QFile::exists(named), c.named);
        if (c.named) {
            EXPECT_EQ(Run_ReadFile(named), "old");
        }
        EXPECT_EQ(QDir(QFileInfo(destination).path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"level.bsp"});
    }
}

// A rename step that fails says why, as the copy step does, and keeps both files as they were.
TEST_F(RunMapOutputTest, ARenameThatFailsSaysWhy) {
    const QString file = dir.filePath("level.bsp"), folder = dir.filePath("folder.bsp");
    const QString destination = dir.filePath("game.bsp"), taken = dir.filePath("taken");
    Run_WriteFile(file, "new");
    Run_WriteFile(destination, "old");
    Run_WriteFile(taken + "/inside.txt", "kept");
    QDir().mkpath(folder);
    const struct {
        const char* title;
        QString source, destination;
        const char* reason;
    } cases[] = {
        {"a missing source", dir.filePath("none.bsp"), destination, "No such file or directory"},
        {"a folder as the source", folder, destination, "Is a directory"},
        {"a folder at the destination", file, taken, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        window.output()->clear();
        EXPECT_FALSE(run(RUNCMD_RENAME, c.source, c.destination));
        EXPECT_TRUE(pane().endsWith(QStringLiteral("** Destination: %2\n* Could not rename the file:\n"
                                                   "   Source: %1\n   Destination: %2\n"
                                                   "* Linux gave the error message:\n   \"%3\"\n")
                                        .arg(c.source, c.destination, QLatin1String(c.reason))))
            << pane().toStdString();
        EXPECT_EQ(Run_ReadFile(file), "new");
        EXPECT_EQ(Run_ReadFile(destination), "old");
        EXPECT_EQ(Run_ReadFile(taken + "/inside.txt"), "kept");
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
}

// The superuser's copy step, and a rename across file systems (a copy), do not replace another
// user's file, nor the superuser's own made read-only, where the file's mode bits would not let
// them: the system would, so the pane says that the program's rule refused it, in English or in
// Russian, never an error the system did not give. The file stays as it was, and whose it was.
TEST_F(RunMapOutputTest, AStepRefusedByTheProgramsOwnRuleSaysSo) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser is refused by the program's own rule";
    const std::unique_ptr<QTemporaryDir> elsewhere = TempDir_OnOtherFileSystem(dir.path());
    // Each text in English and in Russian.
    using Words = std::array<const char*, 2>;
    const Words copy = {"Could not copy the file", "Не удалось скопировать файл"};
    const Words rename = {"Could not rename the file", "Не удалось переименовать файл"};
    const Words otherUsers = {"The file belongs to another user and is not overwritten",
                              "Файл принадлежит другому пользователю и не перезаписывается"};
    const Words readOnly = {"The file is read-only and is not overwritten",
                            "Файл доступен только для чтения и не перезаписывается"};
    const Words source = {"Source", "Источник"}, destination = {"Destination", "Назначение"};
    const struct {
        const char* title;
        int type;
        uid_t owner; // of the file replaced, in a group of that number
        mode_t mode;
        Words what, why;
    } cases[] = {
        {"a copy over another user's file", RUNCMD_COPY, 4191, 0644, copy, otherUsers},
        {"a copy over a read-only file of its own", RUNCMD_COPY, 0, 0444, copy, readOnly},
        {"a rename across file systems over another user's file", RUNCMD_RENAME, 4191, 0644, rename,
         otherUsers},
    };
    QTranslator russian;
    ASSERT_TRUE(russian.load(QStringLiteral(ZARV_BIN_DIR "/local/zarv_ru.qm")));
    for (const int language : {0, 1}) {
        if (language == 1) QCoreApplication::installTranslator(&russian);
        window.retranslate();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (language ? ", in Russian" : ""));
            const bool across = c.type == RUNCMD_RENAME;
            if (across && !elsewhere) {
                std::printf("No second file system at /dev/shm: \"%s\" is not tried\n", c.title);
                continue;
            }
            const QString from = across ? elsewhere->filePath("level.bsp") : dir.filePath("level.bsp");
            const QString into = dir.filePath("game/maps/level.bsp");
            const QByteArray named = QFile::encodeName(into);
            Run_WriteFile(from, "new");
            QFile::remove(into);
            Run_WriteFile(into, "old");
            ASSERT_EQ(chown(named.constData(), c.owner, gid_t(c.owner)), 0);
            ASSERT_EQ(chmod(named.constData(), c.mode), 0);
            window.output()->clear();
            EXPECT_FALSE(run(c.type, from, into));
            // A line of its own after the header, which ends with the destination.
            const auto text = [language](const Words& words) { return QString::fromUtf8(words[language]); };
            EXPECT_TRUE(pane().endsWith(
                QStringLiteral("%1\n* %2:\n   %3: %4\n   %5: %1\n* %6\n")
                    .arg(into, text(c.what), text(source), from, text(destination), text(c.why))))
                << pane().toStdString();
            EXPECT_EQ(Run_ReadFile(into), "old");
            EXPECT_EQ(Run_ReadFile(from), "new");
            struct stat st;
            ASSERT_EQ(stat(named.constData(), &st), 0);
            EXPECT_EQ(st.st_uid, c.owner);
            EXPECT_EQ(st.st_mode & 07777, c.mode);
            EXPECT_EQ(QDir(QFileInfo(into).path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"level.bsp"});
        }
    }
    QCoreApplication::removeTranslator(&russian);
    window.retranslate();
}

// In Russian, what a copy or rename step tells of its failure, or of having nothing to do, is
// Russian: only the paths, the system's name and its own words stay as they are.
TEST_F(RunMapOutputTest, AStepsFailureIsToldInRussian) {
    QTranslator russian;
    ASSERT_TRUE(russian.load(QStringLiteral(ZARV_BIN_DIR "/local/zarv_ru.qm")));
    QCoreApplication::installTranslator(&russian);
    window.retranslate();
    const std::unique_ptr<QTemporaryDir> elsewhere = TempDir_OnOtherFileSystem(dir.path());
    const QString missing = dir.filePath("none.bsp"), destination = dir.filePath("game.bsp");
    const QString source = elsewhere ? elsewhere->filePath("level.bsp") : dir.filePath("level.bsp");
    const QString one = dir.filePath("one.bsp"), hardLink = dir.filePath("same.bsp");
    Run_WriteFile(one, "one");
    ASSERT_EQ(::link(QFile::encodeName(one).constData(), QFile::encodeName(hardLink).constData()), 0);
    const struct {
        const char* title;
        int type;
        QString source, destination;
        bool done;
        const char* reason; // null: none
        bool removalFails;
    } cases[] = {
        {"a failed copy", RUNCMD_COPY, missing, destination, false, "No such file or directory", false},
        {"a failed rename", RUNCMD_RENAME, missing, destination, false, "No such file or directory", false},
        {"a source that could not be removed", RUNCMD_RENAME, source, destination, false, "Permission denied",
         true},
        {"nothing to do", RUNCMD_RENAME, one, hardLink, true, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.removalFails && !elsewhere) {
            std::printf("No second file system at /dev/shm: \"%s\" is not tried\n", c.title);
            continue;
        }
        Run_WriteFile(source, "new");
        window.output()->clear();
        {
            std::unique_ptr<cSyscallFault> failing;
            if (c.removalFails)
                failing = std::make_unique<cSyscallFault>(SyscallKind::Unlink, EACCES,
                                                          QFileInfo(source).path().toStdString());
            EXPECT_EQ(run(c.type, c.source, c.destination), c.done);
        }
        QString told = pane();
        // A line of its own after the header.
        ASSERT_TRUE(told.contains(QStringLiteral("%1\n* ").arg(c.destination))) << told.toStdString();
        if (c.reason) {
            EXPECT_TRUE(told.contains(QString::fromUtf8("«%1»").arg(QLatin1String(c.reason))))
                << told.toStdString();
            told.remove(QLatin1String(c.reason));
        }
        for (const QString& kept : {c.source, c.destination, QStringLiteral("Linux")})
            told.remove(kept);
        EXPECT_FALSE(told.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << pane().toStdString();
    }
    QCoreApplication::removeTranslator(&russian);
    window.retranslate();
}

// In Russian the lines of a copy in place whose folder the disk did not confirm are Russian: only
// the paths, the system's name and its own words stay as they are.
TEST_F(RunMapOutputTest, AnUnconfirmedCopyIsToldInRussian) {
    const std::unique_ptr<QTemporaryDir> elsewhere = TempDir_OnOtherFileSystem(dir.path());
    if (!elsewhere) GTEST_SKIP() << "no second file system at /dev/shm to rename across";
    QTranslator russian;
    ASSERT_TRUE(russian.load(QStringLiteral(ZARV_BIN_DIR "/local/zarv_ru.qm")));
    QCoreApplication::installTranslator(&russian);
    window.retranslate();
    const QString source = elsewhere->filePath("level.bsp");
    const QString destination = dir.filePath("game/maps/level.bsp");
    for (const int type : {RUNCMD_COPY, RUNCMD_RENAME}) {
        SCOPED_TRACE(type);
        Run_WriteFile(source, "new");
        Run_WriteFile(destination, "old");
        window.output()->clear();
        {
            const cSyscallFault failing(SyscallKind::FolderSync, EIO,
                                        QFileInfo(destination).path().toStdString());
            EXPECT_TRUE(run(type, source, destination));
        }
        QString told = pane();
        EXPECT_TRUE(told.contains(QString::fromUtf8("«Input/output error»"))) << told.toStdString();
        // The kept source, named under its line (the header names it after a colon).
        EXPECT_EQ(told.contains(QStringLiteral("\n   %1\n").arg(source)), type == RUNCMD_RENAME)
            << told.toStdString();
        for (const QString& kept :
             {source, destination, QStringLiteral("Linux"), QStringLiteral("Input/output error")})
            told.remove(kept);
        EXPECT_FALSE(told.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << pane().toStdString();
    }
    QCoreApplication::removeTranslator(&russian);
    window.retranslate();
}

TEST_F(RunMapOutputTest, TheFileCheckAsks) {
    cPromptScript prompts;
    prompts.answerButton(PromptButton::Yes);
    prompts.answerButton(PromptButton::No);
    const QString missing = dir.filePath("dm1.bsp");
    EXPECT_TRUE(run(RUNCMD_CHANGE_DIR, "", folder, missing));
    EXPECT_TRUE(pane().endsWith("* WARNING: File was not built!\n  \"" + missing + "\"\n"));
    EXPECT_FALSE(run(RUNCMD_CHANGE_DIR, "", folder, missing));
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_EQ(prompts.asked[0].text, "The file \"" + missing + "\" was not built.\nDo you want to continue?");
    EXPECT_EQ(prompts.asked[0].icon, PromptIcon::Warning);
    EXPECT_EQ(prompts.asked[0].buttons, PromptButton::Yes | PromptButton::No);
    EXPECT_TRUE(run(RUNCMD_CHANGE_DIR, "", folder, folder)); // present: nothing asked
    EXPECT_EQ(prompts.asked.size(), 2);
}

TEST_F(RunMapOutputTest, AListStopsAtTheFirstFailureAndRestoresTheFolder) {
    auto command = [](int type, const QString& args) {
        auto c = std::make_shared<RunCommand>();
        c->Type = type;
        c->Args = args;
        return c;
    };
    const QString marker = dir.filePath("third");
    Run_WriteFile(marker, "x");
    const RunCommandList list = {command(RUNCMD_CHANGE_DIR, folder),
                                 command(RUNCMD_DELETE, dir.filePath("none")),
                                 command(RUNCMD_DELETE, marker)};
    EXPECT_FALSE(window.runCommands(list, true));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_EQ(QDir::currentPath(), start);
    EXPECT_EQ(pane().count("** Executing..."), 2);
    EXPECT_TRUE(window.runCommands({command(RUNCMD_DELETE, marker)}, false));
    EXPECT_EQ(pane().count("** Executing..."), 1); // each run starts with an empty pane
}

TEST_F(RunMapOutputTest, KeysAndClipboard) {
    cPromptScript prompts;
    window.show();
    // F9 before any run asks; Yes has nothing to run again.
    prompts.answerButton(PromptButton::Yes);
    press(Qt::Key_F9);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, "Do you want to execute the same compile commands?");
    EXPECT_TRUE(window.isVisible());
    // No closes the window and starts the run command again.
    int started = 0;
    window.runCommandAgain = [&] { ++started; };
    prompts.answerButton(PromptButton::No);
    press(Qt::Key_F9);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(started, 1);
    // Pause with nothing running asks nothing; Escape does not close.
    window.show();
    press(Qt::Key_Pause);
    press(Qt::Key_Escape);
    EXPECT_EQ(prompts.asked.size(), 2);
    EXPECT_TRUE(window.isVisible());

    RunMap_AppendText(window.output(), "\n** Executing...\nline\ttab");
    QPushButton* copy = window.findChild<QPushButton*>("btnCopy");
    copy->click();
    EXPECT_EQ(QApplication::clipboard()->text(), window.output()->toPlainText());
    EXPECT_TRUE(QApplication::clipboard()->text().contains("** Executing...\nline\ttab"));
}

TEST_F(RunMapOutputTest, F9DuringARunWaitsForItToReturn) {
    cPromptScript prompts;
    prompts.answerButton(PromptButton::Yes); // interrupt
    prompts.answerButton(PromptButton::Yes); // the same commands
    auto tool = std::make_shared<RunCommand>();
    tool->Type = RUNCMD_PROCESS_WINDOW;
    tool->Prog = folder + "/runs";
    auto after = std::make_shared<RunCommand>();
    after->Type = RUNCMD_CHANGE_DIR;
    after->Args = folder;
    bool returned = false;
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (!pane().contains("started")) return;
        presser.stop();
        press(Qt::Key_F9);
        // The second question waits until the first run has returned.
        EXPECT_EQ(prompts.asked.size(), 1);
    });
    presser.start(20);
    EXPECT_FALSE(window.runCommands({tool, after}, true));
    returned = true;
    EXPECT_EQ(pane().count("** Executing..."), 1); // interrupted: the second command never ran
    EXPECT_EQ(prompts.asked.size(), 1);
    QElapsedTimer clock;
    clock.start();
    while (prompts.asked.size() < 2 && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_TRUE(returned);
    EXPECT_EQ(prompts.asked[1].text, "Do you want to execute the same compile commands?");
}

} // namespace
