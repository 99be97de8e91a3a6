/*
 * Rounds off a polyline and finds positions along it by distance, so equal steps of t cover equal
 * lengths however unevenly the points are spaced. Sampling measures the whole path on each call
 * and keeps nothing between calls.
 */
#include "visuals/cinematics/camera_path.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace ew {

namespace {

// The unit vector along v, or none when v has no usable length.
bool normalised(glm::vec3 v, glm::vec3& out) {
    const float len = glm::length(v);
    // Written as a negated comparison so that a NaN length is refused too. On failure `out` is
    // left untouched.
    if (!(len > 0.0f) || !std::isfinite(len))
        return false;
    out = v / len;
    return true;
}

} // namespace

PathSample sample_camera_path(const std::vector<glm::vec3>& points, float t) {
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += glm::length(points[i] - points[i - 1]);
    float remaining = std::clamp(t, 0.0f, 1.0f) * total;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 a = points[i - 1];
        const glm::vec3 b = points[i];
        const float m = glm::length(b - a);
        // Empty segments are passed over, which avoids dividing by zero. For segments of 3 and 1
        // with t = 0.875, `remaining` is 3.5; the first takes 3 and the answer lies halfway along
        // the second.
        if (m > 0.0f && m >= remaining)
            return {a + (b - a) * remaining / m, (b - a) / m};
        remaining -= m;
    }
    PathSample end{points.back(), {0.0f, 0.0f, 1.0f}};
    if (points.size() >= 2)
        normalised(points.back() - points[points.size() - 2], end.direction);
    return end;
}

std::vector<glm::vec3> smooth_camera_path(const std::vector<glm::vec3>& points) {
    std::vector<glm::vec3> current = points;
    for (int pass = 0; pass < 4; ++pass) {
        // A segment from 0 to 4 yields 1 and 3, while the ends are pushed separately so they never
        // move. Three points become 48 after the four passes, and the input must not be empty.
        std::vector<glm::vec3> next;
        next.reserve(current.size() * 2);
        next.push_back(current.front());
        for (std::size_t i = 1; i < current.size(); ++i) {
            const glm::vec3 a = current[i - 1];
            const glm::vec3 b = current[i];
            next.push_back(0.75f * a + 0.25f * b);
            next.push_back(0.25f * a + 0.75f * b);
        }
        next.push_back(current.back());
        current = std::move(next);
    }
    return current;
}

} // namespace ew
