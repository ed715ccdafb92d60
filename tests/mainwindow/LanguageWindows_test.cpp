// The windows outside the main window follow a language change while open.
#include "LanguageFixture.h"
#include "LayoutFaults.h"

#include <QCheckBox>
#include <QStyleOptionButton>

using namespace languagetest;

namespace {

// What a user reads in a window, by where it is shown: its title, the labels, buttons, group
// boxes, tabs, tips and placeholders, the entries of its boxes and lists, its table headers and
// the entries of its menus and tool bars. The standard buttons of a button box are the toolkit's
// and left out, as are texts without a word.
QMap<QString, QString> windowTexts(const QWidget* window) {
    cShownTexts shown;
    const auto add = [&](const QObject* where, const QString& what, const QString& text) {
        shown.add(where, what, text);
    };
    add(window, QStringLiteral("title"), window->windowTitle());
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (qobject_cast<const QDialogButtonBox*>(widget->parentWidget())) continue;
        add(widget, QStringLiteral("tip"), widget->toolTip());
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            add(widget, QStringLiteral("text"), label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            add(widget, QStringLiteral("text"), button->text());
        if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            add(widget, QStringLiteral("title"), box->title());
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            add(widget, QStringLiteral("placeholder"), edit->placeholderText());
        if (const auto* tabs = qobject_cast<const QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(widget, QStringLiteral("tab%1").arg(i), tabs->tabText(i));
        if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                add(widget, QStringLiteral("entry%1").arg(i), combo->itemText(i));
        if (const auto* list = qobject_cast<const QListWidget*>(widget))
            for (int i = 0; i < list->count(); ++i)
                add(widget, QStringLiteral("row%1").arg(i), list->item(i)->text());
        if (const auto* table = qobject_cast<const QTableWidget*>(widget))
            for (int i = 0; i < table->columnCount(); ++i)
                if (const QTableWidgetItem* header = table->horizontalHeaderItem(i))
                    add(widget, QStringLiteral("column%1").arg(i), header->text());
        for (const QAction* action : widget->actions()) {
            add(action, QStringLiteral("text"), action->text());
            add(action, QStringLiteral("tip"), action->toolTip());
        }
    }
    return shown.texts;
}

// A window of the table: opened over the main window (owned: deleted after the case), and one
// text of it in Russian: its title, or the text of its child of that name; what else to check of
// it in Russian.
struct LanguageWindowCase {
    const char* name;
    QWidget* (*open)(cMainWindow& window);
    bool owned;
    const char* probe;
    const char* russian;
    void (*inRussian)(QWidget* shown) = nullptr;
};

// The change events the translators post, and what their receivers post on, delivered.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Every control inside its box and the window, none over another, every text whole: the push
// buttons' texts within the room their frame leaves. Once the window has made room for the texts of
// the language it has just taken.
void expectWhole(QWidget* shown) {
    settle();
    const QStringList faults = layoutfaults::everyPageFaults(shown);
    EXPECT_TRUE(faults.isEmpty()) << shown->width() << "x" << shown->height() << ":\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
    for (const QPushButton* button : shown->findChildren<QPushButton*>()) {
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        if (!button->isVisibleTo(shown) || text.isEmpty()) continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(text), contents.width()) << text.toStdString();
    }
}

// Surface Properties with the flags of the game beside the pages, as the texture tool opens it.
QWidget* openFaceProperties(cMainWindow& window) {
    window.faceDialog.show();
    window.faceDialog.setTarget(nullptr);
    return &window.faceDialog;
}

// The configuration made when there is none reads "Default" in the menus' language, and every
// button shows its whole text inside its box and the dialog.
void runMapInRussian(QWidget* shown) {
    expectWhole(shown);
    EXPECT_EQ(shown->findChild<QComboBox*>(QStringLiteral("cbConfigs"))->itemText(0).toStdString(),
              "По умолчанию");
    for (const QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(shown)) continue;
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        SCOPED_TRACE(text.toStdString());
        const QRect inDialog(button->mapTo(shown, QPoint(0, 0)), button->size());
        EXPECT_TRUE(shown->rect().contains(inDialog));
        EXPECT_TRUE(button->parentWidget()->rect().contains(button->geometry()));
        if (qobject_cast<const QPushButton*>(button)) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(text) + 8, button->width());
        }
    }
}

// The lines the compile window writes before each command.
void compileLinesInRussian(QWidget* shown) {
    auto* output = static_cast<cRunMapOutput*>(shown);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("a.map"));
    QFile(file).open(QIODevice::WriteOnly);
    RunCommand remove, copy;
    remove.Type = RUNCMD_DELETE;
    remove.Args = folder.filePath(QStringLiteral("none"));
    copy.Type = RUNCMD_COPY;
    copy.Prog = copy.Args = file;
    output->executeCommand(remove);
    output->executeCommand(copy);
    const QString text = output->output()->toPlainText();
    EXPECT_TRUE(text.contains(
        QStringLiteral("** Выполняется...\n** Команда: Удалить файл\n** Параметры: %1").arg(remove.Args)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("** Выполняется...\n** Команда: Копировать файл\n** Источник: "
                                             "%1\n** Назначение: %1")
                                  .arg(file)))
        << text.toStdString();
    output->output()->clear();
}

