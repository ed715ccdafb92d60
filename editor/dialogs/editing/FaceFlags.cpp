// The surface and content flags of the surface properties dialog: the names plugins register per
// map profile, the boxes' places, their states from the loaded objects and one undo level per
// click that writes every box of the group.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QStyle>

#include "dialogs/editing/FaceMapping.h"
#include "dialogs/editing/FacePropertiesDialog.h"
#include "document/MapWorld.h"
#include "document/OperationSupport.h"
#include "document/UndoHistory.h"
#include "gamedata/MapProfile.h"
#include "gamedata/PluginInterface.h"
#include "dialogs/application/DialogFit.h"
#include "dialogs/application/DialogHost.h"
#include "map/MapBrush.h"
#include "map/MapFace.h"
#include "map/OverlayRecord.h"
#include "map/PatchRecord.h"
#include "tools/ToolSupport.h"
#include "ui_FacePropertiesDialog.h"

namespace {

// The names the shipped plugin gives its flags, for the translation files: a plugin's names are
// shown in the menus' language where the translation knows them.
[[maybe_unused]] constexpr const char* kKnownFlagNames[] = {
    QT_TRANSLATE_NOOP("cFacePropertiesDialog", "Detail"),
};

// Stores a flag's name in the slot of its bit. A bit outside the array is ignored, and a null name
// stores an empty one, which layoutFlagBoxes treats as no flag, hiding and disabling that box. A
// later call with the same bit replaces the earlier name.
template <size_t N> void setName(std::array<QByteArray, N>& names, const char* flag, int32_t bit) {
    if (bit < 0 || bit >= static_cast<int32_t>(N)) return;
    names[static_cast<size_t>(bit)] = flag ? QByteArray(flag) : QByteArray();
}

// Box i of a group stands for bit (first + i) mod 32; a plugin's first bit counts by its low five
// bits, so no shift is ever negative or past the word.
uint32_t boxBit(int32_t first, int i) {
    // Example: first 30 and box 3 give (30 + 3) & 31 = 1, so bit value 2; first -1 and box 0 wrap
    // to 31, the top bit.
    return 1u << ((uint32_t(first) + uint32_t(i)) & 31u);
}

// Writes every box of a group into one flag word, using the same bit mapping feedFlags reads with.
// Checked sets the bit and Unchecked clears it, while a partially checked box leaves the bit as
// each object had it, so clicking one box keeps the selection's other mixed flags mixed.
void applyBoxes(const QCheckBox* const* boxes, int count, int32_t first, int32_t& word) {
    for (int i = 0; i < count; ++i) {
        const uint32_t bit = boxBit(first, i);
        if (boxes[i]->checkState() == Qt::Checked)
            word = int32_t(uint32_t(word) | bit);
        else if (boxes[i]->checkState() == Qt::Unchecked)
            word = int32_t(uint32_t(word) & ~bit);
    }
}

} // namespace

// Null when there is no dialog host or no current map profile; callers then count bits from 0, and
// layoutFlagBoxes shows no flag groups.
const MapProfileRecord* Face_CurrentProfile() {
    return Dialog_Host() && GameCfg_HasCurrentProfile() ? GameCfg_CurrentProfile() : nullptr;
}

// Names are kept per profile name, and the first registration for a profile creates its entry; a
// null profile or an out-of-range bit is dropped before anything is created.
void cFacePropertiesDialog::setSurfaceFlagName(const char* profile, const char* flag, int32_t bit) {
    if (!profile || bit < 0 || bit >= kSurfaceFlagCount) return;
    setName(m_flagNames[QByteArray(profile)].surface, flag, bit);
}

void cFacePropertiesDialog::setContentFlagName(const char* profile, const char* flag, int32_t bit) {
    if (!profile || bit < 0 || bit >= kContentFlagCount) return;
    setName(m_flagNames[QByteArray(profile)].content, flag, bit);
}

// Null for a profile no plugin has named a flag for, and layoutFlagBoxes then shows neither group.
// The pointer refers into m_flagNames, so layoutFlagBoxes uses it only within one call.
const cFacePropertiesDialog::FlagNames* cFacePropertiesDialog::flagNames(const QByteArray& profile) const {
    auto found = m_flagNames.constFind(profile);
    return found != m_flagNames.constEnd() ? &found.value() : nullptr;
}

