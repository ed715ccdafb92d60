// The window fixture of the whole-file write tests: the Quake III configuration, the sample as
// work/level.map, and what the user was told.
#pragma once

#include <QDir>
#include <functional>
#include <sys/resource.h>

#include "ConsoleCapture.h"
#include "WindowFixture.h"
#include "core/Prompt.h"
#include "document/MapDocument.h"
#include "mainwindow/MainWindow.h"

inline constexpr rlim_t kLimit = 1024;

// Old contents past the limit, so that a backup copy of them fails as well; lines of keys, which
// the settings files keep as they are.
inline QByteArray oldText(const char* what) {
    QByteArray text;
    while (text.size() < 3000)
        text += "old" + QByteArray::number(text.size()) + '=' + what + '\n';
    return text;
}

class WholeFileWritesTest : public cWindowFixture {
protected:
    QString configFile(const char* name) const { return path(QStringLiteral("config/zarv/") + name); }
    // The Quake III configuration in the settings folder and the sample as work/level.map, to open.
    void setUpLevel() {
        writeQuake3Config();
        writeFile("config/zarv/KDKGameCfg.ini", readFile("base/KDKGameCfg.ini"));
        QDir().mkpath(path("work/real"));
        ASSERT_TRUE(QFile::copy(kSampleMap, path("work/level.map")));
    }
    // The project's Save As as the user starts it, the map changed first (the name is the prompts').
    static std::function<void()> saveProjectAs(cMainWindow& window, MapDocument* document) {
        return [&window, document] {
            Project_SetModified(document);
            window.cmdFileSaveAs();
        };
    }
    // The window shown with work/level.map open.
    MapDocument* openLevel(cMainWindow& window, bool backups) {
        window.show();
        window.settings.BackupFiles = backups;
        return window.openFile(path("work/level.map"));
    }
};

// What the user was told: the boxes asked and the console's lines (their quotes as typed).
inline QString toldIn(const cPromptScript& prompts, const cConsoleCapture& console) {
    QString told;
    for (const PromptRequest& request : prompts.asked)
        told += request.text + '\n' + request.informative + '\n';
    return told + console.lines.join('\n').replace(QLatin1String("&quot;"), QLatin1String("\""));
}
