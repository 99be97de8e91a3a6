/*
 * Checks how a run moves along its map: which nodes may be chosen, what a choice leaves pending,
 * and that a refused choice changes nothing. A test puts the run on a path, asks reachable_nodes
 * for the exits, calls choose_node and then reads path, at, pending and draws. The pending value
 * decides whether moving is allowed at all, and the battle_started flag closes the last chance to
 * swap a chosen battle. The expected node numbers and cards depend on the map and draws of seed 1.
 */
#include <gtest/gtest.h>

#include "ew/run/offers.hpp"
#include "ew/run/run_state.hpp"
#include "run_fixtures.hpp"

namespace ew::run {
namespace {

using testing::new_run;
using testing::run_config;
using Nodes = std::vector<std::uint64_t>;

// Seed 1's map (kinds BBBSBBBSEBVV...): floor 0 is nodes 0-2, node 0 leads to 3 (Shop) and 4
// (Battle); node 6 leads to 9 (Battle) and 10 (Event).
class RoadMoves : public ::testing::Test {
protected:
    sim::GameConfig config = run_config();
    // Must stay below config, because members are initialised in declaration order and this
    // initialiser reads config.
    RunState run = new_run(config, 1);

    // Writes the position straight into the run without asking choose_node, so the path is not
    // checked against the map's roads. The path must not be empty, since its last element becomes
    // the current node.
    void stand_on(Nodes path) {
        run.path = path;
        run.at = path.back();
        run.pending = Pending{Pending::Map{}};
    }
};

TEST_F(RoadMoves, AChosenBattleMayBeExchangedUntilItIsEntered) {
    EXPECT_EQ(run.reachable_nodes(), (Nodes{0, 1, 2}));
    ASSERT_TRUE(run.choose_node(config, 0));
    EXPECT_EQ(run.pending, Pending{Pending::Battle{0}});
    EXPECT_EQ(run.reachable_nodes(), (Nodes{0, 1, 2}));

    ASSERT_TRUE(run.choose_node(config, 2));
    // The second choice replaces the first instead of extending it: the path is {2}, not {0, 2}.
    EXPECT_EQ(run.path, Nodes{2});
    EXPECT_EQ(run.at, 2u);
    EXPECT_EQ(run.pending, Pending{Pending::Battle{2}});
    EXPECT_EQ(run.draws, 0u);

    run.battle_started = true;
    EXPECT_TRUE(run.reachable_nodes().empty());
    // Comparing whole runs shows that a refusal touches no field, not just that path and at stay
    // put.
    RunState before = run;
    EXPECT_FALSE(run.choose_node(config, 1));
    EXPECT_EQ(run, before);
}

TEST_F(RoadMoves, ABattleDeeperOnTheMapIsExchangedForTheNodesBeforeIt) {
    stand_on({0});
    EXPECT_EQ(run.reachable_nodes(), (Nodes{3, 4}));
    ASSERT_TRUE(run.choose_node(config, 4));
    // Although the run now stands on 4, the answer is still the exits of node 0, the node before
    // the pending battle.
    EXPECT_EQ(run.reachable_nodes(), (Nodes{3, 4})) << "the chosen node stays among them";

    ASSERT_TRUE(run.choose_node(config, 3));
    EXPECT_EQ(run.path, (Nodes{0, 3}));
    EXPECT_EQ(run.at, 3u);
    const auto* shop = std::get_if<Pending::Shop>(&run.pending.value);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->offers.size(), 5u);
    // Drawn with relics weighed as for an elite: the plain weights would draw other cards (Bounty
    // Hunter fourth instead of Arcane Focus first).
    const std::vector<Card> elite_weights = {
        relic_card(Relic::ArcaneFocus), *boon_card(config, "catapult", Boon::Honed),
        *power_card(config, "time_rift"), *tower_card(config, "plague_mortar"),
        *boon_card(config, "frost_obelisk", Boon::Farsight)};
    EXPECT_EQ(shop->offers, elite_weights);
    EXPECT_EQ(shop->sold, std::vector<bool>(5, false));
    EXPECT_FALSE(shop->healed);
    EXPECT_EQ(run.draws, 2u) << "the merchant's offers take two draw generators";
    EXPECT_TRUE(run.reachable_nodes().empty());
}

TEST_F(RoadMoves, AnEventNodeShowsOneOfTheFiveEvents) {
    stand_on({0, 3, 6});
    ASSERT_TRUE(run.choose_node(config, 10));
    const auto* shown = std::get_if<Pending::Event>(&run.pending.value);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(run.draws, 1u);
    // The event is picked by the generator numbered 0, the value of draws before the move, so the
    // test can rebuild the same generator and get the same index.
    EXPECT_EQ(shown->event, make_event(draw_stream(run.seed, 0).below(event_count)));
    EXPECT_FALSE(run.battle_started);
}

TEST_F(RoadMoves, UnreachableNodesAreRefused) {
    struct Case {
        const char* what;
        Nodes path; // empty: before the first choice
        std::uint64_t node;
    };
    const Case cases[] = {
        {"a node of floor 1 before the first choice", {}, 3},
        {"a node two floors up", {0}, 6},
        {"a node of the same floor", {0}, 1},
        {"a node past the list", {0}, 999},
    };
    for (const Case& c : cases) {
        // The case with the empty path has to come first: it needs the untouched run of the
        // fixture, and the later cases overwrite the position for good.
        if (!c.path.empty())
            stand_on(c.path);
        RunState before = run;
        EXPECT_FALSE(run.choose_node(config, c.node)) << c.what;
        EXPECT_EQ(run, before) << c.what;
    }
}

TEST_F(RoadMoves, NothingIsReachableWhileAnythingElseIsPending) {
    const Pending others[] = {
        Pending{Pending::Reward{}},
        Pending{Pending::Shop{}},
        Pending{Pending::Event{make_event(0)}},
        Pending{Pending::Finished{RunOutcome::Defeat}},
    };
    for (const Pending& p : others) {
        run.pending = p;
        EXPECT_TRUE(run.reachable_nodes().empty()) << p.tag();
        // Node 0 is a legal first choice on a fresh run, so the pending value alone causes this
        // refusal.
        EXPECT_FALSE(run.choose_node(config, 0)) << p.tag();
    }
}

} // namespace
} // namespace ew::run
