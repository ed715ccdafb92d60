// Paths to add to a world before the read-write property is checked: a map text cannot give them
// (the map reader makes none), so the tests and the map generator describe them apart, and
// MapRoundTrip_Check builds them into the world it read.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct MapRoundTripNode {
    std::string name;    // its own targetname; empty: the path's
    std::string message; // empty: none
    float origin[3] = {0, 0, 0};
    float angles[3] = {0, 0, 0};                            // all 0: the node writes none
    std::vector<std::pair<std::string, std::string>> pairs; // held keys, in order
};

struct MapRoundTripPath {
    std::string name;
    std::string className;
    int32_t type = 0; // PathType
    std::vector<MapRoundTripNode> nodes;
};
