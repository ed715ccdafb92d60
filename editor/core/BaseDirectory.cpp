/*
 * Resolves the editor's base directory: a folder set through App_SetBaseDirectory wins; otherwise
 * it is the program's folder, or its sibling sdk when that folder ends in system or system64.
 * Setting it forgets remembered look-ups.
 */
#include "core/BaseDirectory.h"

#include <QCoreApplication>

#include "core/FileLookup.h"

namespace {
QString& baseDirectoryOverride() {
    static QString dir;
    return dir;
}
} // namespace

void App_SetBaseDirectory(const QString& dir) {
    baseDirectoryOverride() = dir;
    // Remembered look-ups searched the folder this replaces.
    Sys_ForgetFoundFiles();
}

QString App_BaseDirectoryFor(const QString& programFolder) {
    // The suffix test ignores case, so "C:/x/System64" yields "C:/x/System64/../sdk".
    if (programFolder.endsWith(QLatin1String("system"), Qt::CaseInsensitive) ||
        programFolder.endsWith(QLatin1String("system64"), Qt::CaseInsensitive))
        return programFolder + QStringLiteral("/../sdk");
    return programFolder;
}

QString App_GetBaseDirectory() {
    if (!baseDirectoryOverride().isEmpty()) return baseDirectoryOverride();
    // Returns an empty string when there is no application.
    if (!QCoreApplication::instance()) return QString();
    return App_BaseDirectoryFor(QCoreApplication::applicationDirPath());
}