// Makes every box of both groups once, hidden, in the 8-point font that layoutFlagBoxes measures
// with; layoutFlagBoxes later names, places and shows the ones that have names. Any state change
// of a box, including one made while loading, reaches writeFlags, which does nothing while
// m_loading is raised.
void cFacePropertiesDialog::createFlagBoxes() {
    auto make = [this](QGroupBox* group, int i, bool content) {
        auto* box = new QCheckBox(group);
        QFont font = box->font();
        font.setPointSize(8);
        box->setFont(font);
        // The tip shows bit i's value without the profile's first-bit offset; box 31 shows
        // -2147483648 after the cast to int32_t.
        box->setToolTip(QString::number(int32_t(1u << i)));
        box->hide();
        connect(box, &QCheckBox::stateChanged, this,
                content ? &cFacePropertiesDialog::exec_on_setContentFlags
                        : &cFacePropertiesDialog::exec_on_setSurfaceFlags);
        return box;
    };
    for (int i = 0; i < kSurfaceFlagCount; ++i)
        m_surfaceBoxes[size_t(i)] = make(ui->groupFlags, i, false);
    for (int i = 0; i < kContentFlagCount; ++i)
        m_contentBoxes[size_t(i)] = make(ui->groupFlags2, i, true);
}

// The boxes stand right of the pages (at the form's size, 9 pixels after them), so the texts they
// hold take the room they need whatever the font or language has made of the form.
int cFacePropertiesDialog::narrowWidth() const {
    return ui->tabWidget->geometry().right() + 8;
}

// Looks the plugin's name up in this class's translation context; a name with no translation comes
// back as it was registered.
QString cFacePropertiesDialog::shownFlagName(const QByteArray& name) {
    return tr(name.constData());
}

// A group's frame as wide as its title, with room before and after it.
static int titleRoom(const QGroupBox* group) {
    return group->fontMetrics().horizontalAdvance(QString(group->title()).remove(QLatin1Char('&'))) + 24;
}

