/*
 * Shows the program's settings on tabbed pages and stores them back on Apply or OK. Most check
 * boxes and value controls are driven by tables that pair a form control's object name with a
 * MainSettings member, so loadSettings and commitSettings walk the same tables in both directions.
 * Game configurations are edited on a copy of the live manager, and applyGameConfigs must accept
 * that copy before commitSettings runs. commitSettings reports whether a change takes effect only
 * after a restart, and OK then tells the user.
 */
#include "dialogs/application/PreferencesDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <algorithm>
#include <cmath>

#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "core/Prompt.h"
#include "core/System.h"
#include "document/UndoHistory.h"
#include "gamedata/GameConfig.h"
#include "gamedata/MapProfile.h"
#include "kstdlib/kutil.h"
#include "dialogs/application/DialogHost.h"
#include "views/ChildWindow.h"

// Q_INIT_RESOURCE may not be used inside a namespace, so it sits in its own plain function. The
// constructor calls it so that the ":/qrc/" icons resolve.
static void initPreferencesResources() {
    Q_INIT_RESOURCE(preferences);
}

namespace {

using S = MainSettings;

// Check boxes that show their setting as it is, in the order of their pages.
struct CheckSetting {
    const char* control;
    // A pointer to member lets one table both read and write the setting; control must be the
    // object name of a check box in the form.
    bool S::*member;
};
// Rows with "cb" control names are looked up by exact object name; a row listed twice is simply
// read and written twice.
constexpr CheckSetting kGeneralChecks[] = {
    {"cbIndependentWindows", &S::IndependentWindows},
    {"cbCreateDefaultWindows", &S::CreateDefaultWindows},
    {"cbNoPrecache", &S::NoPrecache},
    {"cbTransformAngles", &S::TransformAngles},
    {"cbDontSnapPrimitivePoints", &S::DontSnapPrimitivePoints},
    {"cbStretchArches", &S::StretchArches},
    {"cbRestoreCutObjects", &S::RestoreCutObjects},
    {"cbPreciseModelSelection", &S::PreciseModelSelection},
    {"cbModelAltScale", &S::ModelAltScale},
    {"cbClearSelectionOnEscape", &S::ClearSelectionOnEscape},
    {"cbLoadFromArchives", &S::LoadFromArchives},
    {"cbSnapOnMove", &S::SnapOnMove},
    {"cbKeepIntConnections", &S::KeepInternalConnections},
};
constexpr CheckSetting k2DChecks[] = {
    {"cbCrosshairCursor", &S::CrosshairCursor},
    {"cbDefaultFixedDegreeRotation", &S::DefaultFixedDegreeRotation},
    {"cbEnableScrollbars", &S::EnableScrollbars},
    {"cbDrawVertices", &S::DrawVertices},
    {"cbCenterOnCamera", &S::CenterOnCamera},
    {"cbUseVisgroupColors", &S::UseVisgroupColors},
    {"cbReorientPrimitives", &S::ReorientPrimitives},
    {"cbSelectAuto", &S::SelectAuto},
    {"cbSelectByHandles", &S::SelectByHandles},
    {"cbDrawCamera", &S::DrawCamera},
    {"cbKeepCloneVisGroup", &S::KeepCloneVisGroup},
    {"cbDrawSizingInfo", &S::DrawSizingInfo},
    {"cbDrawModels", &S::DrawModels},
    {"cbArrowKeyNudge", &S::ArrowKeyNudge},
    {"cbHideSmallGrid", &S::HideSmallGrid},
    {"cbGridHighlight", &S::GridHighlight},
    {"cbDottedGrid", &S::DottedGrid},
};
constexpr CheckSetting k3DChecks[] = {
    {"cbTransparency", &S::Transparency},
    {"cbAnimateModels", &S::AnimateModels},
    {"cbEnergySavingMode", &S::EnergySavingMode},
    {"cbAnimateTextures", &S::AnimateShaders},
    {"cbLimitFPS", &S::LimitFPS},
    {"cbMouselook", &S::Mouselook},
    {"cbMouseReverseY", &S::MouseReverseY},
    {"cbTabletPenInput", &S::TabletPenInput},
};
constexpr CheckSetting kMiscChecks[] = {
    {"cbBackupFiles", &S::BackupFiles},
    {"cbAutosaveEnable", &S::AutosaveEnable},
    {"cbAutosaveOnChanges", &S::AutosaveOnChanges},
    {"cbAutosaveToCurrentDir", &S::AutosaveToCurrentDir},
    {"cbAutosaveBeep", &S::AutosaveBeep},
    {"cbAutoUpdateCheck", &S::AutoUpdateCheck},
};

// Spin boxes and sliders holding an int setting; MaxWorldSize and UndoLevels have their own rules.
struct ValueSetting {
    const char* control;
    // Read and written through the widget's "value" property, which sliders and spin boxes both
    // have.
    int32_t S::*member;
};
constexpr ValueSetting kValues[] = {
    {"sbFixedDegreeRotation", &S::FixedDegreeRotation},
    {"slBackClip", &S::BackClip},
    {"slModelRenderDistance", &S::ModelRenderDistance},
    {"slSensitivity", &S::Sensitivity},
    {"slForwardSpeed", &S::ForwardSpeed},
    {"slTimeToTopSpeed", &S::TimeToTopSpeed},
    {"slCameraFOV", &S::CameraFOV},
    {"sAutosaveDelay", &S::AutosaveDelay},
    {"sAutosaveLimit", &S::AutosaveLimit},
};

// Texture settings derived from the quality level 1..5.
struct TextureQualityLevel {
    bool compression;
    bool halfSize;
    int32_t minHalfSizeDims;
};
// Indexed by quality minus 1: level 3 gives no compression, half-size textures and a minimum of
// 64.
constexpr TextureQualityLevel kTextureQuality[] = {
    {true, true, 64}, {true, true, 128}, {false, true, 64}, {false, true, 128}, {false, false, 128},
};

// Appended to the window title and named in the restart notice.
const QString kAppName = QStringLiteral("Z.A.R.V.");

// The texture format box's entries by their value 1..3.
const char* const kTextureFormatNames[] = {QT_TRANSLATE_NOOP("cPreferencesDialog", "Packages"),
                                           QT_TRANSLATE_NOOP("cPreferencesDialog", "External"),
                                           QT_TRANSLATE_NOOP("cPreferencesDialog", "All")};

// A leading slash or a drive letter such as "C:" makes a path absolute; "maps/a.map" and "\maps"
// are not absolute.
bool isAbsolutePath(const QString& path) {
    return path.startsWith(QLatin1Char('/')) || (path.size() > 1 && path[1] == QLatin1Char(':'));
}

} // namespace

