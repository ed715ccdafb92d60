/*
 * A modal dialog that chooses how the map is compiled and run. In normal mode the user sets a
 * radio choice for each tool (CSG, BSP, VIS, LIGHT). In expert mode the user edits run
 * configurations: lists of RunCommand loaded from "KDKRunCfg.ini", with the default one added when
 * none load. A configuration picked in the combo fills the command list. Selecting a row fills the
 * edit fields, whose slots write changes straight back into that RunCommand; m_filling stops them
 * from doing so while the fields are filled by code. The caller sets the game config, profile and
 * map file, and buildCommands then turns the mode's choices into m_built. The configurations are
 * saved on OK, after the configuration editor closes, at exit and in the destructor.
 */
#include "dialogs/application/RunMapDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>

#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "core/Prompt.h"
#include "core/System.h"
#include "dialogs/application/DialogFit.h"
#include "dialogs/application/EditRunCfgDialog.h"
#include "gamedata/GameConfig.h"
#include "gamedata/PluginInterface.h"
#include "gamedata/GameDataHost.h"
#include "ui_RunMapDialog.h"
#include "views/DialogParent.h"

// Kept outside the anonymous namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initRunMapResources() {
    Q_INIT_RESOURCE(run);
}

namespace {

// Unscaled form sizes in pixels for each mode; applyMode multiplies them by the fit scale.
const QSize kNormalSize(310, 342);
const QSize kExpertSize(630, 402);
// Entries beyond this count are dropped. The longest table, the Files menu, has 14 rows with its
// separators, so all three fit.
constexpr int kMaxMenuEntries = 15;

// The three menus' entries; a null text is a separator. Entries naming a special name insert its
// translation (specialType 2..5).
struct MenuEntry {
    // Untranslated source text; actions keep it so retranslate can translate it again.
    const char* text;
    // Literal text put into the field, such as "$file". It is replaced by the translated name when
    // specialType is set.
    const char* insert;
    // RUNMENU_REPLACE overwrites the field instead of appending to it; the browse bits open a file
    // dialog first.
    int32_t mode;
    int32_t specialType;
};

// Choosing a special name here puts that name in the Command field, where exec_on_changeCmds turns
// it into the command's type.
const MenuEntry kCmdsMenu[] = {
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Executable..."), "", RUNMENU_REPLACE | RUNMENU_BROWSE_PROGRAM, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Change Directory"), "", RUNMENU_REPLACE, RUNCMD_CHANGE_DIR},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Copy File"), "", RUNMENU_REPLACE, RUNCMD_COPY},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Delete File"), "", RUNMENU_REPLACE, RUNCMD_DELETE},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Rename File"), "", RUNMENU_REPLACE, RUNCMD_RENAME},
    {nullptr, nullptr, 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "CSG Program"), "$csg_exe", RUNMENU_REPLACE, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "BSP Program"), "$bsp_exe", RUNMENU_REPLACE, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "VIS Program"), "$vis_exe", RUNMENU_REPLACE, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "LIGHT Program"), "$light_exe", RUNMENU_REPLACE, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Game Program"), "$game_exe", RUNMENU_REPLACE, 0},
};
const MenuEntry kParmsMenu[] = {
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Map Filename (no extension)"), "$file", 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Map Filename (with extension)"), "$file.$ext", 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Map Path (no filename)"), "$path", 0, 0},
    {nullptr, nullptr, 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Game Executable Directory"), "$exedir", 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Compiled Maps Directory"), "$bspdir", 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Game Directory"), "$gamedir", 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Mod Directory"), "$moddir", 0, 0},
};
const MenuEntry kFilesMenu[] = {
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Browse..."), "", RUNMENU_REPLACE | RUNMENU_BROWSE_FILE, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Compiled Map"), "$bspdir/$file.$bspext", RUNMENU_REPLACE, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Portal File"), "$bspdir/$file.prt", RUNMENU_REPLACE, 0},
    {nullptr, nullptr, 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Map Filename (no extension)"), "$file", 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Map Filename (with extension)"), "$file.$ext", 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Map Path (no filename)"), "$path", 0, 0},
    {nullptr, nullptr, 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Compiled Map Filename"), "$file.$bspext", 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Compiled Map Path (no filename)"), "$bspdir", 0, 0},
    {nullptr, nullptr, 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Game Executable Directory"), "$exedir", 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Game Directory"), "$gamedir", 0, 0},
    {QT_TRANSLATE_NOOP("cRunMapDialog", "Mod Directory"), "$moddir", 0, 0},
};

