// The intro, the showcase and the focus-loss pause in the assembled game, driven headless with
// injected input and focus messages.

#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/camera_orbit.hpp"
#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "eng/input/input_state.hpp"
#include "eng/time/time.hpp"
#include "eng/ui/ui_components.hpp"
#include "eng/window/window_event.hpp"
#include "eng/window/window_plugin.hpp"
#include "state/battle_resources.hpp"
#include "state/cinematics.hpp"
#include "state/level_loading.hpp"
#include "ui/theme.hpp"
#include "ui/tutorial_panel.hpp"
#include "ui_test_app.hpp"
#include "visuals/cinematics/intro_flight.hpp"

namespace ew {
namespace {

// Sets an environment variable for the life of a test.
struct EnvVar {
    const char* name;
    // The value is empty because these switches count by being present, not by what they hold. The
    // last argument lets setenv replace a value that is already there. The destructor removes the
    // variable instead of putting an earlier value back, and it also runs when a failed ASSERT
    // leaves the test early.
    explicit EnvVar(const char* n) : name(n) { ::setenv(name, "", 1); }
    ~EnvVar() { ::unsetenv(name); }
};

// Gives each test its own game, built from the save passed in. A derived fixture can pass another
// save to start from a different point of progress.
struct Cinema : ::testing::Test {
    explicit Cinema(SaveData save = fresh_but_tutored()) : ui(std::move(save)) {}
    // The finished tutorial keeps its panel out of these tests, and three unlocked levels cover
    // indices 0 to 2, of which the tests play 1 and 2.
    static SaveData fresh_but_tutored() {
        SaveData s;
        s.tutorial_done = true;
        s.unlocked_levels = 3;
        return s;
    }
    ui_test::UiTestApp ui;
    eng::World& world() { return ui.world(); }
    const Cinematics& cinematics() { return world().resource<const Cinematics>(); }
    // Returns a copy, so a test can hold on to it and compare it with the camera of a later frame.
    // With no camera in the world it is a default MainCamera.
    MainCamera camera() {
        MainCamera out;
        world().query<const MainCamera>().each([&](const MainCamera& c) { out = c; });
        return out;
    }
    std::size_t title_lines() { return world().query<eng::Entity, eng::With<IntroTitle>>().count(); }

    void settle_load() { ui.settle_load(); }
    // The three frames let the request take hold before the wait for the load begins. Without them
    // the wait could look at the level that is still in place.
    void play(std::uint64_t level) {
        ui.perform(UiAction::PlayLevel{level});
        ui.frames(3);
        settle_load();
    }
    // The headless game has no input plugin: the press is put straight into the input state
    // for one frame.
    void press_middle_button() {
        // Starts from a blank state so that nothing but the middle button is down. Blanking it
        // again after one frame keeps the press from counting in later frames.
        world().insert_resource(eng::InputState{});
        world().resource<eng::InputState>().mouse_buttons.press(eng::MouseButton::Middle);
        ui.frames(1);
        world().resource<eng::InputState>() = eng::InputState{};
    }
    // Worked out from the current MapGrid on each call, so after a change of level the camera is
    // compared with the new board.
    MainCamera framing() { return board_framing(world().resource<const MapGrid>()); }
    // Compares with EXPECT_EQ, not a tolerance: a flight has to finish by taking the framing
    // itself, and a blend that only comes close to it fails here.
    void expect_framed(const char* why) {
        const MainCamera c = camera();
        const MainCamera f = framing();
        EXPECT_EQ(c.distance, f.distance) << why;
        EXPECT_EQ(c.pitch, 0.9f) << why;
        EXPECT_EQ(c.yaw, 0.0f) << why;
        EXPECT_EQ(c.focus, glm::vec3(0.0f)) << why;
    }
};

TEST_F(Cinema, ANewLevelPlaysItsIntroUntilAPressThenFramesTheBoard) {
    // Needed because the test game counts as recording, which refuses intros unless this switch is
    // present. It has to be set before the level is played.
    EnvVar intro("EW_CAPTURE_INTRO");
    play(1);
    ASSERT_TRUE(cinematics().camera_path.has_value());
    EXPECT_EQ(cinematics().intro_level, std::optional<std::uint64_t>(1));
    ASSERT_EQ(title_lines(), 2u);
    std::vector<std::string> lines;
    world().query<const eng::ui::Text, eng::With<IntroTitle>>().each(
        [&](const eng::ui::Text& t) { lines.push_back(t.value); });
    // The first text found must be the level number and the second the name, so the order in which
    // the card's lines are visited matters here.
    const auto want = intro_title_lines(*world().resource<const ConfigResource>().config, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{want.first, want.second}));
    // The flight holds a distance of 6.5 in its first half, while the framing of even a small
    // board is 24 * 0.72 = 17.28, so 10 tells the two apart.
    EXPECT_LT(camera().distance, 10.0f) << "low over the path";

