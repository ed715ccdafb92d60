/*
 * Lists the map's entities, leaving out the world entity, in a three-column table filtered by
 * brush or point type, hidden state, class and a key/value match, and acts on the chosen rows:
 * mark, go to, edit, delete, hide or unhide. exec_on_updateEntityFilter rebuilds the whole table
 * whenever a filter changes or an action alters the map. Each row's class item carries its entity
 * pointer, which entityAt and chosenEntities read back. m_remembered keeps a single chosen entity
 * across rebuilds, and m_refilling stops the selection signal from clearing it while the table is
 * refilled.
 */
#include "dialogs/editing/EntityReportDialog.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <cstring>

#include "core/Prompt.h"
#include "core/TextEncoding.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/SelectionSummary.h"
#include "document/UndoHistory.h"
#include "map/EPair.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/ObjectRecords.h"
#include "dialogs/application/DialogHost.h"
#include "ui_EntityReportDialog.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"

namespace {
// The entity pointer is stored as void* in the item data, and only the class column's item carries
// it.
constexpr int kEntityRole = Qt::UserRole;
// Used as both the minimum and the default row height, in pixels.
constexpr int kRowHeight = 16;

// The table's columns, left to right: the header label and the column's share of the table's width
// (the last column also stretches to the edge). Column 0 holds the entity.
enum ReportColumn { ClassColumn, NameColumn, TargetColumn, ReportColumnCount };
struct ReportColumnInfo {
    const char* label;
    int share;
};
// Labels are only marked for translation here and are translated by tr on each refill. The shares
// 2, 1 and 1 give the class column half of the width.
constexpr ReportColumnInfo kReportColumns[ReportColumnCount] = {
    {QT_TRANSLATE_NOOP("cEntityReportDialog", "Class"), 2},
    {QT_TRANSLATE_NOOP("cEntityReportDialog", "Name"), 1},
    {QT_TRANSLATE_NOOP("cEntityReportDialog", "Target"), 1},
};

// An item from any other column has no pointer stored, so its invalid data yields null; a null
// item also yields null.
EntityRecord* entityOf(const QTableWidgetItem* item) {
    return item ? static_cast<EntityRecord*>(item->data(kEntityRole).value<void*>()) : nullptr;
}

// The first pair whose key equals the wanted one ignoring case.
const EPair* findKey(const EntityRecord* e, const char* key) {
    // Walks the entity's pair list in order. A pair with a null key is skipped rather than
    // compared.
    for (const EPair* p = e->epairs; p; p = p->next)
        if (p->key && qstricmp(p->key, key) == 0) return p;
    return nullptr;
}
} // namespace

