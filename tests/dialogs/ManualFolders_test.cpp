// The manual's picture of Options > Game Profiles > Directories is taken with kManualFolders
// (tests/programs/manualpictures.cpp): each folder is the one the manual's OpenArena chapter names
// beside a field's label, typed into the field the tab shows under that label.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "ManualFolders.h"
#include "dialogs/application/PreferencesDialog.h"

namespace {

// The Directories step of the manual's OpenArena chapter, its lines joined.
QString directoriesStep() {
    QFile manual(QDir::cleanPath(QStringLiteral(ZARV_TEST_DATA_DIR "/../../../docs/manual/KDKManual.md")));
    if (!manual.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(manual.readAll()).simplified();
    const qsizetype chapter = text.indexOf(QLatin1String("## OpenArena"));
    const qsizetype from = chapter < 0 ? -1 : text.indexOf(QLatin1String("2. **Directories**:"), chapter);
    const qsizetype to = from < 0 ? -1 : text.indexOf(QLatin1String("3. **"), from);
    return to < 0 ? QString() : text.mid(from, to - from);
}

TEST(ManualFoldersTest, TheDirectoriesPictureShowsTheFoldersTheManualNames) {
    const QString step = directoriesStep();
    ASSERT_FALSE(step.isEmpty()) << "the manual's OpenArena chapter has no Directories step";
    QDialog dialog;
    Ui_cPreferencesDialog form;
    form.setupUi(&dialog);
    for (const ManualFolder& entry : kManualFolders) {
        // The manual's words on the field: from its label to the next bold one.
        const QString label = QStringLiteral("**%1**").arg(QLatin1String(entry.label));
        const qsizetype at = step.indexOf(label);
        ASSERT_GE(at, 0) << entry.label << " is not named in: " << step.toStdString();
        const qsizetype end = step.indexOf(QLatin1String("**"), at + label.size());
        const QString words = step.mid(at, end < 0 ? -1 : end - at);
        EXPECT_TRUE(words.contains(QStringLiteral("`%1`").arg(QLatin1String(entry.folder))))
            << entry.folder << " is not in: " << words.toStdString();

        auto* field = dialog.findChild<QLineEdit*>(QLatin1String(entry.field));
        ASSERT_NE(field, nullptr) << entry.field;
        QString shown;
        for (const QLabel* text : dialog.findChildren<QLabel*>())
            if (text->buddy() == field) shown = text->text().remove(QLatin1Char('&'));
        EXPECT_EQ(shown.toStdString(), std::string(entry.label) + ':') << entry.field;
    }
}

} // namespace
