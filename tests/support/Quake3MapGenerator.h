// A large Quake III map made from a seed, for benchmarks and round-trip tests: prisms of 5 to 9
// faces (classic texture lines and brush primitives alternating), patches of odd sizes 3..9 and
// point entities with key/values. On request also tilted brushes (no plane axial, points with
// fractions, corners cut off) and key values with fractions. The same seed gives the same text.
#pragma once

#include <QByteArray>
#include <cmath>
#include <cstdint>

// Counts of each kind of block generate() writes. brushes includes the grouped ones: one in 200
// goes into its own func_group, so the default 2400 gives 2388 world prisms and 12 groups.
struct Quake3MapSize {
    int brushes = 2400;
    int patches = 300;
    int entities = 2300;
    int tiltedBrushes = 0;  // world brushes of 6 tilted sides and 1 or 2 cut corners
    bool fractions = false; // entity origins, angles and colours with fractions
};

// One generator state serves every draw and generate() does not reset it, so a second call on the
// same object continues the sequence and writes other text; equal text needs a new object with the
// same seed.
class cQuake3MapGenerator {
public:
    explicit cQuake3MapGenerator(uint32_t seed = 12345) : state(seed) {}

    QByteArray generate(const Quake3MapSize& size = {}) {
        out.clear();
        out.reserve(2 << 20);
        faces = 0;
        out += "// generated map: classic texture lines and brush primitives, no \"mapversion\"\n{\n"
               "\"classname\" \"worldspawn\"\n\"message\" \"generated\"\n";
        // Most brushes are world brushes; every 200th starts a func_group of its own below.
        int world = size.brushes - size.brushes / 200;
        // The order of these loops fixes which draws each block gets: reordering them, or adding a
        // draw anywhere, changes everything written after it for the same seed.
        for (int i = 0; i < world; ++i)
            prism(i);
        for (int i = 0; i < size.patches; ++i)
            patch(i);
        for (int i = 0; i < size.tiltedBrushes; ++i)
            tilted(i);
        out += "}\n";
        // Group prisms keep counting from world, so with 2400 brushes they use indices 2388..2399,
        // and their side count and face format follow from those indices.
        for (int i = world; i < size.brushes; ++i) {
            out += "{\n\"classname\" \"func_group\"\n";
            prism(i);
            out += "}\n";
        }
        for (int i = 0; i < size.entities; ++i)
            entity(i, size.fractions);
        return out;
    }

    // Brush faces the last generate() wrote.
    int faceCount() const { return faces; }

private:
    uint32_t state;
    QByteArray out;
    // Counts faces written by face() and tilted(); patches add none.
    int faces = 0;

