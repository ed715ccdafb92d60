// Flushes that bound what the software rasteriser holds while a view draws. llvmpipe keeps all a
// frame gives it binned in one scene until GL is flushed, and a scene keeps its memory (the binned
// commands, the textures they use) until it is filled again. When drawing runs ahead of the
// rasteriser's threads, each flush starts a scene of its own, kept from then on: a 2D view of a
// whole map left dozens of them, megabytes each. Here a flush hands the scene over and, with more
// than a few flushed scenes not yet drawn, waits for the oldest, so a frame holds a few scenes
// whatever it draws. A flush changes no state and no pixel.
#pragma once

#include <cstdint>

// Flushes GL; with more than kScenesInFlight flushed scenes not yet drawn, waits for the oldest.
void Render_FlushScene();
inline constexpr int32_t kScenesInFlight = 2;

// The vertices a scene is given at most by long runs of draws (the arrays of the draw queue, a
// plugin's batches): the camera's queue alone holds every solid face in sight.
inline constexpr int32_t kVerticesPerScene = 4096;
// Vertices given to GL since the last flush (Render_FlushScene sets it back to 0).
int32_t& Render_VerticesSinceFlush();
// Counts vertices just given to GL and flushes once they make a scene's worth.
void Render_CountVertices(int32_t count);

// Counts what a pass draws and flushes every so many.
struct RenderFlushBudget {
    int32_t every;
    int32_t drawn = 0;
    void count(int32_t n = 1) {
        drawn += n;
        if (drawn < every) return;
        Render_FlushScene();
        drawn = 0;
    }
};
