// The brush primitives: block, wedge, cylinder, spike, sphere, rock and arch, each built in the
// world entity from the dragged box and recorded as one undo level.
#include "document/BrushPrimitives.h"

#include "document/Primitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/System.h"
#include "document/DocumentHost.h"
#include "document/GroupChain.h"
#include "document/MapWorld.h"
#include "kstdlib/kstdlib.h"
#include "map/MapBrush.h"
#include "map/MapFace.h"
#include "map/MapGroup.h"

namespace {

// Angles are in radians throughout: the cylinder and spike step by kTwoPi / count around the ring,
// and the sphere steps by kPi / count from pole to pole.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// Mask of the three low axis bits, passed to Prim_CheckParams by every primitive here.
constexpr int32_t kAllAxes = 0x7;
// A face holds at most this many points, so no shape takes a larger count.
constexpr int32_t kMaxCount = kFaceMaxVertices;

// Refresh bits the world entity passes on: planes and texture axes from the new points.
constexpr uint32_t kSolidUpdate = FaceUpdate::Plane | FaceUpdate::ResetAxes;

// A bare position indexed by world axis, so a ViewBox axis number such as b.H picks its component
// directly; it is copied whole by assignment and memcpy.
struct Point {
    float v[3];
};

// The box in the view's terms: H, V, D are world axes; the arrays are by world axis.
struct ViewBox {
    // H, V and D each hold a world axis index read from p->axes, so b.r[b.H] is the half-size
    // along the view's horizontal axis.
    int H, V, D;
    float lo[3], hi[3], c[3], r[3];
};

// c is the midpoint and r the half extent on each world axis: mins 16 and maxs 80 give c 48 and r
// 32.
ViewBox viewBox(const PrimitiveParams* p) {
    ViewBox b;
    b.H = p->axes[PrimitiveAxis::H];
    b.V = p->axes[PrimitiveAxis::V];
    b.D = p->axes[PrimitiveAxis::D];
    for (int a = 0; a < 3; ++a) {
        b.lo[a] = p->mins[a];
        b.hi[a] = p->maxs[a];
        b.c[a] = (b.lo[a] + b.hi[a]) / 2;
        b.r[a] = (b.hi[a] - b.lo[a]) / 2;
    }
    return b;
}

// Ties go toward positive infinity: 2.5 becomes 3 and -2.5 becomes -2.
float roundHalfUp(float x) {
    return std::floor(x + 0.5f);
}

// Chooses between the two mirrored point orders or angle directions that each shape offers.
bool handed(const PrimitiveParams* p) {
    return p->flags & PrimitiveFlag::Handedness;
}

// When set, buildSolid and ArchBuilder::segment round coordinates to whole units before
// Math_SnapVector.
bool snapping(const PrimitiveParams* p) {
    return p->flags & PrimitiveFlag::SnapPoints;
}

// Below the shape's minimum nothing is made, silently; above what a face can hold, with a word.
bool countUsable(const PrimitiveParams* p, const char* function, int32_t minimum) {
    // The minimums used are 3 for cylinder, spike and sphere and 8 for rock.
    if (p->count < minimum) return false;
    // The cylinder caps and the spike base are single faces with count points, so count cannot
    // exceed what one face holds.
    if (p->count > kMaxCount) {
        Sys_Warning("%s: count %i is above %i", function, p->count, kMaxCount);
        return false;
    }
    return true;
}

// Points and faces (as point indices, counter-clockwise seen from outside) of a solid shape.
struct SolidShape {
    // indices holds all faces back to back, and faceSizes gives the length of each face's run, so
    // a reader walks indices by adding up the sizes in order.
    std::vector<Point> points;
    std::vector<int> indices;
    std::vector<int> faceSizes;

