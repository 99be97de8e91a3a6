/*
 * Assembles the whole game from a fixture config and save, then checks the resources it starts
 * with and the first frames it runs. The fixture builds the start-up data, sets the environment,
 * adds the default facilities and only then assembles the game, so each test begins with a ready
 * app that has not yet updated. Tests either read resources straight away or call update to let
 * the systems act. A separate test looks at the table of assembly steps without building an app.
 */
#include "shell/app_assembly.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "shell/assembly_steps.hpp"
#include "state/battle_resources.hpp"
#include "state/dev_switches.hpp"
#include "state/fps_display.hpp"
#include "state/frame_events.hpp"
#include "state/game_speed.hpp"
#include "state/game_state.hpp"
#include "state/hit_stop.hpp"
#include "state/selection.hpp"

namespace {

const std::string fixture_config = std::string(EW_SOURCE_DIR) + "/tests/game_shell/fixtures/config.json";

// Start-up's values from the fixture, with a save at hard difficulty and one Codex rank.
ew::StartupData fixture_startup() {
    ew::StartupData data;
    data.config = ew::load_game_config(fixture_config).value();
    // The save has to be filled in before build_first_battle reads it. The difficulty set here is
    // the one the tests later find in both the battle and the level state.
    data.save.difficulty = 2;
    data.save.codex = {0, 1};
    data.save.settings.sfx_volume = 0.5f;
    data.first = ew::build_first_battle(data.config, data.save).value();
    return data;
}

// The assembled game without a window.
class AssembledGame : public ::testing::Test {
protected:
    eng::App app;
    ew::StartupData startup = fixture_startup();
    // Keeps the pointer to the config as loaded, for identity checks later. Members are
    // initialised in declaration order, so this must stay below startup.
    std::shared_ptr<const ew::sim::GameConfig> loaded = startup.config;

    void SetUp() override {
        ::unsetenv("EW_TRAILER");
        ::setenv("EW_CAPTURE_DIR", "", 1); // never touch a real save folder
        // The asset folder is given from the source tree, so the tests do not depend on the folder
        // they are started from.
        ew::add_default_facilities(app,
                                   ew::FacilityOptions{{}, std::string(EW_SOURCE_DIR) + "/assets", false});
        ew::assemble_game(app, startup);
    }
    // Runs even when a test stops at a failed assertion, so a trailer variable set halfway through
    // cannot leak into later tests in the same process.
    void TearDown() override {
        ::unsetenv("EW_TRAILER");
        ::unsetenv("EW_CAPTURE_DIR");
    }
    template <class T>
    const T& res() {
        return app.world().resource<const T>();
    }
};

TEST_F(AssembledGame, FirstFrameShowsTheMenuWithTheFirstBattleBuilt) {
    app.update();
    EXPECT_EQ(res<eng::State<ew::GameState>>().current, ew::GameState::MainMenu);
    const ew::sim::Sim& battle = res<ew::SimResource>();
    EXPECT_EQ(battle.level, 0u);
    EXPECT_EQ(battle.difficulty, 2);
    // These are shared pointers, so this demands the very same tuned object, not one with equal
    // contents.
    EXPECT_EQ(battle.config, startup.first.tuned_config);
    EXPECT_EQ(battle.outcome, ew::sim::BattleOutcome::Running);
}

TEST_F(AssembledGame, ResourcesStartFromStartUpsValues) {
    // No update has run yet, so the values seen here come from assembly alone and not from any
    // system.
    const ew::sim::Sim& battle = res<ew::SimResource>();
    EXPECT_EQ(res<ew::ConfigResource>().config, loaded); // the loaded one, not the tuned copy
    EXPECT_NE(res<ew::ConfigResource>().config, battle.config);
    EXPECT_EQ(res<ew::GameSettings>(), startup.save.settings);
    EXPECT_EQ(res<ew::SaveData>(), startup.save);
    EXPECT_EQ(res<ew::BattleCounters>(),
              (ew::BattleCounters{battle.lives, battle.max_lives, battle.gold, 0}));
    const ew::LevelState& level = res<ew::LevelState>();
    EXPECT_EQ(level.level, 0u);
    EXPECT_FALSE(level.gauntlet.has_value());
    EXPECT_EQ(level.difficulty, 2);
    EXPECT_EQ(level.challenge, ew::sim::ChallengeKind::None);
    EXPECT_EQ(level.codex, startup.save.codex);
    EXPECT_EQ(res<ew::WaveStatus>(), ew::WaveStatus{});
    EXPECT_EQ(res<ew::GameSpeed>().value, 1.0f);
    EXPECT_EQ(res<ew::FpsDisplay>().fps, 60.0f);
    EXPECT_FALSE(res<ew::SelectedBuild>().tower.has_value());
    EXPECT_FALSE(res<ew::SelectedEntity>().entity.has_value());
    EXPECT_FALSE(res<ew::HoverCell>().cell.has_value());
    EXPECT_FALSE(res<ew::GodMode>().on);
    EXPECT_FALSE(res<ew::Autopilot>().enabled);
    EXPECT_EQ(res<ew::HitStop>().remaining, 0.0f);
}

// The variable changes between updates of one assembled app, so it has to be looked up while
// frames run; a value remembered from assembly would fail one half of the test.
TEST_F(AssembledGame, HitStopsRunOnlyWithoutTrailerMode) {
    app.update();
    const ew::sim::SimEvent leak{ew::sim::SimEvent::EnemyLeaked{1, 1}};
    // The battle hands its events to the frame; a leak pending in it reaches the hit-stops.
    app.world().resource<ew::SimResource>().events = {leak};
    ::setenv("EW_TRAILER", "", 1);
    app.update();
    EXPECT_EQ(res<ew::HitStop>().remaining, 0.0f);
    EXPECT_EQ(res<eng::VirtualTime>().relative_speed(), 1.0);
    ::unsetenv("EW_TRAILER");
    // The event has to be planted again, because the earlier update already handed the first one
    // on to its frame.
    app.world().resource<ew::SimResource>().events = {leak};
    app.update();
    EXPECT_TRUE(res<ew::HitStop>().active);
    // An active hit-stop slows virtual time to a quarter instead of halting it; the frame in
    // trailer mode above stayed at full speed.
    EXPECT_EQ(res<eng::VirtualTime>().relative_speed(), 0.25);
}

TEST(AssemblySteps, EveryStepHasItsOwnId) {
    std::set<std::string_view> ids;
    for (const ew::AssemblyStep& step : ew::assembly_steps())
        EXPECT_TRUE(ids.insert(step.id).second) << step.id;
    // The rows this game relies on already: the plugins and resources of the shell, and its
    // systems.
    for (std::string_view id : {"P2", "P4", "P6", "P7", "G0", "R1", "R4", "R13", "C8", "U39", "U40"}) {
        bool found = false;
        // A row counts only if it also has a function to run, so an id listed with a null add is
        // reported as not found.
        for (const ew::AssemblyStep& step : ew::assembly_steps())
            found = found || (step.id == id && step.add != nullptr);
        EXPECT_TRUE(found) << id;
    }
}

} // namespace
