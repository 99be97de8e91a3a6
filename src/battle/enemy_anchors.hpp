#pragma once
// Where the effects on enemies and towers belong: the point an enemy's effects centre on, the
// height of a status marker over an enemy, and the working towers with their model positions.
// Also the record that keeps a disabled tower's smoulder alive.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/ecs/entity.hpp"
#include "state/disabled_fx.hpp"

namespace eng {
class World;
}

namespace ew {

struct EnemyEffectInfo {
    std::uint64_t kind = 0;
    std::optional<eng::Entity> player; // the model's animation player, once found
    glm::vec3 position{0.0f};          // the root's translation
    float height = 0.0f;               // 0.85 x the bar height
    std::string id;                    // the kind's configuration id
};

// The share of the bar height at which effects on an enemy are centred.
inline constexpr float enemy_effect_lift = 0.85f;

// None when the id has no shown enemy, or its root lost its transform, Enemy or EnemyVisual.
std::optional<EnemyEffectInfo> enemy_effect_info(eng::World& world, std::uint32_t id);

// The root's translation raised by 0.85 x the bar height; none as above (EnemyVisual not needed).
std::optional<glm::vec3> enemy_anchor_point(const eng::World& world, std::uint32_t id);

// The height of a status marker over the first living enemy standing at (x, z) (within 0.01):
// its model height + 0.6; 0.98 when none stands there or it has no entity.
float enemy_marker_height(eng::World& world, float x, float z);

struct EffectTarget {
    glm::vec3 ground{0.0f}; // (x, 0.18, z) at the battle tower's position
    glm::vec3 model{0.0f};  // the tower entity's translation
};

// The working (not disabled) towers in the battle's order, with entities that still stand.
std::vector<EffectTarget> gather_effect_targets(eng::World& world);

} // namespace ew