    // Appends a zero-filled point; the returned reference lasts only until the next append, which
    // may reallocate the vector.
    Point& add() { return points.emplace_back(); }
    void face(std::initializer_list<int> order) { face(order.begin(), int(order.size())); }
    void face(const int* order, int n) {
        // Element by element: for a range insertion GCC 12 at -O2 warns (-Warray-bounds) about the
        // in-place branch, which runs only when the capacity holds the range.
        for (int i = 0; i < n; ++i)
            indices.push_back(order[i]);
        // The size goes in after its indices, so face k always covers the next faceSizes[k]
        // entries.
        faceSizes.push_back(n);
    }
};

// A face of the brush with the parameter record's texture and the points in order.
FaceRecord* addFace(const PrimitiveParams* p, BrushRecord* brush, const Point* points, const int* order,
                    int n) {
    // Points are copied only when the face came back with exactly n vertex slots; otherwise it is
    // returned as Face_Create made it.
    FaceRecord* face = Face_Create(p->map, brush, &p->texInfo, n);
    if (!face || !face->vertices || face->vertexCount != n) return face;
    for (int i = 0; i < n; ++i)
        std::memcpy(face->vertices[i].xyz, points[order[i]].v, sizeof(float[3]));
    return face;
}

// Snaps the points (rounding from firstRounded on when the flag asks), makes the brush with its
// faces and records it.
int32_t buildSolid(const PrimitiveParams* p, EntityRecord* world, SolidShape& shape, size_t firstRounded,
                   const char* undoName) {
    // Rounding starts at firstRounded: the sphere passes 2 so its two poles keep their exact
    // positions on the box.
    if (snapping(p)) {
        for (size_t i = firstRounded; i < shape.points.size(); ++i)
            for (float& x : shape.points[i].v)
                x = roundHalfUp(x);
    }
    // Every point, rounded or not, then goes through Math_SnapVector.
    for (Point& point : shape.points)
        Math_SnapVector(point.v);

    // A failed brush creation records nothing and reports 0; the result of each addFace is not
    // checked.
    BrushRecord* brush = Brush_Create(p->map, world);
    if (!brush) return 0;
    const int* order = shape.indices.data();
    // For the block, six faces of four points each start order at offsets 0, 4, 8, 12, 16 and 20.
    for (int n : shape.faceSizes) {
        addFace(p, brush, shape.points.data(), order, n);
        order += n;
    }
    // One undo level holding one brush and no group; kSolidUpdate derives planes and texture axes
    // from the points just written.
    Prim_Record(p->map, undoName, kSolidUpdate, &brush, 1, nullptr);
    return 1;
}

// The first steps every brush primitive shares: a world entity and a sound parameter record.
EntityRecord* prepare(const PrimitiveParams* p, const char* function, bool usesAxes) {
    // Every failure path returns null, and the caller then reports 0.
    if (!p) {
        Sys_Warning("%s: no parameters", function);
        return nullptr;
    }
    EntityRecord* world = Prim_WorldEntity(p->map);
    if (!world) return nullptr;
    // Only the block passes usesAxes false, because it reads mins and maxs on world axes and
    // ignores the view axes.
    return Prim_CheckParams(p, function, usesAxes, kAllAxes) ? world : nullptr;
}

// A point of the ellipse inscribed in the box's H/V rectangle, at depth d.
Point ellipsePoint(const ViewBox& b, float theta, float d) {
    // Theta 0 lands on the high H edge and pi/2 on the high V edge. For example, H from 0 to 64
    // gives r 32 and c 32, so theta 0 puts H at 64.
    float s, c;
    K_SinCosPrecise(theta, &s, &c);
    Point pt;
    pt.v[b.H] = c * b.r[b.H] + b.c[b.H];
    pt.v[b.V] = s * b.r[b.V] + b.c[b.V];
    pt.v[b.D] = d;
    return pt;
}

} // namespace

