// The field guide in the assembled game: B and the guide buttons open it over a battle and pause
// the game clock, Escape and B close it, leaving play closes it (the pause screen keeps the clock
// paused), and the wheel scrolls its entry list within bounds.

#include "ui_test_app.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/input/input_state.hpp"
#include "eng/time/time.hpp"
#include "eng/ui/ui_components.hpp"
#include "state/battle_resources.hpp"
#include "state/field_guide.hpp"
#include "state/game_state.hpp"
#include "ui/guide/field_guide_plugin.hpp"
#include "ui/guide/guide_content.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/ui_action.hpp"

namespace {

using ui_test::UiTestApp;

// Plays the assembled game through key presses, UI actions and clicks, then reads the guide, the
// clock, the game state and the shown entities. Battle starts a level and wraps these reads; key()
// runs its own frames, while a test that performs an action must run frames before checking the
// outcome. The template finds the one entity carrying a marker and returns null when there is none
// or more than one. Most checks pair the guide's open flag with the clock, since opening and
// closing must leave both in agreement.
template <class Marker>
eng::Entity the(UiTestApp& game) {
    auto all = game.world().query<eng::Entity, eng::With<Marker>>().entities();
    return all.size() == 1 ? all.front() : eng::Entity::null();
}

ew::SaveData levels_open(std::uint64_t count) {
    ew::SaveData save;
    save.unlocked_levels = count;
    return save;
}

// A running battle at a level index counted from 0, so the save must unlock level + 1 levels:
// index 5 needs six open.
struct Battle {
    UiTestApp game;
    explicit Battle(std::size_t level = 0) : game(levels_open(level + 1)) {
        // key() writes into this resource, so it has to exist before the first press.
        game.world().insert_resource(eng::InputState{});
        game.perform(ew::UiAction::PlayLevel{level});
        game.frames(2);
    }
    // Press and release get a frame each, so the game sees the key go down and come up as it would
    // from a player.
    void key(eng::KeyCode k) {
        game.world().resource<eng::InputState>().keys.press(k);
        game.frames(1);
        auto& keys = game.world().resource<eng::InputState>().keys;
        keys.release(k);
        // Clears the just-pressed and just-released marks by hand. A mark left standing could be
        // read again in the next frame, and a second B would toggle the guide shut.
        keys.clear_just();
        game.frames(1);
    }
    const ew::FieldGuide& guide() { return game.world().resource<const ew::FieldGuide>(); }
    bool clock_paused() { return game.world().resource<const eng::VirtualTime>().is_paused(); }
    bool backdrop_shown() { return game.shown(the<ew::GuideBackdrop>(game)); }
    ew::GameState state() { return game.world().resource<const eng::State<ew::GameState>>().current; }
};

TEST(FieldGuide, BOpensAndClosesOnlyInPlay) {
    Battle b;
    EXPECT_FALSE(b.backdrop_shown());
    b.key(eng::KeyCode::KeyB);
    EXPECT_TRUE(b.guide().open);
    EXPECT_TRUE(b.clock_paused());
    EXPECT_TRUE(b.backdrop_shown());
    EXPECT_FALSE(ui_test::texts_under(b.game.world(), the<ew::GuidePanel>(b.game)).empty());
    b.key(eng::KeyCode::KeyB);
    EXPECT_FALSE(b.guide().open);
    EXPECT_FALSE(b.clock_paused());
    EXPECT_FALSE(b.backdrop_shown());

    // The same key that opened the guide in battle must do nothing from the main menu.
    b.game.perform(ew::UiAction::MainMenu{});
    b.game.frames(2);
    b.key(eng::KeyCode::KeyB);
    EXPECT_FALSE(b.guide().open);
}

TEST(FieldGuide, EscapeClosesTheGuideAndNotThePauseMenu) {
    Battle b;
    b.key(eng::KeyCode::KeyB);
    ASSERT_TRUE(b.guide().open);
    b.key(eng::KeyCode::Escape);
    EXPECT_FALSE(b.guide().open);
    // Still in Gameplay, so the one press was used up by the guide and did not open the pause menu
    // as well.
    EXPECT_EQ(b.state(), ew::GameState::Gameplay);
    EXPECT_FALSE(b.clock_paused());
}

TEST(FieldGuide, LosingFocusClosesTheGuideAndKeepsTheClockPausedUnderThePauseScreen) {
    Battle b;
    b.key(eng::KeyCode::KeyB);
    ASSERT_TRUE(b.guide().open);
    // What losing the window's focus does: the pause screen with the clock stopped.
    b.game.perform(ew::UiAction::Pause{});
    b.game.frames(2);
    // Must hold before the clock is checked; otherwise a stopped clock could still be the guide's
    // own doing.
    ASSERT_EQ(b.state(), ew::GameState::Paused);
    EXPECT_FALSE(b.guide().open);
    // The guide gives up its claim on the clock here. The pause screen now holds it, and Resume,
    // not the guide's closing, sets it going again.
    EXPECT_FALSE(b.guide().paused_by_guide);
    EXPECT_FALSE(b.backdrop_shown());
    EXPECT_TRUE(b.clock_paused());
    b.game.perform(ew::UiAction::Resume{});
    b.game.frames(2);
    EXPECT_FALSE(b.clock_paused());
}

TEST(FieldGuide, AClockPausedBeforeOpeningStaysPaused) {
    Battle b;
    // The guide finds the clock already stopped, so it has no pause of its own to undo when it
    // closes.
    b.game.world().resource<eng::VirtualTime>().pause();
    b.key(eng::KeyCode::KeyB);
    ASSERT_TRUE(b.guide().open);
    b.key(eng::KeyCode::KeyB);
    EXPECT_FALSE(b.guide().open);
    EXPECT_TRUE(b.clock_paused());
}

TEST(FieldGuide, RestartingTheLevelClosesItAndResumesTheClock) {
    Battle b;
    b.game.perform(ew::UiAction::StartWave{});
    // A restart is told by the battle clock going back: let the old battle run long enough that
    // the new one cannot overtake it in the frame it starts.
    for (int i = 0; i < 2000 && b.game.world().resource<const ew::SimResource>().elapsed < 0.5f; ++i) {
        // Lets real time pass between frames so the battle clock moves on. The loop is bounded at
        // 2000 rounds, so a clock that never reaches 0.5 fails the assert below instead of hanging
        // the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        b.game.frames(1);
    }
    ASSERT_GE(b.game.world().resource<const ew::SimResource>().elapsed, 0.5f);
    b.key(eng::KeyCode::KeyB);
    ASSERT_TRUE(b.guide().open);
    b.game.perform(ew::UiAction::RestartLevel{});
    b.game.frames(2);
    EXPECT_FALSE(b.guide().open);
    EXPECT_FALSE(b.clock_paused());
}

TEST(FieldGuide, AWavePreviewEntryOpensItsEnemysPage) {
    Battle b;
    eng::Entity entry = eng::Entity::null();
    std::uint64_t enemy = 0;
    for (eng::Entity child : eng::children_of(b.game.world(), the<ew::WavePreviewRow>(b.game)))
        if (const auto* action = b.game.world().get<ew::UiAction>(child))
            if (const auto* open = std::get_if<ew::GuideRequest::Open>(
                    &action->get<ew::UiAction::OpenFieldGuide>()->request.value);
                open != nullptr && open->enemy && entry.is_null()) {
                // Keeps the first child that opens the guide on an enemy; the is_null test makes
                // later matches pass by.
                entry = child;
                enemy = *open->enemy;
            }
    ASSERT_FALSE(entry.is_null());
    b.game.click(entry);
    ASSERT_TRUE(b.guide().open);
    // The number carried by the button is an index into the configuration's enemies, used for the
    // name check below too.
    EXPECT_EQ(b.guide().page, (ew::GuidePage{ew::GuidePage::Enemy{enemy}}));
    const auto& config = *b.game.world().resource<const ew::ConfigResource>().config;
    const auto texts = ui_test::texts_under(b.game.world(), the<ew::GuidePanel>(b.game));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), config.enemies[enemy].name), 2)
        << "entry and page title";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Your towers against it"), texts.end());
    // The guide's tabs switch the page in the same frame.
    b.game.click(b.game.button_labelled("Tower synergies  0/" + std::to_string(config.synergies.size())));
    EXPECT_EQ(b.guide().page, (ew::GuidePage{ew::GuidePage::Synergies{}}));
    const auto synergy_texts = ui_test::texts_under(b.game.world(), the<ew::GuidePanel>(b.game));
    EXPECT_NE(std::find(synergy_texts.begin(), synergy_texts.end(), "Undiscovered"), synergy_texts.end());
}

