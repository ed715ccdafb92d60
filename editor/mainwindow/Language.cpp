// "KDKLanguage.ini" and the two translators: the program's texts ("zarv_" + code) and the
// framework's ("framework_" + code), both from the base directory's "local" folder.
#include <QActionGroup>
#include <QPair>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QTranslator>
#include <algorithm>

#include "core/FileWriteReport.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SettingsFileRead.h"
#include "mainwindow/SettingsFile.h"

namespace {

// Process-wide: they outlive every window and are installed once.
QTranslator& programTranslator() {
    static QTranslator translator;
    return translator;
}

QTranslator& frameworkTranslator() {
    static QTranslator translator;
    return translator;
}

// The code becomes part of a file name: letters and "_" only.
bool validCode(const QString& code) {
    if (code.isEmpty()) return false;
    for (QChar c : code)
        if (!(c.isLetter() && c.unicode() < 0x80) && c != QLatin1Char('_')) return false;
    return true;
}

} // namespace

void cMainWindow::installTranslators() {
    static bool installed = false;
    if (installed || !QCoreApplication::instance()) return;
    installed = true;
    QCoreApplication::installTranslator(&programTranslator());
    QCoreApplication::installTranslator(&frameworkTranslator());
}

// Loads both translators for the code; a missing file leaves that one empty (English texts).
static void loadTranslators(const QString& code) {
    const QString folder = App_GetBaseDirectory() + QStringLiteral("/local");
    if (!programTranslator().load(QStringLiteral("zarv_") + code, folder))
        (void)programTranslator().load(QString());
    if (!frameworkTranslator().load(QStringLiteral("framework_") + code, folder))
        (void)frameworkTranslator().load(QString());
}

void cMainWindow::loadLanguage() {
    QString code = QStringLiteral("en");
    {
        const QString path = resolveConfigFile(QStringLiteral("KDKLanguage.ini"), false);
        cSettingsFileRead read(path, true);
        if (!read.failure().isEmpty())
            Sys_Warning("Could not read the language file \"%s\" (%s); it is saved only when the language "
                        "is changed",
                        Text_ToWindows1251(path).constData(), Text_ToWindows1251(read.failure()).constData());
        languageUnread = {read.unread(), {}};
        QSettings& file = read.settings();
        const QString value = file.value(QStringLiteral("Language")).toString().toLower();
        if (file.contains(QStringLiteral("Language"))) {
            if (validCode(value))
                code = value;
            else
                Sys_Warning("%s: Language code \"%s\" ignored", Text_ToWindows1251(path).constData(),
                            Text_ToWindows1251(value).constData());
        }
    }
    languageCode = code;
    loadTranslators(code);
    if (!languageUnread.reason.isEmpty()) languageUnread.atStart = Settings_Written(languageWriter());
}

std::function<void(QSettings&)> cMainWindow::languageWriter() const {
    return [code = languageCode](QSettings& file) { file.setValue(QStringLiteral("Language"), code); };
}

bool cMainWindow::saveLanguage(FileWriteReport* report) {
    const QString path = resolveConfigFile(QStringLiteral("KDKLanguage.ini"), true);
    // Through the settings files' writer: whole or not at all, and the reason named. The language is
    // the file's one key the program writes; the others stay as they are.
    if (languageUnread.reason.isEmpty())
        return File_TellWriteResult(path, "language", Settings_WriteWhole(path, languageWriter()), report);
    const QStringList changed =
        Settings_ChangedKeys(languageUnread.atStart, Settings_Written(languageWriter()));
    return Settings_SaveChanges(path, "language", languageUnread.reason, changed, languageWriter(), report);
}

void cMainWindow::installLanguage(QAction* action, const QString& language) {
    if (language == languageCode) return;
    languageCode = language;
    loadTranslators(validCode(language) ? language : QStringLiteral("en"));
    applyLanguage(action, language);
}

void cMainWindow::changeEvent(QEvent* event) {
    // "ru_RU" finds "zarv_ru.qm" by the translators' own fallback to shorter names.
    if (event->type() == QEvent::LocaleChange) installLanguage(nullptr, QLocale::system().name());
    QMainWindow::changeEvent(event);
}

// The flag, and for the checked state the flag in a dark frame with a check mark: the menu shows the
// language in use by its icon, where a check box would have been.
static QIcon checkedFlag(const QString& file) {
    QIcon icon(file);
    const QPixmap flag(file);
    if (flag.isNull()) return icon;
    QPixmap on(flag.size() + QSize(4, 4));
    on.fill(Qt::transparent);
    QPainter p(&on);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(on.rect(), QColor(35, 35, 40));
    p.drawPixmap(2, 2, flag);
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal w = on.width(), h = on.height();
    const QPolygonF tick(
        {QPointF(w * 0.3, h * 0.5), QPointF(w * 0.45, h * 0.75), QPointF(w * 0.75, h * 0.25)});
    p.drawPolyline(tick);
    p.setPen(QPen(QColor(30, 150, 60), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
    p.end();
    icon.addPixmap(on, QIcon::Normal, QIcon::On);
    return icon;
}

void cMainWindow::createLanguageMenu() {
    if (!languageMenu) return;
    Q_INIT_RESOURCE(local); // the flags live in the editor's static library
    const QFileInfoList files =
        QDir(App_GetBaseDirectory() + QStringLiteral("/local"))
            .entryInfoList({QStringLiteral("zarv_*.qm")}, QDir::Files | QDir::Readable, QDir::Name);
    languageCount = int(files.size());
    if (files.isEmpty()) return;
    // Each translation names itself; the program's own language (its texts untranslated) is one
    // more entry, so that a translation chosen once is never the only way left.
    QList<QPair<QString, QString>> entries; // code, the language's name for itself
    for (const QFileInfo& file : files) {
        // "zarv_ru.qm" → "ru".
        QString code = file.fileName().mid(file.fileName().indexOf(QLatin1Char('_')) + 1);
        code.chop(3);
        QTranslator translator;
        QString display;
        if (translator.load(file.filePath())) display = translator.translate("LOCAL", "English");
        if (display.isEmpty()) display = QStringLiteral("English");
        entries.append({code, display});
    }
    const QString builtIn = QStringLiteral("en");
    const auto named = [&](const QPair<QString, QString>& entry) {
        return entry.first.compare(builtIn, Qt::CaseInsensitive) == 0;
    };
    if (std::none_of(entries.begin(), entries.end(), named))
        entries.append({builtIn, QStringLiteral("English")});
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    languageGroup = new QActionGroup(this);
    languageGroup->setExclusive(true);
    connect(languageGroup, &QActionGroup::triggered, this, &cMainWindow::switchLanguage);
    languageActions.clear();
    for (const auto& [code, display] : std::as_const(entries)) {
        auto* action = new QAction(QStringLiteral("&%1\t%2").arg(code.toUpper(), display), languageMenu);
        action->setCheckable(true);
        action->setData(code.toLower());
        action->setIcon(checkedFlag(QStringLiteral(":/qrc/local/") + code + QStringLiteral(".png")));
        languageMenu->addAction(action);
        languageGroup->addAction(action);
        languageActions.append(action);
        action->setChecked(code.toLower() == languageCode);
    }
}
