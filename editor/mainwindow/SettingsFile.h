// "KDKSettings.ini": one table of keys (group, key, member, conversion) drives the defaults, the
// reader, the writer and their tests.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <span>
#include <variant>

#include "core/MainSettings.h"
#include "core/WholeFileWriter.h"

class QSettings;
struct FileWriteReport;

enum class SettingForm : uint8_t {
    Plain,      // the member's own type
    FixedText,  // float written as text with 8 decimals
    Byte,       // float 0..1 in memory, integer 0..255 in the file
    IntAsFloat, // float in memory, integer in the file (truncated toward zero)
};

namespace SettingFlag {
constexpr uint8_t Positive = 0x1;   // zero or negative keeps the default with a warning
constexpr uint8_t ReadLast = 0x2;   // read after the rest of its group
constexpr uint8_t AlwaysRead = 0x4; // an absent key yields the empty string
} // namespace SettingFlag

using SettingMember = std::variant<bool MainSettings::*, int32_t MainSettings::*, float MainSettings::*,
                                   QString MainSettings::*>;

struct SettingKey {
    const char* group; // "" for the top level
    const char* key;
    SettingMember member;
    SettingForm form;
    uint8_t flags;
};

// Every key in file order.
std::span<const SettingKey> Settings_KeyTable();
// A checkable action's object name and the checked state the settings give it.
struct SettingAction {
    const char* name;
    bool (*checked)(const MainSettings&);
};
std::span<const SettingAction> Settings_ActionTable();

inline constexpr int32_t kRecentFileKeys = 8;
// The group of the recent files' keys, RecentFile1..8.
inline constexpr const char* kRecentGroup = "RecentFiles";

// Where the keys of a settings file were read: the file, and the line each key was taken from, by
// the key's path.
struct SettingsKeyLines {
    QString file;
    QHash<QString, int32_t> lines;
};
// Reads the keys present in the open file into settings (RecentFiles strings always), reporting
// values that do not convert (at their file and line, when `where` knows them) and keeping the
// default for them; fills recentFiles from RecentFile1..8 without gaps. Sets CurrentGridSize from
// GridDefaultSize.
void Settings_Read(QSettings& file, MainSettings& settings, QStringList& recentFiles,
                   const SettingsKeyLines* where = nullptr);
// Writes every key in file order, RecentFile1..N for the first 8 entries and removes the
// RecentFile keys above N.
void Settings_Write(QSettings& file, const MainSettings& settings, const QStringList& recentFiles);
// The text the settings class wrote with groups and keys in the table's order (other groups and
// keys after them, as they were).
QByteArray Settings_InFileOrder(const QByteArray& written);
// Rewrites the file so. False when it could not be read or written.
bool Settings_PutInFileOrder(const QString& path);
// Writes the settings file at path with what write() sets, in file order, whole or not at all:
// Failed with the reason (the system's where the settings class failed to write), the file as it
// was; Unconfirmed when the file holds the new settings but the disk did not confirm its folder.
// The lines of the old file Settings_WithoutMalformedLines leaves out, and its comments (the
// settings class writes none back), are named once the file is in place. The scratch copy it reads
// back is made in a folder of its own beside the file, held while the save runs: a save by another
// program clears only such folders no save holds, and the file itself refuses a second saver
// ("Device or resource busy").
FileWriteResult Settings_WriteWhole(const QString& path, const std::function<void(QSettings&)>& write);
// A line of the settings file that a save does not carry over as written. Numbered as an editor
// shows it: by "\n" line ends, or by "\r" ones in a file without "\n"; the parts of a line that a
// lone "\r" cuts (each a line of its own to the settings class) share its number.
struct SettingsFileLine {
    enum Kind : uint8_t {
        Malformed, // read otherwise than it shows, or with the lines after it: left out
        Repeated,  // its key is set again where the settings class takes the value from: left out
        Comment,   // read as nothing, and not written back
        Trailing,  // a section header read without the text after its "]", which is not written back
    };
    Kind kind;
    int32_t number;
    QByteArray text;
};
// The lines of an INI text that the settings class itself reads as they show, each on its own:
// lines are cut where the class cuts them ("\n", "\r\n", a lone "\r"; a leading UTF-8 byte order
// mark skipped). The class reads each line alone, then a key after it, and a line stays when it
// reads as nothing (a blank line, a comment), as the section it names, or as the key and value it
// shows (in plain text or in the class's own notation, no character in the name that does not
// print, a value the class writes back as it read it), and leaves the key after it as it was.
// The kept lines are then read together, and a key the class reads otherwise there than from its
// line alone costs that line; of a key set more than once, the line the class takes stays. A
// line that shows a section header and is not kept (behind a mark, without its "]", a name the
// class does not write back as it read it) takes the keys under it with it, up to the next header
// kept. The lines of keys at the `refused` paths are left out too. The class runs on scratch files
// in scratchFolder; false with the reason when they could not be written. Lines left out, and
// those not written back whole, are appended to *left when given; the line number of each key
// kept, by its path, is put in *keyLines when given.
bool Settings_KeptLines(const QByteArray& text, const QString& scratchFolder, QByteArray* kept,
                        QList<SettingsFileLine>* left, QString* error, const QSet<QString>& refused = {},
                        QHash<QString, int32_t>* keyLines = nullptr);
