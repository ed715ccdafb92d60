/*
 * Builds the texts and warnings that say how whole-file writes ended. Dialog texts go through the
 * "WholeFile" translation context, while console warnings stay English and are converted with
 * Text_ToWindows1251 before Sys_Warning. File_TellWriteResult sorts one FileWriteResult into
 * confirmed, placed but unconfirmed, or failed, warns on the console for the last two, and appends
 * a "path (reason)" entry to an optional FileWriteReport, whose lists the list texts later join
 * one entry per line.
 */
#include "FileWriteReport.h"

#include <QCoreApplication>
#include <QDir>

#include "Prompt.h"
#include "System.h"
#include "TextEncoding.h"

QString File_UnconfirmedText(const QString& path) {
    return QCoreApplication::translate(
               "WholeFile", "\"%1\" was written, but its folder could not be confirmed on the disk.\n"
                            "The file holds what was saved; should the system stop before the disk "
                            "has the folder, the version it replaced may come back.")
        .arg(path);
}

QString File_UnconfirmedListText(const QStringList& entries) {
    return QCoreApplication::translate(
               "WholeFile",
               "These files were written, but their folders could not be confirmed on the disk. Each holds "
               "what was saved; should the system stop before the disk has its folder, the version it "
               "replaced may come back:\n\n%1")
        .arg(entries.join(QLatin1Char('\n')));
}

// Not translated: `reason` and `what` come in already worded by the caller.
QString File_UnreadEntry(const QString& path, const QString& reason, const QString& what) {
    return QStringLiteral("%1 (%2): %3").arg(QDir::toNativeSeparators(path), reason, what);
}

QString File_UnreadListText(const QStringList& entries) {
    return QCoreApplication::translate(
               "WholeFile", "These files could not be read when the program started, so what it did "
                            "not read from them was not written over them:\n\n%1")
        .arg(entries.join(QLatin1Char('\n')));
}

QString File_Words(const char* source, bool translated) {
    // For a translation to be found, `source` must be the text exactly as marked in the
    // "WholeFile" context.
    return translated ? QCoreApplication::translate("WholeFile", source) : QString::fromUtf8(source);
}

void File_ReportUnconfirmed(QWidget* parent, const QString& path, const QString& reasons) {
    PromptDetails details;
    details.informative = reasons;
    // The system's reasons go in the informative text, under the fixed sentence.
    Prompt_Question(parent, PromptIcon::Warning, File_UnconfirmedText(path), PromptButton::Ok, details);
}

void File_WarnUnconfirmed(const QString& path, const QString& reason) {
    Sys_Warning("\"%s\" was written, but its folder could not be confirmed on the disk (%s)",
                Text_ToWindows1251(QDir::toNativeSeparators(path)).constData(),
                Text_ToWindows1251(reason).constData());
}

bool File_TellWriteResult(const QString& path, const char* what, const FileWriteResult& result,
                          FileWriteReport* report) {
    // A confirmed write neither warns nor adds to the report.
    if (result.confirmed()) return true;
    // Built once so that both lists get the same form with native separators.
    const QString entry = QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(path), result.error);
    if (result.placed()) {
        File_WarnUnconfirmed(path, result.error);
        if (report) report->unconfirmed.append(entry);
        // A file in place holds what was saved, so callers count it as saved.
        return true;
    }
    Sys_Warning("Could not write the %s file \"%s\" (%s)", what, Text_ToWindows1251(path).constData(),
                Text_ToWindows1251(result.error).constData());
    if (report) report->failed.append(entry);
    // False only when the file was not put in place.
    return false;
}
