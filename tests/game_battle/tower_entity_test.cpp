// The tower entity: where it stands and the record it carries.

#include "battle/tower_entity.hpp"
#include "battle_app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/transform/transform.hpp"

namespace {

using ew::sim::SimTower;
using ew::sim::TowerStage;

// Checks what a tower entity is given when it is spawned and how its record is derived from the
// simulated tower. The board is centred on the origin and a cell's y runs along world z: cell (10,
// 6) gives x = 10.5 * 2 - 20 = 1 and z = 6.5 * 2 - 12 = 1. The record tests first check prices and
// flags by stage, then compare them with the gold that the battle really moves.
TEST(TowerEntity, StandsOnItsCellCentre) {
    ew::MapGrid board;
    board.width = 20;
    board.depth = 12;
    board.cell_size = 2.0f;
    const ew::sim::GameConfig config = ew::testing::battle_config();
    struct Case {
        ew::sim::Cell cell;
        glm::vec3 at;
    };
    const Case cases[] = {
        {{0, 0}, {-19.0f, 0.5f, -11.0f}}, {{19, 11}, {19.0f, 0.5f, 11.0f}}, {{10, 6}, {1.0f, 0.5f, 1.0f}}};
    for (const Case& c : cases) {
        eng::World world;
        SimTower tower;
        tower.cell = c.cell;
        eng::Commands commands = world.commands();
        const eng::Entity e = ew::spawn_tower_entity(commands, tower, config, board);
        // Commands are deferred, so the entity has its components only after the flush.
        world.flush();
        ASSERT_TRUE(world.contains(e));
        const eng::Transform& t = *world.get<eng::Transform>(e);
        EXPECT_EQ(t.translation, c.at) << c.cell.x << "," << c.cell.y;
        // glm takes w first, so this is the identity rotation.
        EXPECT_EQ(t.rotation, glm::quat(1, 0, 0, 0));
        EXPECT_EQ(t.scale, glm::vec3(1.0f));
        EXPECT_EQ(world.get<ew::TowerVisualLevel>(e)->value, 0u);
        EXPECT_TRUE(eng::children_of(world, e).empty()) << "no model until the model refresh";
    }
}

// Upgrading is open only at Built, and branching only at Upgraded with no branch recorded. The
// expected prices are base cost times 0.8, 1.6 and 2.4 for the three stages: 75 gives 60, 120 and
// 180.
TEST(TowerEntity, RecordPricesAndFlagsFollowTheStage) {
    ew::sim::GameConfig config = ew::testing::battle_config();
    config.player.sell_refund_ratio = 0.7f;
    struct Case {
        const char* name;
        TowerStage stage;
        // Branch 0 is a real choice, so "none" needs the empty optional and must not be tested as
        // zero.
        std::optional<std::uint64_t> branch;
        std::int32_t base_cost;
        std::int32_t invested;
        std::int32_t upgrade_cost;
        std::int32_t refund;
        bool can_upgrade;
        bool can_branch;
    };
    // Refunds are 0.7 of the invested gold, cut to a whole number: 135 * 0.7 = 94.5 gives 94. The
    // last row depends on single precision: 2147483647 rounds to 2147483648 as a float, and times
    // 0.7f that is 1503238528.
    const Case cases[] = {
        {"built", TowerStage::Built, std::nullopt, 75, 75, 60, 52, true, false},
        {"upgraded, no branch yet", TowerStage::Upgraded, std::nullopt, 75, 135, 120, 94, false, true},
        {"refund of 122.5 truncates", TowerStage::Upgraded, std::nullopt, 100, 175, 160, 122, false, true},
        {"branch chosen", TowerStage::Specialised, 1, 75, 300, 180, 210, false, false},
        {"a branch recorded at stage 2 closes the branch choice", TowerStage::Upgraded, 0, 75, 135, 120, 94,
         false, false},
        {"a price past the 32-bit range saturates", TowerStage::Specialised, 0, 2147483647, 2147483647,
         2147483647, 1503238528, false, false},
    };
    for (const Case& c : cases) {
        SimTower tower;
        tower.id = 42;
        // An index into the configured tower types; the record turns it into the id "catapult".
        tower.tower_type = 1;
        tower.stage = c.stage;
        tower.branch = c.branch;
        tower.base_cost = c.base_cost;
        tower.invested = c.invested;
        tower.range = 3.5f;
        tower.targeting = ew::sim::TargetMode::Strongest;
        tower.can_target_flying = true;
        tower.anti_air = false;
        const ew::Tower t = ew::tower_record(tower, config);
        EXPECT_EQ(t.upgrade_cost, c.upgrade_cost) << c.name;
        EXPECT_EQ(t.refund, c.refund) << c.name;
        EXPECT_EQ(t.can_upgrade, c.can_upgrade) << c.name;
        EXPECT_EQ(t.can_branch, c.can_branch) << c.name;
        EXPECT_EQ(t.stage, static_cast<std::uint32_t>(c.stage)) << c.name;
        EXPECT_EQ(t.id, "catapult") << c.name;
        EXPECT_EQ(t.sim_id, 42u) << c.name;
        EXPECT_EQ(t.range, 3.5f) << c.name;
        EXPECT_EQ(t.target_mode, 2) << c.name;
        EXPECT_TRUE(t.can_target_flying) << c.name;
    }
}

// Ties the record to the simulation: the price and refund it states must equal the gold that the
// commands take and give.
TEST(TowerEntity, TheStageOnePriceIsWhatTheUpgradeCharges) {
    ew::sim::Sim battle = ew::testing::battle_sim();
    const std::uint32_t id = ew::sim::testing::build(battle, 0, {3, 3});
    // Set after building, so the difference below is the upgrade's charge alone, and high enough
    // that the upgrade is not refused for lack of gold.
    battle.gold = 1000;
    const ew::Tower before = ew::tower_record(*battle.tower_by_id(id), *battle.config);
    battle.apply_command({ew::sim::SimCommand::Upgrade{id}});
    EXPECT_EQ(1000 - battle.gold, before.upgrade_cost);
    // A fresh record is needed because the upgrade adds to the invested gold and so raises the
    // refund. It is taken before the sale, while the tower still stands.
    const ew::Tower upgraded = ew::tower_record(*battle.tower_by_id(id), *battle.config);
    const std::int32_t gold = battle.gold;
    battle.apply_command({ew::sim::SimCommand::Sell{id}});
    EXPECT_EQ(battle.gold - gold, upgraded.refund);
}

} // namespace
