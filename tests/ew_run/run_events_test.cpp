/*
 * Checks the table of events and what each of their choices does to a run. make_event turns an
 * index into an event whose choices carry an effect, and choose_event_option applies that effect
 * and returns the run to the map. The tests watch lives, renown, curse, relics, towers and boons,
 * and also draws, which counts the random generators used. That count matters because a generator
 * is made from the seed and its number, so one draw more or less changes later random results.
 */
#include <gtest/gtest.h>

#include "ew/run/offers.hpp"
#include "ew/run/run_state.hpp"
#include "run_fixtures.hpp"

namespace ew::run {
namespace {

using testing::new_run;
using testing::run_config;

TEST(EventTable, FiveEventsOfTwoChoicesEach) {
    using E = EventEffect;
    struct Row {
        const char* title;
        const char* first;
        EventEffect::Value first_effect;
        const char* second;
        EventEffect::Value second_effect;
    };
    const Row rows[] = {
        {"The Deserter", "Take him in (lose 4 lives, gain a relic)", E::RelicForLives{4},
         "Pay him for his maps (+25 renown)", E::Renown{25}},
        {"Abandoned Armory", "Take the finest tools (a tower upgrade)", E::RandomBoon{},
         "Take the plans (a new tower)", E::RandomTower{}},
        {"Shrine of Storms", "Take the offerings (+60 renown, next battle's enemies are 15% tougher)",
         E::RenownWithCurse{60, 1.15f}, "Pray (regain 4 lives)", E::Heal{4}},
        {"The Gambler's Tent", "Play (30 renown: an even chance of a relic)", E::Gamble{30}, "Walk on",
         E::Nothing{}},
        {"Refugee Column", "Accept the healers (regain 6 lives)", E::Heal{6}, "Accept the coin (+35 renown)",
         E::Renown{35}},
    };
    // The table is indexed by event number, so the rows must keep the order of make_event, and a
    // further event needs its row here before event_count grows, or the loop reads past the array.
    for (std::uint64_t i = 0; i < event_count; ++i) {
        RunEvent e = make_event(i);
        EXPECT_EQ(e.title, rows[i].title);
        ASSERT_EQ(e.choices.size(), 2u);
        EXPECT_EQ(e.choices[0].label, rows[i].first);
        EXPECT_EQ(e.choices[0].effect, EventEffect{rows[i].first_effect});
        EXPECT_EQ(e.choices[1].label, rows[i].second);
        EXPECT_EQ(e.choices[1].effect, EventEffect{rows[i].second_effect});
    }
    EXPECT_EQ(make_event(3).text,
              "A smiling stranger shuffles a deck of painted cards. \"One coin, one card. "
              "Fortune favours the bold.\"");
}

class Events : public ::testing::Test {
protected:
    sim::GameConfig config = run_config();
    RunState run = new_run(config, 5);

    // Shows event `e` and picks its choice `k`.
    void pick(std::uint64_t e, std::uint64_t k) {
        // Sets the event directly, whatever node the run stands on. The rest of the run carries
        // over from one pick to the next, and the tests build on those running totals.
        run.pending = Pending{Pending::Event{make_event(e)}};
        run.choose_event_option(config, k);
        EXPECT_EQ(run.pending, Pending{Pending::Map{}}) << "every choice closes the event";
    }

