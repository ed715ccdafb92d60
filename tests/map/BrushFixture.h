// Brushes built the way importers build them: faces with no vertices and planes written in,
// then one update.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "DocumentFixture.h"
#include "TestWorld.h"
#include "map/MapBrush.h"
#include "map/MapFace.h"
#include "map/TextureInfo.h"

// A plane as importers give it: a unit normal and its distance from the origin along that normal.
struct TestPlane {
    float normal[3];
    float dist;
};

class BrushFixture : public ::testing::Test {
public:
    cTestWorld t;

protected:
    // Axial box from planes in the order +z, -z, +x, -x, +y, -y.
    BrushRecord* makeBox(const float mins[3], const float maxs[3], uint32_t updateFlags = 0) {
        // The minus planes negate mins: mins.z = -8 gives normal (0,0,-1) with dist 8, and -z = 8
        // still puts that plane at z = -8.
        const TestPlane planes[6] = {
            {{0, 0, 1}, maxs[2]},   {{0, 0, -1}, -mins[2]}, {{1, 0, 0}, maxs[0]},
            {{-1, 0, 0}, -mins[0]}, {{0, 1, 0}, maxs[1]},   {{0, -1, 0}, -mins[1]},
        };
        return makeBrush(planes, 6, updateFlags);
    }
    // The same bounds on all three axes: makeCube(-8, 8) gives a 16-unit cube centred on the
    // origin.
    BrushRecord* makeCube(float lo, float hi) {
        const float mins[3] = {lo, lo, lo}, maxs[3] = {hi, hi, hi};
        return makeBox(mins, maxs);
    }
    BrushRecord* makeBrush(const TestPlane* planes, int count, uint32_t updateFlags = 0) {
        BrushRecord* brush = Brush_Create(t.handle(), &t.worldspawn);
        const TextureInfo info = Test_TextureInfo();
        for (int i = 0; i < count; ++i)
            addPlane(brush, planes[i], info);
        // A single update after every face holds its plane, so it sees the whole set of planes at
        // once.
        brush->handle->update(updateFlags);
        return brush;
    }
    FaceRecord* addPlane(BrushRecord* brush, const TestPlane& p, const TextureInfo& info) {
        FaceRecord* face = Face_Create(t.handle(), brush, &info, 0);
        std::memcpy(face->normal, p.normal, sizeof p.normal);
        face->dist = p.dist;
        // The axial type is computed from the copied normal so that it agrees with the plane
        // written straight into the face.
        face->axialType = Face_AxialType(p.normal);
        // OR-ed in, so flags set by Face_Create stay.
        face->flags |= FaceFlags::NeedsAxesReset;
        return face;
    }
    // Walks the brush's singly linked face list; a brush with no faces gives 0.
    static int faceCount(const BrushRecord* brush) {
        int n = 0;
        for (const FaceRecord* f = brush->firstFace; f; f = f->next)
            ++n;
        return n;
    }
};
