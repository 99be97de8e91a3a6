/*
 * Builds complete game configurations in code and turns them into running battles, so a test
 * changes only the fields it cares about. The small builders nest: groups go into waves, waves and
 * a map into a level, and basic_config joins these with enemies, towers and difficulties. make_sim
 * then hands a config to Sim::create, after which build issues commands and events_of sorts out
 * what happened. EXPECT_EQ in build needs gtest, which the test files include ahead of this
 * header.
 */
#pragma once
// Small game data built in code for the battle tests.

#include <memory>
#include <string>
#include <vector>

#include "ew/sim/config/game_config.hpp"
#include "ew/sim/sim/sim.hpp"

#include <ostream>

namespace ew::sim {

// gtest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the type
// it prints.
inline void PrintTo(const CommandResult& r, std::ostream* os) {
    *os << "{kind " << int(r.kind) << ", id " << r.id << ", error " << int(r.error) << "}";
}

inline void PrintTo(const SimEvent& e, std::ostream* os) {
    *os << "event of kind " << int(e.kind());
}

} // namespace ew::sim

namespace ew::sim::testing {

inline EnemyConfig make_enemy(std::string id, float health = 100.0f, float speed = 1.0f,
                              std::int32_t gold = 5, std::int32_t damage_to_base = 1) {
    EnemyConfig e;
    e.id = std::move(id);
    // Reads e.id rather than the parameter, which has just been moved from.
    e.name = e.id;
    e.health = health;
    e.speed = speed;
    e.gold_reward = gold;
    e.damage_to_base = damage_to_base;
    e.color_hex = "#808080";
    e.model = "models/enemy.glb";
    e.model_scale = 1.0f;
    return e;
}

inline TowerConfig make_tower(std::string id, std::int32_t cost = 100, float range = 3.0f,
                              float fire_rate = 1.0f, float damage = 10.0f) {
    TowerConfig t;
    t.id = std::move(id);
    t.name = t.id;
    t.description = "A tower.";
    t.cost = cost;
    t.range = range;
    t.fire_rate = fire_rate;
    t.damage = damage;
    t.color_hex = "#ffffff";
    t.projectile_speed = 10.0f;
    return t;
}

inline DifficultyConfig make_difficulty(std::int32_t starting_gold = 150, std::int32_t lives = 20) {
    return DifficultyConfig{"Normal", "As intended.", 1.0f, 1.0f, 1.0f, starting_gold, lives};
}

// A 10 x 8 grid of cell size 1 with one straight path along row 2, 9 units long.
inline MapConfig straight_map() {
    MapConfig map;
    map.grid_width = 10;
    map.grid_depth = 8;
    map.cell_size = 1.0f;
    map.theme = "verdant";
    map.waypoints = {{0, 2}, {9, 2}};
    return map;
}

inline WaveEnemyGroup group(std::string enemy_id, std::uint64_t count, float interval) {
    WaveEnemyGroup g;
    g.enemy_id = std::move(enemy_id);
    g.count = count;
    g.interval = interval;
    return g;
}

inline WaveConfig wave_of(std::vector<WaveEnemyGroup> groups) {
    // The counter lives as long as the process, so numbers keep rising from config to config and
    // do not restart at 1 for each level. Tests should address waves by index.
    static std::uint64_t number = 0;
    return WaveConfig{++number, std::move(groups)};
}

inline LevelConfig make_level(std::vector<WaveConfig> waves, MapConfig map = straight_map()) {
    LevelConfig l;
    l.level_id = 1;
    l.name = "Test Field";
    l.map = std::move(map);
    l.waves = std::move(waves);
    return l;
}

// One enemy type "grunt", one tower type "arbalest", one level with one wave of three grunts.
inline GameConfig basic_config() {
    GameConfig c;
    c.player.sell_refund_ratio = 0.7f;
    c.difficulties = {make_difficulty(200, 30), make_difficulty(150, 20), make_difficulty(100, 10)};
    c.enemies = {make_enemy("grunt")};
    c.towers = {make_tower("arbalest")};
    c.levels = {make_level({wave_of({group("grunt", 3, 1.0f)})})};
    return c;
}

// The default difficulty 1 picks the middle entry of basic_config: 150 gold and 20 lives, the
// figures that later expectations start from.
inline Sim make_sim(GameConfig config, std::uint64_t level = 0, Difficulty difficulty = 1) {
    auto result = Sim::create(std::make_shared<const GameConfig>(std::move(config)), level, difficulty);
    return std::move(result).value();
}

// Copies the matching payloads in their original order, so the result may outlive a temporary
// vector from drain_events.
template <typename Payload>
std::vector<Payload> events_of(const std::vector<SimEvent>& events) {
    std::vector<Payload> out;
    for (const SimEvent& e : events)
        if (const auto* p = std::get_if<Payload>(&e.payload))
            out.push_back(*p);
    return out;
}

inline constexpr float sixtieth = 1.0f / 60.0f;

// Builds a tower through the battle's own command and returns its id.
inline std::uint32_t build(Sim& sim, std::uint64_t tower_type, Cell cell) {
    CommandResult r = sim.apply_command({SimCommand::Build{tower_type, cell}});
    // A failed expectation does not end the function, so the id is returned even when the build
    // was refused.
    EXPECT_EQ(r.kind, CommandResult::Kind::DoneWithId) << "build at " << cell.x << "," << cell.y;
    return r.id;
}

} // namespace ew::sim::testing
