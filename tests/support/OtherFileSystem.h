// A temporary folder on another file system than the test's own (/dev/shm, a tmpfs), so that a
// rename from one to the other meets EXDEV and becomes a copy and a removal.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>

// Null when no other file system is there (no /dev/shm, or the same device as `near`): the caller
// skips, saying so.
inline std::unique_ptr<QTemporaryDir> TempDir_OnOtherFileSystem(const QString& near) {
    struct stat here = {};
    struct stat there = {};
    if (stat(QFile::encodeName(near).constData(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev)
        return nullptr;
    auto dir = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/zarv-test-XXXXXX"));
    if (!dir->isValid()) return nullptr;
    return dir;
}
