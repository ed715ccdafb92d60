/*
 * Runs the map checks over a document's world, lists one row per problem, and repairs the problems
 * a button chooses. runChecks fills problemList and its index; refreshList rebuilds the list
 * widget from problemList. The index of the chosen problem is kept in `current`, which the list
 * handler, goto and the fix buttons all read. Each repair made while the dialog lives goes into
 * one undo level. That level opens at the first repair and is closed by finishUndoStep on close,
 * done or destruction.
 */
#include "dialogs/editing/MapCheckDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidgetItem>
#include <QPushButton>
#include <QSignalBlocker>

#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/SelectionSummary.h"
#include "document/UndoHistory.h"
#include "gamedata/TextureLists.h"
#include "gamedata/GameConfig.h"
#include "gamedata/TextureRecords.h"
#include "dialogs/application/DialogHost.h"
#include "views/AbstractTool.h"
#include "views/ViewHost.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "map/MapFace.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"
#include "ui_MapCheckDialog.h"

namespace {

// Centre of a box, axis by axis: mins (0, -64, 8) and maxs (128, 64, 24) give (64, 0, 16).
void middle(const float mins[3], const float maxs[3], float out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = (mins[i] + maxs[i]) * 0.5f;
}

// The texture the Textures bar shows; null when it shows none.
const ShaderRecord* currentTexture() {
    const DialogHost* host = Dialog_Host();
    const QString name = host ? host->currentTextureName() : QString();
    // An empty name gives null without a lookup.
    return name.isEmpty() ? nullptr : TexList_FindShader(GameCfg_CurrentTextureLists(), name);
}

// A view of the document for the tools' refresh: the focus view when it shows the document.
cCanvas* viewOf(const MapDocument* document) {
    // The focus view is used only when it belongs to this document. Otherwise this takes the first
    // view of the first window that has any, and gives null when no window has a view.
    cCanvas* focus = View_FocusView();
    if (focus && focus->childWindow && focus->childWindow->document == document) return focus;
    for (cChildWindow* w : document->windows)
        if (!w->views.isEmpty()) return w->views.first();
    return nullptr;
}

} // namespace

cMapCheckDialog::cMapCheckDialog(MapDocument* document, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      ui(new Ui::cMapCheckDialog), document(document) {
    // The layout keeps every control whole at its smallest; a long description scrolls in its box,
    // and the box takes what a larger dialog gives.
    ui->setupUi(this);
    // currentItemChanged also fires when refreshList sets the row, so `current` and the buttons
    // follow every change of row, not only clicks.
    connect(ui->lstProblems, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) { exec_on_errorList_itemClicked(item); });
    connect(ui->btnGoto, &QPushButton::clicked, this, &cMapCheckDialog::exec_on_gotoError);
    connect(ui->btnFix, &QPushButton::clicked, this, &cMapCheckDialog::exec_on_fixError);
    connect(ui->btnFixType, &QPushButton::clicked, this, &cMapCheckDialog::exec_on_fixErrors);
    connect(ui->btnFixAll, &QPushButton::clicked, this, &cMapCheckDialog::exec_on_fixAllErrors);
}

cMapCheckDialog::~cMapCheckDialog() {
    // An undo level a repair opened is closed before the dialog goes.
    finishUndoStep();
    delete ui;
}

void cMapCheckDialog::runChecks() {
    // A null document gives the checks a null world.
    problemList = MapCheck_Run(document ? document->world : nullptr, MapCheck_Profile(document));
    // The index is rebuilt from the new list; repair passes removed objects to it.
    m_index.build(problemList);
}

void cMapCheckDialog::refreshList() {
    const int32_t remembered = current;
    {
        // Clearing and filling would report a current-item change that sets `current` to -1.
        // Blocked, the remembered index survives until it is restored below.
        const QSignalBlocker blocker(ui->lstProblems);
        ui->lstProblems->clear();
        for (size_t i = 0; i < problemList.size(); ++i) {
            auto* item = new QListWidgetItem(MapCheck_ListText(*problemList[i]), ui->lstProblems);
            // Each row carries its index into problemList, which the click handler reads back.
            item->setData(Qt::UserRole, int(i));
        }
    }
    const int32_t rows = ui->lstProblems->count();
    // A remembered row past the end, or -1, falls back to the first row: 7 with 5 rows gives 0.
    const int32_t restore = remembered >= 0 && remembered < rows ? remembered : 0;
    // With no rows no row is set; `current` is 0, but currentProblem still gives null for an empty
    // list.
    if (restore < rows) ui->lstProblems->setCurrentRow(restore);
    current = restore;
}

// -1 or an index beyond the list gives null.
MapProblem* cMapCheckDialog::currentProblem() const {
    return current >= 0 && size_t(current) < problemList.size() ? problemList[size_t(current)].get()
                                                                : nullptr;
}

