// Tower motion samples, and the model refresh and spawn systems on a small battle.

#include <cmath>

#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "fixture.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "visuals/meshgen/glow_materials.hpp"
#include "visuals/particles/mesh_particles.hpp"
#include "visuals/tower_models/tower_animation.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/tower_models/tower_model_systems.hpp"
#include "visuals/tower_models/turret_turning.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace {

TEST(TowerAnimation, RecoilSettlesQuadratically) {
    const float t = ew::settle_recoil(1.0f, 1.0f / 60.0f);
    EXPECT_NEAR(t, 0.9f, 1e-6f);
    const glm::vec3 at = ew::recoil_offset({0, 0, 0}, glm::quat(1, 0, 0, 0), t);
    EXPECT_NEAR(at.z, -0.0972f, 1e-6f);
    EXPECT_EQ(ew::settle_recoil(0.01f, 1.0f), 0.0f);
}

TEST(TowerAnimation, ThrowArmSamplesWithPeriodTwo) {
    struct Case {
        float t;
        float angle;
        bool ball;
    };
    // The arm swings up to 2.1 in 0.16 s, with three quarters of the angle (1.575) done at half
    // that time. It then takes 1.4 s to come down, halfway at 0.86 s and at rest at 1.56 s, when
    // the ball is shown again. At 3.0 s, past the period, it stays at rest: the throw does not
    // repeat by itself.
    const Case cases[] = {{0.0f, 0.0f, false},   {0.08f, 1.575f, false}, {0.16f, 2.1f, false},
                          {0.86f, 1.05f, false}, {1.56f, 0.0f, true},    {3.0f, 0.0f, true}};
    for (const Case& c : cases) {
        EXPECT_NEAR(ew::throw_arm_angle(c.t, 2.0f), c.angle, 1e-5f) << c.t;
        EXPECT_EQ(ew::arm_ball_shown(c.t, 2.0f), c.ball) << c.t;
    }
}

// The arguments are the time since the start, the delay and the squash flag. While the delay runs,
// the height is held at 0.02 so the part is almost invisible. An empty result means the growth is
// over.
TEST(TowerAnimation, GrowWaitsOvershootsAndEnds) {
    const auto waiting = ew::grow_scale(0.2f, 0.3f, false);
    ASSERT_TRUE(waiting);
    EXPECT_FLOAT_EQ(waiting->y, 0.02f);
    // With squash the model starts flat rather than tiny: 0.804 wide at a height of 0.02.
    const auto squash = ew::grow_scale(0.0f, 0.0f, true);
    ASSERT_TRUE(squash);
    EXPECT_NEAR(squash->x, 0.804f, 1e-6f);
    EXPECT_FLOAT_EQ(squash->y, 0.02f);
    // 0.6 - 0.3 = 0.3 s into the growth the height overshoots full size; at 0.5 s, below, it has
    // ended.
    const auto peak = ew::grow_scale(0.6f, 0.3f, false);
    ASSERT_TRUE(peak);
    EXPECT_GT(peak->y, 1.0f);
    EXPECT_FALSE(ew::grow_scale(0.8f, 0.3f, false));
}

// A zero vector has no direction to turn to, so the result is empty and the caller keeps the
// rotation it has. The second component of the 2D aim is world z, so {1, 0} carries +Z onto +X.
TEST(TowerAnimation, AimTurnsPlusZOntoTheShotAndIgnoresZero) {
    EXPECT_FALSE(ew::aim_rotation({0.0f, 0.0f}));
    const auto turn = ew::aim_rotation({1.0f, 0.0f});
    ASSERT_TRUE(turn);
    EXPECT_NEAR((*turn * glm::vec3(0, 0, 1)).x, 1.0f, 1e-6f);
}

TEST(TowerModelRefresh, BranchIdOnlyForAnIndexInRange) {
    ew::sim::GameConfig config;
    ew::sim::TowerConfig t;
    t.id = "arbalest";
    t.branches.resize(2);
    t.branches[0].id = "a";
    t.branches[1].id = "b";
    config.towers.push_back(t);
    EXPECT_EQ(ew::chosen_branch_id(config, "arbalest", 1), std::optional<std::string_view>("b"));
    // Index 2 equals the number of branches, the first value out of range. The two cases after it
    // have no branch chosen, and a tower type the config does not list.
    EXPECT_FALSE(ew::chosen_branch_id(config, "arbalest", 2));
    EXPECT_FALSE(ew::chosen_branch_id(config, "arbalest", std::nullopt));
    EXPECT_FALSE(ew::chosen_branch_id(config, "catapult", 0));
}

