// How a view draws a frame: GL start-up state, the render context, the 2D and 3D passes in their
// fixed order, the grid, object titles, the caption, the statistics and the pick render.
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "core/FileLookupScope.h"
#include "core/Platform.h"
#include "core/SysHost.h"
#include "document/MapDocument.h"
#include "document/MapRender.h"
#include "document/MapWorld.h"
#include "document/MapWorldEntities.h"
#include "gamedata/GameConfig.h"
#include "gamedata/TextureManager.h"
#include "core/MainSettings.h"
#include "map/MapEntity.h"
#include "views/AbstractTool.h"
#include "views/Canvas.h"
#include "views/ChildWindow.h"
#include "render/ColorScheme.h"
#include "render/SceneFlush.h"
#include "views/GlyphText.h"
#include "views/ViewHost.h"
#include "views/ViewState.h"

namespace {

// Builds a RenderContext from the settings, the tools and the view's camera or 2D scroll, then
// draws a frame in a fixed order: world, tools and cordon, then in window pixels the titles, tool
// overlays, statistics and caption. paintGL and renderPickPass share the same setup and pass
// functions; with picking set, the passes clear to black and stop after the world. renderForPick
// renders into an offscreen buffer through a one-pixel scissor and returns the pixel under the
// pointer as a 24-bit value. setup2D and setup3D rebuild the frustum and the context origin only
// while needsFullRedraw is set, and clear it only outside a fast redraw.
const MainSettings& settings() {
    return Sys_Settings();
}

void setColor(const QColor& c) {
    glColor4ub(GLubyte(c.red()), GLubyte(c.green()), GLubyte(c.blue()), GLubyte(c.alpha()));
}

void clearColor(const QColor& c) {
    glClearColor(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
}

// orSecondary also matches the secondary tool; the camera-tool bit below asks about the active
// tool alone.
bool toolActive(int id, bool orSecondary) {
    return Tool_Id(View_ActiveTool()) == id || (orSecondary && Tool_Id(View_SecondaryTool()) == id);
}

} // namespace

void cCanvas::updateRenderState() {
    const MainSettings& s = settings();
    RenderContext& c = context;
    // The flags are rebuilt from nothing on each call, so a setting turned off clears its bit.
    int32_t f = 0;
    if (s.DrawCamera) f |= RenderBit::DrawCamera;
    if (s.ShowConnections) f |= RenderBit::ShowConnections;
    if (s.EnableGrid3D) f |= RenderBit::Grid3D;
    if (s.EnableGridUV) f |= RenderBit::GridUV;
    if (s.SelectByHandles) f |= RenderBit::SelectByHandles;
    if (toolActive(ToolId::Vertex, true)) f |= RenderBit::VertexTool;
    // Transparency needs a render mode other than 0.
    if (s.Transparency && renderMode != 0) f |= RenderBit::Transparency;
    if (s.TransparentSort) f |= RenderBit::TransparentSort;
    if (s.UseCullTree) {
        f |= RenderBit::UseCullTree;
        if (s.DrawCullTree) f |= RenderBit::DrawCullTree;
    }
    if (s.DrawNoDraw) f |= RenderBit::DrawNoDraw;
    if (s.DrawHint) f |= RenderBit::DrawHint;
    if (s.DrawClip) f |= RenderBit::DrawClip;
    if (s.DrawTrigger) f |= RenderBit::DrawTrigger;
    f |= RenderBit::Curves | RenderBit::Always8000 | RenderBit::Models;
    // The sky needs a stencil buffer.
    if (s.DrawSky && hasStencilBuffer) f |= RenderBit::DrawSky;
    if (s.AnimateModels) f |= RenderBit::AnimateModels | RenderBit::AnimateModels2;
    if (s.AnimateShaders) f |= RenderBit::AnimateShaders;
    if (s.NoPolyOffset) f |= RenderBit::NoPolyOffset;
    if (s.SelOverlaySkipDepth && is3D()) f |= RenderBit::SelOverlaySkipDepth;
    if (toolActive(ToolId::Texture, true)) f |= RenderBit::TextureTool;
    if (toolActive(ToolId::Camera, false)) f |= RenderBit::CameraTool;
    if (toolActive(ToolId::Path, true)) f |= RenderBit::PathTool;
    // Only FastRedraw survives from the old flags, because redrawNowFast sets it around the paint
    // that calls this.
    c.renderFlags = f | (c.renderFlags & RenderBit::FastRedraw);

    ViewHost* host = View_Host();
    // The filter word is built only while the host's value is negative (as after the F key) and
    // then shared: TextureFilter gives 5, otherwise 4, and AnisotropicFilter adds 2, so both on
    // give 7. Without a host 5 is used.
    if (host && host->textureFilterWord() < 0)
        host->setTextureFilterWord((s.TextureFilter ? 5 : 4) | (s.AnisotropicFilter ? 2 : 0));
    c.textureFilter = host ? host->textureFilterWord() : 5;
    c.hideMask = s.HideMask;
    c.renderMode = renderMode;
    // Back faces are culled only in the camera view with render mode 1 or above.
    c.backFaceCull = is3D() && renderMode >= 1;
    c.hAxis = hAxis;
    c.vAxis = vAxis;
    c.dAxis = dAxis;
    c.depthSign = depthSign;
    // The current map profile's detail-content mask comes with the game-configuration code.
    c.detailContentMask = 0;
    c.time = View_ShaderSeconds();
    c.minAlpha = s.MinAlphaValue;
    c.invZoom = 1.0f / zoom;
    c.gridSize = std::max(1, s.CurrentGridSize);
    // Sixteen grid cells, held within 64 to 2048: grid 8 gives 128, grid 2 gives 64 (32 raised)
    // and grid 256 gives 2048.
    c.majorGridStep = std::clamp(c.gridSize * 16, 64, 2048);
    c.distanceGridUV = int32_t(s.DistanceGridUV);
    c.modelRenderDistance = s.ModelRenderDistance;
    c.selectionBulletSize = s.SelectionBulletSize;
    c.vertexToolBulletSize = s.VertexToolBulletSize;
    c.frustum = frustum;
    c.stateCache = stateCache;
}

// Sets all the fixed-function state the passes expect by direct GL calls, bypassing the state
// cache. Point size 3 and line width 1 are the values drawGrid and drawCordon restore after
// changing them.
void cCanvas::restoreGLState() {
    glShadeModel(GL_SMOOTH);
    for (GLenum cap :
         {GLenum(GL_POLYGON_SMOOTH), GLenum(GL_POLYGON_STIPPLE), GLenum(GL_LINE_STIPPLE), GLenum(GL_DITHER),
          GLenum(GL_COLOR_LOGIC_OP), GLenum(GL_LIGHTING), GLenum(GL_TEXTURE_2D), GLenum(GL_MULTISAMPLE)})
        glDisable(cap);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    // The stencil test is off, but its function and operation are left at always-pass and keep for
    // code that enables it.
    glStencilFunc(GL_ALWAYS, 1, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glFrontFace(GL_CCW);
    // A negative offset pulls offset polygons toward the viewer.
    glPolygonOffset(-1.0f, -2.0f);
    glPointSize(3.0f);
    glLineWidth(1.0f);
    glLineStipple(2, 0x9999);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    GL_SetStartFunctions();
    glCullFace(GL_BACK);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // The cache's record no longer matches what GL holds.
    GL_ResyncStateCache(stateCache);
}

void cCanvas::initializeGL() {
    restoreGLState();
    // The swap interval is 0 through the surface format.
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    Render_InitAnisotropy();
    // Faces without a texture of their own show "notexture": its GL texture must exist before the
    // first frame, not only once a texture view or browser has drawn it.
    Tex_CreateNoTexture(true);
    // paintNow and renderForPick do nothing until this is set.
    glReady = true;
}

void cCanvas::redrawNow() {
    if (View_Suspended()) return;
    // Under a maximised map window nothing shows it: it paints once it is uncovered.
    if (childWindow && childWindow->isCovered()) {
        // The view is marked stale so repaintIfStale paints it once it is uncovered.
        m_stale = true;
        return;
    }
    // repaint paints before it returns, unlike update, so the flags redrawNowFast sets are in
    // effect during the paint.
    repaint();
}

// A view still covered keeps its stale flag; otherwise the flag is cleared and a paint scheduled
// with update.
void cCanvas::repaintIfStale() {
    if (!m_stale || (childWindow && childWindow->isCovered())) return;
    m_stale = false;
    update();
}

// glFinish makes the call return only once GL has executed the frame, so timing the call includes
// the GPU work.
void cCanvas::paintNow() {
    if (!glReady) return;
    makeCurrent();
    paintGL();
    glFinish();
    doneCurrent();
}

void cCanvas::paintGL() {
    MapDocument* doc = document();
    // Without a document, with an empty size or while views are suspended, nothing is drawn and
    // the stale flag is left as it was.
    if (!doc || viewWidth <= 0 || viewHeight <= 0 || View_Suspended()) return;
    // A paint held back during a covered view's resize only marks the view stale.
    if (m_paintHeld) {
        m_stale = true;
        return;
    }
    m_stale = false;
    // Set for the length of the frame and cleared at its end; the early returns above leave it
    // untouched.
    View_Painting = 1;
    // The textures and skins a frame shows first are read then, from its map's game whichever
    // map's window is active (a new map's views paint before its window becomes the active one):
    // another game's folders and archives do not hold them.
    const cFileLookupScope gameFolders(Map_GameConfig(doc->world));
    // Their look-ups form one pass, in which each folder on the way is listed once, not once for
    // each texture.
    const cLookupPass lookups;
    // The cache record is resynced first, since GL state may have been changed outside the cache
    // since the last frame.
    GL_ResyncStateCache(stateCache);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The counters restart, so the statistics describe this frame alone.
    counters = RenderCounters{};
    updateRenderState();
    glViewport(0, 0, viewWidth, viewHeight);
    // A one-shot partial redraw keeps its rectangle but paints the whole view: the widget's
    // framebuffer is presented as a whole.
    if (is3D()) {
        setup3D();
        pass3D(false);
    } else {
        setup2D();
        pass2D(false);
    }
    // A one-shot partial redraw ends with this frame, and the next one rebuilds the frustum.
    if (partialMode == 2) {
        partialMode = 0;
        needsFullRedraw = true;
    }
    stateCache->boundFilter = -1;
    View_Painting = 0;
}

// ---- Setups ---------------------------------------------------------------------------------------

void cCanvas::setup2D() {
    // The zoom is forced into the range from minimumZoom to maxZoom, a non-finite zoom becoming 1
    // first; any change forces a full redraw.
    const float lowest = minimumZoom();
    const float clamped = std::clamp(std::isfinite(zoom) ? zoom : 1.0f, lowest, maxZoom);
    if (clamped != zoom) {
        zoom = clamped;
        needsFullRedraw = true;
    }
    clampScroll();
    // The depth range is half the world in zoomed units: at zoom 0.25 and halfWorldSize 4096 it is
    // ±1024, which holds the world's whole depth once the modelview scales by zoom.
    const double e = double(halfWorldSize) * zoom;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-viewWidth / 2.0, viewWidth / 2.0, -viewHeight / 2.0, viewHeight / 2.0, -e, e);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The scroll is in pixels and is applied before the scale, so scrollX 256 at zoom 0.5 puts the
    // view centre at world 512 along the horizontal axis; y is negated because window y grows
    // downward and GL y upward.
    glTranslatef(-scrollX, scrollY, 0.0f);
    glScalef(zoom, zoom, zoom);
    if (needsFullRedraw) {
        const float scroll[2] = {scrollX, scrollY};
        Render_SetupFrustum2D(frustum, hAxis, vAxis, scroll, zoom, -viewWidth / 2.0f, viewWidth / 2.0f,
                              -viewHeight / 2.0f, viewHeight / 2.0f);
        context.invZoom = 1.0f / zoom;
        for (int k = 0; k < 3; ++k)
            context.origin[k] = 0.0f;
        context.origin[hAxis] = scrollX / zoom;
        context.origin[vAxis] = scrollY / zoom;
        // On the depth axis the origin is at the world's edge.
        context.origin[dAxis] = halfWorldSize;
        if (!(context.renderFlags & RenderBit::FastRedraw)) needsFullRedraw = false;
    }
    // 2D views never draw transparency, the cull tree, the sky or animation, and always draw
    // no-draw, hint, clip and trigger brushes whatever the settings; models need DrawModels.
    int32_t& f = context.renderFlags;
    f &= ~(RenderBit::Transparency | RenderBit::UseCullTree | RenderBit::DrawSky | RenderBit::AnimateModels |
           RenderBit::AnimateShaders | RenderBit::AnimateModels2);
    if (!settings().DrawModels) f &= ~RenderBit::Models;
    f |= RenderBit::DrawNoDraw | RenderBit::DrawHint | RenderBit::DrawClip | RenderBit::DrawTrigger;
    // Each setup takes a new frame stamp; drawTitles later compares entities against it.
    context.frameStamp = Render_NextFrameStamp();
}

void cCanvas::setup3D() {
    // The projection is rebuilt only when dirty and the modelview only when the camera moved.
    if (projectionDirty) setupProjection();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    if (cameraMoved) setupModelview();
    // A pending camera sync is handled once, in the next frame: with CenterOnCamera every view of
    // the document is centred on the eye; otherwise, with DrawCamera and FastCamera, the move is
    // broadcast; with neither the flag is only cleared.
    if (cameraSyncPending) {
        cameraSyncPending = false;
        const MainSettings& s = settings();
        if (s.CenterOnCamera) {
            if (MapDocument* doc = document()) Project_CenterViewsOn(doc, eye, 1);
        } else if (s.DrawCamera && s.FastCamera) {
            broadcastCameraMove();
        }
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelview);
    // The frustum and the context's eye and axes are copied from the camera only on a full redraw.
    if (needsFullRedraw) {
        Render_SetupFrustum3D(frustum, eye, forward, right, up, fovH, fovV, farDistance());
        context.invZoom = 1.0f / zoom;
        for (int k = 0; k < 3; ++k) {
            context.origin[k] = eye[k];
            context.forward[k] = forward[k];
            context.right[k] = right[k];
            context.up[k] = up[k];
        }
        if (!(context.renderFlags & RenderBit::FastRedraw)) needsFullRedraw = false;
    }
    // A model render distance of 0 turns models off in the camera view.
    if (settings().ModelRenderDistance == 0) context.renderFlags &= ~RenderBit::Models;
    context.frameStamp = Render_NextFrameStamp();
}

// ---- Passes ---------------------------------------------------------------------------------------

void cCanvas::drawWorld() {
    GL_State(stateCache, GLS::Opaque);
    MapDocument* doc = document();
    Map_Render(doc ? doc->world : nullptr, &context, &counters);
}

void cCanvas::drawTools() {
    cAbstractTool* active = View_ActiveTool();
    cAbstractTool* secondary = View_SecondaryTool();
    // The secondary tool draws first, so the active tool draws over it.
    if (secondary) secondary->draw(this, &context, &counters);
    if (active) active->draw(this, &context, &counters);
}

// Window pixels, origin top left, for the titles, overlays and captions drawn over the view.
void cCanvas::setPixelProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Passing viewHeight as bottom and 0 as top flips y to match window pixels.
    glOrtho(0, viewWidth, viewHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void cCanvas::drawOverlays() {
    const ViewHost* host = View_Host();
    cAbstractTool* active = View_ActiveTool();
    cAbstractTool* secondary = View_SecondaryTool();
    const bool spaceHeld = View_SpaceHeld();
    cAbstractTool* camera = host ? host->cameraTool() : nullptr;
    // Overlays stack in call order: camera tool, secondary tool, active tool, statistics, and the
    // caption last on top.
    if ((freeLook || spaceHeld) && camera) camera->drawOverlay(this, &context);
    if (secondary) secondary->drawOverlay(this, &context);
    if (active) active->drawOverlay(this, &context);
    if (showStatistics) drawStatistics();
    drawCaption();
}

void cCanvas::pass2D(bool picking) {
    // With the depth test off, drawing order alone decides what covers what in 2D.
    if (hasSampleBuffers) glDisable(GL_MULTISAMPLE);
    glDisable(GL_DEPTH_TEST);
    // A pick pass clears to black, a value of 0, so a pick on empty space returns 0.
    clearColor(picking ? QColor(0, 0, 0, 255) : Color_GetQColor(COLOR_2D_BACKGROUND));
    glClear(GL_COLOR_BUFFER_BIT);
    // The grid is drawn before the rotation below, directly in the plane of the screen axes.
    if (!picking && settings().EnableGrid2D) drawGrid();
    // The rotations turn the world's axes onto the screen for the side and front views; the top
    // view uses world x and y as they are.
    if (viewType == ViewType::Side) {
        glRotatef(-90.0f, 1, 0, 0);
    } else if (viewType == ViewType::Front) {
        glRotatef(-90.0f, 0, 0, 1);
        glRotatef(-90.0f, 0, 1, 0);
    }
    drawWorld();
    // A pick pass stops after the world, so tools and overlays never reach the pick buffer.
    if (picking) return;
    drawTools();
    drawCordon(false);

    setPixelProjection();
    // A set 0x10 bit of HideMask hides the titles.
    if (!(settings().HideMask & 0x10)) drawTitles();
    drawOverlays();
    // The pan icon is a texture of the main window's shared GL widget, which has none yet.
}

void cCanvas::pass3D(bool picking) {
    clearColor(picking ? QColor(0, 0, 0, 255) : Color_GetQColor(COLOR_3D_BACKGROUND));
    // The 3D pass clears depth and stencil as well as colour.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Multisampling stays off while picking: a resolved edge pixel could mix two pick values.
    const bool multisample = !picking && hasSampleBuffers && settings().Antialiasing;
    if (multisample) glEnable(GL_MULTISAMPLE);
    drawWorld();
    if (picking) return;
    drawTools();
    drawCordon(true);
    drawAxes();
    if (multisample) glDisable(GL_MULTISAMPLE);

    setPixelProjection();
    // Overlays are drawn without the depth test, which is turned back on for the next frame.
    glDisable(GL_DEPTH_TEST);
    drawOverlays();
    glEnable(GL_DEPTH_TEST);
    // Only normal 3D frames are counted for the frames-per-second readout.
    ++framesCounted;
}

void cCanvas::drawCordon(bool filled) {
    MapDocument* doc = document();
    // The cordon is not drawn while the cordon tool is the active or secondary tool, or when the
    // world has none.
    if (!settings().EnableCordon || !doc || !doc->world || toolActive(ToolId::Cordon, true)) return;
    MapWorld* world = doc->world;
    if (!Map_CordonSet(world)) return;
    uint8_t rgba[4];
    Color_FillRGBA(rgba, COLOR_CORDON_LINE);
    if (filled) {
        // The 3D fill uses half the line colour's alpha and draws translucent without depth
        // writes, so it hides nothing drawn after it; the previous state word is restored after.
        const uint32_t word = stateCache->state;
        GL_State(stateCache, (word & ~GLS::DepthWrite) | GLS::Translucent);
        glColor4ub(rgba[0], rgba[1], rgba[2], GLubyte(rgba[3] >> 1));
        drawFilledBox(world->cordonMins, world->cordonMaxs);
        GL_State(stateCache, word);
    }
    glColor4ub(rgba[0], rgba[1], rgba[2], 255);
    // Width 2 for the outline, then back to the 1 that restoreGLState sets.
    glLineWidth(2.0f);
    drawBoxLines(world->cordonMins, world->cordonMaxs);
    glLineWidth(1.0f);
}

// ---- Grid -----------------------------------------------------------------------------------------

void cCanvas::drawGrid() {
    const MainSettings& s = settings();
    // With HideSmallGrid a grid under 4 pixels is multiplied by 8 until it reaches 4 pixels or a
    // quarter of the half world: grid 8 at zoom 0.0625 (0.5 px) becomes 64 (4 px).
    float g = float(std::max(1, s.CurrentGridSize));
    if (s.HideSmallGrid && g * zoom < 4.0f) {
        do {
            g *= 8.0f;
        } while (g < halfWorldSize / 4.0f && g * zoom < 4.0f);
    }
    // Never finer than a pixel: otherwise a far zoom draws a line (or dot) per pixel, or more.
    while (g * zoom < 1.0f)
        g *= 2.0f;
    // Visible world bounds: at scrollX 0, width 800 and zoom 0.5, left is -800 and right 800; the
    // vertical bounds are negated because scrollY grows downward.
    float left = (scrollX - viewWidth / 2.0f) / zoom, right = (scrollX + viewWidth / 2.0f) / zoom;
    float bottom = -(scrollY + viewHeight / 2.0f) / zoom, top = -(scrollY - viewHeight / 2.0f) / zoom;
    // The whole view, a partial redraw too: every frame clears and presents the whole view.
    const float half = halfWorldSize;
    // The number of cells across the world; line index i lies at -half + i·g.
    const int n = int(2.0f * half / g);
    const int step = std::max(1, s.GridHighlightStep);
    const QColor& major = Color_GetQColor(COLOR_2D_GRID_MAJOR);
    const QColor& minor = Color_GetQColor(COLOR_2D_GRID_MINOR);
    // A line is major when its index from -half is a multiple of GridHighlightStep and
    // highlighting is on.
    auto isMajor = [&](int i) { return s.GridHighlight && i % step == 0; };
    // The visible index range of one axis (index 0 at -half).
    auto range = [&](float lo, float hi, int& first, int& last) {
        // Indices are kept inside the world: with g 64 and half 4096, lo -800 gives ceil(3296 /
        // 64) = 52, the line at -768.
        first = std::max(0, int(std::ceil((lo + half) / g)));
        last = std::min(n, int(std::floor((hi + half) / g)));
    };
    int x0, x1, y0, y1;
    range(left, right, x0, x1);
    range(bottom, top, y0, y1);
    // A dotted grid draws one point per crossing, major when either of its lines is major.
    if (s.DottedGrid) {
        glPointSize(1.0f);
        glBegin(GL_POINTS);
        for (int i = x0; i <= x1; ++i)
            for (int j = y0; j <= y1; ++j) {
                setColor(isMajor(i) || isMajor(j) ? major : minor);
                glVertex2f(-half + float(i) * g, -half + float(j) * g);
            }
        glEnd();
        glPointSize(3.0f);
    } else {
        glBegin(GL_LINES);
        for (int i = x0; i <= x1; ++i) {
            const float x = -half + float(i) * g;
            // Lines at 0 are skipped because the axis lines are drawn over them afterwards in
            // their own colour.
            if (x == 0.0f) continue;
            setColor(isMajor(i) ? major : minor);
            glVertex2f(x, -half);
            glVertex2f(x, half);
        }
        for (int j = y0; j <= y1; ++j) {
            const float y = -half + float(j) * g;
            if (y == 0.0f) continue;
            setColor(isMajor(j) ? major : minor);
            glVertex2f(-half, y);
            glVertex2f(half, y);
        }
        glEnd();
    }
    setColor(Color_GetQColor(COLOR_2D_GRID_AXIS));
    glBegin(GL_LINES);
    glVertex2f(0.0f, -half);
    glVertex2f(0.0f, half);
    glVertex2f(-half, 0.0f);
    glVertex2f(half, 0.0f);
    glEnd();
}

// ---- Titles, caption, statistics ------------------------------------------------------------------

void cCanvas::drawTitles() {
    MapDocument* doc = document();
    if (!doc || !doc->world) return;
    // Translucent state lets each title fade by its alpha.
    GL_State(stateCache, GLS::Translucent);
    // Each title is a texture of its own, kept by the rasteriser with the scene that draws it.
    RenderFlushBudget budget{32};
    for (const MapTitle& t : Map_TitleList(doc->world)) {
        EntityRecord* e = t.entity;
        // Hidden or nameless entities are skipped, and so is any entity whose stamp is older than
        // the frame's, one the world pass did not draw.
        if ((e->flags & EntityFlag::Hidden) || t.name.isEmpty() || e->frameStamp < g_renderFrameStamp)
            continue;
        // The entity's larger extent on the two screen axes in pixels; titles of entities 8 pixels
        // or smaller are skipped.
        const float size = std::max(e->maxs[hAxis] - e->mins[hAxis], e->maxs[vAxis] - e->mins[vAxis]) * zoom;
        if (size <= 8.0f) continue;
        float anchor[3];
        anchor[hAxis] = e->mins[hAxis];
        // The title sits at the entity's lower-left corner, 12 pixels lower, converted to world
        // units by dividing by zoom.
        anchor[vAxis] = e->mins[vAxis] - 12.0f / zoom;
        anchor[dAxis] = e->maxs[dAxis];
        float screen[3];
        worldToScreen(anchor, screen);
        if (screen[0] > float(viewWidth) || screen[1] < 0.0f || screen[1] > float(viewHeight) + 12.0f)
            continue;
        // The alpha fades in over 16 pixels (255 / 16 = 15.9375): a 16-pixel entity gives 127 and
        // 24 pixels or more give 255.
        const int alpha = std::clamp(int((size - 8.0f) * 15.9375f), 0, 255);
        if (e->handle) e->handle->applyDrawColor(alpha);
        // A label, when present, follows the name in parentheses.
        renderText(int(screen[0]), int(screen[1]),
                   t.label.isEmpty() ? t.name : QStringLiteral("%1 (%2)").arg(t.name, t.label), smallFont);
        ++counters.titles;
        budget.count();
    }
    GL_State(stateCache, GLS::Opaque);
}

void cCanvas::drawCaption() {
    setColor(Color_GetQColor(COLOR_CAPTION));
    // The caption background fills the title rectangle in window pixels.
    glBegin(GL_QUADS);
    glVertex2i(titleRect[0], titleRect[1]);
    glVertex2i(titleRect[0], titleRect[3]);
    glVertex2i(titleRect[2], titleRect[3]);
    glVertex2i(titleRect[2], titleRect[1]);
    glEnd();
    const bool focus = View_Host() && View_FocusView() == this;
    const QColor& colour = Color_GetQColor(focus ? COLOR_ACTIVE_TEXT : COLOR_TEXT);
    // A hovered title uses the full colour and the bold font, otherwise a darker colour and the
    // normal font; the focus view uses the active text colour.
    setColor(mouseOverTitle ? colour : colour.darker(128));
    renderText(titleRect[0] + 2, titleRect[3] - 5, title, mouseOverTitle ? boldFont : normalFont);
}

void cCanvas::drawStatistics() {
    const QFontMetrics metrics(normalFont);
    // Lines are right-aligned 4 pixels from the right edge, starting 5 pixels above the caption's
    // bottom and stepping down by the font height plus 5.
    const int b = titleRect[3], f = metrics.height();
    setColor(Color_GetQColor(COLOR_TEXT));
    auto line = [&](int y, const QString& text) {
        renderText(viewWidth - 4 - metrics.horizontalAdvance(text), y, text, normalFont);
    };
    const RenderCounters& c = counters;
    line(b - 5, tr("%1 culls, %2 entities, %3 brushes").arg(c.culls).arg(c.entities).arg(c.brushes));
    line(b + f, tr("%1 faces, %2 patches, %3 overlays, %4 titles")
                    .arg(c.faces)
                    .arg(c.patches)
                    .arg(c.overlays)
                    .arg(c.titles));
    line(b + 2 * f + 5, tr("%1 paths, %2 nodes").arg(c.paths).arg(c.nodes));
    auto num = [](float v) { return QString::number(double(v), 'f', 2); };
    // The camera view shows frames per second and yaw, pitch and roll; 2D views show the zoom and
    // the context origin, whose depth value is halfWorldSize.
    if (is3D())
        line(b + 3 * f + 10, tr("FPS=%1, y=%2, p=%3, r=%4")
                                 .arg(num(framesPerSecond), num(angles[1]), num(angles[0]), num(angles[2])));
    else
        line(b + 3 * f + 10,
             tr("Zoom=%1, x=%2, y=%3, z=%4")
                 .arg(num(zoom), num(context.origin[0]), num(context.origin[1]), num(context.origin[2])));
}

void cCanvas::renderText(int x, int y, const QString& text, const QFont& font) {
    View_DrawGlyphText(stateCache, x, y, text, font);
}

// ---- Picking --------------------------------------------------------------------------------------

void cCanvas::renderPickPass(int x, int y, int argument) {
    MapDocument* doc = document();
    // The same preamble as paintGL: resynced cache, reset counters and rebuilt flags.
    GL_ResyncStateCache(stateCache);
    glEnableClientState(GL_VERTEX_ARRAY);
    counters = RenderCounters{};
    updateRenderState();
    glViewport(0, 0, viewWidth, viewHeight);
    // Window row y is GL row h - 1 - y.
    glScissor(x, viewHeight - 1 - y, 1, 1);
    // With the scissor only the one pixel under the pointer is written.
    glEnable(GL_SCISSOR_TEST);
    // The pick base comes from the current selection mode and is cleared after the pass, so it
    // applies only to this render.
    context.pickBase = int32_t(Map_UpdateSelectionMode(doc->world));
    context.pickArgument = argument;
    const MainSettings& s = settings();
    int32_t& f = context.renderFlags;
    // Set after updateRenderState, which would otherwise rebuild them: no transparency, sky or
    // animated models, and models or curves only with PreciseModelSelection or SelectCurves.
    f &= ~(RenderBit::Transparency | RenderBit::DrawSky | RenderBit::AnimateModels2);
    if (!s.PreciseModelSelection) f &= ~RenderBit::Models;
    if (!s.SelectCurves) f &= ~RenderBit::Curves;
    if (is3D()) {
        setup3D();
        pass3D(true);
    } else {
        setup2D();
        pass2D(true);
    }
    context.pickBase = 0;
}

int cCanvas::renderForPick(int x, int y, int argument) {
    MapDocument* doc = document();
    // The result is 0, the same as empty space, when there is no world, no size or no GL yet.
    if (!doc || !doc->world || viewWidth <= 0 || viewHeight <= 0 || !glReady) return 0;
    makeCurrent();
    // When the pick buffer cannot be bound, the context is released and 0 returned.
    if (!bindPickBuffer()) {
        doneCurrent();
        return 0;
    }
    renderPickPass(x, y, argument);
    glFinish();
    GLubyte pixel[4] = {0, 0, 0, 0};
    // The row is flipped the same way as the scissor, so this reads the pixel that was drawn.
    glReadPixels(x, viewHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The scissor is turned off, the buffer released and the cache resynced, so the next frame
    // starts from the state GL holds.
    glDisable(GL_SCISSOR_TEST);
    pickBuffer->release();
    GL_ResyncStateCache(stateCache);
    doneCurrent();
    // Red is the low byte, green the next and blue the high one; alpha is dropped, so the pixel
    // (5, 1, 0, 255) gives 261.
    return pixel[0] | pixel[1] << 8 | pixel[2] << 16;
}
