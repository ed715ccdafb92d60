// The document's windows seen from the map: its cameras pointed at, and each view change handed to
// every window the map has.
#include <QList>
#include <algorithm>

#include "document/DocumentHost.h"
#include "document/MapDocument.h"
#include "document/MapWorld.h"
#include "kstdlib/kstdlib.h"
#include "map/MapCamera.h"

// ---- Cameras --------------------------------------------------------------------------------------------

static void pointViewsAtCamera(MapDocument* document, const CameraRecord* camera) {
    // A null camera leaves every view where it is, so Project_SetCurrentCamera with null still
    // clears the selection and repaints the 2D views without moving any camera.
    if (!camera) return;
    // The direction runs from the eye to the target and is normalized before it becomes angles, so
    // only its heading counts and not the distance between the two points.
    vec3 direction = {camera->target[0] - camera->eye[0], camera->target[1] - camera->eye[1],
                      camera->target[2] - camera->eye[2]};
    K_VectorNormalize(direction);
    vec3 angles;
    K_VectorToAngles(direction, angles);
    // The first angle is negated before any window gets it; the views take it with the opposite
    // sign to the one K_VectorToAngles returns.
    angles[0] = -angles[0];
    DocumentHost& host = Document_Host();
    // Every window of the document gets the same origin and angles, so all its 3D views show this
    // one camera.
    for (cChildWindow* window : document->windows) {
        host.setCameraOrigin(window, camera->eye);
        host.setCameraAngles(window, angles);
    }
}

// Sets the Selected flag on the record equal to world->currentCamera and clears it on all others;
// if the current camera is null or not in the list, no record is left selected.
static void markCurrentCamera(MapWorld* world) {
    for (CameraRecord* camera = world->cameras; camera; camera = camera->next) {
        if (camera == world->currentCamera)
            camera->flags |= CameraFlag::Selected;
        else
            camera->flags &= ~CameraFlag::Selected;
    }
}

void Project_SetCurrentCamera(MapDocument* document, CameraRecord* camera) {
    MapWorld* world = document->world;
    // Flags are re-marked only when the camera changes, but the views are pointed and the 2D views
    // repainted on every call, so passing the current camera again re-applies it.
    if (camera != world->currentCamera) {
        world->currentCamera = camera;
        markCurrentCamera(world);
    }
    pointViewsAtCamera(document, camera);
    for (cChildWindow* window : document->windows)
        Document_Host().repaintViews2D(window);
}

// Unlike Project_SetCurrentCamera, this always re-marks the flags and repaints nothing, for use
// when the camera list or its records have changed under an unchanged current pointer.
void Project_ApplyCurrentCamera(MapDocument* document) {
    markCurrentCamera(document->world);
    pointViewsAtCamera(document, document->world->currentCamera);
}

// ---- View broadcasts --------------------------------------------------------------------------------------

void Project_RedrawViews(MapDocument* document, int32_t mask) {
    for (cChildWindow* window : document->windows)
        Document_Host().redrawViews(window, mask);
}

void Project_BroadcastViewPoints(MapDocument* document, const float mins[3], const float maxs[3]) {
    for (cChildWindow* window : document->windows)
        Document_Host().zoomViewsToBounds(window, mins, maxs);
}

void Project_RaiseWindows(MapDocument* document) {
    for (cChildWindow* window : document->windows)
        Document_Host().raise(window);
}

void Project_CenterViewsOn(MapDocument* document, const float point[3], int32_t mask) {
    for (cChildWindow* window : document->windows)
        Document_Host().centerViewsOn(window, point, mask);
}

void Project_SetZoom(MapDocument* document, float zoom) {
    for (cChildWindow* window : document->windows)
        Document_Host().setZoom2D(window, zoom);
}

void Project_SetViewOffset(MapDocument* document, float x, float y) {
    for (cChildWindow* window : document->windows)
        Document_Host().setScroll2D(window, x, y);
}

void Project_SetCameraOrigin(MapDocument* document, const float eye[3]) {
    for (cChildWindow* window : document->windows)
        Document_Host().setCameraOrigin(window, eye);
}

void Project_ReleaseViewInput(MapDocument* document) {
    for (cChildWindow* window : document->windows)
        Document_Host().endFreeLook(window);
}

// Returns the canvas from the first window whose host finds viewId; null when no window has it.
cCanvas* Project_FindCanvas(MapDocument* document, int32_t viewId) {
    for (cChildWindow* window : document->windows)
        if (cCanvas* canvas = Document_Host().findCanvas(window, viewId)) return canvas;
    return nullptr;
}

// Stops at the first window that reports a camera; false only when none of the document's windows
// do.
bool Project_ViewCamera(MapDocument* document, float eye[3], float angles[3]) {
    for (cChildWindow* window : document->windows)
        if (Document_Host().viewCamera(window, eye, angles)) return true;
    return false;
}

void Project_BroadcastCameraMove(MapDocument* document, const float a[3], const float b[3]) {
    for (cChildWindow* window : document->windows)
        Document_Host().invalidateCameraRects(window, a, b);
}

// A negative clock means not started: the first call sets it to now and returns 0. Example: clock
// 1000 and now 1016 give 0.016 s; now 1500 gives 0.5 s, clamped to 0.1.
float Project_TickFrameClock(MapDocument* document, int64_t nowMs) {
    if (document->frameClock < 0) document->frameClock = nowMs;
    const float seconds = float(nowMs - document->frameClock) * 0.001f;
    // A time at or before the clock returns 0 and leaves the clock where it is, so a clock that
    // goes backwards never yields a negative step.
    if (seconds <= 0.0f) return 0.0f;
    document->frameClock = nowMs;
    return std::min(seconds, 0.1f);
}
