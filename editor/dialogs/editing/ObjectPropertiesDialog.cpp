// The dialog's form, page modes, loading, the key/value table and the yaw box.
#include "dialogs/editing/ObjectPropertiesDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSoundEffect>
#include <QTableWidget>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/NumberText.h"
#include "core/SysHost.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "dialogs/application/CustomAngleBox.h"
#include "dialogs/application/NamedDialogs.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/SelectionSummary.h"
#include "document/UndoHistory.h"
#include "gamedata/EntityClass.h"
#include "gamedata/GameConfig.h"
#include "gamedata/GameData.h"
#include "gamedata/MapProfile.h"
#include "gamedata/PluginInterface.h"
#include "map/EPair.h"
#include "map/MapEntity.h"
#include "core/MainSettings.h"
#include "dialogs/application/DialogHost.h"
#include "document/SelectionBox.h"
#include "ui_ObjectPropertiesDialog.h"

namespace {

// Sees the shortcuts the application delivers to commands while the dialog lives; the dialog
// is told before the command's handler runs.
class cCommandWatch final : public QObject {
public:
    // The filter is a child of the dialog, so it is deleted with it; the destructor also deletes
    // it before anything else, so commandRun is never called on a half-destroyed dialog.
    explicit cCommandWatch(cObjectPropertiesDialog* dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    // Always returns false, so every shortcut still reaches its action or QShortcut; the dialog
    // only hears of it first. Ambiguous shortcuts run no command, so they are passed over.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every event of the application passes here: the type is checked first.
        if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous() &&
            (qobject_cast<QAction*>(watched) || qobject_cast<QShortcut*>(watched)))
            m_dialog->commandRun();
        return false;
    }

private:
    cObjectPropertiesDialog* m_dialog;
};

// The yaw code of an entity: -1 straight up, -2 straight down, else the yaw in 0..359 when negative.
int angleCode(const EntityRecord* e) {
    // The angles are compared exactly: a pitch of -89.9 gives an ordinary yaw code, not -1.
    const float* a = e->angles;
    if (a[0] == -90 && a[1] == 0 && a[2] == 0) return -1;
    if (a[0] == 90 && a[1] == 0 && a[2] == 0) return -2;
    // int() truncates toward zero, so a yaw of 45.9 gives 45 and -0.5 gives 0.
    const int yaw = int(a[1]);
    // Negative yaws wrap into 0..359: -90 gives 359 - (89 % 360) = 270, -1 gives 359, and -360
    // gives 0. Positive yaws are returned unchanged, so 400 stays 400.
    return yaw < 0 ? 359 - ((-yaw - 1) % 360) : yaw;
}

} // namespace

