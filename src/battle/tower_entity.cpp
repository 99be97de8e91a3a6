/*
 * Copies a battle tower's state into the Tower record and spawns the entity that carries it,
 * placed on the tower's cell.
 */
#include "battle/tower_entity.hpp"

#include "battle/board_geometry.hpp"
#include "eng/transform/transform.hpp"
#include "eng/transform/visibility.hpp"
#include "ew/core/arith.hpp"

namespace ew {

// Id and name come from the configured type, the current numbers from the battle tower itself.
// With a base cost of 100 the upgrade cost is 80 at stage 1 and 160 at stage 2.
Tower tower_record(const sim::SimTower& tower, const sim::GameConfig& config) {
    const sim::TowerConfig& type = config.towers.at(tower.tower_type);
    Tower t;
    t.branch = tower.branch;
    t.id = type.id;
    t.name = type.name;
    t.attack = tower.attack;
    t.sim_id = tower.id;
    t.stage = static_cast<std::uint32_t>(tower.stage);
    t.range = tower.range;
    t.fire_rate = tower.fire_rate;
    t.damage = tower.damage;
    t.splash_radius = tower.splash_radius;
    t.slow_factor = tower.slow_factor;
    // At stage 1 this is what the upgrade command charges.
    t.upgrade_cost =
        trunc_sat<std::int32_t>(static_cast<float>(t.stage) * (static_cast<float>(tower.base_cost) * 0.8f));
    // What the sell command pays back.
    t.refund = trunc_sat<std::int32_t>(static_cast<float>(tower.invested) * config.player.sell_refund_ratio);
    t.can_target_flying = tower.can_target_flying;
    // Stage 1 offers only the upgrade, stage 2 only the branch choice while none is taken, and
    // stage 3 neither.
    t.can_upgrade = t.stage == 1;
    t.can_branch = t.stage == 2 && !tower.branch.has_value();
    t.target_mode = static_cast<std::uint8_t>(tower.targeting);
    return t;
}

eng::Entity spawn_tower_entity(eng::Commands& commands, const sim::SimTower& tower,
                               const sim::GameConfig& config, const MapGrid& layout) {
    // A 2-D point on the ground: its y is world z, hence the order of arguments below.
    const glm::vec2 ground = cell_centre(layout, tower.cell);
    return commands
        .spawn(eng::Transform::from_xyz(ground.x, tower_entity_height, ground.y), eng::Visibility::Inherited,
               TowerVisualLevel{0}, tower_record(tower, config))
        .id();
}

} // namespace ew
