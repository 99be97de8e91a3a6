#pragma once
// An enemy type: combat numbers scaled at spawn, optional traits, and the look the battle view reads.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ew/sim/config/enemy_traits.hpp"

namespace ew::sim {

enum class Immunity : std::uint8_t {
    Burn = 0,
    Slow = 1,
    Stun = 2,
};

// What an enemy's death does to the towers around the place it died.
// The alternatives of DeathEffect, defined apart so that each is complete before the variant.
namespace death_effect {

struct FreezeTowers {
    float radius = 0.0f;
    float duration = 0.0f; // seconds the towers stay disabled
    friend bool operator==(const FreezeTowers&, const FreezeTowers&) = default;
};
struct Embers {
    float radius = 0.0f;
    float duration = 0.0f;
    float fire_rate_mult = 0.0f;
    friend bool operator==(const Embers&, const Embers&) = default;
};

} // namespace death_effect

struct DeathEffect {
    using FreezeTowers = death_effect::FreezeTowers;
    using Embers = death_effect::Embers;

    // Alternatives in tag order: 0 freeze_towers, 1 embers.
    using Value = std::variant<FreezeTowers, Embers>;
    Value value;

    std::size_t tag() const { return value.index(); }
    friend bool operator==(const DeathEffect&, const DeathEffect&) = default;
};

struct EnemyConfig {
    std::string id;
    std::string name;
    std::optional<std::string> description;
    float health = 0.0f;
    float speed = 0.0f; // world units per second
    std::int32_t gold_reward = 0;
    std::int32_t damage_to_base = 0; // lives lost when it reaches the gate
    std::string color_hex;
    std::optional<bool> is_flying; // absent counts as a ground enemy
    std::string model;
    float model_scale = 0.0f;
    std::uint64_t move_anim = 0;
    std::optional<float> anim_speed;
    std::uint64_t death_anim = 0;
    std::optional<std::uint64_t> fall_anim;
    std::optional<std::uint64_t> land_anim;
    std::optional<float> y_offset;
    std::optional<float> health_bar_y;
    float armor = 0.0f;
    float shield = 0.0f;
    float regen = 0.0f; // health per second while not burning
    std::optional<HealAura> heal_aura;
    std::optional<DeathSpawn> on_death_spawn;
    std::optional<Enrage> enrage;
    std::optional<Brood> brood;
    std::optional<Ethereal> ethereal;
    float physical_resist = 0.0f;
    float magic_resist = 0.0f;
    float evasion = 0.0f;
    std::optional<Burrow> burrow;
    std::optional<ShieldAura> shield_aura;
    std::optional<HasteAura> haste_aura;
    std::vector<Immunity> immune;
    std::optional<TowerDisable> tower_disable;
    std::optional<DeathEffect> death_effect;
    std::optional<BossConfig> boss;
    std::optional<std::string> tint;
    std::optional<float> tint_strength;
    std::optional<std::string> material;
    std::optional<std::string> glow;
    std::optional<float> glow_strength;
    bool ghost = false;
    std::optional<std::string> aura;
    std::optional<std::uint64_t> rage_anim;
    std::optional<float> rage_anim_speed;

    friend bool operator==(const EnemyConfig&, const EnemyConfig&) = default;
};

} // namespace ew::sim
