/*
 * Damages sound runs in known ways and checks two things: that find_run_fault names the damage,
 * and that the run's operations cope with it. The list from damages drives both, pairing a change
 * to a fresh run with the fault it must cause. A new kind of fault therefore needs one entry there
 * to be covered by both loops. The last two tests pin down what finish_battle does with two of
 * these damaged runs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ew/run/offers.hpp"
#include "ew/run/run_fault.hpp"
#include "run_fixtures.hpp"

namespace ew::run {
namespace {

using testing::new_run;
using testing::run_config;

// One way to spoil a run: a label for failure messages, the change itself, and the fault that must
// be reported for it. The change expects a fresh run, since it sets only the fields it needs.
struct Damage {
    const char* what;
    std::function<void(RunState&)> apply;
    RunFault fault;
};

std::vector<Damage> damages() {
    auto stand_on = [](RunState& r, std::vector<std::uint64_t> path) {
        r.path = path;
        r.at = path.back();
    };
    return {
        {"a road to nowhere",
         [&](RunState& r) {
             r.nodes[0].next = {3, 999};
             stand_on(r, {0});
         },
         RunFault::NextOutOfRange},
        {"standing nowhere", [&](RunState& r) { stand_on(r, {999}); }, RunFault::AtOutOfRange},
        {"a path through nowhere",
         [&](RunState& r) {
             // The run stands on the existing node 4 and its battle is there too, so only the
             // earlier step of the path is wrong.
             stand_on(r, {999, 4});
             r.pending = Pending{Pending::Battle{4}};
         },
         RunFault::PathOutOfRange},
        {"standing off the path",
         [&](RunState& r) {
             // Node 5 itself exists; the fault is that the path ends at 0, not that the position
             // is out of range.
             r.path = {0};
             r.at = 5;
         },
         RunFault::AtNotLastOfPath},
        {"standing before any choice", [&](RunState& r) { r.at = 0; }, RunFault::AtNotLastOfPath},
        {"a battle nowhere",
         [&](RunState& r) {
             stand_on(r, {0});
             r.pending = Pending{Pending::Battle{999}};
             r.battle_started = true;
         },
         RunFault::BattleOutOfRange},
        {"a merchant short of sold marks",
         [&](RunState& r) {
             // Two offers but one mark, so the second offer has nowhere to record its sale. The
             // renown is there so that a purchase is not turned down merely for an empty purse.
             Pending::Shop shop;
             shop.offers = {relic_card(Relic::Tithe), relic_card(Relic::WarChest)};
             shop.sold = {false};
             r.pending = Pending{shop};
             r.renown = 500;
         },
         RunFault::SoldCountMismatch},
        {"a keep without room",
         [&](RunState& r) {
             // The lives go to 0 along with the maximum; leaving them at their starting value
             // would also be a case of lives above the maximum.
             r.max_lives = 0;
             r.lives = 0;
             stand_on(r, {0});
             r.pending = Pending{Pending::Battle{0}};
             r.relics = {Relic::FieldMedic};
         },
         RunFault::MaxLivesBelowOne},
        {"an overfull keep", [&](RunState& r) { r.lives = 30; }, RunFault::LivesAboveMax},
    };
}

// A new run of the fixture game with the damage that causes `fault`.
RunState damaged(const sim::GameConfig& config, RunFault fault) {
    RunState run = new_run(config, 8);
    // Takes the first entry with that fault; AtNotLastOfPath has two, and the second is not
    // reached here. For a fault without an entry the run comes back undamaged.
    for (const Damage& d : damages())
        if (d.fault == fault) {
            d.apply(run);
            break;
        }
    return run;
}

TEST(RunFault, SoundRunsHaveNoFault) {
    sim::GameConfig config = run_config();
    RunState run = new_run(config, 8);
    EXPECT_FALSE(find_run_fault(run));
    ASSERT_TRUE(run.choose_node(config, 0));
    run.battle_started = true;
    run.finish_battle(config, 15);
    EXPECT_FALSE(find_run_fault(run));
    // Passing nullopt declines the reward cards. The reward has to be settled before the next
    // move, since nothing is reachable while it is pending.
    run.resolve_reward(std::nullopt);
    ASSERT_TRUE(run.choose_node(config, run.reachable_nodes()[0]));
    EXPECT_FALSE(find_run_fault(run));
}

TEST(RunFault, EachDamageIsFound) {
    sim::GameConfig config = run_config();
    for (const Damage& d : damages()) {
        RunState run = new_run(config, 8);
        d.apply(run);
        EXPECT_EQ(find_run_fault(run), d.fault) << d.what;
        EXPECT_FALSE(run_fault_text(d.fault).empty());
    }
}

// Every operation on a damaged run stays within its lists (the sanitizer build checks the memory).
TEST(RunFault, OperationsOnADamagedRunStayInRange) {
    sim::GameConfig config = run_config();
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.what);
        RunState run = new_run(config, 8);
        d.apply(run);
        // Kept because finish_battle below may change the run; the shop and defeat checks each
        // start again from the freshly damaged state.
        RunState base = run;

        for (std::uint64_t n : run.reachable_nodes()) {
            // reachable_nodes may pass on a road to a node that does not exist, as the 999 of the
            // first damage. choose_node is the one that must refuse it.
            if (n >= run.nodes.size()) {
                EXPECT_FALSE(run.choose_node(config, n));
            }
        }
        // The results are dropped on purpose: a damaged run has no right answer here, and the
        // calls only have to run without leaving the lists.
        run.floor_number();
        run.score();
        std::optional<RunBattle> battle = run.current_battle(config);
        if (battle) {
            EXPECT_LT(battle->level, battle->config.levels.size());
        }
        run.finish_battle(config, 50);
        EXPECT_GE(run.lives, 0);

        RunState shop = base;
        // Indices 0 to 3 go past both the two offers and the single mark.
        for (std::uint64_t i = 0; i < 4; ++i)
            shop.buy_offer(i);
        shop.shop_heal();
        if (const auto* s = std::get_if<Pending::Shop>(&shop.pending.value)) {
            EXPECT_EQ(s->sold.size(), 1u) << "the marks are never grown past their length";
        }

        RunState lost = base;
        lost.lose_battle();
    }
}

TEST(RunFault, AWonBattleLeavesALifeEvenInAKeepWithoutRoom) {
    sim::GameConfig config = run_config();
    RunState run = damaged(config, RunFault::MaxLivesBelowOne);
    run.finish_battle(config, 12);
    // The limits contradict each other here, at least one life against a maximum of 0, and the
    // lower one wins. The field medic adds nothing on top. The battle was not marked as started
    // either, and the win still counts.
    EXPECT_EQ(run.lives, 1);
    EXPECT_TRUE(std::holds_alternative<Pending::Reward>(run.pending.value));
}

TEST(RunFault, ABattleOnAMissingNodeIsNeitherSetUpNorWon) {
    sim::GameConfig config = run_config();
    RunState run = damaged(config, RunFault::BattleOutOfRange);
    EXPECT_FALSE(run.current_battle(config));
    RunState before = run;
    run.finish_battle(config, 10);
    // The run stays exactly as it was, with the battle still pending: a node that does not exist
    // has no kind to base a reward on.
    EXPECT_EQ(run, before);
}

} // namespace
} // namespace ew::run
