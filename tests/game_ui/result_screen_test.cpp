// The result screen: which buttons lead on after each outcome, the statistics texts and the
// content built for a campaign and a Gauntlet battle.

#include <gtest/gtest.h>

#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "ui/result_screen.hpp"
#include "ui/theme_colors.hpp"
#include "ui_test_app.hpp"

namespace {

using ew::ButtonKind;
using ew::sim::ChallengeKind;

// The part of a button that the matrix compares. The action is left out and checked separately,
// and the defaulted equality lets whole lists be compared in one expectation.
struct Shown {
    std::string label;
    ButtonKind kind;
    friend bool operator==(const Shown&, const Shown&) = default;
};

// Keeps the order of result_buttons, so the expected lists fix the order of the buttons as well as
// the choice.
std::vector<Shown> shown(const ew::ResultFacts& facts) {
    std::vector<Shown> out;
    for (const ew::ResultButton& b : ew::result_buttons(facts))
        out.push_back({b.label, b.kind});
    return out;
}

TEST(ResultButtons, Matrix) {
    // The kind belongs to the expectation: the button that leads on is Primary, the others
    // Secondary. Play Again stays Secondary even when there is no Next Level beside it.
    const Shown next{"Next Level", ButtonKind::Primary};
    const Shown again{"Play Again", ButtonKind::Secondary};
    const Shown retry{"Try Again", ButtonKind::Primary};
    const Shown easy{"Try on Easy", ButtonKind::Secondary};
    const Shown select{"Level Select", ButtonKind::Secondary};
    const Shown carry_on{"Continue", ButtonKind::Primary};
    struct Case {
        const char* name;
        ew::ResultFacts facts;
        std::vector<Shown> buttons;
    };
    // facts: victory, gauntlet, level, level count, unlocked, difficulty, challenge
    const Case cases[] = {
        {"campaign defeat on normal",
         {false, false, 2, 16, 3, 1, ChallengeKind::None},
         {retry, easy, select}},
        {"campaign defeat on easy", {false, false, 2, 16, 3, 0, ChallengeKind::None}, {retry, select}},
        {"challenge defeat", {false, false, 2, 16, 3, 1, ChallengeKind::Heroic}, {retry, select}},
        {"victory with the next level open",
         {true, false, 2, 16, 4, 1, ChallengeKind::None},
         {next, again, select}},
        {"victory with the next level locked",
         {true, false, 2, 16, 3, 1, ChallengeKind::None},
         {again, select}},
        {"victory on the last level", {true, false, 15, 16, 16, 2, ChallengeKind::None}, {again, select}},
        {"victory, no unlocks recorded", {true, false, 0, 16, 0, 1, ChallengeKind::None}, {again, select}},
        {"gauntlet victory", {true, true, 3, 16, 9, 1, ChallengeKind::None}, {carry_on}},
        {"gauntlet defeat", {false, true, 3, 16, 9, 1, ChallengeKind::None}, {carry_on}},
    };
    // Next Level needs the following index to be below both the unlocked and the level count.
    // After level 2 that index is 3: open with 4 unlocked, locked with 3. After level 15 it would
    // be 16, past the last of 16 levels. Try on Easy appears only for the plain campaign defeat
    // above difficulty 0, and a Gauntlet battle offers Continue whatever the outcome.
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.facts), c.buttons) << c.name;
    // Same facts as the first row of the matrix, where Try on Easy is the second button, hence
    // index 1.
    EXPECT_TRUE(ew::result_buttons({false, false, 2, 16, 3, 1, ChallengeKind::None})[1]
                    .action.is<ew::UiAction::TryOnEasy>());
    EXPECT_TRUE(ew::result_buttons({true, true, 3, 16, 9, 1, ChallengeKind::None})[0]
                    .action.is<ew::UiAction::Gauntlet>());
}

TEST(ResultStatistics, LivesAndWaves) {
    EXPECT_EQ(ew::lives_left_text(12, 20), "12 / 20");
    // Lives can fall below zero in a battle, but the text stops at 0.
    EXPECT_EQ(ew::lives_left_text(-3, 20), "0 / 20");
    // The wave index counts from zero, so index 4 is the fifth wave. Index 30 is capped at the
    // total of 12, and a victory shows all waves whatever the index says.
    EXPECT_EQ(ew::waves_text(false, 4, 12), "5 / 12");
    EXPECT_EQ(ew::waves_text(false, 11, 12), "12 / 12");
    EXPECT_EQ(ew::waves_text(false, 30, 12), "12 / 12");
    EXPECT_EQ(ew::waves_text(true, 3, 12), "12 / 12");
}

// Builds the content straight into a bare world, without the app, so these tests depend only on
// the inputs given and not on game state.
class ResultContent : public ::testing::Test {
protected:
    // The world must stay declared before content, because members are initialised in declaration
    // order and content is spawned from it.
    eng::World world;
    ew::UiAssets assets;
    eng::Entity content = world.spawn(eng::ui::Node{});

