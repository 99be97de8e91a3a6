/*
 * Registers small systems that append their names to a shared trace resource, runs frames, and
 * compares the trace with the expected order. This covers ordering constraints, sets, run
 * conditions, failing systems, system parameters, the order of the built-in schedules, plugins and
 * timings. Tests that expect failures also capture the log, because a failing system shows up
 * there and not as an exception out of the update. The trace resource has to be added before a
 * tracing system runs.
 */
#include "eng/app/system_timings.hpp"
#include "eng/ecs.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Trace {
    std::vector<std::string> order;
};
struct SetA {};
struct SetB {};
enum class Phase { Early, Late };

void trace(eng::World& w, const char* name) {
    w.resource_mut<Trace>().silent().order.push_back(name);
}
void sys_x(eng::World& w) {
    trace(w, "x");
}
void sys_y(eng::World& w) {
    trace(w, "y");
}
void sys_z(eng::World& w) {
    trace(w, "z");
}

// Clears the trace first so the result holds one update only, and returns a copy that later frames
// cannot change. On the first call the update also includes the startup schedule.
std::vector<std::string> one_frame(eng::App& app) {
    app.world().resource<Trace>().order.clear();
    app.update();
    return app.world().resource<const Trace>().order;
}

// Captures the pointer, not the text, so the name must outlive the system; the callers pass string
// literals. All closures made here share one type, yet each one added counts as a system of its
// own.
auto tracer(const char* name) {
    return [name](eng::World& w) { trace(w, name); };
}

