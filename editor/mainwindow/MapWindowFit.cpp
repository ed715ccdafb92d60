#include "mainwindow/MapWindowFit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/MapWorld.h"
#include "kstdlib/kstdlib.h"
#include "map/MapBrush.h"
#include "map/MapCamera.h"
#include "map/MapEntity.h"
#include "views/ChildWindow.h"

namespace {

void lookAt(cChildWindow* window, const float eye[3], const float target[3]) {
    const float d[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    const float angles[3] = {float(std::atan2(d[2], std::hypot(d[0], d[1])) * 180.0 / M_PI),
                             float(std::atan2(d[1], d[0]) * 180.0 / M_PI), 0.0f};
    window->setCameraOrigin(eye);
    window->setCameraAngles(angles);
}

void placeCamera(cChildWindow* window, MapWorld* world, const float mins[3], const float maxs[3]) {
    if (MapWindow_PlaceCameraAtStart(window, world)) return;
    const float centre[3] = {(mins[0] + maxs[0]) / 2, (mins[1] + maxs[1]) / 2, (mins[2] + maxs[2]) / 2};
    const float size = std::max({maxs[0] - mins[0], maxs[1] - mins[1], maxs[2] - mins[2], 64.0f});
    const float eye[3] = {centre[0] - size, centre[1] - size * 0.75f, centre[2] + size * 0.5f};
    lookAt(window, eye, centre);
}

} // namespace

bool MapWindow_PlaceCameraAtStart(cChildWindow* window, MapWorld* world) {
    if (CameraRecord* camera = world->currentCamera) {
        lookAt(window, camera->eye, camera->target);
        return true;
    }
    for (EntityRecord* e = world->entities; e; e = e->next) {
        if (!e->classname || std::strncmp(e->classname, "info_player_", 12) != 0) continue;
        // Where Quake III puts a standing player's eyes, 26 above the origin (6 under the top of the
        // player box), facing the start's yaw as the game spawns it. The camera view does not draw
        // the box from within; from over it, its top lay steeply below the eye, where a view taller
        // than wide (the horizontal angle is the fixed one) reaches, and filled the view's bottom rows.
        const float eye[3] = {e->origin[0], e->origin[1], e->origin[2] + 26.0f};
        const float angles[3] = {0.0f, e->angles[1], 0.0f};
        window->setCameraOrigin(eye);
        window->setCameraAngles(angles);
        return true;
    }
    return false;
}

bool Map_WorldBounds(MapWorld* world, float mins[3], float maxs[3]) {
    K_ClearBounds(mins, maxs);
    bool any = false;
    for (EntityRecord* e = world->entities; e; e = e->next) {
        if (e->flags & EntityFlag::Point) {
            K_AddPointToBounds(e->origin, mins, maxs);
            any = true;
        }
        for (BrushRecord* b = e->firstBrush; b; b = b->next) {
            K_AddPointToBounds(b->mins, mins, maxs);
            K_AddPointToBounds(b->maxs, mins, maxs);
            any = true;
        }
    }
    return any;
}

namespace {

void worldBoundsOrDefault(MapWorld* world, float mins[3], float maxs[3]) {
    if (Map_WorldBounds(world, mins, maxs)) return;
    for (int k = 0; k < 3; ++k) {
        mins[k] = -256.0f;
        maxs[k] = 256.0f;
    }
}

} // namespace

void MapWindow_FitViews2D(cChildWindow* window, MapWorld* world) {
    float mins[3], maxs[3];
    worldBoundsOrDefault(world, mins, maxs);
    window->zoomViewsToBounds(mins, maxs);
}

void MapWindow_PlaceCamera(cChildWindow* window, MapWorld* world) {
    float mins[3], maxs[3];
    worldBoundsOrDefault(world, mins, maxs);
    placeCamera(window, world, mins, maxs);
}

void MapWindow_FitToWorld(cChildWindow* window, MapWorld* world) {
    MapWindow_FitViews2D(window, world);
    MapWindow_PlaceCamera(window, world);
}
