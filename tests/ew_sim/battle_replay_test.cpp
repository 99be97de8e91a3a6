/*
 * Plays whole scripted battles from start to finish and checks that the same configuration and
 * script give the same result each time. The play helper returns a ReplayResult with the outcome,
 * the events and a checksum. Comparing two runs catches randomness or leftover state within one
 * program, while the fixed checksums also catch a change of behaviour between builds. The sets of
 * event kinds guard against a script that stays repeatable but no longer reaches the features it
 * is meant to exercise.
 */
#include <gtest/gtest.h>

#include "replay_fixture.hpp"

namespace ew::sim {
namespace {

using namespace testing;

// A cap of 18000 steps for battles that do not end; the tests require an outcome other than
// Running, so a stalled battle fails.
constexpr int max_replay_steps = 60 * 60 * 5;

TEST(BattleReplay, ScriptedBattleEndsTheSameWayTwice) {
    GameConfig config = replay_config();
    ReplayResult a = play(config, replay_script(), max_replay_steps);
    ReplayResult b = play(config, replay_script(), max_replay_steps);
    EXPECT_NE(a.outcome, BattleOutcome::Running);
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.checksum, b.checksum);
    // The event that ends the battle must be the last one and must agree with the outcome.
    EXPECT_EQ(a.events.back().kind(),
              a.outcome == BattleOutcome::Victory ? SimEventKind::Victory : SimEventKind::Defeat);
    std::cout << "replay: outcome " << int(a.outcome) << " after " << a.steps << " steps, " << a.events.size()
              << " events, gold " << a.gold << ", lives " << a.lives << ", score " << a.score
              << ", checksum 0x" << std::hex << a.checksum << std::dec << "\n";
    // Every kind of event the script can provoke shows up.
    std::set<SimEventKind> kinds;
    for (const SimEvent& e : a.events)
        kinds.insert(e.kind());
    for (SimEventKind k :
         {SimEventKind::WaveStarted, SimEventKind::EnemySpawned, SimEventKind::EnemyDamaged,
          SimEventKind::EnemyKilled, SimEventKind::EnemyDodged, SimEventKind::TowerFired,
          SimEventKind::ProjectileHit, SimEventKind::ChainArc, SimEventKind::PoolCreated,
          SimEventKind::DeathBlast, SimEventKind::SynergyLinked, SimEventKind::BossPhaseReached,
          SimEventKind::ShieldPulse, SimEventKind::TowerEmbered, SimEventKind::Eruption,
          SimEventKind::TowerDisabled, SimEventKind::EnemyEnraged, SimEventKind::EnemyLeaked})
        EXPECT_TRUE(kinds.contains(k)) << "no event of kind " << int(k);
}

TEST(BattleReplay, UndefendedBattleIsLost) {
    std::vector<ScriptedCommand> waves;
    // The waves are called at steps 0, 600, 1200 and 1800, and no tower is ever built, so the
    // lives run down to 0.
    for (int i = 0; i < 4; ++i)
        waves.push_back({i * 600, {SimCommand::NextWave{}}});
    ReplayResult r = play(replay_config(), waves, max_replay_steps);
    EXPECT_EQ(r.outcome, BattleOutcome::Defeat);
    EXPECT_EQ(r.lives, 0);
    EXPECT_EQ(r.events.back().kind(), SimEventKind::Defeat);
    EXPECT_EQ(play(replay_config(), waves, max_replay_steps).checksum, r.checksum);
}

TEST(BattleReplay, GoldenChecksum) {
    ReplayResult r = play(replay_config(), replay_script(), max_replay_steps);
    // Any change to the order or the arithmetic of the battle changes this number.
    EXPECT_EQ(r.checksum, 0xa8f71b2482a5bb64ULL) << std::hex << r.checksum;
}

TEST(BattleReplay, EveryCommandAndAbility) {
    ReplayResult a = play(full_replay_config(), full_replay_script(), max_replay_steps);
    ReplayResult b = play(full_replay_config(), full_replay_script(), max_replay_steps);
    EXPECT_EQ(a.events, b.events);
    EXPECT_NE(a.outcome, BattleOutcome::Running);
    std::set<SimEventKind> kinds;
    for (const SimEvent& e : a.events)
        kinds.insert(e.kind());
    for (SimEventKind k :
         {SimEventKind::AbilityUsed, SimEventKind::MeteorImpact, SimEventKind::BarricadeRaised,
          SimEventKind::BarricadeFallen, SimEventKind::HolyStrike})
        EXPECT_TRUE(kinds.contains(k)) << "no event of kind " << int(k);
    std::size_t refused = 0;
    // Adding the negated bool counts one for each refused command. The script holds exactly four
    // such commands, so a change in the command checks shows up here before anyone has to puzzle
    // over the checksum.
    for (const CommandResult& r : a.answers)
        refused += !r.ok();
    EXPECT_EQ(refused, 4u);
    EXPECT_EQ(events_of<SimEvent::AbilityUsed>(a.events).size(), 10u);
    std::cout << "full replay: outcome " << int(a.outcome) << " after " << a.steps << " steps, "
              << a.events.size() << " events, checksum 0x" << std::hex << a.checksum << std::dec << "\n";
    EXPECT_EQ(a.checksum, 0xa283b1a9bb037d79ULL) << std::hex << a.checksum;
}

} // namespace
} // namespace ew::sim
