/*
 * Drives an app through the states of a small enum and checks what each change triggers and when.
 * A request is only stored; the next frame applies it between PreUpdate and Update, running exit
 * systems before enter systems. The fixture's systems log their names to a trace resource, which
 * the tests compare frame by frame. Further tests cover run conditions, transition messages and
 * entities tied to a state.
 */
#include "eng/ecs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Screen { Menu, Play, Pause };

struct StateTrace {
    std::vector<std::string> order;
};

// Takes the name by value and keeps its own copy in the closure, so the system does not depend on
// the caller's string.
auto state_tracer(std::string name) {
    return [name](eng::World& w) { w.resource_mut<StateTrace>().silent().order.push_back(name); };
}

struct StateApp : ::testing::Test {
    eng::App app;
    void SetUp() override {
        app.init_resource<StateTrace>();
        app.init_state(Screen::Menu);
        // Pause gets no tracing systems here, so entering or leaving it adds nothing to the trace.
        app.add_systems(eng::OnEnter(Screen::Menu), state_tracer("enter menu"));
        app.add_systems(eng::OnExit(Screen::Menu), state_tracer("exit menu"));
        app.add_systems(eng::OnEnter(Screen::Play), state_tracer("enter play"), state_tracer("enter play 2"))
            .chain();
        app.add_systems(eng::OnExit(Screen::Play), state_tracer("exit play"));
        app.add_systems(eng::PreUpdate, state_tracer("pre"));
        app.add_systems(eng::Update, state_tracer("update"));
    }
    // Clears the trace, runs one update and returns a copy, so entries from earlier frames cannot
    // leak into a comparison.
    std::vector<std::string> frame() {
        app.world().resource<StateTrace>().order.clear();
        app.update();
        return app.world().resource<const StateTrace>().order;
    }
    void request(Screen s) { app.world().resource<eng::NextState<Screen>>().set(s); }
    Screen current() { return app.world().resource<const eng::State<Screen>>().current; }
};

TEST_F(StateApp, InitialStateEnteredInTheFirstFrame) {
    // The starting state is entered through the same transition step as later ones, hence after
    // "pre", but with nothing to exit.
    EXPECT_EQ(frame(), (std::vector<std::string>{"pre", "enter menu", "update"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"pre", "update"}));
}

TEST_F(StateApp, TransitionRunsExitThenEnterBetweenPreUpdateAndUpdate) {
    frame();
    request(Screen::Play);
    EXPECT_EQ(current(), Screen::Menu) << "applied only at the next transition";
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"pre", "exit menu", "enter play", "enter play 2", "update"}));
    EXPECT_EQ(current(), Screen::Play);
    EXPECT_EQ(frame(), (std::vector<std::string>{"pre", "update"})) << "a request is applied once";
}

TEST_F(StateApp, OnlyTheLastRequestOfAFrameCountsAndSameStateIsNoTransition) {
    frame();
    request(Screen::Pause);
    request(Screen::Play);
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"pre", "exit menu", "enter play", "enter play 2", "update"}));
    // Play is already current, so this request runs neither its exit nor its enter systems.
    request(Screen::Play);
    EXPECT_EQ(frame(), (std::vector<std::string>{"pre", "update"}));
}

TEST_F(StateApp, RunConditionsAndTransitionMessages) {
    int play_frames = 0;
    app.add_systems(eng::Update, [&] { ++play_frames; }).run_if(eng::in_state(Screen::Play));
    std::vector<std::pair<int, int>> transitions;
    app.add_systems(eng::Update, [&](eng::MessageReader<eng::StateTransitionEvent<Screen>> r) {
        r.each([&](const eng::StateTransitionEvent<Screen>& e) {
            // Writes a missing state as -1; Menu, Play and Pause are 0, 1 and 2. Entering the
            // initial state thus reads {-1, 0}, as it leaves no state.
            transitions.emplace_back(e.exited ? int(*e.exited) : -1, e.entered ? int(*e.entered) : -1);
        });
    });
    frame();
    request(Screen::Play);
    frame();
    frame();
    request(Screen::Pause);
    frame();
    // Transitions come before Update, so the frame that enters Play already counts and the one
    // that enters Pause no longer does: two in all.
    EXPECT_EQ(play_frames, 2);
    EXPECT_EQ(transitions, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 1}, {1, 2}}));
}

TEST_F(StateApp, StateScopedEntitiesDespawnedOnExitOrEnter) {
    eng::World& w = app.world();
    frame();
    eng::Entity menu_only = w.spawn(eng::DespawnOnExit<Screen>{Screen::Menu});
    eng::Entity menu_child = w.spawn();
    // The child carries no state marker of its own; it goes because despawning its parent takes
    // the subtree along.
    eng::set_parent(w, menu_child, menu_only);
    eng::Entity play_scoped = w.spawn(eng::DespawnOnExit<Screen>{Screen::Play});
    eng::Entity gone_on_pause = w.spawn(eng::DespawnOnEnter<Screen>{Screen::Pause});
    // OnExit systems still see the entities that leaving the state removes.
    bool seen_on_exit = false;
    app.add_systems(eng::OnExit(Screen::Menu),
                    [&](eng::World& world) { seen_on_exit = world.contains(menu_only); });

    request(Screen::Play);
    frame();
    EXPECT_TRUE(seen_on_exit);
    EXPECT_FALSE(w.contains(menu_only));
    EXPECT_FALSE(w.contains(menu_child)) << "with its descendants";
    // Created while Menu was current, it survives the switch because only leaving Play removes it.
    EXPECT_TRUE(w.contains(play_scoped));
    EXPECT_TRUE(w.contains(gone_on_pause));
    // One transition triggers both removals: leaving Play takes play_scoped, and entering Pause
    // takes gone_on_pause.
    request(Screen::Pause);
    frame();
    EXPECT_FALSE(w.contains(play_scoped));
    EXPECT_FALSE(w.contains(gone_on_pause));
}

// A request made by an OnEnter system is applied in the next frame, not in the same one.
TEST_F(StateApp, RequestsFromTransitionSystemsWaitForTheNextFrame) {
    app.add_systems(eng::OnEnter(Screen::Play),
                    [](eng::World& w) { w.resource<eng::NextState<Screen>>().set(Screen::Pause); });
    frame();
    request(Screen::Play);
    // Enters Play, whose enter system stores the request for Pause; the state stays Play until the
    // following frame applies it.
    frame();
    EXPECT_EQ(current(), Screen::Play);
    frame();
    EXPECT_EQ(current(), Screen::Pause);
}

} // namespace
