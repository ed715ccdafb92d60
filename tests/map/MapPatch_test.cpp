// Patch records, creation on a brush and the control-grid edits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "BrushFixture.h"
#include "ConsoleCapture.h"
#include "gamedata/TextureManager.h"
#include "map/MapPatch.h"

namespace {

// A patch whose point (c, r) lies at (c * 10, r * 100, 0) with s = c, t = r and flags = c * 32 + r,
// so every point tells where it came from.
cMapPatch* makeGridPatch(int columns, int rows) {
    // Patch_Alloc returns the record, and its handle is the patch object. The loops run to the
    // record's counts, not to the arguments, so a count that Patch_Alloc adjusts (4 becomes 5) is
    // still filled in full. Rows stay below 32, so c * 32 + row differs for every point: point (2,
    // 1) gets 65.
    cMapPatch* patch = Patch_Alloc(columns, rows)->handle;
    PatchRecord* r = patch->record;
    for (int c = 0; c < r->columns; ++c) {
        for (int row = 0; row < r->rows; ++row) {
            PatchPoint& p = r->points[c][row];
            p.xyz[0] = float(c * 10);
            p.xyz[1] = float(row * 100);
            p.s = float(c);
            p.t = float(row);
            p.flags = c * 32 + row;
        }
    }
    return patch;
}

// The 1e-4 tolerance is there because split points such as 30 + 10 / 3 are not exact in float.
void expectPointAt(const PatchPoint& p, float x, float y, float z) {
    EXPECT_NEAR(p.xyz[0], x, 1e-4f);
    EXPECT_NEAR(p.xyz[1], y, 1e-4f);
    EXPECT_NEAR(p.xyz[2], z, 1e-4f);
}

// Compares raw bytes, so every field must match, padding included. Use it only where a point is
// expected to be moved whole, not rebuilt.
bool samePoint(const PatchPoint& a, const PatchPoint& b) {
    return std::memcmp(&a, &b, sizeof(PatchPoint)) == 0;
}

} // namespace

struct CountCase {
    int columns, rows;
    int expectColumns, expectRows;
};

class PatchCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(PatchCountTest, CountsBecomeOddWithinTheGrid) {
    const CountCase& c = GetParam();
    PatchRecord* rec = Patch_Alloc(c.columns, c.rows);
    EXPECT_EQ(rec->columns, c.expectColumns);
    EXPECT_EQ(rec->rows, c.expectRows);
    EXPECT_TRUE(rec->flags & PatchFlags::NeedsUpdate);
    EXPECT_EQ(rec->brush, nullptr);
    Patch_Delete(rec);
}

// Counts are made odd and kept within 3..31. 4 x 2 becomes 5 x 3, and 32 drops to 31 while 30
// rises to 31. 0 and -7 become 3, while 33 and 1001 become 31. Odd counts in range (9 x 17) stay
// as given.
INSTANTIATE_TEST_SUITE_P(Table, PatchCountTest,
                         ::testing::Values(CountCase{4, 2, 5, 3}, CountCase{32, 30, 31, 31},
                                           CountCase{3, 31, 3, 31}, CountCase{0, 2, 3, 3},
                                           CountCase{1, 33, 3, 31}, CountCase{-7, 1001, 3, 31},
                                           CountCase{9, 17, 9, 17}));

TEST(PatchRecordTest, CountsWrittenOutOfRangeAreClampedWhenRead) {
    // A plugin writes the record directly; tessellating must neither overrun nor underrun the grid.
    cMapPatch* patch = Patch_Alloc(3, 3)->handle;
    // The counts are written past both limits after allocation. After tessellate, 33 reads back as
    // 31 and -1 as 3, and the vertex count follows the clamped 31 x 3 grid.
    patch->record->columns = 33;
    patch->record->rows = -1;
    patch->tessellate();
    EXPECT_EQ(patch->record->columns, 31);
    EXPECT_EQ(patch->record->rows, 3);
    EXPECT_EQ(patch->record->vertexCount, 15 * 36);
    delete patch;
}

