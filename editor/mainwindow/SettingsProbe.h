// The settings class run on scratch texts: what it reads from a text and what it writes of keys
// and values, each read checked whole. The class keeps no reason when it cannot open, read or write
// a file, and reads or writes a file cut short without a word; what it gives back here was read to
// its end, or the probe fails with the reason (the system's where it gives one). The class caches
// what it parsed by the file's name and reads a file again only when its size or time changed, so
// no two scratch files of the process share a name.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

class QSettings;

// What the settings class reads from a text.
struct SettingsReading {
    bool ok = false;                 // read without a format error
    QList<QString> keys;             // as it lists them
    QHash<QString, QVariant> values; // by key; invalid where it cannot find a key it listed
};

// What the settings class writes at a key's path: the header of its section (empty for the top
// level) and the key as its line names it; and whether it reads that back at the same path (a
// section "general" in another case comes back as the top level's notation's "General").
struct WrittenKey {
    QByteArray header;
    QByteArray key;
    bool back = true;
};

// What the settings class writes of a value, and what it reads back from that.
struct WrittenValue {
    QByteArray text;
    QVariant back;
};

// Equal as the settings class reads them back: what it wrote as a bool or a number comes back as
// text, so values that have a text compare by it (bytes by their bytes); values of one kind that
// have none (a list, a map, a rectangle) are equal when they are stored the same, so a list holding
// a NaN equals itself. An invalid value equals only another. The one comparison of values the judge
// and the checks of a reading use.
bool Settings_SameValue(const QVariant& a, const QVariant& b);
// Whether the settings class read `file` as the checked reading has it: it reads a file cut short
// without a word.
bool Settings_ReadsAs(QSettings& file, const SettingsReading& reading);
// A scratch file's name in `folder`, `stem` and a number no other scratch file of the process had.
QString Settings_ScratchName(const QString& folder, const char* stem);
// Writes a scratch file of the settings' judge or save: nothing of it outlives the save, so it is
// not synced (a folder whose sync fails would otherwise fail every save). Empty, or why not as the
// system says it (a full disk, a size limit); nothing is left of a file that failed.
QString Settings_WriteScratch(const QString& path, const QByteArray& bytes);
// Reads a scratch file whole on a checked descriptor: empty, or why not (the system's reason, or
// that fewer bytes came than the file holds).
QString Settings_ReadScratch(const QString& path, QByteArray* bytes);
// Why the settings class failed to write a file of about `size` bytes in `folder`: it keeps no
// reason, so files as it makes them are written there and the system's reason for the first that
// fails is given (a full disk, no inode left, a size limit); `otherwise` when they could be written.
// Asked while the files of the failed write still hold their room on the disk.
QString Settings_WriteFailure(const QString& folder, qint64 size, const QString& otherwise);
// Whether a text the settings class wrote is whole as far as its bytes tell: it ends each line it
// writes, the last one too.
bool Settings_EndsWhole(const QByteArray& written);

// Runs the settings class on texts, each in a file of its own in a scratch folder (the class caches
// what it read by the file's name, and reads only files).
class cSettingsProbe {
public:
    explicit cSettingsProbe(const QString& folder) : m_folder(folder) {}

    // What the class reads from `text`. A key written after the text shows that the class read it
    // to its end: a comment line before that key closes whatever the text left open (a quote runs
    // on to the next quote, a backslash carries the line end after it), so nothing in the text can
    // hide it, and a read that fails or comes back short, however often, is never taken for one.
    bool read(const QByteArray& text, SettingsReading* reading);
    // What the class writes at each path and of each value, written in one file and synced once
    // (the class writes through Qt's save file, which waits for the disk each time); then the
    // paths and values as the class reads them back from that text. A path the batch does not give
    // back (another path of it landed there) is written again alone.
    bool written(const QStringList& paths, const QVariantList& values, QList<WrittenKey>* keys,
                 QList<WrittenValue>* texts);

    // The reason of the first failure.
    const QString& error() const { return m_error; }

private:
    bool fail(const QString& error);
    bool writeBatch(const QStringList& paths, const QVariantList& values, QList<WrittenKey>* keys,
                    QList<WrittenValue>* texts, QList<bool>* found);

    QString m_folder;
    QString m_error;
};
