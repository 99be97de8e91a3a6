#pragma once
// Where effects attach to a live enemy: its entity's translation raised by 0.85 of its model's
// height (the height its health bar floats at).

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

namespace eng {
class World;
}

namespace ew {

struct Enemy;

// The model's height above its origin.
float enemy_model_height(const Enemy& enemy);

// None when the enemy has no entity, or its entity lacks its transform or Enemy.
std::optional<glm::vec3> enemy_anchor_point(const eng::World& world, std::uint32_t enemy_id);

} // namespace ew
