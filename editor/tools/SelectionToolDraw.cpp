// The selection tool's drawing: the transformed preview, the box, its handles and sizing guides.
#include <QOpenGLFunctions>
#include <cmath>

#include "core/MainSettings.h"
#include "core/SysHost.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "document/SelectionBox.h"
#include "map/MapBrush.h"
#include "map/MapEntity.h"
#include "render/ColorScheme.h"
#include "tools/SelectionMatrix.h"
#include "tools/SelectionTool.h"
#include "tools/ToolSupport.h"
#include "views/Canvas.h"

// In 2D, while a drag previews, the bounds of each selected brush and each origin-moved entity are
// drawn through the matrix. Rotation and shear therefore show as skewed boxes. A non-finite matrix
// draws no preview.
void cSelectionTool::draw(cCanvas* view, RenderContext*, RenderCounters* counters) {
    SelectionBox* box = boxOf(view);
    if (!box) return;
    MapWorld* world = view->document()->world;
    if (!view->is3D() && preview && SelectionMatrix_IsFinite(matrix)) {
        Tool_SetColour(COLOR_ACTIVE_SELECTION);
        glBegin(GL_LINES);
        // Corner n takes hi on axis k when bit k of n is set; each edge joins two corners that
        // differ in one bit.
        static const int edges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                         {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        auto outline = [&](const float* lo, const float* hi) {
            float c[8][3];
            for (int n = 0; n < 8; ++n) {
                const float p[3] = {(n & 1) ? hi[0] : lo[0], (n & 2) ? hi[1] : lo[1],
                                    (n & 4) ? hi[2] : lo[2]};
                SelectionMatrix_Apply(matrix, centre, p, c[n]);
            }
            for (const auto& e : edges) {
                glVertex3fv(c[e[0]]);
                glVertex3fv(c[e[1]]);
            }
        };
        for (BrushRecord* b = world->selectedBrushes; b; b = b->selNext)
            outline(b->mins, b->maxs);
        for (EntityRecord* e = world->selectedEntities; e; e = e->selNext) {
            if (!Entity_MovesByOrigin(e)) continue;
            outline(e->mins, e->maxs);
            // counters counts only the entities drawn in the preview.
            if (counters) ++counters->entities;
        }
        glEnd();
    }
    if (!box->valid) return;
    if (view->is3D()) {
        // 3D views draw only a rubber band.
        if (!rubberBand) return;
        Tool_SetColour(COLOR_3D_SELECTION);
        view->drawBoxLines(box->mins, box->maxs);
        return;
    }
    const int colour = dragging && !rubberBand ? COLOR_ACTIVE_SELECTION
                       : rubberBand            ? COLOR_2D_SELECTION
                                               : COLOR_SELECTED_FILL;
    Tool_SetColour(colour);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xF0F0);
    // The skewed outline needs the rotate or shear axes set and no side mask. A stretch, which
    // also sets shearing, draws the plain box whenever its sideMask is non-zero.
    if ((rotating || shearing) && dragAxis >= 0 && otherAxis >= 0 && sideMask == 0)
        view->drawTransformedBox(box->mins, box->maxs, dragAxis, otherAxis, centre, box->angle, box->shear);
    else
        view->drawBoxLines(box->mins, box->maxs);
    glDisable(GL_LINE_STIPPLE);
    // While the box is moved, the snap reference is marked.
    if (dragging && moved && !hoverHandle) {
        float reference[3];
        snapReference(view, box, reference);
        Tool_SetColour(COLOR_ACTIVE_SELECTION);
        view->drawSquareMarker(reference, 16.0f);
    }
    if (count > 0) {
        Tool_SetColour(COLOR_SELECTED_FILL);
        // Brushless entities get a cross at their origin.
        for (EntityRecord* e = world->selectedEntities; e; e = e->selNext)
            if (!e->firstBrush) view->drawCrossMarker(e->origin, 16.0f);
    }
    if (Sys_Settings().DrawSizingInfo && !noSizing && !rubberBand)
        Tool_DrawSizingGuides(view, box, dragging ? COLOR_ACTIVE_SELECTION : COLOR_SELECTED_FILL);
    if (!dragging && !rubberBand && count > 0) {
        // The handle ranges match what hoverAt accepts: 1 to 4 for rotate, 5 to 8 for shear, and 1
        // to 8 otherwise, with a separate colour for stretch.
        switch (mode) {
        case SelectMode::Rotate:
            Tool_DrawBoxHandles(view, box, 1, 4, hoverHandle, COLOR_BULLET_EDGE, true);
            break;
        case SelectMode::Shear:
            Tool_DrawBoxHandles(view, box, 5, 8, hoverHandle, COLOR_BULLET_EDGE, false);
            break;
        default:
            Tool_DrawBoxHandles(view, box, 1, 8, hoverHandle,
                                mode == SelectMode::Stretch ? COLOR_BULLET_PATCH_EXT : COLOR_BULLET_EDGE,
                                false);
            break;
        }
    }
}

// Draws sizing labels, plus a rotation readout when a rotate drag has set an axis and a non-zero
// angle.
void cSelectionTool::drawOverlay(cCanvas* view, RenderContext*) {
    SelectionBox* box = boxOf(view);
    if (view->is3D() || !box || !box->valid || noSizing || rubberBand || !Sys_Settings().DrawSizingInfo)
        return;
    const int colour = dragging ? COLOR_ACTIVE_SELECTION : COLOR_SELECTED_FILL;
    Tool_DrawSizingLabels(view, box, colour);
    if (mode == SelectMode::Rotate && dragAxis >= 0 && box->angle != 0.0f) {
        static const char* const names[3] = {"x", "y", "z"};
        double degrees = double(box->angle) * 180.0 / 3.14159265358979;
        // Angles past 180 show as 360 minus the angle, so 270 reads 90.
        if (degrees > 180.0) degrees = 360.0 - degrees;
        float hi[3], top[3];
        for (int k = 0; k < 3; ++k)
            hi[k] = box->maxs[k];
        // Anchored 20 pixels above the screen position of the corner at the max of every axis
        // except the min of the horizontal one. The value is rounded to one decimal.
        hi[view->hAxis] = box->mins[view->hAxis];
        view->worldToScreen(hi, top);
        view->renderText(int(top[0]), int(top[1]) - 20,
                         QStringLiteral("%1-%2: %3°")
                             .arg(QLatin1String(names[dragAxis]), QObject::tr("rotation"))
                             .arg(std::round(degrees * 10.0) / 10.0),
                         view->smallFont);
    }
}
