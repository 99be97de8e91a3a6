/*
 * Runs the tower effect presets against a RecordingVfx and reads back what they left behind:
 * emitter calls in `log`, and particles, lights, debris and shake in `vfx`. Fixed results are
 * compared with literals, so retuning a preset means changing the numbers here too, while randomly
 * placed origins are checked by bounds. The timers and accumulators belong to the test and are
 * passed by reference, so calls that share one continue each other and their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/vec3.hpp>

#include "preset_recorder.hpp"
#include "visuals/vfx/presets/tower_effects.hpp"

namespace ew {
namespace {

// The three coordinates all differ and none is zero, so a preset that ignores the position or
// mixes up its axes gives a visible mismatch.
const glm::vec3 tower(3.0f, 0.3f, -2.0f);

TEST(TowerEffects, ChargeGlowOnlyForGlowingTowers) {
    for (int v = 0; v < 30; ++v) {
        RecordingVfx r;
        vfx_charge_glow(r.vfx, static_cast<std::uint8_t>(v), tower, 0.5f, 1.0f);
        // Over the 30 variants, 6 to 11 and 18 to 29 glow, while 0 to 5 and 12 to 17 must add
        // nothing.
        const bool glows = (v >= 6 && v <= 11) || v >= 18;
        EXPECT_EQ(r.vfx.frame_glow.size(), glows ? 1u : 0u) << v;
        // An unchanged generator state means that a tower without a glow can't shift the random
        // sequence used by later effects.
        if (!glows) {
            EXPECT_EQ(r.vfx.rng, 0x5EEDu) << v; // no draw either
        }
    }
    struct Case {
        std::uint8_t variant;
        float charge;
        glm::vec3 base;
    };
    // Variant 40 lies beyond the range looped over above and is expected to share the base colour
    // of variant 11.
    const Case cases[] = {
        {7, 0.0f, {1.925f, 3.15f, 3.5f}}, {10, 1.0f, {2.88f, 1.6f, 4.0f}}, {11, 0.5f, {2.2f, 0.8f, 4.0f}},
        {19, 1.0f, {4.0f, 3.2f, 1.6f}},   {22, 0.5f, {1.2f, 2.25f, 3.0f}}, {40, 1.0f, {2.2f, 0.8f, 4.0f}},
    };
    for (const Case& c : cases) {
        RecordingVfx r;
        vfx_charge_glow(r.vfx, c.variant, tower, 0.5f, c.charge);
        const VfxParticle& p = r.vfx.frame_glow.at(0);
        // At charge 0.5 the factor is 0.08 + 0.07 = 0.15, so variant 11 starts at about (0.33,
        // 0.12, 0.6). The comparison is exact, so regrouping the arithmetic on either side can
        // break it by a rounding bit.
        EXPECT_EQ(p.ramp.start, glm::vec4((0.08f + 0.14f * c.charge) * c.base, 0.8f)) << int(c.variant);
        EXPECT_EQ(p.ramp.end, p.ramp.start);
        EXPECT_FLOAT_EQ(p.size, 0.55f);
        EXPECT_FLOAT_EQ(p.size_end, 0.55f);
    }
}

TEST(TowerEffects, ChargeLevelAndSwell) {
    struct Case {
        std::vector<float> timers;
        float reload;
        float want;
    };
    // The level is the smallest timer divided by the reload, held to 0..1: 3.0 / 1.0 caps at 1, a
    // negative timer gives 0, and 0.005 / 0.01 gives 0.5.
    const Case cases[] = {
        {{0.5f, 0.2f}, 1.0f, 0.2f}, // the freshest shot counts
        {{3.0f}, 1.0f, 1.0f},       // fully charged
        {{}, 1.0f, 1.0f},           // nothing fired yet
        {{0.005f}, 0.0f, 0.5f},     // reload held to 0.01
        {{-1.0f}, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(charge_level(c.timers, c.reload), c.want);
    // Right after a shot the part kicks to 1.25 of its size, then settles at 0.9 + 0.12 N^2.
    EXPECT_EQ(charge_part_scale(glm::vec3(2.0f), 0.0f, 0.0f), glm::vec3(2.0f * 1.25f));
    // After ten seconds the kick term is 0.35 * exp(-90), practically nothing, which leaves 0.12 +
    // 0.9 = 1.02. At time zero and no charge the same formula gives 0.35 + 0.9 = 1.25.
    const float settled = 0.35f * std::exp(-9.0f * 10.0f) + 0.12f + 0.9f;
    EXPECT_EQ(charge_part_scale(glm::vec3(1.0f), 10.0f, 1.0f), glm::vec3(settled));
}

TEST(TowerEffects, ChargeMotesGatherOnceAThirdCharged) {
    {
        RecordingVfx r;
        float timer = 0.0f;
        // The step of a whole second is far longer than the 0.04 s interval at full charge, so a
        // timer still at zero shows an early exit and not a short wait.
        step_charge_mote(r.vfx, 6, tower, 0.3f, 1.0f, timer); // below 0.35: not even timed
        step_charge_mote(r.vfx, 3, tower, 1.0f, 1.0f, timer); // a catapult has none
        EXPECT_EQ(timer, 0.0f);
        EXPECT_TRUE(r.silent());
    }
    {
        // Full charge: a mote every 0.04 s; the frost ones rise, the arcane ones converge.
        RecordingVfx r;
        float timer = 0.0f;
        step_charge_mote(r.vfx, 7, tower, 1.0f, 0.03f, timer);
        EXPECT_TRUE(r.log.empty());
        step_charge_mote(r.vfx, 7, tower, 1.0f, 0.03f, timer);
        ASSERT_EQ(r.log.size(), 1u);
        EXPECT_EQ(r.log[0].spec.sprite, 8);
        // Two steps of 0.03 s pass the 0.04 s interval, and the timer restarts from zero: the 0.02
        // s left over isn't carried into the next mote.
        EXPECT_EQ(timer, 0.0f);
        step_charge_mote(r.vfx, 11, tower, 1.0f, 0.05f, timer);
        ASSERT_EQ(r.vfx.glow.size(), 2u); // the ice mote and the converging one
        EXPECT_EQ(r.vfx.glow[1].ramp.mid, glm::vec4(2.2f, 0.8f, 4.0f, 1.0f));
        EXPECT_FLOAT_EQ(r.vfx.glow[1].life, 0.35f);
    }
}

TEST(TowerEffects, BuildAndUpgradeBursts) {
    RecordingVfx built;
    vfx_tower_built(built.vfx, tower);
    ASSERT_EQ(built.log.size(), 2u);
    EXPECT_EQ(built.log[0].origin, glm::vec3(3.0f, 0.21f, -2.0f));
    EXPECT_EQ(built.log[0].spec.ramp.mid, glm::vec4(0.9f, 0.828f, 0.675f, 0.33f));
    EXPECT_EQ(built.log[1].spec.count, 16u);
    EXPECT_EQ(built.vfx.debris.at(0).count, 6u);
    EXPECT_EQ(built.vfx.debris[0].pos, tower + glm::vec3(0.0f, 0.25f, 0.0f));
    EXPECT_FLOAT_EQ(built.vfx.shake, 0.1f);

    RecordingVfx up;
    up.vfx.density = 0.5f;
    vfx_tower_upgraded(up.vfx, tower, tower_upgrade_lift);
    // shock, glyph, 28 sparks, 14 motes, flash pair
    ASSERT_EQ(up.sprites(), (std::vector<std::uint8_t>{3, 9, 2, 13, 1, 0}));
    EXPECT_EQ(up.log[2].spec.count, 28u); // the density applies inside emit
    // At density 0.5 the 28 sparks become 14 and the 14 motes 7, but the single-particle emitters
    // still give one each, 25 in all.
    EXPECT_EQ(up.vfx.glow.size(), 1u + 1u + 14u + 7u + 1u + 1u);
    EXPECT_EQ(up.log[3].origin, tower + glm::vec3(0.0f, 0.8f, 0.0f));
    EXPECT_EQ(up.log[4].origin, tower + glm::vec3(0.0f, 1.6f, 0.0f));
    ASSERT_EQ(up.vfx.lights.size(), 1u);
    EXPECT_FLOAT_EQ(up.vfx.lights[0].intensity, 40000.0f);
}

TEST(TowerEffects, PoolStainAndFilm) {
    RecordingVfx r;
    vfx_pool_created(r.vfx, 15, glm::vec3(1.0f, 0.18f, 1.0f), 1.0f, 6.0f);
    ASSERT_EQ(r.log.size(), 2u);
    const EmitterSpec& stain = r.log[0].spec;
    EXPECT_FLOAT_EQ(stain.size[1], 2.1f);
    // Both entries of `life` equal the 6 passed in, so the stain lasts exactly that long, with no
    // random spread.
    EXPECT_FLOAT_EQ(stain.life[0], 6.0f);
    EXPECT_FLOAT_EQ(stain.life[1], 6.0f);
    EXPECT_TRUE(stain.blend);
    EXPECT_FLOAT_EQ(stain.ramp.mid_at, 0.65f);
    EXPECT_EQ(stain.ramp.end, glm::vec4(0.08f, 0.16f, 0.04f, 0.0f));
    EXPECT_FALSE(r.log[1].spec.blend);
    EXPECT_EQ(r.log[1].spec.ramp.start, glm::vec4(0.162f, 0.36f, 0.09f, 0.8f));
    // The stain lies 0.035 above the height passed in: 0.18 + 0.035 = 0.215.
    EXPECT_FLOAT_EQ(r.log[0].origin.y, 0.215f);
    RecordingVfx acid;
    vfx_pool_created(acid.vfx, 17, glm::vec3(0.0f), 1.0f, 6.0f);
    EXPECT_EQ(acid.log[1].spec.ramp.start, glm::vec4(0.306f, 0.36f, 0.072f, 0.8f));
}

TEST(TowerEffects, PlagueBubblesStayInsideThePool) {
    RecordingVfx still;
    vfx_plague_bubble(still.vfx, glm::vec3(0.0f), 2.0f, 0.0f);
    EXPECT_TRUE(still.log.empty()); // no time, no bubbles
    RecordingVfx r;
    const glm::vec3 c(4.0f, 0.18f, 4.0f);
    for (int i = 0; i < 50; ++i)
        vfx_plague_bubble(r.vfx, c, 2.0f, 0.2f); // both chances certain
    ASSERT_EQ(r.log.size(), 100u);
    for (std::size_t i = 0; i < r.log.size(); ++i) {
        const glm::vec3 o = r.log[i].origin;
        // One call logs two emitters, so even entries are the first kind and odd ones the second,
        // each with its own reach and height. Both reaches stay below the 2.0 passed in, and the
        // factor 1.0001 allows for rounding.
        const float reach = i % 2 == 0 ? 1.6f : 1.4f;
        EXPECT_LE(std::hypot(o.x - c.x, o.z - c.z), reach * 1.0001f);
        EXPECT_FLOAT_EQ(o.y, i % 2 == 0 ? 0.26f : 0.36f);
    }
}

TEST(TowerEffects, OrbitTrailSmokesBehindItsDirection) {
    RecordingVfx r;
    float acc = 0.0f;
    const glm::vec3 p(0.0f, 2.0f, 0.0f);
    vfx_orbit_trail(r.vfx, p, glm::vec3(0.0f, 0.0f, 3.0f), 0.01f, acc);
    EXPECT_EQ(r.vfx.frame_glow.size(), 2u);
    EXPECT_TRUE(r.log.empty());
    vfx_orbit_trail(r.vfx, p, glm::vec3(0.0f, 0.0f, 3.0f), 0.01f, acc);
    // The second 0.01 s brings the accumulator to 0.02, which releases all three emitters together
    // and resets it. The two frame glows didn't have to wait for that.
    ASSERT_EQ(r.log.size(), 3u);
    EXPECT_EQ(acc, 0.0f);
    // The direction has length 3 but the smoke sits just 0.4 behind, so the offset uses the unit
    // direction. The velocity checked next keeps the full length, 0.3 * 3 = 0.9.
    EXPECT_EQ(r.log[1].origin, p - glm::vec3(0.0f, 0.0f, 0.4f));
    EXPECT_EQ(r.log[2].spec.velocity, glm::vec3(0.0f, 0.0f, 0.3f * 3.0f));
    r.log.clear();
    // A zero vector can't be normalised without producing NaN, so this case needs its own branch
    // in the preset.
    vfx_orbit_trail(r.vfx, p, glm::vec3(0.0f), 0.02f, acc);
    EXPECT_EQ(r.log[1].origin, p + glm::vec3(0.0f, 0.4f, 0.0f)); // no direction: smoke above
}

} // namespace
} // namespace ew