// A tower entity with a record, as the battle bridge spawns it, and the library as a resource.
struct RefreshWorld {
    eng::World world;
    eng::Entity tower;
    RefreshWorld() {
        // No effects, glow materials or battle are added here: the rebuild has to work without
        // them, and tests that need them insert their own.
        world.insert_resource(ew::testing::tower_library());
        ew::Tower record;
        record.id = "arbalest";
        record.stage = 1;
        // The visual level 0 differs from the record's stage 1, which is what makes the first
        // rebuild build a model. The base height of 0.5 shows up again in the rig and spark
        // positions.
        tower = world.spawn(eng::Transform::from_xyz(1, 0.5f, 2), ew::TowerVisualLevel{0}, record);
    }
    // A rig is an entity of its own and no child of the tower, so it is found by its TurretTop in
    // the whole world and does not count among the tower's children.
    std::size_t rigs() { return world.query<const ew::TurretTop>().count(); }
};

TEST(TowerModelRefresh, FirstBuildGrowsInStageChangeRebuildsSameStageKeeps) {
    RefreshWorld r;
    ew::rebuild_tower_models(r.world);
    EXPECT_EQ(r.world.get<ew::TowerVisualLevel>(r.tower)->value, 1u);
    EXPECT_EQ(eng::children_of(r.world, r.tower).size(), 4u);
    ASSERT_EQ(r.rigs(), 1u);
    // The body and the rig have separate Grow components: the body squashes, and the rig waits 0.3
    // s before it rises.
    EXPECT_TRUE(r.world.get<ew::Grow>(r.tower) != nullptr);
    EXPECT_TRUE(r.world.get<ew::Grow>(r.tower)->squash);
    // The entity is remembered because its survival tells a kept model from a rebuilt one; a count
    // of rigs would be 1 in both cases.
    eng::Entity rig{};
    r.world
        .query<eng::Entity, const ew::TurretTop, const ew::Grow, const ew::WeaponRig, const eng::Transform>()
        .each([&](eng::Entity e, const ew::TurretTop&, const ew::Grow& g, const ew::WeaponRig& w,
                  const eng::Transform& at) {
            rig = e;
            EXPECT_FLOAT_EQ(g.delay, 0.3f);
            EXPECT_EQ(w.timers.size(), 1u);
            EXPECT_EQ(w.cursor, 0u);
            // As the rig is not parented to the tower, its translation is in world space: the
            // tower's position plus 0.98 upwards.
            EXPECT_EQ(at.translation, glm::vec3(1.0f, 0.5f + 0.98f, 2.0f));
        });
    ASSERT_TRUE(r.world.contains(rig));

    ew::rebuild_tower_models(r.world); // unchanged: nothing rebuilt
    EXPECT_TRUE(r.world.contains(rig));

    // Changing the stage on the record is enough: the rebuild compares it with the visual level it
    // stored last time.
    r.world.get<ew::Tower>(r.tower)->stage = 2;
    ew::rebuild_tower_models(r.world);
    EXPECT_FALSE(r.world.contains(rig));
    EXPECT_EQ(r.rigs(), 1u);
    EXPECT_EQ(eng::children_of(r.world, r.tower).size(), 12u);
    // The second stage has two timers where the first had one, so the timer list is sized anew
    // with the model.
    r.world.query<const ew::TurretTop, const ew::WeaponRig>().each(
        [&](const ew::TurretTop&, const ew::WeaponRig& w) { EXPECT_EQ(w.timers.size(), 2u); });
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // arguments at the comma between the template arguments.
    EXPECT_EQ((r.world.query<const ew::TurretTop, const ew::Grow>().count()), 0u)
        << "upgrades show at full size";
}