void cMapCheckDialog::exec_on_errorList_itemClicked(QListWidgetItem* item) {
    // A null item, as when the list is cleared, leaves no problem chosen.
    current = item ? item->data(Qt::UserRole).toInt() : -1;
    const MapProblem* p = currentProblem();
    if (!p) {
        ui->txtDesc->clear();
        ui->btnGoto->setEnabled(false);
        ui->btnFix->setText(tr("Can't fix"));
        ui->btnFix->setEnabled(false);
        ui->btnFixType->setEnabled(false);
        return;
    }
    // The check table is indexed by the problem's check number.
    const MapCheckEntry& entry = kMapCheckTable[p->check];
    ui->txtDesc->setHtml(MapCheck_Description(*p));
    // A problem whose object a repair removed has nothing left to visit.
    ui->btnGoto->setEnabled(entry.scope != MapCheckScope::World && !p->gone);
    // The Fix button has three states: no repair or not fixable, already fixed, open.
    if (!entry.repair || p->status == MapProblemStatus::CannotFix) {
        ui->btnFix->setText(tr("Can't fix"));
        ui->btnFix->setEnabled(false);
    } else if (p->status == MapProblemStatus::Fixed) {
        ui->btnFix->setText(tr("Fixed"));
        ui->btnFix->setEnabled(false);
    } else {
        ui->btnFix->setText(tr("&Fix"));
        ui->btnFix->setEnabled(true);
    }
    // Fix Type depends only on whether the check has a repair, not on this problem's status.
    ui->btnFixType->setEnabled(entry.repair != nullptr);
}

void cMapCheckDialog::exec_on_gotoError() {
    const MapProblem* p = currentProblem();
    if (!p || p->gone || !document || !document->world) return;
    const int32_t scope = kMapCheckTable[p->check].scope;
    if (scope == MapCheckScope::World) return;
    MapWorld* world = document->world;
    Map_SelectNone(world);
    float centre[3] = {0, 0, 0};
    // Entity scope selects the entity with all its brushes; KeyValue scope selects the entity
    // alone. Either way the views centre on the entity's box.
    if (scope == MapCheckScope::Entity || scope == MapCheckScope::KeyValue) {
        EntityRecord* e = p->ownerEntity;
        Map_SelectObject(world, e);
        if (scope == MapCheckScope::Entity)
            for (BrushRecord* b = e->firstBrush; b; b = b->next)
                Map_SelectObject(world, b);
        middle(e->mins, e->maxs, centre);
    } else {
        BrushRecord* b = p->ownerBrush;
        Map_SelectObject(world, b);
        middle(b->mins, b->maxs, centre);
    }
    if (DialogHost* host = Dialog_Host()) host->notifyViewSelectionChanged(viewOf(document));
    // Every view of every window of the document is centred, not only the focus view.
    for (cChildWindow* w : document->windows)
        for (cCanvas* view : w->views)
            view->centerOn(centre);
    Map_UpdateSelectionSummary(world);
}

void cMapCheckDialog::repair(const std::function<bool(const MapProblem&)>& take) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // One level holds every repair until finishUndoStep closes it, so a single undo takes back all
    // of them.
    if (!undoOpened) {
        Undo_BeginLevel(document->undo, "Fix Problems");
        undoOpened = true;
    }
    MapRepair r;
    r.history = document->undo;
    r.currentTexture = currentTexture();
    for (auto& p : problemList) {
        // Problems already gone, and those the predicate turns down, are skipped.
        if (p->gone || !take(*p)) continue;
        MapCheck_Repair(r, *p);
        // After each repair, the objects it removed go to the index before later problems are
        // looked at.
        if (!r.removed.isEmpty()) m_index.markGone(r.removed);
    }
    if (DialogHost* host = Dialog_Host()) {
        if (View_ActiveTool() && View_ActiveTool()->getId() == 0) host->notifySelectionChanged();
        host->updateAllViews(3);
        // A repaired name or class changes what the status bar says of the selection.
        host->setStatusText(Map_SelectionSummaryText(document->world), 2);
    }
    // The list is rebuilt so the new statuses show; the chosen row is kept.
    refreshList();
    Project_SetModified(document);
    QApplication::restoreOverrideCursor();
}

void cMapCheckDialog::exec_on_fixError() {
    MapProblem* chosen = currentProblem();
    if (!chosen || !kMapCheckTable[chosen->check].repair) return;
    // Matches by address: only the chosen problem is repaired.
    repair([chosen](const MapProblem& p) { return &p == chosen; });
}

void cMapCheckDialog::exec_on_fixErrors() {
    const MapProblem* chosen = currentProblem();
    if (!chosen || !kMapCheckTable[chosen->check].repair) return;
    const int32_t row = chosen->check;
    // Every open problem of the chosen problem's check.
    repair([row](const MapProblem& p) { return p.check == row && p.status == MapProblemStatus::Open; });
}

void cMapCheckDialog::exec_on_fixAllErrors() {
    if (problemList.empty()) return;
    repair([](const MapProblem& p) {
        // Every open problem whose check has a repair.
        return kMapCheckTable[p.check].repair && p.status == MapProblemStatus::Open;
    });
}

void cMapCheckDialog::finishUndoStep() {
    if (!undoOpened) return;
    // The flag is cleared first, so later calls do nothing. The level is ended only while the
    // history records.
    undoOpened = false;
    if (document && document->undo && document->undo->recording) {
        Undo_EndLevel(document->undo);
        if (DialogHost* host = Dialog_Host()) host->updateActions(0x2);
    }
}

void cMapCheckDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    refreshList();
    // The flag is cleared, so only the first show after it was set pops the override cursor.
    if (restoreCursorOnShow) {
        restoreCursorOnShow = false;
        QApplication::restoreOverrideCursor();
    }
}

void cMapCheckDialog::closeEvent(QCloseEvent* event) {
    // Closing by the title bar also ends the undo level.
    finishUndoStep();
    QDialog::closeEvent(event);
    event->accept();
}

void cMapCheckDialog::done(int result) {
    // Accept, reject and Escape end the level too.
    finishUndoStep();
    QDialog::done(result);
}

void cMapCheckDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The rows are rebuilt as well, since their text comes from MapCheck_ListText.
        refreshList();
    }
    QDialog::changeEvent(event);
}