QCustomTableWidgetItem::~QCustomTableWidgetItem() = default;

// Each slider paired with the label showing its number.
QList<std::pair<QSlider*, QLabel*>> cPreferencesDialog::valueLabels() const {
    return {{slBackClip, label_6},
            {slModelRenderDistance, label_31},
            {slSensitivity, label_8},
            {slForwardSpeed, label_9},
            {slCameraFOV, label_44}};
}

void cPreferencesDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The form's texts put back its placeholders in the value labels and the ramp time.
        retranslateUi(this);
        // The retranslated title has lost the appended program name, so the name is appended
        // again.
        setWindowTitle(windowTitle() + kAppName);
        for (auto [slider, label] : valueLabels())
            label->setNum(slider->value());
        exec_on_timeToTopSpeedChange(slTimeToTopSpeed->value());
        // Items are matched by their stored value 1..3, because sorting by text has moved them out
        // of that order.
        for (int i = 0; i < cbTexFmt->count(); ++i) {
            const int format = cbTexFmt->itemData(i).toInt();
            if (format >= 1 && format <= 3) cbTexFmt->setItemText(i, tr(kTextureFormatNames[format - 1]));
        }
    }
    QDialog::changeEvent(event);
}

cPreferencesDialog::cPreferencesDialog(int page, QWidget* parent) : QDialog(parent) {
    initPreferencesResources();
    setupUi(this);
    // The value labels follow their sliders (QLabel::setNum is overloaded, so not in the form).
    for (auto [slider, label] : valueLabels())
        connect(slider, &QSlider::valueChanged, label, qOverload<int>(&QLabel::setNum));
    // The size the form was laid out with becomes fixed.
    setFixedSize(size());
    setWindowTitle(windowTitle() + kAppName);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/qrc/cog.png")));

    // page chooses the first tab widget's page; the second tab widget always starts on its first
    // page.
    tabWidget->setCurrentIndex(page);
    tabWidget2->setCurrentIndex(0);
    fillingClassLists = loadingConfig = restartRequired = false;

    const int widths =
        lstTextures->columnWidth(0) + lstTextures->columnWidth(1) + lstTextures->columnWidth(2);
    lstTextures->setColumnWidth(1, 50);
    lstTextures->setColumnWidth(2, 70);
    // Columns 1 and 2 get 50 and 70 pixels and column 0 gets the rest of the three columns' total:
    // a total of 400 leaves 280.
    lstTextures->setColumnWidth(0, widths - 120);
    btnTexDown->setIcon(QIcon(QStringLiteral(":/qrc/down0.png")));
    btnTexUp->setIcon(QIcon(QStringLiteral(":/qrc/up0.png")));
    cbTexFmt->clear();
    for (int format = 1; format <= 3; ++format)
        cbTexFmt->addItem(tr(kTextureFormatNames[format - 1]), format);
    // Sorted by translated text; each item keeps its format value as data.
    cbTexFmt->model()->sort(0);
    for (QComboBox* box : {cbDefaultPoint, cbDefaultSolid}) {
        auto* proxy = new QSortFilterProxyModel(box);
        proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
        proxy->setSourceModel(box->model());
        // QComboBox::setModel deletes an old model the box owns. The source model is therefore
        // moved under the proxy first, and it then lives as long as the proxy.
        box->model()->setParent(proxy);
        box->setModel(proxy);
    }

    // The configurations are edited on a copy of the program's, which takes them on Apply.
    const GameConfigManager* live = GameCfg_Manager();
    // Without a live manager, the copy starts empty.
    workingConfigs =
        live ? std::make_unique<GameConfigManager>(*live) : std::make_unique<GameConfigManager>();
    GameConfig* current = nullptr;
    // The copy's current entry is the one with the live current's title, else its first entry,
    // else none.
    if (live && live->current) current = GameCfg_FindConfig(workingConfigs.get(), live->current->Title);
    if (!current && !workingConfigs->configs.isEmpty()) current = workingConfigs->configs.first();
    GameCfg_Select(workingConfigs.get(), current);
    // Each copied configuration is paired by index with the title of the live configuration at the
    // same position.
    for (qsizetype i = 0; live && i < workingConfigs->configs.size() && i < live->configs.size(); ++i)
        m_liveTitles.insert(workingConfigs->configs[i], live->configs[i]->Title);

    // Ten sizes: 1, 2, 4 up to 512.
    for (int size = 1; size <= 512; size *= 2)
        coGridSize->addItem(QString::number(size));
    // Zero or text would make the grid divide by zero.
    txtGridHighlight->setValidator(new QIntValidator(1, 999999, txtGridHighlight));
    connect(slTimeToTopSpeed, &QSlider::valueChanged, this,
            &cPreferencesDialog::exec_on_timeToTopSpeedChange);

    // Values are loaded after the slider-label and ramp-time connections, so those texts fill in.
    // They are loaded before the connections below, so loading fires none of those slots.
    loadSettings();
    fillConfigList();
    // The config box is connected only afterwards, so this explicit call is the one that shows the
    // first configuration.
    exec_on_configChanged();
    // Without configurations, the whole group is disabled.
    gameCfgGroupBox->setEnabled(cbConfig->count() > 0);

    connect(sWorldSize, &QSpinBox::valueChanged, this, &cPreferencesDialog::exec_on_worldSizeChange);
    connect(cbConfig, &QComboBox::currentIndexChanged, this, &cPreferencesDialog::exec_on_configChanged);
    connect(btnConfigEdit, &QPushButton::clicked, this, &cPreferencesDialog::exec_on_editConfig);
    connect(btnFgdAdd, &QPushButton::clicked, this, &cPreferencesDialog::exec_on_addFGD);
    connect(btnFgdEdit, &QPushButton::clicked, this, &cPreferencesDialog::exec_on_editFGD);
    connect(btnFgdRemove, &QPushButton::clicked, this, &cPreferencesDialog::exec_on_removeFGD);
    connect(cbTexFmt, &QComboBox::currentIndexChanged, this,
            &cPreferencesDialog::exec_on_textureFormatChanged);
    connect(cbMapType, &QComboBox::currentIndexChanged, this, &cPreferencesDialog::exec_on_mapProfileChanged);
    connect(cbDefaultPoint, &QComboBox::currentIndexChanged, this,
            &cPreferencesDialog::exec_on_defaultPointChanged);
    connect(cbDefaultSolid, &QComboBox::currentIndexChanged, this,
            &cPreferencesDialog::exec_on_defaultSolidChanged);
    const struct {
        QLineEdit* edit;
        QPushButton* browse;
        void (cPreferencesDialog::*changed)();
        void (cPreferencesDialog::*browsed)();
    } kPathRows[] = {
        {txtGameExe, btnGameExe, &cPreferencesDialog::exec_on_gameExecutableChanged,
         &cPreferencesDialog::exec_on_browseForGameExecutable},
        {txtGameBasedir, btnGameBasedir, &cPreferencesDialog::exec_on_gameBasedirChanged,
         &cPreferencesDialog::exec_on_browseForGameBasedir},
        {txtGameModdir, btnGameModdir, &cPreferencesDialog::exec_on_gameModdirChanged,
         &cPreferencesDialog::exec_on_browseForGameModdir},
        {txtMapSrcDir, btnMapSrcDir, &cPreferencesDialog::exec_on_mapSrcDirChanged,
         &cPreferencesDialog::exec_on_browseForMapSrcDir},
        {txtModelViewer, btnModelViewer, &cPreferencesDialog::exec_on_modelViewerChanged,
         &cPreferencesDialog::exec_on_browseForModelViewer},
        {txtMaptoolCSG, btnMaptoolCSG, &cPreferencesDialog::exec_on_toolCSGChanged,
         &cPreferencesDialog::exec_on_browseForToolCSG},
        {txtMaptoolBSP, btnMaptoolBSP, &cPreferencesDialog::exec_on_toolBSPChanged,
         &cPreferencesDialog::exec_on_browseForToolBSP},
        {txtMaptoolVIS, btnMaptoolVIS, &cPreferencesDialog::exec_on_toolVISChanged,
         &cPreferencesDialog::exec_on_browseForToolVIS},
        {txtMaptoolLIGHT, btnMaptoolLIGHT, &cPreferencesDialog::exec_on_toolLIGHTChanged,
         &cPreferencesDialog::exec_on_browseForToolLIGHT},
    };
    // Finishing an edit in a path box runs its row's change slot, and clicking the row's browse
    // button runs its browse slot.
    for (const auto& row : kPathRows) {
        connect(row.edit, &QLineEdit::editingFinished, this, row.changed);
        connect(row.browse, &QPushButton::clicked, this, row.browsed);
    }
    connect(btnTexAddFile, &QPushButton::clicked, this, &cPreferencesDialog::exec_on_textureAddFiles);
    connect(btnTexAddDir, &QPushButton::clicked, this, &cPreferencesDialog::exec_on_textureAddDirectory);
    connect(btnTexRemove, &QPushButton::clicked, this, &cPreferencesDialog::exec_on_textureRemove);
    connect(txtPalette, &QLineEdit::editingFinished, this, &cPreferencesDialog::exec_on_paletteChanged);
    connect(btnPalette, &QPushButton::clicked, this, &cPreferencesDialog::exec_on_browseForPalette);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &cPreferencesDialog::exec_on_buttonClick);
    connect(btnTexUp, &QToolButton::clicked, this, &cPreferencesDialog::exec_on_textureMoveUp);
    connect(btnTexDown, &QToolButton::clicked, this, &cPreferencesDialog::exec_on_textureMoveDown);
    connect(slTextureBrightness, &QSlider::valueChanged, this,
            &cPreferencesDialog::exec_on_textureBrightnessChanged);
    connect(sTexScale, &QDoubleSpinBox::valueChanged, this,
            &cPreferencesDialog::exec_on_textureDefaultScaleChanged);
    connect(cbCfgEnable, &QCheckBox::toggled, this, &cPreferencesDialog::exec_on_enableChanged);
    connect(btnAutosaveDir, &QPushButton::clicked, this, &cPreferencesDialog::exec_on_browseForAutosaveDir);
}

