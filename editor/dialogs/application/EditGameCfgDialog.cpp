/*
 * Edits the game configurations held by a GameConfigManager through a list widget whose items show
 * the configurations' titles. Each button slot prompts where needed and changes the manager by
 * title. It then mirrors the change in the list and sets the buttons again with updateButtons. An
 * item's text is the key back into the manager, so items and titles must stay equal after every
 * rename.
 */
#include "dialogs/application/EditGameCfgDialog.h"

#include "core/Prompt.h"
#include "gamedata/GameConfig.h"
#include "ui_EditGameCfgDialog.h"

cEditGameCfgDialog::cEditGameCfgDialog(GameConfigManager* manager, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_cEditGameCfgDialog>()), m_manager(manager) {
    ui->setupUi(this);
    // The size the form was laid out with becomes fixed, so the dialog cannot be resized.
    setFixedSize(size());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QString current = m_manager->current ? m_manager->current->Title : QString();
    for (const GameConfig* config : std::as_const(m_manager->configs)) {
        ui->lstGameCfg->addItem(config->Title);
        // The item whose title matches the manager's current configuration becomes the current
        // row; with no current configuration, no row is selected.
        if (m_manager->current && config->Title == current)
            ui->lstGameCfg->setCurrentRow(ui->lstGameCfg->count() - 1);
    }
    updateButtons(ui.get());
    connect(ui->btnAdd, &QPushButton::clicked, this, &cEditGameCfgDialog::exec_on_configAdd);
    connect(ui->btnRemove, &QPushButton::clicked, this, &cEditGameCfgDialog::exec_on_configRemove);
    connect(ui->btnRename, &QPushButton::clicked, this, &cEditGameCfgDialog::exec_on_configRename);
    connect(ui->btnCopy, &QPushButton::clicked, this, &cEditGameCfgDialog::exec_on_configCopy);
}

cEditGameCfgDialog::~cEditGameCfgDialog() = default;

void cEditGameCfgDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

// Static and taking the form, so the run-configuration dialog, built from the same form, shares
// it. Add is always enabled.
void cEditGameCfgDialog::updateButtons(Ui_cEditGameCfgDialog* form) {
    const bool any = form->lstGameCfg->count() > 0;
    form->btnAdd->setEnabled(true);
    form->btnRemove->setEnabled(any);
    form->btnRename->setEnabled(any);
    form->btnCopy->setEnabled(any);
}

QString cEditGameCfgDialog::selectedTitle() const {
    const QListWidgetItem* item = ui->lstGameCfg->currentItem();
    // The item's text is looked up again, so an item whose title the manager no longer holds gives
    // an empty result.
    const GameConfig* config = item ? GameCfg_FindConfig(m_manager, item->text()) : nullptr;
    return config ? config->Title : QString();
}

QString cEditGameCfgDialog::uniqueTitle(const QString& wanted) const {
    return EditCfg_UniqueTitle(wanted, [this](const QString& t) { return m_manager->byTitle.contains(t); });
}

void cEditGameCfgDialog::exec_on_configAdd() {
    const QString answer =
        Prompt_GetText(this, tr("Add a game"), tr("Enter the game's name:"), tr("New Game"));
    // An empty answer, whether cancelled or blank, adds nothing.
    if (answer.isEmpty()) return;
    // A taken title gets a number: with "New Game" taken, the new entry becomes "New Game (2)".
    const QString title = uniqueTitle(answer);
    GameCfg_AddConfig(m_manager, title);
    ui->lstGameCfg->addItem(title);
    ui->lstGameCfg->setCurrentRow(ui->lstGameCfg->count() - 1);
    updateButtons(ui.get());
}

void cEditGameCfgDialog::exec_on_configRemove() {
    QListWidgetItem* item = ui->lstGameCfg->currentItem();
    if (!item) return;
    GameConfig* config = GameCfg_FindConfig(m_manager, item->text());
    if (!config) return;
    // A configuration open in projects cannot be removed; the message shows how many projects use
    // it.
    if (config->inUseCount > 0) {
        Prompt_Message(
            this, PromptIcon::Warning,
            tr("Game configuration \"%1\" is currently in use.\nPlease close %2 projects using the "
               "configuration before you can remove it.")
                .arg(config->Title)
                .arg(config->inUseCount));
        return;
    }
    if (Prompt_Question(this, PromptIcon::Warning,
                        tr("Are you sure to remove game configuration \"%1\"?").arg(config->Title),
                        PromptButton::Yes | PromptButton::No) != PromptButton::Yes)
        return;
    // The current configuration is deselected before it is removed, so the manager is not left
    // with it as current.
    if (m_manager->current == config) GameCfg_SelectByTitle(m_manager, QString());
    GameCfg_RemoveConfig(m_manager, config->Title);
    // Deleting the item takes it out of the list widget.
    delete item;
    updateButtons(ui.get());
}

void cEditGameCfgDialog::exec_on_configRename() {
    QListWidgetItem* item = ui->lstGameCfg->currentItem();
    if (!item) return;
    const QString answer =
        Prompt_GetText(this, tr("Rename the game"), tr("Enter new game's name:"), item->text());
    // Keeping the same title returns early, so the uniqueness check against itself cannot turn an
    // unchanged name into "name (2)".
    if (answer.isEmpty() || answer == item->text()) return;
    const QString title = uniqueTitle(answer);
    GameCfg_RenameConfig(m_manager, item->text(), title);
    item->setText(title);
}

void cEditGameCfgDialog::exec_on_configCopy() {
    const QListWidgetItem* item = ui->lstGameCfg->currentItem();
    if (!item) return;
    const QString title = uniqueTitle(tr("%1 Copy").arg(item->text()));
    // When the duplicate cannot be made, the list stays as it was.
    if (!GameCfg_DuplicateConfig(m_manager, item->text(), title)) return;
    ui->lstGameCfg->addItem(title);
    ui->lstGameCfg->setCurrentRow(ui->lstGameCfg->count() - 1);
    updateButtons(ui.get());
}
