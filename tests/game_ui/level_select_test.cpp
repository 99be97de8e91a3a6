// The level select: numerals, names, acts, locks, the unlock line, the loadout, the Codex
// badge, the challenge rows and the hint line.

#include <gtest/gtest.h>

#include <algorithm>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "ui/level_select.hpp"
#include "ui/theme_colors.hpp"
#include "ui_test_app.hpp"

namespace {

using ew::sim::ChallengeKind;

// Each row pairs a number with its numeral, covering the subtractive forms (4, 9, 14, 19, 40)
// beside the plain additive ones. The streamed number names the failing row, since EXPECT_EQ alone
// would show just the two strings.
TEST(LevelSelectTexts, RomanNumerals) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {1, "I"},  {2, "II"},  {3, "III"},  {4, "IV"},   {5, "V"},   {6, "VI"},   {8, "VIII"}, {9, "IX"},
        {10, "X"}, {11, "XI"}, {12, "XII"}, {14, "XIV"}, {15, "XV"}, {16, "XVI"}, {19, "XIX"}, {40, "XL"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(ew::roman_numeral(n), text) << n;
}

// The separator is a colon followed by a blank, and whatever stands before the first one is
// dropped. A name without that pair comes back whole, while a name that ends in the separator
// leaves an empty string, not the prefix.
TEST(LevelSelectTexts, DisplayNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Act One: The King's Road", "The King's Road"},
        {"Sunscald Dunes", "Sunscald Dunes"},
        {"Ratio 3:4 Pass", "Ratio 3:4 Pass"}, // a colon without a blank is kept
        {"A: B: C", "B: C"},                  // only the first separator counts
        {"Prefix: ", ""},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(ew::level_display_name(name), shown) << name;
}

// Acts hold four levels, with a started act counting as one: 6 levels fill the first act and open
// a second, giving 2. The count stops at four, so 20 levels give the same answer as 16. act_title
// takes an index from zero, which is why 3 yields "Act IV".
TEST(LevelSelectTexts, ActsAndFixedLines) {
    EXPECT_EQ(ew::act_count(0), 0u);
    EXPECT_EQ(ew::act_count(6), 2u);
    EXPECT_EQ(ew::act_count(16), 4u);
    EXPECT_EQ(ew::act_count(20), 4u);
    EXPECT_STREQ(ew::act_title(3).label, "Act IV");
    EXPECT_STREQ(ew::act_title(3).name, "The Withered Crown");
    EXPECT_EQ(ew::loadout_heading(), "War Arsenal  \u2014  choose 3");
}

// Levels named "Level n" on verdant ground; towers unlock at 0 and 2, abilities at 0, 2 and 9.
ew::sim::GameConfig config_of(std::size_t levels) {
    ew::sim::GameConfig config;
    config.difficulties.easy = {"Easy", "Gentle.", 1, 1, 1, 0, 0};
    config.difficulties.normal = {"Normal", "As built.", 1, 1, 1, 0, 0};
    config.difficulties.hard = {"Hard", "No mistakes.", 1, 1, 1, 0, 0};
    // Level names carry the zero-based index, so the first card reads "Level 0". Keep this apart
    // from the lock text on loadout buttons, which counts from one.
    for (std::size_t i = 0; i < levels; ++i) {
        ew::sim::LevelConfig level;
        level.name = "Level " + std::to_string(i);
        level.map.theme = "verdant";
        config.levels.push_back(level);
    }
    // The unlock value is a zero-based level index, the same numbering that config.levels uses.
    auto tower = [](const char* id, const char* name, std::uint64_t unlock) {
        ew::sim::TowerConfig t;
        t.id = id;
        t.name = name;
        t.unlock_level = unlock;
        return t;
    };
    auto ability = [](const char* id, const char* name, std::uint64_t unlock) {
        ew::sim::AbilityConfig a;
        a.id = id;
        a.name = name;
        a.unlock_level = unlock;
        return a;
    };
    // The order here is the order the tests index by: loadout button 0 is Meteor, 1 is Barricade
    // and 2 is War Horn. War Horn's index 9 lies past the end of the four-, six- and eight-level
    // configs, yet it still gets a button.
    config.towers = {tower("arbalest", "Arbalest", 0), tower("catapult", "Catapult", 2)};
    config.abilities = {ability("meteor", "Meteor", 0), ability("barricade", "Barricade", 2),
                        ability("war_horn", "War Horn", 9)};
    return config;
}

// Arbalest and Meteor unlock at index 0, yet level 0 announces nothing, because they are there
// from the start. Level 1 has no unlocks and also gives an empty line. At level 2 the tower
// Catapult comes before the ability Barricade, whatever their ids.
TEST(LevelSelectRules, UnlockLinesTowersFirstAndNeverOnLevelZero) {
    const ew::sim::GameConfig config = config_of(4);
    EXPECT_EQ(ew::new_unlocks_line(config, 0), "");
    EXPECT_EQ(ew::new_unlocks_line(config, 1), "");
    EXPECT_EQ(ew::new_unlocks_line(config, 2), "New: Catapult, Barricade");
    // unlock_names is asked about index 9 although this config has four levels: it goes by the
    // unlock values of towers and abilities and does not need the level to exist.
    EXPECT_EQ(ew::unlock_names(config, 9), std::vector<std::string>{"War Horn"});
}

// A save whose unlocked count is 0 must behave like one with 1, so that the first level and its
// ability are reachable even from an empty save. Index 1 and the ability bound to index 2 stay
// shut in both cases.
TEST(LevelSelectRules, LocksWithAFreshOrEmptySave) {
    for (std::uint64_t unlocked : {std::uint64_t{0}, std::uint64_t{1}}) {
        ew::SaveData save;
        save.unlocked_levels = unlocked;
        EXPECT_TRUE(ew::level_open(0, save));
        EXPECT_FALSE(ew::level_open(1, save));
        const ew::sim::GameConfig config = config_of(4);
        EXPECT_TRUE(ew::ability_available(config.abilities[0], save));
        EXPECT_FALSE(ew::ability_available(config.abilities[1], save));
    }
}

TEST(LevelSelectRules, StripColoursFadeWhenLocked) {
    const ew::StripColors open = ew::level_strip_colors("desert", true);
    const ew::StripColors locked = ew::level_strip_colors("desert", false);
    EXPECT_FLOAT_EQ(open.top.a, 0.9f);
    EXPECT_FLOAT_EQ(open.bottom.a, 0.6f);
    EXPECT_FLOAT_EQ(locked.top.a, 0.25f);
    EXPECT_FLOAT_EQ(locked.bottom.a, 0.15f);
    // Accent #FFB347 mixed 55 % toward ground #D9B46F.
    EXPECT_NEAR(open.top.r, (255.0f + (217.0f - 255.0f) * 0.55f) / 255.0f, 1e-5f);
    // Unknown themes are drawn as verdant.
    EXPECT_EQ(ew::level_strip_colors("Verdant", true).bottom, ew::level_strip_colors("lava", true).bottom);
}

// Builds the screen directly into a bare world, with no game loop around it. The save and settings
// are read during build, so a test has to fill them in before calling it. GoogleTest makes a new
// fixture object per test, so nothing carries over between them.
class LevelSelectBuild : public ::testing::Test {
protected:
    // Must stay declared before content, whose initializer spawns into this world; members are
    // initialized in declaration order.
    eng::World world;
    ew::UiAssets assets;
    eng::Entity content = world.spawn(eng::ui::Node{});
    ew::SaveData save;
    ew::GameSettings settings;

