#pragma once
// A live enemy: where it walks, its defences, its status effects and its trait timers.

#include <array>
#include <cstdint>
#include <optional>

#include "ew/sim/grid/vec2.hpp"

namespace ew::sim {

struct EnemyHealAura {
    float radius = 0.0f;
    float per_second = 0.0f; // already scaled by the enemy's health factor
    friend bool operator==(const EnemyHealAura&, const EnemyHealAura&) = default;
};

// Set by a death-blast hit; goes off when the enemy dies.
struct DeathBlastMark {
    float radius = 0.0f;
    float damage_fraction = 0.0f; // of the dying enemy's maximum health
    std::uint64_t tower_type = 0;
    friend bool operator==(const DeathBlastMark&, const DeathBlastMark&) = default;
};

// Set by a contagion pool: the pool the enemy leaves when it dies.
struct ContagionMark {
    float radius = 0.0f;
    float dps = 0.0f;
    float duration = 0.0f;
    std::uint64_t tower_type = 0;
    friend bool operator==(const ContagionMark&, const ContagionMark&) = default;
};

struct SimEnemy {
    std::uint32_t id = 0;
    std::uint64_t enemy_type = 0;
    std::uint64_t wave = 0;
    std::uint64_t path = 0;
    float distance = 0.0f; // travelled along its path
    Vec2 position;
    Vec2 direction{1.0f, 0.0f};
    std::uint64_t next_point = 0;
    float health = 0.0f;
    float max_health = 0.0f;
    float shield = 0.0f;
    float max_shield = 0.0f;
    float armor = 0.0f;
    std::array<float, 2> resists{0.0f, 0.0f}; // physical, magic; each within 0..1
    float evasion = 0.0f;
    float speed = 0.0f;
    float regen = 0.0f;
    std::int32_t gold = 0;
    std::int32_t damage_to_base = 0;
    bool flying = false;
    float age = 0.0f;
    float slow = 0.0f;
    float slow_timer = 0.0f;
    float burn_dps = 0.0f;
    float burn_timer = 0.0f;
    std::uint64_t burn_source = 0; // tower type index
    float stun_timer = 0.0f;
    float vulnerable_mult = 1.0f;
    float vulnerable_timer = 0.0f;
    float shred = 0.0f;
    float shred_timer = 0.0f;
    float haste = 1.0f;
    std::optional<EnemyHealAura> heal_aura;
    float brood_timer = 0.0f;
    float shield_aura_timer = 0.0f;
    float disable_timer = 0.0f;
    std::uint64_t boss_phase = 0; // phases reached
    bool enraged = false;
    bool ethereal = false;
    bool burrowed = false;
    bool revealed = false;
    std::optional<DeathBlastMark> death_blast_mark;
    std::optional<ContagionMark> contagion_mark;

    friend bool operator==(const SimEnemy&, const SimEnemy&) = default;
};

// Underground and not uncovered by a revealing tower: out of reach of targeting and damage.
inline bool hidden_underground(const SimEnemy& e) {
    return e.burrowed && !e.revealed;
}

} // namespace ew::sim