cEntityReportDialog::cEntityReportDialog(MapDocument* document, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint),
      ui(new Ui::cEntityReportDialog), m_document(document) {
    ui->setupUi(this);
    setFixedSize(455, 461);
    // Rows cannot be edited, and a click selects a whole row; Ctrl and Shift extend the selection.
    QTableWidget* table = ui->lstEntities;
    table->setColumnCount(ReportColumnCount);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setShowGrid(false);
    table->setCornerButtonEnabled(false);
    QHeaderView* header = table->horizontalHeader();
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFont(table->font());
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(kRowHeight);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The shares are of the width inside the frame beside the vertical scroll bar, which a long
    // list shows: the columns then fit without a horizontal one.
    const int width =
        table->width() - 2 * table->frameWidth() - table->verticalScrollBar()->sizeHint().width();
    // Example: with 400 pixels inside the frame the shares total 4, giving 200, 100 and 100.
    // Integer division can leave a few pixels over, and the stretching last column takes them.
    int shares = 0;
    for (const ReportColumnInfo& column : kReportColumns)
        shares += column.share;
    for (int column = 0; column < ReportColumnCount; ++column)
        table->setColumnWidth(column, width * kReportColumns[column].share / shares);

    connect(table, &QTableWidget::itemSelectionChanged, this, &cEntityReportDialog::exec_on_selectEntities);
    // Only user clicks refilter; setChecked in setSettings does not emit clicked, so those calls
    // cause no refill.
    for (QAbstractButton* box :
         {static_cast<QAbstractButton*>(ui->rbEverything), static_cast<QAbstractButton*>(ui->rbBrush),
          static_cast<QAbstractButton*>(ui->rbPoint), static_cast<QAbstractButton*>(ui->cbHidden),
          static_cast<QAbstractButton*>(ui->cbKVD), static_cast<QAbstractButton*>(ui->cbExact),
          static_cast<QAbstractButton*>(ui->cbClass)})
        connect(box, &QAbstractButton::clicked, this, &cEntityReportDialog::exec_on_updateEntityFilter);
    // The filter reads these enabled states: byKey needs leKey enabled and byClass needs lbClass
    // enabled, so unticking a box switches its filter off without clearing the text.
    connect(ui->cbKVD, &QAbstractButton::toggled, ui->cbExact, &QWidget::setEnabled);
    connect(ui->cbKVD, &QAbstractButton::toggled, ui->leKey, &QWidget::setEnabled);
    connect(ui->cbKVD, &QAbstractButton::toggled, ui->leValue, &QWidget::setEnabled);
    connect(ui->cbClass, &QAbstractButton::toggled, ui->lbClass, &QWidget::setEnabled);
    connect(ui->lbClass, &QComboBox::currentIndexChanged, this,
            &cEntityReportDialog::exec_on_updateEntityFilter);
    // editingFinished refilters on Enter or loss of focus, not on every keystroke.
    connect(ui->leKey, &QLineEdit::editingFinished, this, &cEntityReportDialog::exec_on_updateEntityFilter);
    connect(ui->leValue, &QLineEdit::editingFinished, this, &cEntityReportDialog::exec_on_updateEntityFilter);
    connect(ui->btnMark, &QPushButton::clicked, this, &cEntityReportDialog::exec_on_markEntities);
    connect(ui->btnGoto, &QPushButton::clicked, this, &cEntityReportDialog::exec_on_gotoEntities);
    connect(ui->btnDelete, &QPushButton::clicked, this, &cEntityReportDialog::exec_on_deleteEntities);
    connect(ui->btnProperties, &QPushButton::clicked, this, &cEntityReportDialog::exec_on_editEntities);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnHide, &QPushButton::clicked, this, &cEntityReportDialog::exec_on_hideEntities);
    connect(ui->btnUnhide, &QPushButton::clicked, this, &cEntityReportDialog::exec_on_unhideEntities);

    // The class list is filled first so that the first filter reads its current text.
    fillClasses();
    exec_on_updateEntityFilter();
}

cEntityReportDialog::~cEntityReportDialog() {
    delete ui;
}

void cEntityReportDialog::fillClasses() {
    // Classless entities and the world entity are left out. The names are sorted before duplicates
    // are dropped, so the list is alphabetical.
    QStringList names;
    if (m_document && m_document->world)
        for (EntityRecord* e = m_document->world->entities; e; e = e->next)
            if (!(e->flags & EntityFlag::World) && e->classname)
                names.append(Text_FromWindows1251(e->classname));
    names.sort();
    names.removeDuplicates();
    // Without the blocker, clearing and adding items would emit currentIndexChanged and refilter
    // while the list is half filled.
    const QSignalBlocker blocker(ui->lbClass);
    ui->lbClass->clear();
    ui->lbClass->addItems(names);
}

// Type 1 picks brushes and 2 picks points; any other value leaves the radio buttons as they are.
// setChecked on cbKVD and cbClass emits toggled, which enables or disables the fields they govern.
void cEntityReportDialog::setSettings(const EntityReportSettings& s) {
    if (s.type == 1) ui->rbBrush->setChecked(true);
    if (s.type == 2) ui->rbPoint->setChecked(true);
    ui->cbHidden->setChecked(s.hidden);
    ui->cbKVD->setChecked(s.keyValue);
    ui->cbClass->setChecked(s.byClass);
    ui->cbExact->setChecked(s.exact);
    if (!s.classFilter.isEmpty()) {
        const QSignalBlocker blocker(ui->lbClass);
        // MatchFixedString compares without case. A name that is not listed gives index -1, so the
        // combo's text is empty and byClass stays false. The blocker defers the refill to the end
        // of setSettings.
        ui->lbClass->setCurrentIndex(ui->lbClass->findText(s.classFilter, Qt::MatchFixedString));
    }
    // An empty saved filter keeps whatever text the field already holds.
    if (!s.keyFilter.isEmpty()) ui->leKey->setText(s.keyFilter);
    if (!s.valueFilter.isEmpty()) ui->leValue->setText(s.valueFilter);
    exec_on_updateEntityFilter();
}