// The block takes no count and ignores handedness; its corners and windings are fixed in world
// axes.
int32_t Prim_CreateBlock(PrimitiveParams* p) {
    EntityRecord* world = prepare(p, "Prim_CreateBlock", false);
    if (!world) return 0;
    const float* lo = p->mins;
    const float* hi = p->maxs;
    SolidShape s;
    // Even indices lie at lo[2] and odd ones at hi[2]. The pairs 0-1, 2-3, 4-5 and 6-7 walk around
    // the x/y rectangle, so each side face joins two neighbouring pairs.
    const float corners[8][3] = {
        {lo[0], lo[1], lo[2]}, {lo[0], lo[1], hi[2]}, {lo[0], hi[1], lo[2]}, {lo[0], hi[1], hi[2]},
        {hi[0], hi[1], lo[2]}, {hi[0], hi[1], hi[2]}, {hi[0], lo[1], lo[2]}, {hi[0], lo[1], hi[2]},
    };
    for (const auto& corner : corners)
        std::memcpy(s.add().v, corner, sizeof corner);
    s.face({0, 1, 3, 2}); // -x
    s.face({2, 3, 5, 4}); // +y
    s.face({4, 5, 7, 6}); // +x
    s.face({6, 7, 1, 0}); // -y
    s.face({1, 7, 5, 3}); // +z
    s.face({0, 2, 4, 6}); // -z
    return buildSolid(p, world, s, 0, "Create Block");
}

int32_t Prim_CreateWedge(PrimitiveParams* p) {
    EntityRecord* world = prepare(p, "Prim_CreateWedge", true);
    if (!world) return 0;
    const ViewBox b = viewBox(p);
    SolidShape s;
    // (H, V) corner pairs of the right triangle, each at lo[D] then hi[D].
    const float hv[3][2] = {{b.lo[b.H], b.lo[b.V]}, {b.hi[b.H], b.hi[b.V]}, {b.hi[b.H], b.lo[b.V]}};
    // Triangle corner i yields point 2i at lo[D] and point 2i+1 at hi[D]. The right angle sits at
    // (hi H, lo V).
    for (const auto& corner : hv) {
        for (float d : {b.lo[b.D], b.hi[b.D]}) {
            Point& pt = s.add();
            pt.v[b.H] = corner[0];
            pt.v[b.V] = corner[1];
            pt.v[b.D] = d;
        }
    }
    // The two branches are mirror windings of the same faces: three side quads, then the triangle
    // caps at lo D (0, 2, 4) and hi D (1, 3, 5).
    if (handed(p)) {
        s.face({0, 1, 3, 2});
        s.face({2, 3, 5, 4});
        s.face({4, 5, 1, 0});
        s.face({0, 2, 4});
        s.face({1, 5, 3});
    } else {
        s.face({0, 2, 3, 1});
        s.face({2, 4, 5, 3});
        s.face({4, 0, 1, 5});
        s.face({0, 4, 2});
        s.face({1, 3, 5});
    }
    return buildSolid(p, world, s, 0, "Create Wedge");
}

// Point 2i is ring point i on the hi D cap, and point 2i+1 is the same angle on the lo D cap.
int32_t Prim_CreateCylinder(PrimitiveParams* p) {
    EntityRecord* world = prepare(p, "Prim_CreateCylinder", true);
    if (!world || !countUsable(p, "Prim_CreateCylinder", 3)) return 0;
    const int n = p->count;
    const ViewBox b = viewBox(p);
    SolidShape s;
    for (int i = 0; i < n; ++i) {
        // With n = 4, theta is 0, pi/2, pi and 3pi/2. It is negated when not handed, which
        // reverses the direction around the ring.
        float theta = float(i) * kTwoPi / float(n);
        if (!handed(p)) theta = -theta;
        s.points.push_back(ellipsePoint(b, theta, b.hi[b.D]));
        s.points.push_back(ellipsePoint(b, theta, b.lo[b.D]));
    }
    // The top cap walks the even indices forward and the bottom cap walks the odd ones backward,
    // so the two caps wind oppositely. For n = 4 they are {0,2,4,6} and {7,5,3,1}.
    std::vector<int> ring(n);
    for (int i = 0; i < n; ++i)
        ring[i] = 2 * i;
    s.face(ring.data(), n);
    for (int i = 0; i < n; ++i)
        ring[i] = 2 * (n - 1 - i) + 1;
    s.face(ring.data(), n);
    // Side quad i joins the top and bottom points at i and at the next angle; j wraps to 0 on the
    // last side.
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        s.face({2 * i, 2 * i + 1, 2 * j + 1, 2 * j});
    }
    return buildSolid(p, world, s, 0, "Create Cylinder");
}

