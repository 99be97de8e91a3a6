// The small rules behind the actions, each as a table of cases.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "startup/startup_data.hpp"
#include "ui/hotkeys.hpp"
#include "ui/level_start.hpp"
#include "ui/tower_sale.hpp"
#include "ui/ui_actions.hpp"

namespace {

using eng::KeyCode;
using ew::GameState;
using ew::MenuScreen;
using ew::UiAction;

std::shared_ptr<const ew::sim::GameConfig> shipped_config() {
    // The static local loads the configuration on the first call. Later calls hand out the same
    // shared object, so the tests must treat it as read-only.
    static const auto config = ew::load_game_config(std::string(EW_SOURCE_DIR) + "/config.json").value();
    return config;
}

// Returned by value, so a test may change its own battle, such as the list of allowed abilities,
// without touching another test's.
ew::sim::Sim battle_on(std::uint64_t level) {
    return ew::sim::Sim::create(shipped_config(), level, 1).value();
}

// Presses the keys in list order with no frame boundary between them, so they all count as newly
// pressed. A test that wants keys merely held must call clear_just() on the result.
ew::Keys pressed(std::initializer_list<KeyCode> keys) {
    ew::Keys input;
    for (KeyCode k : keys)
        input.press(k);
    return input;
}

// A label for the action an outcome carries, or "-" for none.
std::string action_name(const std::optional<UiAction>& action) {
    if (!action)
        return "-";
    if (action->is<UiAction::CloseSettings>())
        return "CloseSettings";
    if (action->is<UiAction::MainMenu>())
        return "MainMenu";
    if (action->is<UiAction::Deselect>())
        return "Deselect";
    if (action->is<UiAction::Pause>())
        return "Pause";
    if (action->is<UiAction::Resume>())
        return "Resume";
    // An action without a label of its own gives "other" and not "-", so an unexpected action
    // fails a case that wants none.
    return "other";
}

TEST(EscapeOutcome, BacksOutOneLayerPerState) {
    struct Case {
        GameState state;
        bool settings, codex;
        MenuScreen screen;
        bool targeting, build, tower;
        // From here on the fields are the expected outcome: which of the two selections Escape
        // drops, and the label action_name() gives to the action it carries.
        bool clears_targeting, clears_build;
        const char* action;
    };
    // The rows with several things open fix the priority. In the main menu the settings come
    // before the codex, and an open codex stops Escape from acting on the screen beneath it. While
    // paused, an aim, card or tower is left as it was and the battle resumes. After a defeat or a
    // victory Escape does nothing, even with the settings open.
    const Case cases[] = {
        {GameState::MainMenu, true, true, MenuScreen::LevelSelect, false, false, false, false, false,
         "CloseSettings"},
        {GameState::MainMenu, false, true, MenuScreen::LevelSelect, false, false, false, false, false, "-"},
        {GameState::MainMenu, false, false, MenuScreen::MainMenu, false, false, false, false, false, "-"},
        {GameState::MainMenu, false, false, MenuScreen::Gauntlet, false, false, false, false, false, "-"},
        {GameState::MainMenu, false, false, MenuScreen::LevelSelect, false, false, false, false, false,
         "MainMenu"},
        {GameState::MainMenu, false, false, MenuScreen::Credits, false, false, false, false, false,
         "MainMenu"},
        {GameState::MainMenu, false, false, MenuScreen::None, false, false, false, false, false, "MainMenu"},
        // In play: the aim first, then the card, then the tower, and only then the pause.
        {GameState::Gameplay, false, false, MenuScreen::None, true, true, true, true, false, "-"},
        {GameState::Gameplay, false, false, MenuScreen::None, false, true, true, false, true, "-"},
        {GameState::Gameplay, false, false, MenuScreen::None, false, false, true, false, false, "Deselect"},
        {GameState::Gameplay, false, false, MenuScreen::None, false, false, false, false, false, "Pause"},
        {GameState::Paused, true, false, MenuScreen::None, false, false, false, false, false,
         "CloseSettings"},
        {GameState::Paused, false, false, MenuScreen::None, true, true, true, false, false, "Resume"},
        {GameState::GameOver, true, false, MenuScreen::None, true, true, true, false, false, "-"},
        {GameState::Victory, false, false, MenuScreen::None, false, false, true, false, false, "-"},
    };
    for (const Case& c : cases) {
        ew::EscapeContext context{c.state, ew::UiScreen{c.settings, c.codex, c.screen}, c.targeting, c.build,
                                  c.tower};
        // The rule takes plain values and only reports what to drop and what to perform; applying
        // that is up to the caller. This is why no world or app is needed here.
        const ew::EscapeOutcome out = ew::escape_outcome(context);
        // The trace names a failing row by its inputs, since the expectations below print only the
        // outcome.
        SCOPED_TRACE(::testing::Message() << "state " << int(c.state) << " screen " << int(c.screen)
                                          << " settings " << c.settings << " codex " << c.codex);
        EXPECT_EQ(out.clear_targeting, c.clears_targeting);
        EXPECT_EQ(out.clear_build, c.clears_build);
        EXPECT_EQ(action_name(out.action), c.action);
    }
}

// A digit counts along the towers open on the level, so its meaning depends on the level. With
// four towers open, digits 1 to 4 each pick a card, while 5, 9 and 0 must give no action and not
// fall back to the last card.
TEST(BattleKeys, DigitsPickTheLevelsUnlockedTowersInOrder) {
    // Level 3 opens arbalest, catapult, frost obelisk and arcane spire: four cards.
    const ew::sim::Sim battle = battle_on(3);
    struct Case {
        KeyCode key;
        const char* tower; // empty: no action
    };
    const Case cases[] = {
        {KeyCode::Digit1, "arbalest"},
        {KeyCode::Digit2, "catapult"},
        {KeyCode::Digit3, "frost_obelisk"},
        {KeyCode::Digit4, "arcane_spire"},
        {KeyCode::Digit5, ""},
        {KeyCode::Digit9, ""},
        {KeyCode::Digit0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        const auto action = ew::battle_key_action(pressed({c.key}), battle);
        if (std::string(c.tower).empty()) {
            EXPECT_FALSE(action.has_value());
        } else {
            // ASSERT and not EXPECT, because the next line dereferences the action and the build
            // data inside it.
            ASSERT_TRUE(action && action->is<UiAction::SelectBuild>());
            EXPECT_EQ(action->get<UiAction::SelectBuild>()->tower, c.tower);
        }
    }
    // On the first level only the first tower is open.
    EXPECT_FALSE(ew::battle_key_action(pressed({KeyCode::Digit2}), battle_on(0)).has_value());
}

// Later refers to the order in which the rule looks at the keys, not to the order of pressing.
// Digit2 is pressed before Space below and still wins. The wave key ranks lowest, and the card and
// ability keys override it.
TEST(BattleKeys, TheLaterKeyOfAFrameWins) {
    ew::sim::Sim battle = battle_on(3);
    // The gap in the list is deliberate: E takes the second entry, which is ability 2. A rule that
    // used the key's position as the ability index would give 1 and fail.
    battle.allowed_abilities = {0, 2};
    const auto wave = ew::battle_key_action(pressed({KeyCode::Space}), battle);
    EXPECT_TRUE(wave && wave->is<UiAction::StartWave>());
    const auto card = ew::battle_key_action(pressed({KeyCode::Digit2, KeyCode::Space}), battle);
    ASSERT_TRUE(card && card->is<UiAction::SelectBuild>());
    EXPECT_EQ(card->get<UiAction::SelectBuild>()->tower, "catapult");
    const auto second = ew::battle_key_action(pressed({KeyCode::Space, KeyCode::KeyE}), battle);
    ASSERT_TRUE(second && second->is<UiAction::UseAbility>());
    EXPECT_EQ(second->get<UiAction::UseAbility>()->ability, 2u); // the battle's second entry
    // R asks for a third entry the battle does not have, so the earlier Q stands.
    const auto first = ew::battle_key_action(pressed({KeyCode::KeyQ, KeyCode::KeyR}), battle);
    ASSERT_TRUE(first && first->is<UiAction::UseAbility>());
    EXPECT_EQ(first->get<UiAction::UseAbility>()->ability, 0u);
    // The ability keys pick from this list, so with an empty list Q has nothing to pick and gives
    // no action.
    battle.allowed_abilities.clear();
    EXPECT_FALSE(ew::battle_key_action(pressed({KeyCode::KeyQ}), battle).has_value());
}

TEST(FullscreenChord, F11CtrlSuperFAndAltEnter) {
    struct Case {
        std::initializer_list<KeyCode> keys;
        bool toggles;
    };
    // Either side's modifier will do, but the F chord needs both Control and Super, and Alt goes
    // with the main Enter key only, not the one on the number pad.
    const Case cases[] = {
        {{KeyCode::F11}, true},
        {{KeyCode::ControlLeft, KeyCode::SuperRight, KeyCode::KeyF}, true},
        {{KeyCode::ControlRight, KeyCode::SuperLeft, KeyCode::KeyF}, true},
        {{KeyCode::ControlLeft, KeyCode::KeyF}, false},
        {{KeyCode::SuperLeft, KeyCode::KeyF}, false},
        {{KeyCode::AltRight, KeyCode::Enter}, true},
        {{KeyCode::AltLeft, KeyCode::NumpadEnter}, false},
        {{KeyCode::Enter}, false},
        {{KeyCode::KeyF}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::fullscreen_chord(pressed(c.keys)), c.toggles) << "case " << (&c - cases);
    // A held modifier with a key already held down does not count again.
    ew::Keys held = pressed({KeyCode::AltLeft, KeyCode::Enter});
    // Ends the frame in which the keys went down: they stay held but are no longer newly pressed.
    // Without this rule, holding the chord would flip the window on every frame.
    held.clear_just();
    EXPECT_FALSE(ew::fullscreen_chord(held));
}

TEST(SellWindow, ArmedForTwoAndAHalfSecondsOnTheSameTower) {
    using namespace std::chrono_literals;
    // The start is arbitrary, but must be later than five seconds so that the case with an earlier
    // instant stays positive.
    const ew::MonotonicInstant t0{std::chrono::seconds(100)};
    const ew::SellConfirm armed{7, t0};
    struct Case {
        std::uint32_t tower;
        std::chrono::milliseconds after;
        bool confirms;
    };
    // The window is half open: 2499 ms after arming still confirms and 2500 ms does not. Another
    // tower never confirms, however soon the press comes.
    const Case cases[] = {
        {7, 0ms, true},    {7, 2499ms, true},  {7, 2500ms, false}, {7, 4000ms, false},
        {8, 100ms, false}, {7, -5000ms, true}, // an instant in the future counts as no time passed
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::sell_armed_for(armed, c.tower, t0 + c.after), c.confirms) << "case " << (&c - cases);
    // A matching tower is not enough: without an arming time there is no window, so the press
    // cannot confirm a sale.
    EXPECT_FALSE(ew::sell_armed_for(ew::SellConfirm{7, std::nullopt}, 7, t0));
}

TEST(LevelStartRules, IndexDifficultyAndCarriedLives) {
    // The second argument is the number of levels, so the highest index is one less: with 12
    // levels, 99 is held to 11, and 11 itself is left alone.
    EXPECT_EQ(ew::clamped_level(99, 12), 11u);
    EXPECT_EQ(ew::clamped_level(11, 12), 11u);
    EXPECT_EQ(ew::clamped_level(0, 12), 0u);

    ew::LevelState state;
    state.difficulty = 2;
    // The chosen difficulty counts only in a plain battle. Below, first a challenge and then a
    // Gauntlet run each force 1, while state.difficulty itself stays 2.
    EXPECT_EQ(ew::battle_difficulty(state), 2);
    state.challenge = ew::sim::ChallengeKind::Heroic;
    EXPECT_EQ(ew::battle_difficulty(state), 1); // a challenge is always played on normal
    state.challenge = ew::sim::ChallengeKind::None;
    state.gauntlet = ew::GauntletLives{5, 10};
    EXPECT_EQ(ew::battle_difficulty(state), 1);

    struct Case {
        std::int32_t lives, max_lives, want_lives, want_max;
    };
    // Lives end up between 1 and the maximum: 0 and -3 become 1, so a battle never starts already
    // lost, and 14 of 10 becomes 10.
    const Case cases[] = {
        {5, 10, 5, 10},
        {0, 10, 1, 10},
        {-3, 10, 1, 10},
        {14, 10, 10, 10},
        // A damaged save: the maximum is raised to 1 before the lives are held to it.
        {5, 0, 1, 1},
        {0, -4, 1, 1},
    };
    for (const Case& c : cases) {
        const ew::GauntletLives got = ew::carried_lives({c.lives, c.max_lives});
        EXPECT_EQ(got.lives, c.want_lives) << c.lives << "/" << c.max_lives;
        EXPECT_EQ(got.max_lives, c.want_max) << c.lives << "/" << c.max_lives;
    }
}

TEST(ActionRules, TargetingCycleAndAimedAbilities) {
    using ew::sim::TargetMode;
    EXPECT_EQ(ew::next_target_mode(TargetMode::First), TargetMode::Nearest);
    EXPECT_EQ(ew::next_target_mode(TargetMode::Nearest), TargetMode::Strongest);
    EXPECT_EQ(ew::next_target_mode(TargetMode::Strongest), TargetMode::First);
    // A value outside the enum, as a cast can produce, starts the cycle again at First and does
    // not carry on to another unknown value.
    EXPECT_EQ(ew::next_target_mode(static_cast<TargetMode>(9)), TargetMode::First);

    // Meteor, barricade and time rift need a point; the others act at once.
    const auto& abilities = shipped_config()->abilities;
    std::string aimed;
    // The ids are joined in configuration order, so the comparison fails if an ability is missing,
    // if one too many asks for a point, or if the shipped order changes.
    for (const auto& a : abilities)
        if (ew::needs_target_point(a.effect))
            aimed += a.id + " ";
    EXPECT_EQ(aimed, "meteor barricade time_rift ");

    // Battle actions are the ones held back while the automatic player runs. Selling and picking a
    // card are among them, while dropping a selection or changing the speed stays open to the
    // player.
    EXPECT_TRUE(ew::is_battle_action(UiAction::SellTower{}));
    EXPECT_TRUE(ew::is_battle_action(UiAction::SelectBuild{"arbalest"}));
    EXPECT_FALSE(ew::is_battle_action(UiAction::Deselect{}));
    EXPECT_FALSE(ew::is_battle_action(UiAction::CycleSpeed{}));
}

} // namespace