TEST(Schedule, RegistrationOrderWithoutConstraints) {
    eng::App app;
    app.init_resource<Trace>();
    app.add_systems(eng::Update, tracer("a"), tracer("b"));
    app.add_systems(eng::Update, tracer("c"));
    EXPECT_EQ(one_frame(app), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Schedule, SetsAndFunctionTargetsOrderSystems) {
    eng::App app;
    app.init_resource<Trace>();
    app.add_systems(eng::Update, tracer("late1")).in_set(SetB{});
    app.add_systems(eng::Update, tracer("early")).in_set(SetA{});
    app.add_systems(eng::Update, tracer("late2")).in_set(SetB{});
    // Constraining the sets orders their members although late1 was registered before early.
    // Within SetB nothing decides, so late1 and late2 keep their registration order.
    app.configure_sets(eng::Update, SetB{}).after(SetA{});
    app.add_systems(eng::Update, sys_x).before(SetA{});
    // Names sys_z before it has been added; the target is matched even though its registration
    // comes on the next line.
    app.add_systems(eng::Update, sys_y).after(sys_z);
    app.add_systems(eng::Update, sys_z).after(SetB{});
    EXPECT_EQ(one_frame(app), (std::vector<std::string>{"x", "early", "late1", "late2", "z", "y"}));
}

TEST(Schedule, ChainsKeepTheirOrderAndEnumValuesAreSets) {
    eng::App app;
    app.init_resource<Trace>();
    app.add_systems(eng::Update, tracer("c1"), tracer("c2"), tracer("c3")).chain().in_set(Phase::Late);
    // Registered after the chain, but the set constraint moves it ahead of all three chained
    // systems.
    app.add_systems(eng::Update, tracer("e")).in_set(Phase::Early).before(Phase::Late);
    app.add_systems(eng::Update, tracer("free"));
    // "free" is unconstrained but registered after every chained system, so it goes last.
    EXPECT_EQ(one_frame(app), (std::vector<std::string>{"e", "c1", "c2", "c3", "free"}));
}

TEST(Schedule, CyclesAreReportedAndStillRun) {
    eng::App app;
    auto log = ecs_test::capture_log(app.world());
    app.init_resource<Trace>();
    app.add_systems(eng::Update, sys_x).after(sys_y);
    app.add_systems(eng::Update, sys_y).after(sys_x);
    // The two constraints contradict each other, so both systems fall back to registration order
    // and one warning reports the cycle.
    EXPECT_EQ(one_frame(app), (std::vector<std::string>{"x", "y"}));
    ASSERT_EQ(log->warnings.size(), 1u);
    EXPECT_NE(log->warnings[0].find("cycle"), std::string::npos);
}

TEST(Schedule, RunConditionsPerSystemAndPerSet) {
    eng::App app;
    app.init_resource<Trace>();
    struct Flags {
        bool a = false;
        bool set = true;
    };
    app.init_resource<Flags>();
    int set_checks = 0;
    app.add_systems(eng::Update, tracer("a")).run_if([](eng::World& w) {
        return w.resource<const Flags>().a;
    });
    app.add_systems(eng::Update, tracer("s1"), tracer("s2")).in_set(SetA{});
    app.configure_sets(eng::Update, SetA{}).run_if([&](eng::Res<Flags> f) {
        ++set_checks;
        return f->set;
    });
    EXPECT_EQ(one_frame(app), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(set_checks, 1) << "a set condition is evaluated once per run";
    // Flips both gates at once: "a" is now allowed and the set is closed, which skips s1 and s2
    // together.
    app.world().resource<Flags>() = Flags{true, false};
    EXPECT_EQ(one_frame(app), (std::vector<std::string>{"a"}));
}

TEST(Schedule, ThrowingSystemIsLoggedByNameAndTheFrameGoesOn) {
    eng::App app;
    auto log = ecs_test::capture_log(app.world());
    app.init_resource<Trace>();
    // The chain orders the three systems but does not make one depend on the success of another,
    // so "after" still runs once "explode" has thrown. The explicit name is what the log line
    // quotes.
    app.add_systems(eng::Update, tracer("before"),
                    eng::named([](eng::World&) { throw std::runtime_error("boom"); }, "explode"),
                    tracer("after"))
        .chain();
    EXPECT_EQ(one_frame(app), (std::vector<std::string>{"before", "after"}));
    ASSERT_EQ(log->warnings.size(), 1u);
    EXPECT_EQ(log->warnings[0], "system \"explode\" failed: boom");

    // Every frame fails; the log gets the first failure and then one line per 600.
    for (int i = 1; i < 1300; ++i) {
        app.update();
    }
    ASSERT_EQ(log->warnings.size(), 3u);
    EXPECT_EQ(log->warnings[1], "system \"explode\" failed: boom (600 failures so far)");
    EXPECT_EQ(log->warnings[2], "system \"explode\" failed: boom (1200 failures so far)");
}

TEST(Schedule, MissingResourceParameterFailsTheSystemOnly) {
    struct Absent {};
    eng::App app;
    auto log = ecs_test::capture_log(app.world());
    app.init_resource<Trace>();
    // The parameter cannot be supplied, so the lambda's body is never entered; the failure is
    // logged with the missing type's name, and the systems on both sides run as usual.
    app.add_systems(
        eng::Update, ENG_SYSTEM(sys_x), [](eng::Res<Absent>) { FAIL() << "must not run"; }, sys_y);
    EXPECT_EQ(one_frame(app), (std::vector<std::string>{"x", "y"}));
    ASSERT_EQ(log->warnings.size(), 1u);
    EXPECT_NE(log->warnings[0].find("Absent"), std::string::npos) << log->warnings[0];
    EXPECT_NE(log->warnings[0].find("does not exist"), std::string::npos);
}

// An optional resource parameter lets the system run either way and tells which.
TEST(Schedule, OptionalResourceParameterRunsWithAndWithoutIt) {
    struct Window {
        int height = 0;
    };
    eng::App app;
    auto log = ecs_test::capture_log(app.world());
    std::vector<int> seen;
    // The parameter tests false when the resource is absent, recorded here as -1, so the three
    // updates without, with and again without it give -1, 720, -1.
    app.add_systems(eng::Update, [&](eng::OptRes<Window> w) { seen.push_back(w ? w->height : -1); });
    app.update();
    app.insert_resource(Window{720});
    app.update();
    app.world().remove_resource<Window>();
    app.update();
    EXPECT_EQ(seen, (std::vector<int>{-1, 720, -1}));
    EXPECT_TRUE(log->warnings.empty());
}

// Local state belongs to one registered system; the same function added twice has two.
TEST(Schedule, LocalStateIsPerSystem) {
    eng::App app;
    std::vector<int> seen;
    // Both registrations write to the same vector but count separately from zero: the first update
    // appends 1, 1 and the second 2, 2. A shared counter would give 1, 2, 3, 4.
    auto counter = [&](eng::Local<int> n) { seen.push_back(++*n); };
    app.add_systems(eng::Update, counter);
    app.add_systems(eng::Update, counter);
    app.update();
    app.update();
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 2}));
}

