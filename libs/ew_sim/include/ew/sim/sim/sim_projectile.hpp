#pragma once
// Projectiles in flight and the lingering damage pools they leave.

#include <cstdint>
#include <optional>
#include <vector>

#include "ew/sim/config/tower_traits.hpp"
#include "ew/sim/config/tower_config.hpp"
#include "ew/sim/grid/vec2.hpp"

namespace ew::sim {

struct SimProjectile {
    std::uint32_t id = 0;
    std::uint32_t tower_id = 0;
    std::uint64_t tower_type = 0;
    std::uint32_t target_id = 0;
    Vec2 target_pos; // last known position of the target
    Vec2 position;
    Vec2 origin;
    float damage = 0.0f;
    float speed = 0.0f;
    float splash_radius = 0.0f;
    float slow_factor = 0.0f;
    std::vector<Special> specials; // the tower's, then its synergy specials
    DamageType damage_type = DamageType::Physical;
    bool hits_flying = false;
    bool target_flying = false;

    friend bool operator==(const SimProjectile&, const SimProjectile&) = default;
};

struct PoolShred {
    float amount = 0.0f;
    float duration = 0.0f;
    friend bool operator==(const PoolShred&, const PoolShred&) = default;
};

struct ActivePool {
    std::uint32_t id = 0;
    Vec2 position;
    float radius = 0.0f;
    float dps = 0.0f;
    float time_left = 0.0f;
    float duration = 0.0f;
    std::uint64_t tower_type = 0; // credited with its damage
    std::optional<PoolShred> armor_shred;
    bool contagion = false;

    friend bool operator==(const ActivePool&, const ActivePool&) = default;
};

} // namespace ew::sim
