// Which menu screen shows in which state, and the roads a player takes with the mouse: from the
// main menu into a battle, through the pause menu and back.

#include <gtest/gtest.h>

#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "eng/input/input_state.hpp"
#include "eng/time/time.hpp"
#include "state/battle_resources.hpp"
#include "ui/hud_root.hpp"
#include "ui/menu_overlay.hpp"
#include "ui/theme.hpp"
#include "ui_test_app.hpp"

namespace {

using ew::GameState;
using ew::MenuPanel;
using ew::MenuScreen;

// Checks the pure rule that maps a state and a screen to panels, without building a game. The
// first flag of UiScreen is settings_open. Settings replace the main menu and the pause menu, but
// the credits stay visible beneath them, and the HUD stays in the states outside the main menu.
TEST(MenuPanels, ShownByStateAndScreen) {
    struct Case {
        const char* name;
        GameState state;
        ew::UiScreen screen;
        std::vector<MenuPanel> shown;
    };
    const Case cases[] = {
        {"main menu", GameState::MainMenu, {false, false, MenuScreen::MainMenu}, {MenuPanel::MainMenu}},
        {"settings over the main menu",
         GameState::MainMenu,
         {true, false, MenuScreen::MainMenu},
         {MenuPanel::Settings}},
        {"level select",
         GameState::MainMenu,
         {false, false, MenuScreen::LevelSelect},
         {MenuPanel::LevelSelect}},
        {"credits stay under the settings",
         GameState::MainMenu,
         {true, false, MenuScreen::Credits},
         {MenuPanel::Credits, MenuPanel::Settings}},
        {"the Gauntlet shows none of these", GameState::MainMenu, {false, false, MenuScreen::Gauntlet}, {}},
        {"playing", GameState::Gameplay, {false, false, MenuScreen::None}, {MenuPanel::Hud}},
        {"paused", GameState::Paused, {false, false, MenuScreen::None}, {MenuPanel::Pause, MenuPanel::Hud}},
        {"settings take the pause menu's place",
         GameState::Paused,
         {true, false, MenuScreen::None},
         {MenuPanel::Settings, MenuPanel::Hud}},
        {"victory",
         GameState::Victory,
         {false, false, MenuScreen::None},
         {MenuPanel::Result, MenuPanel::Hud}},
        {"defeat",
         GameState::GameOver,
         {false, false, MenuScreen::None},
         {MenuPanel::Result, MenuPanel::Hud}},
    };
    // Panels are tried in this order and collected in it, so the expected lists above must follow
    // it too: Settings before Hud, for example.
    const MenuPanel all[] = {MenuPanel::MainMenu, MenuPanel::LevelSelect, MenuPanel::Credits,
                             MenuPanel::Settings, MenuPanel::Pause,       MenuPanel::Result,
                             MenuPanel::Hud};
    for (const Case& c : cases) {
        std::vector<MenuPanel> shown;
        for (MenuPanel p : all) {
            if (ew::menu_panel_shown(p, c.state, c.screen))
                shown.push_back(p);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

// True only if exactly one entity carries the marker and it is shown. A missing or doubled root
// therefore counts as not shown, which means that a false answer alone does not prove the panel
// exists.
template <class Marker>
bool marker_shown(ui_test::UiTestApp& game) {
    auto all = game.world().query<eng::Entity, eng::With<Marker>>().entities();
    return all.size() == 1 && game.shown(all.front());
}

GameState state_of(ui_test::UiTestApp& game) {
    return game.world().resource<const eng::State<GameState>>().current;
}

// The settings panel is hidden at this point, yet its value texts must already be filled, so that
// opening it does not show blanks. The count of nine has to follow when a setting with a value
// text is added or removed.
TEST(MenuRoads, FirstFrameShowsOnlyTheMainMenuWithItsValuesWritten) {
    ui_test::UiTestApp game;
    EXPECT_TRUE(marker_shown<ew::MainMenuRoot>(game));
    EXPECT_FALSE(marker_shown<ew::LevelSelectRoot>(game));
    EXPECT_FALSE(marker_shown<ew::SettingsRoot>(game));
    EXPECT_FALSE(marker_shown<ew::PauseRoot>(game));
    EXPECT_FALSE(marker_shown<ew::ResultRoot>(game));
    int written = 0;
    game.world().query<const eng::ui::Text, eng::With<ew::SettingValue>>().each(
        [&](const eng::ui::Text& t) { written += t.value.empty() ? 0 : 1; });
    EXPECT_EQ(written, 9);
}

TEST(MenuRoads, MouseFromTheMainMenuIntoABattleAndBack) {
    ew::SaveData save;
    // Two unlocked levels are indices 0 and 1, so the second card is open and later ones are
    // locked.
    save.unlocked_levels = 2;
    ui_test::UiTestApp game(save);
    game.click(game.button_labelled("Campaign"));
    EXPECT_TRUE(marker_shown<ew::LevelSelectRoot>(game));
    EXPECT_FALSE(marker_shown<ew::MainMenuRoot>(game));

    // A locked card does nothing; an open one starts its level.
    game.click(game.button_labelled("Redrock Gorge"));
    EXPECT_EQ(state_of(game), GameState::MainMenu);
    // An open card is found by its numeral and a locked one by its name, because a locked card
    // shows no numeral. "II" is the second card, hence level index 1 below.
    game.click(game.button_labelled("II"));
    game.frames(1);
    EXPECT_EQ(state_of(game), GameState::Gameplay);
    EXPECT_EQ(game.world().resource<const ew::SimResource>().level, 1u);
    EXPECT_EQ(game.world().resource<const ew::UiScreen>().screen, MenuScreen::None);
    EXPECT_FALSE(marker_shown<ew::LevelSelectRoot>(game));

    game.perform(ew::UiAction::Pause{});
    game.frames(2);
    EXPECT_EQ(state_of(game), GameState::Paused);
    EXPECT_TRUE(marker_shown<ew::PauseRoot>(game));
    // Settings opened from the pause menu take its place, and "Done" must lead back to the pause
    // menu rather than to the battle.
    game.click(game.button_labelled("Settings"));
    EXPECT_TRUE(marker_shown<ew::SettingsRoot>(game));
    EXPECT_FALSE(marker_shown<ew::PauseRoot>(game));
    game.click(game.button_labelled("Done"));
    EXPECT_TRUE(marker_shown<ew::PauseRoot>(game));
    game.click(game.button_labelled("Main Menu"));
    game.frames(1);
    EXPECT_EQ(state_of(game), GameState::MainMenu);
    EXPECT_TRUE(marker_shown<ew::MainMenuRoot>(game));
    EXPECT_FALSE(marker_shown<ew::PauseRoot>(game));
}

// Sends actions straight to the game, past the buttons that would be disabled, so the handlers
// themselves have to refuse them. The level numbers are indices: after level 0 is started, the
// next is index 1, which the fresh save still holds locked.
TEST(MenuRoads, ActionsThatMustNotApply) {
    ui_test::UiTestApp game;
    game.perform(ew::UiAction::Pause{});                                          // only while playing
    game.perform(ew::UiAction::PlayLevel{3});                                     // locked on a fresh save
    game.perform(ew::UiAction::PlayChallenge{0, ew::sim::ChallengeKind::Heroic}); // not beaten
    game.frames(2);
    EXPECT_EQ(state_of(game), GameState::MainMenu);
    game.perform(ew::UiAction::PlayLevel{0});
    game.frames(2);
    game.perform(ew::UiAction::NextLevel{}); // level 1 is still locked
    game.frames(2);
    EXPECT_EQ(game.world().resource<const ew::LevelState>().level, 0u);
}

TEST(MenuRoads, ChallengeIsPlayedOnNormalAndTryOnEasySetsTheDifficulty) {
    ew::SaveData save;
    save.difficulty = 2;
    // Level 0 has to be beaten before its challenge may be played; the victory is on Hard,
    // matching the saved difficulty.
    save.record_victory(0, 2, 1, 16);
    ui_test::UiTestApp game(save);
    game.perform(ew::UiAction::PlayChallenge{0, ew::sim::ChallengeKind::Heroic});
    game.frames(2);
    // The battle runs on Normal (1) although the save asks for Hard (2): a challenge sets its own
    // difficulty.
    EXPECT_EQ(game.world().resource<const ew::SimResource>().difficulty, 1);
    EXPECT_EQ(game.world().resource<const ew::LevelState>().challenge, ew::sim::ChallengeKind::Heroic);
    game.perform(ew::UiAction::TryOnEasy{});
    game.frames(2);
    // TryOnEasy, in contrast, writes Easy into the save, and the restarted level is still the
    // Heroic challenge.
    EXPECT_EQ(game.world().resource<const ew::SaveData>().difficulty, 0);
    EXPECT_EQ(game.world().resource<const ew::LevelState>().challenge, ew::sim::ChallengeKind::Heroic);
}

TEST(MenuRoads, HudRootIsHiddenOnlyInTheMainMenu) {
    ui_test::UiTestApp game;
    // The test spawns its own HUD root and follows this one entity, so it does not matter whether
    // others exist.
    const eng::Entity hud = game.world().spawn(eng::ui::Node{}, ew::HudRoot{});
    game.perform(ew::UiAction::Credits{}); // any change of the menus restyles the panels
    game.frames(1);
    EXPECT_FALSE(game.shown(hud));
    game.perform(ew::UiAction::PlayLevel{0});
    game.frames(2);
    EXPECT_TRUE(game.shown(hud));
}

} // namespace

namespace {

// Headless there is no input layer: the test lays one key press into the frame.
void press_escape(ui_test::UiTestApp& game) {
    eng::InputState input;
    input.keys.press(eng::KeyCode::Escape);
    // The input resource lives for one frame only. Left in place, the same press could be seen
    // again in the next frame and step back twice; the second frame lets the change take effect.
    game.world().insert_resource(std::move(input));
    game.frames(1);
    game.world().remove_resource<eng::InputState>();
    game.frames(1);
}

// One press undoes one layer: first the settings, then the credits, each leaving what lies
// beneath. In a battle the key toggles between paused and playing instead.
TEST(MenuRoads, EscapeStepsBack) {
    ui_test::UiTestApp game;
    game.perform(ew::UiAction::Credits{});
    game.perform(ew::UiAction::OpenSettings{});
    press_escape(game); // out of the settings first
    EXPECT_FALSE(game.world().resource<const ew::UiScreen>().settings_open);
    EXPECT_EQ(game.world().resource<const ew::UiScreen>().screen, MenuScreen::Credits);
    press_escape(game);
    EXPECT_EQ(game.world().resource<const ew::UiScreen>().screen, MenuScreen::MainMenu);
    game.perform(ew::UiAction::PlayLevel{0});
    game.frames(2);
    press_escape(game);
    EXPECT_EQ(state_of(game), GameState::Paused);
    press_escape(game);
    EXPECT_EQ(state_of(game), GameState::Gameplay);
}

// The second spot lies on the main menu's panel. Starting a level without moving the pointer shows
// that the answer follows the panels and not just the pointer: a hidden panel must stop counting.
TEST(PointerOverUi, TrueOverAShownPanelOnly) {
    ui_test::UiTestApp game;
    auto over = [&] { return game.world().resource<const ew::PointerOverUi>().over; };
    auto& pointer = game.world().resource<eng::ui::UiPointer>();
    pointer.position = glm::vec2(1500.0f, 450.0f); // the field right of the main menu
    game.frames(2);
    EXPECT_FALSE(over());
    game.world().resource<eng::ui::UiPointer>().position = glm::vec2(200.0f, 450.0f);
    game.frames(2);
    EXPECT_TRUE(over());
    game.perform(ew::UiAction::PlayLevel{0}); // the menu hides: the same spot is the field again
    game.frames(3);
    EXPECT_FALSE(over());
}

} // namespace

namespace {

// Pausing stops the virtual clock, and leaving through the main menu must start it again, or the
// next battle would begin frozen. A pause request in the menus must not stop it either.
TEST(MenuRoads, BattleLeftFromThePauseMenuStartsAgainWithTheClockRunning) {
    ui_test::UiTestApp game;
    game.perform(ew::UiAction::PlayLevel{0});
    game.frames(2);
    game.perform(ew::UiAction::Pause{});
    game.frames(2);
    EXPECT_TRUE(game.world().resource<const eng::VirtualTime>().is_paused());
    game.perform(ew::UiAction::MainMenu{});
    game.frames(2);
    EXPECT_EQ(state_of(game), GameState::MainMenu);
    EXPECT_FALSE(game.world().resource<const eng::VirtualTime>().is_paused());
    game.perform(ew::UiAction::Pause{}); // nothing to pause in the menus
    game.frames(1);
    EXPECT_FALSE(game.world().resource<const eng::VirtualTime>().is_paused());
}

} // namespace

namespace {

// The wheel over the credits moves their text, never past either end.
TEST(Credits, WheelScrollsWithinTheText) {
    // The small window makes the credits taller than their box, which the scrolling checks need.
    ui_test::UiTestApp game({}, 1280.0f, 720.0f);
    game.perform(ew::UiAction::Credits{});
    game.frames(2);
    const auto boxes = game.world().query<eng::Entity, eng::With<ew::CreditsScroll>>().entities();
    ASSERT_EQ(boxes.size(), 1u);
    const auto b = game.box(boxes[0]);
    ASSERT_TRUE(b.has_value());
    game.world().resource<eng::ui::UiPointer>().position = glm::vec2(b->x + b->z / 2, b->y + b->w / 2);
    // Gives one frame of wheel input and takes it away again, so that a later frame does not
    // scroll a second time. Negative lines move down the text.
    auto wheel = [&](float lines) {
        eng::InputState input;
        input.scroll.delta.y = lines;
        game.world().insert_resource(std::move(input));
        game.frames(1);
        game.world().remove_resource<eng::InputState>();
    };
    auto offset = [&] { return game.world().get<eng::ui::ScrollPosition>(boxes[0])->offset.y; };
    game.frames(1);
    // Two lines make 80, so one line is worth 40.
    wheel(-2.0f); // down two lines
    EXPECT_FLOAT_EQ(offset(), 80.0f);
    // Five lines up would be 80 - 200 = -120, which is held at the top, 0.
    wheel(5.0f);
    EXPECT_FLOAT_EQ(offset(), 0.0f);
    // Far more than the text is long, so the offset stops where the end of the text meets the
    // bottom of the box.
    wheel(-1000.0f);
    const auto* computed = game.world().get<eng::ui::ComputedNode>(boxes[0]);
    // The computed sizes are multiplied by the inverse scale factor to bring them into the units
    // of the offset.
    EXPECT_NEAR(offset(), (computed->content_size.y - computed->size.y) * computed->inverse_scale_factor,
                0.01f);
    // Shows that the text had more than 80 to scroll, so the first wheel step above was not itself
    // cut short by the end.
    EXPECT_GT(offset(), 80.0f);
}

} // namespace