// An empty switch text means the profile has no switch for that tool; text must not be null.
bool hasSwitch(const char* text) {
    return text[0] != '\0';
}

} // namespace

// Order matters. The special names are translated before buildContextMenus copies them into
// actions. The configurations are loaded before the connections are made. fillConfigurations runs
// after them so that the combo's index change fills the command list.
cRunMapDialog::cRunMapDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::cRunMapDialog>()) {
    initRunMapResources();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    m_specialNames.retranslate();
    QPushButton* ok = ui->buttonBox->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    buildContextMenus();
    // The main window may be gone when the dialog is destroyed with it.
    m_savePath = configFile(true);
    loadConfigurations();
    // A missing or empty file leaves the list empty; the default makes sure the combo has at least
    // one entry.
    if (m_configs.isEmpty()) addDefaultConfiguration();
    // Shown or hidden for real by applyMode at the end of the constructor.
    ui->wRunMapExpert->hide();

    connect(ui->btnEditConfigs, &QPushButton::clicked, this, &cRunMapDialog::exec_on_editConfigs);
    connect(ui->cbConfigs, &QComboBox::currentIndexChanged, this, &cRunMapDialog::exec_on_selectConfig);
    connect(ui->lstCmd, &QListWidget::itemChanged, this, &cRunMapDialog::exec_on_modifyCommand);
    connect(ui->lstCmd, &QListWidget::currentRowChanged, this, &cRunMapDialog::exec_on_selectCommand);
    connect(ui->cbEnsurePost, &QCheckBox::clicked, this, &cRunMapDialog::exec_on_checkFile);
    connect(ui->cbProcWnd, &QCheckBox::clicked, this, &cRunMapDialog::exec_on_useProcWnd);
    connect(ui->cbWait, &QCheckBox::clicked, this, &cRunMapDialog::exec_on_waitTermination);
    connect(ui->txtCmds, &QLineEdit::textChanged, this, &cRunMapDialog::exec_on_changeCmds);
    connect(ui->txtParms, &QLineEdit::textChanged, this, &cRunMapDialog::exec_on_changeParms);
    connect(ui->txtFiles, &QLineEdit::textChanged, this, &cRunMapDialog::exec_on_changeFiles);
    connect(ui->btnCmds, &QPushButton::clicked, this, &cRunMapDialog::exec_on_cmds);
    connect(ui->btnParms, &QPushButton::clicked, this, &cRunMapDialog::exec_on_parms);
    connect(ui->btnFiles, &QPushButton::clicked, this, &cRunMapDialog::exec_on_files);
    connect(ui->btnNewCmd, &QPushButton::clicked, this, &cRunMapDialog::exec_on_newCommand);
    connect(ui->btnRemoveCmd, &QPushButton::clicked, this, &cRunMapDialog::exec_on_removeCommand);
    connect(ui->btnUpCmd, &QPushButton::clicked, this, &cRunMapDialog::exec_on_upCommand);
    connect(ui->btnDownCmd, &QPushButton::clicked, this, &cRunMapDialog::exec_on_downCommand);
    connect(ui->btnExpert, &QPushButton::clicked, this, &cRunMapDialog::exec_on_toggleExpert);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &cRunMapDialog::exec_on_accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &cRunMapDialog::reject);

    fillConfigurations(0);
    applyMode();
}

cRunMapDialog::~cRunMapDialog() {
    // Does nothing once saveAtExit has cleared m_savePath, because saveConfigurations then returns
    // false without writing.
    saveConfigurations();
}

// ---- Configurations ----------------------------------------------------------------------------

QString cRunMapDialog::configFile(bool forWriting) const {
    // Without a game data host there is no path, so nothing is loaded or saved.
    const GameDataHost* host = GameData_Host();
    return host ? host->configFile(QStringLiteral("KDKRunCfg.ini"), forWriting) : QString();
}

void cRunMapDialog::loadConfigurations() {
    const QString path = configFile(false);
    if (!path.isEmpty()) m_file.load(path, &m_configs);
}

void cRunMapDialog::addDefaultConfiguration() {
    m_configs.append(RunCfg_MakeDefault());
}

bool cRunMapDialog::saveConfigurations() {
    // An empty save path means false without any write.
    return !m_savePath.isEmpty() && m_file.save(m_savePath, m_configs);
}