TEST(Schedule, StartupRunsOnceBeforeTheFirstFrame) {
    eng::App app;
    app.init_resource<Trace>();
    // The registration order is mixed on purpose of the check below: the trace follows the
    // schedules, not the order of these calls, and the second frame has no startup entry.
    app.add_systems(eng::Startup, tracer("startup"));
    app.add_systems(eng::First, tracer("first"));
    app.add_systems(eng::Last, tracer("last"));
    app.add_systems(eng::PostUpdate, tracer("post"));
    app.add_systems(eng::Update, tracer("update"));
    app.add_systems(eng::PreUpdate, tracer("pre"));
    EXPECT_EQ(one_frame(app),
              (std::vector<std::string>{"startup", "first", "pre", "update", "post", "last"}));
    EXPECT_EQ(one_frame(app), (std::vector<std::string>{"first", "pre", "update", "post", "last"}));
}

TEST(Schedule, PluginsBuildOnceAndRunEndsOnExit) {
    // Both instances point at the same counter, so building each of them would leave it at 2; the
    // second plugin of the same type is skipped.
    struct CountingPlugin {
        int* builds;
        void build(eng::App& app) {
            ++*builds;
            app.add_systems(eng::Update, [](eng::MessageWriter<eng::AppExit> exit, eng::Local<int> frames) {
                // The local counter reaches 3 in the third frame, whose exit message ends the run
                // with code 7. No further frame starts, so the frame count stays at 3.
                if (++*frames == 3) {
                    exit.send(eng::AppExit{7});
                }
            });
        }
    };
    int builds = 0;
    eng::App app;
    app.add_plugins(CountingPlugin{&builds}, CountingPlugin{&builds});
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(app.run(), 7);
    EXPECT_EQ(app.world().resource<const eng::FrameCount>().value, 3u);
}

} // namespace

// While the timings resource exists every run of a system is counted under its schedule and
// name; a system that removes the figures mid-run ends the counting without harm.
TEST(Schedule, SystemTimingsCountEachRunByName) {
    eng::App app;
    app.init_resource<Trace>();
    bool drop = false;
    app.add_systems(eng::Update, eng::named(tracer("a"), "first"), eng::named(tracer("b"), "second"),
                    eng::named(
                        [&](eng::World& w) {
                            // The removal happens while this system's own run is being timed, so
                            // the timing code must cope with the resource being gone when the
                            // system returns.
                            if (drop)
                                w.remove_resource<eng::SystemTimings>();
                        },
                        "dropper"))
        .chain();
    app.update(); // not timed: nothing is recorded anywhere
    app.init_resource<eng::SystemTimings>();
    app.update();
    app.update();
    // Refers into the resource itself, so it must not be used after the final update below removes
    // it.
    const auto& timed = app.world().resource<const eng::SystemTimings>();
    std::vector<std::pair<std::string, std::uint64_t>> runs;
    for (const auto& e : timed.entries)
        if (e.schedule == "Update")
            runs.emplace_back(e.system, e.runs);
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, std::uint64_t>>{
                        {"first", 2}, {"second", 2}, {"dropper", 2}}));
    for (const auto& e : timed.by_cost())
        EXPECT_GE(e.total_ms, 0.0);
    drop = true;
    app.update();
    EXPECT_FALSE(app.world().has_resource<eng::SystemTimings>());
}
