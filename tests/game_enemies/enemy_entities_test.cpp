/*
 * Follows an enemy's entities from spawn to death or leak. enemy_event_visuals turns the frame's
 * events into a root with Enemy and EnemyVisual, two bar entities and an entry in SimEntities, and
 * undoes them again when the enemy goes. After that, attach_enemy_animations links a loaded model
 * to its kind's graph, drive_enemy_walk_speed sets the playback speed, and sync_enemy_motion
 * copies position, health and visibility from the battle. The tests call these by hand in that
 * order, so each step can be checked alone.
 */
#include "battle/enemy_entities.hpp"

#include <gtest/gtest.h>

#include "battle/enemy_animation.hpp"
#include "battle/enemy_looks.hpp"
#include "battle/enemy_motion.hpp"
#include "enemy_app.hpp"
#include "eng/render/render_components.hpp"
#include "eng/scene/animation_player.hpp"
#include "eng/scene/scene_components.hpp"
#include "eng/transform/transform.hpp"
#include "eng/transform/visibility.hpp"
#include "visuals/meshgen/glow_materials.hpp"

namespace ew {
namespace {

using Ev = sim::SimEvent;
using testing::EnemyApp;

TEST(EnemyEntities, ASpawnMakesARootAndTwoHiddenBarsAtItsHeights) {
    EnemyApp a;
    a.with_bar_assets();
    a.add_enemy(7, 0, 2.0f, 3.0f, 60.0f);
    a.add_enemy(8, 1, -1.0f, 0.0f, 6000.0f);
    // Id 99 was never added to the battle, so its event has no enemy to read a position or health
    // from.
    a.events({Ev::EnemySpawned{7, 0}, Ev::EnemySpawned{8, 1}, Ev::EnemySpawned{99, 0}});
    enemy_event_visuals(a.world());
    EXPECT_EQ(a.world().resource<SimEntities>().enemies.size(), 2u)
        << "an id the battle no longer has is skipped";
    const eng::Entity grunt = a.root_of(7);
    const auto* t = a.world().get<const eng::Transform>(grunt);
    EXPECT_EQ(t->translation, glm::vec3(2.0f, 0.18f, 3.0f));
    // The root takes the kind's model_scale, 0.5 for the grunt.
    EXPECT_EQ(t->scale, glm::vec3(0.5f));
    const Enemy& e = *a.world().get<const Enemy>(grunt);
    EXPECT_EQ(e.bar_height, 1.1f);
    EXPECT_EQ(e.bar_width, 0.9f);
    EXPECT_EQ(a.world().get<const EnemyVisual>(grunt)->id, "grunt");
    const Enemy& bat = *a.world().get<const Enemy>(a.root_of(8));
    EXPECT_TRUE(bat.flying);
    // Health widens the bar only slowly: 60 gives 0.9, and a hundred times as much gives 1.6.
    EXPECT_NEAR(bat.bar_width, 1.6f, 1e-6f);
    EXPECT_EQ(a.count<FloatingHealthBar>(), 2u);
    EXPECT_EQ(a.count<FloatingHealthBarFill>(), 2u);
    a.world().query<const eng::Transform, const eng::Visibility, const FloatingHealthBar>().each(
        [&](const eng::Transform& bt, const eng::Visibility& v, const FloatingHealthBar& b) {
            // Bars start hidden at full health and appear once damage has been taken.
            EXPECT_EQ(v, eng::Visibility::Hidden);
            if (b.owner == grunt)
                EXPECT_FLOAT_EQ(bt.translation.y, 1.28f);
            else
                EXPECT_FLOAT_EQ(bt.translation.y, 3.28f);
        });
}

TEST(EnemyEntities, AKindsClipsAndGraphAreBuiltOnceInTheirOrder) {
    EnemyApp a;
    a.with_bar_assets();
    a.add_enemy(1, 0, 0, 0);
    a.add_enemy(2, 0, 1, 0);
    a.add_enemy(3, 1, 2, 0);
    a.events({Ev::EnemySpawned{1, 0}, Ev::EnemySpawned{2, 0}, Ev::EnemySpawned{3, 1}});
    enemy_event_visuals(a.world());
    const auto& kinds = a.world().resource<const EnemyAnimations>().kinds;
    ASSERT_EQ(kinds.size(), 2u);
    const EnemyClips& grunt = kinds.at("grunt");
    // Node 0 is the graph's root, so move is always 1 and death 2, and a grunt's graph has 3
    // nodes. Optional clips follow from 3 in the order rage, fall, land. Code that plays clips by
    // number depends on this order.
    EXPECT_EQ(grunt.move_node, 1u);
    EXPECT_EQ(grunt.death_node, 2u);
    EXPECT_FALSE(grunt.rage || grunt.fall || grunt.land);
    EXPECT_EQ(a.world().resource<const eng::Assets<eng::AnimationGraph>>().get(grunt.graph)->nodes.size(),
              3u);
    const EnemyClips& bat = kinds.at("bat");
    EXPECT_EQ(bat.rage, std::optional<std::uint32_t>{3});
    EXPECT_EQ(bat.fall, std::optional<std::uint32_t>{4});
    ASSERT_TRUE(bat.land);
    // Land keeps a pair, the node and the clip's handle, since a landed body rests by the length
    // of that clip.
    EXPECT_EQ(bat.land->first, 5u);
    // Three enemies of two kinds share two graphs; one graph per enemy would make this 3.
    EXPECT_EQ(a.world().resource<const eng::Assets<eng::AnimationGraph>>().size(), 2u);
}

TEST(EnemyEntities, HitsFlashAndDeathsAndLeaksRetireTheEnemy) {
    EnemyApp a;
    a.with_bar_assets();
    a.add_enemy(1, 0, 0, 0);
    a.add_enemy(2, 1, 1, 0);
    a.add_enemy(3, 0, 2, 0);
    a.events({Ev::EnemySpawned{1, 0}, Ev::EnemySpawned{2, 1}, Ev::EnemySpawned{3, 0}});
    enemy_event_visuals(a.world());
    // The roots are noted first, because the events below take their ids out of the map.
    const eng::Entity one = a.root_of(1), two = a.root_of(2), three = a.root_of(3);
    // Enemy 1 is hit and killed in the same frame, and the kill of 2 and the leak of 3 come twice.
    // The repeats find no entry in the map and must change nothing.
    a.events({Ev::EnemyDamaged{false, 1, 12.0f, {}}, Ev::EnemyKilled{1}, Ev::EnemyKilled{2},
              Ev::EnemyKilled{2}, Ev::EnemyLeaked{3, 3}, Ev::EnemyLeaked{3, 3}});
    enemy_event_visuals(a.world());
    EXPECT_TRUE(a.world().resource<SimEntities>().enemies.empty());
    EXPECT_EQ(a.count<FloatingHealthBar>() + a.count<FloatingHealthBarFill>(), 0u);
    ASSERT_TRUE(a.world().contains(one));
    // A body loses Enemy and gains DyingEnemy, so code that looks for living enemies no longer
    // finds it. State 0 is a ground body and state 1, below, a falling flyer.
    EXPECT_FALSE(a.world().has<Enemy>(one));
    EXPECT_EQ(a.world().get<const DyingEnemy>(one)->state, 0);
    const DyingEnemy& fell = *a.world().get<const DyingEnemy>(two);
    EXPECT_EQ(fell.state, 1);
    // The speed is 2.2 along the heading and 1.2 upwards.
    EXPECT_EQ(fell.velocity, glm::vec3(0.0f, 1.2f, 2.2f)) << "flung along its heading, +z unturned";
    EXPECT_EQ(fell.spin, 0.2f);
    // A leaked enemy leaves no body, unlike a killed one.
    EXPECT_FALSE(a.world().contains(three));
    EXPECT_NEAR(a.world().resource<const CameraShake>().trauma, 0.66f, 1e-6f)
        << "the second leak was no one's";
}

TEST(EnemyEntities, AKilledRootWithoutEnemyIsDespawnedNotLeftAsABody) {
    EnemyApp a;
    a.with_bar_assets();
    a.add_enemy(1, 0, 0, 0);
    a.events({Ev::EnemySpawned{1, 0}});
    enemy_event_visuals(a.world());
    const eng::Entity root = a.root_of(1);
    // The root is still in the map, so the kill finds it, but it no longer has the component that
    // a body is made from.
    a.world().remove<Enemy>(root);
    a.events({Ev::EnemyKilled{1}});
    enemy_event_visuals(a.world());
    EXPECT_FALSE(a.world().contains(root));
}

TEST(EnemyEntities, EventsBeforeTheBarAssetsAreKeptUntilTheyExist) {
    EnemyApp a;
    a.add_enemy(1, 0, 0, 0);
    a.add_enemy(2, 0, 1, 0);
    // WaveStarted is mixed in to show that an event of no concern to enemies does not upset the
    // waiting ones.
    a.events({Ev::EnemySpawned{1, 0}, Ev::WaveStarted{0}});
    enemy_event_visuals(a.world());
    // These join the events kept from the frame before. The order has to hold: a kill handled
    // ahead of its spawn would find no root, and enemy 1 would then stand forever.
    a.events({Ev::EnemySpawned{2, 0}, Ev::EnemyKilled{1}});
    enemy_event_visuals(a.world());
    EXPECT_TRUE(a.world().resource<SimEntities>().enemies.empty());
    a.with_bar_assets();
    // The frame itself is empty now, so whatever appears comes from the kept events.
    a.events({});
    enemy_event_visuals(a.world());
    EXPECT_EQ(a.world().resource<SimEntities>().enemies.size(), 1u) << "2 stands; 1 was spawned then killed";
    EXPECT_NE(a.root_of(2), eng::Entity::null());
    // Enemy 1 went through both steps in one call and left a body behind.
    EXPECT_EQ(a.world().query<const DyingEnemy>().count(), 1u);
    // The kept events must be cleared once used, or the next frame would spawn the same enemies
    // again.
    EXPECT_TRUE(a.world().resource<const PendingEnemyEvents>().events.empty());
}

TEST(EnemyEntities, ARefusedModelPathGivesABodilessEnemyAndAWarning) {
    // The path climbs out of the asset folder, and the asset server refuses to load it.
    EnemyApp a(testing::enemy_config("../outside/rig.glb"));
    a.with_bar_assets();
    a.add_enemy(1, 0, 0, 0);
    a.events({Ev::EnemySpawned{1, 0}});
    enemy_event_visuals(a.world());
    a.events({});
    a.load_frames();
    const eng::Entity root = a.root_of(1);
    ASSERT_NE(root, eng::Entity::null());
    EXPECT_FALSE(a.world().has<eng::SceneInstance>(root));
    EXPECT_FALSE(a.warnings.empty());
    // Motion must cope with a root that has no model; the enemy stays in play with its bars.
    sync_enemy_motion(a.world());
    EXPECT_TRUE(a.world().has<Enemy>(root));
}

TEST(EnemyEntities, ALoadedModelGetsItsGraphAndWalksAtItsGroundSpeed) {
    EnemyApp a;
    a.with_bar_assets();
    sim::SimEnemy& grunt = a.add_enemy(1, 0, 0, 0);
    grunt.speed = 2.0f;
    a.world().resource<SimResource>().enemies.back().stun_timer = 0.0f;
    a.events({Ev::EnemySpawned{1, 0}});
    enemy_event_visuals(a.world());
    a.events({});
    // The animation player comes with the model's scene, so it can be found only after loading.
    // Attaching before this point would leave the player empty.
    a.load_frames();
    attach_enemy_animations(a.world());
    const eng::Entity root = a.root_of(1);
    const auto& player = a.world().get<const EnemyVisual>(root)->player;
    ASSERT_TRUE(player);
    EXPECT_TRUE(a.world().has<eng::AnimationGraphHandle>(*player));
    drive_enemy_walk_speed(a.world());
    // Node 1 is the move clip.
    const auto* walk = a.world().get<const eng::AnimationPlayer>(*player)->animation(1);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->repeat_mode, eng::RepeatMode::Forever);
    // The grunt's ground speed and own speed are both 2.0, and 2 / 2 = 1.
    EXPECT_EQ(walk->speed, 1.0f) << "no reference speed: its own speed";
    // A stun brings the ground speed to 0, and without a reference speed the playback stops at its
    // lower limit of 0.35.
    a.battle().enemies.back().stun_timer = 1.0f;
    drive_enemy_walk_speed(a.world());
    EXPECT_EQ(a.world().get<const eng::AnimationPlayer>(*player)->animation(1)->speed, 0.35f);
}

TEST(EnemyEntities, WalkPlaybackFollowsGroundSpeedWithinItsLimits) {
    struct Case {
        float ground, own;
        std::optional<float> reference;
        float playback;
    } cases[] = {
        {2.0f, 2.0f, {}, 1.0f},    {0.0f, 2.0f, {}, 0.35f},  {0.0f, 2.0f, 1.0f, 0.0f},
        {10.0f, 1.0f, 1.0f, 6.0f}, {1.5f, 3.0f, 0.5f, 3.0f}, {1.0f, 0.0f, {}, 6.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(walk_playback(c.ground, c.own, c.reference, true), c.playback);
}

TEST(EnemyMotion, EnemiesFollowTheBattleAndTheirBarsShowDamage) {
    EnemyApp a;
    a.with_bar_assets();
    a.add_enemy(1, 0, 0, 0);
    a.events({Ev::EnemySpawned{1, 0}, Ev::EnemyDamaged{true, 1, 5.0f, {}}});
    enemy_event_visuals(a.world());
    // Runs a frame so that the clock has moved before the motion is worked out.
    a.app.update();
    // This refers to the enemy inside the battle, so the changes below are what sync_enemy_motion
    // reads.
    sim::SimEnemy& s = a.battle().enemies.back();
    s.position = {4.0f, 1.0f};
    s.direction = {0.0f, 1.0f};
    s.health = 50.0f;
    sync_enemy_motion(a.world());
    const eng::Entity root = a.root_of(1);
    const auto& t = *a.world().get<const eng::Transform>(root);
    // The root need not stand exactly on the battle's position, hence the wide tolerance of 0.4.
    EXPECT_NEAR(t.translation.x, 4.0f, 0.4f);
    EXPECT_NEAR(t.translation.z, 1.0f, 0.4f);
    // The kind's scale is 0.5; anything above it comes from the hit event handled at the start.
    EXPECT_GT(t.scale.x, 0.5f) << "still swollen from the hit";
    const auto& glows = a.world().resource<const GlowMaterials>();
    a.world()
        .query<const eng::Visibility, const eng::MeshMaterial3d, const eng::Transform,
               const FloatingHealthBarFill>()
        .each([&](const eng::Visibility& v, const eng::MeshMaterial3d& m, const eng::Transform& ft,
                  const FloatingHealthBarFill&) {
            // Damage has made the bar visible, which was hidden at spawn.
            EXPECT_EQ(v, eng::Visibility::Inherited);
            EXPECT_EQ(m.material, glows.fill_materials[1]);
            // The fill shrinks with health: 50 of 100 leaves half of the full bar width.
            EXPECT_FLOAT_EQ(ft.scale.x, 0.5f * enemy_bar_width(100.0f));
        });
    // Burrowing hides the bars as well as the root, even though the enemy is damaged and its bar
    // would otherwise show.
    s.burrowed = true;
    sync_enemy_motion(a.world());
    EXPECT_EQ(*a.world().get<const eng::Visibility>(root), eng::Visibility::Hidden);
    a.world().query<const eng::Visibility, const FloatingHealthBar>().each(
        [](const eng::Visibility& v, const FloatingHealthBar&) { EXPECT_EQ(v, eng::Visibility::Hidden); });
}

} // namespace
} // namespace ew
