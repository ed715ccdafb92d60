// Time-stamped autosave copies of a document's file, with pruning of the oldest copies.
#include "document/Autosave.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <vector>

#include "core/Platform.h"
#include "core/SysHost.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "document/MapDocument.h"
#include "core/MainSettings.h"

namespace {

// An older autosave copy and when it was last written.
struct OlderCopy {
    QString name;
    timespec modified;
};

bool newerFirst(const OlderCopy& a, const OlderCopy& b) {
    if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec > b.modified.tv_sec;
    if (a.modified.tv_nsec != b.modified.tv_nsec) return a.modified.tv_nsec > b.modified.tv_nsec;
    // Written in the same instant: the name holds the time stamp.
    return a.name > b.name;
}

// The autosave copies of "base.suffix" in the folder but `fresh`, newest first. Each is asked for
// its time once; one whose time cannot be read is left out, so it is never removed on a guess at its
// age (Qt's own sort by time does not survive such a file).
std::vector<OlderCopy> olderCopies(const QDir& folder, const QString& base, const QString& suffix,
                                   const QString& fresh) {
    std::vector<OlderCopy> copies;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name == fresh || !Project_IsAutosaveName(name, base, suffix)) continue;
        const QString path = folder.absoluteFilePath(name);
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
            const int error = errno;
            Sys_Warning("Could not read the time of the autosave copy \"%s\" (%s); it is kept",
                        Text_ToWindows1251(path).constData(), Plat_ErrorText(error));
            continue;
        }
        copies.push_back({name, status.st_mtim});
    }
    std::sort(copies.begin(), copies.end(), newerFirst);
    return copies;
}

} // namespace

bool Project_IsAutosaveName(const QString& name, const QString& completeBaseName, const QString& suffix) {
    // Only the exact time-stamp pattern: "level-final.zmf" beside "level.zmf" is the user's own file.
    const QRegularExpression pattern(
        QStringLiteral("^%1-\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{2}\\.%2$")
            .arg(QRegularExpression::escape(completeBaseName), QRegularExpression::escape(suffix)));
    return pattern.match(name).hasMatch();
}

bool Project_Autosave(MapDocument* document, const QString& path) {
    const MainSettings& settings = Sys_Settings();
    const QFileInfo file(path);
    QString folder;
    if (settings.AutosaveToCurrentDir || settings.AutosaveDir.trimmed().isEmpty()) {
        // canonicalPath() answers "." for a file that is gone: the copy would land in the working folder.
        folder = file.exists() ? file.canonicalPath() : file.absolutePath();
    } else {
        folder = settings.AutosaveDir;
    }
    if (!QDir().mkpath(folder)) {
        Sys_Error("Failed to create path: \"%s\"", Text_ToWindows1251(folder).constData());
        return false;
    }

    const QString base = file.completeBaseName();
    const QString suffix = file.suffix();
    const QString name =
        QStringLiteral("%1/%2-%3.%4")
            .arg(folder, base, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")),
                 suffix);
    // A copy: the document keeps its path, title, modified state and export path.
    const bool written = suffix.compare(QStringLiteral("map"), Qt::CaseInsensitive) == 0
                             ? Project_ExportCopy(document, name)
                             : Project_Save(document, name, false, true);
    // Old copies go only once the new one is on disk: a refused or failed write keeps them all.
    if (written && settings.AutosaveLimit > 0) {
        // At most AutosaveLimit remain, the new copy among them.
        const QDir dir(folder);
        const std::vector<OlderCopy> copies = olderCopies(dir, base, suffix, QFileInfo(name).fileName());
        for (size_t i = static_cast<size_t>(settings.AutosaveLimit) - 1; i < copies.size(); ++i)
            QFile::remove(dir.absoluteFilePath(copies[i].name));
    }
    return written;
}
