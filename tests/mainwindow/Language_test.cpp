// The language menu, the choice kept, and the shipped Russian across the main window's menus, docks,
// views and status texts.
#include "LanguageFixture.h"
#include "SyscallFault.h"

#include <cerrno>

using namespace languagetest;

TEST_F(LanguageTest, PseudoLanguageTranslatesEveryTextAtStartAndEnglishRestoresThem) {
    makePseudoLanguage();
    writeFile("config/zarv/KDKLanguage.ini", "[General]\nLanguage=XX\n");
    cMainWindow window(WindowMode::Interactive);
    EXPECT_EQ(window.languageCode, QLatin1String("xx"));
    expectTexts(window, QStringLiteral("X"));
    window.installLanguage(nullptr, QStringLiteral("en"));
    expectTexts(window, QString());
    // Saved at close, read at the next start.
    window.installLanguage(nullptr, QStringLiteral("xx"));
    window.close();
    EXPECT_EQ(
        QSettings(path("config/zarv/KDKLanguage.ini"), QSettings::IniFormat).value("Language").toString(),
        QLatin1String("xx"));
}

TEST_F(LanguageTest, UpperCaseCodeLoadsTheShippedRussianFiles) {
    ASSERT_NO_FATAL_FAILURE(installShippedRussian(false));
    writeFile("config/zarv/KDKLanguage.ini", "[General]\nLanguage=RU\n");
    cMainWindow window(WindowMode::Interactive);
    EXPECT_EQ(window.languageCode, QLatin1String("ru"));
    QStringList titles;
    for (QMenu* menu : window.menus)
        titles.append(menu->title());
    EXPECT_TRUE(titles.contains(QStringLiteral("&Файл")));
    EXPECT_EQ(window.toolBars.last()->windowTitle(), QStringLiteral("Панель &инструментов"));
}

TEST_F(LanguageTest, CodesThatAreNotNamesFallBackToEnglish) {
    for (const char* value : {"../../etc/x", "r u", "ru.qm", "", "дa"}) {
        writeFile("config/zarv/KDKLanguage.ini", QByteArray("[General]\nLanguage=") + value + "\n");
        cMainWindow window(WindowMode::Headless);
        console.clear();
        window.loadLanguage();
        EXPECT_EQ(window.languageCode, QLatin1String("en")) << value;
        // The warning names the file.
        EXPECT_TRUE(console.contains(path("config/zarv/KDKLanguage.ini") + ": Language code"))
            << console.lines.join("\n").toStdString();
    }
    // No file at all.
    QFile::remove(path("config/zarv/KDKLanguage.ini"));
    cMainWindow window(WindowMode::Headless);
    window.loadLanguage();
    EXPECT_EQ(window.languageCode, QLatin1String("en"));
    writeFile("config/zarv/KDKLanguage.ini", "[General]\nLanguage=pt_BR\n");
    window.loadLanguage();
    EXPECT_EQ(window.languageCode, QLatin1String("pt_br"));
}

TEST_F(LanguageTest, SaveReplacesTheFileWholeOrWarns) {
    cMainWindow window(WindowMode::Headless);
    writeFile("config/zarv/KDKLanguage.ini", "[General]\nLanguage=de\nOther=kept\n");
    window.languageCode = QStringLiteral("ru");
    EXPECT_TRUE(window.saveLanguage());
    QSettings saved(path("config/zarv/KDKLanguage.ini"), QSettings::IniFormat);
    EXPECT_EQ(saved.value("Language").toString(), QLatin1String("ru"));
    EXPECT_EQ(saved.value("Other").toString(), QLatin1String("kept"));
    // A folder in place of the file: nothing can write it, whoever runs the test.
    QFile::remove(path("config/zarv/KDKLanguage.ini"));
    QDir().mkpath(path("config/zarv/KDKLanguage.ini"));
    EXPECT_FALSE(window.saveLanguage());
    // The warning names the file and, in brackets, why.
    EXPECT_TRUE(console.contains(QStringLiteral("Could not write the language file \"%1\" (")
                                     .arg(path("config/zarv/KDKLanguage.ini"))))
        << console.lines.join("\n").toStdString();
}