// The base ring lies at lo D, with points 0..n-1. The apex is index n, at the box's H/V centre on
// hi D.
int32_t Prim_CreateSpike(PrimitiveParams* p) {
    EntityRecord* world = prepare(p, "Prim_CreateSpike", true);
    if (!world || !countUsable(p, "Prim_CreateSpike", 3)) return 0;
    const int n = p->count;
    const ViewBox b = viewBox(p);
    SolidShape s;
    for (int i = 0; i < n; ++i) {
        float theta = float(i) * kTwoPi / float(n);
        // The sign rule is the opposite of the cylinder's, because here the forward-walked ring
        // lies at lo D rather than hi D.
        if (handed(p)) theta = -theta;
        s.points.push_back(ellipsePoint(b, theta, b.lo[b.D]));
    }
    Point& apex = s.add();
    apex.v[b.H] = b.c[b.H];
    apex.v[b.V] = b.c[b.V];
    apex.v[b.D] = b.hi[b.D];
    std::vector<int> base(n);
    for (int i = 0; i < n; ++i)
        base[i] = i;
    s.face(base.data(), n);
    for (int i = 0; i < n; ++i)
        s.face({(i + 1) % n, i, n});
    return buildSolid(p, world, s, 0, "Create Spike");
}

// Points are laid out as two poles, then n-1 rings of n points each.
int32_t Prim_CreateSphere(PrimitiveParams* p) {
    EntityRecord* world = prepare(p, "Prim_CreateSphere", true);
    if (!world || !countUsable(p, "Prim_CreateSphere", 3)) return 0;
    const int n = p->count;
    const ViewBox b = viewBox(p);
    SolidShape s;
    // For n = 4 that is 2 + 3·4 = 14 points.
    s.points.resize(size_t(n) * (n - 1) + 2);
    for (int pole = 0; pole < 2; ++pole) {
        Point& pt = s.points[pole];
        std::memcpy(pt.v, b.c, sizeof pt.v);
        // Pole 0 sits on the hi D face of the box and pole 1 on the lo D face, both at the H/V
        // centre.
        pt.v[b.D] = pole == 0 ? b.c[b.D] + b.r[b.D] : b.c[b.D] - b.r[b.D];
    }
    // Ring k sits at phi = (k+1)·pi/n from pole 0, so the rings stop one step short of pole 1. For
    // n = 4, phi is pi/4, pi/2 and 3pi/4. Theta steps by 2pi/n around each ring.
    const float dPhi = kPi / float(n);
    const float dTheta = 2 * dPhi;
    float phi = 0.0f;
    for (int k = 0; k < n - 1; ++k) {
        phi += dPhi;
        float sinPhi, cosPhi;
        K_SinCosPrecise(phi, &sinPhi, &cosPhi);
        float theta = 0.0f;
        for (int j = 0; j < n; ++j, theta += dTheta) {
            float sinTheta, cosTheta;
            K_SinCosPrecise(theta, &sinTheta, &cosTheta);
            Point& pt = s.points[2 + k * n + j];
            pt.v[b.H] = cosTheta * b.r[b.H] * sinPhi + b.c[b.H];
            pt.v[b.V] = sinTheta * b.r[b.V] * sinPhi + b.c[b.V];
            pt.v[b.D] = cosPhi * b.r[b.D] + b.c[b.D];
        }
    }
    // Index of point j on ring k, counted past the two poles.
    auto R = [n](int k, int j) { return 2 + k * n + j; };
    const int last = n - 2;
    const bool set = handed(p);
    // Fans of triangles join pole 0 to ring 0 and pole 1 to the last ring, and handedness picks
    // the winding.
    for (int j = 0; j < n; ++j) {
        const int j1 = (j + 1) % n;
        if (set)
            s.face({0, R(0, j), R(0, j1)});
        else
            s.face({0, R(0, j1), R(0, j)});
    }
    for (int j = 0; j < n; ++j) {
        const int j1 = (j + 1) % n;
        if (set)
            s.face({1, R(last, j1), R(last, j)});
        else
            s.face({1, R(last, j), R(last, j1)});
    }
    // The n-2 bands of quads join ring k to ring k+1.
    for (int k = 0; k < n - 2; ++k) {
        for (int j = 0; j < n; ++j) {
            const int j1 = (j + 1) % n;
            if (set)
                s.face({R(k, j1), R(k, j), R(k + 1, j), R(k + 1, j1)});
            else
                s.face({R(k, j), R(k, j1), R(k + 1, j1), R(k + 1, j)});
        }
    }
    // The poles lie on the box and are not rounded.
    return buildSolid(p, world, s, 2, "Create Sphere");
}

