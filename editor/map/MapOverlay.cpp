/*
 * Manages an overlay: a textured four-corner quad laid on a brush face and owned by an
 * overlay-kind brush. placeOnFace searches the solid brushes of every entity for a face plane next
 * to a point, builds the corners around the foot of that point, resets the texture info and sets
 * NeedsUpdate. update then recomputes bounds, centre and shade, recomputes the plane when asked,
 * and clears that flag. setTextureRotation and applyFaceTexture rewrite only the corners' s and t.
 * Overlay_Create and Overlay_Delete link the record to its brush and switch the brush's kind.
 */
#include "map/MapOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/SysHost.h"
#include "core/System.h"
#include "gamedata/GameConfig.h"
#include "gamedata/TextureManager.h"
#include "kstdlib/kmath.h"
#include "map/Decal.h"
#include "map/MapBrush.h"
#include "map/MapFace.h"
#include "core/Vector.h"
#include "map/ObjectRecords.h"
#include "map/TextureBinding.h"
#include "map/WorldHooks.h"

namespace {

// Texture coordinates of corners 0..3 before any rotation or shift.
constexpr float kUnitCorners[kOverlayCorners][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};

float worldSize() {
    return float(Sys_MaxWorldSize());
}

// The face chosen for placement: its plane, its texture axes and the foot of the point on it.
struct PlacementHit {
    // These defaults (a +Z plane with X and Y texture axes at the origin) are what placement falls
    // back to when no face qualifies.
    float normal[3] = {0, 0, 1};
    float sAxis[3] = {1, 0, 0};
    float tAxis[3] = {0, 1, 0};
    float foot[3] = {0, 0, 0};
};

} // namespace

// The base hands over a zero-filled record; record keeps it as an OverlayRecord pointer so later
// code needs no casts.
cMapOverlay::cMapOverlay()
    : cMapDrawable(MapObjectKind::Overlay, sizeof(OverlayRecord)),
      record(static_cast<OverlayRecord*>(cMapObject::record())), centre{0, 0, 0}, shade(1.0f) {}

// Only the texture reference is released here; the base destructor runs afterwards and frees the
// record itself.
cMapOverlay::~cMapOverlay() {
    releaseTexture();
}

void cMapOverlay::setTextureInfo(const TextureInfo* block) {
    // The world is found through the owning brush, so record->brush must be set before binding;
    // Overlay_Create sets it first.
    Texture_BindInfo(World_OfBrush(record->brush), &record->texture, &record->texInfo, &record->flags, block);
}

void cMapOverlay::setTexture(const char* name) {
    Texture_BindName(World_OfBrush(record->brush), &record->texture, &record->texInfo, &record->flags, name);
}

void cMapOverlay::releaseTexture() {
    Texture_Release(&record->texture);
}

void cMapOverlay::textureSize(int32_t* width, int32_t* height) const {
    // A missing texture passes 0 for both sizes to TexInfo_SafeSize.
    const ShaderRecord* tex = record->texture;
    *width = TexInfo_SafeSize(tex ? tex->width : 0);
    *height = TexInfo_SafeSize(tex ? tex->height : 0);
}

