#pragma once
// A prop that sways in the wind about its resting turn: the environment's wind animation reads
// these and writes the prop's rotation.

#include <glm/gtc/quaternion.hpp>

namespace ew {

struct Wind {
    glm::quat rest_rotation{1.0f, 0.0f, 0.0f, 0.0f}; // the prop's yaw as spawned
    float strength = 0.0f;                           // sway at a full gust
    float phase = 0.0f;                              // radians
};

} // namespace ew
