/*
 * Checks the first-battle tutorial in two layers. The rule functions are called directly with
 * tables of inputs, with no game running. The fixture then plays the first level in the assembled
 * game: a test performs an action or writes to a world resource, runs frames, and reads back the
 * Tutorial resource, the panel and the highlighted entities. A level has to be started before a
 * tower can be built or a step checked, and the loading flag and the saved tutorial_done decide
 * whether the panel may appear at all.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "eng/app/state.hpp"
#include "state/game_state.hpp"
#include "ui/theme.hpp"

#include "battle/main_camera.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ui/ui_components.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "state/battle_resources.hpp"
#include "state/dev_switches.hpp"
#include "state/field_guide.hpp"
#include "state/level_loading.hpp"
#include "state/selection.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/tutorial_driver.hpp"
#include "ui/tutorial_panel.hpp"
#include "ui/tutorial_steps.hpp"
#include "ui_test_app.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace ew {
namespace {

TEST(TutorialRules, ShowsOnlyOnAFreshFirstBattleWithNothingElseGoingOn) {
    // The values go in by position, so a new or moved field in TutorialGate silently changes their
    // meaning. This gate must be allowed to show, or the refusals in the table would prove
    // nothing.
    const TutorialGate fresh{false, 1, 0, true, false, false, false, false, false};
    EXPECT_TRUE(tutorial_may_show(fresh));
    struct Case {
        const char* name;
        void (*change)(TutorialGate&);
        bool shown;
    } cases[] = {
        {"done once", [](TutorialGate& g) { g.tutorial_done = true; }, false},
        {"two levels unlocked", [](TutorialGate& g) { g.unlocked_levels = 2; }, false},
        {"second level", [](TutorialGate& g) { g.level = 1; }, false},
        {"not in battle", [](TutorialGate& g) { g.in_battle = false; }, false},
        {"loading", [](TutorialGate& g) { g.loading = true; }, false},
        {"cinematic", [](TutorialGate& g) { g.cinematic = true; }, false},
        {"autopilot", [](TutorialGate& g) { g.autopilot = true; }, false},
        {"capturing", [](TutorialGate& g) { g.capture = true; }, false},
        {"capturing the tutorial", [](TutorialGate& g) { g.capture = g.capture_tutorial = true; }, true},
        {"tutorial switch alone", [](TutorialGate& g) { g.capture_tutorial = true; }, true},
        {"a save from before any level", [](TutorialGate& g) { g.unlocked_levels = 0; }, true},
    };
    for (const Case& c : cases) {
        // Each case starts from its own copy of the fresh gate, so one change can't leak into the
        // next case.
        TutorialGate g = fresh;
        c.change(g);
        EXPECT_EQ(tutorial_may_show(g), c.shown) << c.name;
    }
}

// The first flag outranks the second: with it set the start is step 4 whether or not the second is
// set. The second alone gives 3.
TEST(TutorialRules, StartStepFitsTheBattle) {
    EXPECT_EQ(tutorial_start_step(false, false), 0);
    EXPECT_EQ(tutorial_start_step(false, true), 3);
    EXPECT_EQ(tutorial_start_step(true, false), 4);
    EXPECT_EQ(tutorial_start_step(true, true), 4);
}

TEST(TutorialRules, StepTransitions) {
    // Starts from a default TutorialProgress and sets only what the case names, so the other
    // conditions stay at their defaults and can't cause the move.
    const auto with = [](void (*change)(TutorialProgress&)) {
        TutorialProgress p;
        change(p);
        return p;
    };
    // The time limits are strict: 9.0 stays on step 0 and 9.01 leaves it, and likewise with 4 s
    // and 10 s. A finished tower beats a chosen one, so step 1 goes straight to 3 when both are
    // set. On step 4 the timer counts only with a tower selected, which is why 60 s unselected
    // changes nothing. The wave number counts from zero, so the third wave is 2.
    struct Case {
        const char* name;
        std::uint8_t from;
        TutorialProgress p;
        std::uint8_t to;
    } cases[] = {
        {"0 waits", 0, with([](TutorialProgress& p) { p.timer = 9.0f; }), 0},
        {"0 after 9 s", 0, with([](TutorialProgress& p) { p.timer = 9.01f; }), 1},
        {"0 camera moved", 0, with([](TutorialProgress& p) { p.camera_moved = true; }), 1},
        {"1 build chosen", 1, with([](TutorialProgress& p) { p.build_chosen = true; }), 2},
        {"1 tower built", 1, with([](TutorialProgress& p) { p.has_tower = p.build_chosen = true; }), 3},
        {"2 un-chosen", 2, with([](TutorialProgress&) {}), 1},
        {"2 still chosen", 2, with([](TutorialProgress& p) { p.build_chosen = true; }), 2},
        {"2 tower built", 2, with([](TutorialProgress& p) { p.has_tower = true; }), 3},
        {"3 waits", 3, with([](TutorialProgress& p) { p.has_tower = true; }), 3},
        {"3 wave started", 3, with([](TutorialProgress& p) { p.first_wave_started = true; }), 4},
        {"4 upgraded", 4, with([](TutorialProgress& p) { p.tower_upgraded = true; }), 5},
        {"4 selected 4 s", 4, with([](TutorialProgress& p) { p.tower_selected = true, p.timer = 4.0f; }), 4},
        {"4 selected past 4 s", 4,
         with([](TutorialProgress& p) { p.tower_selected = true, p.timer = 4.01f; }), 5},
        {"4 long wait unselected", 4, with([](TutorialProgress& p) { p.timer = 60.0f; }), 4},
        {"4 second wave", 4, with([](TutorialProgress& p) { p.wave = 1; }), 4},
        {"4 third wave", 4, with([](TutorialProgress& p) { p.wave = 2; }), 5},
        {"5 waits 10 s", 5, with([](TutorialProgress& p) { p.timer = 10.0f; }), 5},
        {"5 ends after 10 s", 5, with([](TutorialProgress& p) { p.timer = 10.01f; }), tutorial_hidden},
        {"5 guide opened", 5, with([](TutorialProgress& p) { p.guide_open = true; }), tutorial_hidden},
    };
    for (const Case& c : cases)
        EXPECT_EQ(next_tutorial_step(c.from, c.p), c.to) << c.name;
}

TEST(TutorialRules, CameraMovedAndThePulse) {
    const CameraReference ref{{1.0f, 0.0f, 1.0f}, 28.0f};
    EXPECT_FALSE(camera_moved({{2.5f, 0.0f, 1.0f}, 28.0f}, ref)) << "exactly 1.5 is not moved";
    EXPECT_TRUE(camera_moved({{2.51f, 0.0f, 1.0f}, 28.0f}, ref));
    // The focus moves by 1.1 on each of two axes. Neither reaches 1.5 alone, but the distance is
    // about 1.56, so a test per axis would miss it.
    EXPECT_TRUE(camera_moved({{2.1f, 0.0f, 2.1f}, 28.0f}, ref)) << "straight-line distance";
    // The second value has a limit of its own: from 28 to 30 is a change of 2 and doesn't count,
    // while down to 25.9 is 2.1 and does.
    EXPECT_FALSE(camera_moved({{1.0f, 0.0f, 1.0f}, 30.0f}, ref));
    EXPECT_TRUE(camera_moved({{1.0f, 0.0f, 1.0f}, 25.9f}, ref));
    // acos(-1) is pi. The alpha rises from 0.45 to 1 at pi / 8 and is back at 0.45 at pi / 4, so
    // one pulse lasts about 0.785 and never fades out at these points.
    EXPECT_FLOAT_EQ(tutorial_pulse_alpha(0.0), 0.45f);
    EXPECT_FLOAT_EQ(tutorial_pulse_alpha(std::acos(-1.0) / 8.0), 1.0f);
    EXPECT_FLOAT_EQ(tutorial_pulse_alpha(std::acos(-1.0) / 4.0), 0.45f);
}

// The shipped first level on a fresh save, with the tutorial allowed in capture mode.
struct TutorialBattle : ::testing::Test {
    // The member ui is built before this body runs, so the game has already been assembled and has
    // run its first frames when the variable is set. Moving the read of the switch to start-up
    // would break these tests.
    TutorialBattle() { ::setenv("EW_CAPTURE_TUTORIAL", "", 1); }
    // The environment belongs to the whole process, so the variable is taken away again for the
    // tests that follow.
    ~TutorialBattle() override { ::unsetenv("EW_CAPTURE_TUTORIAL"); }
    ui_test::UiTestApp ui;
    eng::World& world() { return ui.world(); }
    const Tutorial& tutorial() { return world().resource<const Tutorial>(); }
    std::size_t panels() { return world().query<eng::Entity, eng::With<TutorialPanel>>().count(); }
    std::vector<eng::Entity> highlighted() {
        return world().query<eng::Entity, eng::With<TutorialHighlight>>().entities();
    }
    // Gives an empty string when there is no panel; with several matching texts the last one
    // visited would win.
    std::string panel_text() {
        std::string out;
        world().query<const eng::ui::Text, eng::With<TutorialText>>().each(
            [&](const eng::ui::Text& t) { out = t.value; });
        return out;
    }
    // The three frames let the request to play the level take effect before settle_load replaces
    // the loading state; settling comes last so that the tutorial's gate finds nothing loading.
    void start_level() {
        ui.perform(UiAction::PlayLevel{0});
        ui.frames(3);
        ui.settle_load();
    }
    // Tries cell after cell because a buildable cell can still have its command refused. The
    // command goes straight to the battle, so the tower selected in the interface is neither
    // needed nor changed. FAIL ends only this helper, not the test that called it.
    void build_a_tower() {
        auto& battle = world().resource<SimResource>();
        for (std::uint64_t x = 0; x < battle.grid.width; ++x)
            for (std::uint64_t y = 0; y < battle.grid.depth; ++y)
                if (battle.grid.is_buildable({x, y}) &&
                    battle.apply_command(sim::SimCommand{sim::SimCommand::Build{0, {x, y}}}).kind !=
                        sim::CommandResult::Kind::Refused)
                    return;
        FAIL() << "no cell to build on";
    }
};

TEST_F(TutorialBattle, WalksThroughItsStepsAndEndsOnce) {
    start_level();
    ASSERT_EQ(panels(), 1u);
    EXPECT_EQ(tutorial().step, 0);
    EXPECT_EQ(panel_text(), tutorial_step_text(0));
    EXPECT_TRUE(highlighted().empty());

    // Panning the camera moves on to choosing a tower: the first tower's card is highlighted.
    world().resource<Tutorial>().timer = 1.0f; // past the 0.6 s the camera may take to settle
    // A shift of 2 is past the 1.5 that counts as a camera move.
    world().query<MainCamera>().each([](MainCamera& c) { c.focus.x += 2.0f; });
    ui.frames(1);
    EXPECT_EQ(tutorial().step, 1);
    EXPECT_EQ(panel_text(), tutorial_step_text(1));
    const auto card = highlighted();
    ASSERT_EQ(card.size(), 1u);
    const std::string first = world().resource<const SimResource>().config->towers.front().id;
    EXPECT_EQ(world().get<BuildCard>(card[0])->id, first);
    // The pulse doesn't drop below 0.45, so 0.4 is a bound that holds wherever in its cycle these
    // frames land.
    ui.frames(3);
    EXPECT_GT(world().get<eng::ui::Outline>(card[0])->color.a, 0.4f) << "the pulse owns the card's outline";

    // Choosing and un-choosing the tower goes to step 2 and back.
    world().resource<SelectedBuild>().tower = first;
    ui.frames(1);
    EXPECT_EQ(tutorial().step, 2);
    EXPECT_TRUE(highlighted().empty());
    // Losing the highlight must also clear the outline; otherwise the card would keep the last
    // alpha of the pulse.
    EXPECT_EQ(world().get<eng::ui::Outline>(card[0])->color.a, 0.0f);
    world().resource<SelectedBuild>().tower.reset();
    ui.frames(1);
    EXPECT_EQ(tutorial().step, 1);

    // A tower built: the start-wave button is highlighted, the card no longer.
    build_a_tower();
    // The build choice was reset just before, so this goes from step 1 directly to 3, without
    // passing through 2.
    ui.frames(1);
    EXPECT_EQ(tutorial().step, 3);
    const auto start = highlighted();
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(world().has<StartWaveButton>(start[0]));
    EXPECT_FALSE(world().has<TutorialHighlight>(card[0]));

    ui.perform(UiAction::StartWave{});
    ui.frames(2);
    EXPECT_EQ(tutorial().step, 4);

    ui.perform(UiAction::Pause{});
    ui.frames(1);
    const float before = tutorial().timer;
    ui.frames(30);
    // An exact comparison is right here: a paused timer must gain nothing over the 30 frames, not
    // just little.
    EXPECT_EQ(tutorial().timer, before) << "paused, the step timer stands still";
    EXPECT_EQ(panels(), 1u) << "the panel stays while paused";
    ui.perform(UiAction::Resume{});

    // The third wave begun (the headless game keeps no tower models whose stage could show an
    // upgrade; that rule is in the table above).
    world().resource<SimResource>().wave = 2;
    ui.frames(1);
    EXPECT_EQ(tutorial().step, 5);

    world().resource<FieldGuide>().open = true;
    ui.frames(1);
    EXPECT_EQ(tutorial().step, tutorial_hidden);
    EXPECT_EQ(panels(), 0u);
    EXPECT_TRUE(world().resource<const SaveData>().tutorial_done);
    // With the guide closed again and the battle still running, the saved tutorial_done is what
    // keeps the panel from coming back.
    world().resource<FieldGuide>().open = false;
    ui.frames(2);
    EXPECT_EQ(panels(), 0u) << "finished for good";
}

TEST_F(TutorialBattle, SkipHidesItAndARestartStartsWhereTheBattleIs) {
    start_level();
    ASSERT_EQ(panels(), 1u);
    build_a_tower();
    // A restart hides it while the level loads; it comes back at the step the battle fits.
    world().resource<LevelLoading>().active = true;
    ui.frames(1);
    EXPECT_EQ(panels(), 0u);
    EXPECT_EQ(tutorial().step, tutorial_hidden);
    world().resource<LevelLoading>().active = false;
    ui.frames(1);
    EXPECT_EQ(tutorial().step, 3) << "a tower stands: the next thing is the wave";

    ui.perform(UiAction::SkipTutorial{});
    ui.frames(1);
    EXPECT_EQ(panels(), 0u);
    EXPECT_TRUE(world().resource<const SaveData>().tutorial_done);
}

// The ground's build lets go of the loading flag and the warm-up takes it again in the same
// frame: the tutorial, which runs after both, never sees the gap.
TEST_F(TutorialBattle, NoFrameBetweenTheGroundAndTheWarmUpStartsIt) {
    start_level();
    remove_tutorial_panel(world());
    world().resource<Tutorial>() = Tutorial{};
    // Recreates the moment when the flag has just been let go. The panel and the step were cleared
    // first, so whatever is found after the frame was made by that frame.
    world().resource<LevelLoading>() = LevelLoading{0, 0.92f, false, std::nullopt};
    world().insert_resource(terrain::TerrainShape{});
    ui.frames(1);
    // The flag must be taken again within the single frame. If the tutorial ran earlier in it, the
    // panel count and the step below would show that it had started.
    EXPECT_TRUE(world().resource<const LevelLoading>().active);
    EXPECT_EQ(panels(), 0u);
    EXPECT_EQ(tutorial().step, tutorial_hidden);
}

} // namespace
} // namespace ew