// A fixed-size, always-on-top window whose title bar offers only a close button.
cObjectPropertiesDialog::cObjectPropertiesDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      ui(new Ui::cObjectPropertiesDialog) {
    ui->setupUi(this);
    // The fixed size is taken from the form's size right after setupUi.
    setFixedSize(size());
    setWindowIcon(QIcon(QStringLiteral(":/qrc/table.png")));
    // Return in an edit field finishes that edit; it must not press a button of the window.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    // Each pair of widgets is stacked on one spot, so which one the user sees depends only on
    // which of the pair is visible.
    ui->wSmartOff->move(ui->wSmartOn->pos());
    ui->cbParm->move(ui->txtParm->pos());
    ui->btnDecal->move(ui->txtParm->pos());
    ui->btnPlaySound->move(ui->btnPickColor->pos());
    // loadAngles and exec_on_setAngle read these two entries by index, so "Up" must stay at 0 and
    // "Down" at 1.
    ui->cbAngle->addItems({tr("Up"), tr("Down")});
    m_angleBox = new QCustomAngleBox(ui->classWidget);
    m_angleBox->setGeometry(QRect(QPoint(440, 18), QPoint(499, 67)));
    ui->epairTable->verticalHeader()->setDefaultSectionSize(15);
    // There are 24 flag boxes, one for each bit. The tooltip shows the bit's value (box 3 shows
    // 8), and whatsThis holds the index as text. Every state change goes to exec_on_setFlags.
    for (int i = 0; i < 24; ++i) {
        auto* box = new QCheckBox(ui->tab_2);
        box->setObjectName(QStringLiteral("chkFlag%1").arg(i));
        box->setToolTip(QString::number(1u << i));
        box->setWhatsThis(QString::number(i));
        m_flagBoxes[i] = box;
        connect(box, &QCheckBox::stateChanged, this, &cObjectPropertiesDialog::exec_on_setFlags);
    }
    // Flag boxes are created without geometry; their places come from the tab's width.
    layoutFlagBoxes();
    m_newKeyvalue = new cNewKeyvalueDialog(this);

    connect(ui->btnSmart, &QPushButton::clicked, this, &cObjectPropertiesDialog::exec_on_toggleSmartMode);
    connect(ui->btnHelp, &QPushButton::clicked, this, &cObjectPropertiesDialog::exec_on_showHelp);
    // A drag in the angle box writes into the combo's text, and that text change then reaches
    // exec_on_setAngle. Both widgets therefore end up in one place.
    connect(m_angleBox, &QCustomAngleBox::valueChanged, ui->cbAngle, &QComboBox::setEditText);
    connect(ui->cbAngle, &QComboBox::editTextChanged, this, &cObjectPropertiesDialog::exec_on_setAngle);
    connect(ui->cbClassList, &QComboBox::editTextChanged, this,
            &cObjectPropertiesDialog::exec_on_changeClass);
    // A class is committed when a list entry is chosen or when typing in the combo ends. Ordinary
    // text changes only preview it through exec_on_changeClass.
    connect(ui->cbClassList, &QComboBox::activated, this, &cObjectPropertiesDialog::exec_on_commitClass);
    // Only user typing sets this flag; text set by code does not. beginLoad clears it again.
    connect(ui->cbClassList->lineEdit(), &QLineEdit::textEdited, this, [this] { m_classTyped = true; });
    connect(ui->cbClassList->lineEdit(), &QLineEdit::editingFinished, this,
            &cObjectPropertiesDialog::exec_on_commitClass);
    connect(ui->epairTable, &QTableWidget::currentCellChanged, this,
            &cObjectPropertiesDialog::exec_on_selectKeyValue);
    // Both fields end an edit on editingFinished, and Return also commits the key, so a typed key
    // is not lost whichever way the edit ends.
    connect(ui->txtKey, &QLineEdit::textEdited, this, &cObjectPropertiesDialog::exec_on_modifyKey);
    connect(ui->txtKey, &QLineEdit::editingFinished, this, &cObjectPropertiesDialog::exec_on_keyEditFinished);
    connect(ui->txtValue, &QLineEdit::editingFinished, this,
            &cObjectPropertiesDialog::exec_on_keyEditFinished);
    connect(ui->txtKey, &QLineEdit::returnPressed, this, &cObjectPropertiesDialog::exec_on_commitKey);
    connect(ui->txtValue, &QLineEdit::returnPressed, this, &cObjectPropertiesDialog::exec_on_commitKey);
    // A key is renamed in the table itself, where the user sees which row changes.
    ui->epairTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // fillKeyValueTable blocks the table's signals while it builds rows, so only edits the user
    // makes in the table reach exec_on_renameKey.
    connect(ui->epairTable, &QTableWidget::itemChanged, this, &cObjectPropertiesDialog::exec_on_renameKey);
    connect(ui->txtValue, &QLineEdit::textEdited, this, &cObjectPropertiesDialog::exec_on_modifyValue);
    connect(ui->btnAdd, &QPushButton::clicked, this, &cObjectPropertiesDialog::exec_on_addKeyValue);
    connect(ui->btnDel, &QPushButton::clicked, this, &cObjectPropertiesDialog::exec_on_deleteKeyValue);
    connect(ui->txtParm, &QLineEdit::editingFinished, this,
            &cObjectPropertiesDialog::exec_on_modifySmartValue);
    connect(ui->cbParm, &QComboBox::editTextChanged, this,
            &cObjectPropertiesDialog::exec_on_modifySmartValue);
    connect(ui->btnPickColor, &QPushButton::clicked, this, &cObjectPropertiesDialog::exec_on_pickColor);
    connect(ui->btnPlaySound, &QPushButton::clicked, this, &cObjectPropertiesDialog::exec_on_playSound);
    connect(ui->btnDecal, &QPushButton::clicked, this, &cObjectPropertiesDialog::exec_on_pickDecal);
    connect(ui->btnBrowse, &QPushButton::clicked, this, &cObjectPropertiesDialog::exec_on_browseFile);
    connect(ui->btnCopy, &QPushButton::clicked, this, &cObjectPropertiesDialog::exec_on_copyEpairs);
    connect(ui->btnPaste, &QPushButton::clicked, this, &cObjectPropertiesDialog::exec_on_pasteEpairs);
    connect(ui->btnEditGroups, &QPushButton::clicked, this, &cObjectPropertiesDialog::exec_on_editVisGroups);
    connect(ui->lstVisGroups, &QListWidget::itemChanged, this,
            &cObjectPropertiesDialog::exec_on_modifyVisGroups);
    // Keystroke levels end when the focus moves on.
    for (QWidget* w : {static_cast<QWidget*>(ui->txtKey), static_cast<QWidget*>(ui->txtValue),
                       static_cast<QWidget*>(ui->cbAngle), static_cast<QWidget*>(ui->txtParm)})
        w->installEventFilter(this);
    // The add button is watched only for losing focus; see eventFilter.
    ui->btnAdd->installEventFilter(this);
    // The tooltip of a repeated key is made when asked for: it names the value the pairs hold then.
    ui->epairTable->viewport()->installEventFilter(this);
    m_commandWatch = new cCommandWatch(this);
    // The filter is installed on the application, so shortcuts fired from any window are seen
    // while the dialog exists.
    qApp->installEventFilter(m_commandWatch);
    // The dialog starts in raw key/value mode with no pages bound to entities.
    setSmart(false);
    setPages(0);
}

cObjectPropertiesDialog::~cObjectPropertiesDialog() {
    // The base destructor hides the window, and the focus leaving a field would reach the slots
    // of this part already destroyed.
    delete m_commandWatch;
    // Every signal from a child to this dialog is cut before the members it uses are freed.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    delete m_sound;
    // A temporary copy of a played sound, if one was made, is removed from disk.
    if (!m_soundCopy.isEmpty()) QFile::remove(m_soundCopy);
    delete ui;
}