const LanguageWindowCase kLanguageWindows[] = {
    {"Preferences", [](cMainWindow& w) -> QWidget* { return new cPreferencesDialog(0, &w); }, true, nullptr,
     "Настройка Z.A.R.V."},
    {"game configurations",
     [](cMainWindow& w) -> QWidget* {
         return GameCfg_Manager() ? new cEditGameCfgDialog(GameCfg_Manager(), &w) : nullptr;
     },
     true, "btnRename", "&Переименовать..."},
    {"run configurations",
     [](cMainWindow& w) -> QWidget* {
         return w.runMapDialog ? new cEditRunCfgDialog(0, w.runMapDialog->configurations(), &w) : nullptr;
     },
     true, nullptr, "Правка конфигураций"},
    {"Custom Colors", [](cMainWindow& w) -> QWidget* { return new cCustomColorsDialog(&w); }, true,
     "lblColorName", "<b>Общий цвет программы</b>"},
    {"About", [](cMainWindow& w) -> QWidget* { return new cAboutDialog(&w); }, true, nullptr,
     "О программе Z.A.R.V."},
    {"Run Map", [](cMainWindow& w) -> QWidget* { return w.runMapDialog; }, false, nullptr, "Запуск карты"},
    {"Run Map expert",
     [](cMainWindow& w) -> QWidget* {
         if (w.runMapDialog) w.runMapDialog->setExpertMode(true);
         return w.runMapDialog;
     },
     false, "txtCmds", "Сменить папку", runMapInRussian},
    {"compile window", [](cMainWindow& w) -> QWidget* { return w.runMapOutput; }, false, nullptr,
     "Окно компиляции", compileLinesInRussian},
    {"Surface Properties", openFaceProperties, false, nullptr, "Свойства поверхности", expectWhole},
    {"effect editor", [](cMainWindow& w) -> QWidget* { return w.shaderEditDialog; }, false, "btnNew",
     "&Новый эффект..."},
};

// The user's and the game's own names: configuration titles, map types, entity classes, game data
// files and the commands' programs and folders (variables such as "$csg_exe").
bool isDataText(const QString& key, const QString& text) {
    static const QRegularExpression data(
        QStringLiteral("^(cbConfigs?|cbMapType|cbDefaultPoint|cbDefaultSolid|lstFgd|lstGameCfg)/"));
    return data.match(key).hasMatch() || text.startsWith(QLatin1Char('$'));
}

} // namespace

// View > Language > RU with the shipped translation reaches the windows outside the main window,
// open while the language changes: every text of each reads differently from its English but for
// names that are the same in both languages, and EN gives every English text back. The windows
// the main window keeps (run map, compile window, effect editor, surface properties) are retranslated
// by it; the others follow the toolkit's language change.
TEST_F(LanguageTest, TheShippedRussianTranslatesTheOtherWindowsWhileOpen) {
    ASSERT_NO_FATAL_FAILURE(installShippedRussian(true));
    cMainWindow window(WindowMode::Interactive);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The product's name reads the same in both languages.
    const QStringList same = {QStringLiteral("Zarvock 1.1")};

    for (const LanguageWindowCase& row : kLanguageWindows) {
        SCOPED_TRACE(row.name);
        QWidget* shown = row.open(window);
        ASSERT_NE(shown, nullptr);
        shown->show();
        const QObject* probe = row.probe ? shown->findChild<QObject*>(QLatin1String(row.probe)) : shown;
        ASSERT_NE(probe, nullptr);
        const auto probeText = [&] {
            return (row.probe ? probe->property("text") : probe->property("windowTitle")).toString();
        };
        // The translators post the change to the application, which posts it on to each window:
        // the switch is over when the probe reads the language's text.
        const auto switchTo = [&](const char* code, const QString& expected) {
            window.installLanguage(nullptr, QLatin1String(code));
            return QTest::qWaitFor([&] { return probeText() == expected; }, 2000);
        };
        const QString englishProbe = probeText();
        const QMap<QString, QString> english = windowTexts(shown);
        ASSERT_GT(english.size(), 1);

        EXPECT_TRUE(switchTo("ru", QString::fromUtf8(row.russian))) << probeText().toStdString();
        const QMap<QString, QString> russian = windowTexts(shown);
        QStringList lost;
        for (auto it = english.begin(); it != english.end(); ++it)
            if (!russian.contains(it.key())) lost.append(it.key() + QStringLiteral(": ") + it.value());
        for (auto it = russian.begin(); it != russian.end(); ++it)
            if (!english.contains(it.key())) lost.append(it.key() + QStringLiteral(" new: ") + it.value());
        EXPECT_TRUE(lost.isEmpty()) << lost.join(QLatin1Char('\n')).toStdString();
        QStringList untranslated;
        for (auto it = english.begin(); it != english.end(); ++it)
            if (russian.value(it.key()) == it.value() && !same.contains(it.value()) &&
                !isDataText(it.key(), it.value()))
                untranslated.append(it.key() + QStringLiteral(": ") + it.value());
        EXPECT_TRUE(untranslated.isEmpty()) << untranslated.size() << " untranslated:\n"
                                            << untranslated.join(QLatin1Char('\n')).toStdString();
        if (row.inRussian) row.inRussian(shown);
        // ZARV_TEST_PICTURES names a folder for a picture of each window in Russian.
        if (const QString pictures = qEnvironmentVariable("ZARV_TEST_PICTURES"); !pictures.isEmpty())
            shown->grab().save(
                QStringLiteral("%1/language-ru-%2.png")
                    .arg(pictures, QString::fromLatin1(row.name).replace(QLatin1Char(' '), '-')));

        EXPECT_TRUE(switchTo("en", englishProbe)) << probeText().toStdString();
        QStringList changed;
        const QMap<QString, QString> again = windowTexts(shown);
        for (auto it = english.begin(); it != english.end(); ++it)
            if (again.value(it.key()) != it.value())
                changed.append(it.value() + QStringLiteral(" -> ") + again.value(it.key()));
        EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
        shown->hide();
        if (row.owned) delete shown;
    }
    if (window.runMapDialog) window.runMapDialog->setExpertMode(false);
    window.close();
}

