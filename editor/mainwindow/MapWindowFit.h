// The first view of a map in a new map window: the 2D views fitted to the map, the camera at the
// map's current camera, else at a player start, else looking at the map from outside.
#pragma once

struct MapWorld;
class cChildWindow;

// The bounds of every brush and point entity; false (bounds cleared) for an empty map.
bool Map_WorldBounds(MapWorld* world, float mins[3], float maxs[3]);
// Fits the window's 2D views to the map (to ±256 when it is empty): they need their size first.
void MapWindow_FitViews2D(cChildWindow* window, MapWorld* world);
// Places the window's camera at the map's current camera, else at its first player start; false
// (the camera left where it was) when the map has neither.
bool MapWindow_PlaceCameraAtStart(cChildWindow* window, MapWorld* world);
// Places the window's camera; it needs no size, so a new window's first frame can show the map.
void MapWindow_PlaceCamera(cChildWindow* window, MapWorld* world);
// Both of the above.
void MapWindow_FitToWorld(cChildWindow* window, MapWorld* world);