void cEntityReportDialog::getSettings(EntityReportSettings& s) const {
    // The inverse of setSettings: 2 for points, 1 for brushes, 0 for everything.
    s.type = ui->rbPoint->isChecked() ? 2 : ui->rbBrush->isChecked() ? 1 : 0;
    s.hidden = ui->cbHidden->isChecked();
    s.keyValue = ui->cbKVD->isChecked();
    s.byClass = ui->cbClass->isChecked();
    s.exact = ui->cbExact->isChecked();
    s.classFilter = ui->lbClass->currentText();
    s.keyFilter = ui->leKey->text();
    s.valueFilter = ui->leValue->text();
}

EntityRecord* cEntityReportDialog::entityAt(int row) const {
    return entityOf(ui->lstEntities->item(row, ClassColumn));
}

void cEntityReportDialog::exec_on_updateEntityFilter() {
    // Set before the table is cleared, because clearing and selectRow both emit
    // itemSelectionChanged, and exec_on_selectEntities must not forget m_remembered meanwhile.
    m_refilling = true;
    QTableWidget* table = ui->lstEntities;
    // Sorting stays off while items are placed, since a sorting table moves rows as setItem fills
    // them. The table is sorted once at the end.
    table->setSortingEnabled(false);
    table->clearContents();
    table->setRowCount(0);
    m_labels.clear();
    // Labels are re-translated on every refill, so a language change shows at the next one.
    for (const ReportColumnInfo& column : kReportColumns)
        m_labels.append(tr(column.label));
    table->setHorizontalHeaderLabels(m_labels);

    const bool brushes = ui->rbBrush->isChecked() || ui->rbEverything->isChecked();
    const bool points = ui->rbPoint->isChecked() || ui->rbEverything->isChecked();
    const bool hidden = ui->cbHidden->isChecked();
    const bool byClass = ui->lbClass->isEnabled() && !ui->lbClass->currentText().isEmpty();
    // The filters are converted to Windows-1251 so they compare byte for byte with the entity
    // strings.
    const QByteArray classFilter = Text_ToWindows1251(ui->lbClass->currentText());
    const bool byKey = ui->leKey->isEnabled() && !ui->leKey->text().isEmpty();
    const QByteArray keyFilter = Text_ToWindows1251(ui->leKey->text());
    const QByteArray valueFilter = Text_ToWindows1251(ui->leValue->text());
    const bool exact = ui->cbExact->isChecked();

    QList<EntityRecord*> listed;
    if (m_document && m_document->world)
        for (EntityRecord* e = m_document->world->entities; e; e = e->next) {
            if (e->flags & EntityFlag::World) continue;
            // A point entity needs the point filter; any other entity needs the brush filter.
            // "Everything" allows both.
            const bool point = e->flags & EntityFlag::Point;
            if (point ? !points : !brushes) continue;
            if ((e->flags & EntityFlag::Hidden) && !hidden) continue;
            // Class matching is exact and case-sensitive; a missing classname counts as "".
            if (byClass && qstrcmp(e->classname ? e->classname : "", classFilter.constData()) != 0) continue;
            if (byKey) {
                // The key is matched without case. An entity lacking the key is dropped, while a
                // present key with a null value counts as "". Exact needs the whole value to be
                // equal; otherwise the filter must occur inside it, with case. An empty value
                // filter therefore matches every value when not exact, but only empty values when
                // exact.
                const EPair* pair = findKey(e, keyFilter.constData());
                const char* value = pair && pair->value ? pair->value : "";
                if (!pair) continue;
                if (exact ? qstrcmp(value, valueFilter.constData()) != 0
                          : std::strstr(value, valueFilter.constData()) == nullptr)
                    continue;
            }
            listed.append(e);
        }

    table->setRowCount(int(listed.size()));
    QFont italic = table->font();
    italic.setItalic(true);
    for (int row = 0; row < listed.size(); ++row) {
        EntityRecord* e = listed[row];
        const cMapEntity* m = e->handle;
        // Only the first of the entity's targets is shown; an entity with no handle or no targets
        // shows an empty cell.
        const char* target = m && !m->targets.empty() ? m->targets.front().name : nullptr;
        QString texts[ReportColumnCount];
        texts[ClassColumn] = Text_FromWindows1251(e->classname ? e->classname : "");
        texts[NameColumn] = Text_FromWindows1251(e->targetname ? e->targetname : "");
        texts[TargetColumn] = Text_FromWindows1251(target ? target : "");
        for (int column = 0; column < ReportColumnCount; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // Hidden entities are shown in italics in every column.
            if (e->flags & EntityFlag::Hidden) item->setFont(italic);
            if (column == ClassColumn) item->setData(kEntityRole, QVariant::fromValue<void*>(e));
            table->setItem(row, column, item);
        }
    }
    table->sortItems(ClassColumn, Qt::AscendingOrder);

    int chosen = -1;
    // The remembered entity is looked up after sorting. If it is gone, the first row becomes the
    // remembered one. An empty table selects nothing and leaves m_remembered as it was.
    for (int row = 0; m_remembered && row < table->rowCount() && chosen < 0; ++row)
        if (entityAt(row) == m_remembered) chosen = row;
    if (chosen < 0 && table->rowCount() > 0) {
        chosen = 0;
        m_remembered = entityAt(0);
    }
    if (chosen >= 0) table->selectRow(chosen);
    m_refilling = false;
}

