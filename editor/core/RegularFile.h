// Reading a file that must be a regular one: a pipe would wait for a writer and a device may never
// end, so the file is opened without waiting and checked on the descriptor that is then read
// (kstdlib's K_OpenFileForReading). A pipe put at the name after any earlier look is never read.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Opens `file` (its fileName()) for reading when it is a regular file; false with the system's
// reason in *error ("Is a directory", "Operation not supported" for a pipe or a device).
bool File_OpenRegular(QFile& file, QString* error);
// The whole of the regular file at `path`, read to its end; false with the reason, *bytes
// untouched, when any read fails, after a short one too.
bool File_ReadRegular(const QString& path, QByteArray* bytes, QString* error);
