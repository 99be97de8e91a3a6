// The battle on the game clock: how many steps a frame takes, which events the frame sees, what
// is mirrored and how a decided battle ends the game.

#include <vector>

#include "battle_app.hpp"
#include "eng/ecs/system_param.hpp"
#include "state/frame_events.hpp"

namespace {

using ew::GameState;
using ew::sim::SimCommand;
using ew::sim::SimEvent;
using ew::testing::BattleApp;

// What the visual systems of each frame saw in FrameEvents.
struct SeenEvents {
    // One entry per frame, also for frames without events, so frames.back() is always the latest
    // frame once one has run.
    std::vector<std::vector<SimEvent>> frames;
};

// Call this before the first frame that matters. The log is inserted first because the system
// needs the resource as soon as it runs, and the system sits in SimVisualsSet so that it sees what
// the visual systems see.
void watch_events(BattleApp& a) {
    a.world().insert_resource(SeenEvents{});
    a.app
        .add_systems(eng::Update,
                     [](eng::Res<ew::FrameEvents> events, eng::ResMut<SeenEvents> seen) {
                         // Stores a copy, because the resource holds the events of one frame only.
                         seen->frames.push_back(events->events);
                     })
        .in_set(ew::SimVisualsSet{});
}

// The battle's pending events after `steps` steps of exactly 1/60 s.
std::vector<SimEvent> stepped(ew::sim::Sim& reference, int steps) {
    // Steps one at a time, as the fixed clock does. A single step of twice the length would not
    // have to give the same events.
    for (int i = 0; i < steps; ++i)
        reference.step(1.0f / 60.0f);
    return reference.drain_events();
}

// Runs a copy of the battle beside the app and compares them frame by frame. The copy is stepped
// by hand, so a missing, extra or reordered event shows up in the frame where it happens.
TEST(SimBridge, EachFrameHandsOverTheEventsOfItsStepsInOrder) {
    struct Case {
        const char* name;
        double speed;
        int steps_per_frame;
    };
    const Case cases[] = {
        {"normal speed", 1.0, 1},
        {"double speed", 2.0, 2},
        {"quadruple speed", 4.0, 4},
    };
    for (const Case& c : cases) {
        BattleApp a(ew::testing::battle_sim());
        watch_events(a);
        a.enter(GameState::Gameplay);
        // Speed scales the virtual clock that feeds the fixed steps, so a frame covers 1, 2 or 4
        // of them.
        a.world().resource<eng::VirtualTime>().set_relative_speed(c.speed);
        ew::sim::testing::build(a.battle(), 0, {3, 3});
        a.battle().apply_command({SimCommand::NextWave{}});
        a.app.update(); // the clock's first reading
        // Copied after the first frame, so that both battles start from the same state with the
        // wave already called.
        ew::sim::Sim reference = a.battle();
        // Time left over from the first frame could add a step to some later frame, and the app
        // would then run ahead of the reference.
        a.world().resource<eng::FixedTime>().overstep = eng::Duration(0);
        std::size_t total = 0;
        for (int frame = 0; frame < 30; ++frame) {
            a.app.update();
            const auto expected = stepped(reference, c.steps_per_frame);
            const auto& seen = a.world().resource<const SeenEvents>().frames.back();
            // Stops at the first difference, since every later frame would probably differ too and
            // hide the cause.
            ASSERT_EQ(seen, expected) << c.name << ", frame " << frame;
            total += seen.size();
            // The bridge must empty the battle's own list, or the next frame would hand over the
            // same events again.
            EXPECT_TRUE(a.battle().events.empty()) << c.name;
        }
        // Guards against a comparison of empty lists: at quadruple speed the 30 frames must bring
        // at least 40 events.
        EXPECT_GE(total, 10u * static_cast<std::size_t>(c.steps_per_frame)) << c.name << ": a busy battle";
        EXPECT_EQ(a.battle().elapsed, reference.elapsed) << c.name;
    }
}

// Covers two separate reasons for standing still: a paused clock while in Gameplay, and a running
// clock in a state that does not step the battle.
TEST(SimBridge, APausedClockOrAnotherStateStepsNothingButCommandsStillReachTheFrame) {
    struct Case {
        const char* name;
        GameState state;
        bool clock_paused;
    };
    const Case cases[] = {
        {"paused clock in Gameplay", GameState::Gameplay, true},
        {"Paused state", GameState::Paused, false},
        {"main menu", GameState::MainMenu, false},
    };
    for (const Case& c : cases) {
        BattleApp a(ew::testing::battle_sim());
        watch_events(a);
        a.enter(c.state);
        if (c.clock_paused)
            a.world().resource<eng::VirtualTime>().pause();
        a.app.update();
        // Read after the first frame in the state, so only the frames from here on have to leave
        // the time unchanged.
        const float elapsed = a.battle().elapsed;
        a.app.update();
        EXPECT_TRUE(a.world().resource<const SeenEvents>().frames.back().empty()) << c.name;
        // The command puts its event into the battle at once, without a step. The hand-over
        // therefore has to run in every state, not only when a step was taken.
        a.battle().apply_command({SimCommand::NextWave{}});
        a.app.update();
        const auto& seen = a.world().resource<const SeenEvents>().frames.back();
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_TRUE(std::holds_alternative<SimEvent::WaveStarted>(seen[0].payload)) << c.name;
        a.app.update();
        EXPECT_TRUE(a.world().resource<const SeenEvents>().frames.back().empty())
            << c.name << ": one frame only";
        EXPECT_EQ(a.battle().elapsed, elapsed) << c.name;
    }
}

// The end-of-battle sounds written over a few frames after the battle is decided.
struct EndCase {
    const char* name;
    ew::sim::BattleOutcome outcome;
    GameState playing_state;
    GameState end_state;
    int victory_sounds;
    int defeat_sounds;
};

TEST(SimBridge, ADecidedBattleEndsTheGameWithOneSound) {
    using ew::sim::BattleOutcome;
    const EndCase cases[] = {
        {"won", BattleOutcome::Victory, GameState::Gameplay, GameState::Victory, 1, 0},
        {"lost: there is no defeat state", BattleOutcome::Defeat, GameState::Gameplay, GameState::GameOver, 0,
         1},
        {"running", BattleOutcome::Running, GameState::Gameplay, GameState::Gameplay, 0, 0},
        {"won while paused waits", BattleOutcome::Victory, GameState::Paused, GameState::Paused, 0, 0},
    };
    for (const EndCase& c : cases) {
        BattleApp a(ew::testing::battle_sim());
        int victory = 0;
        int defeat = 0;
        // The system captures the two counters by reference, so they must outlive every update of
        // this app.
        a.app.add_systems(eng::Update, [&](eng::MessageReader<ew::PlaySfx> sfx) {
            sfx.each([&](const ew::PlaySfx& s) {
                victory += s.kind == ew::SfxKind::victory;
                defeat += s.kind == ew::SfxKind::defeat;
            });
        });
        a.enter(c.playing_state);
        // The outcome is set by hand, so no battle has to be fought and just the bridge's reaction
        // is tested.
        a.battle().outcome = c.outcome;
        // Six frames leave time for the state change and would also expose a sound that is written
        // again each frame.
        for (int i = 0; i < 6; ++i)
            a.app.update();
        EXPECT_EQ(a.state(), c.end_state) << c.name;
        EXPECT_EQ(victory, c.victory_sounds) << c.name;
        EXPECT_EQ(defeat, c.defeat_sounds) << c.name;
    }
}

// The outcome stays in the battle while paused, so resuming is enough to act on it. The change
// takes two steps: one frame asks for the new state and a later one applies it.
TEST(SimBridge, APausedWinEndsTheGameOnceItResumes) {
    BattleApp a(ew::testing::battle_sim());
    a.enter(GameState::Paused);
    a.battle().outcome = ew::sim::BattleOutcome::Victory;
    a.app.update();
    EXPECT_EQ(a.state(), GameState::Paused);
    a.enter(GameState::Gameplay); // the first Gameplay frame asks for Victory
    a.app.update();
    EXPECT_EQ(a.state(), GameState::Victory);
}

TEST(SimBridge, CountersAndWavesAreMirroredEveryFrame) {
    ew::sim::GameConfig config = ew::testing::battle_config();
    // Adds a level without waves at index 1, to check that the wave mirror copes with an empty
    // list.
    config.levels.push_back(ew::sim::testing::make_level({}));
    ew::sim::Sim battle = ew::sim::testing::make_sim(config, 1);
    battle.gold = 321;
    battle.lives = 7;
    battle.score = 40;
    BattleApp a(std::move(battle));
    a.app.update();
    // The order is lives, maximum lives, gold, score. The values differ from each other, so
    // swapped fields would fail.
    EXPECT_EQ(a.world().resource<const ew::BattleCounters>(),
              (ew::BattleCounters{7, a.battle().max_lives, 321, 40}));
    const auto& waves = a.world().resource<const ew::WaveStatus>();
    EXPECT_EQ(waves.wave_count, 0u) << "a level without waves";
    EXPECT_FALSE(waves.wave_started);
    EXPECT_EQ(a.world().resource<const ew::LevelState>().level, 1u);
}

TEST(SimBridge, TheLevelStateChangesOnlyWhenTheBattleLevelDoes) {
    ew::sim::GameConfig config = ew::testing::battle_config();
    // The second level is a copy of the first, so only the level index can tell the two battles
    // apart.
    config.levels.push_back(config.levels[0]);
    BattleApp a(ew::sim::testing::make_sim(config, 0));
    int changes = 0;
    // Runs after the mirror, so a change made in a frame is counted in that same frame.
    a.app.add_systems(eng::Update, [&](eng::Res<ew::LevelState> level) { changes += level.is_changed(); })
        .after(ew::mirror_sim_state);
    a.app.update();
    // Discards what the first frame counted, since a newly inserted resource also reads as
    // changed.
    changes = 0;
    for (int i = 0; i < 3; ++i)
        a.app.update();
    EXPECT_EQ(changes, 0) << "same level: untouched";
    // Replaces the whole battle, with level 1 in place of level 0. Over the next three frames this
    // must count as one change, not three.
    a.world().insert_resource<ew::SimResource>(ew::sim::testing::make_sim(config, 1));
    for (int i = 0; i < 3; ++i)
        a.app.update();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a.world().resource<const ew::LevelState>().level, 1u);
}

// The expected value is computed in float and then widened, because 1.0f / 60.0f differs slightly
// from the double 1.0 / 60.0. Clock and battle must use the same number, or their times drift
// apart.
TEST(SimBridge, TheFixedClockRunsAtTheBattleStep) {
    BattleApp a(ew::testing::battle_sim());
    EXPECT_EQ(a.world().resource<const eng::FixedTime>().timestep,
              eng::seconds_to_duration(static_cast<double>(1.0f / 60.0f)));
    EXPECT_EQ(ew::sim_step_seconds, 1.0f / 60.0f);
}

} // namespace
