#pragma once
// A part that moves in the wind: flora, decor and ground cover put it on their swaying props, and
// the environment's wind animation turns each about its resting rotation.

#include <glm/gtc/quaternion.hpp>

namespace ew {

// Its rotation at rest (the prop's yaw as spawned), its lean at a full gust (radians) and its
// own phase (radians).
struct Sway {
    glm::quat rest_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float amplitude = 0.0f;
    float phase = 0.0f;
};

} // namespace ew