void cObjectPropertiesDialog::layoutFlagBoxes() {
    // Three columns of eight boxes. With a tab 400 wide, w = (400 - 22) / 3 = 126. Box 9 then sits
    // in column 1, row 1, at x = 130 + 10 = 140 and y = 22 + 12 = 34.
    const int w = (ui->tabWidget->width() - 22) / 3;
    for (int i = 0; i < 24; ++i)
        m_flagBoxes[i]->setGeometry((i / 8) * (w + 4) + 10, (i % 8) * 22 + 12, w, 20);
}

// The program window's commands on Ctrl and function keys work here too (Ctrl+S saves); a field
// keeps the keys it edits with (Ctrl+Z, Ctrl+C in a text field: it takes them before this). Keys without Ctrl
// or Alt type, move and choose here, and F2 renames the table's key: no command of the window takes those.
bool cObjectPropertiesDialog::event(QEvent* event) {
    // Accepting ShortcutOverride makes Qt deliver the key to the focused widget as a key press
    // instead of matching it against shortcuts. Shift alone still counts as plain.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool function = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
        // F5 alone is a function key other than F2, so it falls through to QDialog and the
        // window's command still runs.
        if (plain && (!function || key->key() == Qt::Key_F2)) {
            event->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

// A window command run from the key or value field (Ctrl+S) takes the new key typed there with it,
// as Return would, before the command's own handler: the shortcut reaches the command's action
// first. A chord that runs no command, or one the field edits with, adds nothing.
void cObjectPropertiesDialog::commandRun() {
    QWidget* focus = QApplication::focusWidget();
    // Only the key and value fields carry a pending new key; a shortcut pressed with focus
    // elsewhere adds nothing.
    if (focus == ui->txtKey || focus == ui->txtValue) exec_on_commitKey();
}

bool cObjectPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
    // Three kinds of watched object are handled: the table's viewport (tooltips), the add button
    // (focus leaving it) and the edit fields (focus in and out).
    if (watched == ui->epairTable->viewport()) {
        if (event->type() != QEvent::ToolTip) return QDialog::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const QTableWidgetItem* item = ui->epairTable->itemAt(help->pos());
        const QTableWidgetItem* name = item ? ui->epairTable->item(item->row(), 0) : nullptr;
        // Column 0 holds the raw key bytes under Qt::UserRole; repeatedKeyTip returns empty text
        // for a key that is not repeated.
        const QString tip = name ? repeatedKeyTip(name->data(Qt::UserRole).toByteArray()) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, ui->epairTable->viewport(),
                               ui->epairTable->visualItemRect(item));
        // Returning true stops the table from showing its own tooltip over the computed one,
        // including when none should show.
        return true;
    }
    if (watched == ui->btnAdd) {
        // The add button took the focus but was not pressed (released off it): leaving it adds
        // the typed key, as leaving the fields would have.
        if (event->type() == QEvent::FocusOut) {
            QWidget* focus = QApplication::focusWidget();
            // If focus moved into the key or value field, the key is still being typed there, so
            // nothing is committed yet.
            if (focus != ui->txtKey && focus != ui->txtValue) exec_on_commitKey();
        }
        return QDialog::eventFilter(watched, event);
    }
    // Both gaining and losing focus close the open undo level, so the next keystroke in any of
    // these fields starts a new step.
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) endEdit();
    return QDialog::eventFilter(watched, event);
}

// ---- Binding and page modes ----------------------------------------------------------------------

void cObjectPropertiesDialog::setPages(int mode) {
    // The pending keystroke level is closed before the bound entities change, so later edits
    // cannot merge into it.
    endEdit();
    // A reload of the shown entities (an undo or redo of an edit made here) stays on its tab.
    m_keptPage = isVisible() ? ui->tabWidget->currentWidget() : nullptr;
    m_keptShown = std::exchange(m_shown, {});
    m_mode = mode;
    // All bindings are dropped here; the caller must load entities again, or the pages stay empty.
    m_head = nullptr;
    m_brushes = nullptr;
    m_property = nullptr;
    ui->tabWidget->clear();
    // Mode 0 shows the class tab with its "no properties" label. Mode 1 shows the class tab with
    // the class widgets, mode 2 only VisGroup, and mode 3 all three tabs.
    if (mode != 2) ui->tabWidget->addTab(ui->tab_1, tr("&Class Info"));
    if (mode == 3) ui->tabWidget->addTab(ui->tab_2, tr("&Flags"));
    if (mode == 2 || mode == 3) ui->tabWidget->addTab(ui->tab_3, tr("&VisGroup"));
    ui->classWidget->setVisible(mode == 1 || mode == 3);
    ui->lblNoProps->setVisible(mode == 0);
}

void cObjectPropertiesDialog::setDocument(MapDocument* document) {
    m_document = document;
    m_config = document ? document->gameConfig : nullptr;
    m_profile = nullptr;
    if (m_config && GameCfg_Manager())
        m_profile = GameCfg_FindProfile(GameCfg_Manager(), m_config->MapProfile.toUtf8().constData());
    // The profile's capability bits gate the sky key checks in isSkyKey.
    m_profileFlags = m_profile ? m_profile->capabilities : 0;
}

