/*
 * Checks a battle from set-up to result: current_battle copies the game configuration, appends a
 * generated level and applies the run's towers, powers, boons, relics and curse to the copy.
 * finish_battle or lose_battle then turns the result into lives, renown, score and the next
 * pending step. Most tests start from waiting_for, which puts a run on a one-node map with its
 * battle entered. The last test plays whole runs from map to boss through the same calls. Float
 * results are compared exactly, so the expected products are written out factor by factor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ew/run/battle_level.hpp"
#include "ew/run/offers.hpp"
#include "ew/run/run_state.hpp"
#include "ew/sim/sim/sim.hpp"
#include "run_fixtures.hpp"

namespace ew::run {
namespace {

using testing::new_run;
using testing::run_config;

// A run waiting for the battle of a single node of the given floor and kind.
RunState waiting_for(const sim::GameConfig& config, std::uint64_t floor, NodeKind kind = NodeKind::Battle) {
    // Starts as a normal run and then swaps its map for one node without exits, so the floor and
    // kind under test are the only things that vary. The last value of the node differs by floor,
    // which gives the floors different battlefields.
    RunState run = new_run(config, 3);
    run.nodes = {MapNode{floor, kind, {}, 0.5f, 0xABCDEFu + floor}};
    run.path = {0};
    run.at = 0;
    run.pending = Pending{Pending::Battle{0}};
    run.battle_started = true;
    return run;
}

// The id must exist in the battle's configuration, since the lookup is dereferenced unchecked. The
// reference points into the battle, so it is valid only as long as that battle lives.
const sim::TowerConfig& tower_in(const RunBattle& battle, const char* id) {
    return *battle.config.tower(id);
}

TEST(RunBattle, EnemyHealthFollowsTheFloorAndTheCurse) {
    sim::GameConfig config = run_config();
    struct Case {
        std::uint64_t floor;
        float curse;
        float hp;
    };
    // The curse multiplies the health of its floor: floor 4 has 0.5, and a curse of 1.15 makes it
    // 0.575. Floor 12 lies beyond the boss floor 7 and gets the same 0.6.
    const Case cases[] = {
        {0, 1.0f, 0.56f}, {4, 1.15f, 1.0f * 1.15f * 0.5f}, {5, 1.0f, 0.38f}, {6, 1.0f, 1.0f}, {7, 1.0f, 0.6f},
        {12, 1.0f, 0.6f},
    };
    for (const Case& c : cases) {
        RunState run = waiting_for(config, c.floor);
        run.curse = c.curse;
        std::optional<RunBattle> battle = run.current_battle(config);
        ASSERT_TRUE(battle) << c.floor;
        // The fixture has five campaign levels at indices 0 to 4, so the generated one is index 5
        // and the copy holds six.
        ASSERT_EQ(battle->level, config.levels.size()) << "appended after the campaign";
        ASSERT_EQ(battle->config.levels.size(), config.levels.size() + 1);
        const sim::LevelConfig& level = battle->config.levels.back();
        EXPECT_EQ(level.enemy_hp_mult, c.hp) << "floor " << c.floor;

        // The node preview shows the same battlefield and waves.
        const MapNode& n = run.nodes[0];
        sim::LevelConfig preview =
            *generate_battle_level(config, n.kind, static_cast<float>(n.floor) / 7.0f, n.floor, n.seed);
        // The generator is not given the curse, so the health factor is copied over before
        // comparing. The comparison then covers all the other fields of the level; the factor
        // itself was checked above.
        preview.enemy_hp_mult = level.enemy_hp_mult;
        EXPECT_EQ(preview, level);
    }
}

TEST(RunBattle, OnlyTheRunsTowersAndPowersUnlock) {
    sim::GameConfig config = run_config();
    // The first tower is the arbalest, which the run owns. Its unlock level of 5 must become 0 in
    // the copy, so owning a tower overrides the campaign's own rule.
    config.towers[0].unlock_level = 5;
    RunState run = waiting_for(config, 2);
    run.towers = {"arbalest", "war_drum"};
    run.abilities = {"blizzard"};
    RunBattle battle = *run.current_battle(config);
    for (const sim::TowerConfig& t : battle.config.towers)
        EXPECT_EQ(t.unlock_level, run.has_tower(t.id) ? 0u : 9999u) << t.id;
    for (const sim::AbilityConfig& a : battle.config.abilities)
        EXPECT_EQ(a.unlock_level, run.has_ability(a.id) ? 0u : 9999u) << a.id;

    // With no towers at all the battle is still set up, only with the whole list locked.
    run.towers.clear();
    battle = *run.current_battle(config);
    for (const sim::TowerConfig& t : battle.config.towers)
        EXPECT_EQ(t.unlock_level, 9999u) << t.id;
}

TEST(RunBattle, BoonsShapeTheRunsTowers) {
    sim::GameConfig config = run_config(); // arbalest costs 70, catapult 100, war_drum supports
    RunState run = waiting_for(config, 1);
    // The list mixes single boons, repeated ones and one for siege_engine, a tower the
    // configuration lacks; that last one must be passed over without spoiling the set-up.
    run.boons = {
        {"catapult", Boon::Thrifty},       {"arbalest", Boon::Thrifty},    {"plague_mortar", Boon::Thrifty},
        {"plague_mortar", Boon::Thrifty},  {"frost_obelisk", Boon::Honed}, {"frost_obelisk", Boon::Honed},
        {"frost_obelisk", Boon::Farsight}, {"arbalest", Boon::Swift},      {"siege_engine", Boon::Honed}};
    run.relics = {Relic::DrillSergeant};
    RunBattle battle = *run.current_battle(config);

    EXPECT_EQ(tower_in(battle, "catapult").cost, 85);
    EXPECT_EQ(tower_in(battle, "arbalest").cost, 60) << "59.5 is taken away from zero";
    // Each Thrifty takes 15% off and rounds before the next one applies. Rounding once at the end
    // would give 110 * 0.7225 = 79.475, hence 79 instead of 80.
    EXPECT_EQ(tower_in(battle, "plague_mortar").cost, 80) << "110 -> 94 (93.5) -> 80 (79.9)";
    const sim::TowerConfig& frost = tower_in(battle, "frost_obelisk");
    EXPECT_EQ(frost.damage, 10.0f * 1.2f * 1.2f);
    EXPECT_EQ(frost.range, 3.0f * 1.12f);
    // The tower's own boon is applied before the relic that drills the towers, giving 1.0 * 1.15 *
    // 1.08. The order matters because the floats are compared for equality.
    EXPECT_EQ(tower_in(battle, "arbalest").fire_rate, 1.0f * 1.15f * 1.08f);
    EXPECT_EQ(tower_in(battle, "catapult").fire_rate, 1.0f * 1.08f);
    EXPECT_EQ(tower_in(battle, "war_drum").fire_rate, 1.0f)
        << "the drill sergeant does not drill support towers";
}

TEST(RunBattle, ThriftTwiceOnAHundred) {
    sim::GameConfig config = run_config();
    RunState run = waiting_for(config, 1);
    run.boons = {{"catapult", Boon::Thrifty}, {"catapult", Boon::Thrifty}};
    // 100 becomes 85, then 72.25, which rounds to 72. Two discounts of 15% compound; they do not
    // add up to 30%, which would give 70.
    EXPECT_EQ(tower_in(*run.current_battle(config), "catapult").cost, 72);
}

TEST(RunBattle, RelicsTuneOnlyTheNormalDifficulty) {
    sim::GameConfig config = run_config();
    RunState run = waiting_for(config, 1);
    // Owning all relics at once also shows that their effects reach separate values and do not
    // disturb one another.
    run.relics.assign(all_relics.begin(), all_relics.end());
    RunBattle battle = *run.current_battle(config);
    const sim::GameConfig& copy = battle.config;

    EXPECT_EQ(copy.difficulties.easy, config.difficulties.easy);
    EXPECT_EQ(copy.difficulties.hard, config.difficulties.hard);
    EXPECT_EQ(copy.difficulties.normal.starting_gold, 150 + 80);
    EXPECT_EQ(copy.difficulties.normal.gold_reward_mult, 1.0f * 1.15f);
    EXPECT_EQ(copy.difficulties.normal.enemy_speed_mult, 1.0f * 0.92f);
    // The lives of the difficulty stay as configured even with all relics owned, since a run keeps
    // its own count in run.lives.
    EXPECT_EQ(copy.difficulties.normal.lives, config.difficulties.normal.lives);
    EXPECT_EQ(copy.player.sell_refund_ratio, 0.9f);
    EXPECT_EQ(copy.abilities[0].cooldown, 30.0f * 0.8f);
    EXPECT_EQ(copy.synergies[0].cells, config.synergies[0].cells + 1);

    run.relics = {Relic::WarChest, Relic::WarChest}; // a damaged record: each relic counts once
    // One War Chest adds 80 to the starting 150. Counting the duplicate as well would give 310.
    EXPECT_EQ(run.current_battle(config)->config.difficulties.normal.starting_gold, 230);
}

TEST(RunBattle, TheCopyStartsABattle) {
    sim::GameConfig config = run_config();
    RunState run = waiting_for(config, 3, NodeKind::Elite);
    RunBattle battle = *run.current_battle(config);
    // The simulation gets its own shared copy of the configuration, so battle.level can still be
    // compared afterwards. The level index is only valid together with this copy, because the
    // campaign's configuration has no level at that position.
    auto sim = sim::Sim::create(std::make_shared<const sim::GameConfig>(battle.config), battle.level, 1);
    ASSERT_TRUE(sim.ok());
    EXPECT_EQ(sim.value().level, battle.level);
    EXPECT_EQ(sim.value().outcome, sim::BattleOutcome::Running);
}

TEST(RunBattle, NoBattleIsSetUpUnlessOneIsPending) {
    sim::GameConfig config = run_config();
    RunState run = new_run(config);
    // A new run waits on the map, so there is no node to take a battle from.
    EXPECT_FALSE(run.current_battle(config));
    run = waiting_for(config, 1);
    EXPECT_FALSE(run.current_battle(sim::GameConfig{})) << "a configuration without levels";
}

TEST(RunBattle, WinningCarriesTheLivesOver) {
    sim::GameConfig config = run_config();
    struct Case {
        std::int32_t reported;
        bool field_medic;
        std::int32_t lives;
    };
    // The reported lives are first brought into the range 1 to 20, then the medic adds 2, and the
    // maximum applies again. So 0 becomes 1 and then 3 with the medic, while 19 becomes 21 and is
    // cut to 20. Healing before the lower bound would turn 0 into 2.
    const Case cases[] = {{0, false, 1},  {-5, false, 1}, {12, false, 12}, {45, false, 20},
                          {12, true, 14}, {19, true, 20}, {0, true, 3}};
    for (const Case& c : cases) {
        RunState run = waiting_for(config, 2);
        if (c.field_medic)
            run.relics = {Relic::FieldMedic};
        run.curse = 1.3f;
        run.finish_battle(config, c.reported);
        EXPECT_EQ(run.lives, c.lives) << c.reported << (c.field_medic ? " with the medic" : "");
        EXPECT_EQ(run.battles_won, 1u);
        EXPECT_FALSE(run.battle_started);
        // The curse lasts for one won battle; the win resets it to the neutral factor.
        EXPECT_EQ(run.curse, 1.0f);
    }
}

TEST(RunBattle, RenownAndWhatComesNext) {
    sim::GameConfig config = run_config();
    struct Case {
        NodeKind kind;
        bool bounty_hunter;
        std::uint32_t renown;
    };
    // The bounty hunter adds half, and the fraction is dropped: 25 gives 37.5 and so 37, 45 gives
    // 67.5 and so 67, and 80 gives exactly 120.
    const Case cases[] = {
        {NodeKind::Battle, false, 25}, {NodeKind::Battle, true, 37}, {NodeKind::Elite, false, 45},
        {NodeKind::Elite, true, 67},   {NodeKind::Boss, false, 80},  {NodeKind::Boss, true, 120},
    };
    for (const Case& c : cases) {
        RunState run = waiting_for(config, c.kind == NodeKind::Boss ? 7 : 3, c.kind);
        if (c.bounty_hunter)
            run.relics = {Relic::BountyHunter};
        run.finish_battle(config, 10);
        EXPECT_EQ(run.renown, c.renown);
        if (c.kind == NodeKind::Boss) {
            EXPECT_EQ(run.pending, Pending{Pending::Finished{RunOutcome::Victory}});
            EXPECT_EQ(run.draws, 0u) << "no reward after the boss";
            // floor_number counts from one once the run stands on a node, so the boss on floor 7
            // reads as 8.
            EXPECT_EQ(run.floor_number(), 8u);
            continue;
        }
        const auto* reward = std::get_if<Pending::Reward>(&run.pending.value);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->cards.size(), 3u);
        if (c.kind == NodeKind::Elite) {
            // Only an elite battle is required to offer a relic. An ordinary reward may hold one
            // or not, so nothing is asserted for it.
            EXPECT_TRUE(std::any_of(reward->cards.begin(), reward->cards.end(), [](const Card& card) {
                return std::holds_alternative<CardKind::Relic>(card.kind.value);
            }));
        }
    }

    RunState run = waiting_for(config, 3);
    run.finish_battle(config, 10);
    RunState once = run;
    // The first result moved pending from the battle to the reward, so neither a second win nor a
    // late defeat finds a battle to settle.
    run.finish_battle(config, 10);
    run.lose_battle();
    EXPECT_EQ(run, once) << "a result arriving twice counts once";
}

TEST(RunBattle, LosingEndsTheRun) {
    sim::GameConfig config = run_config();
    RunState run = waiting_for(config, 3);
    run.battles_won = 4;
    run.renown = 150;
    run.curse = 1.15f;
    // The score is 1000 per battle won, plus the renown, plus 20 per life: 4000 + 150 + 400 =
    // 4550.
    EXPECT_EQ(run.score(), 4000u + 150u + 20u * 20u);
    run.lose_battle();
    EXPECT_EQ(run.lives, 0);
    EXPECT_FALSE(run.battle_started);
    EXPECT_EQ(run.pending, Pending{Pending::Finished{RunOutcome::Defeat}});
    EXPECT_EQ(run.battles_won, 4u);
    EXPECT_EQ(run.renown, 150u);
    // Unlike a win, a defeat leaves the curse standing.
    EXPECT_EQ(run.curse, 1.15f);
    EXPECT_EQ(run.score(), 4150u) << "a lost run counts no lives";

    RunState before = run;
    run.lose_battle();
    run.finish_battle(config, 5);
    EXPECT_EQ(run, before) << "finished is final";
}

TEST(RunBattle, ScoreAndFloorNumber) {
    sim::GameConfig config = run_config();
    RunState run = new_run(config);
    EXPECT_EQ(run.floor_number(), 0u);
    run.lives = 12;
    run.battles_won = 4;
    run.renown = 150;
    EXPECT_EQ(run.score(), 4390u);
    // 4294968 * 1000 exceeds 2^32 by 704, so the score comes out as 704 + 150 + 240 = 1094. The
    // sum wraps in 32 bits and is not capped at the largest value.
    run.battles_won = 4294968u; // wraps past 2^32
    EXPECT_EQ(run.score(), static_cast<std::uint32_t>(4294968000ull + 150 + 240));

    ASSERT_TRUE(run.choose_node(config, 1));
    EXPECT_EQ(run.floor_number(), 1u);
}

TEST(RunBattle, ARunPlaysThroughAsData) {
    sim::GameConfig config = run_config();
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        RunState run = new_run(config, seed);
        // The step limit turns a run that stops making progress into a failed check at the end
        // instead of an endless loop.
        for (int step = 0; step < 200 && !std::holds_alternative<Pending::Finished>(run.pending.value);
             ++step) {
            std::visit(
                [&](const auto& p) {
                    using P = std::decay_t<decltype(p)>;
                    if constexpr (std::is_same_v<P, Pending::Map>) {
                        std::vector<std::uint64_t> next = run.reachable_nodes();
                        ASSERT_FALSE(next.empty());
                        // Taking the last exit each time gives a fixed route per seed, which keeps
                        // a failure repeatable.
                        ASSERT_TRUE(run.choose_node(config, next.back()));
                    } else if constexpr (std::is_same_v<P, Pending::Battle>) {
                        run.battle_started = true;
                        std::optional<RunBattle> battle = run.current_battle(config);
                        ASSERT_TRUE(battle);
                        auto sim = sim::Sim::create(
                            std::make_shared<const sim::GameConfig>(std::move(battle->config)), battle->level,
                            1);
                        ASSERT_TRUE(sim.ok());
                        // Each battle costs one life. finish_battle keeps at least one after a
                        // win, so the run cannot die on the way.
                        run.finish_battle(config, run.lives - 1);
                    } else if constexpr (std::is_same_v<P, Pending::Reward>) {
                        run.resolve_reward(0);
                    } else if constexpr (std::is_same_v<P, Pending::Shop>) {
                        // The purchase and the healing may be refused for lack of renown, and
                        // neither result is checked. leave_shop is what brings the run back to the
                        // map.
                        run.buy_offer(0);
                        run.shop_heal();
                        run.leave_shop();
                    } else if constexpr (std::is_same_v<P, Pending::Event>) {
                        run.choose_event_option(config, 0);
                    }
                },
                run.pending.value);
            // A failed ASSERT inside the lambda returns only from the lambda, so the loop has to
            // look for it and leave the test itself.
            if (HasFatalFailure())
                return;
        }
        EXPECT_EQ(run.pending, Pending{Pending::Finished{RunOutcome::Victory}});
        EXPECT_EQ(run.floor_number(), 8u);
        // One node per floor, 0 to 7, which gives eight entries.
        EXPECT_EQ(run.path.size(), 8u);
        EXPECT_GE(run.battles_won, 2u) << "the first floor and the boss";
        EXPECT_EQ(run.score(),
                  run.battles_won * 1000 + run.renown + static_cast<std::uint32_t>(run.lives) * 20);
    }
}

} // namespace
} // namespace ew::run
