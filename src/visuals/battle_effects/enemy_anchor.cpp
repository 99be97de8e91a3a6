/*
 * Looks up an enemy's entity by its battle id and raises its translation along world Y by a share
 * of bar_height; a missing link on the way gives an empty result.
 */
#include "visuals/battle_effects/enemy_anchor.hpp"

#include "battle/enemy_entities.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/ecs/world.hpp"
#include "eng/transform/transform.hpp"

namespace ew {

float enemy_model_height(const Enemy& enemy) {
    return enemy.bar_height;
}

std::optional<glm::vec3> enemy_anchor_point(const eng::World& world, std::uint32_t enemy_id) {
    const auto* entities = world.get_resource<const SimEntities>();
    if (entities == nullptr)
        return std::nullopt;
    const auto found = entities->enemies.find(enemy_id);
    if (found == entities->enemies.end())
        return std::nullopt;
    const auto* at = world.get<const eng::Transform>(found->second);
    const auto* enemy = world.get<const Enemy>(found->second);
    if (at == nullptr || enemy == nullptr)
        return std::nullopt;
    // A bar_height of 2 puts the point 1.7 above the entity's origin, whatever its rotation.
    return at->translation + glm::vec3(0.0f, 0.85f * enemy_model_height(*enemy), 0.0f);
}

} // namespace ew
