/*
 * Takes the half-angle quaternion straight from the dot and cross product with +z; near -z its
 * four parts shrink to zero, so that case returns before normalising.
 */
#include "visuals/environment/shortest_turn.hpp"

#include <glm/geometric.hpp>

namespace ew {

glm::quat turn_from_z(glm::vec3 direction) {
    const glm::vec3 from(0.0f, 0.0f, 1.0f);
    const float d = glm::dot(from, direction);
    if (d >= 1.0f - 1e-6f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (d <= -1.0f + 1e-6f)
        return glm::quat(0.0f, 0.0f, 1.0f, 0.0f);
    const glm::vec3 c = glm::cross(from, direction);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

} // namespace ew
