// The show over the keep once a battle is decided: when it runs and restarts, how it swings the
// camera, and the bursts of a kill.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "battle/camera_orbit.hpp"
#include "battle/enemy_entities.hpp"
#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/global_transform.hpp"
#include "shell/end_of_battle_show.hpp"
#include "shell/kill_bursts.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "state/game_state.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace {

using ew::FinalePhase;
using ew::GameState;

const glm::vec3 keep(5.0f, 0.3f, -2.0f);

struct Show {
    eng::World world;
    std::vector<ew::EmitCall> log;
    eng::Entity camera;

    Show() {
        world.insert_resource(ew::Finale{});
        world.insert_resource(eng::State<GameState>{GameState::Gameplay});
        ew::MapGrid board;
        board.path = {glm::vec3(-5.0f, 0.3f, 0.0f), keep};
        world.insert_resource(std::move(board));
        world.insert_resource(eng::Time{});
        ew::Vfx vfx;
        vfx.emit_log = &log;
        world.insert_resource(std::move(vfx));
        camera = world.spawn(ew::MainCamera{});
    }
    // One frame of `dt` seconds in `state`; the number of fireworks it sent up.
    std::size_t frame(GameState state, float dt) {
        world.resource<eng::State<GameState>>().current = state;
        world.resource<eng::Time>().advance_by(
            std::chrono::duration_cast<eng::Duration>(std::chrono::duration<float>(dt)));
        auto& lights = world.resource<ew::Vfx>().lights;
        const std::size_t before = lights.size();
        ew::end_of_battle_show(world);
        return world.resource<ew::Vfx>().lights.size() - before;
    }
    const ew::Finale& finale() { return world.resource<const ew::Finale>(); }
    const ew::MainCamera& orbit() { return *world.get<const ew::MainCamera>(camera); }
};

TEST(EndOfBattleShow, IdleWhileTheBattleRunsAndStartsOnTheOutcome) {
    Show s;
    s.frame(GameState::Gameplay, 0.1f);
    EXPECT_EQ(s.finale().phase, FinalePhase::Idle);
    EXPECT_EQ(s.orbit(), ew::MainCamera{}) << "the camera is the player's until the outcome";
    s.frame(GameState::Victory, 0.1f);
    EXPECT_EQ(s.finale().phase, FinalePhase::Victory);
    EXPECT_FLOAT_EQ(s.finale().clock.time, 0.1f);
    EXPECT_FLOAT_EQ(s.finale().clock.next, 0.3f);
    s.frame(GameState::GameOver, 0.1f);
    EXPECT_EQ(s.finale().phase, FinalePhase::Defeat) << "a change of outcome restarts the show";
    EXPECT_FLOAT_EQ(s.finale().clock.time, 0.1f);
}

TEST(EndOfBattleShow, LeavingTheVictoryForTheMenuThenWinningAgainRestartsTheFireworks) {
    Show s;
    std::size_t fireworks = 0;
    for (int i = 0; i < 60; ++i)
        fireworks += s.frame(GameState::Victory, 0.05f);
    EXPECT_GT(fireworks, 3u);
    s.frame(GameState::MainMenu, 0.05f);
    EXPECT_EQ(s.finale().phase, FinalePhase::Idle);
    // 0.25 s into the new victory nothing has gone up; the first firework comes at 0.3 s.
    std::vector<std::size_t> shots;
    for (int i = 0; i < 7; ++i)
        shots.push_back(s.frame(GameState::Victory, 0.05f));
    EXPECT_EQ(shots, (std::vector<std::size_t>{0, 0, 0, 0, 0, 1, 0}));
}

TEST(EndOfBattleShow, OneBurstPerFrameHoweverLongTheFrame) {
    for (GameState outcome : {GameState::Victory, GameState::GameOver}) {
        Show s;
        s.frame(outcome, 2.0f); // past several due times at once
        const std::size_t calls = s.log.size();
        EXPECT_EQ(calls, outcome == GameState::Victory ? 4u : 3u) << "one firework or one ruin burst";
    }
    // Past nine seconds a victory sends nothing more up.
    Show s;
    s.frame(GameState::Victory, 8.99f);
    EXPECT_EQ(s.frame(GameState::Victory, 0.02f), 0u);
    EXPECT_EQ(s.frame(GameState::Victory, 5.0f), 0u);
}

TEST(EndOfBattleShow, WithoutAPathNothingHappensAndThePhaseStays) {
    Show s;
    s.frame(GameState::Victory, 0.1f);
    s.world.resource<ew::MapGrid>().path.clear();
    const ew::MainCamera before = s.orbit();
    EXPECT_EQ(s.frame(GameState::GameOver, 1.0f), 0u);
    EXPECT_EQ(s.finale().phase, FinalePhase::Victory);
    EXPECT_FLOAT_EQ(s.finale().clock.time, 0.1f);
    EXPECT_EQ(s.orbit(), before);
    EXPECT_TRUE(s.log.empty());
}

