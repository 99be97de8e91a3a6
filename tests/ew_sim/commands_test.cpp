/*
 * Checks the commands a player can give: what each one changes, what it costs, and which error it
 * returns when several things are wrong at once. Every command goes through apply_command, which
 * either carries it out in full or refuses it and leaves the battle exactly as it was. Costs and
 * refunds are worked out in 32-bit floats and cut to whole gold, so the tests pin the exact
 * amounts. The towers are built first through the build helper and then looked up by id.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

// Tower types: 0 "arbalest" (cost 100, one branch of cost 50), 1 "ballista" locked until level 1,
// 2 "colossus" (cost 1000). Abilities: 0 a meteor, 1 one locked until level 2, 2 a war horn.
GameConfig command_config() {
    GameConfig c = basic_config();
    // A second copy of the wave lets the tests call a wave early and also run out of waves.
    c.levels[0].waves.push_back(c.levels[0].waves[0]);
    TowerConfig arbalest = make_tower("arbalest", 100);
    BranchConfig marksman;
    marksman.id = "marksman";
    marksman.cost = 50;
    marksman.damage_mult = 2.0f;
    marksman.fire_rate_mult = 0.5f;
    marksman.range_mult = 1.5f;
    marksman.specials = {Special{Special::ArmorPierce{}}};
    // The base tower has a special of its own, so a test can tell whether a branch adds to the
    // list or replaces it.
    arbalest.specials = {Special{Special::Stun{0.1f}}};
    arbalest.branches = {marksman};
    TowerConfig ballista = make_tower("ballista", 10);
    ballista.unlock_level = 1;
    c.towers = {arbalest, ballista, make_tower("colossus", 1000)};
    AbilityConfig meteor{"meteor", "Meteor", "", 10.0f, AbilityEffect{AbilityEffect::Meteor{50, 2, 1}},
                         0,        {}};
    AbilityConfig locked{"rift", "Rift", "", 5.0f, AbilityEffect{AbilityEffect::TimeRift{2, 2}}, 2, {}};
    AbilityConfig horn{"horn", "Horn", "", 5.0f, AbilityEffect{AbilityEffect::WarHorn{1.5f, 4}}, 0, {}};
    c.abilities = {meteor, locked, horn};
    c.difficulties.normal.starting_gold = 1000;
    return c;
}

// Towers 1 (built), 2 (upgraded) and 3 (specialised), then 40 gold left.
Sim prepared() {
    Sim sim = make_sim(command_config());
    // Ids are handed out from 1 in build order, and the case table relies on these towers being 1,
    // 2 and 3.
    build(sim, 0, {4, 4});
    std::uint32_t upgraded = build(sim, 0, {5, 4});
    std::uint32_t special = build(sim, 0, {6, 4});
    EXPECT_TRUE(sim.apply_command({SimCommand::Upgrade{upgraded}}).ok());
    EXPECT_TRUE(sim.apply_command({SimCommand::Upgrade{special}}).ok());
    EXPECT_TRUE(sim.apply_command({SimCommand::ChooseBranch{special, 0}}).ok());
    // 40 is less than a build (100), an upgrade (80) or a branch (50), so without more gold each
    // of them fails on its price.
    sim.gold = 40;
    sim.drain_events();
    return sim;
}

// One row of the table: setup changes a freshly prepared battle, then command is given and its
// answer compared with expected.
struct CommandCase {
    const char* name;
    std::function<void(Sim&)> setup;
    SimCommand command;
    CommandResult expected;
};

TEST(Commands, ErrorCodesInCheckOrder) {
    using C = SimCommand;
    // Leaves the 40 gold from prepared in place.
    const auto none = [](Sim&) {};
    // So much gold that a refusal cannot come from the price, which leaves the error under test as
    // the reason.
    const auto rich = [](Sim& s) { s.gold = 100000; };
    const auto refused = [](CommandError e) { return CommandResult::refused(e); };
    // Rows with two faults fix the order of the checks. A build looks at the lock, then the cell,
    // then the gold; a branch looks at the stage before the index; an ability looks at the lock,
    // then the allowed list, then the cooldown.
    const CommandCase cases[] = {
        {"build: type index past the list", rich, {C::Build{3, {4, 6}}}, refused(CommandError::NotFound)},
        {"build: locked is tested before the cell",
         rich,
         {C::Build{1, {3, 2}}},
         refused(CommandError::Locked)},
        {"build: on the path", rich, {C::Build{0, {3, 2}}}, refused(CommandError::NotBuildable)},
        {"build: on a tower", rich, {C::Build{0, {4, 4}}}, refused(CommandError::NotBuildable)},
        {"build: outside the grid", rich, {C::Build{0, {10, 4}}}, refused(CommandError::NotBuildable)},
        {"build: the cell is tested before the gold",
         none,
         {C::Build{2, {3, 2}}},
         refused(CommandError::NotBuildable)},
        {"build: not enough gold", none, {C::Build{0, {4, 6}}}, refused(CommandError::NotEnoughGold)},
        {"build: exactly enough gold",
         [](Sim& s) { s.gold = 100; },
         {C::Build{0, {4, 6}}},
         CommandResult::done_with_id(4)},
        {"upgrade: no such tower", rich, {C::Upgrade{99}}, refused(CommandError::NotFound)},
        {"upgrade: already upgraded", rich, {C::Upgrade{2}}, refused(CommandError::WrongStage)},
        {"upgrade: specialised", rich, {C::Upgrade{3}}, refused(CommandError::WrongStage)},
        {"upgrade: not enough gold", none, {C::Upgrade{1}}, refused(CommandError::NotEnoughGold)},
        {"upgrade: carried out",
         [](Sim& s) { s.gold = 80; },
         {C::Upgrade{1}},
         CommandResult::done_with_id(1)},
        {"branch: no such tower", rich, {C::ChooseBranch{99, 0}}, refused(CommandError::NotFound)},
        {"branch: only built", rich, {C::ChooseBranch{1, 0}}, refused(CommandError::WrongStage)},
        {"branch: stage is tested before the branch index",
         rich,
         {C::ChooseBranch{1, 5}},
         refused(CommandError::WrongStage)},
        {"branch: index past the branches", rich, {C::ChooseBranch{2, 1}}, refused(CommandError::NotFound)},
        {"branch: a second time", rich, {C::ChooseBranch{3, 0}}, refused(CommandError::WrongStage)},
        {"branch: not enough gold",
         [](Sim& s) { s.gold = 49; },
         {C::ChooseBranch{2, 0}},
         refused(CommandError::NotEnoughGold)},
        {"branch: carried out",
         [](Sim& s) { s.gold = 50; },
         {C::ChooseBranch{2, 0}},
         CommandResult::done_with_id(2)},
        {"sell: no such tower", rich, {C::Sell{99}}, refused(CommandError::NotFound)},
        {"sell: carried out", none, {C::Sell{2}}, CommandResult::done()},
        {"targeting: no such tower",
         rich,
         {C::SetTargeting{99, TargetMode::Nearest}},
         refused(CommandError::NotFound)},
        {"targeting: any stage",
         none,
         {C::SetTargeting{3, TargetMode::Strongest}},
         CommandResult::done_with_id(3)},
        {"next wave: none left",
         [](Sim& s) {
             // Both waves are started directly, so the command that follows finds none left.
             s.start_wave(0);
             s.start_wave(1);
         },
         {C::NextWave{}},
         refused(CommandError::NoMoreWaves)},
        {"ability: index past the list", rich, {C::UseAbility{3, {}}}, refused(CommandError::UnknownAbility)},
        {"ability: locked is tested before allowed",
         [](Sim& s) { s.allowed_abilities = {0}; },
         {C::UseAbility{1, {}}},
         refused(CommandError::Locked)},
        {"ability: not allowed is tested before the cooldown",
         [](Sim& s) {
             // Both faults are set at once, the missing permission and the running cooldown, and
             // the permission must be the one reported.
             s.allowed_abilities = {2};
             s.ability_cooldowns[0] = 3.0f;
         },
         {C::UseAbility{0, {}}},
         refused(CommandError::NotAllowed)},
        {"ability: cooling down",
         [](Sim& s) { s.ability_cooldowns[0] = 0.001f; },
         {C::UseAbility{0, {}}},
         refused(CommandError::OnCooldown)},
        {"ability: cooldown exactly 0, no gold needed",
         [](Sim& s) { s.gold = 0; },
         {C::UseAbility{0, {}}},
         CommandResult::done()},
        {"after the battle: even targeting",
         [](Sim& s) { s.outcome = BattleOutcome::Victory; },
         {C::SetTargeting{1, TargetMode::First}},
         refused(CommandError::NotRunning)},
        {"after the battle: next wave",
         [](Sim& s) { s.outcome = BattleOutcome::Defeat; },
         {C::NextWave{}},
         refused(CommandError::NotRunning)},
    };
    for (const auto& c : cases) {
        // Each row gets its own battle, because a command that is carried out would change the
        // ground for the rows after it.
        Sim sim = prepared();
        c.setup(sim);
        // The setup may raise events itself, for example by starting waves; they are dropped so
        // that the check below sees just those of the command.
        sim.drain_events();
        Sim before = sim;
        CommandResult got = sim.apply_command(c.command);
        EXPECT_EQ(got, c.expected) << c.name;
        if (!c.expected.ok()) {
            // The whole battle is compared, so a refusal that had already taken gold or drawn a
            // random number would be caught.
            EXPECT_TRUE(sim == before) << c.name << ": a refused command changed the battle";
            EXPECT_TRUE(sim.events.empty()) << c.name;
        }
    }
}

TEST(Commands, BuildSetsUpTheTower) {
    Sim sim = make_sim(command_config());
    std::uint32_t id = build(sim, 0, {4, 4});
    const SimTower& t = *sim.tower_by_id(id);
    EXPECT_EQ(sim.gold, 900);
    EXPECT_EQ(t.base_cost, 100);
    EXPECT_EQ(t.invested, 100);
    // The gold spent is counted by tower type, here type 0, and not by the tower's id, which
    // starts at 1.
    EXPECT_EQ(sim.stats.gold_by_tower[0], 100);
    EXPECT_EQ(t.position, sim.grid.cell_center({4, 4}));
    EXPECT_EQ(t.stage, TowerStage::Built);
    EXPECT_EQ(t.specials, command_config().towers[0].specials);
    EXPECT_TRUE(sim.grid.occupied.contains(Cell{4, 4}));
    EXPECT_FALSE(sim.grid.is_buildable({4, 4}));
}

TEST(Commands, UpgradeCostsAreTruncatedFloats) {
    // The upgrade costs 0.8 of the base price, cut to whole gold: 333 gives 266.4 and so 266,
    // while 1 gives 0.8 and so 0. The free upgrade must still succeed.
    for (auto [base, cost] : {std::pair{100, 80}, {333, 266}, {5, 4}, {1, 0}}) {
        GameConfig c = command_config();
        c.towers[0].cost = base;
        Sim sim = make_sim(c);
        std::uint32_t id = build(sim, 0, {4, 4});
        // Read after the build, so that the difference below is the upgrade cost alone.
        std::int32_t gold = sim.gold;
        ASSERT_TRUE(sim.apply_command({SimCommand::Upgrade{id}}).ok());
        EXPECT_EQ(gold - sim.gold, cost) << base;
        const SimTower& t = *sim.tower_by_id(id);
        EXPECT_EQ(t.invested, base + cost);
        EXPECT_EQ(t.damage, 10.0f * 1.35f);
        EXPECT_EQ(t.range, 3.0f * 1.15f);
        EXPECT_EQ(sim.stats.gold_by_tower[0], base + cost);
    }
}

TEST(Commands, SellRefundsATruncatedShareInFloats) {
    // 100 x 0.7 is 70 in 32-bit floats, but 69.99999... (so 69) if done in double precision.
    for (auto [invested, ratio, refund] : {std::tuple{99, 0.5f, 49}, {100, 0.7f, 70}}) {
        GameConfig c = command_config();
        c.player.sell_refund_ratio = ratio;
        c.towers[0].cost = invested;
        Sim sim = make_sim(c);
        build(sim, 0, {3, 4});
        std::uint32_t middle = build(sim, 0, {4, 4});
        build(sim, 0, {5, 4});
        std::int32_t gold = sim.gold;
        // The middle one of three towers is sold, so the checks below can tell that the others
        // keep their order and their ids and that the gap is simply closed.
        ASSERT_EQ(sim.apply_command({SimCommand::Sell{middle}}), CommandResult::done());
        EXPECT_EQ(sim.gold - gold, refund);
        // The refund is taken off the gold spent on this type: 3 x 99 - 49 = 248.
        EXPECT_EQ(sim.stats.gold_by_tower[0], 3 * invested - refund);
        ASSERT_EQ(sim.towers.size(), 2u);
        EXPECT_EQ(sim.towers[0].id, 1u);
        EXPECT_EQ(sim.towers[1].id, 3u);
        EXPECT_TRUE(sim.grid.is_buildable({4, 4}));
        EXPECT_TRUE(sim.events.empty());
    }
}

TEST(Commands, BranchReplacesOnlyWhatItNames) {
    GameConfig c = command_config();
    // The second branch is a copy of the first with splash, slow and attack added, so the two
    // share their multipliers and differ just in those three fields.
    BranchConfig swap = c.towers[0].branches[0];
    swap.splash_radius = 2.0f;
    swap.slow_factor = 0.3f;
    swap.attack = AttackKind{AttackKind::Beam{0.5f, 2.0f}};
    c.towers[0].branches.push_back(swap);
    c.towers[0].splash_radius = 0.5f;
    for (std::uint64_t b : {0u, 1u}) {
        Sim sim = make_sim(c);
        std::uint32_t id = build(sim, 0, {4, 4});
        // A branch can be chosen from the upgraded stage only, so the upgrade has to come first.
        ASSERT_TRUE(sim.apply_command({SimCommand::Upgrade{id}}).ok());
        ASSERT_TRUE(sim.apply_command({SimCommand::ChooseBranch{id, b}}).ok());
        const SimTower& t = *sim.tower_by_id(id);
        EXPECT_EQ(t.stage, TowerStage::Specialised);
        EXPECT_EQ(t.branch, b);
        // The branch multiplies the values the upgrade left: 10 x 1.35 x 2 = 27 damage.
        EXPECT_EQ(t.damage, 10.0f * 1.35f * 2.0f);
        EXPECT_EQ(t.fire_rate, 0.5f);
        EXPECT_EQ(t.range, 3.0f * 1.15f * 1.5f);
        // The first branch names no splash, slow or attack, so the tower keeps its own; the second
        // one replaces all three.
        EXPECT_EQ(t.splash_radius, b == 0 ? 0.5f : 2.0f);
        EXPECT_EQ(t.slow_factor, b == 0 ? 0.0f : 0.3f);
        EXPECT_EQ(t.attack.tag(), b == 0 ? 0u : 1u);
        // The branch's specials follow the tower's own and do not push them out.
        EXPECT_EQ(t.specials,
                  (std::vector<Special>{Special{Special::Stun{0.1f}}, Special{Special::ArmorPierce{}}}));
        EXPECT_EQ(t.invested, 100 + 80 + 50);
    }
}

TEST(Commands, EarlyCallBonus) {
    Sim sim = make_sim(command_config());
    std::int32_t gold = sim.gold;
    ASSERT_TRUE(sim.apply_command({SimCommand::NextWave{}}).ok());
    EXPECT_EQ(sim.gold, gold); // the first wave pays nothing
    ASSERT_TRUE(sim.apply_command({SimCommand::NextWave{}}).ok());
    // The second call comes before the first wave is over and earns the full 50.
    EXPECT_EQ(sim.gold, gold + 50);
    Sim factored = make_sim(command_config());
    factored.early_call_factor = 0.25f; // 12.5 rounds away from zero
    // The first wave is started directly, so the command below is already the second call and
    // earns 50 x 0.25 = 12.5, rounded to 13.
    factored.start_wave(0);
    ASSERT_TRUE(factored.apply_command({SimCommand::NextWave{}}).ok());
    EXPECT_EQ(factored.gold, gold + 13);
}

TEST(Commands, UseAbilitySetsTheCooldownAndReportsAfterTheEffect) {
    GameConfig c = command_config();
    // A barricade reports itself as soon as it is raised, which makes the order of the two events
    // visible.
    c.abilities[2].effect = AbilityEffect{AbilityEffect::Barricade{100.0f, 5.0f}};
    Sim sim = make_sim(c);
    ASSERT_EQ(sim.apply_command({SimCommand::UseAbility{2, {1.0f, -1.0f}}}), CommandResult::done());
    EXPECT_EQ(sim.ability_cooldowns[2], 5.0f);
    auto events = sim.drain_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind(), SimEventKind::BarricadeRaised);
    EXPECT_EQ(events[1], (SimEvent{SimEvent::AbilityUsed{2, {1.0f, -1.0f}}}));
    // No time has passed since the first use, so the cooldown of 5 still stands in full and blocks
    // the second.
    EXPECT_EQ(sim.apply_command({SimCommand::UseAbility{2, {}}}),
              CommandResult::refused(CommandError::OnCooldown));
}

} // namespace
} // namespace ew::sim
