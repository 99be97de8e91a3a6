#pragma once
// Tower types, their specialisation branches, and the synergies between neighbouring towers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ew/sim/config/tower_traits.hpp"

namespace ew::sim {

enum class DamageType : std::uint8_t {
    Physical = 0,
    Magic = 1,
};

struct BranchConfig {
    std::string id;
    std::string name;
    std::string description;
    std::int32_t cost = 0;              // gold to choose the branch
    float damage_mult = 0.0f;           // applied once to the tower's damage
    float fire_rate_mult = 0.0f;        // applied once to its fire rate
    float range_mult = 0.0f;            // applied once to its range
    std::optional<float> splash_radius; // replaces the tower's when present
    std::optional<float> slow_factor;   // replaces the tower's when present
    std::vector<Special> specials;      // appended after the tower's own
    std::optional<AttackKind> attack;   // replaces the tower's when present

    friend bool operator==(const BranchConfig&, const BranchConfig&) = default;
};

struct TowerConfig {
    std::string id;
    std::string name;
    std::string description;
    std::int32_t cost = 0;                   // gold to build; also the tower's starting invested value
    float range = 0.0f;                      // world units
    float fire_rate = 0.0f;                  // shots per second
    float damage = 0.0f;                     // per hit; per second for a beam
    float splash_radius = 0.0f;              // world units; 0 strikes the target alone
    float slow_factor = 0.0f;                // fraction of speed a hit takes for 3 s
    std::string color_hex;                   // "#RRGGBB"
    float projectile_speed = 0.0f;           // world units per second
    std::optional<bool> can_target_flying;   // absent counts as false
    std::optional<float> air_damage_mult;    // absent counts as 1
    std::optional<float> ground_damage_mult; // absent counts as 1
    DamageType damage_type = DamageType::Physical;
    std::vector<Special> specials;
    std::vector<BranchConfig> branches;
    AttackKind attack;              // projectile by default
    std::uint64_t unlock_level = 0; // first level index at which the type may be built

    friend bool operator==(const TowerConfig&, const TowerConfig&) = default;
};

// A support tower fires nothing of its own: it strengthens the towers around it.
[[nodiscard]] inline bool is_support(const TowerConfig& tower) {
    return std::holds_alternative<AttackKind::Support>(tower.attack.value);
}

struct SynergyConfig {
    std::string id;
    std::string name;
    std::string description;
    std::string tower;       // id of the tower type that gains the bonuses
    std::string partner;     // id of the tower type that must stand near it
    std::uint64_t cells = 2; // largest Chebyshev distance in cells at which the two link
    float damage_mult = 1.0f;
    float range_mult = 1.0f;
    float fire_rate_mult = 1.0f;
    std::vector<Special> specials; // carried while linked
    bool anti_air = false;         // while linked the tower may aim at flying enemies

    friend bool operator==(const SynergyConfig&, const SynergyConfig&) = default;
};

} // namespace ew::sim