void cEntityReportDialog::exec_on_selectEntities() {
    if (m_refilling) return;
    // Anything but exactly one whole row, such as two rows (six items), leaves nothing remembered.
    m_remembered = nullptr;
    const QList<QTableWidgetItem*> items = ui->lstEntities->selectedItems();
    // One whole row chosen: its items, one per column.
    if (items.size() == ReportColumnCount) m_remembered = entityAt(items.first()->row());
}

QList<EntityRecord*> cEntityReportDialog::chosenEntities() const {
    // Each selected row is counted once, through its class item. Rows are sorted because
    // selectedItems follows the order of selection, while actions should follow table order.
    QList<int> rows;
    for (const QTableWidgetItem* item : ui->lstEntities->selectedItems())
        if (item->column() == ClassColumn) rows.append(item->row());
    std::sort(rows.begin(), rows.end());
    QList<EntityRecord*> entities;
    for (int row : rows)
        if (EntityRecord* e = entityAt(row)) entities.append(e);
    return entities;
}

// Needs m_document and its world. The point written to middle is the centre of the box spanning
// the entities' own centres, not of their full bounds. Example: centres at x = 0 and x = 100 give
// middle x = 50.
void cEntityReportDialog::selectEntities(const QList<EntityRecord*>& entities, float* middle) {
    MapWorld* world = m_document->world;
    Map_SelectNone(world);
    // The extreme starting values let the first centre replace both bounds.
    float mins[3] = {1e30f, 1e30f, 1e30f};
    float maxs[3] = {-1e30f, -1e30f, -1e30f};
    for (EntityRecord* e : entities) {
        Map_SelectObject(world, e);
        for (BrushRecord* b = e->firstBrush; b; b = b->next)
            Map_SelectObject(world, b);
        for (int i = 0; i < 3; ++i) {
            const float centre = (e->mins[i] + e->maxs[i]) * 0.5f;
            mins[i] = std::min(mins[i], centre);
            maxs[i] = std::max(maxs[i], centre);
        }
    }
    if (middle)
        for (int i = 0; i < 3; ++i)
            middle[i] = (mins[i] + maxs[i]) * 0.5f;
    if (DialogHost* host = Dialog_Host()) host->notifySelectionChanged();
}

