// The four file dialogs. Symbolic links are shown as they are named.
//
// The file requests use Qt's own dialog, not the desktop's: its list matches the patterns without
// regard to case ("X.MAP" under "*.map", as maps copied from other systems are often named), and it
// shows and reports the filter texts exactly as given. The desktop dialogs of Linux match patterns
// case-sensitively.
#include "mainwindow/SysDialogs.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// Qt's dialog reads double quotes in its name field as a list of names ("a" "b"), so one name
// that holds quotes (my "quoted" map.zmf) would come back as the text between them. Where one
// file is asked for, the field is that file's name as it stands.
class cOneFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The file named with quotes that was accepted; empty when Qt's own choice holds.
    QString quotedChoice;

    void accept() override {
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const bool one = fileMode() == AnyFile || fileMode() == ExistingFile;
        if (!one || !field || !field->text().contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo file(directory().absoluteFilePath(field->text()));
        if (file.isDir()) {
            setDirectory(file.absoluteFilePath());
            field->clear();
            return;
        }
        if (fileMode() == ExistingFile && !file.exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name "
                                                 "was given.")
                                     .arg(file.fileName()));
            return;
        }
        if (acceptMode() == AcceptSave && file.exists() && !testOption(DontConfirmOverwrite) &&
            QMessageBox::warning(
                this, windowTitle(),
                QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(file.fileName()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        quotedChoice = file.absoluteFilePath();
        QDialog::accept();
    }
};

QStringList runFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                          const QString& filter, QString* selectedFilter, QFileDialog::FileMode mode,
                          QFileDialog::AcceptMode accept) {
    cOneFileDialog dialog(parent, caption, directory, filter);
    dialog.setOptions(QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (selectedFilter && !selectedFilter->isEmpty()) dialog.selectNameFilter(*selectedFilter);
    if (dialog.exec() != QDialog::Accepted) return {};
    if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
    if (!dialog.quotedChoice.isEmpty()) return {dialog.quotedChoice};
    return dialog.selectedFiles();
}

} // namespace

QString Sys_GetOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                            const QString& filter) {
    return runFileDialog(parent, caption, directory, filter, nullptr, QFileDialog::ExistingFile,
                         QFileDialog::AcceptOpen)
        .value(0);
}

QStringList Sys_GetOpenFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter, QString* selectedFilter) {
    return runFileDialog(parent, caption, directory, filter, selectedFilter, QFileDialog::ExistingFiles,
                         QFileDialog::AcceptOpen);
}

QString Sys_GetExistingDirectory(QWidget* parent, const QString& caption, const QString& directory) {
    return QFileDialog::getExistingDirectory(parent, caption, directory,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

QString Sys_GetSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                            const QString& filter, QString* selectedFilter) {
    return runFileDialog(parent, caption, directory, filter, selectedFilter, QFileDialog::AnyFile,
                         QFileDialog::AcceptSave)
        .value(0);
}
