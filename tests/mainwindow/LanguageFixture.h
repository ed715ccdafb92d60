// The program's window with its translators reset after each test, the shipped Russian beside it
// and a language compiled from a table of texts.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QHash>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <set>

#include "ConsoleCapture.h"
#include "WindowFixture.h"
#include "core/Prompt.h"
#include "dialogs/application/AboutDialog.h"
#include "dialogs/application/EditGameCfgDialog.h"
#include "dialogs/application/EditRunCfgDialog.h"
#include "dialogs/application/PreferencesDialog.h"
#include "dialogs/application/RunMapDialog.h"
#include "dialogs/application/RunMapOutput.h"
#include "dialogs/editing/ShaderEditDialog.h"
#include "gamedata/GameConfig.h"
#include "views/CustomColorsDialog.h"
#include "dialogs/application/QCustomAction.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/VisGroup.h"
#include "mainwindow/PrimitiveRegistry.h"
#include "mainwindow/QVisGroupList.h"
#include "gamedata/TextureLists.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

namespace languagetest {

// The texts a user reads, each keyed by where it is shown (the object's name and address and which
// of its texts); texts without a word (sizes, numbers) are left out.
struct cShownTexts {
    // Builds the key from the object's name, its address in hex and which text it is, so two
    // objects with the same name stay apart. A text is kept only if it has two letters in a row:
    // "12 px" is kept, "100%" is dropped.
    void add(const QObject* where, const QString& what, const QString& text) {
        // \p{L} matches letters of any script, so Cyrillic texts count as words too.
        static const QRegularExpression word(QStringLiteral("\\p{L}{2}"));
        if (text.contains(word))
            texts.insert(where->objectName() + QLatin1Char('/') + QString::number(quintptr(where), 16) +
                             QLatin1Char('/') + what,
                         text);
    }
    // Sorted by key; adding the same object and text kind again replaces the earlier text.
    QMap<QString, QString> texts;
};

class LanguageTest : public cWindowFixture {
protected:
    // Base teardown runs only after the reset window has installed "en" with language code "-".
    void TearDown() override {
        // The translators are the process's: leave them empty for the next test.
        cMainWindow reset(WindowMode::Headless);
        reset.languageCode = QStringLiteral("-");
        reset.installLanguage(nullptr, QStringLiteral("en"));
        cWindowFixture::TearDown();
    }