// Computes the flag area to the right of the pages and the dialog width it needs, m_wideWidth,
// which placeFlagBoxes applies. The width starts at the narrow one, so each early return (no
// profile, no flag capability, no names registered) leaves the dialog without a flag area and with
// both groups hidden.
void cFacePropertiesDialog::layoutFlagBoxes() {
    m_wideWidth = narrowWidth();
    // Hidden groups too: their titles must not count as squeezed when the dialog makes room for
    // its texts.
    for (QGroupBox* group : {ui->groupFlags, ui->groupFlags2}) {
        group->hide();
        group->resize(std::max(group->width(), titleRoom(group)), group->height());
    }
    const MapProfileRecord* profile = Face_CurrentProfile();
    if (!profile) return;
    const bool hasS = profile->capabilities & MAP_PROFILE_SURFACE_FLAGS;
    const bool hasC = profile->capabilities & MAP_PROFILE_CONTENT_FLAGS;
    const FlagNames* names = flagNames(QByteArray(profile->name, qsizetype(strnlen(profile->name, 64))));
    if ((!hasS && !hasC) || !names) return;
    // All boxes share the font set in createFlagBoxes, so the first box's style and metrics stand
    // for every box.
    QStyle* style = m_surfaceBoxes[0]->style();
    const int extra = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_surfaceBoxes[0]) +
                      style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_surfaceBoxes[0]);
    const QFontMetrics metrics(m_surfaceBoxes[0]->font());
    const int left = narrowWidth() + 2;
    struct Group {
        QGroupBox* box;
        QCheckBox* const* boxes;
        const QByteArray* names;
        int size;
        bool has;
        // Per group: the number of named boxes, the widest name, the height at 20 pixels a row,
        // the rows per column when split, and whether the group is split and whether it is shown.
        int count = 0, maxW = 0, height = 0, rows = 0;
        bool split = false, show = false;
    } groups[2] = {{ui->groupFlags, m_surfaceBoxes.data(), names->surface.data(), kSurfaceFlagCount, hasS},
                   {ui->groupFlags2, m_contentBoxes.data(), names->content.data(), kContentFlagCount, hasC}};
    // A group's title is as wide as its frame allows: the frame is as wide as the longer title.
    int titles = 0;
    for (Group& g : groups) {
        if (!g.has) continue;
        for (int i = 0; i < g.size; ++i)
            if (!g.names[i].isEmpty()) {
                ++g.count;
                g.maxW = std::max(g.maxW, metrics.horizontalAdvance(shownFlagName(g.names[i])));
            }
        g.height = 20 * g.count;
        g.show = g.count > 0;
        if (g.show) titles = std::max(titles, titleRoom(g.box));
    }
    Group& S = groups[0];
    Group& C = groups[1];
    // Single-column width: the widest name of both groups, at least 64, plus the indicator room
    // and 8 pixels; w1, the second column, stays 0 unless a group splits.
    int w0 = std::max({S.maxW, C.maxW, 64}) + extra + 8, w1 = 0;
    const int available = height() - 16;
    // Each shown group needs its rows plus 24 pixels for its frame and title.
    const int need = (S.show ? S.height + 24 : 0) + (C.show ? C.height + 24 : 0);
    // When the groups are too tall, the one with the narrower names goes to two columns first (the
    // surface group, unless it is hidden or the content group is shown with names no wider), and
    // the other one too if the layout is still too tall. Example: with 300 available, 10 surface
    // and 6 content names need 224 + 144 = 368; with narrower surface names the surface group
    // splits into 5 rows, and 368 - 200 + 100 = 268 fits, so the content group stays single.
    if (need > available) {
        // (count + 1) / 2 rows: 7 names give 4 rows, 4 in the first column and 3 in the second.
        auto rowsOf = [](const Group& g) { return (g.count + 1) / 2; };
        if (S.show && (!C.show || S.maxW < C.maxW)) {
            S.split = true;
            if (C.show && need - S.height + 20 * rowsOf(S) > available) C.split = true;
        } else {
            C.split = true;
            if (S.show && need - C.height + 20 * rowsOf(C) > available) S.split = true;
        }
        // Column widths are measured anew over the split groups only: w0 takes the widest name of
        // any first column, w1 that of any second.
        w0 = w1 = 0;
        for (Group& g : groups) {
            if (!g.split) continue;
            g.rows = rowsOf(g);
            for (int i = 0, n = 0; i < g.size; ++i) {
                if (g.names[i].isEmpty()) continue;
                const int w = metrics.horizontalAdvance(shownFlagName(g.names[i]));
                // n / rows picks the column: with 4 rows, the fifth named box (n = 4) goes to the
                // second.
                int& column = n / g.rows ? w1 : w0;
                column = std::max(column, w);
                ++n;
            }
            g.height = 20 * g.rows;
        }
        w0 += extra + 8;
        w1 += extra + 8;
    }
    // A single column takes what the titles leave over.
    if (w1 == 0) w0 = std::max(w0, titles - 16);
    // The frame is the columns plus 8 pixels on each side, but never narrower than the widest
    // shown title.
    const int frame = std::max(w0 + w1 + 16, titles);
    int y = 8;
    Group* lower = nullptr;
    for (Group& g : groups) {
        if (!g.show) {
            for (int i = 0; i < g.size; ++i) {
                g.boxes[i]->hide();
                g.boxes[i]->setEnabled(false);
            }
            continue;
        }
        g.box->setGeometry(left, y, frame, g.height + 24);
        for (int i = 0, n = 0; i < g.size; ++i) {
            QCheckBox* box = g.boxes[i];
            if (g.names[i].isEmpty()) {
                box->hide();
                box->setEnabled(false);
                continue;
            }
            // k is the column and j the row. For example, with 4 rows the seventh named box (n =
            // 6) is in column 1, row 2, placed at x = 8 + w0, y = 56.
            const int k = g.split ? n / g.rows : 0, j = g.split ? n % g.rows : n;
            const int width = g.split ? (k ? w1 : w0) : w0 + w1;
            box->setGeometry(8 + k * w0, 16 + 20 * j, width, 20);
            box->setText(shownFlagName(g.names[i]));
            box->setEnabled(true);
            box->show();
            ++n;
        }
        y = g.box->y() + g.height + 24 + 8;
        lower = &g;
    }
    if (lower) {
        // The lower group reaches down to 8 pixels above the dialog's bottom edge.
        const int room = height() - 8 - lower->box->y();
        if (lower->box->height() < room) lower->box->resize(lower->box->width(), room);
    }
    S.box->setVisible(S.show);
    C.box->setVisible(C.show);
    m_wideWidth = left + frame + 6;
}

void cFacePropertiesDialog::placeFlagBoxes() {
    layoutFlagBoxes();
    if (width() != m_wideWidth) setFixedSize(m_wideWidth, height());
}

bool cFacePropertiesDialog::event(QEvent* event) {
    // The form grew for the texts of the language or font: the flags are placed beside it anew.
    if (event->type() == Dialog_FittedEvent()) {
        placeFlagBoxes();
        return true;
    }
    return QDialog::event(event);
}

