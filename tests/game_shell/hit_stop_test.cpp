/*
 * Checks the short slow-motion effect first as plain functions and then as a system in a headless
 * app. Events yield presets, the heaviest preset offered is kept in a HitStop, and a clock step
 * counts it down and gives the clock speed to set. The set of living boss ids must persist between
 * frames, because a kill event carries an id but no type. The fixture's frame() replaces the event
 * list and runs one update, so the app tests read the clock speed and HitStop as that update left
 * them.
 */
#include "state/hit_stop.hpp"
#include "state/hit_stop_system.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "eng/app/app.hpp"
#include "eng/time/time.hpp"
#include "state/game_speed.hpp"

namespace {

using ew::HitStop;
using ew::sim::SimEvent;

// Enemy type 0 is ordinary, type 1 a boss.
std::shared_ptr<const ew::sim::GameConfig> two_enemy_config() {
    auto config = std::make_shared<ew::sim::GameConfig>();
    config->enemies.resize(2);
    // Holding a BossConfig is what makes type 1 a boss; type 0 leaves the field empty.
    config->enemies[1].boss = ew::sim::BossConfig{};
    return config;
}

SimEvent spawned(std::uint32_t id, std::uint64_t type) {
    return SimEvent{SimEvent::EnemySpawned{id, type}};
}
SimEvent killed(std::uint32_t id) {
    return SimEvent{SimEvent::EnemyKilled{id}};
}
SimEvent leaked(std::uint32_t id) {
    return SimEvent{SimEvent::EnemyLeaked{id, 1}};
}
SimEvent meteor() {
    return SimEvent{SimEvent::MeteorImpact{2.0f, {}}};
}
SimEvent boss_phase(std::uint32_t id) {
    return SimEvent{SimEvent::BossPhaseReached{id, 1}};
}

// Feeds events in order into a hit-stop, as one frame's events are.
HitStop after_events(HitStop start, const std::vector<SimEvent>& events, std::set<std::uint32_t>& bosses) {
    // The start value is a copy and the result is returned, but bosses is the caller's set and is
    // changed in place, so a test can spread a spawn and its kill over two calls.
    const auto config = two_enemy_config();
    for (const SimEvent& e : events) {
        // Spawn events must pass through here too: they give no preset but put a boss's id in the
        // set, which the later kill looks up.
        if (auto preset = ew::hit_stop_for_event(e, *config, bosses))
            ew::offer_hit_stop(start, *preset);
    }
    return start;
}

TEST(HitStops, EventsChooseTheStrongestPreset) {
    struct Case {
        const char* name;
        std::vector<SimEvent> events;
        float remaining;
        float slow_factor;
    };
    // A preset wins by time × (1 − slow factor), not by time alone. A leak weighs 0.06 × 0.75 =
    // 0.045 and a meteor 0.09 × 0.9 = 0.081, so the meteor replaces it; a boss kill weighs 0.48,
    // so a following leak is dropped. Type 7 lies outside the two configured enemies and must be
    // handled without a lookup past the end.
    const Case cases[] = {
        {"no events", {}, 0.0f, 1.0f},
        {"a leak", {leaked(4)}, 0.06f, 0.25f},
        {"two leaks: the second weighs the same and changes nothing", {leaked(4), leaked(5)}, 0.06f, 0.25f},
        {"a meteor during a leak replaces it", {leaked(4), meteor()}, 0.09f, 0.1f},
        {"a boss phase outweighs a meteor", {meteor(), boss_phase(9)}, 0.2f, 0.15f},
        {"an ordinary enemy killed: nothing", {spawned(3, 0), killed(3)}, 0.0f, 1.0f},
        {"a boss killed", {spawned(3, 1), killed(3)}, 0.6f, 0.2f},
        {"a leak during a boss kill is dropped", {spawned(3, 1), killed(3), leaked(4)}, 0.6f, 0.2f},
        {"an unknown enemy type is no boss", {spawned(3, 7), killed(3)}, 0.0f, 1.0f},
        {"other events are ignored",
         {SimEvent{SimEvent::WaveStarted{0}}, SimEvent{SimEvent::Victory{}}},
         0.0f,
         1.0f},
    };
    for (const Case& c : cases) {
        // The cases reuse enemy id 3, so each needs its own set; a boss left from one case would
        // change the next.
        std::set<std::uint32_t> bosses;
        const HitStop h = after_events(HitStop{}, c.events, bosses);
        EXPECT_EQ(h.remaining, c.remaining) << c.name;
        EXPECT_EQ(h.slow_factor, c.slow_factor) << c.name;
        // Offering only stores the time and factor. The flag is raised later, by the first clock
        // step.
        EXPECT_FALSE(h.active) << c.name;
    }
}

TEST(HitStops, ABossCountsOnceAndLeavesTheList) {
    std::set<std::uint32_t> bosses;
    HitStop h = after_events(HitStop{}, {spawned(3, 1)}, bosses);
    EXPECT_EQ(bosses, std::set<std::uint32_t>{3});
    h = after_events(h, {killed(3)}, bosses);
    EXPECT_TRUE(bosses.empty());
    // Starting from a fresh HitStop shows that the second kill of the same id adds nothing;
    // passing h would keep the 0.6 s of the first kill.
    h = after_events(HitStop{}, {killed(3)}, bosses);
    EXPECT_EQ(h.remaining, 0.0f);
}

TEST(HitStops, PresetWeights) {
    EXPECT_FLOAT_EQ(ew::hit_stop_weight(0.6f, 0.2f), 0.48f);
    EXPECT_FLOAT_EQ(ew::hit_stop_weight(0.06f, 0.25f), 0.045f);
    EXPECT_FLOAT_EQ(ew::hit_stop_weight(0.09f, 0.1f), 0.081f);
    EXPECT_FLOAT_EQ(ew::hit_stop_weight(0.2f, 0.15f), 0.17f);
}

TEST(HitStops, ClockStepsRunEndAndIdle) {
    struct Case {
        const char* name;
        HitStop start;
        float delta;
        float speed;
        std::optional<double> relative;
        HitStop end;
    };
    // A step either counts down and returns game speed × slow factor, or ends the effect, or
    // returns nothing. Counting from 0.005 to -0.005 still returns the slow speed; only the next
    // step finds the time used up and restores the game speed, without subtracting again. Expected
    // values repeat the float arithmetic, since double(4.0f * 0.2f) is not exactly 0.8 and the
    // comparison is exact.
    const Case cases[] = {
        {"running at speed 1", {0.06f, 0.25f, false}, 0.01f, 1.0f, 0.25, {0.06f - 0.01f, 0.25f, true}},
        {"running at speed 4",
         {0.6f, 0.2f, true},
         0.01f,
         4.0f,
         double(4.0f * 0.2f),
         {0.6f - 0.01f, 0.2f, true}},
        {"counting past zero",
         {0.005f, 0.1f, true},
         0.01f,
         2.0f,
         double(2.0f * 0.1f),
         {0.005f - 0.01f, 0.1f, true}},
        {"ending restores the game speed", {-0.005f, 0.1f, true}, 0.01f, 2.0f, 2.0, {-0.005f, 1.0f, false}},
        {"idle leaves the clock alone", {0.0f, 1.0f, false}, 0.01f, 4.0f, std::nullopt, {0.0f, 1.0f, false}},
    };
    for (const Case& c : cases) {
        HitStop h = c.start;
        EXPECT_EQ(ew::advance_hit_stop(h, c.delta, c.speed), c.relative) << c.name;
        EXPECT_EQ(h.remaining, c.end.remaining) << c.name;
        EXPECT_EQ(h.slow_factor, c.end.slow_factor) << c.name;
        EXPECT_EQ(h.active, c.end.active) << c.name;
    }
}

TEST(GameSpeed, CyclesOneTwoFour) {
    // Values outside the cycle, such as 3 and 0.5, fall back to 1.
    const std::pair<float, float> steps[] = {
        {1.0f, 2.0f}, {2.0f, 4.0f}, {4.0f, 1.0f}, {3.0f, 1.0f}, {0.5f, 1.0f}};
    for (auto [from, to] : steps)
        EXPECT_EQ(ew::next_game_speed(from), to) << from;
    // Cycling has to update both the stored game speed and the clock, which is why both are
    // checked.
    ew::GameSpeed speed;
    eng::VirtualTime clock;
    ew::cycle_speed(speed, clock);
    EXPECT_EQ(speed.value, 2.0f);
    EXPECT_EQ(clock.relative_speed(), 2.0);
}

// The system in a headless app with a manual 1/60 s frame.
class HitStopSystem : public ::testing::Test {
protected:
    eng::App app;
    std::shared_ptr<const ew::sim::GameConfig> config = two_enemy_config();