namespace {

// The sizes the dialogs opened at, and the names of Surface Properties' flags as shown.
struct OpenedSizes {
    QSize faceProperties;
    QSize runMap;
    QStringList flags;
};

// ZARV_TEST_PICTURES names a folder for a picture of the window, "language-<when>-<name>.png".
void savePicture(QWidget* shown, const char* when, const char* name) {
    const QString pictures = qEnvironmentVariable("ZARV_TEST_PICTURES");
    if (pictures.isEmpty()) return;
    shown->grab().save(
        QStringLiteral("%1/language-%2-%3.png").arg(pictures, QLatin1String(when), QLatin1String(name)));
}

// Surface Properties by the texture tool (Shift+A) on the open map and the advanced Run Map, each
// shown at the size it opens with and checked whole, then closed.
OpenedSizes openTheDialogs(cMainWindow& window, const char* when) {
    OpenedSizes sizes;
    window.toolTextureApplication();
    QApplication::processEvents();
    EXPECT_TRUE(window.faceDialog.isVisible());
    {
        SCOPED_TRACE("Surface Properties");
        expectWhole(&window.faceDialog);
        savePicture(&window.faceDialog, when, "surface-properties");
    }
    sizes.faceProperties = window.faceDialog.size();
    for (const QCheckBox* flag : window.faceDialog.findChildren<QCheckBox*>())
        if (flag->isVisible() && qobject_cast<QGroupBox*>(flag->parentWidget())) sizes.flags << flag->text();
    window.faceDialog.close();
    window.createRunWindows();
    cRunMapDialog* run = window.runMapDialog;
    run->setExpertMode(true);
    run->show();
    {
        SCOPED_TRACE("Run Map expert");
        expectWhole(run);
        savePicture(run, when, "run-map-expert");
    }
    sizes.runMap = run->size();
    run->hide();
    run->setExpertMode(false);
    return sizes;
}

} // namespace

// Surface Properties and the advanced Run Map read whole in Russian at the size they open with, and
// open the same after a switch from English while the program runs (both opened in English before)
// as after a start in Russian.
TEST_F(LanguageTest, DialogsOpenAfterALiveSwitchAsAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(installShippedRussian(true));
    QDir().mkpath(path("maps"));
    ASSERT_TRUE(QFile::copy(kSampleMap, path("maps/sample.map")));
    const auto start = [&](cMainWindow& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_NE(window.openFile(path("maps/sample.map")), nullptr);
    };

    writeFile("config/zarv/KDKLanguage.ini", "[General]\nLanguage=RU\n");
    OpenedSizes restarted;
    {
        SCOPED_TRACE("after a start in Russian");
        cMainWindow window(WindowMode::Interactive);
        ASSERT_NO_FATAL_FAILURE(start(window));
        ASSERT_EQ(window.languageCode, QLatin1String("ru"));
        restarted = openTheDialogs(window, "ru-after-restart");
        EXPECT_EQ(restarted.flags, QStringList{QStringLiteral("Деталь")});
        window.installLanguage(nullptr, QStringLiteral("en"));
        window.close();
    }
    cMainWindow window(WindowMode::Interactive);
    ASSERT_NO_FATAL_FAILURE(start(window));
    ASSERT_EQ(window.languageCode, QLatin1String("en"));
    {
        SCOPED_TRACE("in English");
        openTheDialogs(window, "en");
    }
    window.installLanguage(nullptr, QStringLiteral("ru"));
    settle();
    SCOPED_TRACE("after a switch to Russian");
    const OpenedSizes switched = openTheDialogs(window, "ru-after-live-switch");
    EXPECT_EQ(switched.faceProperties, restarted.faceProperties);
    EXPECT_EQ(switched.runMap, restarted.runMap);
    EXPECT_EQ(switched.flags, restarted.flags);
    window.close();
}