    // With one relic left out, a random relic can only be that one, which makes the result
    // certain. Passing nullopt leaves none out, because an empty optional equals no relic.
    void own_relics_except(std::optional<Relic> left) {
        run.relics.clear();
        for (Relic r : all_relics)
            if (r != left)
                run.relics.push_back(r);
    }
};

TEST_F(Events, TakingTheDeserterInCostsLivesOnlyForARelic) {
    own_relics_except(std::nullopt);
    run.lives = 3;
    pick(0, 0);
    EXPECT_EQ(run.lives, 3) << "with every relic owned nothing is paid";
    EXPECT_EQ(run.draws, 0u);

    own_relics_except(Relic::Tithe);
    pick(0, 0);
    // Paying 4 out of 3 lives would give -1; the payment stops at 1.
    EXPECT_EQ(run.lives, 1) << "never fewer than one life";
    EXPECT_EQ(run.relics.back(), Relic::Tithe);
    EXPECT_EQ(run.draws, 1u);

    own_relics_except(Relic::IronWalls);
    run.lives = 3;
    pick(0, 0);
    // The payment takes 3 down to 1, then the relic adds 5 to both the lives and the maximum. The
    // other order would end at 3 + 5 - 4 = 4.
    EXPECT_EQ(run.lives, 6) << "Iron Walls adds its lives after the payment";
    EXPECT_EQ(run.max_lives, 25);
}

TEST_F(Events, RenownHealingAndCurses) {
    pick(0, 1);
    EXPECT_EQ(run.renown, 25u);
    pick(4, 1);
    EXPECT_EQ(run.renown, 60u);

    pick(2, 0);
    pick(2, 0);
    EXPECT_EQ(run.renown, 180u);
    // Curses multiply: two visits before the next battle make its enemies 1.3225 times as tough.
    EXPECT_EQ(run.curse, 1.15f * 1.15f);

    RunState before = run;
    pick(2, 1);
    before.pending = run.pending;
    EXPECT_EQ(run, before) << "praying at full lives changes nothing";

    run.lives = 17;
    // 17 + 6 would be 23, above the maximum of 20.
    pick(4, 0);
    EXPECT_EQ(run.lives, 20) << "healing stops at the maximum";
    run.lives = 10;
    pick(2, 1);
    EXPECT_EQ(run.lives, 14);
    EXPECT_EQ(run.draws, 0u);
}

TEST_F(Events, TheGambleTakesItsStakeWhateverTheCoinShows) {
    run.renown = 29;
    pick(3, 0);
    EXPECT_EQ(run.renown, 29u);
    EXPECT_EQ(run.draws, 0u) << "a refused gamble takes no draw generator";

    // Play until both sides of the coin have come up.
    bool won = false, lost = false;
    for (int i = 0; i < 40 && !(won && lost); ++i) {
        // Clearing the relics leaves something to win in each round, and the renown is set to
        // exactly the stake, the smallest amount that is accepted.
        run.relics.clear();
        run.renown = 30;
        std::uint64_t draws = run.draws;
        // Rebuilds the generator the gamble is about to use, so the result is known beforehand. A
        // true coin loses. The number must be read before pick, which advances it.
        bool tails = !draw_stream(run.seed, draws).coin();
        pick(3, 0);
        EXPECT_EQ(run.renown, 0u);
        EXPECT_EQ(run.relics.size(), tails ? 1u : 0u);
        // The coin takes one generator, and a win takes a second one to choose the relic.
        EXPECT_EQ(run.draws, draws + (tails ? 2u : 1u));
        (tails ? won : lost) = true;
    }
    EXPECT_TRUE(won && lost);

    RunState before = run;
    pick(3, 1);
    before.pending = run.pending;
    EXPECT_EQ(run, before) << "walking on does nothing";
}

TEST_F(Events, TheArmoryGivesAToolOrAPlanWhenThereIsOne) {
    std::size_t towers = run.towers.size();
    pick(1, 1);
    ASSERT_EQ(run.towers.size(), towers + 1);
    EXPECT_NE(config.tower(run.towers.back()), nullptr);
    EXPECT_EQ(run.draws, 1u);

    pick(1, 0);
    ASSERT_EQ(run.boons.size(), 1u);
    EXPECT_TRUE(run.has_tower(run.boons[0].first));
    EXPECT_EQ(run.draws, 2u);

    for (const sim::TowerConfig& t : config.towers)
        if (!run.has_tower(t.id))
            run.towers.push_back(t.id);
    RunState before = run;
    pick(1, 1);
    EXPECT_EQ(run.towers, before.towers) << "no plan is left";
    // The generator is used up even though no tower could be given, unlike a refused gamble, which
    // takes none.
    EXPECT_EQ(run.draws, before.draws + 1);

    // The only owned tower is unknown to the configuration, so the boon count stays at the 1 from
    // before while the draw still counts.
    run.towers = {"siege_engine"}; // not in the configuration: no boon can be made
    pick(1, 0);
    EXPECT_EQ(run.boons.size(), 1u);
    EXPECT_EQ(run.draws, before.draws + 2);
}

TEST_F(Events, AChoiceThatDoesNotExistOrNoEventChangesNothing) {
    run.pending = Pending{Pending::Event{make_event(0)}};
    RunState before = run;
    run.choose_event_option(config, 2);
    // The event stays open after an index past its two choices, so the player can still pick a
    // valid one.
    EXPECT_EQ(run, before);

    run.pending = Pending{Pending::Map{}};
    before = run;
    run.choose_event_option(config, 0);
    EXPECT_EQ(run, before);
}

} // namespace
} // namespace ew::run
