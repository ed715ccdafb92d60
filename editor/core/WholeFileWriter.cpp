// Qt's QSaveFile::commit() replaces the target even when the flush of its last buffered bytes
// failed, and a short write leaves no reason behind ("Unknown error"). So the file is written
// unbuffered, every count is checked and the reason is taken from errno where the call failed.
#include "core/WholeFileWriter.h"

#include <QFile>
#include <cerrno>

#include "core/Platform.h"

cWholeFileWriter::cWholeFileWriter(const QString& path) : m_file(path) {}

cWholeFileWriter::~cWholeFileWriter() {
    cancel();
}

bool cWholeFileWriter::fail(int code) {
    QString reason = code != 0 ? QString::fromLocal8Bit(Plat_ErrorText(code)) : m_file.errorString();
    if (code == 0 && (reason.isEmpty() || m_file.error() == QFileDevice::NoError))
        reason = QStringLiteral("the file could not be written whole");
    if (m_error.isEmpty()) m_error = reason;
    cancel();
    return false;
}

bool cWholeFileWriter::open() {
    m_error.clear();
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(errno);
    return true;
}

bool cWholeFileWriter::write(const char* data, qint64 size) {
    if (failed() || !m_file.isOpen()) return false;
    if (size <= 0) return true;
    errno = 0;
    const qint64 written = m_file.write(data, size);
    if (written != size) return fail(errno);
    return true;
}

bool cWholeFileWriter::commit() {
    if (failed() || !m_file.isOpen()) return false;
    errno = 0;
    if (!m_file.flush()) return fail(errno);
    // A failed rename leaves the target as it was and says why in the error string.
    if (!m_file.commit()) return fail(0);
    return true;
}

void cWholeFileWriter::cancel() {
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit(); // closes and drops the temporary file; the target is untouched
    }
}

bool File_WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
    cWholeFileWriter writer(path);
    const bool ok = writer.open() && writer.write(bytes) && writer.commit();
    if (!ok && error) *error = writer.errorText();
    return ok;
}

bool File_CopyWhole(const QString& source, const QString& destination, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = in.errorString();
        return false;
    }
    cWholeFileWriter out(destination);
    if (!out.open()) {
        if (error) *error = out.errorText();
        return false;
    }
    QByteArray block(1 << 16, '\0');
    for (;;) {
        const qint64 count = in.read(block.data(), block.size());
        if (count < 0) {
            if (error) *error = in.errorString();
            return false; // the writer drops its temporary file
        }
        if (count == 0) break;
        if (!out.write(block.constData(), count)) break;
    }
    if (!out.commit()) {
        if (error) *error = out.errorText();
        return false;
    }
    QFile::setPermissions(destination, in.permissions());
    return true;
}