void cObjectPropertiesDialog::retranslate() {
    ui->retranslateUi(this);
    m_newKeyvalue->retranslate();
    {
        // The Up/Down entries are rebuilt in the new language with signals blocked, so clearing
        // the combo does not run exec_on_setAngle.
        const QSignalBlocker blocker(ui->cbAngle);
        ui->cbAngle->clear();
        ui->cbAngle->addItems({tr("Up"), tr("Down")});
    }
    // setPages clears the head and brush bindings, so they are saved first and restored
    // afterwards. The entities are then reloaded so every label and row is rebuilt in the new
    // language.
    EntityRecord* head = m_head;
    const bool single = m_single;
    BrushRecord* brushes = m_brushes;
    setPages(m_mode);
    m_brushes = brushes;
    if (head) single ? loadObject(head) : loadSelection(head);
}

void cObjectPropertiesDialog::reload() {
    if (!m_document || !m_document->world) return;
    MapWorld* world = m_document->world;
    // Selected entities win over brushes: entities give mode 3, brushes alone give mode 2, and
    // nothing selected gives mode 0.
    const int mode = world->selectedEntities ? 3 : world->selectedBrushes ? 2 : 0;
    setPages(mode);
    m_brushes = world->selectedBrushes;
    if (world->selectedEntities)
        loadSelection(world->selectedEntities);
    else if (mode == 2)
        updateVisGroups();
}

// The entities loaded are known by serial: a reload may come after they were freed.
void cObjectPropertiesDialog::noteLoaded() {
    // Serials, not pointers, are kept, so setPages and the next load can compare selections
    // without touching freed records.
    m_shown.clear();
    for (const EntityRecord* e : edited())
        m_shown.append(e->serial);
    // The bounds are recorded as loaded, so markModified can tell when an edit moved or resized
    // something.
    m_bounds = shownBounds();
    QWidget* page = std::exchange(m_keptPage, nullptr);
    // The kept tab comes back only if it still exists in the new mode and exactly the same
    // entities, in the same order, were loaded.
    if (page && ui->tabWidget->indexOf(page) >= 0 && m_shown == m_keptShown)
        ui->tabWidget->setCurrentWidget(page);
}

QList<float> cObjectPropertiesDialog::shownBounds() const {
    // There are six floats per entity in edited() order, so any change in one entity's box, or in
    // the list, makes the lists differ.
    QList<float> bounds;
    for (const EntityRecord* e : edited())
        bounds << e->mins[0] << e->mins[1] << e->mins[2] << e->maxs[0] << e->maxs[1] << e->maxs[2];
    return bounds;
}

QList<EntityRecord*> cObjectPropertiesDialog::edited() const {
    QList<EntityRecord*> list;
    // A single load yields only the head; otherwise the selection chain is followed through
    // selNext. The list is empty when nothing is bound.
    for (EntityRecord* e = m_head; e; e = m_single ? nullptr : e->selNext)
        list.append(e);
    return list;
}

UndoHistory* cObjectPropertiesDialog::history() const {
    return m_document ? m_document->undo : nullptr;
}

void cObjectPropertiesDialog::beginEdit(const char* name, const QString& field) {
    UndoHistory* h = history();
    if (!h) return;
    QString token;
    // The token ties a run of edits to one field, one table row and one set of entities. For field
    // "angle", row 2 and serials 7 and 9 it is "angle|2,7,9".
    if (!field.isEmpty()) {
        token = field + QLatin1Char('|') + QString::number(ui->epairTable->currentRow());
        for (EntityRecord* e : edited())
            token += QLatin1Char(',') + QString::number(e->serial);
    }
    // A new level is skipped only if the token matches, the level this dialog opened is still the
    // newest (nothing else was recorded since), and the name is the same. A run of keystrokes
    // therefore undoes as one step.
    if (!token.isEmpty() && token == m_editToken && m_editLevel && Undo_NewestLevel(h) == m_editLevel &&
        qstrcmp(m_editLevel->name, name) == 0)
        return;
    Undo_BeginLevel(h, name);
    // Each edited entity is saved as it is before the change that follows.
    for (EntityRecord* e : edited())
        Undo_SaveEntity(h, e, UndoList::ChangedEntities);
    Undo_EndLevel(h);
    // An edit without a field keeps no level, so the next edit can never merge into it.
    m_editLevel = token.isEmpty() ? nullptr : Undo_NewestLevel(h);
    m_editToken = token;
}

void cObjectPropertiesDialog::markModified() {
    if (!m_document) return;
    Project_SetModified(m_document);
    DialogHost* host = Dialog_Host();
    if (!host) return;
    // A class or name changed here changes what the status bar says of the selection.
    host->setStatusText(Map_SelectionSummaryText(m_document->world), 2);
    // An entity moved or resized (its origin, its class, its model): the selection box, its handles
    // and the size and position in the status bar follow it at once, as after a drag.
    QList<float> bounds = shownBounds();
    // Bounds are compared whole, so adding or dropping an entity also counts as a change.
    if (bounds != m_bounds) {
        m_bounds = std::move(bounds);
        host->selectionBoundsChanged(m_document);
    }
}

bool cObjectPropertiesDialog::smartMode() const {
    // Smart mode is read from the toggle button's checked state, which setSmart keeps in step with
    // the two panels.
    return ui->btnSmart->isChecked();
}

void cObjectPropertiesDialog::setSmart(bool on) {
    ui->btnSmart->setChecked(on);
    ui->wSmartOn->setVisible(on);
    ui->wSmartOff->setVisible(!on);
}

// ---- Key classes -----------------------------------------------------------------------------------