int32_t Prim_CreateRock(PrimitiveParams* p) {
    EntityRecord* world = prepare(p, "Prim_CreateRock", true);
    if (!world || !countUsable(p, "Prim_CreateRock", 8)) return 0;
    const ViewBox b = viewBox(p);
    const int viewAxes[3] = {b.H, b.V, b.D};
    // The planes are placed around a sphere as wide as the largest half-extent, and the result is
    // stretched to the box afterwards.
    const float radius = std::max({b.r[b.H], b.r[b.V], b.r[b.D]});

    BrushRecord* brush = nullptr;
    bool accepted = false;
    // Up to 1000 tries; each retry first deletes the brush the previous try left.
    for (int attempt = 0; attempt < 1000 && !accepted; ++attempt) {
        if (brush) Brush_Delete(p->map, brush);
        brush = Brush_Create(p->map, world);
        if (!brush) return 0;
        for (int i = 0; i < p->count; ++i) {
            // a is in [0, pi] and bAngle in [-pi, pi]. They act as spherical angles, so dir always
            // has length radius.
            const float a = K_RandomFloat(0.0f, kPi);
            const float bAngle = K_RandomFloat(-kPi, kPi);
            float sinA, cosA, sinB, cosB;
            K_SinCosPrecise(a, &sinA, &cosA);
            K_SinCosPrecise(bAngle, &sinB, &cosB);
            float dir[3];
            dir[b.H] = cosB * radius * sinA;
            dir[b.V] = sinB * radius * sinA;
            dir[b.D] = cosA * radius;
            // The face is made with no points: only its plane is set, and the polygons come from
            // update(Polygon).
            FaceRecord* face = Face_Create(p->map, brush, &p->texInfo, 0);
            if (!face) continue;
            std::memcpy(face->normal, dir, sizeof dir);
            K_VectorNormalize(face->normal);
            face->dist = 0.0f;
            // dist = normal · (centre + dir), so every plane lies exactly radius away from the box
            // centre. For example, normal +H with radius 32 and centre 0 gives dist 32.
            for (int k = 0; k < 3; ++k)
                face->dist += face->normal[k] * (b.c[k] + dir[k]);
            face->axialType = Face_AxialType(face->normal);
        }
        // Building the polygons from the planes also fills brush->mins and maxs, which the test
        // below reads.
        brush->handle->update(FaceUpdate::Polygon);
        // Planes that leave the solid open reach far beyond the box; planes that cut it away
        // entirely leave no extent at all.
        accepted = true;
        // With radius 32, extents up to 128 on every axis pass. A zero, negative or NaN extent
        // fails.
        for (int k = 0; k < 3; ++k) {
            const float extent = brush->maxs[k] - brush->mins[k];
            if (!(extent > 0.0f) || extent > 4 * radius) accepted = false;
        }
    }
    if (!accepted) {
        Brush_Delete(p->map, brush);
        Sys_Error("failed to create rock primitive");
        return 0;
    }

    // The hull's bounds are stretched to fill the box on each view axis and centred on the box.
    // For example, a box half-size of 32 and a hull extent of 50 give a scale of 64/50 = 1.28.
    float centre[3];
    float scale[3];
    for (int k = 0; k < 3; ++k)
        centre[k] = (brush->mins[k] + brush->maxs[k]) / 2;
    for (int axis : viewAxes)
        scale[axis] = 2 * b.r[axis] / (brush->maxs[axis] - brush->mins[axis]);
    for (FaceRecord* face = brush->firstFace; face; face = face->next) {
        for (int i = 0; i < face->vertexCount; ++i) {
            float* v = face->vertices[i].xyz;
            for (int axis : viewAxes)
                v[axis] = (v[axis] - centre[axis]) * scale[axis] + b.c[axis];
        }
        // Moved points leave the planes stale, so faces and brush are flagged and kSolidUpdate
        // rebuilds planes and axes from the points.
        face->flags |= FaceFlags::NeedsUpdate;
    }
    brush->flags |= BrushFlags::NeedsUpdate;
    brush->handle->update(kSolidUpdate);
    // Passes no refresh bits; the update just above already rebuilt everything.
    Prim_Record(p->map, "Create Rock", 0, &brush, 1, nullptr);
    return 1;
}