    // The shipped Russian beside the program, and with the game, the shipped game configuration.
    void installShippedRussian(bool withGame) {
        // mkpath makes any missing parent folders too. QFile::copy fails if the target already
        // exists, and ASSERT_TRUE then returns from this function.
        QDir().mkpath(path("base/local"));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(ZARV_BIN_DIR "/local/zarv_ru.qm"), path("base/local/zarv_ru.qm")));
        // Without the game, only the translation is placed beside the program.
        if (!withGame) return;
        QFile config(QStringLiteral(ZARV_BIN_DIR "/KDKGameCfg.ini"));
        ASSERT_TRUE(config.open(QIODevice::ReadOnly));
        // The shipped configuration is written unchanged over the test's base/KDKGameCfg.ini.
        writeFile("base/KDKGameCfg.ini", config.readAll());
    }

    // A language "xx" translating every table text to "X" + text, compiled by the release tool.
    void makePseudoLanguage() {
        // The map and set keep contexts and texts sorted and drop duplicates, so each source
        // appears once per context in the .ts file.
        std::map<QString, std::set<QString>> sources;
        auto add = [&](const char* context, const QString& text) {
            // Empty fields, such as a row with no status tip, add nothing.
            if (!text.isEmpty()) sources[QLatin1String(context)].insert(text);
        };
        for (const auto& table : {Action_Table(), Action_ToolTable()})
            for (const ActionEntry& row : table) {
                add("QCustomAction", QString::fromUtf8(row.text));
                add("QCustomAction", QString::fromUtf8(row.statusTip));
                // A row's menu name is a source only when the row goes into the menu bar; its
                // group is always offered.
                if (row.flags & ActionFlag::MenuBar) add("QMenu", QString::fromUtf8(row.menu));
                add("QMenu", QString::fromUtf8(row.group));
                // Rows carrying WebLinks or any of bits 0x100, 0x200 or 0x800 also need their text
                // under the QMenu context.
                if (row.flags & (ActionFlag::WebLinks | 0x100 | 0x200 | 0x800))
                    add("QMenu", QString::fromUtf8(row.text));
            }
        for (const WebLinkEntry& link : Action_WebLinks())
            add("QCustomAction", QString::fromUtf8(link.caption));
        // Tool bar entries contribute their names as QCustomAction sources.
        for (const auto& list : {Action_MapToolBars()})
            for (const ActionHolder& h : list)
                add("QCustomAction", QLatin1String(h.name));
        // Fixed texts that are not in the tables are added by hand to the contexts that look them
        // up.
        for (const char* text : {"Map&tools Bar", "&Object Bar", "Te&xture Bar", "&Filter Control",
                                 "&Status Bar", "&Custom...", "Open \"%1\" in web browser"})
            add("QCustomAction", QLatin1String(text));
        for (const char* text : {"Can't undo", "Can't redo", "Enabl&e Undo/Redo", "For Help, press F1"})
            add("cMainWindow", QLatin1String(text));
        QByteArray ts;
        // One <context> element per context, holding one <message> per source text.
        for (const auto& [context, texts] : sources) {
            ts += "<context><name>" + context.toUtf8() + "</name>\n";
            // Source and translation are escaped alike. For example, Open "%1" in web browser
            // gives Open &quot;%1&quot; in web browser, and its translation is the same text with
            // an X in front.
            for (const QString& text : texts)
                ts += "<message><source>" + text.toHtmlEscaped().toUtf8() + "</source><translation>X" +
                      text.toHtmlEscaped().toUtf8() + "</translation></message>\n";
            ts += "</context>\n";
        }
        // The result is base/local/zarv_xx.qm, which the tests then install by the code "xx".
        compileLanguage("xx", ts);
    }

    // Every translated text of the window is prefix + its source.
    static void expectTexts(const cMainWindow& window, const QString& prefix) {
        for (const auto* list : {&window.actionList, &window.toolActions})
            for (QAction* entry : *list) {
                auto* action = qobject_cast<QCustomAction*>(entry);
                // Only QCustomAction keeps its source texts, so other actions cannot be checked.
                if (!action) continue;
                const QString name = action->objectName();
                // The undo and redo texts follow the undo state and are checked separately at the
                // end.
                if (name == QLatin1String("EditUndo") || name == QLatin1String("EditRedo") ||
                    name == QLatin1String("EditNoUndo"))
                    continue;
                if (!action->sourceText.isEmpty()) {
                    EXPECT_EQ(action->text(), prefix + action->sourceText);
                }
                if (!action->statusText.isEmpty()) {
                    // With statusArg set, the prefix is added before %1 is filled. With prefix "X"
                    // and statusArg "site", Open "%1" in web browser becomes XOpen "site" in web
                    // browser.
                    EXPECT_EQ(action->statusTip(), action->statusArg.isEmpty()
                                                       ? prefix + action->statusText
                                                       : (prefix + action->statusText).arg(action->statusArg))
                        << action->statusText.toStdString();
                }
                if (!action->toolTipText.isEmpty()) {
                    // Only the start is compared, so a tooltip may carry more text after the
                    // translated part.
                    EXPECT_TRUE(action->toolTip().startsWith(prefix + action->toolTipText))
                        << action->toolTip().toStdString();
                }
            }
        for (const auto* list : {&window.menus, &window.contextSubmenus})
            for (QMenu* menu : *list)
                if (!menu->objectName().isEmpty()) {
                    // A named menu's object name is its source title; menus with empty names are
                    // skipped.
                    EXPECT_EQ(menu->title(), prefix + menu->objectName());
                }
        // Each tool bar's object name is the source of its window title.
        for (QToolBar* bar : window.toolBars)
            EXPECT_EQ(bar->windowTitle(), prefix + bar->objectName());
        // The undo texts come back from the refresh after the texts (no map: nothing to undo).
        for (QAction* action : Window_Actions(window, QStringLiteral("EditUndo")))
            EXPECT_EQ(action->text(), prefix + QStringLiteral("Can't undo"));
    }

    // "base/local/zarv_<code>.qm" made by the release tool from the messages' contexts.
    void compileLanguage(const char* code, const QByteArray& messages) {
        // The messages are wrapped in a TS 2.1 document and saved in the test folder as <code>.ts.
        writeFile(QStringLiteral("%1.ts").arg(QLatin1String(code)),
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n" +
                      messages + "</TS>\n");
        QDir().mkpath(path("base/local"));
        // QProcess::execute waits for the tool and returns its exit code, or a negative value if
        // it could not start or crashed. Anything but 0 fails the test here.
        ASSERT_EQ(
            QProcess::execute(QStringLiteral(ZARV_LRELEASE),
                              {QStringLiteral("-silent"),
                               path(QStringLiteral("%1.ts").arg(QLatin1String(code))), QStringLiteral("-qm"),
                               path(QStringLiteral("base/local/zarv_%1.qm").arg(QLatin1String(code)))}),
            0);
    }

    // Catches what the program prints while a test runs.
    cConsoleCapture console;
};

} // namespace languagetest
