// The chain, meteor and blizzard visuals: the bolt's shape and its 0.16 s life, the meteor's
// start, flight and light, the blizzard's capped jolt, and the snow's square, count and fall.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "battle/camera_orbit.hpp"
#include "battle/falling_meteor.hpp"
#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "projectiles/tower_beams.hpp"
#include "state/battle_resources.hpp"
#include "state/camera_shake.hpp"
#include "state/frame_events.hpp"
#include "visuals/meshgen/glow_materials.hpp"
#include "visuals/scene_effects/ability_event_fx.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"
#include "visuals/vfx/bolt_segment.hpp"
#include "visuals/vfx/presets/ability_effects.hpp"

namespace {

using ew::sim::SimEvent;

// Draws that repeat a fixed list.
struct Draws {
    std::vector<float> values;
    // Counts draws without wrapping, so it doubles as a record of how many were taken. The tests
    // pass the object through std::ref; a copy would keep the count to itself.
    std::size_t next = 0;
    float operator()() { return values[next++ % values.size()]; }
};

TEST(ChainBolt, InnerPointsLieOnTheLineAtHalfDrawsAndMoveAtMostTheirReach) {
    const glm::vec3 a(0.0f, 1.0f, 0.0f);
    const glm::vec3 b(5.0f, 1.0f, 0.0f);
    Draws middle{{0.5f}};
    // The ends are 5 apart and there are five segments, so the undisturbed points sit at x = 0, 1,
    // 2, 3, 4 and 5. A draw of 0.5 is the middle of the range and moves nothing.
    const auto straight = ew::chain_bolt_points(a, b, std::ref(middle));
    EXPECT_EQ(middle.next, 8u) << "two draws for each of the four inner points";
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(glm::length(straight[i] - glm::vec3(static_cast<float>(i), 1.0f, 0.0f)), 0.0f, 1e-6f)
            << i;

    // Along +x the sideways axis is +z; the first draw moves sideways, the second up or down.
    Draws extremes{{1.0f, 0.0f}};
    const auto bent = ew::chain_bolt_points(a, b, std::ref(extremes));
    // The list holds two values and each inner point takes two draws, so the four points get the
    // same pair. A draw of 1 gives the full sideways reach of +0.25, a draw of 0 the full vertical
    // reach of -0.175.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(bent[i].z, 0.25f, 1e-6f) << i;
        EXPECT_NEAR(bent[i].y, 1.0f - 0.175f, 1e-6f) << i;
    }
    EXPECT_EQ(bent[0], a);
    EXPECT_EQ(bent[5], b);

    // Ends one above the other have no horizontal direction: the sideways axis is +x.
    Draws side{{1.0f, 0.5f}};
    const auto vertical = ew::chain_bolt_points(a, a + glm::vec3(0, 2, 0), std::ref(side));
    EXPECT_NEAR(vertical[2].x, 0.25f, 1e-6f);
}

