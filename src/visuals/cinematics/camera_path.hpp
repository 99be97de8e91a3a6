#pragma once
// The intro's flight path: a polyline rounded off by corner cutting and walked by arc length.

#include <vector>

#include <glm/vec3.hpp>

namespace ew {

struct PathSample {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit
};

// The point at share t (clamped to 0..1) of the path's length, with the direction of the segment
// it lies on. Past the end (float error at t = 1, or a path of zero length) the last point with
// the last segment's direction, (0, 0, 1) when that has none. `points` holds at least one point.
PathSample sample_camera_path(const std::vector<glm::vec3>& points, float t);

// Four passes of corner cutting: each keeps the ends and replaces every segment a..b by the
// points at a quarter and three quarters along it, so n points become 2n per pass.
std::vector<glm::vec3> smooth_camera_path(const std::vector<glm::vec3>& points);

} // namespace ew
