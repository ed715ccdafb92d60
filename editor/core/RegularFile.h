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
// Whether nothing is at `path`, as the system says ("No such file or directory"). False when
// something is there, or when the look-up failed: *error, where given, then holds the system's
// reason (empty when something is there). A look-up that fails is no answer: a file the program
// cannot see may still be the user's.
bool File_IsAbsent(const QString& path, QString* error);
// The whole of the regular file at `path`, read to its end; false with the reason, *bytes
// untouched, when any read fails, after a short one too.
bool File_ReadRegular(const QString& path, QByteArray* bytes, QString* error);
