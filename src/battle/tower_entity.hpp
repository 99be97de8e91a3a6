#pragma once
// The entity that shows one battle tower: it stands on its cell's centre and carries a copy of
// what the panels and the tower visuals need to know of the tower.

#include <cstdint>
#include <optional>
#include <string>

#include "battle/map_layout.hpp"
#include "eng/ecs/commands.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ew/sim/sim/sim_tower.hpp"

namespace ew {

// Height of a tower entity's origin above the ground plane.
inline constexpr float tower_entity_height = 0.5f;

// The record of a tower entity: a copy of its battle tower's type, stage, numbers, prices and
// flags. One rule (tower_record) fills it at spawn and whenever it is brought up to date.
struct Tower {
    std::optional<std::uint64_t> branch; // index into the type's branches
    std::string id;
    std::string name;
    sim::AttackKind attack;
    std::uint32_t sim_id = 0;
    std::uint32_t stage = 1; // 1 built, 2 upgraded, 3 branch chosen
    float range = 0.0f;
    float fire_rate = 0.0f;
    float damage = 0.0f;
    float splash_radius = 0.0f;
    float slow_factor = 0.0f;
    std::int32_t upgrade_cost = 0;  // stage × (base cost × 0.8), truncated
    std::int32_t refund = 0;        // invested × the sell refund ratio, truncated
    bool can_target_flying = false; // the tower's own, not one a synergy lends
    bool can_upgrade = false;
    bool can_branch = false;
    std::uint8_t target_mode = 0; // 0 first, 1 nearest, 2 strongest
    friend bool operator==(const Tower&, const Tower&) = default;
};

// The stage the tower's current model was built for; 0 until a model is built.
struct TowerVisualLevel {
    std::uint32_t value = 0;
};

// The record of a battle tower under a configuration (its type index must name a tower type).
Tower tower_record(const sim::SimTower& tower, const sim::GameConfig& config);

// Spawns the entity of a battle tower on its cell's centre (at tower height) with its record and
// no model yet; the entity id is reserved at once so the caller can file it before the commands
// are applied.
eng::Entity spawn_tower_entity(eng::Commands& commands, const sim::SimTower& tower,
                               const sim::GameConfig& config, const MapGrid& layout);

} // namespace ew