// Back to the state before any object is fed: every seen entry -1 and every box two-state and
// unchecked. setChecked emits stateChanged, and the loaders here raise m_loading before calling
// this, so writeFlags ignores those changes.
void cFacePropertiesDialog::resetFlagBoxes() {
    m_surfaceSeen.fill(-1);
    m_contentSeen.fill(-1);
    for (QCheckBox* box : m_surfaceBoxes) {
        box->setTristate(false);
        box->setChecked(false);
    }
    for (QCheckBox* box : m_contentBoxes) {
        box->setTristate(false);
        box->setChecked(false);
    }
}

// Merges one object's flags into the boxes. Each seen entry is -1 before the first object, then
// that object's bit (0 or 1), then 2 once objects disagree, which keeps the box partially checked
// until the next reset. Example: bits 0, 1, 0 from three objects give -1, 0, 2, 2.
void cFacePropertiesDialog::feedFlags(int32_t surface, int32_t contents) {
    const MapProfileRecord* profile = Face_CurrentProfile();
    const int32_t firstS = profile ? profile->firstSurfaceFlag : 0;
    const int32_t firstC = profile ? profile->firstContentFlag : 0;
    auto feed = [](QCheckBox* const* boxes, int* seen, int count, int32_t first, int32_t word) {
        for (int i = 0; i < count; ++i) {
            const int bit = (uint32_t(word) & boxBit(first, i)) ? 1 : 0;
            if (seen[i] == -1) {
                seen[i] = bit;
                boxes[i]->setChecked(bit);
            } else if (seen[i] != 2 && seen[i] != bit) {
                seen[i] = 2;
                boxes[i]->setTristate(true);
                boxes[i]->setCheckState(Qt::PartiallyChecked);
            }
        }
    };
    feed(m_surfaceBoxes.data(), m_surfaceSeen.data(), kSurfaceFlagCount, firstS, surface);
    feed(m_contentBoxes.data(), m_contentSeen.data(), kContentFlagCount, firstC, contents);
}

void cFacePropertiesDialog::setFlagBoxes(int32_t surface, int32_t contents) {
    resetFlagBoxes();
    feedFlags(surface, contents);
}

void cFacePropertiesDialog::exec_on_setSurfaceFlags() {
    writeFlags(false);
}

void cFacePropertiesDialog::exec_on_setContentFlags() {
    writeFlags(true);
}

// A click on any box of a group writes the whole group into every selected face and into the patch
// and overlay of every selected brush. The undo level saves the selected faces, patches and
// overlays before the words change, so undoing restores the state from before the click; the level
// is ended and the tool actions refreshed only while the history is recording.
void cFacePropertiesDialog::writeFlags(bool content) {
    MapWorld* world = targetWorld();
    if (!world || m_loading) return;
    UndoHistory* history = Map_OpHistory(world);
    if (history) {
        Undo_BeginLevel(history, content ? "Content Flags" : "Surface Flags");
        Undo_SaveSelectedFacesChanged(history);
        Undo_SaveSelectedPatchesChanged(history, false);
        Undo_SaveSelectedOverlaysChanged(history, false);
        if (history->recording) {
            Undo_EndLevel(history);
            Tool_UpdateActions(0x2);
        }
    }
    const MapProfileRecord* profile = Face_CurrentProfile();
    const int32_t first = profile ? (content ? profile->firstContentFlag : profile->firstSurfaceFlag) : 0;
    QCheckBox* const* boxes = content ? m_contentBoxes.data() : m_surfaceBoxes.data();
    const int count = content ? kContentFlagCount : kSurfaceFlagCount;
    auto write = [&](TextureInfo& info) {
        applyBoxes(boxes, count, first, content ? info.contents : info.surfaceFlags);
    };
    for (FaceRecord* f = world->selectedFaces; f; f = f->selNext)
        write(f->texInfo);
    for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext) {
        if (b->patch) write(b->patch->texInfo);
        if (b->overlay) write(b->overlay->texInfo);
    }
    // The clicked box drops its third state, so later clicks only toggle between checked and
    // unchecked. m_loading is raised around this and then put back as it was, so any state change
    // it causes writes no second undo level.
    if (auto* box = qobject_cast<QCheckBox*>(sender())) {
        const bool loading = m_loading;
        m_loading = true;
        box->setTristate(false);
        m_loading = loading;
    }
    Map_OpFinish(world, false);
}
