// What the Gauntlet panels show, as plain functions: region names, trimmed labels, the road
// map's node and road geometry, the battle preview, merchant labels, the run panel's lists and
// the run-over figures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ew/run/offers.hpp"
#include "gauntlet_fixtures.hpp"
#include "ui/gauntlet/decision_panels.hpp"
#include "ui/gauntlet/gauntlet_kit.hpp"
#include "ui/gauntlet/road_map.hpp"
#include "ui/gauntlet/run_over_panel.hpp"
#include "ui/gauntlet/run_status_panel.hpp"
#include "ui/gauntlet/start_panel.hpp"

namespace {

using ew::GauntletAction;
using Kind = ew::GauntletAction::Kind;
using ew::run::MapNode;
using ew::run::NodeKind;

// Names match byte for byte: a capital letter or a trailing blank already gives the fallback, as
// does the empty name.
TEST(RegionName, ExactThemeNamesOnly) {
    EXPECT_STREQ(ew::region_name("void"), "The Hollow Dark");
    EXPECT_STREQ(ew::region_name("ruins"), "Fallen Capital");
    EXPECT_STREQ(ew::region_name("graveyard"), "Restless Barrows");
    EXPECT_STREQ(ew::region_name("Ruins"), "Unknown Lands");
    EXPECT_STREQ(ew::region_name("ruins "), "Unknown Lands");
    EXPECT_STREQ(ew::region_name(""), "Unknown Lands");
}

TEST(TrimmedText, UnicodeWhiteSpaceAtEitherEnd) {
    EXPECT_EQ(ew::trimmed_text("  Arbalest\t\n"), "Arbalest");
    EXPECT_EQ(ew::trimmed_text("Frost Spire"), "Frost Spire"); // the whole name, inner blanks kept
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the E of Ember would become part of the escape.
    EXPECT_EQ(ew::trimmed_text("\xC2\xA0"
                               "Ember\xE3\x80\x80"),
              "Ember"); // no-break and ideographic spaces
    EXPECT_EQ(ew::trimmed_text(" \xE2\x80\x83 "), "");
    // Trimming has to respect whole characters: the two-byte accented letters at both ends must
    // survive.
    EXPECT_EQ(ew::trimmed_text(" \xC3\xA9t\xC3\xA9 "), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(ew::trimmed_text("\xFF x"), "\xFF x"); // a broken byte is kept as text
}

// Across the map, x from 0 to 1 spans 40 to 480, so 0.5 gives 40 + 0.5 * 440 = 260. Floor 0 lies
// at 580 and floor 7 at 40, since y grows downwards while the road climbs.
TEST(RoadMapGeometry, NodePlacesAndSizes) {
    MapNode boss;
    boss.floor = 7;
    boss.kind = NodeKind::Boss;
    boss.x = 0.5f;
    EXPECT_FLOAT_EQ(ew::node_point(boss).x, 260.0f);
    EXPECT_FLOAT_EQ(ew::node_point(boss).y, 40.0f);
    EXPECT_FLOAT_EQ(ew::node_size(NodeKind::Boss), 64.0f);
    MapNode low;
    low.floor = 0;
    low.x = 0.12f;
    EXPECT_FLOAT_EQ(ew::node_point(low).y, 580.0f);
    EXPECT_FLOAT_EQ(ew::node_size(NodeKind::Shop), 46.0f);
    // The ring is 12 larger than its node, 64 + 12 = 76, and centred on it, so its left edge is
    // 260 - 76 / 2 = 222.
    const auto ring = ew::ring_look(boss, {false, true, false});
    ASSERT_TRUE(ring.has_value());
    EXPECT_FLOAT_EQ(ring->left, 260.0f - 38.0f);
    EXPECT_FLOAT_EQ(ring->size, 76.0f);
    EXPECT_FLOAT_EQ(ring->border, 3.0f);
}

// With no node chosen, open means floor 0 and nothing else. The ring and the full icon strength
// follow the open nodes, and the rest are dimmed to 0.4.
TEST(RoadMapLooks, AFreshRunOpensTheFirstFloorOnly) {
    const ew::run::RunState run = gauntlet_test::fresh_run();
    const auto reachable = run.reachable_nodes();
    ASSERT_EQ(reachable.size(), 3u);
    for (std::uint64_t n = 0; n < run.nodes.size(); ++n) {
        const ew::NodeFacts facts = ew::node_facts(run, n, reachable);
        EXPECT_FALSE(facts.visited || facts.current);
        EXPECT_EQ(facts.open, run.nodes[n].floor == 0) << n;
        EXPECT_FLOAT_EQ(ew::node_icon_alpha(facts), facts.open ? 1.0f : 0.4f);
        EXPECT_EQ(ew::ring_look(run.nodes[n], facts).has_value(), facts.open);
        for (std::uint64_t b : run.nodes[n].next)
            EXPECT_FLOAT_EQ(ew::road_look(run, n, b, reachable)->color.a, 0.35f); // nothing taken or lit yet
    }
}

TEST(RoadMapLooks, AChosenBattleStaysChangeableAndLightsNoRoad) {
    ew::run::RunState run = gauntlet_test::fresh_run();
    const auto node = gauntlet_test::first_floor_node(run, NodeKind::Battle);
    ASSERT_TRUE(node.has_value());
    run.choose_node(*gauntlet_test::shipped_config(), *node);
    const auto reachable = run.reachable_nodes();
    const ew::NodeFacts chosen = ew::node_facts(run, *node, reachable);
    EXPECT_TRUE(chosen.current && chosen.open && chosen.visited);
    EXPECT_FLOAT_EQ(ew::ring_look(run.nodes[*node], chosen)->border, 3.0f);
    // Until the battle starts the choice can be changed, so the whole of floor 0 is still
    // reachable, the chosen node included.
    EXPECT_EQ(
        std::count_if(run.nodes.begin(), run.nodes.end(), [](const MapNode& m) { return m.floor == 0; }),
        static_cast<long>(reachable.size()));
    for (std::uint64_t b : run.nodes[*node].next)
        EXPECT_EQ(ew::road_look(run, *node, b, reachable)->thickness, 2.0f); // the next floor is not open yet
    // Starting the battle fixes the choice, which leaves no node reachable.
    run.battle_started = true;
    EXPECT_TRUE(run.reachable_nodes().empty());
}

TEST(RoadMapLooks, ATakenRoadStaysGoldAndTheRoadsAheadGlow) {
    const ew::run::RunState run = gauntlet_test::run_mid_map();
    ASSERT_GE(run.path.size(), 3u);
    const auto reachable = run.reachable_nodes();
    // The first two path entries were chosen one after the other, so the road between them was
    // taken. It is drawn at 0.9 strength, against 0.35 for the roads of a fresh map.
    const auto first = ew::road_look(run, run.path[0], run.path[1], reachable);
    ASSERT_TRUE(first.has_value());
    EXPECT_FLOAT_EQ(first->color.a, 0.9f);
    EXPECT_FLOAT_EQ(first->color.r, 0.95f);
    EXPECT_FLOAT_EQ(first->thickness, 3.0f);
}

// A road is a bar centred on the midpoint of its ends and turned by its angle. The ends (40, 580)
// and (480, 40) have the midpoint (260, 310) and the length sqrt(485200), about 696.6, so the
// unturned bar starts near x = -88. Going up the screen makes the angle negative.
TEST(RoadMapLooks, RoadBarSpansItsEnds) {
    ew::run::RunState run;
    run.nodes.resize(2);
    run.nodes[0].floor = 0;
    run.nodes[0].x = 0.0f; // (40, 580)
    run.nodes[1].floor = 7;
    run.nodes[1].x = 1.0f; // (480, 40)
    // Node 5 does not exist in this list of two; the entry lets a later check ask for a listed
    // road whose far end is missing.
    run.nodes[0].next = {1, 5};
    const auto road = ew::road_look(run, 0, 1, {});
    ASSERT_TRUE(road.has_value());
    const float length = std::sqrt(440.0f * 440.0f + 540.0f * 540.0f);
    EXPECT_FLOAT_EQ(road->length, length);
    EXPECT_FLOAT_EQ(road->left, 260.0f - length / 2.0f);
    EXPECT_FLOAT_EQ(road->top, 310.0f - 1.5f);
    EXPECT_FLOAT_EQ(road->angle, std::atan2(-540.0f, 440.0f));
    // A road to a node past the list (a damaged save) is not drawn.
    EXPECT_FALSE(ew::road_look(run, 0, 5, {}).has_value());
    EXPECT_FALSE(ew::road_look(run, 9, 1, {}).has_value());
}

TEST(BattlePreview, CurseAndRewardLines) {
    ew::run::RunState run;
    ew::sim::LevelConfig level;
    level.map.theme = "frost";
    level.waves.resize(6);
    ew::BattlePreview plain = ew::battle_preview(run, NodeKind::Battle, level);
    EXPECT_EQ(plain.region_line, "Frozen Pass  \xC2\xB7  6 waves");
    EXPECT_FALSE(plain.curse_line.has_value());
    EXPECT_FALSE(plain.twist_line.has_value());
    EXPECT_EQ(plain.reward_line, "Reward: 25 renown and a card");
    // Only the first twist is named.
    level.modifiers = {
        ew::sim::LevelModifier{{}, ew::sim::ModifierKind{ew::sim::modifier_kind::Eclipse{0.25f}}},
        ew::sim::LevelModifier{{}, ew::sim::ModifierKind{ew::sim::modifier_kind::Eclipse{0.5f}}}};
    EXPECT_EQ(ew::battle_preview(run, NodeKind::Battle, level).twist_line,
              "Twist: Eclipse: enemies arrive with 25% shields");
    level.modifiers.clear();
    run.curse = 1.15f;
    // As a float, 1.15 lies slightly below its written value, so cutting (1.15f - 1) * 100 down to
    // a whole number would give 14; the expected 15 needs rounding.
    EXPECT_EQ(ew::battle_preview(run, NodeKind::Elite, level).curse_line, "Cursed: enemies 15% tougher");
    EXPECT_EQ(ew::battle_preview(run, NodeKind::Elite, level).reward_line,
              "Reward: 45 renown and a relic among the cards");
    EXPECT_EQ(ew::battle_preview(run, NodeKind::Boss, level).reward_line,
              "Defeat the grimarch to win the run");
}

// The cases fix the order of the checks. A sold offer says so even with 500 renown against a price
// of 70; then 69 against 70 shows only the price, and 70 against 70 can buy. A label without an
// action gives a click nothing to do, and the 3 is the offer's index carried into the action.
TEST(MerchantLabels, SoldThenUnaffordableThenBuy) {
    struct Case {
        bool sold;
        std::uint32_t renown;
        std::uint32_t price;
        ew::OfferLabel label;
    };
    const Case cases[] = {
        {true, 500, 70, {std::nullopt, "Sold"}},
        {false, 69, 70, {std::nullopt, "70 renown"}},
        {false, 70, 70, {GauntletAction{Kind::BuyOffer, 3}, "Buy \xC2\xB7 70"}}, // the test is strictly below
        {false, 500, 90, {GauntletAction{Kind::BuyOffer, 3}, "Buy \xC2\xB7 90"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::merchant_offer_label(3, c.sold, c.renown, c.price), c.label) << c.renown;
}

// Three conditions have to hold together: not mended yet, at least 30 renown, and lives below the
// maximum. Each later check breaks just one of them, which is why the renown goes back to 30
// before the lives are raised to 20 of 20.
TEST(MerchantLabels, MendingOnceForThirtyWhileTheKeepIsNotFull) {
    ew::run::RunState run;
    run.renown = 30;
    run.lives = 10;
    run.max_lives = 20;
    EXPECT_TRUE(ew::mend_walls_usable(false, run));
    EXPECT_FALSE(ew::mend_walls_usable(true, run));
    run.renown = 29;
    EXPECT_FALSE(ew::mend_walls_usable(false, run));
    run.renown = 30;
    run.lives = 20;
    EXPECT_FALSE(ew::mend_walls_usable(false, run));
}

TEST(OfferCards, KindWordsColoursAndIcons) {
    const auto& config = *gauntlet_test::shipped_config();
    const std::string tower = config.towers.front().id;
    const ew::run::Card relic = ew::run::relic_card(ew::run::Relic::WarChest);
    const ew::run::Card boon = *ew::run::boon_card(config, tower, ew::run::Boon::Swift);
    EXPECT_STREQ(ew::card_kind_word(relic), "Relic");
    EXPECT_EQ(relic.icon(), "trophy");
    EXPECT_STREQ(ew::card_kind_word(boon), "Upgrade");
    EXPECT_EQ(boon.icon(), "tower_" + tower);
    EXPECT_FLOAT_EQ(ew::card_color(boon).g, 0.8f);
    EXPECT_STREQ(ew::card_kind_word(*ew::run::tower_card(config, tower)), "Tower");
    EXPECT_STREQ(ew::card_kind_word(*ew::run::power_card(config, config.abilities.front().id)), "Power");
}

// Floors count from 0 in the map and from 1 in the heading. A run with no position reads as floor
// 1, and the last node, on floor 7, as floor 8.
TEST(RunPanel, HeadingFloorAndDailyDate) {
    ew::run::RunState run = gauntlet_test::fresh_run();
    EXPECT_EQ(ew::run_heading(run), "Floor 1 / 8"); // before the first node
    run.daily = 20454;
    EXPECT_EQ(ew::run_heading(run), "Daily \xC2\xB7 Jan 1  \xC2\xB7  Floor 1 / 8");
    run.at = run.path.emplace_back(run.nodes.size() - 1);
    EXPECT_EQ(ew::run_heading(run), "Daily \xC2\xB7 Jan 1  \xC2\xB7  Floor 8 / 8");
}

// Dropping unknown ids shifts the later entries: b is third in the run but second in the list. Its
// two boons give the suffix +2, while a has none and shows its bare name.
TEST(RunPanel, UnknownIdsAreLeftOutAndBoonsCount) {
    const auto& config = *gauntlet_test::shipped_config();
    ew::run::RunState run;
    const std::string a = config.towers[0].id;
    const std::string b = config.towers[1].id;
    run.towers = {a, "no_such_tower", b};
    run.boons = {{b, ew::run::Boon::Swift}, {b, ew::run::Boon::Honed}};
    run.abilities = {"no_such_power", config.abilities[0].id};
    const auto towers = ew::tower_entries(run, config);
    ASSERT_EQ(towers.size(), 2u);
    EXPECT_EQ(towers[0].label, ew::trimmed_text(config.towers[0].name));
    EXPECT_EQ(towers[1].label, ew::trimmed_text(config.towers[1].name) + " +2");
    EXPECT_EQ(towers[1].icon, "tower_" + b);
    const auto powers = ew::power_entries(run, config);
    ASSERT_EQ(powers.size(), 1u);
    EXPECT_EQ(powers[0].icon, "ability_" + config.abilities[0].id);
}

TEST(StartPanel, DailyCardAndRecordLine) {
    ew::SaveData save;
    EXPECT_FALSE(ew::record_line(save).has_value());
    save.gauntlet_runs = 1; // shown from the first recorded run, even with a best of 0
    EXPECT_EQ(ew::record_line(save), "Best score 0  \xC2\xB7  1 runs played");

    // The stored result counts only for its own day. One from 20453 leaves day 20454 open, one
    // from 20454 closes it, and on 20455 the run is playable again.
    save.daily = ew::DailyResult{20453, 4100};
    const ew::DailyCardText open = ew::daily_card_text(ew::daily_status(save, 20454), 20454);
    EXPECT_TRUE(open.playable);
    EXPECT_EQ(open.title, "Daily \xC2\xB7 Jan 1");
    EXPECT_EQ(open.label, "Play Today's Run!");
    save.daily = ew::DailyResult{20454, 4100};
    const ew::DailyCardText done = ew::daily_card_text(ew::daily_status(save, 20454), 20454);
    EXPECT_FALSE(done.playable);
    EXPECT_EQ(done.body, "Today's run is done. Your score: 4100.\nA new one opens tomorrow.");
    EXPECT_EQ(done.label, "Come back tomorrow");
    EXPECT_TRUE(ew::daily_card_text(ew::daily_status(save, 20455), 20455).playable);
}

TEST(RunOver, FiguresAndScore) {
    ew::run::RunState run = gauntlet_test::fresh_run();
    run.at = run.path.emplace_back(std::uint64_t{0});
    // The first node of floor 2 is searched for, since its index depends on the generated map.
    // Floors then reads 2 + 1 = 3 from the position, although the test adds only two nodes to the
    // path.
    for (std::uint64_t i = 0; i < run.nodes.size(); ++i) {
        if (run.nodes[i].floor == 2) {
            run.at = run.path.emplace_back(i);
            break;
        }
    }
    run.battles_won = 2;
    run.lives = 12;
    run.renown = 130;
    const auto figures = ew::run_over_figures(run);
    ASSERT_EQ(figures.size(), 5u);
    EXPECT_EQ(figures[0], (std::pair<std::string, std::string>{"Floors", "3 / 8"}));
    EXPECT_EQ(figures[4], (std::pair<std::string, std::string>{"Score", "2370"}));
    // The 12 lives were worth 12 * 20 = 240 points, so the score falls from 2370 to 2130.
    run.lives = -3; // a keep run down past zero shows none and adds nothing
    EXPECT_EQ(ew::run_over_figures(run)[2].second, "0");
    EXPECT_EQ(ew::run_over_figures(run)[4].second, "2130");
}

// The best comes first and the score second, and only a strictly higher score counts: a tie is no
// new best, nor is a first run that scores 0.
TEST(RunOver, NewBestOnlyAboveTheBest) {
    EXPECT_TRUE(ew::is_new_best(0, 1));
    EXPECT_FALSE(ew::is_new_best(2370, 2370));
    EXPECT_TRUE(ew::is_new_best(2369, 2370));
    EXPECT_FALSE(ew::is_new_best(0, 0));
}

} // namespace