    void SetUp() override {
        app.add_plugins(eng::CorePlugins{});
        // The step is in nanoseconds, so every update advances real time by the same amount
        // however fast the test runs.
        app.world().insert_resource(eng::TimeSource::manual(eng::Duration(16'666'667)));
        app.insert_resource(ew::FrameEvents{});
        ew::sim::Sim battle;
        battle.config = config;
        app.insert_resource<ew::SimResource>(std::move(battle));
        app.insert_resource(ew::GameSpeed{});
        app.init_resource<HitStop>();
        app.add_systems(eng::Update, ew::apply_hit_stops);
        app.update(); // the first frame has no real time
    }
    void frame(std::vector<SimEvent> events = {}) {
        // Assigning the whole list also drops the previous frame's events, so a call without
        // arguments is a quiet frame and nothing is counted twice.
        app.world().resource<ew::FrameEvents>().events = std::move(events);
        app.update();
    }
    double clock_speed() { return app.world().resource<const eng::VirtualTime>().relative_speed(); }
    const HitStop& hit_stop() { return app.world().resource<const HitStop>(); }
};

TEST_F(HitStopSystem, BossKillSlowsTheClockForAboutThreeSecondsAtSpeedOne) {
    frame({spawned(3, 1), killed(3)});
    EXPECT_EQ(clock_speed(), double(0.2f));
    int frames = 1;
    // The limit of 1000 frames turns an effect that never ends into a failed check instead of a
    // hang.
    while (clock_speed() != 1.0 && frames < 1000) {
        frame();
        ++frames;
    }
    // 1/60 s of the first frame at full speed, then the rest at a fifth: 3 s less 4/60 s.
    EXPECT_GE(frames, 175);
    // The first frame takes 1/60 s off 0.6 s. The other 0.583 s goes at 1/300 s a frame, about 175
    // frames, and one more frame restores the speed: about 177, with some room for rounding.
    EXPECT_LE(frames, 178);
    EXPECT_FALSE(hit_stop().active);
    EXPECT_EQ(hit_stop().slow_factor, 1.0f);
}

TEST_F(HitStopSystem, PausedClockTakesEventsButKeepsItsSpeed) {
    app.world().resource<eng::VirtualTime>().pause();
    frame({leaked(4)});
    // The whole 0.06 s is still there: a paused clock accepts the preset but does not start
    // counting it down.
    EXPECT_EQ(hit_stop().remaining, 0.06f);
    EXPECT_FALSE(hit_stop().active);
    EXPECT_EQ(clock_speed(), 1.0);
    app.world().resource<eng::VirtualTime>().unpause();
    frame();
    EXPECT_TRUE(hit_stop().active);
    EXPECT_EQ(clock_speed(), 0.25);
}

TEST_F(HitStopSystem, SpeedChangeDuringAHitStopTakesEffectTimesTheSlowFactor) {
    frame({spawned(3, 1), killed(3)});
    {
        ew::GameSpeed& speed = app.world().resource<ew::GameSpeed>();
        ew::cycle_speed(speed, app.world().resource<eng::VirtualTime>());
    }
    // Cycling sets the clock to the plain game speed, so the slow factor is missing until the
    // system's next run multiplies it in again.
    EXPECT_EQ(clock_speed(), 2.0);
    frame();
    EXPECT_EQ(clock_speed(), double(2.0f * 0.2f));
    while (hit_stop().active)
        frame();
    // The effect ends at the current game speed, not at the 1 that applied when it began.
    EXPECT_EQ(clock_speed(), 2.0);
}

TEST_F(HitStopSystem, ReplacedBattleForgetsItsBosses) {
    frame({spawned(3, 1)});
    // A new battle restarts its ids: enemy 3 of the next battle is an ordinary one.
    ew::sim::Sim next;
    // Copying the configuration gives the new battle a different pointer with equal contents.
    next.config = std::make_shared<ew::sim::GameConfig>(*config);
    app.world().insert_resource<ew::SimResource>(std::move(next));
    // If id 3 were still remembered as a boss, this kill would start a 0.6 s hit-stop.
    frame({spawned(3, 0), killed(3)});
    EXPECT_EQ(hit_stop().remaining, 0.0f);
    EXPECT_EQ(clock_speed(), 1.0);
}

TEST_F(HitStopSystem, RestartOnTheSameConfigurationAlsoForgetsThem) {
    // The restart below shares the configuration pointer, so these advanced values are what set
    // the old battle apart from a new Sim. They are in place before the frame that records the
    // boss.
    app.world().resource<ew::SimResource>().elapsed = 30.0f;
    app.world().resource<ew::SimResource>().next_id = 40;
    frame({spawned(3, 1)});
    ew::sim::Sim restart;
    restart.config = config;
    app.world().insert_resource<ew::SimResource>(std::move(restart));
    frame({killed(3)});
    EXPECT_EQ(hit_stop().remaining, 0.0f);
}

TEST(TrailerMode, AnySetValueSwitchesHitStopsOff) {
    ::unsetenv("EW_TRAILER");
    // True means trailer mode is off. The environment belongs to the whole process, so the test
    // removes the variable again at its end.
    EXPECT_TRUE(ew::trailer_mode_off());
    ::setenv("EW_TRAILER", "", 1);
    EXPECT_FALSE(ew::trailer_mode_off());
    ::setenv("EW_TRAILER", "1", 1);
    EXPECT_FALSE(ew::trailer_mode_off());
    ::setenv("EW_TRAILER", "\xFF", 1); // not text: counts as unset
    EXPECT_TRUE(ew::trailer_mode_off());
    ::unsetenv("EW_TRAILER");
}

} // namespace
