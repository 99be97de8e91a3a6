#pragma once
// Smaller records a battle keeps: wave cursors, ability leftovers on the field, erupted cells,
// and the battle's statistics.

#include <cstdint>
#include <vector>

#include "ew/sim/config/cell.hpp"
#include "ew/sim/grid/vec2.hpp"

namespace ew::sim {

// One started wave that still has enemies to spawn.
struct WaveCursor {
    std::uint64_t wave = 0;
    std::uint64_t group = 0;   // group being spawned
    std::uint64_t spawned = 0; // enemies spawned from that group
    float timer = 0.0f;        // seconds toward the next spawn
    friend bool operator==(const WaveCursor&, const WaveCursor&) = default;
};

struct Barricade {
    std::uint32_t id = 0;
    std::uint64_t path = 0;
    float distance = 0.0f; // along that path
    Vec2 position;
    float health = 0.0f;
    float max_health = 0.0f;
    float time_left = 0.0f;
    friend bool operator==(const Barricade&, const Barricade&) = default;
};

struct PendingMeteor {
    Vec2 position;
    float delay = 0.0f; // seconds until impact
    float damage = 0.0f;
    float radius = 0.0f;
    friend bool operator==(const PendingMeteor&, const PendingMeteor&) = default;
};

struct EruptionCell {
    Cell cell;
    float time_left = 0.0f;
    friend bool operator==(const EruptionCell&, const EruptionCell&) = default;
};

struct BattleStats {
    std::vector<std::uint32_t> spawned;      // per enemy type
    std::vector<std::uint32_t> leaked;       // per enemy type
    std::vector<std::uint32_t> killed;       // per enemy type
    std::vector<float> damage_by_tower;      // per tower type
    std::vector<std::int32_t> gold_by_tower; // per tower type: spent minus refunds
    std::vector<std::int32_t> lives_lost_by_wave;
    float ability_damage = 0.0f;
    std::int32_t kill_gold = 0;
    friend bool operator==(const BattleStats&, const BattleStats&) = default;
};

} // namespace ew::sim