// The entity reads its keys without case: so do these checks.
bool cObjectPropertiesDialog::isSkyKey(EntityRecord* e, const QByteArray& key) const {
    // Only the world entity holds sky keys. The name of the first check comes from the entity's
    // own key table; the other two names are fixed. Each check is gated by its own profile
    // capability bit.
    if (!(e->flags & EntityFlag::World)) return false;
    if ((m_profileFlags & 0x8000) && sameKeyName(e->handle->keyName(KEY_SKYNAME), key)) return true;
    return (m_profileFlags & 0x10000) && (sameKeyName("skyaxis", key) || sameKeyName("skyrotate", key));
}

bool cObjectPropertiesDialog::isDrawableKey(EntityRecord* e, const QByteArray& key) const {
    // roles is indexed by modelKind; entry 0 is never read, because only kinds 1 to 5 index it.
    static const int roles[] = {
        -1, KEY_SPRITE_MODEL, KEY_TEXTURE, KEY_STUDIO_MODEL, KEY_PARTICLE_MODEL, KEY_INSTANCE_MODEL};
    const int kind = e->modelKind;
    // With modelKind 3, only the key named by KEY_STUDIO_MODEL counts. Other kinds fall through to
    // the check on all five names.
    if (kind >= 1 && kind <= 5) return sameKeyName(e->handle->keyName(roles[kind]), key);
    // Without a drawable yet, a key that names one makes it.
    for (int i = 1; i <= 5; ++i)
        if (sameKeyName(e->handle->keyName(roles[i]), key)) return true;
    return false;
}

void cObjectPropertiesDialog::refreshKey(EntityRecord* e, const QByteArray& key) {
    cMapEntity* m = e->handle;
    if (!m) return;
    // A key that names the drawable rebuilds the model; a sky key makes the entity read its sky
    // keys again. One key may do both.
    if (isDrawableKey(e, key)) m->rebuildModel(true);
    if (isSkyKey(e, key)) m->readSkyKeys();
}

// After any edit of the pairs the entity's fields are what its first pairs give: the game spawns
// it placed by the first origin pair, turned by the first of "angle" and the angles key, with the
// first flags pair (cMapEntity::readKeyFields). A held value the editor cannot take leaves the
// origin or the angles as they were.
void cObjectPropertiesDialog::refreshPlacement(EntityRecord* e, const QByteArray& key) {
    cMapEntity* m = e->handle;
    if (!m) return;
    // The views are redrawn only when readKeyFields returns true and the key edited is the
    // entity's origin key.
    if (m->readKeyFields(cMapEntity::MissingKey::ResetsField) && sameKeyName(m->keyName(KEY_ORIGIN), key) &&
        m_document)
        Project_RedrawViews(m_document, ViewMask::Views2D | ViewMask::View3D);
}

// ---- Loading ---------------------------------------------------------------------------------------

void cObjectPropertiesDialog::beginLoad() {
    // Keys added from the new-key dialog are numbered from 1 again for each load.
    m_newKeyvalue->counter = 1;
    m_committedClass.clear();
    m_classTyped = false;
    endEdit();
    // Focus moves to the smart button so that no edit field still holds it while the fields are
    // refilled.
    ui->btnSmart->setFocus();
}

void cObjectPropertiesDialog::loadObject(EntityRecord* entity) {
    m_head = entity;
    m_single = true;
    // With no entity only the binding is cleared; the pages keep what they last showed.
    if (!entity) return;
    if (m_mode == 1 || m_mode == 3) {
        beginLoad();
        cMapEntity* m = entity->handle;
        const bool hasClass = m && m->entityClass;
        ui->btnHelp->setEnabled(hasClass);
        // Smart mode follows the stored preference only for an entity with a class, unless the
        // user turned it off with the toggle.
        if (!m_smartForcedOff) setSmart(m_smartPreference == 1 && hasClass);
        // The world's class cannot be changed: the combo is disabled and holds only its own
        // classname.
        if (entity->flags & EntityFlag::World) {
            const QSignalBlocker blocker(ui->cbClassList);
            ui->cbClassList->setEnabled(false);
            ui->cbClassList->clear();
            ui->cbClassList->addItem(mapText(entity->classname));
        } else {
            fillClassList(entity->firstBrush != nullptr,
                          QByteArray(entity->classname ? entity->classname : ""));
        }
        // The class as loaded is the baseline a later commit is compared with.
        m_committedClass = ui->cbClassList->currentText();
        setFlagCaptions(hasClass ? m->entityClass : nullptr);
        fillKeyValueTable();
        loadAngles();
        loadFlags();
    }
    if (m_mode == 2 || m_mode == 3) updateVisGroups();
    noteLoaded();
}