// Files the start could not read, in Russian: the exit message tells each in Russian, while the
// console, written in English, has no word of another language in its lines about them.
TEST_F(LanguageTest, FilesTheStartCouldNotReadAreToldInTheLanguageAndLoggedInEnglish) {
    ASSERT_NO_FATAL_FAILURE(installShippedRussian(true));
    writeFile("config/zarv/KDKLanguage.ini", "[General]\nLanguage=ru\n");
    writeFile("config/zarv/KDKSettings.ini", "[General]\nUndoLevels=20\n");
    writeFile("config/zarv/KDKGameCfg.ini", readFile("base/KDKGameCfg.ini"));
    cPromptScript prompts;
    std::unique_ptr<cMainWindow> window;
    {
        const cSyscallFault settingsRead(SyscallKind::Read, EIO,
                                         path("config/zarv/KDKSettings.ini").toStdString());
        const cSyscallFault configsOpen(SyscallKind::Open, EIO,
                                        path("config/zarv/KDKGameCfg.ini").toStdString());
        window = std::make_unique<cMainWindow>(WindowMode::Interactive);
        ASSERT_EQ(window->languageCode, QLatin1String("ru"));
    }
    window->settings.UndoLevels = 30; // a change of the session, written over what the file holds
    console.clear();
    EXPECT_TRUE(window->close());
    window.reset();
    EXPECT_EQ(readFile("config/zarv/KDKGameCfg.ini"), readFile("base/KDKGameCfg.ini"));
    EXPECT_EQ(
        QSettings(path("config/zarv/KDKSettings.ini"), QSettings::IniFormat).value("UndoLevels").toInt(), 30);

    QStringList told;
    for (const PromptRequest& request : prompts.asked)
        told << request.text;
    const QString all = told.join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("в него записано только изменённое в этом сеансе: UndoLevels")))
        << all.toStdString();
    EXPECT_TRUE(
        all.contains(QStringLiteral("файл оставлен как был; конфигурации игр этого сеанса не сохранены")))
        << all.toStdString();
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    const QStringList logged = console.lines.filter(QStringLiteral("could not be read"));
    EXPECT_EQ(logged.size(), 2) << console.lines.join('\n').toStdString();
    for (const QString& line : logged)
        EXPECT_FALSE(line.contains(cyrillic)) << line.toStdString();
    EXPECT_TRUE(
        console.contains(QStringLiteral("only what this session changed was written into it: UndoLevels")))
        << logged.join('\n').toStdString();
    EXPECT_TRUE(console.contains(QStringLiteral("the game configurations of this session were not saved")))
        << logged.join('\n').toStdString();
}