    ew::ResultInputs inputs(bool victory, bool gauntlet, ChallengeKind challenge) {
        ew::ResultInputs in;
        // Level index 1 of 16 with 6 unlocked, so a campaign victory has its next level open;
        // difficulty 1 is normal.
        in.facts = {victory, gauntlet, 1, 16, 6, 1, challenge};
        in.level_name = "Sunscald Dunes";
        in.stars = 2;
        in.counters = {7, 20, 0, 4321};
        // Index 4 of 12 waves: a defeat shows 5 / 12, a victory 12 / 12.
        in.waves.wave = 4;
        in.waves.wave_count = 12;
        return in;
    }
    // Recognises the stars by their width of 44 pixels, so a new star size on the result screen
    // has to be repeated here, and no other image in the content may have that width.
    std::vector<eng::ui::Color> star_tints() {
        std::vector<eng::ui::Color> out;
        for (eng::Entity e : eng::descendants_of(world, content)) {
            const auto* image = world.get<eng::ui::UiImage>(e);
            const auto* node = world.get<eng::ui::Node>(e);
            if (image != nullptr && node->width == eng::ui::px(44.0f))
                out.push_back(image->color);
        }
        return out;
    }
};

TEST_F(ResultContent, CampaignVictoryShowsItsStarsAndStatistics) {
    ew::build_result_content(world, content, assets, inputs(true, false, ChallengeKind::None));
    const auto texts = ui_test::texts_under(world, content);
    // The order is heading, level name, each statistic's caption followed by its value, then the
    // buttons.
    const std::vector<std::string> expected = {"Victory",    "Sunscald Dunes", "Lives left",  "7 / 20",
                                               "Waves",      "12 / 12",        "Score",       "4321",
                                               "Next Level", "Play Again",     "Level Select"};
    EXPECT_EQ(texts, expected);
    const auto tints = star_tints();
    // There are three stars whatever the score: with two earned, the third is still drawn, but
    // faint.
    ASSERT_EQ(tints.size(), 3u);
    EXPECT_EQ(tints[0], ew::ui_colors::gold);
    EXPECT_EQ(tints[1], ew::ui_colors::gold);
    EXPECT_FLOAT_EQ(tints[2].a, 0.15f);
}

TEST_F(ResultContent, GauntletVictoryHasNoStarsAndOnlyContinue) {
    ew::build_result_content(world, content, assets, inputs(true, true, ChallengeKind::None));
    const auto texts = ui_test::texts_under(world, content);
    // The inputs still say two stars, so it is the Gauntlet flag that keeps the row out.
    EXPECT_TRUE(star_tints().empty());
    EXPECT_EQ(texts.back(), "Continue");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Level Select"), 0);
}

TEST_F(ResultContent, ChallengeLinesForVictoryAndDefeat) {
    ew::build_result_content(world, content, assets, inputs(true, false, ChallengeKind::OldGuard));
    auto texts = ui_test::texts_under(world, content);
    // Texts 0 and 1 are the heading and the level name, so the challenge lines start at 2.
    EXPECT_EQ(texts[2], "Challenge won: Old Guard");
    EXPECT_EQ(texts[3], "A star for the Codex.");
    // Both builds use the same content entity; emptying it lets the second one's texts count from
    // 0 again.
    eng::despawn_descendants(world, content);
    ew::build_result_content(world, content, assets, inputs(false, false, ChallengeKind::IronWill));
    texts = ui_test::texts_under(world, content);
    EXPECT_EQ(texts[0], "The Keep Has Fallen");
    EXPECT_EQ(texts[2], "Challenge: Iron Will");
    // On a defeat there is only one challenge line, so the waves value follows heading, name,
    // challenge, the lives pair and the waves caption at index 6. The extra line of a won
    // challenge would push it to 7.
    EXPECT_EQ(texts[6], "5 / 12"); // waves reached on a defeat in wave 5
}

TEST(StarRow, ZeroAndThreeStars) {
    eng::World world;
    ew::UiAssets assets;
    for (std::uint8_t stars : {std::uint8_t{0}, std::uint8_t{3}}) {
        // A new row for each count, so the three children found below belong to this call alone.
        const eng::Entity row = world.spawn(eng::ui::Node{});
        ew::spawn_star_row(world, row, assets, stars, 14.0f);
        const auto& kids = eng::children_of(world, row);
        ASSERT_EQ(kids.size(), 3u);
        for (eng::Entity e : kids) {
            const eng::ui::Color c = world.get<eng::ui::UiImage>(e)->color;
            if (stars == 3)
                EXPECT_EQ(c, ew::ui_colors::gold);
            else
                EXPECT_EQ(c, (eng::ui::Color{1.0f, 1.0f, 1.0f, 0.15f}));
        }
    }
}

// The result panel is filled when the battle ends, from the game's own resources.
TEST(ResultScreen, RebuiltWhenTheBattleEnds) {
    ui_test::UiTestApp game;
    // The battle has to be running before its lives can be set and the state changed.
    game.perform(ew::UiAction::PlayLevel{0});
    game.frames(2);
    // The counters mirror the battle every frame, so the loss is set on the battle itself.
    game.world().resource<ew::SimResource>().lives = -2;
    game.set_state(ew::GameState::GameOver);
    game.frames(2);
    const eng::Entity retry = game.button_labelled("Try Again");
    ASSERT_FALSE(retry.is_null());
    EXPECT_TRUE(game.shown(retry));
    // The button's parent holds the statistics too, so the search below finds the lives, with -2
    // shown as 0.
    const eng::Entity panel = eng::parent_of(game.world(), retry);
    const auto texts = ui_test::texts_under(game.world(), panel);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0 / 20"), texts.end());
    game.click(retry);
    game.frames(1);
    EXPECT_EQ(game.world().resource<const eng::State<ew::GameState>>().current, ew::GameState::Gameplay);
}

} // namespace
