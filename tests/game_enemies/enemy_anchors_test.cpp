/*
 * Checks the points at which enemy effects, ground markers and tower effects are placed. Each case
 * puts enemies or towers into the battle and gives them entities in SimEntities, then changes one
 * side and asks again. The answers join both sides: the battle says who lives or works, the map
 * leads to the entity, and the entity's Transform gives the height.
 */
#include "battle/enemy_anchors.hpp"

#include <gtest/gtest.h>

#include "enemy_app.hpp"
#include "eng/transform/transform.hpp"

namespace ew {
namespace {

using Ev = sim::SimEvent;
using testing::EnemyApp;

TEST(EnemyAnchors, EffectsCentreAtTheBarsShareOfTheModel) {
    EnemyApp a;
    a.with_bar_assets();
    a.add_enemy(4, 0, 2.0f, 3.0f);
    a.events({Ev::EnemySpawned{4, 0}});
    enemy_event_visuals(a.world());
    const auto info = enemy_effect_info(a.world(), 4);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->id, "grunt");
    EXPECT_EQ(info->kind, 0u);
    EXPECT_EQ(info->position, glm::vec3(2.0f, 0.18f, 3.0f));
    // The height is 0.85 of the grunt's bar height, 0.85 * 1.1 = 0.935, which puts the anchor
    // below at 0.18 + 0.935 = 1.115.
    EXPECT_EQ(info->height, 0.85f * 1.1f);
    EXPECT_EQ(enemy_anchor_point(a.world(), 4), glm::vec3(2.0f, 0.18f + 0.85f * 1.1f, 3.0f));

    // Without EnemyVisual the anchor still stands; the effect info does not.
    a.world().remove<EnemyVisual>(a.root_of(4));
    EXPECT_FALSE(enemy_effect_info(a.world(), 4));
    EXPECT_TRUE(enemy_anchor_point(a.world(), 4));
    EXPECT_FALSE(enemy_anchor_point(a.world(), 5)) << "an id never shown";
    a.world().despawn(a.root_of(4));
    EXPECT_FALSE(enemy_anchor_point(a.world(), 4)) << "a root that is gone";
}

TEST(EnemyAnchors, MarkerHeightFollowsTheFirstLivingEnemyOnTheSpot) {
    EnemyApp a;
    a.with_bar_assets();
    // Health is set through the returned reference at once, because the next add_enemy may move
    // the list's elements.
    a.add_enemy(1, 0, 5.0f, 5.0f).health = 0.0f; // dead, still listed
    a.add_enemy(2, 0, 5.0f, 5.0f);
    a.add_enemy(3, 0, 5.0f, 5.0f);
    a.events({Ev::EnemySpawned{1, 0}, Ev::EnemySpawned{2, 0}, Ev::EnemySpawned{3, 0}});
    enemy_event_visuals(a.world());
    // Different heights show which enemy was taken: 1.0 + 0.6 = 1.6 for enemy 2, but 2.6 for enemy
    // 3 and 0.78 for the dead one left at 0.18.
    a.world().get<eng::Transform>(a.root_of(2))->translation.y = 1.0f;
    a.world().get<eng::Transform>(a.root_of(3))->translation.y = 2.0f;
    struct Case {
        float x, z, want;
    };
    const Case cases[] = {
        {5.009f, 5.0f, 1.6f},  // 0.009^2 < 0.0001: the living enemy 2's height + 0.6
        {5.011f, 5.0f, 0.98f}, // 0.011^2 > 0.0001: nobody stands there
        {0.0f, 0.0f, 0.98f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(enemy_marker_height(a.world(), c.x, c.z), c.want) << c.x;
    // The first match decides even when it has no entity: enemy 3 behind it is not looked at.
    a.world().resource<SimEntities>().enemies.erase(2);
    EXPECT_FLOAT_EQ(enemy_marker_height(a.world(), 5.0f, 5.0f), 0.98f);
}

TEST(EnemyAnchors, DisabledTowersAreLeftOutOfTheTargetsUntilTheyWorkAgain) {
    EnemyApp a;
    // Adds a tower to the battle and to the map, with its model at 0.3 so that it differs from the
    // ground's 0.18. Use the reference before the next tower is pushed.
    auto tower = [&](std::uint32_t id, float x, float z) -> sim::SimTower& {
        sim::SimTower t;
        t.id = id;
        t.position = {x, z};
        a.battle().towers.push_back(t);
        a.world().resource<SimEntities>().towers[id] = a.world().spawn(eng::Transform::from_xyz(x, 0.3f, z));
        return a.battle().towers.back();
    };
    EXPECT_TRUE(gather_effect_targets(a.world()).empty()) << "no tower shown yet";
    tower(1, 1.0f, 2.0f);
    tower(2, 3.0f, 4.0f).disabled_timer = 0.5f;
    tower(3, 5.0f, 6.0f);
    // Tower 3 keeps its places in the battle and in the map, but the entity behind them is gone,
    // so it must not become a target.
    a.world().despawn(a.world().resource<SimEntities>().towers[3]);
    auto targets = gather_effect_targets(a.world());
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].ground, glm::vec3(1.0f, 0.18f, 2.0f));
    EXPECT_EQ(targets[0].model, glm::vec3(1.0f, 0.3f, 2.0f));
    // Index 1 is tower 2, as the list is in push order.
    a.battle().towers[1].disabled_timer = 0.0f;
    targets = gather_effect_targets(a.world());
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1].ground, glm::vec3(3.0f, 0.18f, 4.0f));
}

} // namespace
} // namespace ew