TEST(FieldGuide, TheWheelScrollsTheListUnderThePointerWithinItsContent) {
    Battle b(5);                    // six foes and two tabs
    b.game.resize(1280.0f, 420.0f); // in a short window, so the list overflows
    b.key(eng::KeyCode::KeyB);
    b.game.frames(1);
    const eng::Entity list = the<ew::GuideScroll>(b.game);
    ASSERT_FALSE(list.is_null());
    // Places the pointer and runs a frame first, so the list under it is known before the wheel
    // turns. The scroll is cleared afterwards, or the next frame would apply the same turn again.
    // Returns the list's offset after the turn.
    auto wheel = [&](float lines, glm::vec2 at) {
        b.game.world().resource<eng::ui::UiPointer>().position = at;
        b.game.frames(1);
        b.game.world().resource<eng::InputState>().scroll = {eng::MouseScrollUnit::Line, {0.0f, lines}};
        b.game.frames(1);
        b.game.world().resource<eng::InputState>().scroll = {};
        return b.game.world().get<eng::ui::ScrollPosition>(list)->offset.y;
    };
    const auto box = b.game.box(list);
    ASSERT_TRUE(box.has_value());
    const glm::vec2 over{box->x + 20.0f, box->y + 20.0f};
    const auto& node = *b.game.world().get<eng::ui::ComputedNode>(list);
    // Computed sizes are in physical pixels and the offset in logical ones, hence the scale
    // factor. For example, 800 of content in a 400 node at a factor of 0.5 leaves 200 to scroll.
    // The max keeps the limit at 0 when the content fits.
    const float limit = std::max(node.content_size.y - node.size.y, 0.0f) * node.inverse_scale_factor;
    // One line moves 48 logical pixels, or less if the list overflows by less than that.
    EXPECT_FLOAT_EQ(wheel(-1.0f, over), std::min(48.0f, limit));
    // A hundred lines ask for 4800 pixels, and the offset stops at the end of the content.
    EXPECT_FLOAT_EQ(wheel(-100.0f, over), limit);
    EXPECT_FLOAT_EQ(wheel(-1.0f, {1270.0f, 5.0f}), limit); // not over the list
    EXPECT_FLOAT_EQ(wheel(100.0f, over), 0.0f);
    // A closed guide leaves the wheel to the camera.
    b.key(eng::KeyCode::KeyB);
    // The offset was left at 0 above, so a list that still listened would have moved down.
    EXPECT_FLOAT_EQ(wheel(-1.0f, over), 0.0f);
}

} // namespace