    // Difficulty is an index: 0 is Easy, 1 is Normal and 2 is Hard. Tests that leave it out look
    // at the screen on Normal.
    void build(const ew::sim::GameConfig& config, ew::sim::Difficulty difficulty = 1) {
        ew::build_level_select(world, content, assets, save, config, difficulty, settings);
    }
    // Collects the entities under content whose UiAction satisfies the predicate. The result keeps
    // the order of the tree walk, and callers rely on that when they treat position i as level i
    // or as the i-th ability. Entities without an action are skipped before the predicate sees
    // them.
    template <class F>
    std::vector<eng::Entity> buttons_where(F&& pred) {
        std::vector<eng::Entity> out;
        for (eng::Entity e : eng::descendants_of(world, content)) {
            const auto* action = world.get<ew::UiAction>(e);
            if (action != nullptr && pred(*action))
                out.push_back(e);
        }
        return out;
    }
    std::vector<eng::Entity> level_cards() {
        return buttons_where([](const ew::UiAction& a) { return a.is<ew::UiAction::PlayLevel>(); });
    }
    // The challenge row under a card: the card's next sibling.
    eng::Entity challenge_row(eng::Entity card) {
        // A card and its challenge row share a parent that holds the card first and the row
        // second, so index 1 is the row. Putting another child between them would make this return
        // the wrong entity.
        const auto& siblings = eng::children_of(world, eng::parent_of(world, card));
        return siblings.at(1);
    }
};

// With a default save, card 0 alone is enabled. The challenge rows exist for all six cards but
// have zero height, because nothing has been beaten yet.
TEST_F(LevelSelectBuild, FreshSaveOpensOnlyTheFirstLevel) {
    build(config_of(6));
    const auto cards = level_cards();
    ASSERT_EQ(cards.size(), 6u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(world.has<ew::Disabled>(cards[i]), i != 0) << i;
        EXPECT_EQ(world.get<eng::ui::Node>(challenge_row(cards[i]))->height, eng::ui::px(0.0f)) << i;
        const auto texts = ui_test::texts_under(world, cards[i]);
        // An open card shows its numeral; a locked one a lock icon and muted texts.
        if (i == 0)
            EXPECT_EQ(texts.front(), "I");
        else
            EXPECT_EQ(texts.front(), "Level " + std::to_string(i));
    }
    const auto loadout =
        buttons_where([](const ew::UiAction& a) { return a.is<ew::UiAction::ToggleLoadout>(); });
    ASSERT_EQ(loadout.size(), 3u);
    EXPECT_FALSE(world.has<ew::Disabled>(loadout[0]));
    EXPECT_TRUE(world.has<ew::Disabled>(loadout[1]));
    // Barricade unlocks at index 2, which the button words as "Level 3" for the player. It is also
    // the sole text there: a locked ability does not show its name.
    EXPECT_EQ(ui_test::texts_under(world, loadout[1]), std::vector<std::string>{"Level 3"});
}

TEST_F(LevelSelectBuild, SixLevelsMakeTwoActsAndTwentyShowSixteen) {
    build(config_of(6));
    std::vector<std::string> act_labels;
    // rfind with start position 0 can match only at the very beginning, so this keeps texts that
    // start with "Act " and ignores those that merely contain it.
    for (const std::string& t : ui_test::texts_under(world, content)) {
        if (t.rfind("Act ", 0) == 0)
            act_labels.push_back(t);
    }
    EXPECT_EQ(act_labels, (std::vector<std::string>{"Act I", "Act II"}));
    // The first screen has to go before the second build, or its six cards could be counted along
    // with the new ones.
    eng::despawn_descendants(world, content);
    // Four acts of four levels give 16 cards; the last four levels of the config get none.
    build(config_of(20));
    EXPECT_EQ(level_cards().size(), 16u);
}

// Challenges open once a level is beaten at any difficulty, while stars are shown for the chosen
// difficulty alone. The save says level 5 was beaten at easy and the build uses Normal, which
// separates the two rules.
TEST_F(LevelSelectBuild, BeatingOneLevelOpensItsRowAndSizesTheWholeAct) {
    save.unlocked_levels = 7;
    save.stars["5:easy"] = 2; // beaten at easy, looked at on normal
    ew::sim::GameConfig config = config_of(8);
    // With no_iron_will set, level 5 offers two challenges, Heroic and then the one held in
    // old_guard; the child count and the indices below depend on that.
    ew::sim::ChallengeTuning tuning;
    tuning.no_iron_will = true;
    config.levels[5].challenges = tuning;
    // Marks Heroic as already won, so its hint ends in "Won" while the other still promises a
    // star.
    save.challenges.insert("5:heroic");
    build(config);
    const auto cards = level_cards();
    for (std::size_t i = 0; i < 8; ++i) {
        const eng::Entity row = challenge_row(cards[i]);
        // Levels 4 to 7 form the second act. One beaten level gives all four rows there a height
        // of 22, although three of them stay empty; the first act keeps its rows at zero.
        EXPECT_EQ(world.get<eng::ui::Node>(row)->height, eng::ui::px(i >= 4 ? 22.0f : 0.0f)) << i;
        EXPECT_EQ(eng::children_of(world, row).size(), i == 5 ? 2u : 0u) << i;
    }
    const auto challenges = eng::children_of(world, challenge_row(cards[5]));
    const auto* heroic = world.get<ew::ChallengeHint>(challenges[0]);
    const auto* old_guard = world.get<ew::ChallengeHint>(challenges[1]);
    ASSERT_NE(heroic, nullptr);
    // The count is in bytes: "Heroic " takes 7, the em dash takes 3 in UTF-8 and the blank after
    // it 1, which makes 11.
    EXPECT_EQ(heroic->text.substr(0, 11), "Heroic \u2014 ");
    EXPECT_TRUE(heroic->text.ends_with("  (played on Normal)  \u00b7  Won"));
    EXPECT_TRUE(old_guard->text.ends_with("  \u00b7  +1 star"));
    // The offered challenges share the row equally.
    EXPECT_FLOAT_EQ(world.get<eng::ui::Node>(challenges[0])->flex_grow, 1.0f);
    // A zero basis matters as much as the equal grow factor: with it, the whole width is divided
    // evenly instead of each button starting from the width of its own text.
    EXPECT_EQ(world.get<eng::ui::Node>(challenges[0])->flex_basis, eng::ui::px(0.0f));
    // A level beaten at another difficulty shows no stars at this one.
    const auto star_images = eng::descendants_of(world, cards[5]);
    // Counts gold images anywhere under the card, since a gold image is how an earned star would
    // show up.
    int lit = 0;
    for (eng::Entity e : star_images) {
        const auto* image = world.get<eng::ui::UiImage>(e);
        if (image != nullptr && image->color == ew::ui_colors::gold)
            ++lit;
    }
    EXPECT_EQ(lit, 0);
}

// The settings may name an ability that the save has not unlocked. Such an entry must not look
// chosen: Meteor gets the primary style and a gold outline, Barricade the secondary style and an
// outline with zero alpha.
TEST_F(LevelSelectBuild, LockedAbilityInTheLoadoutIsShownUnselected) {
    settings.loadout = {"meteor", "barricade"};
    build(config_of(4));
    const auto loadout =
        buttons_where([](const ew::UiAction& a) { return a.is<ew::UiAction::ToggleLoadout>(); });
    EXPECT_EQ(*world.get<ew::ButtonKind>(loadout[0]), ew::ButtonKind::Primary);
    EXPECT_EQ(world.get<eng::ui::Outline>(loadout[0])->color, ew::ui_colors::gold);
    EXPECT_EQ(*world.get<ew::ButtonKind>(loadout[1]), ew::ButtonKind::Secondary);
    EXPECT_FLOAT_EQ(world.get<eng::ui::Outline>(loadout[1])->color.a, 0.0f);
}

// A fresh save has no stars, so the button carries an invisible outline and its badge shows a
// muted "0" on a faint ground instead of disappearing. The lookups go by position: the badge is
// the button's third child and the number is the badge's second.
TEST_F(LevelSelectBuild, CodexBadgeWithNoStarsToSpend) {
    build(config_of(4));
    const auto codex = buttons_where([](const ew::UiAction& a) { return a.is<ew::UiAction::Codex>(); });
    ASSERT_EQ(codex.size(), 1u);
    EXPECT_FLOAT_EQ(world.get<eng::ui::Outline>(codex[0])->color.a, 0.0f);
    const eng::Entity badge = eng::children_of(world, codex[0]).at(2);
    EXPECT_EQ(world.get<eng::ui::BackgroundColor>(badge)->color, (eng::ui::Color{1.0f, 1.0f, 1.0f, 0.06f}));
    const eng::Entity number = eng::children_of(world, badge).at(1);
    EXPECT_EQ(ui_test::text_of(world, number), "0");
    EXPECT_EQ(world.get<eng::ui::TextColor>(number)->color, ew::ui_colors::muted);
}

// Passes index 2, so the third button is primary and the blurb of Hard, "No mistakes.", appears on
// the screen.
TEST_F(LevelSelectBuild, ChosenDifficultyIsPrimary) {
    build(config_of(4), 2);
    const auto difficulties =
        buttons_where([](const ew::UiAction& a) { return a.is<ew::UiAction::SetDifficulty>(); });
    ASSERT_EQ(difficulties.size(), 3u);
    EXPECT_EQ(*world.get<ew::ButtonKind>(difficulties[0]), ew::ButtonKind::Secondary);
    EXPECT_EQ(*world.get<ew::ButtonKind>(difficulties[2]), ew::ButtonKind::Primary);
    const auto texts = ui_test::texts_under(world, content);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "No mistakes."), texts.end());
}

