#include "visuals/vfx/turret_aim.hpp"

#include <algorithm>
#include <cmath>

namespace ew {

float turret_turn_rate(std::string_view tower_id) {
    if (tower_id == "skyhunter")
        return 10.0f;
    if (tower_id == "catapult")
        return 7.0f;
    return 16.0f;
}

glm::quat turn_turret(glm::quat current, float dx, float dz, float rate, float dt) {
    if (dx == 0.0f && dz == 0.0f)
        return current;
    // +Z of the part points at the target.
    const glm::quat target = glm::angleAxis(std::atan2(dx, dz), glm::vec3(0.0f, 1.0f, 0.0f));
    const float d = std::min(1.0f, std::fabs(glm::dot(current, target)));
    const float angle = 2.0f * std::acos(d);
    if (angle <= 0.0001f)
        return target;
    const float w = std::clamp(rate * dt / angle, -1.0f, 1.0f);
    // The last step lands exactly on the target rather than a rounding error beside it.
    if (w >= 1.0f)
        return target;
    // Shortest path: slerp picks the nearer of target and its negation.
    return glm::normalize(glm::slerp(current, target, w));
}

} // namespace ew
