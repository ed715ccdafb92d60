// Files written whole or not at all: the bytes go to a temporary file beside the target, which
// replaces it only when every write and the last flush reached the disk. A full disk or a
// file-size limit leaves the old file as it was and names the reason.
#pragma once

#include <QSaveFile>
#include <QString>

class cWholeFileWriter {
public:
    explicit cWholeFileWriter(const QString& path);
    ~cWholeFileWriter(); // drops the temporary file unless committed
    cWholeFileWriter(const cWholeFileWriter&) = delete;
    cWholeFileWriter& operator=(const cWholeFileWriter&) = delete;

    bool open();
    // False (and the write cancelled) unless every byte was taken.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes, checks and replaces the target; false with the reason when any step failed.
    bool commit();
    void cancel();

    bool failed() const { return !m_error.isEmpty(); }
    // Why the write failed, as the system says it ("No space left on device", "File too large").
    const QString& errorText() const { return m_error; }

private:
    bool fail(int code);

    QSaveFile m_file;
    QString m_error;
};

// The whole of `bytes` as the file at `path`; on failure the old file stays and *error says why.
bool File_WriteWhole(const QString& path, const QByteArray& bytes, QString* error);
// A copy of `source` that replaces `destination` only when whole; it takes the source's
// permissions.
bool File_CopyWhole(const QString& source, const QString& destination, QString* error);
