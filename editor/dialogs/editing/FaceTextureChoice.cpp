// The texture choice of the surface properties dialog (group and texture combos with the recent
// textures on top, browse, replace, size label, preview) and the patch control-point editor.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "core/Prompt.h"
#include "core/System.h"
#include "core/TextEncoding.h"
#include "dialogs/editing/FaceMapping.h"
#include "dialogs/editing/FacePropertiesDialog.h"
#include "dialogs/editing/TextureListFill.h"
#include "document/MapWorld.h"
#include "document/OperationSupport.h"
#include "document/UndoHistory.h"
#include "gamedata/GameConfig.h"
#include "gamedata/TextureManager.h"
#include "gamedata/TextureRecords.h"
#include "views/TextureView.h"
#include "dialogs/application/DialogHost.h"
#include "map/MapBrush.h"
#include "map/MapPatch.h"
#include "document/SelectionBox.h"
#include "tools/ToolSupport.h"
#include "ui_FacePropertiesDialog.h"

namespace {

// The group name under which every texture is listed. A shown group equal to it is taken to hold
// any name, and a texture of the missing-textures group is shown under it.
const QString kAllTextures = QStringLiteral("(All Textures)");

// Selects the item whose text matches the name, ignoring case; none: no current item.
void selectName(QComboBox* combo, const QString& name) {
    combo->setCurrentIndex(combo->findText(name, Qt::MatchFixedString));
}

} // namespace

// Takes the name from the combo, or from m_textureName while loading. It puts a known texture on
// the recent list and refills the combo when that list changes. While loading, it makes the combos
// show the name. Otherwise it stores the choice. The size label and preview are updated last.
void cFacePropertiesDialog::exec_on_editTexture() {
    // Refilling the combo below sets the guard, so a call made while it fills returns at once
    // instead of treating each fill step as a choice.
    if (m_recentGuard) return;
    // A combo without a current item (no lists, or a name they do not hold) keeps the name.
    const QString name =
        m_loading || ui->lstTexture->currentIndex() < 0 ? m_textureName : ui->lstTexture->currentText();
    TextureLists* lists = GameCfg_CurrentTextureLists();
    ShaderRecord* record = TexList_FindShader(lists, name);
    const QString group = lists ? TexList_FindGroup(lists, name) : QString();
    // A texture of the missing group is shown under the all-textures group (see below).
    const bool missing = group == QLatin1String(kMissingTexturesGroup);
    if (record) {
        m_recentGuard = true;
        // Only a texture the lists know joins the recent list. The combo is refilled only when the
        // add reports a change, with the name kept selected.
        if (TexList_AddRecent(lists, name)) TexList_FillRecentTextures(lists, ui->lstTexture, name);
        m_recentGuard = false;
    }
    if (m_loading) {
        const QString shown = TexList_CurrentGroup(ui->lstTextureGroup);
        // If the combo already shows all textures or the name's own group, the name is only
        // selected; otherwise the group is switched and both lists are refilled.
        if (shown != kAllTextures && shown != group) {
            m_textureGroup = missing ? kAllTextures : group;
            TexList_SelectGroup(ui->lstTextureGroup, m_textureGroup);
            m_recentGuard = true;
            ui->lstTexture->clear();
            if (lists) {
                TexList_FillRecentTextures(lists, ui->lstTexture, name);
                TexList_FillGroupTextures(lists, m_textureGroup, ui->lstTexture, name, false);
                // A name the lists do not hold leaves the combo without a current item.
                if (ui->lstTexture->currentText().compare(name, Qt::CaseInsensitive) != 0)
                    selectName(ui->lstTexture, name);
            }
            m_recentGuard = false;
        } else {
            selectName(ui->lstTexture, name);
        }
    } else {
        // A user's choice becomes both the working name and m_loadedName, which
        // setTextureSelection checks before it refills.
        m_textureName = m_loadedName = name;
    }
    // Checked in order: the placeholder record shows its own name as not found, then differing
    // sizes, then the size; with no record the label is blank.
    if (record && record == Tex_CreateNoTexture())
        ui->lblTexSize->setText(tr("(not found: %1)").arg(Text_FromWindows1251(record->name)));
    else if (m_sizesDiffer)
        ui->lblTexSize->setText(tr("(different)"));
    else if (record)
        ui->lblTexSize->setText(tr("%1 x %2").arg(record->width).arg(record->height));
    else
        ui->lblTexSize->clear();
    // When the faces hold different textures, the preview is emptied and the combo left without a
    // current item, so no single texture looks chosen.
    if (m_texturesDiffer) {
        if (m_preview) {
            m_preview->setEnabled(false);
            m_preview->setShader(nullptr);
        }
        ui->lstTexture->setCurrentIndex(-1);
    } else if (m_preview) {
        m_preview->setEnabled(true);
        m_preview->setShader(record);
    }
}

