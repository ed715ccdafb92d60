// The game and the run configurations are written when the user is done with them in a dialog, not
// only at exit: on a full disk (a file-size limit) the dialog's OK tells why and names the file,
// and the file keeps what it held.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include "DialogAnswer.h"
#include "EditCfgForm.h"
#include "FileSizeLimit.h"
#include "SyscallFault.h"
#include "PreferencesFixture.h"
#include "dialogs/application/RunMapDialog.h"

namespace {

constexpr rlim_t kLimit = 1024;

// Closes the list editor open over the dialog after adding an entry, by its own buttons.
void addOneAndClose(QDialog* editor) {
    const EditCfgForm form(editor);
    QTest::mouseClick(form.btnAdd, Qt::LeftButton);
    auto* buttons = editor->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Close), Qt::LeftButton);
}

class ConfigurationSavesTest : public cPreferencesFixture {
protected:
    // A configuration file too long to be written again under the limit.
    QByteArray configFile() const override {
        return cPreferencesFixture::configFile() + "GameCommandLine=" + QByteArray(3000, 'c') + "\n";
    }
    static QByteArray runConfigFile() {
        return "[Config0]\nTitle=Long\nCommands\\size=1\nCommands\\1\\Type=0\nCommands\\1\\Flags=1\n"
               "Commands\\1\\Prog=" +
               QByteArray(3000, 'p') + "\n";
    }
    QString userFile(const char* name) const { return path(QStringLiteral("config/zarv/") + name); }
    struct Case {
        const char* title;
        const char* file;
        std::function<void()> ok; // the user's steps up to the OK that writes the file
    };
    // The window again, over the files it reads in the user's settings folder; `more` is added to
    // the last group of each.
    void openWithUserFiles(const QByteArray& more = QByteArray()) {
        window.reset();
        writeFile("config/zarv/KDKGameCfg.ini", configFile() + more);
        writeFile("config/zarv/KDKRunCfg.ini", runConfigFile() + more);
        window = std::make_unique<cMainWindow>(WindowMode::Interactive);
        window->show();
        ASSERT_NE(window->openFile(samplePath()), nullptr);
        window->createRunWindows();
        ASSERT_NE(window->runMapDialog, nullptr);
        ASSERT_EQ(window->runMapDialog->configurations().size(), 1);
    }
    // The OKs that write the files, each adding a configuration named as the prompts answer.
    std::vector<Case> okCases(cRunMapDialog* run) {
        return {
            {"game configurations: a game added in the list editor, then OK in the options", "KDKGameCfg.ini",
             [this] {
                 std::unique_ptr<cPreferencesDialog> options = openDialog();
                 {
                     cDialogAnswer editor(addOneAndClose);
                     options->exec_on_editConfig();
                     EXPECT_TRUE(editor.answered);
                 }
                 press(options.get(), QDialogButtonBox::Ok);
             }},
            {"run configurations: one added in the list editor, closed", "KDKRunCfg.ini",
             [run] {
                 run->setExpertMode(true);
                 run->show();
                 cDialogAnswer editor(addOneAndClose);
                 QTest::mouseClick(run->findChild<QPushButton*>(QStringLiteral("btnEditConfigs")),
                                   Qt::LeftButton);
                 EXPECT_TRUE(editor.answered);
             }},
            {"run configurations: OK in Run Map", "KDKRunCfg.ini",
             [run] {
                 run->show();
                 // The configuration with a command to run.
                 run->findChild<QComboBox*>(QStringLiteral("cbConfigs"))->setCurrentIndex(0);
                 auto* buttons = run->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                 QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                 EXPECT_FALSE(run->isVisible());
             }},
        };
    }
};

