#pragma once
// A placed tower: its own numbers (copied from its type and changed by upgrades and branches),
// its timers, and the multipliers the step recomputes.

#include <cstdint>
#include <optional>
#include <vector>

#include "ew/sim/config/cell.hpp"
#include "ew/sim/config/tower_traits.hpp"
#include "ew/sim/config/tower_config.hpp"
#include "ew/sim/grid/vec2.hpp"
#include "ew/sim/sim/battle_types.hpp"

namespace ew::sim {

struct SynergyLink {
    std::uint64_t synergy = 0; // index into the configuration's synergies
    std::uint32_t partner = 0; // id of the partner tower
    friend bool operator==(const SynergyLink&, const SynergyLink&) = default;
};

// One answer of Sim::synergy_partners. owner_side: the asking type is the synergy's tower.
struct SynergyMatch {
    std::uint64_t synergy = 0;
    std::uint32_t partner = 0;
    bool owner_side = false;
    friend bool operator==(const SynergyMatch&, const SynergyMatch&) = default;
};

struct SimTower {
    std::uint32_t id = 0;
    std::uint64_t tower_type = 0;
    Cell cell;
    Vec2 position;
    TowerStage stage = TowerStage::Built;
    std::optional<std::uint64_t> branch;
    float damage = 0.0f; // per hit, per second for a beam
    float range = 0.0f;
    float fire_rate = 0.0f;
    float splash_radius = 0.0f;
    float slow_factor = 0.0f;
    float projectile_speed = 0.0f;
    AttackKind attack;
    std::vector<Special> specials; // the type's, then the chosen branch's
    DamageType damage_type = DamageType::Physical;
    bool can_target_flying = false;
    std::int32_t base_cost = 0;
    std::int32_t invested = 0; // build, upgrade and branch costs
    TargetMode targeting = TargetMode::First;
    std::optional<std::uint32_t> target;
    std::vector<std::uint32_t> beam_targets;
    float cooldown = 0.0f;
    float disabled_timer = 0.0f;
    float embers_timer = 0.0f;
    float embers_mult = 1.0f;
    float damage_mult = 1.0f; // effective multipliers of this step
    float range_mult = 1.0f;
    float fire_rate_mult = 1.0f;
    std::vector<SynergyLink> synergy_links;
    std::vector<Special> synergy_specials;
    float synergy_damage_mult = 1.0f;
    float synergy_range_mult = 1.0f;
    float synergy_fire_rate_mult = 1.0f;
    bool anti_air = false;
    float beam_mult = 1.0f;
    float beam_time = 0.0f;
    float beam_number_timer = 0.0f;

    friend bool operator==(const SimTower&, const SimTower&) = default;
};

} // namespace ew::sim
