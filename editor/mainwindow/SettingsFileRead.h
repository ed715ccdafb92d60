// A settings-format file ("KDKSettings.ini", "KDKLanguage.ini", the shipped colour schemes) read
// by the settings class as the rest of the program sees it.
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "mainwindow/SettingsFile.h"

class cSettingsFileRead {
public:
    // Only a regular file is read: a pipe or a device at the name is refused before anything
    // waits on it. The lines the settings class would misread are left out (told when `report`),
    // and every section is parsed before any key is asked for (the class otherwise parses a
    // section when a key in it is first asked for, and may look in another).
    explicit cSettingsFileRead(const QString& path, bool report = false);
    cSettingsFileRead(const cSettingsFileRead&) = delete;
    cSettingsFileRead& operator=(const cSettingsFileRead&) = delete;

    QSettings& settings() { return *m_settings; }
    // Empty when the file was read or there is none; else why it could not be read, and the
    // settings are empty.
    const QString& failure() const { return m_failure; }
    // Empty when the file was read with its lines checked, could not be read, or there is none; else
    // why its lines could not be checked (a fault of the disk the check writes its copies on): it
    // was read as it stands, and a line the settings class misreads may hide the keys after it.
    const QString& unchecked() const { return m_unchecked; }
    // Why the settings may not hold what the file does: failure() or unchecked(); empty when they do.
    const QString& unread() const { return m_failure.isEmpty() ? m_unchecked : m_failure; }
    // The file and the line each key kept was read from.
    const SettingsKeyLines& keyLines() const { return m_keyLines; }

private:
    QTemporaryDir m_scratch;
    std::unique_ptr<QSettings> m_settings;
    QString m_failure;
    QString m_unchecked;
    SettingsKeyLines m_keyLines;
};
