/*
 * Builds the configuration and the runs that the run tests share, so they need no data files.
 * Small helpers make or adjust one power, enemy, wave or level, run_config assembles them into a
 * game, and new_run starts a run over it. The tests rely on exact values and on positions in the
 * lists, such as the first tower or the number of levels, so changing a number or an order here
 * changes expected results in several test files.
 */
#pragma once
// A small game built in code for the run tests: the starting towers and powers of a run, a support
// tower, enemies of several worths (two flying, one boss) and five campaign levels.

#include <string>
#include <vector>

#include "../ew_sim/fixtures.hpp"
#include "ew/run/run_state.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew::run::testing {

using sim::testing::group;
using sim::testing::make_enemy;
using sim::testing::make_tower;

inline sim::AbilityConfig make_ability(std::string id, float cooldown = 30.0f) {
    sim::AbilityConfig a;
    // The argument is moved from here on, so the name and description are built from a.id and not
    // from id.
    a.id = std::move(id);
    a.name = "Power " + a.id;
    a.description = "Does " + a.id + ".";
    a.cooldown = cooldown;
    a.effect.value = sim::AbilityEffect::Meteor{100.0f, 2.0f, 1.0f};
    return a;
}

// Takes the enemy by value and hands it back changed, so it can be wrapped round make_enemy within
// a list.
inline sim::EnemyConfig flying(sim::EnemyConfig e) {
    e.is_flying = true;
    return e;
}

inline sim::EnemyConfig boss(sim::EnemyConfig e) {
    // The boss part has to exist before its title can be written.
    e.boss = sim::BossConfig{};
    e.boss->title = "the Unbroken";
    return e;
}

inline sim::LevelConfig campaign_level(std::uint64_t id, std::vector<sim::WaveConfig> waves,
                                       std::uint64_t width = 16, std::uint64_t depth = 10) {
    sim::LevelConfig l;
    l.level_id = id;
    l.name = "Level " + std::to_string(id);
    l.map.grid_width = width;
    l.map.grid_depth = depth;
    l.map.cell_size = 2.0f;
    l.map.theme = "desert";
    // The road runs straight along row 1 from the first column to the last: {0, 1} to {15, 1} at
    // the default width, {19, 1} at a width of 20. The shrine and the blocked cell lie off that
    // row, and both sides of the grid must exceed 4 to contain them.
    l.map.waypoints = {{0, 1}, {width - 1, 1}};
    l.map.shrines = {{3, 3}};
    l.map.blocked = {{4, 4}};
    l.waves = std::move(waves);
    return l;
}

inline sim::WaveConfig wave(std::vector<sim::WaveEnemyGroup> groups) {
    return {0, std::move(groups)};
}

inline sim::GameConfig run_config() {
    sim::GameConfig c;
    c.player.sell_refund_ratio = 0.7f;
    // The middle entry, with 150 gold and 20 lives, is the normal difficulty, the one the relics
    // change.
    c.difficulties = {sim::testing::make_difficulty(200, 30), sim::testing::make_difficulty(150, 20),
                      sim::testing::make_difficulty(100, 10)};
    sim::TowerConfig drum = make_tower("war_drum", 90);
    // Makes this the one support tower, which the drill sergeant relic must leave alone.
    drum.attack.value = sim::AttackKind::Support{1.2f, 1.1f, 1.1f};
    // The arbalest must stay first, as a test raises the unlock level of towers[0]. The costs of
    // 70 and 110 give halves when cut by 15%, which puts the rounding to the test.
    c.towers = {make_tower("arbalest", 70), make_tower("catapult", 100), make_tower("frost_obelisk", 90),
                make_tower("plague_mortar", 110), drum};
    c.abilities = {make_ability("meteor"), make_ability("blizzard"), make_ability("barricade"),
                   make_ability("time_rift")};
    c.enemies = {make_enemy("grunt", 50, 1, 5),
                 make_enemy("runner", 30, 2, 6),
                 make_enemy("brute", 200, 1, 10),
                 make_enemy("ogre", 220, 1, 11),
                 flying(make_enemy("bat", 20, 2, 5)),
                 flying(make_enemy("wyvern", 80, 2, 8)),
                 boss(make_enemy("warlord", 2000, 1, 100))};
    // One default entry is enough for the relic that raises the cell count to have something to
    // act on.
    c.synergies = {sim::SynergyConfig{}};
    // With five levels, a run's generated battle lands at index 5. The waves mix cheap and costly
    // enemies, flyers and a boss, and the fourth level is larger than the rest.
    c.levels = {
        campaign_level(
            1, {wave({group("grunt", 10, 1.0f)}), wave({group("grunt", 8, 1.0f), group("runner", 4, 0.5f)})}),
        campaign_level(2, {wave({group("brute", 3, 2.0f), group("bat", 6, 1.0f)})}),
        campaign_level(
            3, {wave({group("ogre", 4, 2.0f), group("wyvern", 3, 1.5f)}), wave({group("warlord", 1, 1.0f)})}),
        campaign_level(4, {wave({group("grunt", 12, 0.8f), group("brute", 4, 2.0f)})}, 20, 14),
        campaign_level(5, {wave({group("runner", 20, 0.5f)}),
                           wave({group("warlord", 1, 1.0f), group("grunt", 6, 1.0f)})}),
    };
    return c;
}

// A run over the fixture game, made from a fixed seed.
inline RunState new_run(const sim::GameConfig& config, std::uint64_t seed = 1) {
    // The seed alone must decide the run: the road tests name nodes and shop cards that belong to
    // seed 1.
    return RunState::create(config, seed, std::nullopt);
}

} // namespace ew::run::testing
