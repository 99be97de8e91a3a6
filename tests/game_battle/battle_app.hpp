#pragma once
// A headless app with the battle runtime's resources and the game state machine, on a manual
// clock, for driving the battle systems frame by frame.

#include <chrono>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battle_registration.hpp"
#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/input/input_state.hpp"
#include "eng/time/time.hpp"
#include "ew_sim/fixtures.hpp"
#include "state/battle_resources.hpp"
#include "state/selection.hpp"

namespace ew::testing {

// One frame of real time, a little over 1/60 s so every frame at speed 1 takes one fixed step
// whatever the rounding of the step length.
inline constexpr eng::Duration frame_time{16'700'000};

// The straight 10 x 8 board of the rules tests with two tower kinds ("arbalest" for 100 gold,
// "catapult" for 300; 150 gold to start) and one wave of forty grunts, 0.05 s apart, so that
// enemies spawn, walk, get shot and leak over many frames.
inline sim::GameConfig battle_config() {
    sim::GameConfig c = sim::testing::basic_config();
    c.towers.push_back(sim::testing::make_tower("catapult", 300));
    c.levels[0].waves = {sim::testing::wave_of({sim::testing::group("grunt", 40, 0.05f)})};
    return c;
}

inline sim::Sim battle_sim(sim::GameConfig config = battle_config()) {
    return sim::testing::make_sim(std::move(config));
}

// An empty board of a size, for the geometry rules.
inline MapGrid board(std::uint64_t width, std::uint64_t depth, float cell) {
    MapGrid b;
    b.width = width;
    b.depth = depth;
    b.cell_size = cell;
    return b;
}

struct BattleApp {
    eng::App app;

    explicit BattleApp(sim::Sim battle) {
        app.add_plugins(eng::CorePlugins{});
        app.world().insert_resource(eng::TimeSource::manual(frame_time));
        app.init_state(GameState::MainMenu);
        app.insert_resource<SimResource>(std::move(battle));
        app.insert_resource(BattleCounters{});
        app.insert_resource(WaveStatus{});
        app.insert_resource(LevelState{});
        app.insert_resource(MapGrid{});
        add_sound_requests(app);
        add_victory_sound(app);
        add_defeat_sound(app);
        app.add_plugins(SimBridgePlugin{});
    }

    eng::World& world() { return app.world(); }
    sim::Sim& battle() { return world().resource<SimResource>(); }

    // Enters a state through the state machine, as the menus do.
    // (The first frame enters the initial state, so a request made before it needs a second.)
    void enter(GameState target) {
        world().resource<eng::NextState<GameState>>().set(target);
        for (int i = 0; i < 3 && state() != target; ++i)
            app.update();
    }
    GameState state() const { return app.world().resource<const eng::State<GameState>>().current; }
};

} // namespace ew::testing
