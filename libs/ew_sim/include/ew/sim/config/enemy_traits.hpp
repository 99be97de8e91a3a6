#pragma once
// The optional trait records of an enemy type: auras, periodic actions, reactions and boss phases.
// Distances in world units, times in seconds, path positions as fractions of the path length.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ew::sim {

struct HealAura {
    float radius = 0.0f;
    float per_second = 0.0f; // health given to each other enemy in reach
    friend bool operator==(const HealAura&, const HealAura&) = default;
};

struct DeathSpawn {
    std::string enemy_id;
    std::uint64_t count = 0;
    friend bool operator==(const DeathSpawn&, const DeathSpawn&) = default;
};

struct Enrage {
    float below = 0.0f; // health fraction
    float speed_mult = 0.0f;
    friend bool operator==(const Enrage&, const Enrage&) = default;
};

struct Brood {
    std::string enemy_id;
    float interval = 0.0f;
    std::uint64_t count = 0;
    friend bool operator==(const Brood&, const Brood&) = default;
};

struct Ethereal {
    float period = 0.0f;   // cycle length, counted from spawn
    float duration = 0.0f; // ethereal time at the start of each cycle
    friend bool operator==(const Ethereal&, const Ethereal&) = default;
};

struct Burrow {
    float from = 0.0f; // path fraction where it goes underground
    float to = 0.0f;   // path fraction where it comes up
    friend bool operator==(const Burrow&, const Burrow&) = default;
};

struct ShieldAura {
    float radius = 0.0f;
    float amount = 0.0f; // shield per pulse per enemy in reach
    float interval = 0.0f;
    friend bool operator==(const ShieldAura&, const ShieldAura&) = default;
};

struct HasteAura {
    float radius = 0.0f;
    float speed_mult = 0.0f;
    friend bool operator==(const HasteAura&, const HasteAura&) = default;
};

struct TowerDisable {
    float radius = 0.0f;
    float duration = 0.0f;
    float interval = 0.0f;
    friend bool operator==(const TowerDisable&, const TowerDisable&) = default;
};

struct BossPhase {
    float below = 0.0f;      // health fraction under which the phase begins
    float speed_mult = 1.0f; // applied to the speed when it begins
    float shield = 0.0f;     // shield added, as a fraction of maximum health
    std::optional<DeathSpawn> spawn;
    friend bool operator==(const BossPhase&, const BossPhase&) = default;
};

struct BossConfig {
    std::string title;
    std::vector<BossPhase> phases; // in the order they are reached
    friend bool operator==(const BossConfig&, const BossConfig&) = default;
};

} // namespace ew::sim