TEST_F(ConfigurationSavesTest, OkOnAFullDiskSaysWhyAndKeepsTheFile) {
    ASSERT_NO_FATAL_FAILURE(openWithUserFiles());
    const std::vector<Case> cases = okCases(window->runMapDialog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QByteArray old = readFile(QStringLiteral("config/zarv/") + QLatin1String(c.file));
        cPromptScript prompts;
        prompts.answerText(QStringLiteral("Second"));
        {
            cFileSizeLimit limit(kLimit);
            c.ok();
        }
        QStringList told;
        for (const PromptRequest& request : prompts.asked)
            if (request.kind == PromptKind::Message &&
                request.text.contains(QLatin1String("File too large")) &&
                request.text.contains(userFile(c.file)))
                told << request.text;
        EXPECT_EQ(told.size(), 1) << texts(prompts).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(readFile(QStringLiteral("config/zarv/") + QLatin1String(c.file)), old);
    }
    // Without the limit the same OKs write what the user made.
    cPromptScript prompts;
    press(openDialog().get(), QDialogButtonBox::Ok);
    EXPECT_TRUE(readFile("config/zarv/KDKGameCfg.ini").contains("Title=Second"));
    cRunMapDialog* run = window->runMapDialog;
    run->show();
    QTest::mouseClick(
        run->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
        Qt::LeftButton);
    EXPECT_TRUE(readFile("config/zarv/KDKRunCfg.ini").contains("Title=Second"));
    for (const QString& text : texts(prompts))
        EXPECT_FALSE(text.contains(QLatin1String("could not be saved"))) << text.toStdString();
}

// Configuration files whose reads failed as the window started (the game configurations' open,
// the run configurations' read) are kept as they were: each OK that would write one says so in a
// box (Run Map once, for all its OKs), and neither file nor its ".bak" changes.
TEST_F(ConfigurationSavesTest, AnOkOverAFileThatCouldNotBeReadSaysItIsKept) {
    window.reset();
    const QByteArray olderCopy = "[Config0]\nTitle=Older\n";
    const QByteArray gameText = configFile(), runText = runConfigFile();
    writeFile("config/zarv/KDKGameCfg.ini", gameText);
    writeFile("config/zarv/KDKRunCfg.ini", runText);
    for (const char* copy : {"config/zarv/KDKGameCfg.ini.bak", "config/zarv/KDKRunCfg.ini.bak"})
        writeFile(copy, olderCopy);
    {
        const cSyscallFault open(SyscallKind::Open, EIO, userFile("KDKGameCfg.ini").toStdString(), 1);
        const cSyscallFault read(SyscallKind::Read, EIO, userFile("KDKRunCfg.ini").toStdString(), 1);
        window = std::make_unique<cMainWindow>(WindowMode::Interactive);
        window->show();
        EXPECT_EQ(open.failed(), 1);
        EXPECT_EQ(read.failed(), 1);
    }
    window->createRunWindows();
    ASSERT_NE(window->runMapDialog, nullptr);
    cPromptScript prompts;
    prompts.answerText(QStringLiteral("Second"));
    for (const Case& c : okCases(window->runMapDialog)) {
        SCOPED_TRACE(c.title);
        c.ok();
    }
    const QString all = texts(prompts).join(QLatin1Char('\n'));
    EXPECT_EQ(texts(prompts).filter(QStringLiteral("could not be read")).size(), 2) << all.toStdString();
    EXPECT_TRUE(
        all.contains(QStringLiteral("The game configurations were not saved: \"%1\" could not be read "
                                    "when the program started (Input/output error)")
                         .arg(userFile("KDKGameCfg.ini"))))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("The run configurations are not saved: \"%1\" could not be read "
                                            "(Input/output error)")
                                 .arg(userFile("KDKRunCfg.ini"))))
        << all.toStdString();
    EXPECT_EQ(readFile("config/zarv/KDKGameCfg.ini"), gameText);
    EXPECT_EQ(readFile("config/zarv/KDKRunCfg.ini"), runText);
    for (const char* copy : {"config/zarv/KDKGameCfg.ini.bak", "config/zarv/KDKRunCfg.ini.bak"})
        EXPECT_EQ(readFile(copy), olderCopy) << copy;
}

