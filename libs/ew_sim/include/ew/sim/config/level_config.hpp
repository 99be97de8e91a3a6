#pragma once
// A playable level: its map, waves, twists (level modifiers), enemy mix and challenge tuning.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ew/sim/config/cell.hpp"

namespace ew::sim {

struct WaveEnemyGroup {
    std::string enemy_id;
    std::uint64_t count = 0;           // before the level's mix is applied
    float interval = 0.0f;             // seconds between two spawns
    std::optional<std::uint64_t> path; // absent: the battle chooses
    std::optional<float> spawn_at;     // path fraction; absent: the start
    friend bool operator==(const WaveEnemyGroup&, const WaveEnemyGroup&) = default;
};

struct WaveConfig {
    std::uint64_t wave_number = 0;
    std::vector<WaveEnemyGroup> groups;
    friend bool operator==(const WaveConfig&, const WaveConfig&) = default;
};

// The alternatives of ModifierKind, defined apart so that each is complete before the variant.
namespace modifier_kind {

struct TowerRange {
    float mult = 0.0f;
    friend bool operator==(const TowerRange&, const TowerRange&) = default;
};
struct Terrain {
    std::vector<Cell> cells;
    float speed_mult = 0.0f;
    friend bool operator==(const Terrain&, const Terrain&) = default;
};
struct Shrines {
    float damage_mult = 0.0f;
    float range_mult = 0.0f;
    friend bool operator==(const Shrines&, const Shrines&) = default;
};
struct Eruption {
    float interval = 0.0f; // seconds between eruptions
    float duration = 0.0f; // seconds a cell stays blocked
    friend bool operator==(const Eruption&, const Eruption&) = default;
};
struct Flood {
    std::vector<std::vector<Cell>> levels; // cells under water at each flood stage
    friend bool operator==(const Flood&, const Flood&) = default;
};
struct Eclipse {
    float shield_fraction = 0.0f;
    friend bool operator==(const Eclipse&, const Eclipse&) = default;
};

} // namespace modifier_kind

struct ModifierKind {
    using TowerRange = modifier_kind::TowerRange;
    using Terrain = modifier_kind::Terrain;
    using Shrines = modifier_kind::Shrines;
    using Eruption = modifier_kind::Eruption;
    using Flood = modifier_kind::Flood;
    using Eclipse = modifier_kind::Eclipse;

    // Alternatives in tag order: 0 tower_range, 1 terrain, 2 shrines, 3 eruption, 4 flood, 5 eclipse.
    using Value = std::variant<TowerRange, Terrain, Shrines, Eruption, Flood, Eclipse>;
    Value value;

    std::size_t tag() const { return value.index(); }
    friend bool operator==(const ModifierKind&, const ModifierKind&) = default;
};

struct LevelModifier {
    std::vector<std::uint64_t> waves; // wave indices it acts in; empty = every wave
    ModifierKind kind;
    friend bool operator==(const LevelModifier&, const LevelModifier&) = default;
};

struct MapConfig {
    std::uint64_t grid_width = 0;
    std::uint64_t grid_depth = 0;
    float cell_size = 0.0f; // world units
    std::string theme;
    std::vector<Cell> waypoints; // main path corners, spawn first, gate last
    std::vector<std::vector<Cell>> extra_paths;
    std::vector<Cell> blocked;
    std::vector<Cell> shrines;
    friend bool operator==(const MapConfig&, const MapConfig&) = default;
};

struct ChallengeTuning {
    float heroic_hp = 1.4f;
    std::int32_t iron_will_gold = 0;
    std::int32_t old_guard_gold = 0;
    bool no_iron_will = false;
    bool no_heroic = false;
    bool no_old_guard = false;
    friend bool operator==(const ChallengeTuning&, const ChallengeTuning&) = default;
};

// Enemy id to count factor; std::string orders byte by byte, a prefix first.
using EnemyMix = std::map<std::string, float>;

struct LevelConfig {
    std::uint64_t level_id = 0;
    std::string name;
    std::optional<float> enemy_hp_mult; // absent counts as 1
    std::optional<ChallengeTuning> challenges;
    std::optional<float> hp_ramp;     // absent counts as 0
    std::optional<float> reward_mult; // absent counts as 1
    std::int32_t bonus_gold = 0;
    MapConfig map;
    std::vector<WaveConfig> waves;
    std::vector<LevelModifier> modifiers;
    EnemyMix mix;

    // Enemies a group really sends here, after the level's mix.
    std::uint64_t group_count(const WaveEnemyGroup& group) const;
    // Health factor of a wave's enemies from the level's health ramp.
    float wave_hp_mult(std::uint64_t wave) const;

    friend bool operator==(const LevelConfig&, const LevelConfig&) = default;
};

} // namespace ew::sim