void cEntityReportDialog::exec_on_markEntities() {
    const QList<EntityRecord*> entities = chosenEntities();
    if (entities.isEmpty()) return;
    selectEntities(entities, nullptr);
    if (DialogHost* host = Dialog_Host()) host->updateAllViews(3);
    Map_UpdateSelectionSummary(m_document->world);
}

void cEntityReportDialog::exec_on_gotoEntities() {
    const QList<EntityRecord*> entities = chosenEntities();
    if (entities.isEmpty()) return;
    float middle[3];
    selectEntities(entities, middle);
    // Every view of every window of the document is centred on the same point.
    for (cChildWindow* window : std::as_const(m_document->windows))
        for (cCanvas* view : std::as_const(window->views))
            view->centerOn(middle);
    Map_UpdateSelectionSummary(m_document->world);
}

void cEntityReportDialog::exec_on_editEntities() {
    const QList<EntityRecord*> entities = chosenEntities();
    if (entities.isEmpty()) return;
    selectEntities(entities, nullptr);
    if (DialogHost* host = Dialog_Host()) host->updateAllViews(3);
    Map_UpdateSelectionSummary(m_document->world);
    // The properties editor opens on the selection that was just made.
    if (DialogHost* host = Dialog_Host()) host->editProperties();
}

void cEntityReportDialog::exec_on_deleteEntities() {
    const QList<EntityRecord*> entities = chosenEntities();
    if (entities.isEmpty()) return;
    const QString text =
        entities.size() == 1
            ? tr("Are you sure to delete %1?").arg(Text_FromWindows1251(entities.first()->classname))
            : tr("Are you sure to delete %1 entities?").arg(entities.size());
    // Only an explicit No cancels; any other answer goes on to delete.
    if (Prompt_Question(this, PromptIcon::Question, text, PromptButton::Yes | PromptButton::No) ==
        PromptButton::No)
        return;
    MapWorld* world = m_document->world;
    UndoHistory* history = m_document->undo;
    // When the document has an undo history, all the deletions form one undo level.
    if (history) Undo_BeginLevel(history, "Delete Entities");
    for (EntityRecord* e : entities) {
        // Cleared before the deletion, so the refill at the end cannot match a deleted entity's
        // address.
        if (e == m_remembered) m_remembered = nullptr;
        Map_DeleteEntity(world, e);
    }
    if (history) Undo_EndLevel(history);
    if (DialogHost* host = Dialog_Host()) host->updateActions(0x2);
    Project_SetModified(m_document);
    if (DialogHost* host = Dialog_Host()) {
        host->notifySelectionChanged();
        host->updateAllViews(3);
    }
    Map_UpdateSelectionSummary(world);
    // The refill drops the deleted rows and picks a new remembered row.
    exec_on_updateEntityFilter();
}

void cEntityReportDialog::setHidden(bool hide) {
    const QList<EntityRecord*> entities = chosenEntities();
    if (entities.isEmpty()) return;
    MapWorld* world = m_document->world;
    // The selection is cleared even when nothing changes below.
    Map_SelectNone(world);
    bool changed = false;
    // Flips the Hidden bit only where it differs from the wanted state, and notes that something
    // changed. It is applied to each entity and to each of its brushes.
    auto apply = [hide, &changed](uint32_t& flags) {
        if (bool(flags & EntityFlag::Hidden) == hide) return;
        flags ^= EntityFlag::Hidden;
        changed = true;
    };
    for (EntityRecord* e : entities) {
        apply(e->flags);
        for (BrushRecord* b = e->firstBrush; b; b = b->next)
            apply(b->flags);
    }
    // When every chosen object already had the wanted state, the views and the table are left as
    // they are.
    if (!changed) return;
    if (DialogHost* host = Dialog_Host()) {
        host->notifySelectionChanged();
        host->updateAllViews(3);
    }
    Map_UpdateSelectionSummary(world);
    // After the refill, newly hidden rows show in italics, or drop out when hidden entities are
    // not listed.
    exec_on_updateEntityFilter();
}

void cEntityReportDialog::exec_on_hideEntities() {
    setHidden(true);
}

void cEntityReportDialog::exec_on_unhideEntities() {
    setHidden(false);
}
