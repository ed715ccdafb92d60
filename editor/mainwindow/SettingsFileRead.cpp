#include "mainwindow/SettingsFileRead.h"

#include <QFile>
#include <QFileInfo>
#include <mutex>

#include "core/RegularFile.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "mainwindow/SettingsFile.h"
#include "mainwindow/SettingsProbe.h"

namespace {

// The lines kept of the text judged last: the settings file is read several times at start-up (the
// settings, then the colour schemes for the view and the menu), each time as it was.
struct JudgedText {
    QByteArray text;
    QByteArray kept;
    QList<SettingsFileLine> left;
    QHash<QString, int32_t> keyLines;
};

bool keptLines(const QByteArray& text, const QString& scratch, QByteArray* kept,
               QList<SettingsFileLine>* left, QHash<QString, int32_t>* keyLines, QString* error) {
    static std::mutex lock;
    static JudgedText last;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!last.text.isNull() && last.text == text) {
            *kept = last.kept;
            *left = last.left;
            *keyLines = last.keyLines;
            return true;
        }
    }
    if (!Settings_KeptLines(text, scratch, kept, left, error, {}, keyLines)) return false;
    const std::lock_guard<std::mutex> guard(lock);
    last = {text, *kept, *left, *keyLines};
    return true;
}

// The settings class on a copy of the kept lines, checked to have read it whole (it reads a file cut
// short without a word); null, with the reason, when it did not.
std::unique_ptr<QSettings> readKept(const QString& folder, const QByteArray& kept, QString* error) {
    cSettingsProbe probe(folder);
    SettingsReading reading;
    if (!probe.read(kept, &reading)) {
        *error = probe.error();
        return nullptr;
    }
    // Once more from a copy of another name when the first was read short.
    for (int32_t attempt = 1; attempt <= 2; ++attempt) {
        const QString copy = Settings_ScratchName(folder, "kept");
        *error = Settings_WriteScratch(copy, kept);
        if (!error->isEmpty()) return nullptr;
        auto settings = std::make_unique<QSettings>(copy, QSettings::IniFormat);
        if (Settings_ReadsAs(*settings, reading)) return settings;
    }
    *error = QStringLiteral("the settings class could not read its copy whole");
    return nullptr;
}

} // namespace

cSettingsFileRead::cSettingsFileRead(const QString& path, bool report) {
    // A file that is not there reads as no keys; so does one that cannot be read, or looked up.
    QByteArray text;
    if (!File_IsAbsent(path, &m_failure) && m_failure.isEmpty() &&
        File_ReadRegular(path, &text, &m_failure)) {
        QByteArray kept;
        QList<SettingsFileLine> left;
        QString error = m_scratch.errorString();
        m_keyLines.file = path; // its line numbers are the file's own
        // The kept lines are read from a copy; a copy cut short (a full temporary folder), or read
        // short, would lose the keys past the cut, and the next save would lose them from the file:
        // the file is read as it stands then.
        if (m_scratch.isValid() && keptLines(text, m_scratch.path(), &kept, &left, &m_keyLines.lines, &error))
            m_settings = readKept(m_scratch.path(), kept, &error);
        if (m_settings) {
            if (report) Settings_ReportLines(path, left, false);
            return;
        }
        m_unchecked = error.isEmpty() ? QStringLiteral("the check gave no reason") : error;
        Sys_Warning("%s: its lines could not be checked (%s); it is read as it stands",
                    Text_ToWindows1251(path).constData(), Text_ToWindows1251(m_unchecked).constData());
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    } else {
        m_settings = std::make_unique<QSettings>(m_scratch.filePath(QStringLiteral("absent.ini")),
                                                 QSettings::IniFormat);
    }
    (void)m_settings->allKeys();
}
