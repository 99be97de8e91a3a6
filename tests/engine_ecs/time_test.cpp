/*
 * Checks how real time becomes game time: a manual or custom clock feeds the real delta, the
 * virtual clock clamps and scales it, and the fixed schedule runs once for each whole timestep
 * gathered. FixedApp joins these in one small app and counts the steps of each frame; tests that
 * need another timestep or clock build their own app. Clock settings are made before the update
 * that should feel them. Timers are ticked directly, without an app.
 */
#include "eng/ecs.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using std::chrono::milliseconds;

struct FixedCount {
    int steps = 0;
    std::vector<int> per_frame;
};

// FixedUpdate adds to steps; Last stores the sum and zeroes it, so each per_frame entry holds one
// frame's steps. This relies on Last running after the fixed steps.
struct FixedApp {
    eng::App app;
    explicit FixedApp(eng::Duration frame) {
        app.add_plugins(eng::TimePlugin{});
        ecs_test::use_manual_clock(app, frame);
        app.init_resource<FixedCount>();
        app.add_systems(eng::FixedUpdate, [](eng::ResMut<FixedCount> c) { ++c->steps; });
        app.add_systems(eng::Last, [](eng::ResMut<FixedCount> c) {
            c->per_frame.push_back(c->steps);
            c->steps = 0;
        });
    }
    eng::VirtualTime& virt() { return app.world().resource<eng::VirtualTime>(); }
    // Clears earlier entries so the result has exactly n; steps needs no clearing, because Last
    // zeroed it at the end of the previous frame.
    std::vector<int> frames(int n) {
        app.world().resource<FixedCount>().per_frame.clear();
        for (int i = 0; i < n; ++i) {
            app.update();
        }
        return app.world().resource<const FixedCount>().per_frame;
    }
};

struct SpeedCase {
    double speed;
    bool paused;
    int per_frame;
};

class FixedStepCounts : public ::testing::TestWithParam<SpeedCase> {};

// Frames of exactly one fixed period of real time: the fixed schedule runs `speed` times a
// frame, and not at all while the virtual clock is paused.
TEST_P(FixedStepCounts, StepsPerFrameFollowTheVirtualClock) {
    const SpeedCase c = GetParam();
    FixedApp f(eng::FixedTime::default_timestep);
    f.virt().set_relative_speed(c.speed);
    if (c.paused) {
        f.virt().pause();
    }
    EXPECT_EQ(f.frames(5), std::vector<int>(5, c.per_frame));
    const auto& fixed = f.app.world().resource<const eng::FixedTime>();
    // Fixed time grows by whole steps: at speed 4, five frames of 4 steps make 20 timesteps.
    // Whole-number speeds leave no overstep.
    EXPECT_EQ(fixed.elapsed, eng::FixedTime::default_timestep * (5 * c.per_frame));
    EXPECT_EQ(fixed.overstep.count(), 0);
}

// The paused row keeps speed 4 yet expects no step, so pausing wins over the speed.
INSTANTIATE_TEST_SUITE_P(Speeds, FixedStepCounts,
                         ::testing::Values(SpeedCase{1.0, false, 1}, SpeedCase{2.0, false, 2},
                                           SpeedCase{4.0, false, 4}, SpeedCase{4.0, true, 0},
                                           SpeedCase{0.0, false, 0}));

// Half-period frames at speed 1: one step every second frame, the rest carried over.
TEST(FixedTime, AccumulatorCarriesRemainders) {
    // Integer halving may drop a nanosecond, so 1 is added: two frames then cover a period with 1
    // or 2 ns to spare, too little to cause an extra step in six frames.
    FixedApp f(eng::Duration(eng::FixedTime::default_timestep.count() / 2 + 1));
    EXPECT_EQ(f.frames(6), (std::vector<int>{0, 1, 0, 1, 0, 1}));
}

// A long frame is clamped to 0.25 s of real time before the speed applies.
TEST(FixedTime, OneFrameIsClampedToAQuarterSecondOfRealTime) {
    eng::App app;
    app.add_plugins(eng::TimePlugin{});
    ecs_test::use_manual_clock(app, milliseconds(1000));
    app.world().resource<eng::FixedTime>().timestep = milliseconds(10);
    int steps = 0;
    app.add_systems(eng::FixedUpdate, [&] { ++steps; });
    app.update();
    // Only 250 of the 1000 ms reach the virtual clock, and 250 / 10 gives 25 steps.
    EXPECT_EQ(steps, 25);
    EXPECT_EQ(app.world().resource<const eng::VirtualTime>().delta, milliseconds(250));
    EXPECT_EQ(app.world().resource<const eng::RealTime>().delta, milliseconds(1000));
    steps = 0;
    app.world().resource<eng::VirtualTime>().set_relative_speed(4.0);
    app.update();
    // 250 ms times 4 is 1000 ms, or 100 steps; clamping after the speed would give 25 again.
    EXPECT_EQ(steps, 100);
}

