// The Codex in the assembled game: opened from level select, buying and refunding ranks with
// the panel rebuilt in the same frame, Escape and the settings, and the next level's battle
// starting with the ranks bought.

#include <gtest/gtest.h>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/input/input_state.hpp"
#include "eng/ui/ui_components.hpp"
#include "state/battle_resources.hpp"
#include "ui/codex/codex_panel.hpp"
#include "ui/theme.hpp"
#include "ui_test_app.hpp"

namespace {

using ui_test::UiTestApp;

// Eight stars: three levels at their best, one challenge won.
ew::SaveData eight_stars() {
    ew::SaveData save;
    save.unlocked_levels = 4;
    save.record_victory(0, 1, 3, 16);
    save.record_victory(1, 1, 2, 16);
    save.record_victory(2, 0, 2, 16);
    save.challenges.insert("0:iron_will");
    return save;
}

template <class Marker>
eng::Entity the(UiTestApp& game) {
    const auto all = game.world().query<eng::Entity, eng::With<Marker>>().entities();
    return all.size() == 1 ? all.front() : eng::Entity::null();
}

struct Codex {
    UiTestApp game;
    explicit Codex(ew::SaveData save = eight_stars()) : game(std::move(save)) {
        game.perform(ew::UiAction::LevelSelect{});
        game.frames(2);
    }
    eng::World& world() { return game.world(); }
    const ew::SaveData& save() { return world().resource<const ew::SaveData>(); }

