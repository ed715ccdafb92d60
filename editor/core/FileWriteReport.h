// A file a whole-file write put in place while the disk did not confirm its folder (the folder's
// sync alone failed, after the rename). It holds what was saved, so every writer tells it apart
// from a failed write, which keeps what the file held, and in the same words.
#pragma once

#include <QString>
#include <QStringList>

#include "WholeFileWriter.h"

class QWidget;

// What writes made one after another came to, for one message: each entry "path (reason)".
struct FileWriteReport {
    QStringList failed;      // each keeps what it held before
    QStringList unconfirmed; // each holds what was saved, its folder not confirmed
    // Each could not be read when the program started, so nothing it did not read from the file was
    // written over it: "path (why): what of the session was saved or not" (File_UnreadEntry).
    QStringList unread;
};

// The sentence for one file in place whose folder was not confirmed.
QString File_UnconfirmedText(const QString& path);
// The same for several, listed after it (entries as in FileWriteReport).
QString File_UnconfirmedListText(const QStringList& entries);
// The warning box for one file; `reasons` is what the system said.
void File_ReportUnconfirmed(QWidget* parent, const QString& path, const QString& reasons);
// The console's warning for one file (English, as the console is).
void File_WarnUnconfirmed(const QString& path, const QString& reason);
// The entry of FileWriteReport::unread for a file the program could not read (`reason`) and what
// came of the session's part of it (`what`).
QString File_UnreadEntry(const QString& path, const QString& reason, const QString& what);
// The exit message's paragraph for those entries.
QString File_UnreadListText(const QStringList& entries);
// A text of the "WholeFile" context (marked with QT_TRANSLATE_NOOP) as the dialogs show it
// (`translated`) or as the console writes it, in English.
QString File_Words(const char* source, bool translated);
// After a whole-file write of the file at `path`: one written and confirmed says nothing (true); a
// file in place whose folder was not confirmed is warned of as written but unconfirmed and counts
// as saved (true); a failure makes the console say "Could not write the <what> file" (false). Each
// told one is added to *report when given.
[[nodiscard]] bool File_TellWriteResult(const QString& path, const char* what, const FileWriteResult& result,
                                        FileWriteReport* report);