// One entry per translation file and one for the program's own English, in the order of their
// codes: "&" + code in capitals, a tab and the file's name for itself ("English" when it has none),
// the code as data, the flag of the code.
TEST_F(LanguageTest, LanguageMenuListsTheTranslationFiles) {
    compileLanguage("ru", "<context><name>LOCAL</name><message><source>English</source>"
                          "<translation>Русский</translation></message></context>\n"
                          "<context><name>QCustomAction</name><message><source>&amp;Save</source>"
                          "<translation>&amp;Сохранить</translation></message></context>\n");
    compileLanguage("xx", "<context><name>QCustomAction</name><message><source>&amp;Save</source>"
                          "<translation>X&amp;Save</translation></message></context>\n");
    writeFile("base/local/zarv_notes.txt", "not a translation");

    cMainWindow window(WindowMode::Interactive);
    ASSERT_EQ(window.languageActions.size(), 3);
    EXPECT_EQ(window.languageCount, 2);
    QAction* en = window.languageActions[0];
    QAction* ru = window.languageActions[1];
    QAction* xx = window.languageActions[2];
    EXPECT_EQ(en->text(), QStringLiteral("&EN\tEnglish"));
    EXPECT_EQ(en->data().toString(), "en");
    EXPECT_FALSE(en->icon().pixmap(16, 11).isNull());
    EXPECT_TRUE(en->isChecked()) << "the language in use";
    EXPECT_EQ(ru->text(), QStringLiteral("&RU\tРусский"));
    EXPECT_EQ(ru->data().toString(), "ru");
    EXPECT_FALSE(ru->icon().pixmap(16, 11).isNull());
    EXPECT_EQ(xx->text(), QStringLiteral("&XX\tEnglish"));
    EXPECT_TRUE(ru->isCheckable() && !ru->isChecked() && !xx->isChecked());
    EXPECT_EQ(window.languageMenu->actions(), window.languageActions);

    // The menu switches; choosing the current language again changes nothing.
    ru->trigger();
    EXPECT_EQ(window.languageCode, "ru");
    EXPECT_TRUE(ru->isChecked());
    EXPECT_EQ(Window_Action(window, "FileSave")->text(), QStringLiteral("&Сохранить"));
    ru->trigger();
    EXPECT_EQ(window.languageCode, "ru");
    window.installLanguage(nullptr, QStringLiteral("xx"));
    EXPECT_TRUE(xx->isChecked()) << "the action of the code is checked without a sender";
    EXPECT_FALSE(ru->isChecked());
}

// The desktop's locale changing at run time switches to its language: here one without a file,
// so the texts go back to English.
TEST_F(LanguageTest, ASystemLocaleChangeSwitchesToItsLanguage) {
    const QString system = QLocale::system().name();
    if (system.startsWith(QLatin1String("ru"))) GTEST_SKIP() << "the system speaks the test's language";
    compileLanguage("ru", "<context><name>QCustomAction</name><message><source>&amp;Save</source>"
                          "<translation>&amp;Сохранить</translation></message></context>\n");
    cMainWindow window(WindowMode::Interactive);
    ASSERT_EQ(window.languageActions.size(), 2);
    window.languageActions[1]->trigger();
    ASSERT_EQ(Window_Action(window, "FileSave")->text(), QStringLiteral("&Сохранить"));

    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);
    EXPECT_EQ(window.languageCode, system);
    EXPECT_EQ(Window_Action(window, "FileSave")->text(), QStringLiteral("&Save"));
}