// Settings_KeptLines in a scratch folder of the system's; the text as it is when that cannot be
// used.
QByteArray Settings_WithoutMalformedLines(const QByteArray& text, QList<SettingsFileLine>* left);
// Whether a line of the kind is told when the file is read (saved false) or saved: a comment or a
// note is read as meant, and told only when a save drops it.
bool Settings_LineTold(SettingsFileLine::Kind kind, bool saved);
// Tells every line (file, line number, what, text with its marks written out), each in a message.
void Settings_ReportLines(const QString& path, const QList<SettingsFileLine>& lines, bool saved);
// The keys and values a settings-format file is given, by path ("View2D/GridDefaultSize").
using SettingsWritten = QHash<QString, QVariant>;
// What write() sets, through the settings class on a scratch file of the system's.
SettingsWritten Settings_Written(const std::function<void(QSettings&)>& write);
// The paths whose values differ between the two, or that one of them lacks; sorted.
QStringList Settings_ChangedKeys(const SettingsWritten& before, const SettingsWritten& now);
// A settings-format file whose start-up read is in doubt (cSettingsFileRead::unread(): it could not
// be read, or its lines could not be checked): why, and what its save would have written right
// after start-up. What the program then used is not all the file holds, so a save writes only the
// keys the session changed, over what the file holds at that time, and nothing when there are none.
struct SettingsUnread {
    QString reason; // empty when the file was read whole: a save writes it whole
    SettingsWritten atStart;
};
// The save of such a file: nothing when `changed` (the paths the session changed) is empty, else
// what writeChanged() sets, over the file as it is then (Settings_WriteWhole, which fails and keeps
// the file when it cannot read it). Told in the console and added to report->unread: the file, the
// reason, what of the session was saved; a write in place whose folder was not confirmed is told as
// File_TellWriteResult tells it under `what`. True when the changes were saved.
bool Settings_SaveChanges(const QString& path, const char* what, const QString& reason,
                          const QStringList& changed, const std::function<void(QSettings&)>& writeChanged,
                          FileWriteReport* report);
// The texture quality 1..5 chosen for an amount of physical memory in MB.
int32_t Settings_TextureQualityForMemory(uint64_t megabytes);
// Physical memory in MB; 0 when unknown.
uint64_t Sys_PhysicalMemoryMB();
// The autosave period: max(delay, 1) minutes in milliseconds, clamped to what a timer takes.
int32_t Settings_AutosaveIntervalMs(int32_t delayMinutes);
