/*
 * Edits a RunConfigList in place through the game-configuration form, where row i of the list
 * widget stands for entry i of the list. Items show RunCfg_ShownTitle of each entry's title, while
 * uniqueness is checked against the stored titles. Each slot acts on the current row's entry and
 * appends new entries at the end. Widget and list are kept in step, so the caller can read
 * currentRow after the dialog closes.
 */
#include "dialogs/application/EditRunCfgDialog.h"

#include "core/Prompt.h"
#include "dialogs/application/EditGameCfgDialog.h"
#include "ui_EditGameCfgDialog.h"

cEditRunCfgDialog::cEditRunCfgDialog(int current, RunConfigList& configs, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_cEditGameCfgDialog>()), m_configs(configs) {
    ui->setupUi(this);
    setFixedSize(size());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Items are added in list order, which makes row i show entry i.
    for (const auto& config : std::as_const(m_configs))
        ui->lstGameCfg->addItem(RunCfg_ShownTitle(config->Title));
    // A current index outside the list leaves no row selected.
    if (current >= 0 && current < ui->lstGameCfg->count()) ui->lstGameCfg->setCurrentRow(current);
    cEditGameCfgDialog::updateButtons(ui.get());
    connect(ui->btnAdd, &QPushButton::clicked, this, &cEditRunCfgDialog::exec_on_configAdd);
    connect(ui->btnRemove, &QPushButton::clicked, this, &cEditRunCfgDialog::exec_on_configRemove);
    connect(ui->btnRename, &QPushButton::clicked, this, &cEditRunCfgDialog::exec_on_configRename);
    connect(ui->btnCopy, &QPushButton::clicked, this, &cEditRunCfgDialog::exec_on_configCopy);
}

cEditRunCfgDialog::~cEditRunCfgDialog() = default;

void cEditRunCfgDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The shown titles are computed again after a language change, bounded by both counts.
        for (int i = 0; i < ui->lstGameCfg->count() && i < m_configs.size(); ++i)
            ui->lstGameCfg->item(i)->setText(RunCfg_ShownTitle(m_configs[i]->Title));
    }
    QDialog::changeEvent(event);
}

int cEditRunCfgDialog::currentRow() const {
    return ui->lstGameCfg->currentRow();
}

RunConfig* cEditRunCfgDialog::findConfig(const QString& title) const {
    for (const auto& config : m_configs)
        if (config->Title == title) return config.get();
    return nullptr;
}

QString cEditRunCfgDialog::uniqueTitle(const QString& wanted) const {
    // A title is taken when any entry already stores it.
    return EditCfg_UniqueTitle(wanted, [this](const QString& t) { return findConfig(t) != nullptr; });
}

void cEditRunCfgDialog::appendItem(const QString& title) {
    ui->lstGameCfg->addItem(title);
    ui->lstGameCfg->setCurrentRow(ui->lstGameCfg->count() - 1);
    cEditGameCfgDialog::updateButtons(ui.get());
}

void cEditRunCfgDialog::exec_on_configAdd() {
    const QString answer =
        Prompt_GetText(this, tr("New Configuration"), tr("Name:"), tr("New Configuration"));
    if (answer.isEmpty()) return;
    auto config = std::make_shared<RunConfig>();
    // The new entry goes to the end of the list, the same row appendItem gives its item.
    config->Title = uniqueTitle(answer);
    m_configs.append(config);
    appendItem(config->Title);
}

void cEditRunCfgDialog::exec_on_configRemove() {
    QListWidgetItem* item = ui->lstGameCfg->currentItem();
    if (!item) return;
    if (Prompt_Question(this, PromptIcon::Warning,
                        tr("Are you sure to remove configuration \"%1\"?").arg(item->text()),
                        PromptButton::Yes | PromptButton::No) != PromptButton::Yes)
        return;
    // The row is read before the item is deleted, because deleting it moves the current row.
    const int row = ui->lstGameCfg->currentRow();
    if (row >= 0 && row < m_configs.size()) m_configs.removeAt(row);
    delete item;
    cEditGameCfgDialog::updateButtons(ui.get());
}

void cEditRunCfgDialog::exec_on_configRename() {
    QListWidgetItem* item = ui->lstGameCfg->currentItem();
    const int row = ui->lstGameCfg->currentRow();
    if (!item || row < 0 || row >= m_configs.size()) return;
    const QString answer =
        Prompt_GetText(this, tr("Rename Configuration"), tr("Enter new configuration's name:"), item->text());
    // The answer is compared with the shown text, not the stored title.
    if (answer.isEmpty() || answer == item->text()) return;
    m_configs[row]->Title = uniqueTitle(answer);
    item->setText(m_configs[row]->Title);
}

void cEditRunCfgDialog::exec_on_configCopy() {
    const QListWidgetItem* item = ui->lstGameCfg->currentItem();
    const int row = ui->lstGameCfg->currentRow();
    if (!item || row < 0 || row >= m_configs.size()) return;
    auto copy = std::make_shared<RunConfig>();
    // Only the title and the commands are set on the copy. The title comes from the shown text:
    // "Default" becomes "Default Copy", or "Default Copy (2)" when that is taken.
    copy->Title = uniqueTitle(tr("%1 Copy").arg(item->text()));
    // Deep: the copy's commands are its own.
    for (const auto& command : std::as_const(m_configs[row]->Commands))
        copy->Commands.append(std::make_shared<RunCommand>(*command));
    m_configs.append(copy);
    appendItem(copy->Title);
}