// A translation chosen in the menu can be left there again: the program's own English is an entry
// too, and choosing it is kept for the next start as any other choice.
TEST_F(LanguageTest, TheMenuGoesBackToTheProgramsOwnEnglishForGood) {
    compileLanguage("ru", "<context><name>LOCAL</name><message><source>English</source>"
                          "<translation>Русский</translation></message></context>\n"
                          "<context><name>QCustomAction</name><message><source>&amp;Save</source>"
                          "<translation>&amp;Сохранить</translation></message></context>\n");
    {
        cMainWindow window(WindowMode::Interactive);
        window.show();
        ASSERT_NE(window.languageMenu, nullptr);
        // A click on the entry of the code in the open menu.
        const auto choose = [&](const char* code) {
            QAction* entry = nullptr;
            for (QAction* action : std::as_const(window.languageActions))
                if (action->data().toString() == QLatin1String(code)) entry = action;
            ASSERT_NE(entry, nullptr) << "no entry for " << code;
            QMenu* menu = window.languageMenu;
            menu->popup(window.mapToGlobal(QPoint(40, 40)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
            EXPECT_FALSE(menu->isVisible());
            EXPECT_TRUE(entry->isChecked());
        };
        choose("ru");
        EXPECT_EQ(window.languageCode, "ru");
        EXPECT_EQ(Window_Action(window, "FileSave")->text(), QStringLiteral("&Сохранить"));
        choose("en");
        EXPECT_EQ(window.languageCode, "en");
        EXPECT_EQ(Window_Action(window, "FileSave")->text(), QStringLiteral("&Save"));
        window.close();
    }
    EXPECT_EQ(
        QSettings(path("config/zarv/KDKLanguage.ini"), QSettings::IniFormat).value("Language").toString(),
        QLatin1String("en"));
    cMainWindow again(WindowMode::Interactive);
    EXPECT_EQ(again.languageCode, "en");
    EXPECT_EQ(Window_Action(again, "FileSave")->text(), QStringLiteral("&Save"));
}

namespace {

// Every entry of the window's menus: the menu bar's menus with their submenus (a submenu's own
// entry included), the context menus and the tool bars, each entry once, with text. Entries made
// from the game's entity classes carry the game's class names and are left out.
QList<QAction*> menuEntries(const cMainWindow& window) {
    QList<QAction*> found;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (action->isSeparator() || action->text().isEmpty() || found.contains(action)) continue;
            if (window.createEntries.contains(action) || window.tieEntries.contains(action)) continue;
            found.append(action);
            if (action->menu()) walk(action->menu()->actions());
        }
    };
    walk(window.menuBar()->actions());
    for (QMenu* menu : window.contextMenus)
        walk(menu->actions());
    for (QToolBar* bar : window.toolBars)
        walk(bar->actions());
    // The toolkit's own: each map window's system menu (restore, move, size, close).
    for (QMdiSubWindow* map : window.findChildren<QMdiSubWindow*>())
        if (map->systemMenu()) walk(map->systemMenu()->actions());
    return found;
}

// What a user reads of an entry: its text and, on a tool bar, its tip.
QString shownText(QAction* action) {
    return action->text() + QLatin1Char('|') + action->toolTip();
}

} // namespace