void cObjectPropertiesDialog::loadSelection(EntityRecord* head) {
    // A chain of one entity is loaded as a single entity.
    if (head && !head->selNext) return loadObject(head);
    m_head = head;
    m_single = false;
    if (!head) return;
    if (m_mode == 1 || m_mode == 3) {
        beginLoad();
        // With "light" and "light_spot", both point entities, sameName is false and sameKind is
        // true. The class list is then filled without a current class, and no flag captions are
        // shown.
        bool allClassed = true, sameName = true, sameKind = true;
        for (EntityRecord* e = head; e; e = e->selNext) {
            allClassed = allClassed && e->handle && e->handle->entityClass;
            sameName = sameName && qstrcmp(e->classname, head->classname) == 0;
            sameKind = sameKind && (e->flags & EntityFlag::Point) == (head->flags & EntityFlag::Point) &&
                       (e->firstBrush != nullptr) == (head->firstBrush != nullptr);
        }
        // Help and smart mode need one class shared by every entity, known to the game data, on
        // entities of one kind.
        const bool common = allClassed && sameName && sameKind;
        ui->btnHelp->setEnabled(common);
        if (!m_smartForcedOff) setSmart(m_smartPreference == 1 && common);
        {
            const QSignalBlocker blocker(ui->cbClassList);
            ui->cbClassList->setEnabled(false);
            ui->cbClassList->clear();
        }
        if (sameKind) {
            fillClassList(head->firstBrush != nullptr,
                          sameName && head->classname ? QByteArray(head->classname) : QByteArray());
            setFlagCaptions(sameName && head->handle ? head->handle->entityClass : nullptr);
        } else {
            // Entities of mixed kinds share no class list: the combo stays disabled and shows only
            // "(no change)".
            const QSignalBlocker blocker(ui->cbClassList);
            ui->cbClassList->addItem(tr("(no change)"));
            setFlagCaptions(nullptr);
        }
        m_committedClass = ui->cbClassList->currentText();
        fillKeyValueTable();
        loadAngles();
        loadFlags();
    }
    if (m_mode == 2 || m_mode == 3) updateVisGroups();
    noteLoaded();
}

void cObjectPropertiesDialog::fillClassList(bool solid, const QByteArray& current) {
    const QSignalBlocker blocker(ui->cbClassList);
    ui->cbClassList->setEnabled(false);
    ui->cbClassList->clear();
    QList<QByteArray> names;
    GameDataRegistry* registry = Fgd_Registry();
    // Names come from each loaded game data file of the config, in order, and only of the
    // requested kind. Files that are not loaded are skipped.
    if (m_config && registry) {
        bool first = true;
        for (const QString& path : m_config->GameData) {
            GameData* file = registry->files.value(path);
            if (!file || file->loadState != GameDataState::Loaded) continue;
            const int32_t kind = solid ? EntityClassKind::Solid : EntityClassKind::Point;
            for (const auto& [name, eclass] : file->classes) {
                if (eclass->kind != kind) continue;
                // a structured binding is captured through a named reference (clang 14)
                if (!first && std::any_of(names.begin(), names.end(), [&, &key = name](const QByteArray& n) {
                        return n.compare(key, Qt::CaseInsensitive) == 0;
                    }))
                    continue;
                names.append(name);
            }
            first = false;
        }
    }
    // The sort compares bytes, so upper case sorts before lower case, and combo indexes then match
    // the positions in names.
    std::sort(names.begin(), names.end());
    for (const QByteArray& name : names)
        ui->cbClassList->addItem(Text_FromWindows1251(name));
    // The current class is matched exactly, with case. A class not in the list is shown as typed
    // text instead of being selected.
    const int index = current.isEmpty() ? -1 : names.indexOf(current);
    if (index >= 0)
        ui->cbClassList->setCurrentIndex(index);
    else
        ui->cbClassList->setEditText(Text_FromWindows1251(current));
    // The blocker keeps the refill from reaching exec_on_changeClass; the combo is enabled only
    // once it is full.
    ui->cbClassList->setEnabled(true);
}