    // Unsigned overflow gives arithmetic modulo 2^32; the shift keeps the top 24 bits, since the
    // low bits of a power-of-two generator repeat the fastest.
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Inclusive on both ends and needs hi >= lo; for example range(0, 3) takes next() % 4.
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
    // At 8 significant digits whole numbers print without a point (96 as "96"), and longer values,
    // as tilted points may have, are written rounded.
    void num(double v) {
        out += QByteArray::number(v, 'g', 8);
        out += ' ';
    }
    void point(const double p[3]) {
        out += "( ";
        for (int i = 0; i < 3; ++i)
            num(p[i]);
        out += ") ";
    }
    // Primitive faces get a texture matrix of scale 0.0078125 (1/128) with two drawn shifts;
    // classic faces get two shifts, a rotation of 0, 90, 180 or 270 and scale 0.5. Either way an
    // index divisible by 7 adds three trailing numbers.
    void face(const double a[3], const double b[3], const double c[3], bool primitive, int index) {
        point(a);
        point(b);
        point(c);
        static const char* textures[] = {"base_wall/concrete", "base_floor/tile", "gothic_block/blocks11b",
                                         "common/caulk", "base_trim/pewter"};
        const char* texture = textures[index % 5];
        ++faces;
        if (primitive) {
            out += "( ( 0.0078125 0 ";
            num(range(-64, 64));
            out += ") ( 0 0.0078125 ";
            num(range(-64, 64));
            out += ") ) ";
            out += texture;
            out += index % 7 == 0 ? " 134217728 0 0\n" : "\n";
        } else {
            out += texture;
            out += ' ';
            num(range(-32, 32));
            num(range(-32, 32));
            num(range(0, 3) * 90);
            out += "0.5 0.5";
            out += index % 7 == 0 ? " 134217728 16 0\n" : "\n";
        }
    }
    // A k-sided prism (k = 3..7, so 5..9 faces) with whole-unit corners.
    void prism(int index) {
        // Example: index 4 gives k = 7 (9 faces) in classic lines; index 7 gives k = 5 (7 faces)
        // as brushDef.
        const int k = 3 + index % 5;
        const bool primitive = index % 2 == 1;
        const double cx = range(-4000, 4000), cy = range(-4000, 4000);
        const double z0 = range(-1000, 1000), z1 = z0 + range(16, 256);
        const double r = range(32, 128);
        double v[7][2];
        for (int i = 0; i < k; ++i) {
            const double angle = 2 * 3.14159265358979 * i / k;
            v[i][0] = cx + std::round(r * std::cos(angle));
            v[i][1] = cy + std::round(r * std::sin(angle));
        }
        out += "{\n";
        if (primitive) out += "brushDef\n{\n";
        for (int i = 0; i < k; ++i) {
            const double* p = v[i];
            const double* q = v[(i + 1) % k];
            // The point order fixes which way each plane faces; the top and bottom below take
            // v[1], v[0], v[2] and its reverse, so they face opposite ways.
            const double a[3] = {q[0], q[1], z0}, b[3] = {p[0], p[1], z0}, c[3] = {p[0], p[1], z1};
            // index + i walks the texture list, so neighbouring faces get successive textures.
            face(a, b, c, primitive, index + i);
        }
        const double t0[3] = {v[1][0], v[1][1], z1}, t1[3] = {v[0][0], v[0][1], z1},
                     t2[3] = {v[2][0], v[2][1], z1};
        face(t0, t1, t2, primitive, index + k);
        const double b0[3] = {v[2][0], v[2][1], z0}, b1[3] = {v[0][0], v[0][1], z0},
                     b2[3] = {v[1][0], v[1][1], z0};
        face(b0, b1, b2, primitive, index + k + 1);
        if (primitive) out += "}\n";
        out += "}\n";
    }
    void patch(int index) {
        const int width = 3 + 2 * range(0, 3), height = 3 + 2 * range(0, 3);
        const double x = range(-4000, 4000), y = range(-4000, 4000), z = range(-1000, 1000);
        out += "{\npatchDef2\n{\nbase_trim/pewter\n( ";
        out += QByteArray::number(width) + " " + QByteArray::number(height) + " 0 0 0 )\n(\n";
        for (int i = 0; i < width; ++i) {
            out += "( ";
            for (int j = 0; j < height; ++j) {
                out += "( ";
                // A grid 16 units apart with heights jittered by 0..4 in half steps; texture
                // coordinates run 0 to 1, e.g. width 5 gives 0, 0.25, 0.5, 0.75, 1.
                num(x + i * 16);
                num(y + j * 16);
                num(z + range(0, 8) * 0.5);
                num(i / double(width - 1));
                num(j / double(height - 1));
                out += ") ";
            }
            out += ")\n";
        }
        out += ")\n}\n}\n";
        (void)index;
    }
    double fraction() { return range(0, 9999) / 10000.0; }
    // Space-separated with no trailing space, unlike num(); 9 digits hold a draw such as
    // range(-4000, 4000) + fraction(), 4 whole and 4 fractional digits, as drawn.
    void numbers(std::initializer_list<double> values) {
        bool first = true;
        for (double v : values) {
            if (!first) out += ' ';
            out += QByteArray::number(v, 'g', 9);
            first = false;
        }
    }
    // A box of half sizes h around c whose six sides lean by up to a tenth each way, with one or
    // two corners cut off 0.6 of the way out; every point written with its fractions.
    void tilted(int index) {
        const double c[3] = {range(-4000, 4000) + fraction(), range(-4000, 4000) + fraction(),
                             range(-1000, 1000) + fraction()};
        const double h[3] = {range(16, 128) + fraction(), range(16, 128) + fraction(),
                             range(16, 96) + fraction()};
        struct Side {
            double normal[3];
            double point[3];
        };
        Side sides[8];
        int count = 0;
        auto unit = [](double v[3]) {
            const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            for (int i = 0; i < 3; ++i)
                v[i] /= length;
        };
        for (int axis = 0; axis < 3; ++axis)
            for (int sign = -1; sign <= 1; sign += 2) {
                Side& side = sides[count++];
                for (int i = 0; i < 3; ++i) {
                    // The axis component is ±1 and the others come from -0.099..0.101, so unit()
                    // never divides by zero. Example: axis 0 with sign -1 puts the point at (c0 -
                    // h0, c1, c2).
                    side.normal[i] = i == axis ? sign : (range(-100, 100) + 1) / 1000.0; // never 0
                    side.point[i] = c[i] + (i == axis ? sign * h[i] : 0.0);
                }
                unit(side.normal);
            }
        const int cuts = 1 + index % 2;
        for (int k = 0; k < cuts; ++k) {
            Side& side = sides[count++];
            // The second cut flips x and z of the first, so two cuts take opposite corners in
            // those axes; index % 4 picks the y side for both.
            const double corner[3] = {k ? -1.0 : 1.0, index % 4 < 2 ? 1.0 : -1.0, k ? 1.0 : -1.0};
            for (int i = 0; i < 3; ++i) {
                // Dividing by h leans the cut to the box's proportions: with h = (64, 32, 48) and
                // corner (1, 1, -1) the normal before jitter and unit() is (1, 2, -1.33).
                side.normal[i] = corner[i] / h[i] * 64 + range(-100, 100) / 1000.0;
                side.point[i] = c[i] + 0.6 * corner[i] * h[i];
            }
            unit(side.normal);
        }
        out += "{\n";
        for (int k = 0; k < count; ++k) {
            const Side& side = sides[k];
            // Two directions along the side, u × v along its normal.
            const double* n = side.normal;
            double a[3] = {0, 0, 0};
            // a is the axis where n is smallest, so n × a stays far from zero length; v = n × u
            // comes out unit already, since n and u are unit and perpendicular.
            a[std::fabs(n[0]) < std::fabs(n[1]) ? (std::fabs(n[0]) < std::fabs(n[2]) ? 0 : 2)
                                                : (std::fabs(n[1]) < std::fabs(n[2]) ? 1 : 2)] = 1;
            double u[3] = {n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0]};
            unit(u);
            const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2],
                                 n[0] * u[1] - n[1] * u[0]};
            const double length = range(24, 64) + fraction();
            double p0[3], p2[3];
            for (int i = 0; i < 3; ++i) {
                p0[i] = side.point[i] + u[i] * length;
                p2[i] = side.point[i] + v[i] * length;
            }
            point(p0);
            point(side.point);
            point(p2);
            ++faces;
            out += "base_wall/concrete ";
            // Two offsets, a rotation in 0..359.9999 and two scales of 0.25 + k/64, so from 0.25
            // up to 1.8125.
            numbers({range(-64, 64) + fraction(), range(-64, 64) + fraction(), range(0, 359) + fraction(),
                     0.25 + range(0, 100) / 64.0, 0.25 + range(0, 100) / 64.0});
            // Only the first side of every third tilted brush carries the three trailing numbers.
            out += k == 0 && index % 3 == 0 ? " 134217728 0 0\n" : "\n";
        }
        out += "}\n";
    }
    void entity(int index, bool fractions = false) {
        static const char* classes[] = {"light", "info_player_deathmatch", "item_health",
                                        "weapon_rocketlauncher", "target_speaker"};
        out += "{\n\"classname\" \"";
        out += classes[index % 5];
        out += "\"\n\"origin\" \"";
        // Whole origins by default; with fractions also a colour of three 0..0.9999 parts and
        // angles of pitch -90..90.9999, yaw 0..359.9999 and roll 0.
        if (fractions)
            numbers({range(-4000, 4000) + fraction(), range(-4000, 4000) + fraction(),
                     range(-1000, 1000) + fraction()});
        else
            out += QByteArray::number(range(-4000, 4000)) + " " + QByteArray::number(range(-4000, 4000)) +
                   " " + QByteArray::number(range(-1000, 1000));
        out += "\"\n";
        if (fractions) {
            out += "\"_color\" \"";
            numbers({fraction(), fraction(), fraction()});
            out += "\"\n\"angles\" \"";
            numbers({range(-90, 90) + fraction(), range(0, 359) + fraction(), 0});
            out += "\"\n";
        }
        // One to four keys named key0..key3, with values 0..99999.
        const int keys = range(1, 4);
        for (int k = 0; k < keys; ++k)
            out += "\"key" + QByteArray::number(k) + "\" \"value " + QByteArray::number(range(0, 99999)) +
                   "\"\n";
        // Every third entity also gets "angle", so with fractions those carry both "angle" and
        // "angles".
        if (index % 3 == 0) out += "\"angle\" \"" + QByteArray::number(range(0, 359)) + "\"\n";
        out += "}\n";
    }
};