// The default clock is the fixed one inside FixedUpdate and the virtual one elsewhere.
TEST(FixedTime, DefaultClockFollowsTheScheduleItIsReadIn) {
    eng::App app;
    app.add_plugins(eng::TimePlugin{});
    ecs_test::use_manual_clock(app, milliseconds(40));
    app.world().resource<eng::FixedTime>().timestep = milliseconds(20);
    app.world().resource<eng::VirtualTime>().set_relative_speed(0.5);
    // Each 40 ms frame at speed 0.5 gives 20 ms of virtual time, exactly one fixed step, so two
    // updates add two entries to each list.
    std::vector<eng::Duration> fixed_deltas, update_deltas;
    app.add_systems(eng::FixedUpdate, [&](eng::Res<eng::Time> t) { fixed_deltas.push_back(t->delta); });
    app.add_systems(eng::Update, [&](eng::Res<eng::Time> t) { update_deltas.push_back(t->delta); });
    app.update();
    app.update();
    EXPECT_EQ(fixed_deltas, (std::vector<eng::Duration>{milliseconds(20), milliseconds(20)}));
    EXPECT_EQ(update_deltas, (std::vector<eng::Duration>{milliseconds(20), milliseconds(20)}));
    EXPECT_EQ(app.world().resource<const eng::Time>().elapsed, milliseconds(40));
}

TEST(VirtualTime, RefusesNegativeAndNonFiniteSpeeds) {
    eng::VirtualTime v;
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(v.set_relative_speed(bad));
        EXPECT_EQ(v.relative_speed(), 1.0);
    }
    EXPECT_TRUE(v.set_relative_speed(0.2));
    v.advance_real(milliseconds(100));
    EXPECT_EQ(v.delta, milliseconds(20));
}

TEST(FixedTime, GameTimestepFromASinglePrecisionSixtieth) {
    eng::FixedTime f;
    ASSERT_TRUE(f.set_timestep_seconds(double(1.0f / 60.0f)));
    // The float nearest 1/60 is slightly large, about 16,666,667.54 ns, so it rounds up; a double
    // 1/60 would round to 16,666,667.
    EXPECT_EQ(f.timestep.count(), 16'666'668);
    EXPECT_FALSE(f.set_timestep_seconds(0.0));
    EXPECT_FALSE(f.set_timestep_seconds(-1.0));
    EXPECT_EQ(f.timestep.count(), 16'666'668);
}

TEST(RealClock, CustomSourceGivesDeltasBetweenReadingsAndZeroFirst) {
    eng::App app;
    app.add_plugins(eng::TimePlugin{});
    // Shared with the clock source, so changing it between updates moves the clock. The first
    // reading, 5000 ms, is only a baseline.
    auto now = std::make_shared<eng::Duration>(milliseconds(5000));
    app.world().insert_resource(eng::TimeSource::custom([now] { return *now; }));
    app.update();
    EXPECT_EQ(app.world().resource<const eng::RealTime>().delta.count(), 0);
    *now += milliseconds(16);
    app.update();
    EXPECT_EQ(app.world().resource<const eng::RealTime>().delta, milliseconds(16));
    *now -= milliseconds(100); // a clock that steps back gives no negative time
    app.update();
    EXPECT_EQ(app.world().resource<const eng::RealTime>().delta.count(), 0);
}

struct TimerCase {
    const char* name;
    eng::TimerMode mode;
    int duration_ms;
    std::vector<int> ticks_ms;
    std::vector<unsigned> completed; // times_finished_this_tick after each tick
    bool finished_at_end;
    int elapsed_at_end_ms;
};

class TimerTicks : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTicks, PeriodsCompletedPerTick) {
    const TimerCase& c = GetParam();
    eng::Timer t(milliseconds(c.duration_ms), c.mode);
    std::vector<unsigned> got;
    for (int ms : c.ticks_ms) {
        got.push_back(t.tick(milliseconds(ms)).times_finished_this_tick());
        // Must agree with the count on each tick, also after a Once timer has ended, when finished
        // stays true.
        EXPECT_EQ(t.just_finished(), got.back() > 0);
    }
    EXPECT_EQ(got, c.completed) << c.name;
    EXPECT_EQ(t.finished(), c.finished_at_end) << c.name;
    EXPECT_EQ(t.elapsed(), milliseconds(c.elapsed_at_end_ms)) << c.name;
}

// Once holds its elapsed time at the duration: 300 ms reads as 250. Repeating keeps the remainder:
// 1100 ms is 4 periods of 250 with 100 left. A zero duration completes once per tick.
INSTANTIATE_TEST_SUITE_P(
    Table, TimerTicks,
    ::testing::Values(
        TimerCase{"once", eng::TimerMode::Once, 250, {100, 100, 100, 100}, {0, 0, 1, 0}, true, 250},
        TimerCase{"once exact", eng::TimerMode::Once, 200, {200}, {1}, true, 200},
        TimerCase{
            "repeating", eng::TimerMode::Repeating, 250, {100, 100, 100, 100, 100}, {0, 0, 1, 0, 1}, true, 0},
        TimerCase{"repeating long tick", eng::TimerMode::Repeating, 250, {1100}, {4}, true, 100},
        TimerCase{"repeating zero length", eng::TimerMode::Repeating, 0, {10, 10}, {1, 1}, true, 0}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in a parameter name, so they become underscores.
        std::string n = info.param.name;
        for (char& ch : n) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return n;
    });

TEST(Timer, PausedTimerDoesNotAdvanceAndResetStartsOver) {
    eng::Timer t = eng::Timer::from_seconds(0.25, eng::TimerMode::Repeating);
    t.pause();
    // Two whole periods pass while paused and count for nothing; the later fraction, 100 / 250 =
    // 0.4, shows none of it was stored.
    EXPECT_EQ(t.tick(milliseconds(500)).times_finished_this_tick(), 0u);
    t.unpause();
    t.tick(milliseconds(100));
    EXPECT_FLOAT_EQ(t.fraction(), 0.4f);
    t.reset();
    EXPECT_EQ(t.elapsed().count(), 0);
    EXPECT_FALSE(t.finished());
}

} // namespace