TEST(ChainBolt, SegmentsJoinTheirEndsFacingTheFarOneAndSkipSlivers) {
    Draws bent{{0.9f, 0.2f, 0.1f, 0.7f}};
    const auto points = ew::chain_bolt_points({1, 1, 1}, {-3, 1.5f, 2}, std::ref(bent));
    const auto pieces = ew::chain_bolt_pieces(points);
    ASSERT_EQ(pieces.size(), 5u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const ew::BoltPiece& piece = pieces[i];
        // A piece is placed by its middle and stretched along z by its length, which suits a mesh
        // one unit long and centred on its origin.
        EXPECT_NEAR(glm::length(piece.at.translation - (points[i] + points[i + 1]) * 0.5f), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(piece.length, glm::length(points[i + 1] - points[i]));
        EXPECT_EQ(piece.at.scale, glm::vec3(1.0f, 1.0f, piece.length));
        // The mesh runs along local z: its -z end reaches the far point.
        const glm::vec3 far_end =
            piece.at.translation + piece.at.rotation * glm::vec3(0, 0, -0.5f * piece.length);
        EXPECT_NEAR(glm::length(far_end - points[i + 1]), 0.0f, 1e-4f) << i;
    }
    std::array<glm::vec3, 6> same;
    same.fill(glm::vec3(2.0f, 1.0f, 2.0f));
    // Two pairs are now 0.0005 apart and the other three have no length at all. A pair that short
    // gives no dependable direction to turn a segment towards.
    same[3].x += 0.0005f;
    EXPECT_TRUE(ew::chain_bolt_pieces(same).empty()) << "pairs under 0.001 apart give no segment";

    Draws wide{{1.0f, 0.0f}};
    EXPECT_TRUE(ew::chain_bolt({1, 1, 1}, {1.0006f, 1, 1}, std::ref(wide)).empty())
        << "ends under 0.001 apart: no bolt, however wide the jitter";
    // The distance between the ends is tested before the first draw. Testing the finished pieces
    // would not be enough, because a sideways reach of 0.25 turns a 0.0006 gap into long segments.
    EXPECT_EQ(wide.next, 0u);
    EXPECT_EQ(ew::chain_bolt({1, 1, 1}, {2, 1, 1}, std::ref(wide)).size(), 5u);
}

TEST(ChainBolt, ASegmentThinsToNothingOverItsLife) {
    ew::BoltSegment segment{ew::bolt_segment_life, 0.8f};
    eng::Transform at;
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    float half_way_thickness = 0.0f;
    // Nine frames use up 0.15 s of the 0.16 s, so the ninth step still returns true and the tenth,
    // at about 0.167 s, returns false and is not counted.
    while (ew::fade_bolt_segment(segment, at, dt)) {
        ++frames;
        EXPECT_FLOAT_EQ(at.scale.z, 0.8f) << "full length to the end";
        if (frames == 5)
            half_way_thickness = at.scale.x;
    }
    EXPECT_EQ(frames, 9) << "gone in the tenth frame, 0.16 s after the jump";
    // After five frames about 0.077 s are left, so the thickness is near 0.48. It follows the
    // share of life left, in a straight line.
    EXPECT_NEAR(half_way_thickness, (0.16f - 5.0f * dt) / 0.16f, 1e-5f);
}

TEST(Meteor, StartsHighUpOffsetAndFallsFasterAndFasterOntoItsTarget) {
    // The start lies (4, 16, -3) away from the target, whose own height is 0.18: 1 + 4 = 5, 0.18 +
    // 16 = 16.18 and 2 - 3 = -1.
    EXPECT_EQ(ew::meteor_start(1.0f, 2.0f), glm::vec3(5.0f, 16.18f, -1.0f));
    const glm::vec3 target(1.0f, 0.18f, 2.0f);
    ew::FallingMeteor m{ew::meteor_start(1.0f, 2.0f), target, 0.0f, 1.2f, 0, 0.0f};
    eng::Transform at = eng::Transform::from_translation(m.start);
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    float quarter_drop = 0.0f;
    // The step that lands ends the loop before it is counted, which is why the checks below use
    // frames + 1. The limit of 1000 keeps a meteor that never lands from hanging the test.
    while (!ew::step_falling_meteor(m, at, dt).landed && frames < 1000) {
        ++frames;
        // Frame 36 is 0.6 s of 1.2 s. The drop grows with the square of the elapsed share, so 0.5
        // gives 0.25, or 4 of the 16 units.
        if (frames == 36)
            quarter_drop = m.start.y - at.translation.y;
    }
    // 1.2 s is 72 frames; summing 1/60 s in floats may leave the sum a hair short of it.
    EXPECT_GE(frames + 1, 72) << "lands in the frame its delay runs out";
    EXPECT_LE(frames + 1, 73) << "lands in the frame its delay runs out";
    EXPECT_NEAR(glm::length(at.translation - target), 0.0f, 1e-4f);
    EXPECT_NEAR(quarter_drop, 16.0f * 0.25f, 0.01f) << "half the time, a quarter of the drop";

    ew::FallingMeteor at_once{ew::meteor_start(0, 0), {0, 0.18f, 0}, 0.0f, 0.0f, 0, 0.0f};
    eng::Transform t0 = eng::Transform::from_translation(at_once.start);
    EXPECT_TRUE(ew::step_falling_meteor(at_once, t0, dt).landed) << "a delay of 0 lands in the first frame";

    const eng::PointLight light = ew::meteor_light();
    EXPECT_FLOAT_EQ(light.intensity, 400000.0f);
    EXPECT_FLOAT_EQ(light.range, 14.0f);
    EXPECT_FALSE(light.shadows_enabled);
    const ew::TrailStyle trail = ew::meteor_trail_style();
    EXPECT_FLOAT_EQ(trail.width, 0.9f);
    EXPECT_FLOAT_EQ(trail.max_age, 0.35f);
    EXPECT_FALSE(trail.blend);
}

TEST(Blizzard, TheJoltNeverPassesOne) {
    EXPECT_FLOAT_EQ(ew::blizzard_jolt(0.0f), 0.2f);
    EXPECT_FLOAT_EQ(ew::blizzard_jolt(0.7f), 0.9f);
    // The jolt adds 0.2 to the trauma it is given: 0.7 becomes 0.9, and a second one would make
    // 1.1 but is held at 1.
    EXPECT_FLOAT_EQ(ew::blizzard_jolt(ew::blizzard_jolt(0.7f)), 1.0f);
    EXPECT_FLOAT_EQ(ew::blizzard_jolt(1.0f), 1.0f);
}

TEST(Blizzard, FlakesFallInTheSquareAroundTheFocusAndLiveTheirShortenedLife) {
    ew::MainCamera camera;
    camera.distance = 20.0f;
    camera.focus = {3.0f, 0.0f, -1.0f};
    const ew::SnowFlake low = ew::snow_flake(camera, 0.0f, 0.0f, 0.0f);
    // The square reaches 0.9 of the camera distance to either side of the focus, here 0.9 * 20 =
    // 18. The three draws go to x, height and z in that order; the height runs from 6 to 9.
    EXPECT_EQ(low.at, glm::vec3(3.0f - 18.0f, 6.0f, -1.0f - 18.0f));
    const ew::SnowFlake high = ew::snow_flake(camera, 1.0f, 1.0f, 0.5f);
    EXPECT_EQ(high.at, glm::vec3(3.0f + 18.0f, 9.0f, -1.0f));

    // The flake's timeline through the mesh particles: three quarters grown at the start,
    // falling 4.5 a second with the wind, gone after 1.8 s.
    ew::Particle p = low.particle;
    eng::Transform at = eng::Transform::from_translation(low.at);
    const float dt = 1.0f / 60.0f;
    ASSERT_TRUE(ew::step_mesh_particle(p, at, dt));
    // The flake starts with 1.8 s left of a full life of 2.4 s, so its first step already shows it
    // at about three quarters of 0.05.
    EXPECT_NEAR(at.scale.x, 0.05f * (1.8f - dt) / 2.4f, 1e-7f);
    int frames = 1;
    while (ew::step_mesh_particle(p, at, dt))
        ++frames;
    EXPECT_GE(frames, 107) << "1.8 s of 1/60 s frames";
    EXPECT_LE(frames, 108) << "1.8 s of 1/60 s frames";
    // The step that ends a particle does not move it, so the distance flown follows from the
    // counted frames, whether rounding made them 107 or 108.
    const float flown = static_cast<float>(frames) * dt;
    EXPECT_NEAR(at.translation.y, 6.0f - 4.5f * flown, 1e-3f) << "no gravity, no drag";
    EXPECT_NEAR(at.translation.x - low.at.x, 1.2f * flown, 1e-3f);
    EXPECT_NEAR(at.translation.z - low.at.z, 0.4f * flown, 1e-3f);
}

// A world with everything the event visuals read; no bolt look or tower meshes until asked.
struct EventWorld {
    eng::World world;
    // The Vfx resource keeps a pointer to this list as its emit log, so an EventWorld must not be
    // copied or moved after construction.
    std::vector<ew::EmitCall> emits;

    EventWorld() {
        world.insert_resource(eng::Assets<eng::Mesh>{});
        world.insert_resource(eng::Assets<eng::StandardMaterial>{});
        auto config = std::make_shared<ew::sim::GameConfig>();
        ew::sim::AbilityConfig meteor;
        meteor.effect.value = ew::sim::AbilityEffect::Meteor{80.0f, 2.0f, 1.5f};
        ew::sim::AbilityConfig blizzard;
        blizzard.effect.value = ew::sim::AbilityEffect::Blizzard{0.5f, 6.0f};
        // An AbilityUsed event names its ability by position in this list: 0 is the meteor, 1 the
        // blizzard, and 5 in a later test lies past the end.
        config->abilities = {meteor, blizzard};
        ew::sim::Sim battle;
        battle.config = config;
        world.insert_resource(std::move(battle));
        world.insert_resource(ew::FrameEvents{});
        world.insert_resource(ew::SimEntities{});
        // Starting at 0.7 leaves room for one full jolt of 0.2 below the limit, so the first
        // blizzard shows the sum and the second the cap.
        world.insert_resource(ew::CameraShake{0.7f});
        ew::Vfx vfx;
        world.insert_resource(std::move(vfx));
        world.resource<ew::Vfx>().emit_log = &emits;
    }
    void with_assets() {
        ew::setup_chain_bolt_look(world);
        ew::TowerMeshLibrary library;
        // The id is made up and no mesh is stored under it; the tests need the name to be found in
        // the library, not a mesh to draw.
        library.meshes["proj_stone"] = eng::Handle<eng::Mesh>{eng::AssetId{77}};
        world.insert_resource(std::move(library));
    }
    // Stands for one frame: the list replaces the last frame's events, then the visuals run once
    // over it.
    void events(std::vector<SimEvent> list) {
        world.resource<ew::FrameEvents>().events = std::move(list);
        ew::spawn_ability_event_fx(world);
    }
    // Asks for MapTile as well, so a segment spawned without that marker is missing from the count
    // and fails the tests.
    std::size_t segments() { return world.query<const ew::BoltSegment, const ew::MapTile>().count(); }
    std::size_t emits_at(glm::vec3 p) {
        std::size_t n = 0;
        for (const ew::EmitCall& c : emits)
            n += glm::length(c.origin - p) < 1e-5f;
        // The comparison adds 0 or 1. The tolerance of 1e-5 is fine enough to keep the sliver's
        // end at x = 1.0004 apart from a point at x = 1.
        return n;
    }
};

SimEvent arc(float x0, float z0, float x1, float z1) {
    return SimEvent{SimEvent::ChainArc{{x0, z0}, {x1, z1}, 0}};
}

TEST(AbilityEventFx, TwoJumpsInAFrameGiveTwoBoltsEachEndingInASpark) {
    ew::Vfx reference;
    std::vector<ew::EmitCall> one_spark;
    reference.emit_log = &one_spark;
    // The number of emit calls in one spark is measured from the effect itself, so adding an
    // emitter to the spark does not break the counts below.
    ew::vfx_chain_spark(reference, {0, 0, 0});

    EventWorld w;
    w.with_assets();
    // Two real jumps, 4 and 3 long, give five segments each. The third is 0.0004 long, below the
    // 0.001 limit, so it adds a spark but no bolt.
    w.events({arc(0, 0, 4, 0), arc(4, 0, 4, 3), arc(1, 1, 1.0004f, 1)});
    EXPECT_EQ(w.segments(), 10u) << "five segments a bolt, the sliver none";
    EXPECT_EQ(w.emits_at({4, 0.98f, 0}), one_spark.size()) << "no enemy there: the mark height";
    EXPECT_EQ(w.emits_at({4, 0.98f, 3}), one_spark.size());
    EXPECT_EQ(w.emits_at({1.0004f, 0.98f, 1}), one_spark.size()) << "the sliver still sparks";
    for (auto [segment, look] : w.world.query<const ew::BoltSegment, const eng::Mesh3d>()) {
        EXPECT_FLOAT_EQ(segment.life, 0.16f);
        EXPECT_EQ(look.mesh, w.world.resource<const ew::ChainBoltLook>().mesh);
    }
}

TEST(AbilityEventFx, AJumpStartsAtTheEnemyStandingThere) {
    EventWorld w;
    w.with_assets();
    ew::sim::SimEnemy enemy;
    enemy.id = 9;
    enemy.health = 10.0f;
    enemy.position = {2.0f, 3.0f};
    w.world.resource<ew::SimResource>().enemies.push_back(enemy);
    const eng::Entity body = w.world.spawn(eng::Transform::from_xyz(2.0f, 0.4f, 3.0f));
    w.world.resource<ew::SimEntities>().enemies[9] = body;
    // The arc ends 0.005 beside the enemy and still finds it. The spark keeps the event's own x of
    // 2.005 and takes only its height from the body's transform: 0.4 + 0.6 = 1.0. Without a match
    // it would sit at 0.98.
    w.events({arc(6.0f, 3.0f, 2.005f, 3.0f)});
    EXPECT_EQ(w.emits_at({2.005f, 1.0f, 3.0f}), w.emits.size()) << "the spark at 0.6 over the enemy";
}

TEST(AbilityEventFx, AMeteorMarksItsTargetAndFallsWithItsTrailAndLight) {
    EventWorld w;
    w.with_assets();
    w.events({SimEvent{SimEvent::AbilityUsed{0, {1.0f, -2.0f}}}});
    ASSERT_EQ(w.world.query<const ew::FallingMeteor>().count(), 1u);
    const auto [rock, meteor, at] =
        *w.world.query<eng::Entity, const ew::FallingMeteor, const eng::Transform>().single();
    EXPECT_EQ(meteor.start, glm::vec3(5.0f, 16.18f, -5.0f));
    EXPECT_EQ(meteor.end, glm::vec3(1.0f, 0.18f, -2.0f));
    // The flight time is the third number of the configured meteor effect, so the stone comes down
    // when that delay ends.
    EXPECT_FLOAT_EQ(meteor.duration, 1.5f);
    EXPECT_EQ(at.scale, glm::vec3(2.6f));
    EXPECT_NE(w.world.get<const ew::MapTile>(rock), nullptr);
    ASSERT_TRUE(w.world.resource<const ew::Vfx>().trails.contains(meteor.trail));
    const auto& kids = eng::children_of(w.world, rock);
    // The light is a child of the stone, so it travels with the falling transform and needs no
    // step of its own.
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_NE(w.world.get<const eng::PointLight>(kids[0]), nullptr);
    EXPECT_GT(w.emits.size(), 0u) << "the warning on the target";

    // The battle's strike later bursts at the ground, apart from the stone.
    w.emits.clear();
    w.events({SimEvent{SimEvent::MeteorImpact{2.0f, {1.0f, -2.0f}}}});
    ASSERT_FALSE(w.emits.empty());
    for (const ew::EmitCall& c : w.emits) {
        EXPECT_FLOAT_EQ(c.origin.x, 1.0f);
        EXPECT_FLOAT_EQ(c.origin.z, -2.0f);
    }
}

TEST(AbilityEventFx, TwoBlizzardsInQuickSuccessionCapTheShake) {
    EventWorld w;
    w.with_assets();
    const SimEvent blizzard{SimEvent::AbilityUsed{1, {0.0f, 0.0f}}};
    w.events({blizzard});
    EXPECT_FLOAT_EQ(w.world.resource<const ew::CameraShake>().trauma, 0.9f);
    w.events({blizzard});
    EXPECT_FLOAT_EQ(w.world.resource<const ew::CameraShake>().trauma, 1.0f);
    w.events({SimEvent{SimEvent::AbilityUsed{5, {0.0f, 0.0f}}}});
    EXPECT_FLOAT_EQ(w.world.resource<const ew::CameraShake>().trauma, 1.0f)
        << "an unknown ability is skipped";
}

TEST(AbilityEventFx, WithoutTheSharedLooksTheFramesEventsShowNothing) {
    EventWorld w;
    w.events({arc(0, 0, 4, 0), SimEvent{SimEvent::AbilityUsed{0, {1.0f, 1.0f}}}});
    EXPECT_EQ(w.segments(), 0u);
    EXPECT_EQ(w.world.query<const ew::FallingMeteor>().count(), 0u);
    EXPECT_TRUE(w.emits.empty());
    // The looks arrive after the frame with the events, and the next frame's list is empty, so a
    // bolt appearing now could only come from events held back.
    w.with_assets();
    w.events({});
    EXPECT_EQ(w.segments(), 0u) << "the skipped events are not kept for later";
}

TEST(BlizzardSnowfall, SixFlakesAFrameWithExactlyOneMainCameraWhileTheBlizzardLasts) {
    EventWorld w;
    auto& meshes = w.world.resource<eng::Assets<eng::Mesh>>();
    ew::GlowMaterials glows;
    glows.particle_mesh = meshes.add(eng::Mesh{});
    w.world.insert_resource(std::move(glows));
    // Counts the flakes alive in the world, not those of the last call, so a call that adds
    // nothing leaves the number where it was.
    const auto flakes = [&] { return w.world.query<const ew::Particle, const ew::MapTile>().count(); };

    ew::blizzard_snowfall(w.world);
    EXPECT_EQ(flakes(), 0u) << "no blizzard";
    w.world.resource<ew::SimResource>().blizzard_timer = 3.0f;
    ew::blizzard_snowfall(w.world);
    EXPECT_EQ(flakes(), 0u) << "no main camera";
    ew::MainCamera camera;
    camera.distance = 10.0f;
    const eng::Entity first = w.world.spawn(camera);
    ew::blizzard_snowfall(w.world);
    ASSERT_EQ(flakes(), 6u);
    for (auto [flake, at] : w.world.query<const ew::Particle, const eng::Transform>()) {
        // The camera distance is 10, so the square reaches 0.9 * 10 = 9 from the focus, while the
        // height range stays 6 to 9 as it was at distance 20.
        EXPECT_LE(std::fabs(at.translation.x), 9.0f);
        EXPECT_LE(std::fabs(at.translation.z), 9.0f);
        EXPECT_GE(at.translation.y, 6.0f);
        EXPECT_LE(at.translation.y, 9.0f);
        // A new flake has its full size of 0.05; the shrinking by remaining life begins with its
        // first step, which has not run here.
        EXPECT_EQ(at.scale, glm::vec3(0.05f));
        EXPECT_FLOAT_EQ(flake.life, 1.8f);
    }
    w.world.spawn(camera);
    ew::blizzard_snowfall(w.world);
    EXPECT_EQ(flakes(), 6u) << "two main cameras: none";
    // Removing one of the two cameras restores the single camera that snow needs, so the timer at
    // 0 is the one reason left for no new flakes.
    w.world.despawn(first);
    w.world.resource<ew::SimResource>().blizzard_timer = 0.0f;
    ew::blizzard_snowfall(w.world);
    EXPECT_EQ(flakes(), 6u) << "the blizzard over: the fallen flakes stay, no new ones";
}

} // namespace
