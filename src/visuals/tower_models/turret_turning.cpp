/*
 * Turns weapon rigs toward their targets in two passes over the world. The first pass joins each
 * tower entity to its simulated tower and to the target's position, and stores a ground-plane
 * direction and turn rate under the tower entity. The second pass finds that entry through the
 * rig's tower entity and steps its rotation by the frame time. Without a battle resource nothing
 * is touched.
 */
#include "visuals/tower_models/turret_turning.hpp"

#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "state/battle_resources.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/vfx/turret_aim.hpp"

namespace ew {

namespace {

struct Aim {
    glm::vec2 d{0.0f};
    float rate = 0.0f;
};

} // namespace

void turn_turret_tops(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    if (battle == nullptr)
        return;
    const float dt = world.resource<const eng::Time>().delta_secs();
    // Indexing enemies by id once per frame spares a search through the list for each tower.
    std::unordered_map<std::uint32_t, glm::vec2> enemies;
    enemies.reserve(battle->enemies.size());
    for (const sim::SimEnemy& e : battle->enemies)
        enemies.emplace(e.id, glm::vec2(e.position.x, e.position.z));
    std::unordered_map<eng::Entity, Aim> aims;
    world.query<eng::Entity, const Tower>().each([&](eng::Entity e, const Tower& record) {
        const sim::SimTower* tower = battle->tower_by_id(record.sim_id);
        if (tower == nullptr || !tower->target)
            return;
        const auto target = enemies.find(*tower->target);
        if (target == enemies.end())
            return;
        const glm::vec2 d = target->second - glm::vec2(tower->position.x, tower->position.z);
        // A target exactly above or below the tower gives no heading, so the rig keeps its
        // rotation.
        if (d.x != 0.0f || d.y != 0.0f)
            aims.emplace(e, Aim{d, turret_turn_rate(record.id)});
    });
    if (aims.empty())
        return;
    world.query<const TurretTop, eng::Transform>().each([&](const TurretTop& top, eng::Transform& at) {
        const auto aim = aims.find(top.tower);
        if (aim != aims.end())
            at.rotation = turn_turret(at.rotation, aim->second.d.x, aim->second.d.y, aim->second.rate, dt);
    });
}

} // namespace ew
