// The settings file's tests: a main window whose settings folder and base directory are
// temporary folders, and readers of the INI text it writes.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "ConsoleCapture.h"
#include "WindowFixture.h"
#include "mainwindow/MainWindow.h"
#include "render/ColorScheme.h"

// A main window whose settings folder and base directory are temporary folders.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        setEnvironment("XDG_CONFIG_HOME", folder.filePath("config"));
        QDir().mkpath(folder.filePath("base"));
        App_SetBaseDirectory(folder.filePath("base"));
        window = std::make_unique<cMainWindow>();
        console = std::make_unique<cConsoleCapture>();
    }
    void TearDown() override {
        console.reset();
        window.reset();
        App_SetBaseDirectory(QString());
        Color_ResetTables();
        for (auto it = savedEnvironment.crbegin(); it != savedEnvironment.crend(); ++it) {
            const auto& [name, value] = *it;
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    // Set for the test; the old value comes back after it.
    void setEnvironment(const char* name, const QString& value) {
        savedEnvironment.append({name, qgetenv(name)});
        qputenv(name, value.toUtf8());
    }

    QString userFile() const { return folder.filePath("config/zarv/KDKSettings.ini"); }
    void writeUserFile(const QByteArray& text) {
        QDir().mkpath(folder.filePath("config/zarv"));
        QFile file(userFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray readUserFile() const {
        QFile file(userFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString existingFile(const QString& name) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }
    // Reads the user file into the window as start-up does.
    void read(const QByteArray& text) {
        writeUserFile(text);
        window->setDefaultSettings();
        window->readSettings();
    }
    QAction* addAction(const char* name) {
        auto* action = new QAction(&actionOwner);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        window->actionList.append(action);
        return action;
    }
    bool warned(const QString& part) const {
        for (const QString& line : console->lines)
            if (line.contains(part)) return true;
        return false;
    }
    // What the console shows of a line of the user file after "<file>:<number>: <what>: ", as
    // plain text in UTF-8; "<none>" when no console line names it so.
    std::string namedLine(int32_t number, const QString& what) const {
        const QString prefix =
            QStringLiteral("%1:%2: %3: ").arg(userFile()).arg(number).arg(what).toHtmlEscaped();
        for (const QString& line : console->lines) {
            const qsizetype at = line.indexOf(prefix);
            if (at < 0) continue;
            // Escaped text holds no "<": one there opens the tag that closes the line.
            QString shown = line.mid(at + prefix.size());
            shown = shown.left(shown.indexOf(QLatin1Char('<')));
            return shown.replace(QLatin1String("&nbsp;"), QLatin1String(" "))
                .replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&amp;"), QLatin1String("&"))
                .toStdString();
        }
        return "<none>";
    }

    // The files in the settings folder, hidden ones too.
    QStringList settingsFolderEntries() const {
        return QDir(folder.filePath("config/zarv"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir folder;
    QList<QPair<const char*, QByteArray>> savedEnvironment;
    std::unique_ptr<cMainWindow> window;
    std::unique_ptr<cConsoleCapture> console;
    QObject actionOwner;
};

// (group, key) pairs of an INI text in file order; "General" is the top level.
inline QList<QPair<QString, QString>> keysInOrder(const QByteArray& text) {
    QList<QPair<QString, QString>> keys;
    QString group;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith('[')) {
            group = line.mid(1, line.size() - 2);
            if (group == QLatin1String("General")) group.clear();
        } else if (line.contains('=')) {
            keys.append({group, line.left(line.indexOf('='))});
        }
    }
    return keys;
}

// A fault sweep: `once(skip, &matched)` runs the case with the matching calls after the first
// `skip` failed and returns what went wrong (empty when nothing did), with `matched` the calls it
// met. Run first with none failed to count the calls, then with each of them failed in turn.
// `what` names the case in a failure. Call inside ASSERT_NO_FATAL_FAILURE.
inline void sweepFaultsInTurn(const std::function<std::string(int32_t skip, int32_t* matched)>& once,
                              const std::string& what, bool someCallMet = true) {
    int32_t calls = 0;
    ASSERT_EQ(once(INT_MAX, &calls), "") << what;
    if (someCallMet) {
        ASSERT_GT(calls, 0) << what;
    }
    for (int32_t n = 0; n < calls; ++n) {
        int32_t matched = 0;
        EXPECT_EQ(once(n, &matched), "") << what << ", from call " << n + 1 << " of " << calls;
    }
}

// The characters written out in a named line, as they are in the file: the marks put back.
inline QString withMarksRead(QString shown) {
    static const QRegularExpression mark(QStringLiteral("<U\\+([0-9A-F]{4,6})>"));
    for (QRegularExpressionMatch m = mark.match(shown); m.hasMatch(); m = mark.match(shown)) {
        const char32_t code = m.captured(1).toUInt(nullptr, 16);
        shown.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(&code, 1));
    }
    return shown;
}

inline QString lineOf(const QByteArray& text, const QString& group, const QString& key) {
    QString current;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith('['))
            current = line.mid(1, line.size() - 2);
        else if (current == group && line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return QStringLiteral("<absent>");
}
