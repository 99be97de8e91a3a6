/*
 * Checks the cards a run can gain and the ways it gains them: building a card, gathering the pool
 * of possible offers, drawing from it by weight, and then taking a reward or buying from the
 * merchant. The random steps share the run's draws counter, which selects the generator for the
 * next step, so tests set it to replay a draw and check how far it moved. A pool costs one step, a
 * full set of offers two, and a relic added to an elite reward one more. Rewards and purchases go
 * through RunState and depend on what is pending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ew/run/offers.hpp"
#include "ew/run/run_state.hpp"
#include "run_fixtures.hpp"

namespace ew::run {
namespace {

using testing::new_run;
using testing::run_config;

// Builds a card from a fresh fixture configuration, not from the one a test may have altered. The
// id must exist there, because the optional is dereferenced without a check; the same goes for
// boon below.
Card tower(const std::string& id) {
    return *tower_card(run_config(), id);
}
Card boon(const std::string& id, Boon b) {
    return *boon_card(run_config(), id, b);
}

bool is_relic(const Card& c) {
    return std::holds_alternative<CardKind::Relic>(c.kind.value);
}

TEST(Cards, NamesTextsPricesAndIcons) {
    sim::GameConfig config = run_config();
    // Names are changed so that they differ from the ids. This shows that titles and texts use the
    // name, with a plural s in the boon texts, while icons are built from the id.
    config.towers[0].name = "Arbalest";
    config.towers[0].description = "Fast bolts.";
    config.abilities[1].name = "Blizzard";
    config.abilities[1].description = "Slows everything.";

    struct Case {
        std::optional<Card> card;
        const char* name;
        const char* description;
        std::uint32_t price;
        const char* icon;
    };
    const Case cases[] = {
        {tower_card(config, "arbalest"), "Arbalest", "New tower: Fast bolts.", 70, "tower_arbalest"},
        {power_card(config, "blizzard"), "Blizzard", "New power: Slows everything.", 60, "ability_blizzard"},
        {boon_card(config, "arbalest", Boon::Honed), "Honed Arbalest", "Arbalests deal 20% more damage.", 50,
         "tower_arbalest"},
        {boon_card(config, "arbalest", Boon::Farsight), "Farsighted Arbalest", "Arbalests reach 12% farther.",
         50, "tower_arbalest"},
        {boon_card(config, "arbalest", Boon::Thrifty), "Thrifty Arbalest",
         "Arbalests cost 15% less to build.", 50, "tower_arbalest"},
        {boon_card(config, "arbalest", Boon::Swift), "Swift Arbalest", "Arbalests fire 15% faster.", 50,
         "tower_arbalest"},
        {relic_card(Relic::WarChest), "War Chest", "Start every battle with 80 more gold.", 90, "trophy"},
        {relic_card(Relic::Tithe), "Tithe of the Fallen", "Fallen enemies drop 15% more gold.", 90, "trophy"},
        {relic_card(Relic::IronWalls), "Iron Walls", "The keep holds 5 more lives (and they are restored).",
         90, "trophy"},
        {relic_card(Relic::FieldMedic), "Field Medic", "Regain 2 lives after every battle won.", 90,
         "trophy"},
        {relic_card(Relic::Quartermaster), "Quartermaster", "Towers sell back for 90% of their cost.", 90,
         "trophy"},
        {relic_card(Relic::DrillSergeant), "Drill Sergeant", "Every tower fires 8% faster.", 90, "trophy"},
        {relic_card(Relic::ArcaneFocus), "Arcane Focus", "Powers recharge 20% faster.", 90, "trophy"},
        {relic_card(Relic::KindredSpirits), "Kindred Spirits", "Tower synergies reach one cell farther.", 90,
         "trophy"},
        {relic_card(Relic::ScoutingReport), "Scouting Report", "Enemies march 8% slower.", 90, "trophy"},
        {relic_card(Relic::BountyHunter), "Bounty Hunter", "Battles pay 50% more renown.", 90, "trophy"},
    };
    for (const Case& c : cases) {
        // Has to stop the test on failure, as the lines after it dereference the optional.
        ASSERT_TRUE(c.card) << c.name;
        EXPECT_EQ(c.card->name, c.name);
        EXPECT_EQ(c.card->description, c.description);
        EXPECT_EQ(c.card->price, c.price) << c.name;
        EXPECT_EQ(c.card->icon(), c.icon) << c.name;
    }
    // An id the configuration doesn't know yields no card, rather than one with empty texts.
    EXPECT_FALSE(tower_card(config, "siege_engine"));
    EXPECT_FALSE(power_card(config, "earthquake"));
    EXPECT_FALSE(boon_card(config, "siege_engine", Boon::Honed));
}

class Offers : public ::testing::Test {
protected:
    // The configuration must stay declared before the run, since members are initialised in that
    // order and the run is built from it.
    sim::GameConfig config = run_config();
    RunState run = new_run(config, 5);

    void SetUp() override {
        // Replaces the loadout the seed drew, so the tests know exactly what is owned: three
        // towers, one power and no relics.
        run.towers = {"arbalest", "catapult", "frost_obelisk"};
        run.abilities = {"meteor"};
    }

    // Adds what is missing after what the run already has, in configuration order, and replaces
    // the relic list outright so that none appears twice.
    void own_everything() {
        for (const sim::TowerConfig& t : config.towers)
            if (!run.has_tower(t.id))
                run.towers.push_back(t.id);
        for (const sim::AbilityConfig& a : config.abilities)
            if (!run.has_ability(a.id))
                run.abilities.push_back(a.id);
        run.relics.assign(all_relics.begin(), all_relics.end());
    }
};

TEST_F(Offers, ThePoolHoldsWhatTheRunMayStillGain) {
    run.towers.push_back("war_drum");
    run.relics = {Relic::Tithe};
    std::vector<Card> pool = offer_pool(run, config);
    EXPECT_EQ(run.draws, 1u);

    // A multiset keeps duplicates, so a count of 1 proves that a card is in the pool and also that
    // it is there just once.
    std::multiset<std::string> names;
    for (const Card& c : pool)
        names.insert(c.name);
    EXPECT_EQ(names.count("plague_mortar"), 1u);
    EXPECT_EQ(names.count("arbalest"), 0u) << "no tower the run has";
    EXPECT_EQ(names.count("Power meteor"), 0u);
    EXPECT_EQ(names.count("Power blizzard"), 1u);
    EXPECT_EQ(names.count("Tithe of the Fallen"), 0u);
    EXPECT_EQ(names.count("War Chest"), 1u);
    EXPECT_EQ(names.count("Honed catapult"), 1u);
    EXPECT_EQ(names.count("Thrifty war_drum"), 1u) << "a support tower is offered only its thrift";
    for (const char* b : {"Honed war_drum", "Farsighted war_drum", "Swift war_drum"})
        EXPECT_EQ(names.count(b), 0u) << b;
    // 1 tower, 3 powers, 3 x 4 + 1 boons, 9 relics.
    EXPECT_EQ(pool.size(), 26u);
}

TEST_F(Offers, ARunOwningEverythingIsOfferedOnlyBoons) {
    own_everything();
    std::vector<Card> pool = offer_pool(run, config);
    EXPECT_TRUE(std::all_of(pool.begin(), pool.end(), [](const Card& c) {
        return std::holds_alternative<CardKind::Boon>(c.kind.value);
    }));

    config.towers.clear(); // nor any tower to improve
    run.towers.clear();
    // The three steps checked at the end are one for this pool and two for draw_offers, which are
    // spent even though nothing can be offered. Keeping the count independent of the pool's
    // content keeps later draws in place.
    std::uint64_t draws = run.draws;
    EXPECT_TRUE(offer_pool(run, config).empty());
    EXPECT_EQ(run.draws, draws + 1) << "an empty pool still takes its draw generator";
    EXPECT_TRUE(draw_offers(run, config, 3, false).empty());
    EXPECT_EQ(run.draws, draws + 3);
}

TEST_F(Offers, OffersAreDrawnByWeight) {
    struct Case {
        std::uint64_t draws;
        std::uint64_t count;
        bool elite;
        std::vector<Card> expected;
    };
    // Changing a weight, the pool's order or the way a pick consumes random numbers will break
    // these lists. The first two cases share a generator, and the longer list begins with the
    // shorter one's three cards.
    const Case cases[] = {
        {0,
         3,
         false,
         {boon("arbalest", Boon::Farsight), boon("catapult", Boon::Swift), tower("plague_mortar")}},
        {0,
         5,
         true,
         {boon("arbalest", Boon::Farsight), boon("catapult", Boon::Swift), tower("plague_mortar"),
          boon("frost_obelisk", Boon::Swift), tower("war_drum")}},
        {3,
         3,
         true,
         {relic_card(Relic::IronWalls), boon("catapult", Boon::Honed), boon("arbalest", Boon::Thrifty)}},
        // One draw whose second and third picks fall on relics only when they weigh 1.5.
        {1,
         3,
         true,
         {boon("arbalest", Boon::Thrifty), relic_card(Relic::FieldMedic), relic_card(Relic::KindredSpirits)}},
        {1,
         3,
         false,
         {boon("arbalest", Boon::Thrifty), boon("catapult", Boon::Honed), relic_card(Relic::WarChest)}},
    };
    for (const Case& c : cases) {
        // Seed and counter are both set afresh for each case, because together they fix the
        // generator and the previous case has moved the counter on by two.
        run.seed = c.draws == 3 ? 77 : 5;
        run.draws = c.draws;
        EXPECT_EQ(draw_offers(run, config, c.count, c.elite), c.expected);
        EXPECT_EQ(run.draws, c.draws + 2);
    }
}

TEST_F(Offers, NoTwoOffersConcernOneTower) {
    for (std::uint64_t k = 0; k < 300; ++k) {
        run.draws = k;
        std::vector<Card> offers = draw_offers(run, config, 5, k % 2 == 0);
        std::set<std::string> towers;
        for (const Card& c : offers)
            if (const std::string* t = c.tower()) {
                EXPECT_TRUE(towers.insert(*t).second) << "draw " << k << " offers " << *t << " twice";
            }
    }
}

TEST_F(Offers, AnEliteRewardAlwaysHoldsARelicWhileOneIsLeft) {
    int replaced = 0;
    for (std::uint64_t k = 0; k < 200; ++k) {
        run.draws = k;
        // The copy is taken before either call, so draw_offers on it sees the same seed and
        // counter as battle_reward on the run. That reveals what the reward would have been before
        // any relic was put in.
        RunState plain = run;
        std::vector<Card> drawn = draw_offers(plain, config, 3, true);
        std::vector<Card> reward = battle_reward(run, config, true);
        ASSERT_EQ(reward.size(), 3u);
        if (std::any_of(drawn.begin(), drawn.end(), is_relic)) {
            EXPECT_EQ(reward, drawn) << "a drawn relic replaces nothing";
            EXPECT_EQ(run.draws, k + 2);
            continue;
        }
        ++replaced;
        // The relic takes the place of the third card and leaves the first two as drawn. Picking
        // it uses a generator of its own, hence three steps instead of two.
        EXPECT_EQ(std::vector<Card>(reward.begin(), reward.begin() + 2),
                  std::vector<Card>(drawn.begin(), drawn.begin() + 2));
        EXPECT_TRUE(is_relic(reward[2]));
        EXPECT_EQ(run.draws, k + 3);
    }
    // Guards against a sweep in which each draw happened to hold a relic, which would leave the
    // replacement untested.
    EXPECT_GT(replaced, 0);

    run.relics.assign(all_relics.begin(), all_relics.end());
    run.draws = 9;
    RunState plain = run;
    EXPECT_EQ(battle_reward(run, config, true), draw_offers(plain, config, 3, true));
    EXPECT_EQ(run.draws, 11u) << "with every relic owned no relic is picked";
}

TEST_F(Offers, PickingARelicSkipsOwnedOnes) {
    run.relics.assign(all_relics.begin(), all_relics.end());
    // Unlike an empty offer pool, a pick with no relic left doesn't advance the counter. A pick
    // with a single candidate still does, as shown below.
    EXPECT_FALSE(pick_relic_offer(run));
    EXPECT_EQ(run.draws, 0u);

    run.relics.erase(run.relics.begin() + 5); // DrillSergeant is left
    EXPECT_EQ(pick_relic_offer(run), Relic::DrillSergeant);
    EXPECT_EQ(run.draws, 1u);
}

TEST_F(Offers, TakingOrSkippingAReward) {
    std::vector<Card> cards = {tower("plague_mortar"), relic_card(Relic::WarChest)};
    struct Case {
        std::optional<std::uint64_t> choice;
        std::uint32_t renown;
        std::size_t towers;
    };
    // Choice 0 gains the tower, making four, and choice 1 gains the relic. Index 2 is one past the
    // end and counts as skipping, which pays 10 renown just as no choice does.
    const Case cases[] = {{0, 0, 4}, {1, 0, 3}, {2, 10, 3}, {std::nullopt, 10, 3}};
    for (const Case& c : cases) {
        RunState r = run;
        r.pending = Pending{Pending::Reward{cards}};
        r.resolve_reward(c.choice);
        EXPECT_EQ(r.renown, c.renown);
        EXPECT_EQ(r.towers.size(), c.towers);
        EXPECT_EQ(r.pending, Pending{Pending::Map{}});
    }

    RunState empty = run;
    empty.pending = Pending{Pending::Reward{}};
    // With no cards even index 0 is out of range, so it too is paid as a skip.
    empty.resolve_reward(0);
    EXPECT_EQ(empty.renown, 10u);

    RunState before = run;
    run.resolve_reward(std::nullopt);
    EXPECT_EQ(run, before) << "only while a reward is pending";
}

TEST_F(Offers, BuyingAtTheMerchant) {
    Pending::Shop shop;
    shop.offers = {tower("plague_mortar"), relic_card(Relic::WarChest), boon("arbalest", Boon::Honed)};
    shop.sold = {false, false, false};
    run.pending = Pending{shop};
    run.renown = 70;

    EXPECT_TRUE(run.buy_offer(0));
    EXPECT_EQ(run.renown, 0u) << "exactly the price leaves nothing";
    EXPECT_TRUE(run.has_tower("plague_mortar"));

    run.renown = 200;
    RunState before = run;
    // The first offer is refused because it was just sold, the other two because they lie past the
    // end. Renown is ample at 200, and comparing the whole run shows that a refusal changes
    // nothing.
    for (std::uint64_t refused : {0, 3, 99}) {
        EXPECT_FALSE(run.buy_offer(refused)) << refused;
        EXPECT_EQ(run, before) << refused;
    }
    // One short of the relic's price of 90.
    run.renown = 89;
    EXPECT_FALSE(run.buy_offer(1)) << "too little renown";
    run.renown = 200;
    EXPECT_TRUE(run.buy_offer(2));
    EXPECT_EQ(run.renown, 150u);
    EXPECT_EQ(std::get<Pending::Shop>(run.pending.value).sold, (std::vector<bool>{true, false, true}));

    run.leave_shop();
    EXPECT_EQ(run.pending, Pending{Pending::Map{}});
    // This offer is unsold and the run has 150 renown for a price of 90, so the refusal comes from
    // no longer being at the merchant.
    EXPECT_FALSE(run.buy_offer(1));
}

TEST_F(Offers, TheMerchantHealsOncePerVisit) {
    struct Case {
        std::int32_t lives;
        std::uint32_t renown;
        bool healed;
        std::int32_t lives_after;
    };
    // Healing costs 30 renown and restores up to 5 lives, held to the maximum of 20: 18 lives
    // become 20, not 23. At full lives it is refused, so no renown is wasted, and 29 renown is one
    // too few.
    const Case cases[] = {
        {18, 30, true, 20},
        {10, 100, true, 15},
        {20, 100, false, 20},
        {10, 29, false, 10},
    };
    for (const Case& c : cases) {
        RunState r = run;
        r.pending = Pending{Pending::Shop{}};
        r.lives = c.lives;
        r.renown = c.renown;
        EXPECT_EQ(r.shop_heal(), c.healed) << c.lives << " lives, " << c.renown << " renown";
        EXPECT_EQ(r.lives, c.lives_after);
        EXPECT_EQ(r.renown, c.healed ? c.renown - 30 : c.renown);
        if (c.healed) {
            // Dropping to one life rules out full health as the reason for refusal. In the second
            // case 70 renown is left as well, so there the refusal can come only from the heal
            // already used.
            r.lives = 1;
            EXPECT_FALSE(r.shop_heal()) << "a second time in the same visit";
        }
    }
    run.lives = 1;
    run.renown = 100;
    EXPECT_FALSE(run.shop_heal()) << "only at the merchant";
}

TEST_F(Offers, GainingCards) {
    run.gain_card(relic_card(Relic::IronWalls));
    // The second copy must do nothing at all: a relic is held once, and its 5 lives are added once
    // to both the current and the maximum lives, from 20 to 25.
    run.gain_card(relic_card(Relic::IronWalls));
    EXPECT_EQ(run.relics, std::vector<Relic>{Relic::IronWalls});
    EXPECT_EQ(run.lives, 25);
    EXPECT_EQ(run.max_lives, 25);

    run.gain_card(boon("arbalest", Boon::Honed));
    run.gain_card(boon("arbalest", Boon::Honed));
    EXPECT_EQ(run.boons.size(), 2u) << "boons stack";

    // The run already has this tower and the meteor, so gaining them again adds no second entry.
    // Blizzard is new and goes to the end of the list.
    run.gain_card(tower("arbalest"));
    run.gain_card(*power_card(config, "meteor"));
    run.gain_card(*power_card(config, "blizzard"));
    EXPECT_EQ(run.towers.size(), 3u);
    EXPECT_EQ(run.abilities, (std::vector<std::string>{"meteor", "blizzard"}));
}

} // namespace
} // namespace ew::run
