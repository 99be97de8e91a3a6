/*
 * Checks how waves turn into enemies: when each one appears, on which path, with which values, and
 * how the next wave gets started. NextWave opens a cursor for a wave; each step adds its time to
 * the cursor, spawns what is due and drops the cursor once its groups are used up. When no cursor
 * and no enemy is left, a countdown leads to the following wave. Most tests use started, which has
 * already launched wave 0 and emptied the event list, so they see only what their own steps cause.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

GameConfig config_with_waves(std::vector<WaveConfig> waves) {
    GameConfig c = basic_config();
    c.levels[0].waves = std::move(waves);
    return c;
}

std::size_t spawns_in(const std::vector<SimEvent>& events) {
    return events_of<SimEvent::EnemySpawned>(events).size();
}

// Launches the first wave, since none starts by itself, and drains the events so that WaveStarted
// does not mix with later ones. It uses EXPECT because a fatal ASSERT cannot stand in a function
// that returns a value.
Sim started(GameConfig c) {
    Sim sim = make_sim(std::move(c));
    EXPECT_EQ(sim.apply_command({SimCommand::NextWave{}}), CommandResult::done());
    sim.drain_events();
    return sim;
}

// With an interval of 1 s and steps of 0.25 s, spawns fall in the fourth and eighth steps. The
// wait comes before each enemy, the first included.
TEST(WaveSpawning, FirstEnemyComesOneIntervalAfterTheWaveStarts) {
    Sim sim = started(config_with_waves({wave_of({group("grunt", 2, 1.0f)})}));
    std::vector<std::size_t> per_step;
    for (int i = 0; i < 8; ++i) {
        sim.step(0.25f);
        per_step.push_back(spawns_in(sim.drain_events()));
    }
    EXPECT_EQ(per_step, (std::vector<std::size_t>{0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_TRUE(sim.wave_cursors.empty()); // gone in the step of its last spawn
}

TEST(WaveSpawning, GroupSizes) {
    struct Case {
        const char* name;
        std::uint64_t count;
        // Unset, the level has no mix entry for this enemy and the group's count is used as it
        // stands.
        std::optional<float> mix;
        std::size_t spawned;
    };
    const Case cases[] = {
        {"count 0 without a mix entry still spawns one", 0, {}, 1},
        {"count 0 with a mix entry spawns one", 0, 0.5f, 1},
        {"mix rounds half away from zero", 5, 0.5f, 3},
        {"plain count", 4, {}, 4},
    };
    // The mix multiplies the count: 5 x 0.5 = 2.5 becomes 3. A result of 0 is raised to 1, so a
    // group never comes out empty.
    for (const auto& c : cases) {
        GameConfig config = config_with_waves({wave_of({group("grunt", c.count, 0.5f)})});
        if (c.mix)
            config.levels[0].mix["grunt"] = *c.mix;
        Sim sim = started(config);
        // 10 s is far more than the largest group needs, so a surplus spawn would show as well.
        for (int i = 0; i < 20; ++i)
            sim.step(0.5f);
        // The running total is read, because an enemy that leaves the field no longer counts in
        // sim.enemies.
        EXPECT_EQ(sim.stats.spawned[0], c.spawned) << c.name;
    }
}

TEST(WaveSpawning, ZeroIntervalAndLongStepsSpawnSeveralAtOnce) {
    Sim zero = started(config_with_waves({wave_of({group("grunt", 4, 0.0f)})}));
    zero.step(sixtieth);
    EXPECT_EQ(zero.enemies.size(), 4u);

    Sim long_step = started(config_with_waves({wave_of({group("grunt", 5, 1.0f)})}));
    long_step.step(2.5f);
    ASSERT_EQ(long_step.enemies.size(), 2u);
    // The enemy due at 1 s gets no head start over the one due at 2 s; both enter in the same step
    // at the same place.
    EXPECT_EQ(long_step.enemies[0].distance, long_step.enemies[1].distance);
    // Within a group the remainder is kept: 2.5 - 2 x 1 = 0.5.
    EXPECT_EQ(long_step.wave_cursors[0].timer, 0.5f);
}

TEST(WaveSpawning, GroupsFollowEachOtherAndDropTheLeftoverTime) {
    Sim sim = started(config_with_waves({wave_of({group("grunt", 1, 1.0f), group("grunt", 1, 1.0f)})}));
    sim.step(1.5f); // first group spawns, finishes, and its 0.5 s left over is dropped
    EXPECT_EQ(sim.enemies.size(), 1u);
    EXPECT_EQ(sim.wave_cursors[0].group, 1u);
    EXPECT_EQ(sim.wave_cursors[0].timer, 0.0f);
    // Had the 0.5 s been carried over, the timer would reach 1.25 here and the second enemy would
    // already appear.
    sim.step(0.75f);
    EXPECT_EQ(sim.enemies.size(), 1u);
    sim.step(0.25f);
    EXPECT_EQ(sim.enemies.size(), 2u);
}

// A finished cursor is removed while another is still being served, and that removal must not make
// the step skip the one behind it.
TEST(WaveSpawning, TwoWavesInFlightKeepTheirOwnCursors) {
    GameConfig c =
        config_with_waves({wave_of({group("grunt", 1, 1.0f)}), wave_of({group("grunt", 3, 1.0f)})});
    c.enemies.push_back(make_enemy("runner"));
    // A different enemy in the second wave lets the events show which cursor spawned what.
    c.levels[0].waves[1].groups[0].enemy_id = "runner";
    Sim sim = started(c);
    sim.step(0.5f);
    EXPECT_EQ(sim.apply_command({SimCommand::NextWave{}}), CommandResult::done());
    // 150 is the starting gold and 50 the bonus for calling a wave early.
    EXPECT_EQ(sim.gold, 150 + 50); // called while wave 0 still spawns
    ASSERT_EQ(sim.wave_cursors.size(), 2u);
    sim.drain_events();
    // Wave 0's cursor spawns its last enemy and goes; wave 1's cursor, now first, still spawns.
    sim.step(1.0f);
    auto spawned = events_of<SimEvent::EnemySpawned>(sim.drain_events());
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0].enemy_type, 0u);
    EXPECT_EQ(spawned[1].enemy_type, 1u);
    ASSERT_EQ(sim.wave_cursors.size(), 1u);
    EXPECT_EQ(sim.wave_cursors[0].wave, 1u);
    EXPECT_EQ(sim.enemies[1].wave, 1u);
}

// Path 0 is the main one and the extra paths follow as 1 and 2. Groups without a path take turns,
// with the counter moved before it is used, so the first enemy goes to path 1 and the fourth is
// back there.
TEST(WaveSpawning, PathsRoundRobinClampAndSpawnFraction) {
    MapConfig map = straight_map();
    map.extra_paths = {{{0, 4}, {9, 4}}, {{0, 6}, {4, 6}}};
    GameConfig c = basic_config();
    WaveEnemyGroup free_path = group("grunt", 4, 0.0f);
    WaveEnemyGroup far_path = group("grunt", 1, 0.0f);
    // There are only three paths, so 7 is clamped to the last one, 2.
    far_path.path = 7;
    far_path.spawn_at = 1.0f;
    WaveEnemyGroup before_start = group("grunt", 1, 0.0f);
    before_start.path = 0;
    before_start.spawn_at = -1.0f;
    c.levels[0] = make_level({wave_of({free_path, far_path, before_start})}, map);
    // Standing still, the enemies keep their spawn distance through the step, so it can be
    // compared exactly.
    c.enemies[0].speed = 0.0f;
    Sim sim = started(c);
    sim.step(sixtieth);
    ASSERT_EQ(sim.enemies.size(), 6u);
    std::vector<std::uint64_t> paths;
    for (const auto& e : sim.enemies)
        paths.push_back(e.path);
    EXPECT_EQ(paths, (std::vector<std::uint64_t>{1, 2, 0, 1, 2, 0}));
    // The fraction is capped at 0.95, so on a path 4 units long the enemy starts at 3.8 and not on
    // the goal. A negative fraction becomes 0.
    EXPECT_EQ(sim.enemies[4].distance, 0.95f * 4.0f);
    EXPECT_EQ(sim.enemies[5].distance, 0.0f);
    EXPECT_EQ(sim.next_path, 1u); // groups with a path leave the counter alone
}

// The unknown enemies use up their group's count, so the group ends and the next follows. They
// take no id and no turn on the paths.
TEST(WaveSpawning, UnknownEnemyIdSpawnsNothingButCounts) {
    Sim sim = started(config_with_waves({wave_of({group("ghost", 3, 0.0f), group("grunt", 1, 0.0f)})}));
    sim.step(sixtieth);
    ASSERT_EQ(sim.enemies.size(), 1u);
    EXPECT_EQ(sim.enemies[0].path, 0u); // the only path; the counter moved once
    EXPECT_EQ(sim.next_id, 2u);
}

TEST(WaveSpawning, SpawnedValuesAreScaled) {
    // Five waves give the ramp a first and a last wave to work with.
    GameConfig c = config_with_waves({wave_of({}), wave_of({}), wave_of({}), wave_of({}), wave_of({})});
    EnemyConfig e = make_enemy("grunt", 200.0f, 2.0f, 7);
    e.physical_resist = -0.2f;
    e.magic_resist = 1.5f;
    e.evasion = 1.5f;
    e.shield = 10.0f;
    e.regen = 4.0f;
    e.armor = 3.0f;
    e.is_flying = true;
    e.heal_aura = HealAura{2.0f, 5.0f};
    c.enemies = {e};
    c.levels[0].hp_ramp = 0.5f;
    // The two Eclipse shares add up, 0.2 + 0.3 = 0.5, and the one limited to 3 must not count for
    // wave 0.
    c.levels[0].modifiers = {{{}, {ModifierKind::Eclipse{0.2f}}},
                             {{}, {ModifierKind::Eclipse{0.3f}}},
                             {{3}, {ModifierKind::Eclipse{5.0f}}}};
    c.difficulties.normal.enemy_hp_mult = 2.0f;
    c.difficulties.normal.enemy_speed_mult = 1.5f;
    c.difficulties.normal.gold_reward_mult = 0.5f; // 7 x 0.5 = 3.5 rounds to 4
    Sim sim = make_sim(c);
    sim.spawn_enemy(0, 0, 0, 2.0f);
    sim.spawn_enemy(0, 4, 0, -1.0f);
    // Taken only after both spawns, since adding an enemy may move the others and leave a
    // reference dangling.
    const SimEnemy& first = sim.enemies[0];
    // A ramp of 0.5 gives the first wave a factor of 0.5 and the last one 1.5: 200 x 0.5 x 2 = 200
    // here and 200 x 1.5 x 2 = 600 for wave 4.
    EXPECT_EQ(first.max_health, 200.0f * 0.5f * 2.0f);
    EXPECT_EQ(first.health, first.max_health);
    EXPECT_EQ(first.speed, 3.0f);
    EXPECT_EQ(first.gold, 4);
    // Resistances are clamped to 0 and 1, but evasion stops at 0.9, so an enemy can still be hit.
    EXPECT_EQ(first.resists, (std::array<float, 2>{0.0f, 1.0f}));
    EXPECT_EQ(first.evasion, 0.9f);
    // Half of 200 from the Eclipse plus the enemy's own 10 makes 110.
    EXPECT_EQ(first.shield, 0.5f * 200.0f + 10.0f * 1.0f);
    EXPECT_EQ(first.max_shield, first.shield);
    EXPECT_EQ(first.regen, 4.0f);
    EXPECT_EQ(first.armor, 3.0f);
    EXPECT_TRUE(first.flying);
    EXPECT_EQ(first.heal_aura, (EnemyHealAura{2.0f, 5.0f}));
    EXPECT_EQ(first.position, (Vec2{-2.5f, -1.5f}));
    EXPECT_EQ(first.next_point, 1u);
    EXPECT_EQ(sim.enemies[1].max_health, 200.0f * 1.5f * 2.0f);
    EXPECT_EQ(sim.enemies[1].distance, -1.0f); // kept as given; the position is clamped
    EXPECT_EQ(sim.enemies[1].position, sim.grid.cell_center({0, 2}));
    EXPECT_EQ(sim.stats.spawned[0], 2u);
}

// A refused spawn must leave no trace: no enemy, no id used and no event.
TEST(WaveSpawning, NoSpawnWithoutAMainPath) {
    GameConfig c = basic_config();
    c.levels[0].map.waypoints.clear();
    Sim sim = make_sim(c);
    sim.spawn_enemy(0, 0, 0, 0.0f);
    EXPECT_TRUE(sim.enemies.empty());
    EXPECT_EQ(sim.next_id, 1u);
    EXPECT_TRUE(sim.events.empty());
}

TEST(WaveCountdown, NextWaveStartsOn181stStepAfterTheFieldClears) {
    // The only enemy id names nothing, so the field is clear once the cursor is gone.
    Sim sim =
        started(config_with_waves({wave_of({group("ghost", 1, 0.0f)}), wave_of({group("grunt", 1, 1.0f)})}));
    sim.step(sixtieth); // the cursor finishes and goes
    EXPECT_FALSE(sim.wave_countdown);
    sim.step(sixtieth); // field found clear: countdown set, not run
    ASSERT_TRUE(sim.wave_countdown);
    EXPECT_EQ(*sim.wave_countdown, 3.0f);
    sim.drain_events();
    int steps = 0;
    // The condition drains the events on each pass, so a start is seen in the step it happens. The
    // bound of 1000 stops the test from hanging if the wave never comes.
    while (events_of<SimEvent::WaveStarted>(sim.drain_events()).empty() && steps < 1000) {
        sim.step(sixtieth);
        ++steps;
    }
    // 3 s are 180 steps of a sixtieth, and the wave starts in the one after them. The step that
    // set the countdown is not counted.
    EXPECT_EQ(steps, 181);
    EXPECT_EQ(sim.wave, 1u);
    EXPECT_FALSE(sim.wave_countdown);
}

TEST(WaveCountdown, NoAutomaticFirstWaveAndNoneAfterTheLast) {
    Sim sim = make_sim(config_with_waves({wave_of({group("ghost", 1, 0.0f)})}));
    // 10 s is well past the 3 s countdown, so an automatic start would have happened by now.
    for (int i = 0; i < 600; ++i)
        sim.step(sixtieth);
    EXPECT_FALSE(sim.wave_started);
    EXPECT_FALSE(sim.wave_countdown);
    sim.apply_command({SimCommand::NextWave{}});
    // The level has a single wave, so a second call is refused although the first wave has not
    // finished.
    EXPECT_EQ(sim.apply_command({SimCommand::NextWave{}}), CommandResult::refused(CommandError::NoMoreWaves));
    for (int i = 0; i < 600; ++i)
        sim.step(sixtieth);
    EXPECT_FALSE(sim.wave_countdown);
    EXPECT_EQ(sim.outcome, BattleOutcome::Victory);
}

// Losing the cursor and finding the field clear take two separate steps, even when the wave has no
// groups at all.
TEST(WaveCountdown, EmptyWaveLosesItsCursorAtOnce) {
    Sim sim = started(config_with_waves({wave_of({}), wave_of({})}));
    sim.step(sixtieth);
    EXPECT_TRUE(sim.wave_cursors.empty());
    EXPECT_FALSE(sim.wave_countdown);
    sim.step(sixtieth);
    EXPECT_TRUE(sim.wave_countdown);
}

// The command queues WaveStarted at once, before the step adds its spawn, so listeners hear of a
// wave before its first enemy.
TEST(WaveCommands, NextWaveComesBeforeTheStepsEventsAndClearsTheCountdown) {
    Sim sim =
        started(config_with_waves({wave_of({group("ghost", 1, 0.0f)}), wave_of({group("grunt", 1, 0.0f)})}));
    sim.step(sixtieth);
    sim.step(sixtieth);
    ASSERT_TRUE(sim.wave_countdown);
    sim.drain_events();
    EXPECT_EQ(sim.apply_command({SimCommand::NextWave{}}), CommandResult::done());
    EXPECT_EQ(sim.gold, 150); // no cursor left: no early-call bonus
    EXPECT_FALSE(sim.wave_countdown);
    sim.step(sixtieth);
    auto events = sim.drain_events();
    // Exactly two events: the interval of 0 puts the only enemy into the first step, and nothing
    // else may be reported.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (SimEvent{SimEvent::WaveStarted{1}}));
    EXPECT_EQ(events[1].kind(), SimEventKind::EnemySpawned);
}

} // namespace
} // namespace ew::sim