void cObjectPropertiesDialog::fillKeyValueTable() {
    QTableWidget* table = ui->epairTable;
    const QSignalBlocker blocker(table);
    table->clear();
    table->setRowCount(0);
    ui->txtKey->clear();
    ui->txtValue->clear();
    m_property = nullptr;
    int select = -1;
    // Column widths come from the viewport, so the columns fill the table without a horizontal
    // scrollbar.
    const int width = table->viewport()->width();
    EntityClass* eclass = m_head && m_head->handle ? m_head->handle->entityClass : nullptr;
    // Smart mode lists the class's properties in one column, whatever keys the entity holds.
    // m_property then points into the class's property list.
    if (smartMode() && eclass) {
        ui->lblAttibs->setText(tr("Attributes:"));
        table->setColumnCount(1);
        table->setColumnWidth(0, width);
        for (const EntityProperty& p : eclass->properties) {
            // Flags are set on the Flags tab; the origin is not listed.
            if (p.type == PropertyType::Flags || p.type == PropertyType::Origin) continue;
            const int row = table->rowCount();
            table->insertRow(row);
            auto* item =
                new QTableWidgetItem(p.displayName.isEmpty() ? Text_FromWindows1251(p.name) : p.displayName);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // The row's data holds the property's raw name, which is looked up again when a row is
            // chosen.
            item->setData(Qt::UserRole, p.name);
            table->setItem(row, 0, item);
            if (p.name == m_lastKey) {
                m_property = &p;
                select = row;
            }
        }
    } else {
        ui->lblAttibs->setText(tr("Keyvalues:"));
        table->setColumnCount(2);
        table->setColumnWidth(0, width / 2);
        table->setColumnWidth(1, width - width / 2);
        // One row a key, compared without case; an entity shows the first pair of a key it holds
        // more than once (the one the game's fields take; markRepeatedKeys says which counts).
        for (EntityRecord* e : edited()) {
            const char* flagsKey = e->handle->keyName(KEY_SPAWNFLAGS);
            const char* originKey = e->handle->keyName(KEY_ORIGIN);
            for (EPair* p = e->epairs; p; p = p->next) {
                // Flag and origin keys are left out, and each entity names them through its own
                // key table.
                if (!p->key || qstricmp(p->key, flagsKey) == 0 || qstricmp(p->key, originKey) == 0) continue;
                // Only the first pair of a repeated key is shown, the pair the game reads.
                if (EPair_Find(e->epairs, p->key) != p) continue;
                // A class the file gave again: the row shows the class the game spawns, the first.
                const QString key = mapText(p->key),
                              value = mapText(isClassKey(p->key) ? e->classname : p->value);
                int row = 0;
                // Rows merge across entities by key, ignoring case. If two entities give
                // "targetname" as "a" and "b", there is one row showing "(no change)".
                for (; row < table->rowCount(); ++row)
                    if (table->item(row, 0)->text().compare(key, Qt::CaseInsensitive) == 0) break;
                if (row < table->rowCount()) {
                    if (table->item(row, 1)->text() != value) table->item(row, 1)->setText(tr("(no change)"));
                    continue;
                }
                // Here row equals rowCount, so new keys are appended in the order first met.
                table->insertRow(row);
                auto* name = new QTableWidgetItem(key);
                name->setData(Qt::UserRole, QByteArray(p->key));
                table->setItem(row, 0, name);
                auto* shown = new QTableWidgetItem(value);
                // Values are edited in the value field, not in the table; only the key cell can be
                // renamed in place.
                shown->setFlags(shown->flags() & ~Qt::ItemIsEditable);
                table->setItem(row, 1, shown);
                if (m_lastKey == p->key) select = row;
            }
        }
    }
    // Rows are built first, and only then are the keys held more than once marked.
    markRepeatedKeys();
    // The row of the last key worked on is selected again, so a reload keeps the user's place.
    if (select >= 0) {
        table->setCurrentCell(select, 0);
        if (!smartMode()) {
            ui->txtKey->setText(table->item(select, 0)->text());
            ui->txtValue->setText(table->item(select, 1)->text());
        }
    }
    // In smart mode the editor for the selected property is shown, or the empty editor when
    // nothing is selected.
    if (smartMode()) showSmartEditor();
}

void cObjectPropertiesDialog::exec_on_selectKeyValue(int row, int column, int previousRow,
                                                     int previousColumn) {
    (void)column;
    (void)previousColumn;
    // Moving between columns of one row keeps the edit going.
    if (row == previousRow) return;
    // Any pending keystroke level is closed first, so edits in the new row start a new undo step.
    endEdit();
    QTableWidget* table = ui->epairTable;
    // With no row (or an empty cell) the fields are cleared and the smart editor is reset.
    if (row < 0 || !table->item(row, 0)) {
        m_property = nullptr;
        ui->txtKey->clear();
        ui->txtValue->clear();
        showSmartEditor();
        return;
    }
    if (smartMode()) {
        m_property = nullptr;
        // The property is found by its raw name in the head's class; if the class does not hold
        // it, m_property stays null and m_lastKey is kept.
        const QByteArray key = table->item(row, 0)->data(Qt::UserRole).toByteArray();
        if (m_head && m_head->handle && m_head->handle->entityClass)
            for (const EntityProperty& p : m_head->handle->entityClass->properties)
                if (p.name == key) {
                    m_property = &p;
                    break;
                }
        if (m_property) m_lastKey = m_property->name;
        showSmartEditor();
    } else {
        ui->txtKey->setText(table->item(row, 0)->text());
        ui->txtValue->setText(table->item(row, 1) ? table->item(row, 1)->text() : QString());
        // The key is remembered as raw bytes. m_keyBeforeEdit keeps the key as selected while the
        // key field is edited.
        m_lastKey = mapBytes(ui->txtKey->text());
        m_keyBeforeEdit = m_lastKey;
    }
}

// ---- Angles ----------------------------------------------------------------------------------------

void cObjectPropertiesDialog::loadAngles() {
    // setEditText and the angle box both end in exec_on_setAngle; this flag keeps loading from
    // being recorded as an edit.
    m_loadingAngles = true;
    const QList<EntityRecord*> list = edited();
    if (!list.isEmpty()) {
        // A yaw of 90 and one of -270 both give code 90, since 359 - (269 % 360) = 90, so the box
        // shows "90". A yaw of 90 with one of 180 shows "(diff)".
        const int code = angleCode(list.first());
        QString shown = code == -1   ? ui->cbAngle->itemText(0)
                        : code == -2 ? ui->cbAngle->itemText(1)
                                     : QString::number(code);
        for (EntityRecord* e : list)
            if (angleCode(e) != code) shown = tr("(diff)");
        ui->cbAngle->setEditText(shown);
        m_angleBox->setAngle(shown);
    }
    m_loadingAngles = false;
}

