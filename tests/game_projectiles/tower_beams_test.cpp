// Beams per target from the beam tower's muzzle, the ignition sound on the first beaming frame,
// and the thinning of bolt segments.

#include "eng/ecs/hierarchy.hpp"
#include "eng/transform/transform.hpp"
#include "projectiles/tower_beams.hpp"
#include "shot_world.hpp"
#include "visuals/vfx/bolt_segment.hpp"

namespace {

struct BeamWorld : ew::testing::ShotWorld {
    // Stands in for the system's local state and has to outlive each call: it is how a tower that
    // was already beaming is told from one that has just begun.
    std::set<std::uint32_t> beaming;
    eng::MessageCursor<ew::PlaySfx> ignitions_seen;

    BeamWorld() {
        ew::sim::SimTower& lens = add_tower(1, 2, std::nullopt, 1.0f);
        lens.attack.value = ew::sim::AttackKind::Beam{0.5f, 3.0f};
        lens.beam_mult = 1.75f;
    }
    ew::sim::SimTower& lens() { return battle().towers[0]; }
    // The map entry is what lets a target id resolve to an entity. The bar height matters because
    // beams aim at half of it above the enemy's position.
    eng::Entity add_enemy(std::uint32_t id, glm::vec3 at, float bar_height) {
        ew::Enemy record;
        record.bar_height = bar_height;
        const eng::Entity e = world.spawn(eng::Transform::from_translation(at), record);
        entities().enemies[id] = e;
        return e;
    }
    void frame() { ew::tower_beam_visuals(world, eng::Local<std::set<std::uint32_t>>(&beaming)); }
    // Counts only the ignitions sent since the previous call, because the cursor moves past what
    // it reads. Calling it twice without a frame in between gives 0 the second time.
    std::size_t ignitions() {
        std::size_t n = 0;
        auto& messages = world.resource<eng::Messages<ew::PlaySfx>>();
        for (const ew::PlaySfx* sfx : ignitions_seen.read(messages))
            n += sfx->kind == ew::SfxKind::beam_ignite;
        return n;
    }
};

TEST(TowerBeams, OneBeamPerTargetFromTheTurnedMuzzleAndOneIgnition) {
    BeamWorld w;
    const glm::vec3 rest(1.0f, 2.0f, 1.0f);
    const eng::Entity rig = w.add_rig(1, rest, {{0.0f, 0.5f, 0.4f}}, 19);
    // A quarter turn about +y carries the muzzle offset (0, 0.5, 0.4) to (0.4, 0.5, 0), so the
    // beams start at (1.4, 2.5, 1). The rig itself stands 0.1 further back in recoil, which must
    // not show in that origin.
    w.world.get<eng::Transform>(rig)->rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    w.add_enemy(7, {5, 0.18f, 1}, 1.2f);
    w.add_enemy(8, {-3, 0.18f, 2}, 0.8f);
    w.lens().beam_targets = {7, 99, 8}; // 99 has no entity: skipped, the others still beam

    w.frame();
    ASSERT_EQ(w.beams.size(), 2u);
    const glm::vec3 origin = rest + glm::vec3(0.4f, 0.5f, 0.0f);
    for (const ew::testing::Beam& b : w.beams) {
        EXPECT_NEAR(b.from.x, origin.x, 1e-6f);
        EXPECT_NEAR(b.from.y, origin.y, 1e-6f);
        EXPECT_NEAR(b.from.z, origin.z, 1e-6f);
        EXPECT_EQ(b.variant, 19);
        EXPECT_FLOAT_EQ(b.intensity, 1.75f);
    }
    // The aim point is the enemy's position raised by half its bar height: 1.2 gives 0.6, so y is
    // 0.78. The order of the beams follows beam_targets, with the unknown id leaving no gap.
    EXPECT_EQ(w.beams[0].to, glm::vec3(5.0f, 0.18f + 0.6f, 1.0f));
    EXPECT_EQ(w.beams[1].to, glm::vec3(-3.0f, 0.18f + 0.4f, 2.0f));
    EXPECT_EQ(w.ignitions(), 1u);

    w.frame(); // still beaming: no new ignition
    EXPECT_EQ(w.beams.size(), 4u);
    EXPECT_EQ(w.ignitions(), 0u);

    // The frame without targets has to run, since that is when the tower drops out of the beaming
    // set. Swapping the targets without it would count as one continuous beam.
    w.lens().beam_targets.clear(); // lost its targets for a frame
    w.frame();
    w.lens().beam_targets = {7};
    w.frame();
    EXPECT_EQ(w.ignitions(), 1u) << "a beam found again ignites again";
}

TEST(TowerBeams, NoBeamOrSoundBeforeTheRigExists) {
    BeamWorld w;
    w.add_enemy(7, {5, 0.18f, 1}, 1.0f);
    w.lens().beam_targets = {7};
    // This frame must not mark the tower as beaming. If it did, the ignition expected once the rig
    // exists would be lost.
    w.frame();
    EXPECT_TRUE(w.beams.empty());
    EXPECT_EQ(w.ignitions(), 0u);

    w.add_rig(1, {0, 2, 0}, {}); // no muzzle offsets: from the rest position
    w.frame();
    ASSERT_EQ(w.beams.size(), 1u);
    EXPECT_EQ(w.beams[0].from, glm::vec3(0, 2, 0));
    EXPECT_EQ(w.ignitions(), 1u);
}

TEST(TowerBeams, ProjectileTowersNeverBeam) {
    BeamWorld w;
    // Targets and rig are still supplied below, so the attack kind alone is what holds the beam
    // back.
    w.lens().attack.value = ew::sim::AttackKind::Projectile{};
    w.add_rig(1, {0, 2, 0}, {});
    w.add_enemy(7, {5, 0.18f, 1}, 1.0f);
    w.lens().beam_targets = {7};
    w.frame();
    EXPECT_TRUE(w.beams.empty());
    EXPECT_EQ(w.ignitions(), 0u);
}

TEST(BoltSegments, ThinOverTheirLastMomentAndGoAtTheEnd) {
    struct Case {
        float life;
        float thickness;
    };
    for (const Case c : {Case{0.08f, 0.5f}, Case{0.32f, 2.0f}}) {
        // The extra 0.01 is used up by the step below, leaving exactly c.life. Both cases fit a
        // thickness of remaining life / 0.16: 0.08 gives 0.5 and 0.32 gives 2. The length of 1.5
        // goes to z unchanged.
        ew::BoltSegment segment{c.life + 0.01f, 1.5f};
        eng::Transform at;
        ASSERT_TRUE(ew::fade_bolt_segment(segment, at, 0.01f));
        EXPECT_NEAR(at.scale.x, c.thickness, 1e-5f);
        EXPECT_NEAR(at.scale.y, c.thickness, 1e-5f);
        EXPECT_EQ(at.scale.z, 1.5f);
    }
    eng::World world;
    world.insert_resource(eng::Time{});
    world.resource<eng::Time>().advance_by(eng::seconds_to_duration(0.05));
    const eng::Entity spent = world.spawn(ew::BoltSegment{0.05f, 1.0f}, eng::Transform::identity());
    const eng::Entity live = world.spawn(ew::BoltSegment{0.2f, 1.0f}, eng::Transform::identity());
    ew::fade_bolt_segments(world);
    EXPECT_FALSE(world.contains(spent)) << "life reaching exactly 0 ends the segment";
    EXPECT_TRUE(world.contains(live));
}

} // namespace