TEST(PatchRecordTest, EveryNewRecordIsZeroAcrossTheWholeGrid) {
    // Plugins read any point of the 32 x 32 grid and the mesh fields by offset and count on zero
    // where nothing was written, also in a record made where an earlier one was freed.
    auto zeroAfterHeader = [](const PatchRecord* rec) {
        // Scans from the points field to the end of the record and returns the offset of the first
        // non-zero byte, or 0 when every byte is zero.
        const auto* bytes = reinterpret_cast<const unsigned char*>(rec);
        for (size_t i = offsetof(PatchRecord, points); i < sizeof(PatchRecord); ++i)
            if (bytes[i] != 0) return i;
        return size_t(0);
    };
    // The counts cover the smallest, the largest and a non-square grid. The second round allocates
    // after the first round freed records whose last grid point and reserved field hold -1, so
    // leftover bytes would show up.
    const int counts[][2] = {{3, 3}, {31, 31}, {9, 3}};
    for (int round = 0; round < 2; ++round) {
        std::vector<cMapPatch*> patches;
        for (const auto& c : counts) {
            cMapPatch* patch = Patch_Alloc(c[0], c[1])->handle;
            EXPECT_EQ(zeroAfterHeader(patch->record), 0u) << c[0] << " x " << c[1] << ", round " << round;
            EXPECT_EQ(patch->record->texture, nullptr);
            // Every byte of the record is the patch's to write.
            patch->record->points[kPatchGridLines - 1][kPatchGridLines - 1].flags = -1;
            patch->record->reserved = -1;
            patch->tessellate();
            patches.push_back(patch);
        }
        for (cMapPatch* patch : patches) {
            EXPECT_EQ(patch->record->points[kPatchGridLines - 1][kPatchGridLines - 1].flags, -1);
            EXPECT_EQ(patch->record->reserved, -1);
            delete patch;
        }
    }
}

class PatchOnBrushTest : public BrushFixture {};

TEST_F(PatchOnBrushTest, CreateAndDeleteTieThePatchToItsBrush) {
    // Patch_Create adjusts 4 x 2 to 5 x 3 like Patch_Alloc, links record and brush both ways and
    // turns the brush kind into Patch.
    BrushRecord* brush = Brush_Create(t.handle(), &t.worldspawn);
    const TextureInfo info = Test_TextureInfo("curves/pipe");
    PatchRecord* rec = Patch_Create(brush, &info, 4, 2);
    EXPECT_EQ(rec->columns, 5);
    EXPECT_EQ(rec->rows, 3);
    EXPECT_EQ(rec->brush, brush);
    EXPECT_EQ(brush->patch, rec);
    EXPECT_EQ(brush->kind, BrushKind::Patch);
    EXPECT_STREQ(rec->texInfo.name, "curves/pipe");
    ASSERT_NE(rec->texture, nullptr);
    // The reference count is taken after creation, so the delete below must drop exactly the one
    // reference that the patch holds.
    const int32_t refs = rec->texture->refCount;

    // The texture pointer is saved first because the record is gone after Patch_Delete.
    ShaderRecord* texture = rec->texture;
    Patch_Delete(rec);
    EXPECT_EQ(brush->patch, nullptr);
    EXPECT_EQ(brush->kind, BrushKind::Solid);
    EXPECT_EQ(texture->refCount, refs - 1);
    // Without a brush nothing would own the patch.
    EXPECT_EQ(Patch_Create(nullptr, &info, 3, 3), nullptr);
}

TEST_F(PatchOnBrushTest, DestroyingTheBrushDestroysThePatch) {
    BrushRecord* brush = Brush_Create(t.handle(), &t.worldspawn);
    const TextureInfo info = Test_TextureInfo();
    PatchRecord* rec = Patch_Create(brush, &info, 3, 3);
    rec->handle->tessellate();
    // Only the brush is deleted, and it takes its tessellated patch with it. Deleting rec
    // afterwards would free it twice.
    Brush_Delete(t.handle(), brush); // the sanitizers check nothing leaks or dangles
}