void cObjectPropertiesDialog::exec_on_setAngle(const QString& value) {
    if (m_loadingAngles) return;
    // Only numbers and the named directions are angles: half-typed text changes nothing.
    const QString t = value.trimmed();
    bool number = false;
    // toInt accepts "-45" but rejects "45.5" and "4a", so such text changes no entity.
    t.toInt(&number);
    const bool named = t.compare(QLatin1String("up"), Qt::CaseInsensitive) == 0 ||
                       t.compare(QLatin1String("down"), Qt::CaseInsensitive) == 0 ||
                       t.compare(ui->cbAngle->itemText(0), Qt::CaseInsensitive) == 0 ||
                       t.compare(ui->cbAngle->itemText(1), Qt::CaseInsensitive) == 0;
    if (!number && !named) return;
    // The angle box turns the text into a code; -3 makes no change, and neither does an empty
    // binding.
    const int code = m_angleBox->setAngle(t);
    if (code == -3 || !m_head) return;
    // The field "angle" lets a run of typed digits merge into one undo step.
    beginEdit("Change Angle", QStringLiteral("angle"));
    applyAngle(code);
}

// For an entity pointing up, (-90, 0, 0), yaw 45 gives (0, 45, 0), so it leaves the up or down
// direction. An entity at (10, 30, 5) becomes (10, 45, 5).
void cObjectPropertiesDialog::applyAngle(int code) {
    bool bounds = false;
    for (EntityRecord* e : edited()) {
        cMapEntity* m = e->handle;
        float a[3] = {e->angles[0], e->angles[1], e->angles[2]};
        if (code == -1) {
            a[0] = -90, a[1] = 0, a[2] = 0;
        } else if (code == -2) {
            a[0] = 90, a[1] = 0, a[2] = 0;
        } else if (std::abs(a[0]) == 90 && a[1] == 0 && a[2] == 0) {
            a[0] = 0, a[1] = float(code), a[2] = 0;
        } else {
            a[1] = float(code);
        }
        // Pitch and roll as they are: only the yaw was chosen.
        m->setAngles(a, false);
        // Entities drawn as models take their bounds from the turned model, so their bounds are
        // rebuilt and the views repainted.
        if (e->modelKind == EntityModelKind::Model) {
            m->updateModelBounds(true);
            bounds = true;
        }
    }
    markModified();
    if (bounds && m_document) Project_RedrawViews(m_document, ViewMask::Views2D | ViewMask::View3D);
    // m_lastKey is saved around the refill, so the same key row stays selected after the table
    // shows the new angle keys.
    const QByteArray keep = m_lastKey;
    fillKeyValueTable();
    m_lastKey = keep;
}

void cObjectPropertiesDialog::exec_on_toggleSmartMode(bool on) {
    // Smart mode turns on only when the combo's class is known to the config (or the head has a
    // class, as the world does) and at least one edited entity has a class. Otherwise the button
    // is unchecked again and nothing else changes.
    if (on) {
        const QByteArray name = mapBytes(ui->cbClassList->currentText());
        bool known = m_config && Fgd_FindClassInConfig(m_config, name.constData(), ClassSelector::Any);
        bool classed = false;
        for (EntityRecord* e : edited())
            classed = classed || (e->handle && e->handle->entityClass);
        // The world's combo holds its classname too.
        if (!known && m_head && m_head->handle && m_head->handle->entityClass) known = true;
        if (!known || !classed) {
            ui->btnSmart->setChecked(false);
            return;
        }
    }
    // The user's choice becomes the preference; turning it off keeps later loads in raw mode until
    // it is turned on again.
    m_smartPreference = on ? 1 : 0;
    m_smartForcedOff = !on;
    setSmart(on);
    fillKeyValueTable();
}

// ---- Window events ---------------------------------------------------------------------------------

void cObjectPropertiesDialog::showEvent(QShowEvent* event) {
    // A preference below 0 means the setting has not been read yet. It is read from the settings
    // on the first show, and the bound entity is shown in the chosen mode.
    if (m_smartPreference < 0) {
        m_smartPreference = Sys_Settings().DefaultSmartEdit ? 1 : 0;
        if (m_head && !m_smartForcedOff) {
            const bool smart = m_smartPreference == 1 && m_head->handle && m_head->handle->entityClass;
            setSmart(smart);
            fillKeyValueTable();
        }
    }
    // The geometry saved when the dialog was last closed is put back.
    if (!m_geometry.isEmpty()) restoreGeometry(m_geometry);
    QDialog::showEvent(event);
}

void cObjectPropertiesDialog::closeEvent(QCloseEvent* event) {
    DialogHost* host = Dialog_Host();
    if (host && host->entityHelpVisible()) host->closeEntityHelp();
    // On closing, an open entity help is closed, and the visgroup list is updated when this dialog
    // could have edited visgroups (modes 2 and 3).
    if (host && (m_mode == 2 || m_mode == 3)) host->updateVisGroupList();
    if (m_sound) {
        m_sound->stop();
        delete m_sound;
        m_sound = nullptr;
    }
    // The geometry and the open edit are settled before hiding, so reopening restores the place
    // and new edits start a new undo step.
    m_geometry = saveGeometry();
    endEdit();
    hide();
    // Closing ends an editing mode as a tool switch does: the settings re-applied, all views repainted.
    if (host) {
        host->applySettings();
        host->updateAllViews(3);
        host->updateToolActions();
    } else if (m_document) {
        Project_RedrawViews(m_document, ViewMask::Views2D | ViewMask::View3D);
    }
    // The close is ignored: the window is only hidden, and the dialog and its state stay for the
    // next show.
    event->ignore();
}

void cObjectPropertiesDialog::reject() {
    // Escape goes through close, so closeEvent's cleanup runs instead of QDialog's plain hide.
    close();
}
