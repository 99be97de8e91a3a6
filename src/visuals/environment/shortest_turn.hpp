#pragma once
// The shortest rotation that turns +z onto a unit direction; exactly -z gets a half turn about y.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace ew {

glm::quat turn_from_z(glm::vec3 direction);

} // namespace ew