// On success it only reports a file left unconfirmed. If the file could not be read and was kept,
// it warns once and returns false. Otherwise it warns about a named failed file, or returns true
// when none is named.
bool cRunMapDialog::saveConfigurationsTelling() {
    if (saveConfigurations()) {
        if (!m_file.unconfirmedFile().isEmpty())
            File_ReportUnconfirmed(this, QDir::toNativeSeparators(m_file.unconfirmedFile()),
                                   m_file.unconfirmedReason());
        return true;
    }
    if (!m_file.keptFile().isEmpty()) {
        // Once: every OK here saves.
        if (!m_keptTold)
            Prompt_Message(this, PromptIcon::Warning,
                           tr("The run configurations are not saved: \"%1\" could not be read (%2), so it is "
                              "kept as it was.\nWhat you change is used until the program closes.")
                               .arg(QDir::toNativeSeparators(m_file.keptFile()), m_file.keptReason()));
        // Set even when the message was skipped, so later OKs and edits stay silent.
        m_keptTold = true;
        return false;
    }
    if (m_file.failedFile().isEmpty()) return true;
    Prompt_Message(this, PromptIcon::Warning,
                   tr("The run configurations could not be saved to \"%1\" (%2).\nThe file keeps what it "
                      "held before; they are saved again when the program closes.")
                       .arg(QDir::toNativeSeparators(m_file.failedFile()), m_file.failureReason()));
    return false;
}

// Clears the path after saving, so the destructor's save writes nothing twice and the outcome goes
// only into report.
void cRunMapDialog::saveAtExit(FileWriteReport* report) {
    if (m_savePath.isEmpty()) return;
    saveConfigurations();
    m_file.reportTo(report);
    m_savePath.clear();
}

// ---- Mode, configuration and profile ------------------------------------------------------------

void cRunMapDialog::setExpertMode(bool expert) {
    // An unchanged mode skips the resize and the recentring.
    if (expert == m_expert) return;
    m_expert = expert;
    applyMode();
    centerOnMainWindow();
}

void cRunMapDialog::applyMode() {
    // The form's numbers grow with the controls when the texts needed more room.
    const qreal scale = Dialog_FitScale(this);
    const auto scaled = [scale](int n) { return int(std::lround(n * scale)); };
    const QSize form = m_expert ? kExpertSize : kNormalSize;
    // Example at scale 1.25: the normal form becomes ceil(387.5) by ceil(427.5), that is 388 by
    // 428, and scaled(32) is 40, so the bottom row sits at y 388.
    const QSize size(int(std::ceil(form.width() * scale)), int(std::ceil(form.height() * scale)));
    setWindowTitle(m_expert ? tr("Run Map [Advanced]") : tr("Run Map"));
    ui->btnExpert->setText(m_expert ? tr("&Normal") : tr("&Expert"));
    setFixedSize(size);
    ui->wRunMapNormal->setVisible(!m_expert);
    ui->wRunMapExpert->setVisible(m_expert);
    // The bottom row: mode button at the lower left, buttons at the lower right, the visible-objects
    // box above them.
    const int bottom = size.height() - scaled(32);
    ui->btnExpert->move(scaled(10), bottom);
    ui->buttonBox->move(size.width() - ui->buttonBox->width() - scaled(10), bottom);
    ui->cbVisibleOnly->move(scaled(10), bottom - scaled(28));
    // Expert mode makes OK depend on the current configuration, so the button is rechecked after
    // each mode change.
    updateOkButton();
}

