// The game and the run configurations are written when the user is done with them in a dialog, not
// only at exit: on a full disk (a file-size limit) the dialog's OK tells why and names the file,
// and the file keeps what it held.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <functional>

#include "DialogAnswer.h"
#include "EditCfgForm.h"
#include "FileSizeLimit.h"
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
};

TEST_F(ConfigurationSavesTest, OkOnAFullDiskSaysWhyAndKeepsTheFile) {
    // The files the window read, in the user's settings folder.
    window.reset();
    writeFile("config/zarv/KDKGameCfg.ini", configFile());
    writeFile("config/zarv/KDKRunCfg.ini", runConfigFile());
    window = std::make_unique<cMainWindow>(WindowMode::Interactive);
    window->show();
    ASSERT_NE(window->openFile(samplePath()), nullptr);
    window->createRunWindows();
    cRunMapDialog* run = window->runMapDialog;
    ASSERT_EQ(run->configurations().size(), 1);

    struct Case {
        const char* title;
        const char* file;
        std::function<void()> ok; // the user's steps up to the OK that writes the file
    };
    const Case cases[] = {
        {"game configurations: a game added in the list editor, then OK in the options", "KDKGameCfg.ini",
         [&] {
             std::unique_ptr<cPreferencesDialog> options = openDialog();
             {
                 cDialogAnswer editor(addOneAndClose);
                 options->exec_on_editConfig();
                 EXPECT_TRUE(editor.answered);
             }
             press(options.get(), QDialogButtonBox::Ok);
         }},
        {"run configurations: one added in the list editor, closed", "KDKRunCfg.ini",
         [&] {
             run->setExpertMode(true);
             run->show();
             cDialogAnswer editor(addOneAndClose);
             QTest::mouseClick(run->findChild<QPushButton*>(QStringLiteral("btnEditConfigs")),
                               Qt::LeftButton);
             EXPECT_TRUE(editor.answered);
         }},
        {"run configurations: OK in Run Map", "KDKRunCfg.ini",
         [&] {
             run->show();
             // The configuration with a command to run.
             run->findChild<QComboBox*>(QStringLiteral("cbConfigs"))->setCurrentIndex(0);
             auto* buttons = run->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
             QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
             EXPECT_FALSE(run->isVisible());
         }},
    };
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
    run->show();
    QTest::mouseClick(
        run->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
        Qt::LeftButton);
    EXPECT_TRUE(readFile("config/zarv/KDKRunCfg.ini").contains("Title=Second"));
    for (const QString& text : texts(prompts))
        EXPECT_FALSE(text.contains(QLatin1String("could not be saved"))) << text.toStdString();
}

} // namespace