// A new tower raises its dust once; every later stage change, even one that keeps the model,
// throws 24 gold sparks 0.8 above the base and the upgrade burst.
TEST(TowerModelRefresh, BuildDustOnceAndUpgradeSparksOnEveryStageChange) {
    RefreshWorld r;
    r.world.insert_resource(ew::Vfx{});
    r.world.insert_resource(eng::Assets<eng::StandardMaterial>{});
    ew::GlowMaterials glows;
    // The store is a temporary and just the handle is kept. That is enough here, because the test
    // counts spark entities and never draws them.
    glows.particle_mesh = eng::Assets<eng::Mesh>{}.add(eng::Mesh{});
    r.world.insert_resource(std::move(glows));
    std::vector<ew::EmitCall> calls;
    // The log is a pointer to a local vector, so `calls` has to outlive the rebuilds below. It is
    // cleared before each stage change so that earlier emits cannot satisfy the check.
    r.world.resource<ew::Vfx>().emit_log = &calls;
    const auto sparks = [&] { return r.world.query<const ew::Particle>().count(); };

    ew::rebuild_tower_models(r.world);
    EXPECT_FALSE(calls.empty()) << "the build dust";
    EXPECT_EQ(sparks(), 0u) << "no sparks for a new tower";

    for (const std::uint32_t stage : {2u, 3u, 4u}) { // 3 to 4 keeps the model
        calls.clear();
        // Nothing ages the sparks in this test, so they pile up as 24, 48 and 72; the check is
        // therefore on the increase.
        const std::size_t before = sparks();
        r.world.get<ew::Tower>(r.tower)->stage = stage;
        ew::rebuild_tower_models(r.world);
        EXPECT_EQ(sparks(), before + 24u) << "stage " << stage;
        EXPECT_FALSE(calls.empty()) << "the upgrade burst at stage " << stage;
    }
    // The tower's base at 0.5 plus 0.8 gives 1.3, for the sparks of all three stage changes.
    r.world.query<const ew::Particle, const eng::Transform>().each(
        [](const ew::Particle&, const eng::Transform& at) { EXPECT_FLOAT_EQ(at.translation.y, 1.3f); });
}

TEST(TowerModelRefresh, SellingRemovesTowerBodyAndRig) {
    RefreshWorld r;
    ew::rebuild_tower_models(r.world);
    r.world.insert_resource(ew::MapGrid{});
    ew::SimEntities entities;
    // The bridge still maps battle id 7 to the entity while the battle below has no such tower.
    // That difference is how the sync recognises a sale.
    entities.towers[7] = r.tower;
    r.world.insert_resource(entities);
    ew::SimResource battle; // holds no tower 7: it was sold
    battle.config = std::make_shared<const ew::sim::GameConfig>();
    r.world.insert_resource(std::move(battle));
    const std::size_t before = r.world.entity_count();
    // The parts are counted before the sync, while the hierarchy can still be walked; the 1 is the
    // tower itself.
    const std::size_t model = 1 + ew::testing::descendant_count(r.world, r.tower);
    std::size_t rig_parts = 0;
    // The rig is not a descendant of the tower, so its parts have to be added separately.
    r.world.query<eng::Entity, const ew::TurretTop>().each([&](eng::Entity e, const ew::TurretTop&) {
        rig_parts += 1 + ew::testing::descendant_count(r.world, e);
    });
    ew::sync_tower_entities(r.world);
    EXPECT_FALSE(r.world.contains(r.tower));
    EXPECT_EQ(r.rigs(), 0u);
    EXPECT_TRUE(r.world.resource<ew::SimEntities>().towers.empty());
    // An exact total shows that no part is left behind and that nothing else is removed with the
    // tower.
    EXPECT_EQ(r.world.entity_count(), before - model - rig_parts);
}

TEST(TowerModelRefresh, RigCarriesTheLookCodeOfItsBranchAndGoesWithTheLevel) {
    RefreshWorld r;
    ew::SimResource battle;
    auto config = std::make_shared<ew::sim::GameConfig>();
    ew::sim::TowerConfig arbalest;
    arbalest.id = "arbalest";
    arbalest.branches.resize(2);
    arbalest.branches[0].id = "marksman";
    arbalest.branches[1].id = "repeater";
    config->towers.push_back(arbalest);
    battle.config = config;
    r.world.insert_resource(std::move(battle));
    // Stage and branch are set before the first rebuild, so the model is built directly at stage
    // 3. Branch 1 is an index into the config's branches and leads to "repeater".
    r.world.get<ew::Tower>(r.tower)->stage = 3;
    r.world.get<ew::Tower>(r.tower)->branch = 1;
    ew::rebuild_tower_models(r.world);
    std::vector<int> variants;
    // Asking for MapTile as well as WeaponRig leaves out a rig without the tile mark. The
    // comparison with a list of one also checks that exactly one rig exists.
    r.world.query<const ew::WeaponRig, const ew::MapTile>().each(
        [&](const ew::WeaponRig& w, const ew::MapTile&) { variants.push_back(w.variant); });
    EXPECT_EQ(variants, std::vector<int>{2}) << "repeater, on a rig a new level clears";
}

