#pragma once
// The meteor of the meteor ability, falling from the sky on a straight path that starts slowly
// and speeds up (the square of the time flown), tumbling, so that it lands when the battle's
// meteor strikes.

#include <cstdint>

#include <glm/vec3.hpp>

#include "eng/transform/transform.hpp"

namespace eng {
class World;
}

namespace ew {

struct FallingMeteor {
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    float elapsed = 0.0f;
    float duration = 0.0f;
    std::uint32_t trail = 0;
    float emit_timer = 0.0f;
};

struct MeteorFrame {
    glm::vec3 velocity{0.0f};
    bool landed = false;
};

// One frame of flight: moves and turns the transform.
MeteorFrame step_falling_meteor(FallingMeteor& meteor, eng::Transform& transform, float dt);

void fly_falling_meteors(eng::World& world);

} // namespace ew