cPreferencesDialog::~cPreferencesDialog() {
    workingConfigs.reset();
}

void cPreferencesDialog::loadSettings() {
    const MainSettings& s = Sys_Settings();
    const auto setChecks = [this, &s](const auto& table) {
        for (const CheckSetting& row : table)
            findChild<QCheckBox*>(QLatin1String(row.control))->setChecked(s.*row.member);
    };
    setChecks(kGeneralChecks);
    sWorldSize->setValue(s.MaxWorldSize);
    // The form shows large icons while the setting stores small ones, so the value is inverted in
    // both directions.
    cbLargeToolIcons->setChecked(!s.SmallToolIcons);
    sUndoLevels->setValue(s.UndoLevels);
    slTextureQuality->setValue(s.TextureQuality);
    setChecks(k2DChecks);
    // A stored size missing from the list gives index -1 and shows no item.
    coGridSize->setCurrentIndex(coGridSize->findText(QString::number(s.GridDefaultSize), Qt::MatchExactly));
    txtGridHighlight->setText(QString::number(s.GridHighlightStep));
    cbTextureFilter->setChecked(s.TextureFilter > 0);
    cbMultisample->setChecked(s.Antialiasing);
    setChecks(k3DChecks);
    for (const ValueSetting& row : kValues)
        findChild<QWidget*>(QLatin1String(row.control))->setProperty("value", s.*row.member);
    setChecks(kMiscChecks);
    txtAutosaveDir->setText(s.AutosaveDir);
}