void cRunMapDialog::centerOnMainWindow() {
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a visible main window the dialog keeps its position.
    if (!main || !main->isVisible()) return;
    const QRect area = main->frameGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void cRunMapDialog::showEvent(QShowEvent* event) {
    // Centred before the base handler shows the dialog, so it appears in place.
    centerOnMainWindow();
    QDialog::showEvent(event);
}

void cRunMapDialog::retranslate() {
    // The names must be new before the actions' insert texts and the row texts are rebuilt from
    // them.
    m_specialNames.retranslate();
    for (QRunMapContextMenuAction* action : m_specialActions)
        action->insertText = m_specialNames.of(action->data().toInt());
    for (QMenu* menu : m_menus)
        for (QAction* entry : menu->actions())
            if (auto* action = qobject_cast<QRunMapContextMenuAction*>(entry))
                action->setText(tr(action->source));
    // retranslateUi resets the title and the mode button to the form's texts, so both are set
    // again below for the current mode.
    ui->retranslateUi(this);
    setWindowTitle(m_expert ? tr("Run Map [Advanced]") : tr("Run Map"));
    ui->btnExpert->setText(m_expert ? tr("&Normal") : tr("&Expert"));
    // Items are renamed in place rather than refilled, which keeps the current index and avoids
    // the selection slots.
    for (int i = 0; i < ui->cbConfigs->count() && i < m_configs.size(); ++i)
        ui->cbConfigs->setItemText(i, RunCfg_ShownTitle(m_configs[i]->Title));
    // The rows and the Command field show the special names of the language before.
    const int row = ui->lstCmd->currentRow();
    if (const RunConfig* config = currentConfig())
        for (int i = 0; i < ui->lstCmd->count() && i < config->Commands.size(); ++i)
            ui->lstCmd->item(i)->setText(rowText(*config->Commands[i]));
    // Refills the edit fields with m_filling set, so the new special name in the Command field
    // does not change the command.
    exec_on_selectCommand(row);
}

void cRunMapDialog::setGameConfig(GameConfig* config) {
    m_gameConfig = config;
    m_context.config = config;
    ui->txtCmdLine->setText(config ? config->GameCommandLine : QString());
    ui->txtCmdLine->selectAll();
    // Index i matches MapTool[i]; a tool with no program, or no game config at all, disables its
    // group.
    QGroupBox* groups[4] = {ui->cmdCSG, ui->cmdBSP, ui->cmdVIS, ui->cmdLIGHT};
    for (int i = 0; i < 4; ++i)
        groups[i]->setEnabled(config && !config->MapTool[i].isEmpty());
}

void cRunMapDialog::setProfile(const MapProfileRecord* profile) {
    m_context.profile = profile;
    // The onlyents choices are hidden when the profile has no switch for them, while VIS fast and
    // LIGHT extra are only disabled.
    const bool csg = profile && hasSwitch(profile->csgSwitch);
    const bool bsp = profile && hasSwitch(profile->bspSwitch);
    ui->rbCSGOnlyents->setEnabled(csg);
    ui->rbCSGOnlyents->setVisible(csg);
    ui->rbBSPOnlyents->setEnabled(bsp);
    ui->rbBSPOnlyents->setVisible(bsp);
    ui->rbVISFast->setEnabled(profile && hasSwitch(profile->visSwitch));
    ui->rbLIGHTExtra->setEnabled(profile && hasSwitch(profile->lightSwitch));
}

bool cRunMapDialog::visibleOnly() const {
    return ui->cbVisibleOnly->isChecked();
}

// ---- Building ---------------------------------------------------------------------------------------

void cRunMapDialog::setMapFile(const QString& path) {
    RunMap_SetMapFile(m_context, path);
}

// The returned list is m_built, which the next call replaces. Expert mode builds from the current
// configuration, which may be null.
const RunCommandList& cRunMapDialog::buildCommands() {
    m_built.clear();
    m_notes.clear();
    if (m_expert) {
        m_built = RunMap_BuildExpertCommands(m_context, currentConfig(), &m_notes);
        return m_built;
    }
    RunNormalChoices choices;
    const struct {
        QGroupBox* group;
        QRadioButton* no;
        QRadioButton* special;
    } tools[4] = {{ui->cmdCSG, ui->rbCSGNo, ui->rbCSGOnlyents},
                  {ui->cmdBSP, ui->rbBSPNo, ui->rbBSPOnlyents},
                  {ui->cmdVIS, ui->rbVISNo, ui->rbVISFast},
                  {ui->cmdLIGHT, ui->rbLIGHTNo, ui->rbLIGHTExtra}};
    for (int i = 0; i < 4; ++i) {
        // Follows setGameConfig: a tool without a program is marked disabled whatever its radio
        // shows.
        choices.toolEnabled[i] = tools[i].group->isEnabled();
        // A special choice the profile has no switch for runs the tool normally.
        choices.tool[i] = tools[i].no->isChecked() ? RunToolChoice::No
                          : tools[i].special->isChecked() && tools[i].special->isEnabled()
                              ? RunToolChoice::Special
                              : RunToolChoice::Normal;
    }
    choices.dontRunGame = ui->cbDontRunGame->isChecked();
    m_built = RunMap_BuildNormalCommands(m_context, choices, &m_notes);
    return m_built;
}

void cRunMapDialog::removeStaleFiles() {
    // The second argument is true only when BSP will run in its normal form.
    RunMap_RemoveStaleFiles(m_context, ui->cmdBSP->isEnabled() && ui->rbBSPNormal->isChecked());
}

// ---- Slots ------------------------------------------------------------------------------------------

void cRunMapDialog::exec_on_toggleExpert() {
    bool expert = !m_expert;
    // With settings the stored flag is flipped and becomes the mode; without them only this
    // dialog's mode changes.
    if (MainSettings* settings = Sys_MutableSettings()) {
        settings->ExpertMode = !settings->ExpertMode;
        expert = settings->ExpertMode;
    }
    setExpertMode(expert);
}

void cRunMapDialog::exec_on_accept() {
    // The command line is stored before the save, whose failure message the user sees before the
    // dialog closes.
    if (m_gameConfig) m_gameConfig->GameCommandLine = ui->txtCmdLine->text();
    // The commands edited here are written before they run, where a failure can still be read.
    saveConfigurationsTelling();
    accept();
}

// m_menus gets index 0 for Command, 1 for Parameters and 2 for Files, which the three popup slots
// rely on.
void cRunMapDialog::buildContextMenus() {
    const struct {
        const MenuEntry* entries;
        size_t count;
        QPushButton* button;
        QLineEdit* target;
    } menus[3] = {{kCmdsMenu, std::size(kCmdsMenu), ui->btnCmds, ui->txtCmds},
                  {kParmsMenu, std::size(kParmsMenu), ui->btnParms, ui->txtParms},
                  {kFilesMenu, std::size(kFilesMenu), ui->btnFiles, ui->txtFiles}};
    static const char* const kWhatsThis[3] = {"Cmds", "Parms", "Files"};
    for (int m = 0; m < 3; ++m) {
        QMenu* menu = new QMenu(this);
        menu->setWhatsThis(QString::fromLatin1(kWhatsThis[m]));
        for (size_t i = 0; i < menus[m].count && i < size_t(kMaxMenuEntries); ++i) {
            const MenuEntry& entry = menus[m].entries[i];
            if (!entry.text) {
                menu->addSeparator();
                continue;
            }
            // The menu owns the action, and the dialog owns the menu.
            auto* action = new QRunMapContextMenuAction(tr(entry.text), menu);
            action->source = entry.text;
            action->mode = entry.mode;
            action->target = menus[m].target;
            action->insertText = QString::fromLatin1(entry.insert);
            if (entry.specialType) {
                // The data keeps the type so retranslate can look up the name again.
                action->setData(entry.specialType);
                action->insertText = m_specialNames.of(entry.specialType);
                m_specialActions.append(action);
            }
            menu->addAction(action);
            connect(action, &QAction::triggered, this, &cRunMapDialog::exec_on_contextMenuAction);
        }
        m_menus[m] = menu;
    }
}

void cRunMapDialog::exec_on_contextMenuAction() {
    auto* action = qobject_cast<QRunMapContextMenuAction*>(sender());
    if (!action || !action->target) return;
    // Setting the field emits textChanged, so the field's slot updates the current command as if
    // the user had typed.
    QString text = action->insertText;
    if (action->mode & (RUNMENU_BROWSE_PROGRAM | RUNMENU_BROWSE_FILE)) {
        // "*.*" would hide names without a dot, which most programs here have.
        const QString filter =
            (action->mode & RUNMENU_BROWSE_PROGRAM) ? tr("Executables (*)") : tr("All Files (*)");
        text = Prompt_GetOpenFileName(this, QString(), m_lastBrowseDirectory, filter);
        // A cancelled browse leaves the field untouched.
        if (text.isEmpty()) return;
        // The chosen file's folder becomes the start of the next browse.
        m_lastBrowseDirectory = QFileInfo(text).canonicalPath();
    }
    if (action->mode & RUNMENU_REPLACE)
        action->target->setText(text);
    else
        action->target->setText(action->target->text() + text);
}

void cRunMapDialog::popUp(QMenu* menu, QWidget* button) {
    // Opens at the button's lower-left corner, just below it.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void cRunMapDialog::exec_on_parms() {
    popUp(m_menus[1], ui->btnParms);
}

void cRunMapDialog::exec_on_cmds() {
    popUp(m_menus[0], ui->btnCmds);
}

void cRunMapDialog::exec_on_files() {
    popUp(m_menus[2], ui->btnFiles);
}

void cRunMapDialog::exec_on_editConfigs() {
    cEditRunCfgDialog editor(ui->cbConfigs->currentIndex(), m_configs, this);
    editor.exec();
    // Saved and refilled whatever the editor's result. The editor's current row is reselected, or
    // the first entry when it reports none.
    saveConfigurationsTelling();
    const int row = editor.currentRow();
    fillConfigurations(row >= 0 ? row : 0);
}

void cRunMapDialog::fillConfigurations(int index) {
    // clear() and the first addItem each change the current index, so exec_on_selectConfig runs
    // for -1 and then 0 before the final index is set.
    ui->cbConfigs->clear();
    ui->groupBox->setEnabled(false);
    ui->groupBox2->setEnabled(false);
    const QIcon icon(QStringLiteral(":/qrc/runcfg.png"));
    for (const auto& config : m_configs)
        ui->cbConfigs->addItem(icon, RunCfg_ShownTitle(config->Title));
    // An index past the list selects nothing, which leaves both group boxes disabled.
    ui->cbConfigs->setCurrentIndex(index < ui->cbConfigs->count() ? index : -1);
}

RunConfig* cRunMapDialog::currentConfig() const {
    const int index = ui->cbConfigs->currentIndex();
    // Null when the combo has no selection or its index is past m_configs.
    return index >= 0 && index < m_configs.size() ? m_configs[index].get() : nullptr;
}

RunCommand* cRunMapDialog::currentCommand() const {
    RunConfig* config = currentConfig();
    const int row = ui->lstCmd->currentRow();
    return config && row >= 0 && row < config->Commands.size() ? config->Commands[row].get() : nullptr;
}

QString cRunMapDialog::commandTitle(const RunCommand& c) const {
    // Special types show their translated name, and the others show the program.
    return c.Type >= RUNCMD_CHANGE_DIR && c.Type <= RUNCMD_DELETE ? m_specialNames.of(c.Type) : c.Prog;
}

QString cRunMapDialog::commandLabel(const RunCommand& c) const {
    return QStringLiteral("%1:").arg(commandTitle(c));
}

QString cRunMapDialog::commandParameters(const RunCommand& c) const {
    // Copy and rename keep the source in Prog and the destination in Args. Example: Prog "a.bsp"
    // and Args "b.bsp" show as "a.bsp b.bsp", which parseSourceDestination splits again.
    return c.Type == RUNCMD_COPY || c.Type == RUNCMD_RENAME ? QStringLiteral("%1 %2").arg(c.Prog, c.Args)
                                                            : c.Args;
}

QString cRunMapDialog::rowText(const RunCommand& c) const {
    // Example: Prog "$game_exe" with Args "-dev" gives "$game_exe: -dev".
    return QStringLiteral("%1 %2").arg(commandLabel(c), commandParameters(c));
}

void cRunMapDialog::refreshRow() {
    RunCommand* command = currentCommand();
    if (QListWidgetItem* item = ui->lstCmd->currentItem(); item && command) item->setText(rowText(*command));
}

void cRunMapDialog::updateOkButton() {
    const RunConfig* config = currentConfig();
    ui->buttonBox->button(QDialogButtonBox::Ok)
        ->setEnabled(!m_expert || (config && !config->Commands.isEmpty()));
}

void cRunMapDialog::exec_on_selectConfig(int index) {
    ui->lstCmd->clear();
    RunConfig* config = index >= 0 && index < m_configs.size() ? m_configs[index].get() : nullptr;
    if (!config) {
        ui->groupBox2->setEnabled(false);
        exec_on_selectCommand(-1);
        updateOkButton();
        return;
    }
    for (const auto& command : config->Commands) {
        auto* item = new QListWidgetItem(rowText(*command));
        // Flags and check state are set before the item joins the list, so no itemChanged reaches
        // exec_on_modifyCommand here.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState((command->Flags & RUNCMD_ENABLED) ? Qt::Checked : Qt::Unchecked);
        ui->lstCmd->addItem(item);
    }
    // On a filled list this emits currentRowChanged, which fills the fields.
    ui->lstCmd->setCurrentRow(0);
    // An empty list has no row 0, so the fields are cleared directly.
    if (config->Commands.isEmpty()) exec_on_selectCommand(-1);
    ui->groupBox2->setEnabled(true);
    updateOkButton();
}

void cRunMapDialog::setRunBoxes(int32_t type) {
    // Example: a process window implies waiting, so Wait is checked and locked; file types lock
    // both boxes; RUN_WAIT checks Wait and leaves it usable.
    const bool window = type == RUNCMD_PROCESS_WINDOW;
    const bool file = type >= RUNCMD_CHANGE_DIR && type <= RUNCMD_DELETE;
    ui->cbProcWnd->setChecked(window);
    ui->cbProcWnd->setEnabled(!file);
    ui->cbWait->setChecked(window || type == RUNCMD_RUN_WAIT);
    ui->cbWait->setEnabled(!file && !window);
}

void cRunMapDialog::exec_on_selectCommand(int row) {
    // Setting the fields by code emits textChanged; the flag makes those slots ignore it so the
    // command is not rewritten.
    m_filling = true;
    ui->txtCmds->clear();
    ui->txtParms->clear();
    ui->txtFiles->clear();
    ui->cbEnsurePost->setChecked(false);
    ui->cbProcWnd->setChecked(false);
    RunConfig* config = currentConfig();
    const RunCommand* command =
        config && row >= 0 && row < config->Commands.size() ? config->Commands[row].get() : nullptr;
    if (command) {
        ui->groupBox->setEnabled(true);
        ui->txtCmds->setText(commandTitle(*command));
        ui->txtParms->setText(commandParameters(*command));
        ui->txtFiles->setText(command->FileCheck);
        ui->cbEnsurePost->setChecked(command->Flags & RUNCMD_CHECK_FILE);
        setRunBoxes(command->Type);
        ui->btnUpCmd->setEnabled(row > 0);
        // Disables Down on the last row.
        ui->btnDownCmd->setEnabled(row < config->Commands.size() - 1);
    } else {
        ui->groupBox->setEnabled(false);
        ui->btnUpCmd->setEnabled(false);
        ui->btnDownCmd->setEnabled(false);
    }
    updateOkButton();
    m_filling = false;
}

void cRunMapDialog::exec_on_changeCmds() {
    RunCommand* command = currentCommand();
    if (!command || m_filling) return;
    const QString text = ui->txtCmds->text();
    // Example: typing "Copy File" with parameters "a b" gives Type 3, Prog "a" and Args "b".
    const int32_t special = m_specialNames.typeOf(text);
    if (special >= 0) {
        command->Type = special;
        if (special == RUNCMD_COPY || special == RUNCMD_RENAME) {
            parseSourceDestination(ui->txtParms->text(), &command->Prog, &command->Args);
        } else {
            command->Prog.clear();
            command->Args = ui->txtParms->text();
        }
        ui->cbProcWnd->setEnabled(false);
        ui->cbWait->setEnabled(false);
    } else {
        // Leaving a special type falls back to a program type taken from the two boxes. The
        // Command field is emptied under m_filling, so the cleared text is not taken as a program
        // name.
        if (command->Type >= RUNCMD_CHANGE_DIR && command->Type <= RUNCMD_DELETE) {
            command->Type = ui->cbProcWnd->isChecked() ? RUNCMD_PROCESS_WINDOW
                            : ui->cbWait->isChecked()  ? RUNCMD_RUN_WAIT
                                                       : RUNCMD_RUN;
            command->Prog.clear();
            command->Args = ui->txtParms->text();
            ui->cbProcWnd->setEnabled(true);
            m_filling = true;
            ui->txtCmds->clear();
            m_filling = false;
        } else {
            command->Prog = text;
        }
        // Wait is usable for every program type except the process window, which always waits.
        ui->cbWait->setEnabled(command->Type != RUNCMD_PROCESS_WINDOW);
    }
    refreshRow();
}

void cRunMapDialog::parseSourceDestination(const QString& text, QString* source, QString* destination) {
    // Example: "\"a b\" c" gives source "\"a b\"" with its quotes and destination "c"; "x y z"
    // gives "x" and "y z". Text with no separator after the first word, such as "x", does not
    // match.
    static const QRegularExpression re(QStringLiteral("^[\\s]*(\\\"[^\\\"]*\\\"|[^\\s\\\"]*)[\\s\\\"](.*)$"));
    const QRegularExpressionMatch m = re.match(text);
    if (m.hasMatch()) {
        *source = m.captured(1);
        *destination = m.captured(2);
    } else {
        *source = text;
        destination->clear();
    }
}

void cRunMapDialog::exec_on_changeParms() {
    RunCommand* command = currentCommand();
    if (!command || m_filling) return;
    // The same split as exec_on_changeCmds, so the row keeps showing "source destination".
    if (command->Type == RUNCMD_COPY || command->Type == RUNCMD_RENAME)
        parseSourceDestination(ui->txtParms->text(), &command->Prog, &command->Args);
    else
        command->Args = ui->txtParms->text();
    refreshRow();
}

void cRunMapDialog::exec_on_changeFiles() {
    RunCommand* command = currentCommand();
    if (!command || m_filling) return;
    command->FileCheck = ui->txtFiles->text();
}

void cRunMapDialog::exec_on_checkFile() {
    RunCommand* command = currentCommand();
    if (!command || m_filling) return;
    // Only RUNCMD_CHECK_FILE changes; the other bits stay as they are.
    command->Flags = ui->cbEnsurePost->isChecked() ? command->Flags | RUNCMD_CHECK_FILE
                                                   : command->Flags & ~RUNCMD_CHECK_FILE;
}

void cRunMapDialog::exec_on_useProcWnd() {
    RunCommand* command = currentCommand();
    if (!command || m_filling) return;
    const bool window = ui->cbProcWnd->isChecked();
    // Example: RUN_WAIT with the box checked becomes PROCESS_WINDOW; unchecking it returns
    // RUN_WAIT when Wait is checked. File types are left as they are.
    if ((command->Type == RUNCMD_RUN || command->Type == RUNCMD_RUN_WAIT) && window) {
        command->Type = RUNCMD_PROCESS_WINDOW;
        ui->cbWait->setEnabled(false);
    } else if (command->Type == RUNCMD_PROCESS_WINDOW && !window) {
        command->Type = ui->cbWait->isChecked() ? RUNCMD_RUN_WAIT : RUNCMD_RUN;
        ui->cbWait->setEnabled(true);
    }
}

void cRunMapDialog::exec_on_waitTermination() {
    RunCommand* command = currentCommand();
    if (!command || m_filling) return;
    const bool wait = ui->cbWait->isChecked();
    // Only RUN and RUN_WAIT switch; a process window command keeps its type.
    if (command->Type == RUNCMD_RUN && wait)
        command->Type = RUNCMD_RUN_WAIT;
    else if (command->Type == RUNCMD_RUN_WAIT && !wait)
        command->Type = RUNCMD_RUN;
}

// itemChanged also fires on the setText in refreshRow; since only the ENABLED bit is copied from
// the check state, such calls leave Flags unchanged.
void cRunMapDialog::exec_on_modifyCommand(QListWidgetItem* item) {
    RunConfig* config = currentConfig();
    const int row = item ? ui->lstCmd->row(item) : -1;
    if (!config || row < 0 || row >= config->Commands.size()) return;
    RunCommand& command = *config->Commands[row];
    command.Flags =
        item->checkState() == Qt::Checked ? command.Flags | RUNCMD_ENABLED : command.Flags & ~RUNCMD_ENABLED;
}

void cRunMapDialog::exec_on_newCommand() {
    RunConfig* config = currentConfig();
    if (!config) return;
    // The new command is a program with Type RUN, enabled and empty, matching the checked, empty
    // item below.
    config->Commands.append(std::make_shared<RunCommand>());
    auto* item = new QListWidgetItem;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    ui->lstCmd->addItem(item);
    // Selecting the new row emits currentRowChanged, which fills the fields for it.
    ui->lstCmd->setCurrentRow(ui->lstCmd->count() - 1);
}

void cRunMapDialog::exec_on_removeCommand() {
    RunConfig* config = currentConfig();
    RunCommand* command = currentCommand();
    if (!config || !command) return;
    const int row = ui->lstCmd->currentRow();
    const QString text = tr("Are you sure to remove the command #%1?\n\n%2 %3")
                             .arg(row + 1)
                             .arg(commandLabel(*command), commandParameters(*command));
    if (Prompt_Question(App_DialogParent(this), PromptIcon::Warning, text,
                        PromptButton::Yes | PromptButton::No) != PromptButton::Yes)
        return;
    // The command and its item are removed at the same row, so list rows keep matching Commands
    // indexes.
    config->Commands.removeAt(row);
    delete ui->lstCmd->takeItem(row);
    // Selects the previous row, else the new first row, else none. Example: removing row 0 of 3
    // selects row 0, the former row 1.
    ui->lstCmd->setCurrentRow(row > 0 ? row - 1 : (ui->lstCmd->count() ? 0 : -1));
    // Called directly because the row number may stay the same, in which case no currentRowChanged
    // arrives to refresh the fields.
    exec_on_selectCommand(ui->lstCmd->currentRow());
}

void cRunMapDialog::exec_on_upCommand() {
    RunConfig* config = currentConfig();
    const int row = ui->lstCmd->currentRow();
    if (!config || !currentCommand() || row <= 0) return;
    // The command and its item move together so that rows and indexes stay aligned; the new
    // current row refreshes the fields and the Up and Down buttons.
    config->Commands.swapItemsAt(row, row - 1);
    QListWidgetItem* item = ui->lstCmd->takeItem(row);
    ui->lstCmd->insertItem(row - 1, item);
    ui->lstCmd->setCurrentRow(row - 1);
}

void cRunMapDialog::exec_on_downCommand() {
    RunConfig* config = currentConfig();
    const int row = ui->lstCmd->currentRow();
    // The last row, or no selection, cannot move down.
    if (!config || !currentCommand() || row >= config->Commands.size() - 1) return;
    config->Commands.swapItemsAt(row, row + 1);
    QListWidgetItem* item = ui->lstCmd->takeItem(row);
    ui->lstCmd->insertItem(row + 1, item);
    ui->lstCmd->setCurrentRow(row + 1);
}