// ---- Arch -------------------------------------------------------------------------------------

namespace {

// The arch's answers checked and brought into shape. False (with a word) when nothing sensible
// can be built.
bool archUsable(ArchParameters& a, float radiusH, float radiusV, bool* reversed) {
    const float values[] = {a.wallWidth, a.arc, a.startAngle, a.addedHeight};
    for (float v : values) {
        if (!std::isfinite(v)) {
            Sys_Warning("Prim_CreateArch: invalid arch parameters");
            return false;
        }
    }
    if (a.sides < 1 || a.arc == 0.0f || !(a.wallWidth > 0.0f)) {
        Sys_Warning("Prim_CreateArch: no arch with %i sides, arc %g and wall width %g", a.sides, a.arc,
                    a.wallWidth);
        return false;
    }
    // A wall wider than the radius would turn the inner edge inside out: it ends at the centre.
    a.wallWidth = std::min(a.wallWidth, std::min(radiusH, radiusV));
    // An arc run backwards keeps its faces outward by swapping the segment's ends.
    *reversed = a.arc < 0.0f;
    return true;
}

// Holds the state shared by the fitting pass and the build pass. buildArch fills in every field
// before calling segment.
struct ArchBuilder {
    const PrimitiveParams* p;
    ViewBox b;
    ArchParameters a;
    bool set; // handedness, after a backwards arc swapped it
    // rH and rV are the ring radii; height is each segment's thickness along D.
    float rH, rV, height;
    // The ring centre; C[D] starts at lo D and climbs by addedHeight after each segment.
    float C[3];
    bool fit = false;
    // These stay an identity transform until the fitting pass sets fit.
    float scaleH = 1, offsetH = 0, scaleV = 1, offsetV = 0;

    // Sin goes on H and cos on V, so angle 0 points along +V and grows toward +H. inset pulls the
    // point toward C: with rH = rV = 64 and inset 16, angle 0 gives C + 48 on V.
    void ringPoint(float angle, float inset, float* out) const {
        float s, c;
        K_SinCosPrecise(angle, &s, &c);
        std::memcpy(out, C, sizeof C);
        out[b.H] += s * (rH - inset);
        out[b.V] += c * (rV - inset);
    }