TEST(EndOfBattleShow, TheCameraSwingsAroundTheKeep) {
    struct Case {
        GameState outcome;
        float dt;
        ew::MainCamera expected;
    };
    // From the start orbit (distance 28, pitch 0.9, yaw 0, focus 0) with the keep at (5, 0.3, -2):
    // the focus heads for (0.8, 1.5, -2); k = 0.9 dt, at most 1.
    const Case cases[] = {
        {GameState::Victory, 0.5f, {20.8f, 0.675f, 0.03f, {0.36f, 0.675f, -0.9f}}},
        {GameState::GameOver, 0.5f, {20.125f, 0.675f, 0.03f, {0.36f, 0.675f, -0.9f}}},
        {GameState::Victory, 2.0f, {12.0f, 0.4f, 0.12f, {0.8f, 1.5f, -2.0f}}},
    };
    for (const Case& c : cases) {
        Show s;
        s.frame(c.outcome, c.dt);
        const ew::MainCamera& o = s.orbit();
        EXPECT_FLOAT_EQ(o.distance, c.expected.distance) << c.dt;
        EXPECT_FLOAT_EQ(o.pitch, c.expected.pitch);
        EXPECT_FLOAT_EQ(o.yaw, c.expected.yaw);
        EXPECT_NEAR(o.focus.x, c.expected.focus.x, 1e-5f);
        EXPECT_NEAR(o.focus.y, c.expected.focus.y, 1e-5f);
        EXPECT_NEAR(o.focus.z, c.expected.focus.z, 1e-5f);
    }
    // The side point turns with the yaw: a quarter turn puts it 4.2 along +z from the keep.
    ew::MainCamera turned;
    turned.yaw = 1.5707964f;
    const ew::MainCamera next = ew::finale_orbit(turned, keep, true, 10.0f);
    EXPECT_NEAR(next.focus.x, keep.x, 1e-5f);
    EXPECT_NEAR(next.focus.z, keep.z + 4.2f, 1e-5f);
}

// Enemy 1 is an ordinary type, enemy 2 a champion's; both have already left the battle, as
// every killed enemy has by the time its kill is reported.
struct Kills {
    eng::World world;
    std::vector<ew::EmitCall> log;

    Kills() {
        auto config = std::make_shared<ew::sim::GameConfig>();
        config->enemies.resize(2);
        config->enemies[1].boss = ew::sim::BossConfig{};
        ew::sim::Sim battle;
        battle.config = config;
        world.insert_resource<ew::SimResource>(std::move(battle));
        ew::SimEntities entities;
        entities.enemies[1] = enemy(0, {1.0f, 0.5f, 2.0f});
        entities.enemies[2] = enemy(1, {-3.0f, 0.5f, 4.0f});
        const eng::Entity gone = world.spawn(ew::Enemy{});
        world.despawn(gone);
        entities.enemies[3] = gone;
        world.insert_resource(std::move(entities));
        world.insert_resource(ew::FrameEvents{});
        ew::Vfx vfx;
        vfx.emit_log = &log;
        world.insert_resource(std::move(vfx));
    }
    eng::Entity enemy(std::uint64_t kind, glm::vec3 at) {
        ew::Enemy e;
        e.kind = kind;
        return world.spawn(e, eng::GlobalTransform::from(eng::Transform::from_translation(at)));
    }
    void frame(std::vector<std::uint32_t> killed) {
        auto& events = world.resource<ew::FrameEvents>().events;
        events.clear();
        for (std::uint32_t id : killed)
            events.push_back(ew::sim::SimEvent{ew::sim::SimEvent::EnemyKilled{id}});
        ew::emit_kill_bursts(world);
    }
};

TEST(KillBursts, TwoBurstsPerKillAChampionsMuchBigger) {
    Kills k;
    k.frame({1, 2, 3, 99}); // 3 was despawned, 99 never shown: both skipped
    ASSERT_EQ(k.log.size(), 4u);
    const std::uint32_t counts[] = {3, 1, 14, 7};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(k.log[i].spec.count, counts[i]) << i;
    EXPECT_EQ(k.log[0].origin, glm::vec3(1.0f, 0.9f, 2.0f));
    EXPECT_EQ(k.log[1].origin, glm::vec3(1.0f, 0.9f, 2.0f));
    EXPECT_EQ(k.log[2].origin, glm::vec3(-3.0f, 0.9f, 4.0f));
}

TEST(KillBursts, TheEffectDensityScalesTheBursts) {
    Kills k;
    k.world.resource<ew::Vfx>().density = 0.5f;
    k.frame({2});
    const ew::Vfx& vfx = k.world.resource<const ew::Vfx>();
    // 14 and 7 asked for, 7 and 3.5 (rounded to 4) made.
    EXPECT_EQ(vfx.glow.size() + vfx.smoke.size(), 11u);
}

} // namespace