bool cMapOverlay::placeOnFace(const float point[3], const float towards[3]) {
    OverlayRecord* r = record;
    // The corners are cleared before the search so every field not written below is zero.
    std::memset(r->corners, 0, sizeof(r->corners));
    float dir[3];
    Vec_Sub(towards, point, dir);
    K_VectorNormalizeFast(dir);

    // The quad's half-extents are the texture size times the game's default scale, halved. For
    // example, a 64 x 32 texture at scale 0.5 gives hw 16 and hh 8, and the search box is a cube
    // reaching 16 units from point on each axis.
    const GameConfig* config = World_GameConfig(World_OfBrush(r->brush));
    const float g = config ? config->DefaultTextureScale : 1.0f;
    int32_t w, h;
    textureSize(&w, &h);
    const float hw = float(w) * g * 0.5f;
    const float hh = float(h) * g * 0.5f;
    const float half = std::max(hw, hh);
    float boxMins[3], boxMaxs[3];
    for (int i = 0; i < 3; ++i) {
        boxMins[i] = point[i] - half;
        boxMaxs[i] = point[i] + half;
    }

    PlacementHit hit;
    Vec_Copy(point, hit.foot);
    bool found = false;
    // The starting best is the world size, and a face must also beat it, so the first face inside
    // the window below is taken.
    float best = worldSize();
    constexpr float kTolerance = 0.001f;
    // Brushes and faces are first culled by their boxes against the search box, with a small
    // tolerance, before any plane test.
    if (EntityRecord* entities = World_Entities(World_OfBrush(r->brush))) {
        for (EntityRecord* e = entities; e; e = e->next) {
            for (BrushRecord* b = e->firstBrush; b; b = b->next) {
                if (b->kind != BrushKind::Solid) continue;
                if (!Decal_BoxesOverlap(b->mins, b->maxs, boxMins, boxMaxs, kTolerance)) continue;
                for (FaceRecord* face = b->firstFace; face; face = face->next) {
                    if (!Decal_BoxesOverlap(face->mins, face->maxs, boxMins, boxMaxs, kTolerance)) continue;
                    // A face is skipped when Decal_FaceAccepts refuses it or its normal points
                    // against the direction from point to towards.
                    if (!Decal_FaceAccepts(face) || Vec_Dot(face->normal, dir) < 0.0f) continue;
                    const float d = Vec_Dot(face->normal, point) - face->dist;
                    // Only planes whose signed distance from point lies in (-0.5, 0.5] qualify,
                    // and the smallest signed value wins: with faces at 0.3 and -0.2 the one at
                    // -0.2 is kept. The foot is point moved onto that plane along its normal.
                    if (!(d > -0.5f && d <= 0.5f && d < best)) continue;
                    best = d;
                    found = true;
                    Vec_Copy(face->normal, hit.normal);
                    Vec_Copy(face->texInfo.sAxis, hit.sAxis);
                    Vec_Copy(face->texInfo.tAxis, hit.tAxis);
                    for (int i = 0; i < 3; ++i)
                        hit.foot[i] = point[i] - face->normal[i] * d;
                }
            }
        }
    }
    // With no face found, the quad is still built, on a +Z plane through point with default axes,
    // and the call returns false.
    if (!found) {
        Sys_Warning("overlay didn't hit a valid face!");
        hit = PlacementHit{};
        Vec_Copy(point, hit.foot);
    }

    float st[3];
    Vec_Cross(hit.sAxis, hit.tAxis, st);
    // S is negated when S x T points away from the normal, so the axis pair used never faces
    // against the plane; up is then normal x S, which lies in the plane.
    if (Vec_Dot(st, hit.normal) < 0.0f)
        for (float& v : hit.sAxis)
            v = -v;
    Vec_Copy(hit.normal, r->normal);
    r->dist = Vec_Dot(hit.normal, hit.foot);
    r->planeType = Face_AxialType(hit.normal);

    float up[3];
    Vec_Cross(hit.normal, hit.sAxis, up);
    // Corner signs along S and U, going round the quad.
    constexpr float kSigns[kOverlayCorners][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Corner c is foot plus S times hw times the first sign plus up times hh times the second.
    // With hw 16 and hh 8, corner 0 sits 16 back along S and 8 back along up, and corner 2 sits 16
    // forward and 8 forward.
    for (int c = 0; c < kOverlayCorners; ++c) {
        OverlayCorner& corner = r->corners[c];
        for (int i = 0; i < 3; ++i)
            corner.xyz[i] = hit.foot[i] + hit.sAxis[i] * hw * kSigns[c][0] + up[i] * hh * kSigns[c][1];
        corner.s = kUnitCorners[c][0];
        corner.t = kUnitCorners[c][1];
    }
    // Every placement starts with no shift or rotation and unit scale, and NeedsUpdate asks update
    // to rebuild bounds and plane.
    TextureInfo& ti = r->texInfo;
    ti.sShift = 0.0f;
    ti.tShift = 0.0f;
    ti.rotation = 0.0f;
    ti.sScale = 1.0f;
    ti.tScale = 1.0f;
    r->flags |= OverlayFlags::NeedsUpdate;
    return found;
}

// The plane is taken from the corners and not from placement, so it follows corner edits made
// afterwards.
void cMapOverlay::computePlane() {
    OverlayRecord* r = record;
    Vec_Set(r->normal, 0, 0, 0);
    r->dist = 0.0f;
    // Middle corner, then the corners its two edges run to.
    constexpr int kTriples[3][3] = {{2, 3, 1}, {1, 2, 0}, {0, 1, 3}};
    int middle = -1;
    for (const auto& tri : kTriples) {
        float e1[3], e2[3];
        Vec_Sub(r->corners[tri[1]].xyz, r->corners[tri[0]].xyz, e1);
        Vec_Sub(r->corners[tri[2]].xyz, r->corners[tri[0]].xyz, e2);
        // A triple is skipped when normalizing either edge from its middle corner gives a length
        // of at most 0.001, that is, when two corners coincide.
        if (Vec_Normalize(e1) <= 0.001f || Vec_Normalize(e2) <= 0.001f) continue;
        float n[3];
        Vec_Cross(e1, e2, n);
        const float length = Vec_Normalize(n);
        Vec_Copy(n, r->normal);
        middle = tri[0];
        // A near-zero normal from collinear edges is stored but does not stop the loop, so a later
        // triple can replace it; if none does, the last one stays.
        if (length > 0.001f) break;
    }
    // When every triple was skipped, the normal and the distance stay zero.
    if (middle >= 0) r->dist = Vec_Dot(r->normal, r->corners[middle].xyz);
    r->planeType = Face_AxialType(r->normal);
}

void cMapOverlay::update(uint32_t flags) {
    OverlayRecord* r = record;
    K_ClearBounds(r->mins, r->maxs);
    for (const OverlayCorner& c : r->corners)
        K_AddPointToBounds(c.xyz, r->mins, r->maxs);
    // Bounds, centre and shade are recomputed on every call, but the plane only when the flags
    // include Plane or Geometry.
    if (flags & (OverlayUpdate::Plane | OverlayUpdate::Geometry)) computePlane();
    shade = Mesh_ShadeForNormal(r->normal);
    float sum[3] = {0, 0, 0};
    for (const OverlayCorner& c : r->corners)
        for (int i = 0; i < 3; ++i)
            sum[i] += c.xyz[i];
    for (int i = 0; i < 3; ++i)
        centre[i] = sum[i] / float(kOverlayCorners);
    r->flags &= ~OverlayFlags::NeedsUpdate;
}

void cMapOverlay::setTextureRotation(float degrees) {
    // A non-finite angle leaves the corners and the stored rotation untouched.
    if (!std::isfinite(degrees)) return;
    OverlayRecord* r = record;
    TextureInfo& ti = r->texInfo;
    if (degrees != 0.0f) {
        // The angle is absolute: only the difference from the stored rotation is applied. Going
        // from 30 to 90 turns each corner's (s, t) by 60 degrees about (0.5, 0.5), and a stored
        // value that is not finite counts as 0.
        const float current = std::isfinite(ti.rotation) ? ti.rotation : 0.0f;
        float sn, cs;
        K_SinCosPrecise((degrees - current) * 3.1415927f / 180.0f, &sn, &cs);
        for (OverlayCorner& c : r->corners) {
            const float ds = c.s - 0.5f, dt = c.t - 0.5f;
            c.s = cs * ds - sn * dt + 0.5f;
            c.t = sn * ds + cs * dt + 0.5f;
        }
        ti.rotation = degrees;
        return;
    }
    // A zero angle rebuilds s and t from the unit corners, shift and scale instead of rotating
    // back. For example, with w 64, sShift 32 and sScale 1, corner 0 gets s = 32 / 64 + 1 = 1.5.
    int32_t w, h;
    textureSize(&w, &h);
    const float sScale = TexInfo_SafeScale(ti.sScale);
    const float tScale = TexInfo_SafeScale(ti.tScale);
    for (int i = 0; i < kOverlayCorners; ++i) {
        OverlayCorner& c = r->corners[i];
        c.s = (ti.sShift / (float(w) * sScale) + kUnitCorners[i][0]) / sScale;
        c.t = (ti.tShift / (float(h) * tScale) + kUnitCorners[i][1]) / tScale;
    }
    ti.rotation = 0.0f;
}

void cMapOverlay::applyFaceTexture(const FaceRecord* face) {
    if (!face) return;
    OverlayRecord* r = record;
    const TextureInfo& fti = face->texInfo;
    float sAxis[3], tAxis[3], origin[3];
    // Math_WrapTextureAxes gives the face's texture axes and origin for the overlay's own plane;
    // each corner is then projected and divided by the texture size, so s and t are counted in
    // texture widths.
    Math_WrapTextureAxes(face->normal, face->dist, fti.sAxis, fti.sShift, fti.tAxis, fti.tShift, fti.sScale,
                         fti.tScale, r->normal, r->dist, sAxis, tAxis, origin);
    const float sScale = TexInfo_SafeScale(fti.sScale);
    const float tScale = TexInfo_SafeScale(fti.tScale);
    int32_t w, h;
    textureSize(&w, &h);
    TexCoordRange range;
    for (OverlayCorner& c : r->corners) {
        c.s = (Vec_Dot(sAxis, c.xyz) / sScale + Vec_Dot(sAxis, origin) / sScale) / float(w);
        c.t = (Vec_Dot(tAxis, c.xyz) / tScale + Vec_Dot(tAxis, origin) / tScale) / float(h);
        range.add(c.s, c.t);
    }
    // The same amounts from range are subtracted from every corner, so the differences between
    // corners are kept.
    const float sWhole = range.wholeS();
    const float tWhole = range.wholeT();
    for (OverlayCorner& c : r->corners) {
        c.s -= sWhole;
        c.t -= tWhole;
    }
    r->flags |= OverlayFlags::NeedsUpdate;
}

void cMapOverlay::flipCorners() {
    // Swapping corners 1 and 3 reverses the order the quad is walked in (0, 3, 2, 1); each corner
    // keeps its own s and t.
    std::swap(record->corners[1], record->corners[3]);
}

// ---- Plugin-facing functions ---------------------------------------------------------------

OverlayRecord* Overlay_Alloc() {
    // The returned record reaches its handle through record->handle. It is linked to no brush, and
    // Overlay_Delete frees both.
    cMapOverlay* overlay = new cMapOverlay();
    overlay->record->flags |= OverlayFlags::NeedsUpdate;
    return overlay->record;
}

OverlayRecord* Overlay_Create(BrushRecord* brush, const TextureInfo* texInfo) {
    // Without a brush nothing would own the overlay.
    if (!brush) return nullptr;
    // The brush is set before binding because Texture_BindInfo finds the world through it.
    OverlayRecord* rec = Overlay_Alloc();
    rec->brush = brush;
    rec->handle->setTextureInfo(texInfo);
    brush->overlay = rec;
    brush->kind = BrushKind::Overlay;
    return rec;
}

void Overlay_Delete(OverlayRecord* overlay) {
    if (!overlay) return;
    if (BrushRecord* brush = overlay->brush) {
        brush->overlay = nullptr;
        brush->kind = BrushKind::Solid;
    }
    // Deleting the handle releases the texture and frees the record, so overlay must not be used
    // after this call.
    delete overlay->handle;
}