// A tower entity with rigs, the battle's shots and enemies, and one frame's events.
struct FireWorld {
    eng::World world;
    eng::Entity tower;
    FireWorld() {
        ew::SimResource battle;
        battle.config = std::make_shared<const ew::sim::GameConfig>();
        ew::sim::SimTower t;
        // Battle id 3 links the parts of this fixture: the battle's tower, the entry in
        // SimEntities and the fired events all use it.
        t.id = 3;
        t.position = {0.0f, 0.0f};
        battle.towers.push_back(t);
        world.insert_resource(std::move(battle));
        ew::Tower record;
        record.id = "catapult";
        record.fire_rate = 0.0f;
        tower = world.spawn(eng::Transform::identity(), record);
        ew::SimEntities entities;
        entities.towers[3] = tower;
        world.insert_resource(entities);
        world.insert_resource(ew::FrameEvents{});
    }
    ew::sim::Sim& battle() { return world.resource<ew::SimResource>(); }
    eng::Entity rig() {
        // The rig points to its tower through TurretTop and starts unkicked, with its rest
        // position repeated in Recoil so the offset has a base to start from.
        return world.spawn(eng::Transform::from_xyz(0, 1, 0), ew::TurretTop{tower},
                           ew::Recoil{{0, 1, 0}, 0.0f});
    }
    // Adds the projectile to the battle without announcing it. The rig reacts when `fire` sends an
    // event with the same id; an id with no projectile stands for a shot that is already gone.
    void shot(std::uint32_t id, ew::sim::Vec2 from, ew::sim::Vec2 to) {
        ew::sim::SimProjectile p;
        p.id = id;
        p.origin = from;
        p.target_pos = to;
        battle().projectiles.push_back(p);
    }
    // Replaces the previous frame's events, so a second call does not replay the first, and then
    // runs the aiming system once. The order of the ids is the order in which the shots are
    // handled.
    void fire(std::vector<std::uint32_t> shots) {
        auto& events = world.resource<ew::FrameEvents>().events;
        events.clear();
        for (const std::uint32_t s : shots)
            events.push_back(ew::sim::SimEvent{ew::sim::SimEvent::TowerFired{3, s}});
        ew::aim_turret_tops(world);
    }
    // A rig's front is +Z, so this is the direction it points in world space.
    glm::vec3 facing(eng::Entity e) { return world.get<eng::Transform>(e)->rotation * glm::vec3(0, 0, 1); }
};

// The first shot would turn the rig to +X and the second to -Z. The later event wins, and the
// recoil is set to 1 rather than added up to 2.
TEST(FireReaction, TwoShotsInAFrameLeaveTheRigOnTheSecondAndKicked) {
    FireWorld f;
    const eng::Entity rig = f.rig();
    f.shot(10, {0, 0}, {5, 0});
    f.shot(11, {0, 0}, {0, -5});
    f.fire({10, 11});
    EXPECT_NEAR(f.facing(rig).z, -1.0f, 1e-6f);
    EXPECT_EQ(f.world.get<ew::Recoil>(rig)->t, 1.0f);
}

TEST(FireReaction, AShotStraightUpKicksWithoutTurning) {
    FireWorld f;
    const eng::Entity rig = f.rig();
    // A rotation other than identity, so that a reset to the default would be noticed too.
    const glm::quat before = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
    f.world.get<eng::Transform>(rig)->rotation = before;
    // Origin and target coincide, so the aim vector is zero and gives no rotation.
    f.shot(10, {2, 2}, {2, 2});
    f.fire({10});
    EXPECT_EQ(f.world.get<eng::Transform>(rig)->rotation, before);
    EXPECT_EQ(f.world.get<ew::Recoil>(rig)->t, 1.0f);
}

TEST(FireReaction, WithoutItsShotTheRigAimsAtTheTowersTarget) {
    FireWorld f;
    const eng::Entity rig = f.rig();
    ew::sim::SimEnemy enemy;
    enemy.id = 20;
    enemy.position = {-4.0f, 0.0f};
    f.battle().enemies.push_back(enemy);
    f.battle().towers[0].target = 20;
    // Shot 99 does not exist in the battle, so the aim falls back to the tower's target at (-4,
    // 0), which lies towards -X.
    f.fire({99});
    EXPECT_NEAR(f.facing(rig).x, -1.0f, 1e-6f);

    // No shot and no target: no aim, but the rig still kicks.
    f.battle().towers[0].target.reset();
    // Set back to 0 so the value 1 below can come only from the second event. The rig still faces
    // -X from the first.
    f.world.get<ew::Recoil>(rig)->t = 0.0f;
    f.fire({99});
    EXPECT_NEAR(f.facing(rig).x, -1.0f, 1e-6f);
    EXPECT_EQ(f.world.get<ew::Recoil>(rig)->t, 1.0f);
}

