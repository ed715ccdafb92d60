/*
 * Runs the custom colours dialog. The list holds one item per colour-table row and stores each
 * row's index. Choosing an item shows that row's name and swatch. A double-click or the change
 * button opens the picker on the row. Picked colours only change the working list. Apply and OK
 * store that list as the custom scheme, apply it and tell the view host. Cancel closes the dialog
 * without storing anything.
 */
#include "views/CustomColorsDialog.h"

#include <QColorDialog>
#include <QListWidget>
#include <QPushButton>

#include "views/ViewHost.h"
#include "ui_CustomColorsDialog.h"
#include "render/ColorScheme.h"

// Items are added in table order, so item i carries row i under Qt::UserRole, which is what rowOf
// reads back.
void Color_FillListWidget(QListWidget* list) {
    list->clear();
    for (int32_t i = 0; i < kColorTableRows; ++i) {
        auto* item = new QListWidgetItem(Color_GetName(Color_Table()[i].key), list);
        item->setData(Qt::UserRole, i);
    }
}

cCustomColorsDialog::cCustomColorsDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::cCustomColorsDialog>()) {
    ui->setupUi(this);
    setFixedSize(size());
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    const CustomColorEntry* custom = Color_CustomTable();
    // A row whose index matches no custom entry's key starts opaque black. When several entries
    // match, the last one wins.
    for (int i = 0; i < kColorTableRows; ++i) {
        QColor colour(0, 0, 0, 255);
        for (int k = 0; k < kColorTableRows; ++k)
            if (custom[k].key == i) colour = custom[k].colour;
        working.append(colour);
    }
    Color_FillListWidget(ui->colorList);
    // The signals are not connected yet, so selecting row 0 emits nothing and the first swatch is
    // shown by calling the handler directly.
    if (ui->colorList->count() > 0) {
        ui->colorList->setCurrentRow(0);
        exec_on_colorList_itemClicked(ui->colorList->item(0));
    }
    connect(ui->colorList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) { exec_on_colorList_itemClicked(item); });
    connect(ui->colorList, &QListWidget::itemDoubleClicked, this,
            &cCustomColorsDialog::exec_on_colorList_itemDblClicked);
    connect(ui->colorChangeButton, &QToolButton::clicked, this,
            &cCustomColorsDialog::exec_on_colorChangeButton_click);
    connect(ui->buttonBox, &QDialogButtonBox::clicked, this, &cCustomColorsDialog::exec_on_buttonClick);
}

cCustomColorsDialog::~cCustomColorsDialog() = default;

void cCustomColorsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Item names and the current row's label are fetched again in the new language.
        for (int i = 0; i < ui->colorList->count(); ++i) {
            QListWidgetItem* item = ui->colorList->item(i);
            item->setText(Color_GetName(rowOf(item)));
        }
        showRow(rowOf(ui->colorList->currentItem()));
    }
    QDialog::changeEvent(event);
}

QString cCustomColorsDialog::chooseColorTitle() {
    return tr("Choose Color");
}

int cCustomColorsDialog::rowOf(const QListWidgetItem* item) {
    // A null item, meaning no current row, maps to row 0. A stored index out of range is clamped,
    // so working is indexed only within its kColorTableRows entries.
    return item ? std::clamp(item->data(Qt::UserRole).toInt(), 0, kColorTableRows - 1) : 0;
}

void cCustomColorsDialog::showRow(int row) {
    ui->lblColorName->setText(QStringLiteral("<b>%1</b>").arg(Color_GetName(row)));
    QPalette palette = ui->lblColorValue->palette();
    palette.setColor(QPalette::Window, working.value(row));
    ui->lblColorValue->setPalette(palette);
}

void cCustomColorsDialog::exec_on_colorList_itemClicked(QListWidgetItem* item) {
    showRow(rowOf(item));
}

void cCustomColorsDialog::pick(int row) {
    // Qt's own picker: the same dialog on every desktop, and one the program can drive.
    const QColor chosen = QColorDialog::getColor(working.value(row), this, chooseColorTitle(),
                                                 QColorDialog::DontUseNativeDialog);
    // A cancelled picker returns an invalid colour, and the row keeps its colour.
    if (!chosen.isValid()) return;
    working[row] = chosen;
    showRow(row);
}

void cCustomColorsDialog::exec_on_colorList_itemDblClicked(QListWidgetItem* item) {
    pick(rowOf(item));
}

void cCustomColorsDialog::exec_on_colorChangeButton_click() {
    pick(rowOf(ui->colorList->currentItem()));
}

void cCustomColorsDialog::apply() {
    Color_StoreCustomScheme(working);
    Color_ApplyCustomScheme();
    // The views are told about the new colours only when a host exists.
    if (ViewHost* host = View_Host()) host->schemeColorsChanged();
}

void cCustomColorsDialog::exec_on_buttonClick(QAbstractButton* button) {
    switch (ui->buttonBox->buttonRole(button)) {
    case QDialogButtonBox::ApplyRole:
        apply();
        break;
    case QDialogButtonBox::RejectRole:
        reject();
        break;
    // OK applies and then closes, while Apply leaves the dialog open for more edits.
    case QDialogButtonBox::AcceptRole:
        apply();
        accept();
        break;
    default:
        break;
    }
}
