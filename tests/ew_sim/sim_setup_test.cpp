/*
 * Pins down the state a Sim starts in and the small helpers a battle rests on: random draws,
 * lookups, the pool limit and the event queue. The tests build a Sim from basic_config, often
 * altered, then read its public fields, set them directly to reach a case without playing up to
 * it, or step it. Many expected numbers come from basic_config's own values, so changing that
 * fixture shifts them.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

TEST(SimSetup, StartingValuesFromLevelAndDifficulty) {
    GameConfig c = basic_config();
    c.levels[0].bonus_gold = 50;
    c.levels[0].enemy_hp_mult = 1.5f;
    c.levels[0].reward_mult = 2.0f;
    c.difficulties.normal.enemy_hp_mult = 2.0f;
    c.difficulties.normal.enemy_speed_mult = 1.25f;
    c.difficulties.normal.gold_reward_mult = 0.5f;
    c.abilities.resize(2);
    Sim sim = make_sim(c, 0, 1);
    // Normal difficulty brings 150 and the level's bonus adds 50.
    EXPECT_EQ(sim.gold, 200);
    EXPECT_EQ(sim.lives, 20);
    EXPECT_EQ(sim.max_lives, 20);
    EXPECT_EQ(sim.score, 0);
    // Level and difficulty factors multiply: 1.5 * 2.0 here, and 2.0 * 0.5 for gold below. These
    // values are exact in binary, so EXPECT_EQ on floats holds.
    EXPECT_EQ(sim.hp_mult, 3.0f);
    EXPECT_EQ(sim.speed_mult, 1.25f);
    EXPECT_EQ(sim.gold_mult, 1.0f);
    EXPECT_EQ(sim.ability_cooldowns, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(sim.stats.spawned.size(), 1u);
    EXPECT_EQ(sim.stats.gold_by_tower.size(), 1u);
    EXPECT_EQ(sim.stats.lives_lost_by_wave.size(), 1u);
    EXPECT_EQ(sim.next_id, 1u);
    EXPECT_EQ(sim.outcome, BattleOutcome::Running);
    EXPECT_FALSE(sim.wave_started);
    EXPECT_TRUE(sim.events.empty());
}

TEST(SimSetup, AbsentLevelFactorsCountAsOneAndBonusGoldMayBeNegative) {
    GameConfig c = basic_config();
    c.levels[0].bonus_gold = -30;
    c.difficulties.hard.enemy_hp_mult = 1.5f;
    c.difficulties.hard.gold_reward_mult = 0.75f;
    Sim sim = make_sim(c, 0, 2);
    EXPECT_EQ(sim.hp_mult, 1.5f);
    EXPECT_EQ(sim.gold_mult, 0.75f);
    // 100 from the hard difficulty, minus 30.
    EXPECT_EQ(sim.gold, 70);
    EXPECT_EQ(sim.lives, 10);
}

TEST(SimSetup, RefusesAConfigurationWithoutLevels) {
    GameConfig c = basic_config();
    c.levels.clear();
    auto made = Sim::create(std::make_shared<const GameConfig>(c), 0, 1);
    // Ends the test if creation succeeded, since there would be no error to read.
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error(), SimSetupError::NoLevels);
    EXPECT_EQ(Sim::create(nullptr, 0, 1).error(), SimSetupError::MissingConfig);
}

TEST(SimSetup, LevelPastTheEndBuildsTheLastLevelAndSeedsFromIt) {
    GameConfig c = basic_config();
    c.levels.push_back(c.levels[0]);
    c.levels[1].bonus_gold = 7;
    Sim sim = make_sim(c, 99, 1);
    EXPECT_EQ(sim.level, 1u);
    EXPECT_EQ(sim.gold, 157);
    // The seed uses the level actually built, index 1, as (1 + 1) times the constant, not the
    // requested 99. Level 0 gives 1 times it, and the xor then yields the 0xBB728D283026A108
    // expected in the next test.
    EXPECT_EQ(sim.rng, (2 * 0x2545F4914F6CDD1DULL) ^ 0x9E3779B97F4A7C15ULL);
}

TEST(SimRandom, FirstDrawsOfLevelZero) {
    Sim sim = make_sim(basic_config());
    EXPECT_EQ(sim.rng, 0xBB728D283026A108ULL);
    // A draw is a 24-bit integer divided by 2^24. A float holds such integers exactly and a power
    // of two only moves the exponent, so the comparison can be exact and the result stays below 1.
    const float scale = 1.0f / 16777216.0f;
    EXPECT_EQ(sim.next_float(), static_cast<float>(0xA3775F) * scale);
    EXPECT_EQ(sim.next_float(), static_cast<float>(0x8081F7) * scale);
    EXPECT_EQ(sim.next_float(), static_cast<float>(0x4E1084) * scale);
    Sim again = make_sim(basic_config());
    again.next_float();
    again.next_float();
    again.next_float();
    EXPECT_EQ(again.rng, sim.rng);
}

TEST(SimRandom, PickIndexStaysBelowN) {
    Sim sim = make_sim(basic_config());
    // First draw of level 0 is 0xA3775F / 2^24 = 0.638...; 10 * that truncates to 6.
    EXPECT_EQ(sim.pick_index(10), 6u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(sim.pick_index(1), 0u);
        EXPECT_LT(sim.pick_index(3), 3u);
    }
}

TEST(SimLookups, NextWaveIndexAndAbilityAllowed) {
    GameConfig c = basic_config();
    c.levels[0].waves.push_back(c.levels[0].waves[0]);
    Sim sim = make_sim(c);
    EXPECT_EQ(sim.next_wave_index(), 0u);
    sim.start_wave(0);
    EXPECT_EQ(sim.next_wave_index(), 1u);
    sim.start_wave(1);
    EXPECT_EQ(sim.next_wave_index(), std::nullopt);

    c.levels[0].waves.clear();
    Sim none = make_sim(c);
    EXPECT_EQ(none.next_wave_index(), std::nullopt);
    EXPECT_TRUE(none.stats.lives_lost_by_wave.empty());

    // An empty list allows any index, even 12345; once filled, it admits only what it lists.
    EXPECT_TRUE(sim.ability_allowed(0));
    EXPECT_TRUE(sim.ability_allowed(12345));
    sim.allowed_abilities = {2};
    EXPECT_FALSE(sim.ability_allowed(0));
    EXPECT_TRUE(sim.ability_allowed(2));
}

TEST(SimLookups, ModifierWavesActive) {
    Sim sim = make_sim(basic_config());
    LevelModifier always{{}, {ModifierKind::TowerRange{0.5f}}};
    LevelModifier some{{2, 4}, {ModifierKind::TowerRange{0.5f}}};
    EXPECT_TRUE(sim.modifier_waves_active(always));
    EXPECT_FALSE(sim.modifier_waves_active(some)); // before the first wave, even though wave is 0
    for (std::uint64_t w : {0, 1, 2, 3, 4, 5}) {
        sim.wave_started = true;
        sim.wave = w;
        EXPECT_EQ(sim.modifier_waves_active(some), w == 2 || w == 4) << w;
    }
}

TEST(SimLookups, RecordsByIdAndCell) {
    Sim sim = make_sim(basic_config());
    SimTower a, b;
    a.id = 4;
    a.cell = {1, 1};
    b.id = 9;
    b.cell = {3, 5};
    sim.towers = {a, b};
    SimEnemy e;
    e.id = 9;
    sim.enemies = {e};
    // Id 9 belongs to both a tower and an enemy, so each lookup must search its own list; id 4 is
    // a tower's only, and the enemy lookup has to miss it.
    EXPECT_EQ(sim.tower_by_id(9)->cell, (Cell{3, 5}));
    EXPECT_EQ(sim.tower_by_id(5), nullptr);
    EXPECT_EQ(sim.tower_at_cell({1, 1})->id, 4u);
    EXPECT_EQ(sim.tower_at_cell({1, 2}), nullptr);
    EXPECT_NE(sim.enemy_by_id(9), nullptr);
    EXPECT_EQ(sim.enemy_by_id(4), nullptr);
}

TEST(SimPools, AddingThe41stDropsTheOldest) {
    Sim sim = make_sim(basic_config());
    for (std::uint32_t i = 1; i <= 41; ++i) {
        ActivePool p;
        p.id = i;
        sim.add_pool(p);
    }
    ASSERT_EQ(sim.pools.size(), max_pools);
    // With a limit of 40, adding 41 leaves ids 2 to 41.
    EXPECT_EQ(sim.pools.front().id, 2u);
    EXPECT_EQ(sim.pools.back().id, 41u);
}

TEST(SimEvents, DrainHandsOverEverythingInOrderOnce) {
    Sim sim = make_sim(basic_config());
    sim.apply_command({SimCommand::NextWave{}});
    // Each step of 1.0 lets one enemy out, so two steps give ids 1 and 2 after the WaveStarted
    // event.
    sim.step(1.0f);
    sim.step(1.0f);
    auto events = sim.drain_events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind(), SimEventKind::WaveStarted);
    EXPECT_EQ(events[1], (SimEvent{SimEvent::EnemySpawned{1, 0}}));
    EXPECT_EQ(events[2], (SimEvent{SimEvent::EnemySpawned{2, 0}}));
    EXPECT_TRUE(sim.drain_events().empty());

    sim.step(1.0f);
    std::vector<SimEvent> frame{SimEvent{SimEvent::Victory{}}};
    frame.clear();
    sim.drain_events_into(frame);
    EXPECT_EQ(frame, (std::vector<SimEvent>{SimEvent{SimEvent::EnemySpawned{3, 0}}}));
    EXPECT_TRUE(sim.events.empty());
}

} // namespace
} // namespace ew::sim