    // The card fades in on the game clock.
    world().resource<Cinematics>().elapsed = 1.5f;
    // The fade-in is over at 1.0 s and the fade-out starts at 3.6 s, so one more frame after 1.5 s
    // still lands where alpha is exactly 1.
    ui.frames(1);
    world().query<const eng::ui::TextColor, eng::With<IntroTitle>>().each(
        [](const eng::ui::TextColor& c) { EXPECT_EQ(c.color.a, 1.0f); });

    press_middle_button();
    EXPECT_FALSE(cinematics().camera_path.has_value());
    EXPECT_EQ(title_lines(), 0u);
    expect_framed("a press ends the intro in the exact framing");

    // Restarting the same level frames it at once; another level flies again.
    world().query<MainCamera>().each([](MainCamera& c) { c.distance = 33.0f; });
    // The camera has just been pulled to a distance of 33, so the framing check below passes only
    // if the restart really sets the camera again.
    ui.perform(UiAction::RestartLevel{});
    ui.frames(3);
    settle_load();
    EXPECT_FALSE(cinematics().camera_path.has_value());
    // The request is used up even when no flight follows. Left standing, it could start an intro
    // later.
    EXPECT_FALSE(cinematics().intro_requested);
    expect_framed("a restart");
    play(2);
    EXPECT_TRUE(cinematics().camera_path.has_value());
}

TEST_F(Cinema, TheIntroEndsByItselfAfterSixAndAHalfSeconds) {
    EnvVar intro("EW_CAPTURE_INTRO");
    play(1);
    ASSERT_TRUE(cinematics().camera_path.has_value());
    // Moves the clock straight to the end, so the next frame finishes the flight without running
    // hundreds of frames.
    world().resource<Cinematics>().elapsed = intro_seconds;
    ui.frames(1);
    EXPECT_FALSE(cinematics().camera_path.has_value());
    expect_framed("the flight's end");
}

TEST_F(Cinema, RecordingWithoutTheIntroSwitchOrAWaveUnderWayFramesAtOnce) {
    play(1); // recording (the test game sets EW_CAPTURE_DIR), no EW_CAPTURE_INTRO
    EXPECT_FALSE(cinematics().camera_path.has_value());
    // A refused intro is not remembered as flown.
    EXPECT_EQ(cinematics().intro_level, std::nullopt);
    expect_framed("recording");

    EnvVar intro("EW_CAPTURE_INTRO");
    // The steps of play() are spelled out because the wave has to be marked as started between the
    // request and the end of the load, where the intro is decided. The intro switch is on by now,
    // so only the wave can be what refuses it.
    ui.perform(UiAction::PlayLevel{2});
    ui.frames(3);
    world().resource<SimResource>().wave_started = true;
    settle_load();
    EXPECT_FALSE(cinematics().camera_path.has_value());
    expect_framed("a wave already started");
}

TEST_F(Cinema, WithoutTheUiFontsTheIntroStillFliesAndFrames) {
    EnvVar intro("EW_CAPTURE_INTRO");
    // Has to go before the level is played, since the card is made when the flight starts.
    world().remove_resource<UiAssets>();
    play(1);
    ASSERT_TRUE(cinematics().camera_path.has_value());
    EXPECT_EQ(title_lines(), 0u);
    world().resource<Cinematics>().elapsed = intro_seconds;
    ui.frames(1);
    expect_framed("the end of a flight without a card");
}

TEST_F(Cinema, TheMenuShowcaseBuildsOnceAndEasesTheCamera) {
    settle_load(); // the first level behind the menu
    const auto& battle = world().resource<const SimResource>();
    ASSERT_FALSE(battle.towers.empty());
    EXPECT_LE(battle.towers.size(), 6u);
    const auto& entities = world().resource<const SimEntities>();
    for (const sim::SimTower& t : battle.towers)
        EXPECT_TRUE(entities.towers.contains(t.id)) << t.id;
    EXPECT_FALSE(cinematics().showcase_requested);
    EXPECT_FALSE(cinematics().intro_requested);
    EXPECT_TRUE(world().resource<const SaveData>().discovered_synergies.empty())
        << "towers for show discover nothing for the player";
    // Copied as a number, because the battle reference would show later changes and the comparison
    // would prove nothing.
    const std::size_t built = battle.towers.size();
    ui.frames(5);
    EXPECT_EQ(world().resource<const SimResource>().towers.size(), built) << "built once";

    // The intro's memory is forgotten in the menu, so the level played next counts as new.
    world().resource<Cinematics>().intro_level = 0;
    world().resource<Cinematics>().intro_requested = true;
    const MainCamera before = camera();
    // Both fields were set by hand to what a played level could leave behind; one frame in the
    // menu has to clear them.
    ui.frames(1);
    EXPECT_EQ(cinematics().intro_level, std::nullopt);
    EXPECT_FALSE(cinematics().intro_requested);
    // The distance to the target of 13 may not grow. The small margin lets a camera that has
    // already settled pass.
    EXPECT_LT(std::abs(camera().distance - 13.0f), std::abs(before.distance - 13.0f) + 1e-6f);
}

TEST_F(Cinema, AShowcaseRequestWaitsWhileTheBattleHasTowers) {
    settle_load();
    const std::size_t built = world().resource<const SimResource>().towers.size();
    ASSERT_GT(built, 0u);
    // The request must stay pending: dropping it would lose the showcase, and serving it would put
    // a second set of towers among the first.
    world().resource<Cinematics>().showcase_requested = true;
    ui.frames(3);
    EXPECT_TRUE(cinematics().showcase_requested);
    EXPECT_EQ(world().resource<const SimResource>().towers.size(), built);
}

TEST_F(Cinema, LosingFocusInPlayPauses) {
    play(1);
    // Only a change from focused to unfocused counts, so focus is first gained in a frame of its
    // own.
    const auto lose_focus = [&] {
        world().send(eng::WindowFocused{true});
        ui.frames(1);
        world().send(eng::WindowFocused{false});
        ui.frames(2); // the requested state is entered in the frame after
    };
    // Recording (the test game sets EW_CAPTURE_DIR): the loss is ignored.
    lose_focus();
    EXPECT_EQ(world().resource<const eng::State<GameState>>().current, GameState::Gameplay);
    EXPECT_FALSE(world().resource<const eng::VirtualTime>().is_paused());

    // Recording goes on, but with this switch present a focus loss pauses again.
    EnvVar desktop("EW_CAPTURE_DESKTOP");
    lose_focus();
    EXPECT_EQ(world().resource<const eng::State<GameState>>().current, GameState::Paused);
    EXPECT_TRUE(world().resource<const eng::VirtualTime>().is_paused());

    // Regaining focus resumes nothing; losing it again while paused changes nothing.
    world().send(eng::WindowFocused{true});
    ui.frames(2);
    EXPECT_EQ(world().resource<const eng::State<GameState>>().current, GameState::Paused);
    lose_focus();
    EXPECT_EQ(world().resource<const eng::State<GameState>>().current, GameState::Paused);
}

TEST_F(Cinema, TheWindowsOwnFocusFlagCountsWithoutMessages) {
    EnvVar desktop("EW_CAPTURE_DESKTOP");
    play(1);
    eng::PrimaryWindow window;
    window.focused = true;
    // No focus message is sent in this test. The window spends one frame focused so that clearing
    // the flag afterwards is a change and not merely the first value seen.
    world().insert_resource(window);
    ui.frames(1);
    world().resource<eng::PrimaryWindow>().focused = false;
    ui.frames(2);
    EXPECT_EQ(world().resource<const eng::State<GameState>>().current, GameState::Paused);
}

TEST_F(Cinema, LosingFocusInTheMenusChangesNothing) {
    // Lifts the recording exception, so the menu state alone has to be what prevents the pause.
    EnvVar desktop("EW_CAPTURE_DESKTOP");
    world().send(eng::WindowFocused{true});
    ui.frames(1);
    world().send(eng::WindowFocused{false});
    ui.frames(2);
    EXPECT_EQ(world().resource<const eng::State<GameState>>().current, GameState::MainMenu);
    EXPECT_FALSE(world().resource<const eng::VirtualTime>().is_paused());
}

// A fresh save's first battle: the tutorial waits for the intro and never shows in the frame the
// load ends, before the intro has been decided.
struct FirstBattleIntro : Cinema {
    // A default save has no finished tutorial, unlike the one Cinema uses.
    FirstBattleIntro() : Cinema(SaveData{}) {}
};

TEST_F(FirstBattleIntro, TheTutorialWaitsForTheIntro) {
    EnvVar intro("EW_CAPTURE_INTRO");
    EnvVar tutorial("EW_CAPTURE_TUTORIAL");
    ui.perform(UiAction::PlayLevel{0});
    ui.frames(3);
    const auto panels = [&] { return world().query<eng::Entity, eng::With<TutorialPanel>>().count(); };
    // The callback both checks and decides when to stop: it returns true once the flight exists,
    // so the wait ends there and any panel seen on the way fails the test.
    ui.settle_load([&] {
        EXPECT_EQ(panels(), 0u) << "no tutorial before the intro is decided";
        return cinematics().camera_path.has_value();
    });
    ASSERT_TRUE(cinematics().camera_path.has_value());
    ui.frames(3);
    EXPECT_EQ(panels(), 0u) << "none while the camera flies";
    press_middle_button();
    // The press ends the flight; the extra frame gives the panel time to appear.
    ui.frames(1);
    EXPECT_EQ(panels(), 1u);
}

} // namespace
} // namespace ew
