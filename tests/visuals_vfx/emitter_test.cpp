/*
 * Checks the particle state that the effect presets build on, using a fresh Vfx in each test. An
 * EmitterSpec goes through emit, which scales the count by density, draws random values from the
 * state's own generator and appends to the glow or smoke list. Other tests cover converging motes,
 * one-frame decals, trails and the reset between levels. Because the generator's state is a plain
 * field, a test can tell whether a call drew random numbers by comparing it with its starting
 * value 0x5EED.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {
namespace {

// The 128-bit integer is a compiler extension, and __extension__ keeps pedantic builds from
// warning about it.
__extension__ typedef unsigned __int128 wide_product;

// Gives a plain white emitter whose life, size and speed ranges are all non-empty, so that tests
// can change one setting and check the drawn values against known bounds.
EmitterSpec spec_with(std::uint32_t count, EmitShape shape = EmitShape::Sphere) {
    EmitterSpec s;
    s.ramp = ColorRamp{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), 0.5f};
    s.life[0] = 0.5f;
    s.life[1] = 1.0f;
    s.size[0] = 0.2f;
    s.size[1] = 0.4f;
    s.speed[0] = 1.0f;
    s.speed[1] = 2.0f;
    s.count = count;
    s.shape = shape;
    return s;
}

TEST(EmissionCount, RoundsHalvesUpAndKeepsAtLeastOne) {
    struct Case {
        std::uint32_t count;
        float density;
        std::uint32_t want;
    };
    // Half counts go up: 5 x 0.5 = 2.5 gives 3. A request for at least one particle never falls to
    // none, even at density 0, but a count of 0 stays 0. A product too large for 32 bits, such as
    // 4000000000 x 4, stops at the maximum instead of wrapping.
    const Case cases[] = {
        {0, 1.0f, 0}, {0, 0.5f, 0},   {1, 0.5f, 1}, {3, 0.5f, 2},  {5, 0.5f, 3},
        {4, 0.5f, 2}, {10, 1.0f, 10}, {1, 0.0f, 1}, {7, 2.0f, 14}, {4000000000u, 4.0f, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(emission_count(c.count, c.density), c.want) << c.count << " x " << c.density;
}

TEST(Emit, ZeroCountSpawnsNothingAndDrawsNothing) {
    Vfx vfx;
    vfx.emit(spec_with(0), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    EXPECT_TRUE(vfx.glow.empty());
    // An unchanged generator state shows that an empty emitter does not shift the random sequence
    // of later ones.
    EXPECT_EQ(vfx.rng, 0x5EEDu);
}

TEST(Emit, HalfDensitySpawnsHalfRoundedUp) {
    Vfx vfx;
    vfx.density = 0.5f;
    vfx.emit(spec_with(5), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    EXPECT_EQ(vfx.glow.size(), 3u);
}

TEST(Emit, BlendChoosesTheSmokeList) {
    Vfx vfx;
    EmitterSpec s = spec_with(4);
    s.blend = true;
    vfx.emit(s, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    EXPECT_TRUE(vfx.glow.empty());
    EXPECT_EQ(vfx.smoke.size(), 4u);
}

TEST(Emit, AFullListDropsItsOldestParticle) {
    Vfx vfx;
    vfx.glow.resize(vfx_list_cap);
    // The ages serve as labels here. After one emit the front holds 1, so label 0 was dropped, the
    // rest kept their order, and the new particle with age 0 is at the back.
    for (std::size_t i = 0; i < vfx.glow.size(); ++i)
        vfx.glow[i].age = static_cast<float>(i);
    vfx.emit(spec_with(1), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    ASSERT_EQ(vfx.glow.size(), vfx_list_cap);
    EXPECT_EQ(vfx.glow.front().age, 1.0f);
    EXPECT_EQ(vfx.glow[vfx_list_cap - 2].age, static_cast<float>(vfx_list_cap - 1));
    EXPECT_EQ(vfx.glow.back().age, 0.0f);
}

TEST(Emit, ParticlesTakeTheSpecAndDrawWithinTheirRanges) {
    Vfx vfx;
    EmitterSpec s = spec_with(200);
    s.radius = 0.5f;
    s.spin = 3.0f;
    s.size_end = 1.5f;
    // This velocity is added on top of the random one, so the check below subtracts it before
    // comparing the speed with the 1 to 2 range.
    s.velocity = glm::vec3(0.0f, 4.0f, 0.0f);
    s.bounce = 0.5f;
    s.sprite = 13;
    s.mode = 1;
    const glm::vec3 origin(1.0f, 2.0f, 3.0f);
    vfx.emit(s, origin, glm::vec3(0, 1, 0));
    ASSERT_EQ(vfx.glow.size(), 200u);
    for (const VfxParticle& p : vfx.glow) {
        EXPECT_LE(glm::length(p.pos - origin), 0.5f + 1e-5f);
        EXPECT_GE(p.life, 0.5f);
        EXPECT_LT(p.life, 1.0f);
        EXPECT_GE(p.size, 0.2f);
        EXPECT_LT(p.size, 0.4f);
        // The spec's size_end is a factor on each particle's own drawn size, whereas the particle
        // stores the resulting size.
        EXPECT_FLOAT_EQ(p.size_end, p.size * 1.5f);
        EXPECT_GE(p.spin, -3.0f);
        EXPECT_LT(p.spin, 3.0f);
        const float speed = glm::length(p.vel - s.velocity);
        EXPECT_GE(speed, 1.0f - 1e-5f);
        EXPECT_LT(speed, 2.0f + 1e-5f);
        ASSERT_TRUE(p.ground.has_value());
        // The bounce plane is at the fixed height 0.2, although the origin is at height 2.
        EXPECT_EQ(*p.ground, 0.2f);
        EXPECT_EQ(p.sprite, 13);
        EXPECT_EQ(p.mode, 1);
        EXPECT_EQ(p.age, 0.0f);
    }
}

TEST(Emit, NoBounceGivesNoGroundPlane) {
    Vfx vfx;
    vfx.emit(spec_with(3), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    for (const VfxParticle& p : vfx.glow)
        EXPECT_FALSE(p.ground.has_value());
}

TEST(Emit, ConeDirections) {
    struct Case {
        const char* name;
        glm::vec3 direction;
        float spread;
        glm::vec3 axis;
        float min_cos;
    };
    // A direction within the spread angle of the axis has a cosine of at least cos(spread), about
    // 0.955 for 0.3. Zero and non-finite directions cannot be normalised, so they must fall back
    // to straight up instead of yielding NaN velocities. The direction (3, 0, 4) has length 5 and
    // normalises to (0.6, 0, 0.8).
    const Case cases[] = {
        {"zero direction spreads about straight up", glm::vec3(0.0f), 0.3f, glm::vec3(0, 1, 0),
         std::cos(0.3f)},
        {"non-finite direction spreads about straight up", glm::vec3(NAN, 0, 0), 0.3f, glm::vec3(0, 1, 0),
         std::cos(0.3f)},
        {"zero spread follows the direction", glm::vec3(3, 0, 4), 0.0f, glm::vec3(0.6f, 0, 0.8f), 1.0f},
        {"straight down", glm::vec3(0, 0, -1), 0.0f, glm::vec3(0, 0, -1), 1.0f},
        {"wide cone about x", glm::vec3(2, 0, 0), 1.0f, glm::vec3(1, 0, 0), std::cos(1.0f)},
    };
    for (const Case& c : cases) {
        Vfx vfx;
        EmitterSpec s = spec_with(50, EmitShape::Cone);
        // A fixed speed of 1 keeps the velocity away from zero, so it can be normalised below.
        s.speed[0] = s.speed[1] = 1.0f;
        s.spread = c.spread;
        vfx.emit(s, glm::vec3(0.0f), c.direction);
        for (const VfxParticle& p : vfx.glow)
            EXPECT_GE(glm::dot(glm::normalize(p.vel), c.axis), c.min_cos - 1e-5f) << c.name;
    }
}

TEST(Emit, FlatRingStaysInTheHorizontalPlane) {
    Vfx vfx;
    EmitterSpec s = spec_with(100, EmitShape::FlatRing);
    s.radius = 2.0f;
    vfx.emit(s, glm::vec3(0.0f, 1.5f, 0.0f), glm::vec3(0, 1, 0));
    for (const VfxParticle& p : vfx.glow) {
        // Compared exactly: the ring must leave the vertical part at zero, not merely close to it.
        EXPECT_EQ(p.vel.y, 0.0f);
        EXPECT_EQ(p.pos.y, 1.5f);
        EXPECT_NEAR(glm::length(p.vel), glm::length(glm::vec2(p.vel.x, p.vel.z)), 1e-6f);
    }
}

TEST(Emit, HemisphereNeverPointsDown) {
    Vfx vfx;
    vfx.emit(spec_with(100, EmitShape::Hemisphere), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    for (const VfxParticle& p : vfx.glow)
        EXPECT_GE(p.vel.y, 0.0f);
}

TEST(Random, WyrandSequenceAndUnitRange) {
    Vfx vfx;
    vfx.rng = 0;
    // The first output of the published generator from state 0.
    const std::uint64_t s = 0x2d358dccaa6c78a5ull;
    // From state 0 the first step makes the state equal to s. The output is the high half of the
    // 128-bit product XORed with the low half.
    const wide_product t = static_cast<wide_product>(s) * (s ^ 0x8bb84b93962eacc9ull);
    EXPECT_EQ(vfx.next_u64(), static_cast<std::uint64_t>(t >> 64) ^ static_cast<std::uint64_t>(t));
    EXPECT_EQ(vfx.rng, s);
    for (int i = 0; i < 10000; ++i) {
        const float u = vfx.unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
}

TEST(Converge, FliesIntoTheOriginOverItsLife) {
    Vfx vfx;
    const glm::vec3 origin(1.0f, 0.5f, -2.0f);
    vfx.converge(origin, 2.0f, 0, 0.6f, glm::vec4(2.0f, 1.0f, 0.5f, 1.0f), 0.5f);
    ASSERT_EQ(vfx.glow.size(), 1u);
    const VfxParticle& p = vfx.glow[0];
    EXPECT_NEAR(glm::length(p.pos - origin), 2.0f, 1e-5f);
    // The velocity has to be matched to the life, so that position plus velocity times life lands
    // on the origin, whatever start point and life were drawn.
    const glm::vec3 arrival = p.pos + p.vel * p.life;
    EXPECT_NEAR(glm::length(arrival - origin), 0.0f, 1e-5f);
    // The mote is clear at both ends of its life. Its colour rises by half on the way, from 2 to 3
    // in red, and its size doubles from 0.3 to 0.6.
    EXPECT_EQ(p.ramp.start, glm::vec4(2.0f, 1.0f, 0.5f, 0.0f));
    EXPECT_EQ(p.ramp.end, glm::vec4(3.0f, 1.5f, 0.75f, 0.0f));
    EXPECT_FLOAT_EQ(p.size, 0.3f);
    EXPECT_FLOAT_EQ(p.size_end, 0.6f);
    EXPECT_NE(vfx.rng, 0x5EEDu);
}

TEST(Decal, IsAOneFrameGroundSpriteThatDrawsNoRandomNumbers) {
    Vfx vfx;
    vfx.push_decal(glm::vec3(1, 0.18f, 2), 17, 3.0f, glm::vec4(1, 0, 0, 1), 0.4f);
    ASSERT_EQ(vfx.frame_glow.size(), 1u);
    EXPECT_EQ(vfx.frame_glow[0].mode, static_cast<std::uint8_t>(SpriteMode::Ground));
    EXPECT_EQ(vfx.frame_glow[0].angle, 0.4f);
    EXPECT_EQ(vfx.rng, 0x5EEDu);
}

TEST(Trails, PointsCloserThanFiveHundredthsSlideTheNewest) {
    Vfx vfx;
    const std::uint32_t id =
        vfx.start_trail(TrailStyle{glm::vec4(1), glm::vec4(0), 0.2f, 0.3f, false}, glm::vec3(0.0f));
    // A distinct age shows that sliding a point keeps its age. The step of 0.04 is under 0.05 and
    // moves the newest point; the next position is 0.06 from there and adds a second one.
    vfx.trails[id].points.back().age = 0.1f;
    vfx.push_trail_point(id, glm::vec3(0.04f, 0, 0));
    ASSERT_EQ(vfx.trails[id].points.size(), 1u);
    EXPECT_EQ(vfx.trails[id].points.back().pos.x, 0.04f);
    EXPECT_EQ(vfx.trails[id].points.back().age, 0.1f);
    vfx.push_trail_point(id, glm::vec3(0.10f, 0, 0));
    EXPECT_EQ(vfx.trails[id].points.size(), 2u);
    // Unknown ids are ignored.
    vfx.push_trail_point(id + 7, glm::vec3(5.0f));
    vfx.end_trail(id + 7);
    EXPECT_EQ(vfx.trails.size(), 1u);
}

// The counter is unsigned, so after the highest id it continues at 0, which is an ordinary id and
// not a marker for "no trail".
TEST(Trails, IdsCountUpAndWrap) {
    Vfx vfx;
    vfx.next_trail_id = 0xFFFFFFFFu;
    EXPECT_EQ(vfx.start_trail(TrailStyle{}, glm::vec3(0.0f)), 0xFFFFFFFFu);
    EXPECT_EQ(vfx.start_trail(TrailStyle{}, glm::vec3(0.0f)), 0u);
    EXPECT_EQ(vfx.next_trail_id, 1u);
}

// The trail counter is kept as well, so an id still held from the old level does not name the
// first trail of the new one. Density stays because it is a setting, while shake is dropped with
// the effects.
TEST(NewLevel, EmptiesTheListsButKeepsTheGenerator) {
    Vfx vfx;
    vfx.emit(spec_with(3), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    vfx.push_light(glm::vec3(0.0f), eng::Color::white(), 1.0f, 2.0f, 0.2f);
    vfx.debris.push_back(DebrisBurst{});
    vfx.beams.push_back(VfxBeam{});
    vfx.start_trail(TrailStyle{}, glm::vec3(0.0f));
    vfx.shake = 0.4f;
    vfx.density = 0.5f;
    const std::uint64_t rng = vfx.rng;
    clear_for_new_level(vfx);
    EXPECT_TRUE(vfx.glow.empty() && vfx.lights.empty() && vfx.debris.empty() && vfx.beams.empty());
    EXPECT_TRUE(vfx.trails.empty());
    EXPECT_EQ(vfx.shake, 0.0f);
    EXPECT_EQ(vfx.rng, rng);
    EXPECT_EQ(vfx.next_trail_id, 1u);
    EXPECT_EQ(vfx.density, 0.5f);
}

} // namespace
} // namespace ew