bool cPreferencesDialog::commitSettings() {
    // Without a program that keeps the preferences there is nothing to store them in.
    MainSettings* settings = Sys_MutableSettings();
    if (!settings) return false;
    MainSettings& s = *settings;
    // The old values are kept to decide, after storing, on a restart, the world-size flag and
    // freeing the undo pools.
    const int32_t oldWorldSize = s.MaxWorldSize;
    const int32_t oldUndoLevels = s.UndoLevels;
    const bool oldSmallIcons = s.SmallToolIcons;
    const bool oldArchives = s.LoadFromArchives;
    const auto storeChecks = [this, &s](const auto& table) {
        for (const CheckSetting& row : table)
            s.*row.member = findChild<QCheckBox*>(QLatin1String(row.control))->isChecked();
    };

    storeChecks(kGeneralChecks);
    s.SmallToolIcons = !cbLargeToolIcons->isChecked();
    // At least 1024, rounded up to a multiple of 4: 1025 becomes 1028 and 500 becomes 1024.
    s.MaxWorldSize = (std::max(sWorldSize->value(), 1024) + 3) & ~3;
    s.UndoLevels = std::max(sUndoLevels->value(), 5);
    // Changing archive loading or icon size needs a restart, as does a restart flag the dialog
    // already set.
    bool restart = restartRequired || s.LoadFromArchives != oldArchives || s.SmallToolIcons != oldSmallIcons;
    if (slTextureQuality->value() != s.TextureQuality) {
        s.TextureQuality = slTextureQuality->value();
        // The level is clamped to 1..5 before indexing: quality 2 gives compression, half-size
        // textures and a minimum of 128.
        const TextureQualityLevel& level = kTextureQuality[std::clamp(s.TextureQuality, 1, 5) - 1];
        s.TextureCompression = level.compression;
        s.HalfSizeTextures = level.halfSize;
        s.MinHalfSizeTextureDims = level.minHalfSizeDims;
        restart = true;
    }

    storeChecks(k2DChecks);
    // A size the list does not hold shows no item: keep the stored one.
    if (coGridSize->currentIndex() >= 0) s.GridDefaultSize = coGridSize->currentText().toInt();
    // Text the validator rejects keeps the stored step.
    if (txtGridHighlight->hasAcceptableInput()) s.GridHighlightStep = txtGridHighlight->text().toInt();

    s.TextureFilter = cbTextureFilter->isChecked() ? 1 : 0;
    storeChecks(k3DChecks);
    if (cbMultisample->isChecked() != s.Antialiasing) {
        s.Antialiasing = cbMultisample->isChecked();
        // Only turning antialiasing on asks for a restart; turning it off does not.
        if (s.Antialiasing) restart = true;
    }
    for (const ValueSetting& row : kValues)
        s.*row.member = findChild<QWidget*>(QLatin1String(row.control))->property("value").toInt();

    storeChecks(kMiscChecks);
    s.AutosaveDir = txtAutosaveDir->text();

    // The host puts the stored preferences into effect and is told whether the world size changed.
    if (DialogHost* host = Dialog_Host()) host->applyPreferences(s.MaxWorldSize != oldWorldSize);
    // Fewer undo levels than before frees the undo pools.
    if (oldUndoLevels > s.UndoLevels) Undo_FreePools();
    return restart;
}

