#include "mainwindow/SettingsFileRead.h"

#include <QFile>
#include <QFileInfo>

#include "core/RegularFile.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "mainwindow/SettingsFile.h"

cSettingsFileRead::cSettingsFileRead(const QString& path, bool report) {
    // A file that is not there reads as no keys; so does one that cannot be read.
    QString readPath = m_scratch.filePath(QStringLiteral("absent.ini"));
    QByteArray text;
    if (QFileInfo::exists(path) && File_ReadRegular(path, &text, &m_failure)) {
        QByteArray kept;
        QList<SettingsFileLine> left;
        QString error = m_scratch.errorString();
        const QString copy = m_scratch.filePath(QStringLiteral("kept.ini"));
        QFile out(copy);
        // A copy cut short (a full temporary folder) would lose the keys past the cut, and the next
        // save would lose them from the file: the file is read as it stands then.
        if (m_scratch.isValid() && Settings_KeptLines(text, m_scratch.path(), &kept, &left, &error) &&
            out.open(QIODevice::WriteOnly) && out.write(kept) == kept.size() && out.flush()) {
            readPath = copy;
            if (report) Settings_ReportLines(path, left, false);
        } else {
            if (error.isEmpty()) error = out.errorString();
            Sys_Warning("%s: its lines could not be checked (%s); it is read as it stands",
                        Text_ToWindows1251(path).constData(), Text_ToWindows1251(error).constData());
            readPath = path;
        }
    }
    m_settings = std::make_unique<QSettings>(readPath, QSettings::IniFormat);
    (void)m_settings->allKeys();
}