    // The segment's eight points before the slope: bottom P0..P3, top P4..P7.
    void segment(float angle, float step, Point P[8]) const {
        const float w = a.wallWidth;
        // Swapping the ends when set is false keeps each segment's faces wound outward.
        const float first = set ? angle : angle + step;
        const float second = set ? angle + step : angle;
        // P0 and P1 are the inner ring and P2 and P3 the outer; even indices sit at the first end
        // and odd indices at the second.
        ringPoint(first, w, P[0].v);
        ringPoint(second, w, P[1].v);
        ringPoint(first, 0, P[2].v);
        ringPoint(second, 0, P[3].v);
        for (int i = 0; i < 4; ++i) {
            float* v = P[i].v;
            // The fit scales about C and then shifts, mapping the measured bounds onto the box.
            if (fit) {
                v[b.H] = C[b.H] + (v[b.H] - C[b.H]) * scaleH + offsetH;
                v[b.V] = C[b.V] + (v[b.V] - C[b.V]) * scaleV + offsetV;
            }
            // Only H and V are rounded; D comes from C and height.
            if (snapping(p)) {
                v[b.H] = roundHalfUp(v[b.H]);
                v[b.V] = roundHalfUp(v[b.V]);
            }
            // Each top point copies its bottom point, raised by height along D.
            P[i + 4] = P[i];
            P[i + 4].v[b.D] += height;
        }
        for (int i = 0; i < 8; ++i)
            Math_SnapVector(P[i].v);
    }
};

// True when every coordinate differs by less than 0.02, as when a wall clamped to the radius
// brings the inner ends together at the centre.
bool collapsed(const Point& p0, const Point& p1) {
    for (int k = 0; k < 3; ++k)
        if (std::fabs(p0.v[k] - p1.v[k]) >= 0.02f) return false;
    return true;
}

// Makes one segment brush from face point lists; keeps it when at least three faces survive.
BrushRecord* archBrush(const PrimitiveParams* p, EntityRecord* world, const Point* P,
                       std::initializer_list<std::initializer_list<int>> faces) {
    BrushRecord* brush = Brush_Create(p->map, world);
    if (!brush) return nullptr;
    for (const auto& order : faces) {
        FaceRecord* face = addFace(p, brush, P, order.begin(), int(order.size()));
        // Planes are computed from the points first, so duplicate planes can be found.
        if (face) face->handle->computePlane();
    }
    cMapBrush* handle = brush->handle;
    // After duplicates go, every face's points are cleared and the polygons are rebuilt from the
    // remaining planes.
    if (handle->removeDuplicatePlanes() > 0) {
        for (FaceRecord* face = brush->firstFace; face; face = face->next) {
            face->handle->setVertexCount(0);
            face->flags |= FaceFlags::NeedsUpdate;
        }
        handle->update(FaceUpdate::Polygon);
        brush->flags |= BrushFlags::NeedsUpdate;
        for (FaceRecord* face = brush->firstFace; face; face = face->next)
            face->flags |= FaceFlags::NeedsUpdate;
    }
    int faceCount = 0;
    for (FaceRecord* face = brush->firstFace; face; face = face->next)
        ++faceCount;
    // A brush left with fewer than three faces encloses nothing and is deleted.
    if (faceCount < 3) {
        Brush_Delete(p->map, brush);
        return nullptr;
    }
    return brush;
}

int32_t buildArch(const PrimitiveParams* p, EntityRecord* world, ArchParameters a) {
    ArchBuilder ab{};
    ab.p = p;
    ab.b = viewBox(p);
    const ViewBox& b = ab.b;
    ab.rH = b.r[b.H];
    ab.rV = b.r[b.V];
    // Without StretchArches both radii take the smaller one, so the arch is circular.
    if (!(p->flags & PrimitiveFlag::StretchArches)) ab.rH = ab.rV = std::min(ab.rH, ab.rV);
    bool reversed = false;
    if (!archUsable(a, ab.rH, ab.rV, &reversed)) return 0;
    ab.a = a;
    // Handedness is flipped when the arc runs backwards.
    ab.set = handed(p) != reversed;
    ab.height = b.hi[b.D] - b.lo[b.D];
    ab.C[b.H] = b.c[b.H];
    ab.C[b.V] = b.c[b.V];
    ab.C[b.D] = b.lo[b.D];

    // Degrees become radians: arc 180 over 4 sides gives a step of 45°, which is pi/4.
    const float start = a.startAngle * kPi / 180.0f;
    const float step = (a.arc / float(a.sides)) * kPi / 180.0f;
    Point P[8];

    // A dry run over every segment, climbing C[D] as the build does, collects the bounds. The
    // scale maps them onto the box's H/V size, the 0.0001 keeps a flat extent from dividing by
    // zero, and C[D] is reset afterwards. For example, box V 0..128 against bounds V 0..64 gives
    // scaleV of about 2.
    if (a.fitSelection) {
        float mins[3], maxs[3];
        K_ClearBounds(mins, maxs);
        float angle = start;
        for (int i = 0; i < a.sides; ++i, angle += step) {
            ab.segment(angle, step, P);
            for (const Point& pt : P)
                K_AddPointToBounds(pt.v, mins, maxs);
            ab.C[b.D] += a.addedHeight;
        }
        ab.scaleV = (b.hi[b.V] - b.lo[b.V]) / (maxs[b.V] - mins[b.V] + 0.0001f);
        ab.offsetV = ab.scaleV * (ab.C[b.V] - (mins[b.V] + maxs[b.V]) / 2);
        ab.scaleH = (b.hi[b.H] - b.lo[b.H]) / (maxs[b.H] - mins[b.H] + 0.0001f);
        ab.offsetH = ab.scaleH * (ab.C[b.H] - (mins[b.H] + maxs[b.H]) / 2);
        ab.fit = true;
        ab.C[b.D] = b.lo[b.D];
    }

    // A group is made only when asked. smoothSlope forces triangulation because it tilts the
    // segment's two ends apart.
    GroupRecord* group = a.groupParts ? Group_Create(p->map) : nullptr;
    const bool triangulate = a.triangulate || a.smoothSlope;
    std::vector<BrushRecord*> kept;
    float angle = start;
    for (int i = 0; i < a.sides; ++i, angle += step) {
        ab.segment(angle, step, P);
        // Degeneracy is judged before the slope moves any heights.
        const bool degenerate = collapsed(P[0], P[1]);
        // The second end, by winding, rises by addedHeight. When degenerate, the merged inner
        // points share one height.
        if (a.smoothSlope) {
            const int D = b.D;
            if (ab.set) {
                for (int k : {1, 3, 5, 7})
                    P[k].v[D] += a.addedHeight;
                if (degenerate) {
                    P[0].v[D] = P[1].v[D];
                    P[4].v[D] = P[5].v[D];
                }
            } else {
                for (int k : {0, 2, 4, 6})
                    P[k].v[D] += a.addedHeight;
                if (degenerate) {
                    P[1].v[D] = P[0].v[D];
                    P[5].v[D] = P[4].v[D];
                }
            }
        }
        BrushRecord* made[2] = {nullptr, nullptr};
        // A degenerate segment becomes a wedge with triangle caps. Otherwise it becomes one
        // six-faced block, or two prisms split along the diagonal from P1 to P2.
        if (!triangulate || degenerate) {
            if (degenerate)
                made[0] =
                    archBrush(p, world, P, {{0, 2, 3}, {5, 7, 6}, {2, 0, 4, 6}, {1, 3, 7, 5}, {3, 2, 6, 7}});
            else
                made[0] = archBrush(
                    p, world, P,
                    {{0, 2, 3, 1}, {5, 7, 6, 4}, {2, 0, 4, 6}, {1, 3, 7, 5}, {3, 2, 6, 7}, {0, 1, 5, 4}});
        } else {
            made[0] =
                archBrush(p, world, P, {{0, 2, 1}, {5, 6, 4}, {2, 0, 4, 6}, {0, 1, 5, 4}, {1, 2, 6, 5}});
            made[1] =
                archBrush(p, world, P, {{2, 3, 1}, {5, 7, 6}, {1, 3, 7, 5}, {3, 2, 6, 7}, {2, 1, 5, 6}});
        }
        // Null results are dropped; only surviving brushes are grouped and recorded.
        for (BrushRecord* brush : made) {
            if (!brush) continue;
            if (group) Map_AddBrushToGroupChain(brush, group);
            kept.push_back(brush);
        }
        ab.C[b.D] += a.addedHeight;
    }

    if (kept.empty()) {
        // Nothing survived: the step would record an empty group and report success.
        if (group) Group_Delete(p->map, group);
        return 0;
    }
    // One undo level covers every kept brush and the group.
    Prim_Record(p->map, "Create Arch", FaceUpdate::ResetAxes, kept.data(), int32_t(kept.size()), group);
    return 1;
}

} // namespace

// The arch repeats prepare's checks inline, then asks the host for the arch settings.
int32_t Prim_CreateArch(PrimitiveParams* p) {
    if (!p) {
        Sys_Warning("Prim_CreateArch: no parameters");
        return 0;
    }
    EntityRecord* world = Prim_WorldEntity(p->map);
    if (!world || !Prim_CheckParams(p, "Prim_CreateArch", true, kAllAxes)) return 0;
    ArchParameters a;
    // A refused dialog makes nothing and reports 0.
    if (!Document_Host().askArch(p, &a)) return 0;
    return buildArch(p, world, a);
}