// View > Language > RU with the shipped translation: every entry of every menu (menu bar, submenus,
// tool bars, context menus, the recent files and the language list) reads differently from its
// English but for the few texts that are the same in both languages; EN gives every English
// text back.
TEST_F(LanguageTest, TheShippedRussianTranslatesEveryMenuEntry) {
    ASSERT_NO_FATAL_FAILURE(installShippedRussian(false));
    // The toolkit's own texts come with Debian's Qt translations, when installed.
    const QString framework = QStringLiteral(ZARV_BIN_DIR "/local/framework_ru.qm");
    const bool toolkit = QFile::copy(framework, path("base/local/framework_ru.qm"));
    QFile config(QStringLiteral(ZARV_BIN_DIR "/KDKGameCfg.ini"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    writeFile("base/KDKGameCfg.ini", config.readAll());
    QDir().mkpath(path("maps"));
    ASSERT_TRUE(QFile::copy(kSampleMap, path("maps/sample.map")));
    cMainWindow window(WindowMode::Interactive);
    window.resize(1100, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(window.openFile(path("maps/sample.map")), nullptr);
    ASSERT_NE(window.languageMenu, nullptr);
    ASSERT_NE(window.languageParentMenu, nullptr);

    // View (a click on its title in the menu bar), Language (a click on the entry opens the
    // submenu), then a click on the language's entry.
    const auto choose = [&](const char* code) {
        QMenuBar* bar = window.menuBar();
        QAction* title = window.languageParentMenu->menuAction();
        QMenu* view = window.languageParentMenu;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000));
        QMenu* languages = window.languageMenu;
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                          view->actionGeometry(languages->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([languages] { return languages->isVisible(); }, 2000));
        QAction* entry = nullptr;
        for (QAction* action : std::as_const(window.languageActions))
            if (action->data().toString() == QLatin1String(code)) entry = action;
        ASSERT_NE(entry, nullptr) << code;
        QTest::mouseClick(languages, Qt::LeftButton, Qt::NoModifier,
                          languages->actionGeometry(entry).center());
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }, 2000));
        ASSERT_EQ(window.languageCode, QLatin1String(code));
    };

    // One change to undo: the Undo entry names it.
    Window_ChooseFromMenu(window, "EditSelAll");
    Window_ChooseFromMenu(window, "EditDelete");
    QAction* undo = Window_Action(window, "EditUndo");
    ASSERT_EQ(undo->text(), QStringLiteral("&Undo Delete Selection"));

    QHash<QAction*, QString> english;
    for (QAction* action : menuEntries(window))
        english.insert(action, shownText(action));
    ASSERT_GT(english.size(), 300);
    // The same in both languages: each language's name for itself and the recent file's name.
    const QStringList same = {QStringLiteral("&EN\tEnglish"), QStringLiteral("&RU\tРусский"),
                              QStringLiteral("&1 sample.map")};
    for (const QString& text : same)
        EXPECT_TRUE(std::any_of(english.begin(), english.end(), [&](const QString& shown) {
            return shown.startsWith(text + QLatin1Char('|'));
        })) << text.toStdString();

    QList<QAction*> systemEntries;
    for (QMdiSubWindow* map : window.findChildren<QMdiSubWindow*>())
        if (map->systemMenu()) systemEntries += map->systemMenu()->actions();
    ASSERT_FALSE(systemEntries.isEmpty());

    choose("ru");
    QStringList untranslated;
    for (QAction* action : menuEntries(window)) {
        ASSERT_TRUE(english.contains(action)) << action->text().toStdString();
        const bool ours = !systemEntries.contains(action);
        if (shownText(action) == english.value(action) && !same.contains(action->text()) && (ours || toolkit))
            untranslated.append(english.value(action));
    }
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.size() << " untranslated:\n"
                                        << untranslated.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(undo->text(), QStringLiteral("&Отменить удаление выбранного")) << undo->text().toStdString();

    choose("en");
    QStringList changed;
    for (QAction* action : menuEntries(window))
        if (shownText(action) != english.value(action))
            changed.append(english.value(action) + QStringLiteral(" -> ") + shownText(action));
    EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
    for (MapDocument* document : window.documents)
        document->modified = false;
    window.close();
}

namespace {

// What a user reads outside the menus, by where it is shown: the docks' titles, labels, buttons
// and tips, the New Objects lists, the texture groups the lists make themselves, the visgroups'
// rows, the map views' titles and the status bar's labels. Texts without a word (sizes, numbers)
// are left out.
QMap<QString, QString> shownTexts(const cMainWindow& window) {
    cShownTexts shown;
    const auto add = [&](const QObject* where, const QString& what, const QString& text) {
        shown.add(where, what, text);
    };
    for (const QDockWidget* dock :
         {window.consoleDock, window.objectsDock.dock, window.texturesDock.dock, window.visGroupsDock.dock}) {
        add(dock, QStringLiteral("title"), dock->windowTitle());
        for (const QLabel* label : dock->findChildren<QLabel*>())
            add(label, QStringLiteral("text"), label->text());
        for (const QAbstractButton* button : dock->findChildren<QAbstractButton*>()) {
            add(button, QStringLiteral("text"), button->text());
            add(button, QStringLiteral("tip"), button->toolTip());
        }
    }
    for (const QComboBox* combo : {window.objectsDock.categories, window.objectsDock.objects})
        for (int i = 0; i < combo->count(); ++i)
            add(combo, QString::number(i), combo->itemText(i));
    const QComboBox* groups = window.texturesDock.groups;
    for (int i = 0; i < groups->count(); ++i)
        if (groups->itemData(i).toString().startsWith(QLatin1Char('(')))
            add(groups, QString::number(i), groups->itemText(i));
    const QListWidget* rows = window.visGroupsDock.list;
    for (int i = 0; i < rows->count(); ++i)
        add(rows, QString::number(i), rows->item(i)->text());
    for (const cCanvas* view : window.findChildren<cCanvas*>())
        add(view, QStringLiteral("title"), view->title);
    // The first label is the passing message (a tip under the mouse), read on its own.
    for (size_t i = 1; i < window.statusLabels.size(); ++i)
        add(window.statusLabels[i], QStringLiteral("status"), window.statusLabels[i]->text());
    return shown.texts;
}

} // namespace