    bool shown() { return game.shown(the<ew::CodexBackdrop>(game)); }
    std::vector<std::string> panel_texts() {
        return ui_test::texts_under(world(), the<ew::CodexPanel>(game));
    }
    bool panel_says(const std::string& text) {
        const auto all = panel_texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    // The panel's button carrying the request, or null.
    eng::Entity button(ew::CodexAction request) {
        eng::Entity found = eng::Entity::null();
        world().query<eng::Entity, const ew::UiAction, eng::With<ew::ButtonKind>>().each(
            [&](eng::Entity e, const ew::UiAction& a) {
                if (const auto* codex = a.get<ew::UiAction::Codex>(); codex && codex->request == request)
                    found = e;
            });
        return found;
    }
    bool disabled(eng::Entity e) { return world().get<const ew::Disabled>(e) != nullptr; }

    // The pointer goes down over the entity: one frame, in which the press acts.
    void press(eng::Entity e) {
        const auto b = game.box(e);
        ASSERT_TRUE(b.has_value());
        auto& pointer = world().resource<eng::ui::UiPointer>();
        pointer.position = glm::vec2(b->x + b->z / 2.0f, b->y + b->w / 2.0f);
        pointer.just_pressed = true;
        pointer.held = true;
        game.frames(1);
    }
    void release() {
        auto& pointer = world().resource<eng::ui::UiPointer>();
        pointer.just_pressed = false;
        pointer.held = false;
        game.frames(1);
    }
    // Headless there is no input layer: the key press is laid into one frame.
    void key(eng::KeyCode code) {
        eng::InputState input;
        input.keys.press(code);
        world().insert_resource(std::move(input));
        game.frames(1);
        world().remove_resource<eng::InputState>();
        game.frames(1);
    }
};

using Kind = ew::CodexAction::Kind;
constexpr std::size_t war_chest = 1; // first rank: 25 gold more at the start, for 2 stars

TEST(CodexPanelTest, OpensFromLevelSelectAndShowsTheStars) {
    Codex c;
    EXPECT_FALSE(c.shown());
    c.game.click(c.game.button_labelled("Codex"));
    EXPECT_TRUE(c.world().resource<const ew::UiScreen>().codex_open);
    EXPECT_TRUE(c.shown());
    EXPECT_TRUE(c.panel_says("THE CODEX"));
    EXPECT_TRUE(c.panel_says("8 to spend"));
    EXPECT_TRUE(c.panel_says("8 earned  \u00b7  0 in the codex"));
    EXPECT_TRUE(c.disabled(c.button({Kind::RefundAll}))) << "nothing to refund";
    EXPECT_FALSE(c.disabled(c.button({Kind::Buy, war_chest})));
}

TEST(CodexPanelTest, ABoughtRankIsSavedCopiedAndShownInTheSameFrame) {
    Codex c;
    c.game.click(c.game.button_labelled("Codex"));
    c.press(c.button({Kind::Buy, war_chest}));
    const std::size_t branches = c.world().resource<const ew::ConfigResource>().config->codex.size();
    std::vector<std::uint8_t> expected(branches, 0);
    expected[war_chest] = 1;
    EXPECT_EQ(c.save().codex, expected);
    EXPECT_EQ(c.world().resource<const ew::LevelState>().codex, expected);
    EXPECT_TRUE(c.panel_says("6 to spend"));
    EXPECT_TRUE(c.panel_says("Owned"));
    EXPECT_FALSE(c.button({Kind::Buy, war_chest}).is_null()) << "the next rank is offered";
    c.release();
    EXPECT_FALSE(c.disabled(c.button({Kind::RefundAll})));

    // The refund gives every star back and every branch its first rank as the next.
    c.game.click(c.button({Kind::RefundAll}));
    EXPECT_TRUE(c.save().codex.empty());
    EXPECT_TRUE(c.world().resource<const ew::LevelState>().codex.empty());
    EXPECT_TRUE(c.panel_says("8 to spend"));
    EXPECT_FALSE(c.panel_says("Owned"));
}

TEST(CodexPanelTest, TheNextLevelStartsWithTheRanksBought) {
    Codex plain;
    plain.game.perform(ew::UiAction::PlayLevel{0});
    plain.game.frames(2);
    const std::int32_t gold_without = plain.world().resource<const ew::SimResource>().gold;

    Codex c;
    c.game.click(c.game.button_labelled("Codex"));
    c.game.click(c.button({Kind::Buy, war_chest}));
    c.key(eng::KeyCode::Escape);
    EXPECT_FALSE(c.shown());
    c.game.perform(ew::UiAction::PlayLevel{0});
    c.game.frames(2);
    EXPECT_EQ(c.world().resource<const ew::SimResource>().gold, gold_without + 25);
}

TEST(CodexPanelTest, EscapeClosesButNeverOpensAndTheSettingsHideIt) {
    Codex c;
    c.key(eng::KeyCode::Escape); // back to the main menu, as level select does without the Codex
    EXPECT_FALSE(c.world().resource<const ew::UiScreen>().codex_open);
    c.game.perform(ew::UiAction::LevelSelect{});
    c.game.frames(1);
    c.game.click(c.game.button_labelled("Codex"));
    ASSERT_TRUE(c.shown());
    c.game.perform(ew::UiAction::OpenSettings{});
    c.game.frames(1);
    EXPECT_FALSE(c.shown());
    c.game.perform(ew::UiAction::CloseSettings{});
    c.game.frames(1);
    EXPECT_TRUE(c.shown()) << "still open under the settings";
    c.key(eng::KeyCode::Escape);
    EXPECT_FALSE(c.shown());
    EXPECT_FALSE(c.world().resource<const ew::UiScreen>().codex_open);
}

TEST(CodexPanelTest, WithoutStarsEveryFirstRankIsAGreyedButton) {
    Codex c{ew::SaveData{}};
    c.game.click(c.game.button_labelled("Codex"));
    EXPECT_TRUE(c.panel_says("0 to spend"));
    const std::size_t branches = c.world().resource<const ew::ConfigResource>().config->codex.size();
    for (std::size_t b = 0; b < branches; ++b) {
        const eng::Entity buy = c.button({Kind::Buy, b});
        ASSERT_FALSE(buy.is_null()) << b;
        EXPECT_TRUE(c.disabled(buy)) << b;
        EXPECT_EQ(*c.world().get<const ew::ButtonKind>(buy), ew::ButtonKind::Secondary) << b;
    }
    EXPECT_TRUE(c.disabled(c.button({Kind::RefundAll})));
    // A press on a greyed rank buys nothing.
    c.game.click(c.button({Kind::Buy, 0}));
    EXPECT_TRUE(c.save().codex.empty());
}

} // namespace