TEST(FireReaction, ACatapultThrowsInsteadOfKickingWithItsReloadAsPeriod) {
    FireWorld f;
    const eng::Entity rig = f.rig();
    // The ThrowArm below the rig decides between throwing and kicking, not the tower's id: the
    // other tests here use the same "catapult" record without an arm, and their rigs kick.
    const eng::Entity arm = f.world.spawn(eng::Transform::identity(), ew::ThrowArm{});
    eng::set_parent(f.world, arm, rig);
    f.shot(10, {0, 0}, {1, 1});
    f.fire({10});
    EXPECT_EQ(f.world.get<ew::ThrowArm>(arm)->t, 0.0f);
    // The period is the reload time, 1 / 0.01 = 100 s; without the lower bound a rate of 0 would
    // divide by zero.
    EXPECT_FLOAT_EQ(f.world.get<ew::ThrowArm>(arm)->period, 100.0f) << "a fire rate of 0 is held at 0.01";
    EXPECT_EQ(f.world.get<ew::Recoil>(rig)->t, 0.0f);
}

TEST(FireReaction, ShotsOfATowerWithoutEntityMoveNoRig) {
    FireWorld f;
    const eng::Entity rig = f.rig();
    // The battle still has tower 3, but no entity is known for it, so the event cannot be matched
    // to a rig.
    f.world.resource<ew::SimEntities>().towers.clear();
    f.shot(10, {0, 0}, {5, 0});
    f.fire({10});
    EXPECT_EQ(f.world.get<ew::Recoil>(rig)->t, 0.0f);
    EXPECT_NEAR(f.facing(rig).z, 1.0f, 1e-6f);
}

TEST(TurretTurning, RigsSwingAtTheirKindsRateAndHoldWithoutALiveTarget) {
    FireWorld f;
    eng::Time time;
    time.advance_by(eng::Duration(16'666'667));
    f.world.insert_resource(time);
    // The turning system runs every frame without events, so the record itself has to name the
    // battle tower whose target it follows.
    f.world.get<ew::Tower>(f.tower)->sim_id = 3;
    const eng::Entity rig = f.rig();
    ew::sim::SimEnemy enemy;
    enemy.id = 20;
    enemy.position = {5.0f, 0.0f}; // a quarter turn from the rig's +Z
    f.battle().enemies.push_back(enemy);
    f.battle().towers[0].target = 20;
    struct Case {
        const char* kind;
        int frames;
    };
    // At 60 frames a second the quarter turn takes the catapult 14 frames, about 0.23 s, and the
    // arbalest 6 frames, 0.1 s.
    for (const Case c : {Case{"catapult", 14}, Case{"arbalest", 6}}) {
        f.world.get<ew::Tower>(f.tower)->id = c.kind;
        // Both kinds share one rig, so it is put back to +Z to give them the same quarter turn.
        f.world.get<eng::Transform>(rig)->rotation = glm::quat(1, 0, 0, 0);
        int frames = 0;
        // The limit of 100 frames makes a rig that never arrives fail the count instead of hanging
        // the test.
        while (f.facing(rig).x < 1.0f - 1e-6f && frames < 100) {
            ew::turn_turret_tops(f.world);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.kind;
    }
    // A target the battle has removed, then no target, then the tower sold: the rig stays.
    const glm::quat held = glm::angleAxis(0.3f, glm::vec3(0, 1, 0));
    f.world.get<eng::Transform>(rig)->rotation = held;
    f.battle().enemies.clear();
    ew::turn_turret_tops(f.world);
    // The enemy is put back so that the missing target is the one reason left to hold still. In
    // the last step enemy and target id are both set, and just the tower is gone.
    f.battle().enemies.push_back(enemy);
    f.battle().towers[0].target.reset();
    ew::turn_turret_tops(f.world);
    f.battle().towers[0].target = 20;
    f.battle().towers.clear();
    ew::turn_turret_tops(f.world);
    // One check at the end covers the three steps: a turn towards the enemy at +X in any of them
    // would not be undone by the others.
    EXPECT_EQ(f.world.get<eng::Transform>(rig)->rotation, held);
}

} // namespace