// View > Language > RU with the shipped translation reaches beyond the menus: every text of the
// docks, the map views' titles and the status bar reads differently from its English, and so do
// the status message of a map opened and the question of a map closed unsaved; the texture groups
// keep working under their translated names; EN gives every English text back.
TEST_F(LanguageTest, TheShippedRussianTranslatesTheDocksViewsAndStatusTexts) {
    ASSERT_NO_FATAL_FAILURE(installShippedRussian(true));
    QDir().mkpath(path("maps"));
    ASSERT_TRUE(QFile::copy(kSampleMap, path("maps/sample.map")));
    ASSERT_TRUE(QFile::copy(kSampleMap, path("maps/second.map")));
    cMainWindow window(WindowMode::Interactive);
    window.resize(1100, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MapDocument* document = window.openFile(path("maps/sample.map"));
    ASSERT_NE(document, nullptr);
    window.checkActiveState(false, true);
    window.updateTextureBar(false);
    // A visgroup with members.
    VisGroup* walls = Map_CreateVisGroup(document->world, "walls");
    ASSERT_NE(walls, nullptr);
    Window_ChooseFromMenu(window, "EditSelAll");
    Map_AssignSelectionToVisGroup(document->world, walls->id);
    Window_ChooseFromMenu(window, "EditSelNone");
    window.updateVisGroupList();

    // Every button of the docks shows its whole text.
    const auto buttonsShowTheirWholeText = [&] {
        QApplication::processEvents();
        for (const QDockWidget* dock :
             {window.objectsDock.dock, window.visGroupsDock.dock, window.texturesDock.dock})
            for (const QPushButton* button : dock->findChildren<QPushButton*>()) {
                const QString shown = QString(button->text()).remove(QLatin1Char('&'));
                if (button->isVisibleTo(dock) && !shown.isEmpty()) {
                    EXPECT_LE(button->fontMetrics().horizontalAdvance(shown),
                              button->contentsRect().width() - 4)
                        << shown.toStdString();
                }
            }
    };
    buttonsShowTheirWholeText();
    const QMap<QString, QString> english = shownTexts(window);
    for (const char* text :
         {"Messages",     "New Objects",   "Filter Control", "Move\nselected:", "to&World",       "toEn&tity",
          "&Categories:", "&Objects:",     "&Faces:",        "&VisGroups:",     "&Assign",        "E&dit",
          "&Mark",        "P&urge",        "(no category)",  "(nothing)",       "(All Textures)", "camera",
          "top (x/y)",    "no selection.", "walls ("})
        EXPECT_TRUE(
            std::any_of(english.begin(), english.end(),
                        [&](const QString& shown) { return shown.startsWith(QString::fromUtf8(text)); }))
            << "not shown: " << text;

    window.installLanguage(nullptr, QStringLiteral("ru"));
    const QMap<QString, QString> russian = shownTexts(window);
    EXPECT_EQ(russian.keys(), english.keys());
    QStringList untranslated;
    for (auto it = english.begin(); it != english.end(); ++it)
        if (russian.value(it.key()) == it.value()) untranslated.append(it.value());
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QLatin1Char('\n')).toStdString();
    buttonsShowTheirWholeText();
    EXPECT_EQ(window.objectsDock.toWorld->text().toStdString(), "в &мир");
    EXPECT_EQ(window.statusLabels[2]->text().toStdString(), "ничего не выделено.");
    EXPECT_EQ(Project_FindCanvas(document, -1)->title.toStdString(), "камера");

    // The block tool's lists name the built-in primitives in Russian, and the one chosen is made.
    window.toolBrush();
    EXPECT_EQ(window.objectsDock.categories->itemText(0).toStdString(), "(примитивы)");
    EXPECT_EQ(window.objectsDock.objects->itemText(0).toStdString(), "блок");
    ASSERT_NE(App_CurrentPrimitive(), nullptr);
    EXPECT_STREQ(App_CurrentPrimitive()->name, "block");
    window.toolEntity();
    EXPECT_EQ(window.objectsDock.categories->itemText(0).toStdString(), "(сущности)");
    window.toolSelect();

    // The group shown as "(Все текстуры)" is still the lists' "(All Textures)", and lists them all.
    QComboBox* groups = window.texturesDock.groups;
    const int all = groups->findText(QStringLiteral("(Все текстуры)"));
    ASSERT_GE(all, 0);
    groups->setCurrentIndex(all);
    window.editTextureGroup();
    EXPECT_EQ(window.currentTextureGroup.toStdString(), kAllTexturesGroup);
    EXPECT_GT(window.texturesDock.names->count(), 1);

    // A map opened, and the question of one closed unsaved.
    ASSERT_NE(window.openFile(path("maps/second.map")), nullptr);
    EXPECT_EQ(window.statusBar()->currentMessage().toStdString(), "Файл загружен");
    Project_SetModified(document);
    {
        cPromptScript prompts;
        prompts.answerButton(PromptButton::Cancel);
        EXPECT_FALSE(Project_AskSaveChanges(document));
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked[0].text.toStdString(), "Сохранить изменения в sample.map?");
    }

    window.installLanguage(nullptr, QStringLiteral("en"));
    QStringList changed;
    const QMap<QString, QString> again = shownTexts(window);
    for (auto it = english.begin(); it != english.end(); ++it)
        if (again.value(it.key()) != it.value()) changed.append(it.value() + " -> " + again.value(it.key()));
    EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
    {
        cPromptScript prompts;
        prompts.answerButton(PromptButton::Cancel);
        EXPECT_FALSE(Project_AskSaveChanges(document));
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked[0].text.toStdString(), "Save changes to sample.map?");
    }
    for (MapDocument* open : window.documents)
        open->modified = false;
    window.close();
}