// Refills the texture combo for the group now shown: recent textures first, then the group's own.
// It then selects the working name, stores the group and runs exec_on_editTexture to update the
// label and preview.
void cFacePropertiesDialog::exec_on_editTextureGroup() {
    m_recentGuard = true;
    ui->lstTexture->clear();
    if (TextureLists* lists = GameCfg_CurrentTextureLists()) {
        TexList_FillRecentTextures(lists, ui->lstTexture, m_textureName);
        TexList_FillGroupTextures(lists, TexList_CurrentGroup(ui->lstTextureGroup), ui->lstTexture,
                                  m_textureName, true);
        selectName(ui->lstTexture, m_textureName);
    }
    m_recentGuard = false;
    m_textureGroup = TexList_CurrentGroup(ui->lstTextureGroup);
    exec_on_editTexture();
}

void cFacePropertiesDialog::exec_on_browseTexture() {
    if (!browseTextures) return;
    QString group = m_textureGroup;
    // The callback may change the group through the pointer; an empty result means nothing was
    // chosen.
    const QString chosen = browseTextures(m_textureName, &group);
    const bool changed = !chosen.isEmpty() && chosen != m_textureName;
    // Choosing the working name again still clears the differ flags when the faces held different
    // textures, so the one name then stands for all of them.
    if (!chosen.isEmpty() && (changed || m_texturesDiffer)) {
        m_texturesDiffer = m_sizesDiffer = false;
        m_textureName = chosen;
    }
    // A new group refills the whole combo, which also selects m_textureName; without one, only a
    // changed name is selected and shown.
    if (group != m_textureGroup) {
        TexList_SelectGroup(ui->lstTextureGroup, group);
        exec_on_editTextureGroup();
    } else if (changed) {
        selectName(ui->lstTexture, chosen);
        exec_on_editTexture();
    }
}

void cFacePropertiesDialog::exec_on_replaceTexture() {
    // The dialog is reloaded from the selection only when the callback gives a non-empty result.
    // The combo is refilled either way.
    if (replaceTextures && !replaceTextures(m_textureName).isEmpty()) refreshFromSelection(false);
    exec_on_editTextureGroup();
}

void cFacePropertiesDialog::setTextureSelection(bool enable, bool repaintPreview, const QString& group,
                                                const QString& name) {
    MapWorld* world = targetWorld();
    // Does nothing when no name was loaded while the world has selected faces.
    if (m_loadedName.isEmpty() && world && world->selectedFaces) return;
    // An empty group or name keeps the current one.
    if (!group.isEmpty()) m_textureGroup = group;
    if (!name.isEmpty()) m_textureName = name;
    for (QWidget* w : {static_cast<QWidget*>(ui->lstTextureGroup), static_cast<QWidget*>(ui->lstTexture),
                       static_cast<QWidget*>(ui->lblTexSize)})
        w->setEnabled(enable);
    // The group combo is emptied either way; when enabled, it is refilled with m_textureGroup
    // selected.
    ui->lstTextureGroup->clear();
    if (enable) {
        if (TextureLists* lists = GameCfg_CurrentTextureLists())
            TexList_FillGroupCombo(lists, ui->lstTextureGroup, m_textureGroup);
        exec_on_editTextureGroup();
    } else {
        ui->lstTexture->clear();
        ui->lblTexSize->clear();
        if (m_preview) m_preview->setShader(nullptr);
    }
    if (m_preview) {
        m_preview->setEnabled(enable);
        if (repaintPreview) m_preview->repaint();
    }
    ui->btnBrowse->setEnabled(enable);
    ui->btnReplace->setEnabled(enable);
}

void cFacePropertiesDialog::createPreview() {
    if (m_preview) return;
    m_preview = new cTextureView(ui->frame);
    // rect() starts at (0, 0), so a 200 x 150 frame gives a view at (6, 6) of 188 x 138. It stays
    // disabled until a texture is shown.
    m_preview->setGeometry(ui->frame->rect().adjusted(6, 6, -6, -6));
    m_preview->setEnabled(false);
    m_preview->show();
}

// ---- Control points ----