struct LineLimitCase {
    bool add;
    bool rows;
    int start;
    int expect;
    const char* warning; // null: no warning
};

class PatchLineLimitTest : public ::testing::TestWithParam<LineLimitCase> {};

TEST_P(PatchLineLimitTest, CountsStayWithin3To31) {
    const LineLimitCase& c = GetParam();
    cMapPatch* patch = makeGridPatch(c.rows ? 5 : c.start, c.rows ? c.start : 5);
    cConsoleCapture console;
    const bool done = c.add ? patch->addLines(c.rows, true) : Patch_RemoveLines(patch->record, c.rows, false);
    EXPECT_EQ(done, c.warning == nullptr);
    EXPECT_EQ(c.rows ? patch->record->rows : patch->record->columns, c.expect);
    EXPECT_EQ(c.rows ? patch->record->columns : patch->record->rows, 5);
    if (c.warning) {
        EXPECT_TRUE(console.contains(c.warning)) << console.lines.join('\n').toStdString();
    } else
        EXPECT_TRUE(console.lines.isEmpty());
    delete patch;
}

// Lines come and go in pairs so counts stay odd: 29 + 2 = 31 and 5 - 2 = 3. At 31 nothing is added
// and at 3 nothing is removed, and the count is left as it was.
INSTANTIATE_TEST_SUITE_P(
    Table, PatchLineLimitTest,
    ::testing::Values(
        LineLimitCase{true, true, 29, 31, nullptr},
        LineLimitCase{true, true, 31, 31, "can't add more rows to the patch (maximum is 31)"},
        LineLimitCase{true, false, 31, 31, "can't add more columns to the patch (maximum is 31)"},
        LineLimitCase{false, true, 5, 3, nullptr},
        LineLimitCase{false, true, 3, 3, "can't remove rows from the patch (minimum is 3)"},
        LineLimitCase{false, false, 3, 3, "can't remove columns from the patch (minimum is 3)"}));

// On a 5 x 3 grid the last column segment runs from x = 30 (column 3) to x = 40 (column 4). Two
// new columns at 30 + 10/3 and 30 + 20/3 split it, and old column 4 moves unchanged to column 6.
TEST(PatchGridTest, AppendingColumnsSplitsTheLastSegmentInThirds) {
    cMapPatch* patch = makeGridPatch(5, 3);
    PatchRecord* r = patch->record;
    const PatchPoint before = r->points[3][1];
    const PatchPoint end = r->points[4][1];
    ASSERT_TRUE(patch->addLines(false, true));
    ASSERT_EQ(r->columns, 7);
    for (int row = 0; row < 3; ++row) {
        expectPointAt(r->points[3][row], 30, row * 100.0f, 0);
        expectPointAt(r->points[4][row], 30 + 10 / 3.0f, row * 100.0f, 0);
        expectPointAt(r->points[5][row], 30 + 20 / 3.0f, row * 100.0f, 0);
        expectPointAt(r->points[6][row], 40, row * 100.0f, 0);
    }
    // The new points carry the other fields of the point before the split segment.
    EXPECT_EQ(r->points[4][1].flags, before.flags);
    EXPECT_EQ(r->points[5][1].s, before.s);
    EXPECT_TRUE(samePoint(r->points[6][1], end));
    delete patch;
}

// On 3 x 3 the first row segment runs from y = 0 to y = 100. Row 0 stays, new rows 1 and 2 sit at
// 100/3 and 200/3, and old rows 1 and 2 move whole to rows 3 and 4.
TEST(PatchGridTest, PrependingRowsSplitsTheFirstSegmentInThirds) {
    cMapPatch* patch = makeGridPatch(3, 3);
    PatchRecord* r = patch->record;
    const PatchPoint first = r->points[2][0];
    const PatchPoint second = r->points[2][1];
    ASSERT_TRUE(patch->addLines(true, false));
    ASSERT_EQ(r->rows, 5);
    EXPECT_TRUE(samePoint(r->points[2][0], first));
    expectPointAt(r->points[2][1], 20, 100 / 3.0f, 0);
    // The new row nearer old row 1 carries its flags, and the one nearer row 0 carries row 0's
    // flags.
    EXPECT_EQ(r->points[2][1].flags, second.flags);
    expectPointAt(r->points[2][2], 20, 200 / 3.0f, 0);
    EXPECT_EQ(r->points[2][2].flags, first.flags);
    EXPECT_TRUE(samePoint(r->points[2][3], second));
    expectPointAt(r->points[2][4], 20, 200, 0);
    delete patch;
}

