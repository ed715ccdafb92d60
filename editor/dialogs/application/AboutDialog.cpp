/*
 * Shows the program's About box, a fixed-size dialog with its name, build number and a donation
 * link. The constructor decodes the donation address into donationUrl before it first calls
 * retranslate(). retranslate() reloads the form's texts and puts that address in place of the
 * DONATION_URL placeholder in the link label. A language change runs retranslate() again, so the
 * address has to be set before that call. Clicking the link, or pressing the mouse on lblDonate,
 * opens the address through gotoDonationUrl.
 */
#include "dialogs/application/AboutDialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QUrl>

#include "dialogs/application/AppAddresses.h"
#include "core/AppVersion.h"
#include "ui_AboutDialog.h"

cAboutDialog::cAboutDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::cAboutDialog>()) {
    ui->setupUi(this);
    setFixedSize(size());
    // The fixed-size drawer of the original platform: here a plain dialog with title and close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    QPalette banner = ui->label_6->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        banner.setColor(group, QPalette::WindowText, Qt::white);
    banner.setColor(QPalette::Disabled, QPalette::WindowText, QColor(112, 111, 113));
    ui->label_6->setPalette(banner);

    size_t size = 0;
    // If decoding gives null, donationUrl stays empty and the placeholder's href is replaced with
    // an empty address. The decoded text is read up to its terminator.
    if (char* decoded = About_DecodeBase64(AppAddress::kDonationPage64, &size)) {
        donationUrl = QString::fromLatin1(decoded);
        delete[] decoded;
    }
    retranslate();
    connect(ui->lblDonateText, &QLabel::linkActivated, this, &cAboutDialog::gotoDonationUrl);
    connect(ui->buttonBox, &QDialogButtonBox::clicked, this, &QDialog::reject);
    ui->lblDonate->installEventFilter(this);
    setFocus();
}

cAboutDialog::~cAboutDialog() = default;

void cAboutDialog::retranslate() {
    // retranslateUi brings back the form's own label text, placeholder included, so the
    // replacement below runs again after every language change.
    ui->retranslateUi(this);
    setWindowTitle(tr("About %1").arg(QStringLiteral("Z.A.R.V.")));
    ui->label_2->setText(tr("Z.A.R.V. 1.1.%1 (64-bit)").arg(App_GetBuildNumber()));
    QString text = ui->lblDonateText->text();
    text.replace(QStringLiteral("href=\"DONATION_URL\""), QStringLiteral("href=\"%1\"").arg(donationUrl),
                 Qt::CaseSensitive);
    ui->lblDonateText->setText(text);
}

void cAboutDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

void cAboutDialog::gotoDonationUrl(const QString& link) {
    QDesktopServices::openUrl(QUrl::fromUserInput(link));
}

bool cAboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->lblDonate && event->type() == QEvent::MouseButtonPress) {
        gotoDonationUrl(donationUrl);
        // Returning false lets lblDonate still get the press itself after the address is opened.
        return false;
    }
    return QDialog::eventFilter(watched, event);
}