// On the assembled game: the hint follows the pointer and comes back when it leaves, and the
// screen is rebuilt when the difficulty changes.
TEST(LevelSelectScreen, HintFollowsThePointerAndDifficultyRebuilds) {
    ew::SaveData save;
    save.unlocked_levels = 2;
    // A victory on level 0 is needed for the screen to offer challenge buttons; without it there
    // would be no hints to hover over.
    save.record_victory(0, 1, 3, 16);
    ui_test::UiTestApp game(save);
    game.perform(ew::UiAction::LevelSelect{});
    game.frames(2);
    std::vector<eng::Entity> hints =
        game.world().query<eng::Entity, eng::With<ew::ChallengeHint>>().entities();
    ASSERT_FALSE(hints.empty());
    // Answers "none" unless exactly one hint line exists, so a missing or doubled line fails the
    // comparison instead of being read by accident.
    auto line = [&] {
        auto e = game.world().query<eng::Entity, eng::With<ew::ChallengeHintText>>().entities();
        return e.size() == 1 ? ui_test::text_of(game.world(), e[0]) : std::string("none");
    };
    EXPECT_EQ(line(), ew::default_challenge_hint);
    const auto b = game.box(hints[0]);
    ASSERT_TRUE(b.has_value());
    // The box holds x and y in its first two parts and width and height in z and w, so this is the
    // button's centre.
    game.world().resource<eng::ui::UiPointer>().position = glm::vec2(b->x + b->z / 2, b->y + b->w / 2);
    game.frames(2);
    EXPECT_EQ(line(), game.world().get<ew::ChallengeHint>(hints[0])->text);
    // A spot in the corner, away from the challenge button, stands for the pointer leaving it.
    game.world().resource<eng::ui::UiPointer>().position = glm::vec2(1.0f, 1.0f);
    game.frames(2);
    EXPECT_EQ(line(), ew::default_challenge_hint);

    // The button is looked up again after the click, because the rebuild replaces the entities of
    // this screen. The earlier hints must not be used past this point for the same reason.
    game.click(game.button_labelled("Hard"));
    EXPECT_EQ(game.world().resource<const ew::SaveData>().difficulty, 2);
    EXPECT_EQ(*game.world().get<ew::ButtonKind>(game.button_labelled("Hard")), ew::ButtonKind::Primary);
}

} // namespace
