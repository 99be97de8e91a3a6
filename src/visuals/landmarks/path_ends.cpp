/*
 * Reduces the map's paths to distinct start and end points with directions, then turns those
 * directions into yaws and quaternions for placing the landmarks.
 */
#include "visuals/landmarks/path_ends.hpp"

#include <cmath>

#include <glm/geometric.hpp>

namespace ew::visuals::landmarks {

namespace {

glm::vec3 unit_or_zero(glm::vec3 v) {
    const float length = glm::length(v);
    // The negated test also catches NaN, which fails every comparison; dividing by such a length
    // would spread NaN into the yaw.
    if (!(length > 0.0f) || !std::isfinite(length))
        return glm::vec3(0.0f);
    return v / length;
}

void add_unless_near(std::vector<PathEnd>& list, PathEnd candidate) {
    for (const PathEnd& seen : list) {
        if (glm::distance(seen.position, candidate.position) < 1.0f)
            return;
    }
    list.push_back(candidate);
}

} // namespace

PathEnds collect_path_ends(const MapGrid& grid) {
    PathEnds out;
    for (const std::vector<glm::vec3>& path : grid.paths) {
        if (path.size() < 2)
            continue;
        add_unless_near(out.starts, {path[0], unit_or_zero(path[1] - path[0])});
        const std::size_t last = path.size() - 1;
        add_unless_near(out.ends, {path[last], unit_or_zero(path[last] - path[last - 1])});
    }
    return out;
}

float gate_yaw(const PathEnd& start) {
    // With x first, yaw 0 means +Z and a direction of +X gives a quarter turn, π/2.
    return std::atan2(start.direction.x, start.direction.z);
}

float keep_yaw(const PathEnd& end) {
    return std::atan2(-end.direction.x, -end.direction.z);
}

glm::quat yaw_rotation(float yaw) {
    // The quaternion takes w first and uses half the angle.
    return glm::quat(std::cos(yaw / 2.0f), 0.0f, std::sin(yaw / 2.0f), 0.0f);
}

} // namespace ew::visuals::landmarks
