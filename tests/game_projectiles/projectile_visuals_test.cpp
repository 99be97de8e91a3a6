// Shots on the board: spawned at the weapon's muzzle with their style's mesh, trail and light,
// moved along the battle's flight, removed at their hit.

#include <cmath>

#include "eng/ecs/hierarchy.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "projectiles/projectile_visuals.hpp"
#include "shot_world.hpp"

namespace {

using ew::testing::fired;
using ew::testing::hit;

// A missing shot fails the test without stopping it; the null entity returned keeps the lookup
// from reading past the map's end.
eng::Entity shown(ew::testing::ShotWorld& w, std::uint32_t shot) {
    const auto it = w.entities().projectiles.find(shot);
    EXPECT_NE(it, w.entities().projectiles.end()) << "shot " << shot << " has no entity";
    return it == w.entities().projectiles.end() ? eng::Entity{} : it->second;
}

// Looks at direct children only, which is where a shot's light hangs.
std::vector<eng::Entity> lights_of(const eng::World& world, eng::Entity e) {
    std::vector<eng::Entity> lights;
    for (const eng::Entity child : eng::children_of(world, e))
        if (world.get<eng::PointLight>(child) != nullptr)
            lights.push_back(child);
    return lights;
}

// Follows one launch from the battle's shot and its fired event to the finished entity: mesh,
// size, record, trail and launch report.
TEST(ProjectileEvents, MarksmanBoltIsTheLargeBoltWithItsTrailAndNoLight) {
    ew::testing::ShotWorld w;
    w.add_tower(1, 0, 0, 2.0f); // arbalest, first branch: marksman
    // The shot has to be in the battle before its event is handled, as the event names it only by
    // id.
    w.add_shot(5, 1, 0, {0, 0}, {4, 0});
    w.events({fired(1, 5)});
    ew::projectile_event_visuals(w.world);

    const eng::Entity e = shown(w, 5);
    const ew::TowerMeshLibrary& library = w.world.resource<const ew::TowerMeshLibrary>();
    EXPECT_EQ(w.world.get<eng::Mesh3d>(e)->mesh, library.mesh("proj_bolt").value());
    EXPECT_EQ(w.world.get<eng::Transform>(e)->scale, glm::vec3(1.35f));
    EXPECT_TRUE(w.world.get<eng::NotShadowCaster>(e) != nullptr);
    const ew::Projectile& record = *w.world.get<ew::Projectile>(e);
    // The style depends on tower type and branch: in these tests type 0 gives 0 without a branch
    // and 1 with its first, type 1 gives 3 and 4.
    EXPECT_EQ(record.style, 1);
    EXPECT_EQ(record.sim_id, 5u);
    EXPECT_FALSE(record.tumble);
    EXPECT_FLOAT_EQ(record.aim_height, 0.78f);
    EXPECT_NEAR(glm::length(record.spin_axis), 1.0f, 1e-6f);
    // Has to stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(record.trail);
    const ew::Trail& trail = w.vfx().trails.at(*record.trail);
    EXPECT_FLOAT_EQ(trail.style.width, 0.13f);
    EXPECT_FLOAT_EQ(trail.style.max_age, 0.16f);
    EXPECT_TRUE(lights_of(w.world, e).empty());
    ASSERT_EQ(w.launches.size(), 1u);
    EXPECT_EQ(w.launches[0].style, 1);
    // No tower entity: the shot leaves from its battle position, 1.5 up.
    EXPECT_EQ(w.launches[0].at, glm::vec3(0.0f, 1.5f, 0.0f));
}

TEST(ProjectileEvents, FirestormStoneCarriesALightUnlessLightsAreOff) {
    // Each pass builds a new world, so nothing launched under one setting is left for the other.
    for (const bool lights_off : {false, true}) {
        ew::testing::ShotWorld w;
        // Set before the event is handled, because the light is decided when the shot is spawned.
        w.world.resource<ew::GameSettings>().disable_bullet_lights = lights_off;
        w.add_tower(1, 1, 0, 0.5f); // catapult, first branch: firestorm
        w.add_shot(5, 1, 1, {0, 0}, {4, 0});
        w.events({fired(1, 5)});
        ew::projectile_event_visuals(w.world);

        const eng::Entity e = shown(w, 5);
        const ew::Projectile& record = *w.world.get<ew::Projectile>(e);
        EXPECT_EQ(record.style, 4);
        EXPECT_TRUE(record.tumble);
        EXPECT_TRUE(record.trail);
        EXPECT_EQ(w.world.get<eng::Transform>(e)->scale, glm::vec3(1.1f));
        const std::vector<eng::Entity> lights = lights_of(w.world, e);
        if (lights_off) {
            EXPECT_TRUE(lights.empty());
            // With lights off the shot keeps its style, trail, tumble and size; only the light
            // checks below do not apply.
            continue;
        }
        ASSERT_EQ(lights.size(), 1u);
        const eng::PointLight& light = *w.world.get<eng::PointLight>(lights[0]);
        EXPECT_FLOAT_EQ(light.intensity, 40000.0f);
        EXPECT_FLOAT_EQ(light.range, 4.0f);
        EXPECT_EQ(light.color, eng::Color::srgb(1.0f, 0.5f, 0.2f));
        // The flash of a lobbed shot goes toward the target and 45 degrees up.
        ASSERT_EQ(w.launches.size(), 1u);
        // The target lies along +x, so a unit direction 45 degrees up has equal x and y parts,
        // about 0.707 each.
        EXPECT_NEAR(w.launches[0].direction.x, std::sqrt(0.5f), 1e-6f);
        EXPECT_NEAR(w.launches[0].direction.y, std::sqrt(0.5f), 1e-6f);
    }
}

// Four shots from three muzzles show the order, the wrap back to the first muzzle and the timer
// restart.
TEST(ProjectileEvents, ShotsCycleTheRigsMuzzlesFromItsRestPosition) {
    ew::testing::ShotWorld w;
    w.add_tower(1, 0, std::nullopt, 4.0f);
    const glm::vec3 rest(2.0f, 1.5f, 3.0f);
    const std::vector<glm::vec3> muzzles = {{-0.3f, 0.2f, 0.5f}, {0.0f, 0.2f, 0.5f}, {0.3f, 0.2f, 0.5f}};
    const eng::Entity rig = w.add_rig(1, rest, muzzles);
    // Shots from (2, 3) toward -x: the muzzle offsets turn a quarter round.
    const glm::quat yaw = glm::angleAxis(std::atan2(-1.0f, 0.0f), glm::vec3(0, 1, 0));
    for (std::uint32_t n = 0; n < 4; ++n) {
        // A new id each time, since the earlier shots have not landed and are still mapped to
        // their entities.
        w.add_shot(10 + n, 1, 0, {2, 3}, {-2, 3});
        w.events({fired(1, 10 + n)});
        ew::projectile_event_visuals(w.world);
        const glm::vec3 want = rest + yaw * muzzles[n % 3];
        const eng::Transform& at = *w.world.get<eng::Transform>(shown(w, 10 + n));
        EXPECT_NEAR(at.translation.x, want.x, 1e-6f) << n;
        EXPECT_NEAR(at.translation.y, want.y, 1e-6f) << n;
        EXPECT_NEAR(at.translation.z, want.z, 1e-6f) << n;
        EXPECT_FLOAT_EQ(w.world.get<ew::Projectile>(shown(w, 10 + n))->launch_height, want.y);
        const ew::WeaponRig& state = *w.world.get<ew::WeaponRig>(rig);
        // The muzzle that has just fired has its timer at exactly zero.
        EXPECT_EQ(state.timers[n % 3], 0.0f) << n;
        // The interval is one over the tower's rate: 1 / 4.0 = 0.25.
        EXPECT_FLOAT_EQ(state.interval, 0.25f);
    }
    // The fourth shot used muzzle 0 again, so the cursor stands at 1 and not at 4.
    EXPECT_EQ(w.world.get<ew::WeaponRig>(rig)->cursor, 1u);
    // The bolt's nose points from the muzzle at the target's middle.
    const eng::Transform& last = *w.world.get<eng::Transform>(shown(w, 13));
    const glm::vec3 nose = last.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 aim = glm::normalize(glm::vec3(-2.0f, 0.78f, 3.0f) - last.translation);
    // Both are unit vectors, so a dot product of 1 means the same direction.
    EXPECT_NEAR(glm::dot(nose, aim), 1.0f, 1e-5f);
}

// An event can outlive its shot. No entity, launch report or trail may come from it, since nothing
// would later remove them.
TEST(ProjectileEvents, AShotTheBattleNoLongerHasIsIgnored) {
    ew::testing::ShotWorld w;
    w.add_tower(1, 0, std::nullopt, 1.0f);
    w.events({fired(1, 99)});
    ew::projectile_event_visuals(w.world);
    EXPECT_TRUE(w.entities().projectiles.empty());
    EXPECT_TRUE(w.launches.empty());
    EXPECT_TRUE(w.vfx().trails.empty());
}

// The hit has to take down everything the launch made: the entity, its child light and the map
// entry, with the trail ended as well.
TEST(ProjectileEvents, AHitRemovesTheShotWithItsLightAndEndsItsTrail) {
    ew::testing::ShotWorld w;
    w.add_tower(1, 1, 0, 0.5f); // firestorm: trail and light
    w.add_shot(5, 1, 1, {0, 0}, {4, 0}, true);
    w.events({fired(1, 5)});
    ew::projectile_event_visuals(w.world);
    const eng::Entity e = shown(w, 5);
    // Uses at(0), so a launch without a light fails here with an exception instead of reading out
    // of range.
    const eng::Entity light = lights_of(w.world, e).at(0);
    // The trail id is copied now because the record that holds it goes away with the entity.
    const std::uint32_t trail = *w.world.get<ew::Projectile>(e)->trail;

    // The battle has dropped the shot by the time its hit is shown, so the visuals can't look it
    // up there. Style and flying flag must come from what was kept at launch.
    w.battle().projectiles.clear();
    w.events({hit(5, 4.0f, 0.5f, 1, 2.5f)});
    ew::projectile_event_visuals(w.world);
    EXPECT_FALSE(w.world.contains(e));
    EXPECT_FALSE(w.world.contains(light));
    EXPECT_TRUE(w.entities().projectiles.empty());
    // The trail stays in the map and is only marked as no longer alive.
    EXPECT_FALSE(w.vfx().trails.at(trail).alive);
    ASSERT_EQ(w.impacts.size(), 1u);
    EXPECT_EQ(w.impacts[0].style, 4);
    // Height is 2.78 for a flying target against 0.78 on the ground; the event's two coordinates
    // become x and z.
    EXPECT_EQ(w.impacts[0].at, glm::vec3(4.0f, 2.78f, 0.5f)) << "a flying target is hit high";
    EXPECT_FLOAT_EQ(w.impacts[0].splash, 2.5f);
    EXPECT_TRUE(w.impacts[0].air);
}

// Without a record of the shot, the impact is built from the event alone: tower type 1 gives style
// 3, whatever branch a tower has, and the target counts as standing on the ground.
TEST(ProjectileEvents, AHitWithoutEntityStillLandsWithTheBaseStyleOnTheGround) {
    ew::testing::ShotWorld w;
    w.add_tower(1, 1, 1, 0.5f); // crusher, but the impact falls back to the unbranched look
    w.events({hit(77, 3.0f, -2.0f, 1)});
    ew::projectile_event_visuals(w.world);
    ASSERT_EQ(w.impacts.size(), 1u);
    EXPECT_EQ(w.impacts[0].style, 3);
    EXPECT_EQ(w.impacts[0].at, glm::vec3(3.0f, 0.78f, -2.0f));
    EXPECT_FALSE(w.impacts[0].air);

    // A still-mapped entity that is no shot goes too.
    const eng::Entity stray = w.world.spawn(eng::Transform::identity());
    // The map entry alone is enough for removal; the entity carries no Projectile record, so the
    // style again comes from the event's type, here 0.
    w.entities().projectiles[78] = stray;
    w.events({hit(78, 0.0f, 0.0f, 0)});
    ew::projectile_event_visuals(w.world);
    EXPECT_FALSE(w.world.contains(stray));
    EXPECT_EQ(w.impacts.back().style, 0);
}

// Both events arrive in one batch, launch first. The hit must find the entity spawned moments
// earlier in the same call, or it would stay on the board.
TEST(ProjectileEvents, AShotFiredAndLandedInOneFrameLeavesNothing) {
    ew::testing::ShotWorld w;
    w.add_tower(1, 0, std::nullopt, 1.0f);
    w.add_shot(5, 1, 0, {0, 0}, {0.1f, 0});
    w.events({fired(1, 5), hit(5, 0.1f, 0.0f, 0)});
    // Counted after the setup, so the comparison covers only what the call itself adds and
    // removes.
    const std::size_t before = w.world.entity_count();
    ew::projectile_event_visuals(w.world);
    EXPECT_EQ(w.world.entity_count(), before);
    EXPECT_TRUE(w.entities().projectiles.empty());
    EXPECT_EQ(w.impacts.size(), 1u);
}

// A shot spawned by its event, ready to fly.
eng::Entity launched(ew::testing::ShotWorld& w, std::uint64_t type, std::optional<std::uint64_t> branch) {
    // With no tower entity in the world, the shot starts at the battle position, 1.5 up.
    w.add_tower(1, type, branch, 1.0f);
    w.add_shot(5, 1, type, {0, 0}, {10, 0});
    w.events({fired(1, 5)});
    ew::projectile_event_visuals(w.world);
    // Leaves no event pending, so the launch is not handled a second time.
    w.events({});
    return shown(w, 5);
}

TEST(ProjectileFlight, StoneFollowsTheBattleOnItsLob) {
    ew::testing::ShotWorld w;
    const eng::Entity e = launched(w, 1, std::nullopt);
    const float launch = w.world.get<ew::Projectile>(e)->launch_height;
    // The flight reads its place from the battle's shot, so the tests move that and not the
    // entity.
    w.battle().projectiles[0].position = {5, 0};
    w.set_dt(0.5f);
    // Copied before the call, as the expected velocity is the distance moved over the frame time.
    const glm::vec3 before = w.world.get<eng::Transform>(e)->translation;
    ew::projectile_flight_visuals(w.world);
    const glm::vec3 at = w.world.get<eng::Transform>(e)->translation;
    EXPECT_FLOAT_EQ(at.x, 5.0f);
    // Halfway along 10 units: from 1.5 toward 0.78 gives 1.14, plus an arc of 3.5 makes 4.64.
    EXPECT_FLOAT_EQ(at.y, launch + (0.78f - launch) * 0.5f + 3.5f);
    ASSERT_EQ(w.flights.size(), 1u);
    EXPECT_EQ(w.flights[0].style, 3);
    EXPECT_EQ(w.flights[0].velocity, (at - before) / 0.5f);
    EXPECT_FLOAT_EQ(w.world.get<ew::Projectile>(e)->emit_timer, 0.5f) << "the projectile owns the timer";
}

// With a frame time of zero, distance over time would divide by zero; the velocity must come out
// as zero while the shot still takes its new place.
TEST(ProjectileFlight, AZeroFrameMovesButKeepsTheTurn) {
    for (const std::uint64_t type : {0u, 1u}) { // a bolt, a tumbling stone
        ew::testing::ShotWorld w;
        const eng::Entity e = launched(w, type, std::nullopt);
        const glm::quat turn = w.world.get<eng::Transform>(e)->rotation;
        w.battle().projectiles[0].position = {2, 0};
        w.set_dt(0.0f);
        ew::projectile_flight_visuals(w.world);
        EXPECT_FLOAT_EQ(w.world.get<eng::Transform>(e)->translation.x, 2.0f) << type;
        const glm::quat after = w.world.get<eng::Transform>(e)->rotation;
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        EXPECT_NEAR(std::abs(glm::dot(after, turn)), 1.0f, 1e-6f) << type;
        ASSERT_EQ(w.flights.size(), 1u);
        EXPECT_EQ(w.flights[0].velocity, glm::vec3(0.0f)) << type;
    }
}

TEST(ProjectileFlight, BoltTurnsAlongItsPathOnlyWhileItMoves) {
    ew::testing::ShotWorld w;
    const eng::Entity e = launched(w, 0, std::nullopt);
    w.set_dt(0.1f);
    w.battle().projectiles[0].position = {1, 0};
    ew::projectile_flight_visuals(w.world);
    const glm::quat moving = w.world.get<eng::Transform>(e)->rotation;
    // The path is nearly level: one unit forward while sinking from 1.5 to 1.428 gives an x part
    // of about 0.997.
    EXPECT_GT((moving * glm::vec3(0, 0, 1)).x, 0.99f);
    // The trail got the new point.
    const std::uint32_t trail = *w.world.get<ew::Projectile>(e)->trail;
    EXPECT_EQ(w.vfx().trails.at(trail).points.back().pos, w.world.get<eng::Transform>(e)->translation);

    // Sets a turn that the flight would not produce, so any rewrite of the rotation in the second
    // call would show.
    w.world.get<eng::Transform>(e)->rotation = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    ew::projectile_flight_visuals(w.world); // same place: no velocity to turn along
    EXPECT_EQ(w.world.get<eng::Transform>(e)->rotation, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
}

// Flight matches entities to battle shots by id. One without a match is neither moved nor removed
// nor reported; taking it away is left to the hit event.
TEST(ProjectileFlight, EntitiesWithoutABattleShotAreLeftAlone) {
    ew::testing::ShotWorld w;
    const eng::Entity e = launched(w, 0, std::nullopt);
    const glm::vec3 at = w.world.get<eng::Transform>(e)->translation;
    w.set_dt(0.1f);
    w.battle().projectiles[0].id = 6; // another shot
    ew::projectile_flight_visuals(w.world);
    EXPECT_EQ(w.world.get<eng::Transform>(e)->translation, at);
    w.battle().projectiles.clear();
    ew::projectile_flight_visuals(w.world);
    EXPECT_TRUE(w.flights.empty());
}

} // namespace
