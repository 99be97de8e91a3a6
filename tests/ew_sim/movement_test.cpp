/*
 * Checks how enemies advance along a path in one step and what slows, holds or removes them. Most
 * tests place an enemy with walker_at, set timers or obstacles directly on the battle, step once
 * or twice and compare the distance walked. The grunt covers 1 unit per second on a 9-unit path,
 * so the distance gained equals the speed factor times the step length. Effect timers run down
 * before the move, so an effect that ends in a step no longer counts in it.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

// One grunt walking the 9-unit straight path at 1 unit per second.
Sim walker_at(float distance, GameConfig c = basic_config()) {
    Sim sim = make_sim(std::move(c));
    sim.spawn_enemy(0, 0, 0, distance);
    // Drops the spawn report, so tests that read events see only what their own steps cause.
    sim.drain_events();
    return sim;
}

TEST(Movement, WalksAlongThePathAndFacesIt) {
    Sim sim = walker_at(1.0f);
    sim.step(0.5f);
    const SimEnemy& e = sim.enemies[0];
    EXPECT_EQ(e.distance, 1.5f);
    // x is 1.5 - 4.5 = -3, and row 2 of 8 lies at z = 2 - 3.5 = -1.5.
    EXPECT_EQ(e.position, (Vec2{-3.0f, -1.5f}));
    EXPECT_EQ(e.direction, (Vec2{1.0f, 0.0f}));
}

// Each effect is a share taken off the speed, and what remains is multiplied: slow 0.5 with
// blizzard 0.5 leaves 0.5 * 0.5 = 0.25. Adding them would stop the enemy.
TEST(Movement, SpeedFactors) {
    struct Case {
        const char* name;
        float slow;
        float slow_timer;
        float blizzard_slow;
        float blizzard_timer;
        float moved;
    };
    const Case cases[] = {
        {"plain", 0, 0, 0, 0, 1.0f},
        {"slowed", 0.5f, 2.0f, 0, 0, 0.5f},
        {"slow whose timer runs out this step no longer counts", 0.5f, 1.0f, 0, 0, 1.0f},
        {"blizzard", 0, 0, 0.25f, 3.0f, 0.75f},
        {"blizzard over", 0, 0, 0.25f, 0.0f, 1.0f},
        {"slow and blizzard multiply", 0.5f, 2.0f, 0.5f, 2.0f, 0.25f},
    };
    for (const auto& c : cases) {
        Sim sim = walker_at(1.0f);
        sim.enemies[0].slow = c.slow;
        sim.enemies[0].slow_timer = c.slow_timer;
        sim.blizzard_slow = c.blizzard_slow;
        sim.blizzard_timer = c.blizzard_timer;
        sim.step(1.0f);
        EXPECT_FLOAT_EQ(sim.enemies[0].distance - 1.0f, c.moved) << c.name;
    }
}

TEST(Movement, StunnedEnemyNeitherMovesNorLeaks) {
    // Only 0.01 short of the gate, so the smallest move would leak and show up as a lost life.
    Sim sim = walker_at(8.99f);
    sim.enemies[0].stun_timer = 1.0f;
    sim.step(0.5f);
    ASSERT_EQ(sim.enemies.size(), 1u);
    EXPECT_EQ(sim.enemies[0].distance, 8.99f);
    sim.step(0.5f); // the stun runs out in phase 10, before the move
    EXPECT_TRUE(sim.enemies.empty());
    EXPECT_EQ(sim.lives, 19);
}

TEST(Movement, StackedTerrainMultipliesForGroundEnemiesOnly) {
    GameConfig c = basic_config();
    std::vector<Cell> cells{{1, 2}, {2, 2}};
    // Cell (1,2) gets 0.5 twice, hence 1 + 0.25 for the grunt. The third entry is limited to wave
    // 5; with its factor 0 the grunt would stand still if it were applied.
    c.levels[0].modifiers = {{{}, {ModifierKind::Terrain{cells, 0.5f}}},
                             {{}, {ModifierKind::Terrain{{{1, 2}}, 0.5f}}},
                             {{5}, {ModifierKind::Terrain{cells, 0.0f}}}}; // not active
    EnemyConfig bat = make_enemy("bat");
    bat.is_flying = true;
    c.enemies.push_back(bat);
    Sim sim = walker_at(1.0f, c); // on cell (1, 2)
    sim.spawn_enemy(1, 0, 0, 1.0f);
    sim.step(1.0f);
    EXPECT_EQ(sim.enemies[0].distance, 1.25f);
    EXPECT_EQ(sim.enemies[1].distance, 2.0f);
}

TEST(Movement, BarricadeHoldsGroundEnemies) {
    struct Case {
        std::int32_t damage_to_base;
        float barricade_loss;
    };
    // The barricade loses 25 health per second times damage_to_base, which counts as at least 1: 0
    // gives 25 and 3 gives 75.
    for (const Case c : {Case{0, 25.0f}, Case{3, 75.0f}}) {
        GameConfig config = basic_config();
        config.enemies[0].damage_to_base = c.damage_to_base;
        EnemyConfig bat = make_enemy("bat");
        bat.is_flying = true;
        config.enemies.push_back(bat);
        Sim sim = walker_at(3.0f, config);
        sim.spawn_enemy(1, 0, 0, 3.0f);
        sim.barricades.push_back(Barricade{50, 0, 4.0f, {}, 500.0f, 500.0f, 10.0f});
        sim.step(1.0f);
        // A ground enemy stops 0.85 short of the barricade. It walks only 0.15 here but still
        // deals a full second of damage.
        EXPECT_EQ(sim.enemies[0].distance, 4.0f - 0.85f);
        EXPECT_EQ(sim.barricades[0].health, 500.0f - c.barricade_loss);
        EXPECT_EQ(sim.enemies[1].distance, 4.0f); // flyers pass over
        sim.step(1.0f);
        EXPECT_EQ(sim.enemies[0].distance, 4.0f - 0.85f); // held, never moved back
        EXPECT_EQ(sim.enemies[0].direction, (Vec2{1.0f, 0.0f}));
    }
}

TEST(Movement, BarricadeBehindOrOnAnotherPathDoesNotStop) {
    Sim sim = walker_at(3.0f);
    sim.barricades.push_back(Barricade{50, 0, 2.9f, {}, 500.0f, 500.0f, 10.0f});
    // Path 1 at 3.5 would hold the enemy if only the distance were compared.
    sim.barricades.push_back(Barricade{51, 1, 3.5f, {}, 500.0f, 500.0f, 10.0f});
    sim.step(1.0f);
    EXPECT_EQ(sim.enemies[0].distance, 4.0f);
}

TEST(Movement, LeaksCostLivesAndAreCounted) {
    GameConfig c = basic_config();
    c.enemies[0].damage_to_base = 3;
    Sim sim = make_sim(c);
    sim.spawn_enemy(0, 0, 0, 8.5f);
    sim.spawn_enemy(0, 0, 0, 1.0f);
    // It still leaks and costs 3 lives, so lives end at 20 - 3 - 3 = 14 while the per-wave
    // statistic holds just 3.
    sim.spawn_enemy(0, 5, 0, 8.9f); // a wave index past the list only skips that statistic
    sim.drain_events();
    sim.step(1.0f);
    ASSERT_EQ(sim.enemies.size(), 1u);
    EXPECT_EQ(sim.enemies[0].id, 2u);
    EXPECT_EQ(sim.lives, 14);
    EXPECT_EQ(sim.stats.leaked[0], 2u);
    EXPECT_EQ(sim.stats.lives_lost_by_wave, std::vector<std::int32_t>{3});
    auto leaks = events_of<SimEvent::EnemyLeaked>(sim.drain_events());
    EXPECT_EQ(leaks, (std::vector<SimEvent::EnemyLeaked>{{1, 3}, {3, 3}}));
}

// The path has length 0, so an enemy at distance 0 has already reached the end.
TEST(Movement, OnePointPathLeaksAtOnce) {
    GameConfig c = basic_config();
    c.levels[0].map.extra_paths = {{{4, 4}}};
    Sim sim = make_sim(c);
    sim.spawn_enemy(0, 0, 1, 0.0f);
    sim.step(sixtieth);
    EXPECT_TRUE(sim.enemies.empty());
}

} // namespace
} // namespace ew::sim
