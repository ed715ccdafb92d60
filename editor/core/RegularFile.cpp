#include "core/RegularFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Platform.h"
#include "kstdlib/kfile.h"

bool File_OpenRegular(QFile& file, QString* error) {
    int code = 0;
    const int fd = K_OpenFileForReading(QFile::encodeName(file.fileName()).constData(), &code);
    if (fd < 0) {
        if (error) *error = QString::fromLocal8Bit(Plat_ErrorText(code));
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (error) *error = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool File_IsAbsent(const QString& path, QString* error) {
    if (error) error->clear();
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) return false;
    const int code = errno;
    if (code == ENOENT) return true;
    if (error) *error = QString::fromLocal8Bit(Plat_ErrorText(code));
    return false;
}

bool File_ReadRegular(const QString& path, QByteArray* bytes, QString* error) {
    QFile file(path);
    if (!File_OpenRegular(file, error)) return false;
    // Read until the file says it ends: a read that fails after a short one ends readAll() without
    // an error, and the file would be taken for what came before the failure.
    QByteArray read;
    for (;;) {
        read += file.readAll();
        char more = 0;
        const qint64 got = file.error() == QFileDevice::NoError ? file.read(&more, 1) : -1;
        if (got < 0 || file.error() != QFileDevice::NoError) {
            if (error) *error = file.errorString();
            return false;
        }
        if (got == 0) break;
        read += more;
    }
    *bytes = std::move(read);
    return true;
}
