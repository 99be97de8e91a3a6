/*
 * Matches a ground point to a living enemy in the battle's list, then reads the height from that
 * enemy's entity, since the battle's position gives only x and z here.
 */
#include "battle/enemy_marker_height.hpp"

#include "eng/ecs/world.hpp"
#include "eng/transform/transform.hpp"

namespace ew {

float enemy_marker_height(const eng::World& world, const sim::Sim& battle, const SimEntities& entities,
                          float x, float z) {
    for (const sim::SimEnemy& enemy : battle.enemies) {
        if (!(enemy.health > 0.0f))
            continue;
        const float dx = enemy.position.x - x;
        const float dz = enemy.position.z - z;
        if (!(dx * dx + dz * dz < 0.0001f))
            continue;
        const auto it = entities.enemies.find(enemy.id);
        // The first match decides: without an entity it ends the search at the fixed height, even
        // if another enemy stands there.
        if (it == entities.enemies.end())
            break;
        if (const auto* at = world.get<const eng::Transform>(it->second))
            return at->translation.y + 0.6f;
        break;
    }
    return marker_height_without_enemy;
}

} // namespace ew