void cPreferencesDialog::exec_on_buttonClick(QAbstractButton* button) {
    // Apply stores the settings only when the game configurations were taken, and it shows no
    // restart note. OK stays open when they were not taken. Cancel drops whatever was not already
    // applied.
    switch (buttonBox->standardButton(button)) {
    case QDialogButtonBox::Apply:
        if (applyGameConfigs()) commitSettings();
        break;
    case QDialogButtonBox::Cancel:
        reject();
        break;
    case QDialogButtonBox::Ok:
        if (!applyGameConfigs()) return;
        if (commitSettings())
            Prompt_Message(this, PromptIcon::Information,
                           tr("Some changes you made will take effect upon restarting %1.").arg(kAppName));
        accept();
        break;
    default:
        break;
    }
}

void cPreferencesDialog::exec_on_worldSizeChange(int value) {
    // A power of two sets the step to half its value, so one step up from 8192 gives 12288. Any
    // other value is replaced by K_BestPowerOf2 of twice it, bounded by the box's maximum, and
    // that new value runs this slot again.
    if (K_IsPowerOf2(value))
        sWorldSize->setSingleStep(value / 2);
    else
        sWorldSize->setValue(int(K_BestPowerOf2(unsigned(value) * 2, unsigned(sWorldSize->maximum()))));
}