// The keys no command carries (the vertex tool's, the compile window's) are listed in the
// language of the menus, and the open dialog offers the project files under a Russian name.
TEST_F(LanguageTest, TheShippedRussianTranslatesTheCommandListAndTheProjectFilter) {
    ASSERT_NO_FATAL_FAILURE(installShippedRussian(false));
    cMainWindow window(WindowMode::Interactive);
    window.installLanguage(nullptr, QStringLiteral("ru"));
    const QStringList lines = window.commandListLines();
    for (const char* line :
         {"Ctrl+F: Разрезать грань (правка вершин)", "Alt+E: Масштабировать вершины (правка вершин)",
          "Ctrl+Alt+T: Разбить грани на треугольники (правка вершин)",
          "Ctrl+Alt+W: Слить вершины (правка вершин)", "Break: Прервать компиляцию (окно компиляции)"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("(Vertex Manipulation)")) ||
                     line.contains(QLatin1String("(Compile Process Window)")))
            << line.toStdString();

    cPromptScript prompts;
    window.cmdFileOpen();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].filter.contains(QStringLiteral("Проекты Z.A.R.V. (*.zmf)")))
        << prompts.asked[0].filter.toStdString();
    window.installLanguage(nullptr, QStringLiteral("en"));
    window.cmdFileOpen();
    ASSERT_EQ(prompts.asked.size(), 2);
    EXPECT_TRUE(prompts.asked[1].filter.contains(QStringLiteral("Z.A.R.V. Projects (*.zmf)")))
        << prompts.asked[1].filter.toStdString();
}
