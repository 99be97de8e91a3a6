#pragma once
// Where the landmarks stand: one spawn gate per distinct path start and one keep per distinct
// path end, turned to face along the path.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "battle/map_layout.hpp"

namespace ew::visuals::landmarks {

struct PathEnd {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f}; // unit length, or zero when it cannot be normalised
};

struct PathEnds {
    std::vector<PathEnd> starts;
    std::vector<PathEnd> ends;
};

// Paths whose starts (or ends) lie closer than 1.0 share one landmark: the first seen, with its
// path's direction. Paths of fewer than two points give none.
PathEnds collect_path_ends(const MapGrid& grid);

// A gate's local +Z (its front) turns onto the path's direction.
float gate_yaw(const PathEnd& start);
// A keep's gate side faces back along the last segment, toward the arriving enemies.
float keep_yaw(const PathEnd& end);
// The turn about +Y by a yaw.
glm::quat yaw_rotation(float yaw);

// Heights above the ground of the landmark effects' centres.
inline constexpr float gate_fx_height = 1.05f;
// The keep's effect centre, in keep-local space.
inline constexpr glm::vec3 keep_fx_local_centre{0.0f, 1.2f, -0.2f};

} // namespace ew::visuals::landmarks