// An OK whose file went in place while the disk did not confirm its folder (the folder's own sync
// failed after the rename) saved what the user made: the file holds it, and the one box says it was
// written and its folder not confirmed, not that it could not be saved or kept what it held.
TEST_F(ConfigurationSavesTest, OkWithTheFolderNotConfirmedSaysTheFileHoldsWhatWasSaved) {
    ASSERT_NO_FATAL_FAILURE(openWithUserFiles());
    for (const Case& c : okCases(window->runMapDialog)) {
        SCOPED_TRACE(c.title);
        const QString file = QStringLiteral("config/zarv/") + QLatin1String(c.file);
        // A stale file in place of the window's, so that what the OK wrote shows.
        writeFile(file, "[Config0]\nTitle=Stale\n");
        cPromptScript prompts;
        prompts.answerText(QStringLiteral("Second"));
        {
            const cSyscallFault failing(SyscallKind::FolderSync, EIO, path("config/zarv").toStdString());
            c.ok();
            EXPECT_EQ(failing.failed(), 1);
        }
        const QByteArray written = readFile(file);
        EXPECT_TRUE(written.contains("Title=Second")) << written.constData();
        EXPECT_FALSE(written.contains("Title=Stale")) << written.constData();
        QStringList told;
        for (const PromptRequest& request : prompts.asked)
            if (request.text.contains(
                    QStringLiteral("\"%1\" was written, but its folder could not be confirmed "
                                   "on the disk")
                        .arg(userFile(c.file))) &&
                request.informative.contains(QLatin1String("Input/output error")))
                told << request.text;
        const QString all = texts(prompts).join(QLatin1Char('\n'));
        EXPECT_EQ(told.size(), 1) << all.toStdString();
        for (const char* words : {"could not be saved", "keeps what it held"})
            EXPECT_FALSE(all.contains(QLatin1String(words))) << all.toStdString();
    }
}

// A file with a key the program does not read is copied to ".bak" before its first save. An OK
// that saved both with their folder not confirmed leaves the copy so: the exit saves the file again
// but not the copy, so the exit message lists the copy whatever came of the exit's own write, and
// the file only when that write's folder was not confirmed either.
TEST_F(ConfigurationSavesTest, AtExitTheCopyAnOkLeftUnconfirmedIsStillListed) {
    const QByteArray unread = "UnreadKey=1\n";
    for (const bool exitConfirmed : {false, true})
        for (size_t i = 0; i < okCases(nullptr).size(); ++i) {
            for (const char* name : {"KDKGameCfg.ini.bak", "KDKRunCfg.ini.bak"})
                QFile::remove(userFile(name));
            ASSERT_NO_FATAL_FAILURE(openWithUserFiles(unread));
            const Case c = okCases(window->runMapDialog)[i];
            SCOPED_TRACE(std::string(c.title) + (exitConfirmed ? ", the exit's save confirmed"
                                                               : ", the exit's folder not confirmed"));
            const QString file = userFile(c.file), copy = file + QStringLiteral(".bak");
            const QByteArray old = readFile(QStringLiteral("config/zarv/") + QLatin1String(c.file));
            const std::string folder = path("config/zarv").toStdString();
            cPromptScript prompts;
            prompts.answerText(QStringLiteral("Second"));
            {
                const cSyscallFault failing(SyscallKind::FolderSync, EIO, folder);
                c.ok();
                EXPECT_EQ(failing.failed(), 2); // the copy's, then the file's
            }
            {
                std::optional<cSyscallFault> failing;
                if (!exitConfirmed) failing.emplace(SyscallKind::FolderSync, EIO, folder);
                EXPECT_TRUE(window->close());
            }
            EXPECT_EQ(readFile(QStringLiteral("config/zarv/") + QLatin1String(c.file) + ".bak"), old);
            // Written again, without the key the program does not read.
            EXPECT_FALSE(readFile(QStringLiteral("config/zarv/") + QLatin1String(c.file)).contains(unread));
            // One message at the exit; each row is judged even when it is missing.
            const QStringList exit = texts(prompts).filter(QStringLiteral("These files"));
            EXPECT_EQ(exit.size(), 1) << texts(prompts).join(QLatin1Char('\n')).toStdString();
            const QString message = exit.value(0);
            const qsizetype apart = message.indexOf(QStringLiteral("These files were written"));
            const QString failed = message.left(apart),
                          unconfirmed = apart < 0 ? QString() : message.mid(apart);
            EXPECT_TRUE(unconfirmed.contains(copy + QStringLiteral(" (Input/output error)")))
                << message.toStdString();
            EXPECT_EQ(unconfirmed.contains(file + QStringLiteral(" (Input/output error)")), !exitConfirmed)
                << message.toStdString();
            EXPECT_FALSE(failed.contains(file)) << message.toStdString();
        }
}

} // namespace