void cFacePropertiesDialog::fillPatchCombos(const PatchRecord* patch, int column, int row) {
    for (int i = 1; i <= patch->columns; ++i)
        ui->cbPatchColumn->addItem(QString::number(i));
    for (int i = 1; i <= patch->rows; ++i)
        ui->cbPatchRow->addItem(QString::number(i));
    ui->cbPatchColumn->setCurrentIndex(std::clamp(column, 0, int(patch->columns) - 1));
    ui->cbPatchRow->setCurrentIndex(std::clamp(row, 0, int(patch->rows) - 1));
    exec_on_patchSelectCtrl();
}

namespace {

PatchRecord* firstPatch(MapWorld* world) {
    // The first selected brush that has a patch, in selection order; only that patch is shown and
    // edited.
    for (BrushRecord* b = world ? world->selectedBrushes : nullptr; b; b = b->selNext)
        if (b->patch) return b->patch;
    return nullptr;
}

float* coordinate(PatchPoint& point, int which) {
    // 0 to 2 pick x, y and z, 3 picks s, and any other value picks t; both callers keep `which`
    // within 0 to 4.
    return which < 3 ? &point.xyz[which] : which == 3 ? &point.s : &point.t;
}

} // namespace

void cFacePropertiesDialog::exec_on_patchSelectCtrl() {
    const int column = ui->cbPatchColumn->currentIndex(), row = ui->cbPatchRow->currentIndex();
    PatchRecord* patch = firstPatch(targetWorld());
    // Indices that no longer fit the patch leave the fields as they are.
    if (!patch || column < 0 || row < 0 || column >= patch->columns || row >= patch->rows) return;
    PatchPoint& point = patch->points[column][row];
    QLineEdit* edits[5] = {ui->txtPatchX, ui->txtPatchY, ui->txtPatchZ, ui->txtPatchU, ui->txtPatchV};
    for (int i = 0; i < 5; ++i)
        edits[i]->setText(QString::number(*coordinate(point, i), 'g', 6));
}

// A typed coordinate: within the world for X, Y and Z, within the texture limit for U and V. Any
// other text is refused with a message and the field shows the point's value again.
void cFacePropertiesDialog::setControlPointText(int which, QLineEdit* edit) {
    // Number_Read takes only values from -limit to limit.
    const double limit = which < 3 ? double(Select_HalfWorldSize()) : kNumberTextureLimit;
    float value = 0.0f;
    if (Number_Read(edit->text(), -limit, limit, &value)) {
        setControlPointValue(which, value);
        return;
    }
    // The text is kept before the fields are reloaded, since reloading replaces it and the message
    // quotes what was typed.
    const QString refused = edit->text();
    if (ui->patchCtrlGroup->isEnabled()) exec_on_patchSelectCtrl();
    Prompt_Message(this, PromptIcon::Warning, Number_RefusalText(refused, -limit, limit));
}

void cFacePropertiesDialog::setControlPointValue(int which, float value) {
    MapWorld* world = targetWorld();
    const int column = ui->cbPatchColumn->currentIndex(), row = ui->cbPatchRow->currentIndex();
    PatchRecord* patch = firstPatch(world);
    // Out-of-range indices and non-finite values change nothing.
    if (!patch || which < 0 || which > 4 || column < 0 || row < 0 || column >= patch->columns ||
        row >= patch->rows || !std::isfinite(value))
        return;
    if (UndoHistory* history = Map_OpHistory(world)) {
        Undo_BeginLevel(history, "Modify Control Point");
        // The brush is saved before the point is written, so an undo restores the old point.
        Undo_SaveBrush(history, patch->brush, UndoList::ChangedBrushes, true);
        // The level is ended only while the history records.
        if (history->recording) {
            Undo_EndLevel(history);
            Tool_UpdateActions(0x2);
        }
    }
    *coordinate(patch->points[column][row], which) = value;
    // The mesh is rebuilt from the control points so the views show the new shape.
    Patch_RebuildMesh(patch);
    Map_OpFinish(world, false);
    if (DialogHost* host = Dialog_Host()) host->updateAllViews(3);
}

// Each field passes the index coordinate() maps to its value: X 0, Y 1, Z 2, U 3 (s), V 4 (t).
void cFacePropertiesDialog::exec_on_patchSetCtrlX() {
    setControlPointText(0, ui->txtPatchX);
}
void cFacePropertiesDialog::exec_on_patchSetCtrlY() {
    setControlPointText(1, ui->txtPatchY);
}
void cFacePropertiesDialog::exec_on_patchSetCtrlZ() {
    setControlPointText(2, ui->txtPatchZ);
}
void cFacePropertiesDialog::exec_on_patchSetCtrlU() {
    setControlPointText(3, ui->txtPatchU);
}
void cFacePropertiesDialog::exec_on_patchSetCtrlV() {
    setControlPointText(4, ui->txtPatchV);
}