// Seven columns become five. Old column 2 is now column 0 (flags 2 * 32 + 1 = 65), and old column
// 6 is now column 4.
TEST(PatchGridTest, RemovingAtTheStartDropsTheFirstTwoLines) {
    cMapPatch* patch = makeGridPatch(7, 3);
    ASSERT_TRUE(Patch_RemoveLines(patch->record, false, true));
    EXPECT_EQ(patch->record->columns, 5);
    EXPECT_EQ(patch->record->points[0][1].flags, 2 * 32 + 1);
    EXPECT_EQ(patch->record->points[4][2].flags, 6 * 32 + 2);
    delete patch;
}

// Row r of each column takes old row 4 - r. Columns keep their index, so flags keep c * 32.
TEST(PatchGridTest, InvertSwapsRowsWithinEveryColumn) {
    cMapPatch* patch = makeGridPatch(3, 5);
    patch->invertMatrix();
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(patch->record->points[c][row].flags, c * 32 + (4 - row));
    delete patch;
}

// Old (2, 1) goes to column 1, row 5 - 1 - 2 = 2. Applying the map twice sends (c, row) to (4 - c,
// 2 - row), a turn by half a circle.
TEST(PatchGridTest, TransposeSwapsCountsAndTwiceMirrorsBothWays) {
    cMapPatch* patch = makeGridPatch(5, 3);
    PatchRecord* r = patch->record;
    patch->transposeMatrix();
    EXPECT_EQ(r->columns, 3);
    EXPECT_EQ(r->rows, 5);
    // New point (row as column, columns - 1 - c as row) is old (c, row).
    EXPECT_EQ(r->points[1][4 - 2].flags, 2 * 32 + 1);
    patch->transposeMatrix();
    EXPECT_EQ(r->columns, 5);
    EXPECT_EQ(r->rows, 3);
    for (int c = 0; c < 5; ++c)
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(r->points[4 - c][2 - row].flags, c * 32 + row);
    delete patch;
}

// Columns have x = 0, 10, 20, 30, 40. Column 2 takes the midpoint of 10 and 30. Columns 0 and 4
// take the midpoint of columns 3 and 1, also 20. Odd column 1 keeps 10, and y stays 100.
TEST(PatchGridTest, SmoothColumnsPutsEvenColumnsBetweenTheirNeighbours) {
    cMapPatch* patch = makeGridPatch(5, 3);
    PatchRecord* r = patch->record;
    patch->smoothColumns();
    // Column 0 and the last column sit between column 3 and column 1 (the seam wraps).
    expectPointAt(r->points[0][1], 20, 100, 0);
    expectPointAt(r->points[2][1], 20, 100, 0);
    expectPointAt(r->points[4][1], 20, 100, 0);
    expectPointAt(r->points[1][1], 10, 100, 0);
    delete patch;
}

// Column 0 gets an uneven y = 7 at row 1. Column 1 is closed by giving its last row y = 0 like its
// first, and row 2 is marked with z = 55 to show it was not moved.
TEST(PatchGridTest, RedisperseSpacesPointsEvenlyAndLeavesClosedLinesAlone) {
    cMapPatch* patch = makeGridPatch(3, 5);
    PatchRecord* r = patch->record;
    r->points[0][1].xyz[1] = 7.0f; // uneven column 0
    r->points[1][4].xyz[1] = 0.0f; // column 1 begins and ends at the same place
    r->points[1][2].xyz[2] = 55.0f;
    // Column 0 is re-spaced to y = 0, 100, 200, 300, 400. Column 1 keeps its marked point exactly.
    patch->redisperse(true);
    for (int row = 0; row < 5; ++row)
        EXPECT_NEAR(r->points[0][row].xyz[1], row * 100.0f, 1e-3f);
    EXPECT_EQ(r->points[1][2].xyz[2], 55.0f);
    EXPECT_EQ(r->points[1][2].xyz[1], 200.0f);
    delete patch;
}