void cPreferencesDialog::exec_on_timeToTopSpeedChange(int value) {
    // Milliseconds are shown as seconds with two decimals: 1500 shows "1.50".
    txtTimeToTopSpeed->setText(QString::number(value * 0.001, 'f', 2));
}

void cPreferencesDialog::exec_on_browseForAutosaveDir() {
    const QString folder = Prompt_GetExistingDirectory(this, QString(), txtAutosaveDir->text());
    // Cancelling returns an empty folder, which keeps the current text.
    if (!folder.isEmpty()) txtAutosaveDir->setText(folder);
}

QString cPreferencesDialog::relativeGamePath(const QString& path) const {
    const QString base = txtGameBasedir->text();
    if (path.isEmpty() || base.isEmpty() || !isAbsolutePath(path)) return path;
    // The root is the canonical parent of the base directory. It is empty when that parent does
    // not exist, which leaves the path as given.
    const QString root = QFileInfo(base + QStringLiteral("/..")).canonicalFilePath();
    if (root.isEmpty() || path.size() <= root.size()) return path;
    // Example: base "C:/Games/valve" gives root "C:/Games", and "C:/games/valve/maps/a.map"
    // becomes "valve/maps/a.map", because the prefix is compared case-insensitively.
    if (!path.startsWith(root, Qt::CaseInsensitive)) return path;
    const QChar separator = path[root.size()];
    // A separator must follow the root, so "C:/GamesOld/a.map" is not taken to lie under
    // "C:/Games".
    if (separator != QLatin1Char('/') && separator != QLatin1Char('\\')) return path;
    return path.mid(root.size() + 1);
}

QString cPreferencesDialog::absoluteGamePath(const QString& path) const {
    return absoluteGamePathIn(txtGameBasedir->text(), path);
}

QString cPreferencesDialog::absoluteGamePathIn(const QString& basedir, const QString& path) {
    // Empty and absolute paths are returned unchanged. Relative ones are joined to the canonical
    // parent of the base directory, which undoes relativeGamePath.
    if (path.isEmpty() || isAbsolutePath(path)) return path;
    return QFileInfo(basedir + QStringLiteral("/..")).canonicalFilePath() + QLatin1Char('/') + path;
}