struct ClosedCase {
    float gap;
    bool closed;
};

class PatchClosedTest : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(PatchClosedTest, EndPointsWithinOneUnitCoincide) {
    const ClosedCase& c = GetParam();
    cMapPatch* patch = makeGridPatch(3, 3);
    PatchRecord* r = patch->record;
    // Close both ways, with the given gap between the end lines.
    for (int i = 0; i < 3; ++i) {
        r->points[2][i].xyz[0] = r->points[0][i].xyz[0] + c.gap;
        r->points[2][i].xyz[1] = r->points[0][i].xyz[1];
    }
    // This runs after the column loop, so row 2 also copies the shifted point [2][0] before its z
    // is raised by the gap.
    for (int i = 0; i < 3; ++i) {
        r->points[i][2] = r->points[i][0];
        r->points[i][2].xyz[2] += c.gap;
    }
    // Both outputs start at the opposite of the expected answer, so the check fails unless
    // checkClosed writes them. A gap of 0 or 0.9 counts as closed, and 1.1 does not.
    bool acrossColumns = !c.closed, acrossRows = !c.closed;
    patch->checkClosed(&acrossColumns, &acrossRows);
    EXPECT_EQ(acrossColumns, c.closed);
    EXPECT_EQ(acrossRows, c.closed);
    delete patch;
}

INSTANTIATE_TEST_SUITE_P(Table, PatchClosedTest,
                         ::testing::Values(ClosedCase{0.0f, true}, ClosedCase{0.9f, true},
                                           ClosedCase{1.1f, false}));

TEST(PatchRandomizeTest, ClosedSeamStaysClosed) {
    cMapPatch* patch = makeGridPatch(5, 3);
    PatchRecord* r = patch->record;
    // Column 4 gets column 0's x. y and z already match, so the column seam is closed.
    for (int row = 0; row < 3; ++row)
        r->points[4][row].xyz[0] = r->points[0][row].xyz[0];
    const PatchRandomParams params{8.0f, PatchRandomFlags::AlongX | PatchRandomFlags::AlongZ};
    // Moves points by up to 8 along x and z. The test then requires column 4 to equal column 0
    // exactly on all three axes.
    patch->randomize(&params);
    for (int row = 0; row < 3; ++row)
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(r->points[4][row].xyz[a], r->points[0][row].xyz[a]);
    delete patch;
}

TEST(PatchRandomizeTest, FlagsChooseThePointsAndSnapping) {
    cMapPatch* patch = makeGridPatch(5, 5);
    PatchRecord* r = patch->record;
    // A copy of the whole record, to compare each point against after randomizing.
    PatchRecord before = *r;
    const PatchRandomParams params{20.0f, PatchRandomFlags::AlongZ | PatchRandomFlags::KeepBorder |
                                              PatchRandomFlags::SnapToUnits};
    patch->randomize(&params);
    for (int c = 0; c < 5; ++c) {
        for (int row = 0; row < 5; ++row) {
            const PatchPoint& p = r->points[c][row];
            const bool border = c == 0 || c == 4 || row == 0 || row == 4;
            // KeepBorder leaves the outer ring byte for byte. Only z is randomized, so x never
            // changes. SnapToUnits makes z whole, and it stays within 20 of its start of 0.
            if (border) {
                EXPECT_TRUE(samePoint(p, before.points[c][row]));
            }
            EXPECT_EQ(p.xyz[0], before.points[c][row].xyz[0]);
            EXPECT_EQ(p.xyz[2], std::floor(p.xyz[2]));
            EXPECT_LE(std::fabs(p.xyz[2]), 20.0f);
        }
    }
    delete patch;
}
