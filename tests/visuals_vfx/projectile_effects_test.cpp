/*
 * Plays the projectile presets into a RecordingVfx and checks what they asked for. A style number
 * picks the effect, and launch, flight and impact are called directly, with no app or drawing.
 * Particle bursts are read from the log, often by index, so the order in which a preset emits is
 * part of what is tested; lights, debris, head glows and shake are read from the Vfx itself. The
 * flight tests also follow the time accumulator that the caller keeps between frames. The last
 * test ages bare particles to count how many frames a short flash is seen.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "preset_recorder.hpp"
#include "visuals/vfx/presets/projectile_effects.hpp"
#include "visuals/vfx/vfx_tick.hpp"

namespace ew {
namespace {

// The height is well off the 0.215 at which scorch marks are expected, so a mark left at the
// height of the hit would be noticed.
const glm::vec3 hit(2.0f, 0.78f, -1.0f);
const glm::vec3 muzzle(0.0f, 1.5f, 0.0f);
const glm::vec3 forward(1.0f, 0.0f, 0.0f);

TEST(ProjectileEffects, BeamAndSupportStylesShowNothingAnywhere) {
    for (int style = 18; style <= 40; ++style) {
        RecordingVfx r;
        const auto s = static_cast<std::uint8_t>(style);
        float acc = 0.0f;
        vfx_projectile_launch(r.vfx, s, muzzle, forward);
        // Half a second is far beyond the trail intervals tested below (0.02 and 0.04 s), so a
        // style with such a trail would emit here.
        vfx_projectile_flight(r.vfx, s, muzzle, glm::vec3(5.0f, 0.0f, 0.0f), 0.5f, acc);
        vfx_projectile_impact(r.vfx, s, hit, 2.0f, false);
        EXPECT_TRUE(r.silent()) << "style " << style;
        // The generator must still hold its starting value: a style that shows nothing may not use
        // up random numbers either, or it would change the look of later effects.
        EXPECT_EQ(r.vfx.rng, 0x5EEDu) << "style " << style;
    }
}

TEST(ProjectileEffects, EveryFiringStyleLaunchesAndLands) {
    for (int style = 0; style < 18; ++style) {
        RecordingVfx r;
        vfx_projectile_launch(r.vfx, static_cast<std::uint8_t>(style), muzzle, forward);
        EXPECT_FALSE(r.log.empty()) << "launch " << style;
        // Without this the launch's calls would still be in the log and the impact check would
        // pass by itself.
        r.clear();
        vfx_projectile_impact(r.vfx, static_cast<std::uint8_t>(style), hit, 0.0f, false);
        EXPECT_FALSE(r.log.empty()) << "impact " << style;
    }
}

TEST(ProjectileEffects, MarksmanLaunchIsTheBoltLaunchWithMoreAndAShockAhead) {
    RecordingVfx r;
    vfx_projectile_launch(r.vfx, 1, muzzle, forward);
    // Asserted rather than expected, because the lines below index up to log[4].
    ASSERT_EQ(r.sprites(), (std::vector<std::uint8_t>{1, 0, 2, 4, 3}));
    EXPECT_FLOAT_EQ(r.log[0].spec.size[0], 0.9f);
    EXPECT_EQ(r.log[2].spec.count, 12u);
    EXPECT_EQ(r.log[2].spec.shape, EmitShape::Cone);
    EXPECT_FLOAT_EQ(r.log[2].spec.spread, 0.35f);
    EXPECT_EQ(r.log[2].direction, forward);
    EXPECT_EQ(r.log[3].origin, muzzle - 0.2f * forward); // smoke behind the muzzle
    EXPECT_EQ(r.log[4].origin, muzzle + 0.2f * forward); // shock ahead of it
    EXPECT_FLOAT_EQ(r.log[4].spec.size_end, 5.5f);
}

TEST(ProjectileEffects, FlashPairCoreAndHaloFollowTheirColour) {
    RecordingVfx r;
    vfx_projectile_impact(r.vfx, 0, hit, 0.0f, false);
    // These refer into the log's storage, so no further effect may be played into r while they are
    // in use.
    const EmitterSpec& core = r.log[0].spec;
    const EmitterSpec& halo = r.log[1].spec;
    EXPECT_EQ(core.sprite, 1);
    EXPECT_EQ(core.ramp.start, glm::vec4(4.0f, 4.0f * 0.72f, 4.0f * 0.32f, 1.0f));
    // The middle of the ramp is 0.7 of the start: 0.7 x 4.0 = 2.8, on the same colour.
    EXPECT_EQ(core.ramp.mid, glm::vec4(2.8f * glm::vec3(1.0f, 0.72f, 0.32f), 1.0f));
    EXPECT_FLOAT_EQ(core.ramp.mid_at, 0.3f);
    EXPECT_FLOAT_EQ(core.life[0], 0.06f);
    EXPECT_FLOAT_EQ(core.size_end, 1.4f);
    EXPECT_EQ(halo.sprite, 0);
    // The halo outlasts the core by 1.6 times, 0.096 s against 0.06 s, which is the 0.096 case of
    // the last test.
    EXPECT_FLOAT_EQ(halo.life[0], 1.6f * 0.06f);
    EXPECT_FLOAT_EQ(halo.size[1], 1.5f * 0.4f);
    EXPECT_FLOAT_EQ(halo.ramp.start.a, 0.25f);
    EXPECT_FLOAT_EQ(halo.ramp.mid.a, 0.7f);
}

TEST(ProjectileEffects, CatapultHitIsSizedByAtLeastOne) {
    struct Case {
        float splash;
        float light_range;
        float scorch_max;
    };
    // With D = max(splash, 1), the light reaches 3 x D and the scorch's upper size is 1.4 x D. A
    // splash of 0.5 therefore gives the same 3.0 and 1.4 as a splash of 1, while 2 gives 6.0 and
    // 2.8.
    const Case cases[] = {{0.5f, 3.0f, 1.4f}, {1.0f, 3.0f, 1.4f}, {2.0f, 6.0f, 2.8f}};
    for (const Case& c : cases) {
        RecordingVfx r;
        vfx_projectile_impact(r.vfx, 3, hit, c.splash, false);
        ASSERT_EQ(r.vfx.lights.size(), 1u);
        EXPECT_FLOAT_EQ(r.vfx.lights[0].range, c.light_range) << c.splash;
        EXPECT_EQ(r.vfx.lights[0].pos, hit + glm::vec3(0.0f, 0.5f, 0.0f));
        const auto scorch = r.with(10, SpriteMode::Ground);
        ASSERT_EQ(scorch.size(), 1u);
        EXPECT_FLOAT_EQ(scorch[0].spec.size[1], c.scorch_max) << c.splash;
        // The mark's height and the shake stay the same for every splash; only the sizes scale.
        EXPECT_FLOAT_EQ(scorch[0].origin.y, 0.215f);
        EXPECT_FLOAT_EQ(r.vfx.shake, 0.12f);
    }
}

TEST(ProjectileEffects, CatapultBranchesDifferInTheirCounts) {
    struct Case {
        std::uint8_t style;
        std::uint32_t flames, smoke, dust, embers, debris;
        float intensity, shake;
        std::uint8_t scorch_sprite;
        bool fire_ring;
    };
    const Case cases[] = {
        {3, 7, 7, 12, 14, 6, 60000.0f, 0.12f, 10, false},
        {4, 16, 7, 12, 14, 6, 60000.0f, 0.16f, 10, true},
        {5, 2, 4, 16, 6, 10, 30000.0f, 0.28f, 14, false},
    };
    for (const Case& c : cases) {
        RecordingVfx r;
        vfx_stone_impact(r.vfx, c.style, hit, 0.0f);
        // light; flash pair, ground shock, flames, smoke, dust ring, embers, scorch (+ fire ring)
        ASSERT_EQ(r.log.size(), c.fire_ring ? 9u : 8u) << int(c.style);
        // The light is not in the log, so the flash pair takes 0 and 1, the ground shock 2 and the
        // flames 3. The fire ring comes last, at 8, and so leaves the other indices alone.
        EXPECT_EQ(r.log[3].spec.count, c.flames);
        EXPECT_EQ(r.log[4].spec.count, c.smoke);
        EXPECT_EQ(r.log[5].spec.count, c.dust);
        EXPECT_EQ(r.log[6].spec.count, c.embers);
        EXPECT_EQ(r.log[7].spec.sprite, c.scorch_sprite);
        EXPECT_EQ(r.vfx.debris[0].count, c.debris);
        EXPECT_FLOAT_EQ(r.vfx.lights[0].intensity, c.intensity);
        EXPECT_FLOAT_EQ(r.vfx.shake, c.shake);
    }
    RecordingVfx firestorm;
    vfx_stone_impact(firestorm.vfx, 4, hit, 0.0f);
    EXPECT_EQ(firestorm.log[4].spec.ramp.mid, glm::vec4(0.07f, 0.06f, 0.06f, 0.85f)); // black smoke
}

TEST(ProjectileEffects, SkyhunterHitOnAFlyerKeepsItsBurstsButNotItsGroundMarks) {
    for (const bool airborne : {false, true}) {
        RecordingVfx r;
        vfx_projectile_impact(r.vfx, 12, hit, 0.0f, airborne);
        ASSERT_EQ(r.vfx.lights.size(), 1u);
        EXPECT_FLOAT_EQ(r.vfx.lights[0].range, 3.0f * 0.8f); // D = max(splash, 0.8)
        EXPECT_FLOAT_EQ(r.vfx.shake, 0.06f);
        EXPECT_EQ(r.with(6, SpriteMode::Billboard).size(), 1u); // flames
        EXPECT_EQ(r.with(2, SpriteMode::Stretched).size(), 1u); // sparks
        // The shock ring and the scorch lie on the ground and go when the target flies; the flames
        // and sparks above are required in both cases.
        EXPECT_EQ(r.with(3, SpriteMode::Ground).size(), airborne ? 0u : 1u);
        EXPECT_EQ(r.with(10, SpriteMode::Ground).size(), airborne ? 0u : 1u);
    }
}

TEST(ProjectileEffects, OnlyTheGlacierFreezesTheGroundAndNotUnderAFlyer) {
    struct Case {
        std::uint8_t style;
        bool airborne;
        bool patch;
    };
    // The same splash is used throughout, so only the style and the airborne flag can decide
    // whether a patch appears.
    const Case cases[] = {{6, false, false}, {7, false, true}, {7, true, false}, {8, false, false}};
    for (const Case& c : cases) {
        RecordingVfx r;
        vfx_projectile_impact(r.vfx, c.style, hit, 1.5f, c.airborne);
        const auto patch = r.with(11, SpriteMode::Ground);
        ASSERT_EQ(patch.size(), c.patch ? 1u : 0u) << int(c.style) << " " << c.airborne;
        if (c.patch) {
            EXPECT_FLOAT_EQ(patch[0].spec.size[0], 1.6f * 1.5f);
            EXPECT_FLOAT_EQ(patch[0].spec.life[0], 3.5f);
            EXPECT_TRUE(patch[0].spec.blend);
        }
    }
}

TEST(ProjectileEffects, ArbalestDebrisFollowsTheDensity) {
    // The full count is 2 and scales with density, but never below one piece: 0.5 gives 1, and 0
    // still gives 1.
    for (const auto& [density, want] : {std::pair{0.5f, 1u}, std::pair{1.0f, 2u}, std::pair{0.0f, 1u}}) {
        RecordingVfx r;
        r.vfx.density = density;
        vfx_projectile_impact(r.vfx, 0, hit, 0.0f, false);
        ASSERT_EQ(r.vfx.debris.size(), 1u);
        EXPECT_EQ(r.vfx.debris[0].count, want) << density;
        EXPECT_EQ(r.vfx.debris[0].kind, static_cast<std::uint8_t>(DebrisKind::Wood));
        EXPECT_FLOAT_EQ(r.vfx.debris[0].ground, 0.2f);
    }
    RecordingVfx repeater;
    vfx_projectile_impact(repeater.vfx, 2, hit, 0.0f, false);
    EXPECT_TRUE(repeater.vfx.debris.empty());
}

TEST(ProjectileEffects, FlightEmitsOneTrailStepPerFrameAtMost) {
    // A 0.1 s frame against a 0.02 s interval is still one step, and the remainder is dropped.
    RecordingVfx r;
    // The caller owns the accumulator and must pass the same one each frame, as flight both adds
    // to it and resets it.
    float acc = 0.0f;
    for (int frame = 0; frame < 3; ++frame) {
        r.log.clear();
        vfx_projectile_flight(r.vfx, 9, hit, forward, 0.1f, acc);
        EXPECT_EQ(r.log.size(), 1u);
        EXPECT_EQ(r.log[0].spec.count, 2u);
        EXPECT_EQ(acc, 0.0f);
    }
    // Flight only appends head glows and nothing here empties the list, so three frames leave 3 x
    // 2.
    EXPECT_EQ(r.vfx.frame_glow.size(), 6u); // two head glows a frame
}

TEST(ProjectileEffects, FlightTrailWaitsForItsIntervalInFloats) {
    // Skyhunter smoke every 0.04 s: at 60 fps the accumulator reaches it on the third frame
    // (3 x 1/60 in floats is 0.05), and the first frame of a 0.04 s step fires at once.
    RecordingVfx r;
    float acc = 0.0f;
    const float dt = 1.0f / 60.0f;
    std::vector<std::size_t> emitted;
    for (int frame = 0; frame < 6; ++frame) {
        const std::size_t before = r.log.size();
        vfx_projectile_flight(r.vfx, 12, hit, forward, dt, acc);
        emitted.push_back(r.log.size() - before);
    }
    // Two frames reach 0.033 and the third 0.05, which fires and resets to zero, so the pattern
    // repeats every three frames. Were the extra 0.01 kept, the second step would come one frame
    // sooner, at index 4.
    EXPECT_EQ(emitted, (std::vector<std::size_t>{0, 0, 1, 0, 0, 1}));
    float exact = 0.0f;
    // A step exactly as long as the interval must fire: the test is "reached", not "passed".
    vfx_projectile_flight(r.vfx, 12, hit, forward, 0.04f, exact);
    EXPECT_EQ(exact, 0.0f);
    // Styles without a trail still count the time.
    float bolt = 0.0f;
    vfx_projectile_flight(r.vfx, 0, hit, forward, 0.25f, bolt);
    EXPECT_EQ(bolt, 0.25f);
}

TEST(ProjectileEffects, FirestormTrailFlamesTrailBehindTheShot) {
    RecordingVfx r;
    float acc = 0.0f;
    const glm::vec3 velocity(10.0f, 2.0f, 0.0f);
    vfx_projectile_flight(r.vfx, 4, hit, velocity, 0.03f, acc);
    ASSERT_EQ(r.log.size(), 2u);
    // The flames drift against the flight at 0.08 of its speed, here (-0.8, -0.16, 0).
    EXPECT_EQ(r.log[0].spec.velocity, -0.08f * velocity);
    EXPECT_EQ(r.log[1].spec.ramp.mid, glm::vec4(0.07f, 0.06f, 0.06f, 0.85f));
    ASSERT_EQ(r.vfx.frame_glow.size(), 1u);
    EXPECT_FLOAT_EQ(r.vfx.frame_glow[0].size, 1.1f);
}

// How many frames a particle of this life is drawn at a steady frame time: emitted and drawn in
// one frame, then aged by each following frame's tick until its age reaches its life.
int frames_drawn(float life, float dt) {
    std::vector<VfxParticle> list(1);
    list[0].life = life;
    // Starts at one for the frame that emits the particle, which is drawn before any tick ages it.
    int frames = 1;
    for (;;) {
        // The tick comes before the count, so the frame whose tick removes the particle is not
        // counted.
        step_particles(list, dt);
        if (list.empty())
            return frames;
        ++frames;
    }
}

TEST(ProjectileEffects, ShortFlashesLastWholeFramesAsFloatsCountThem) {
    struct Case {
        float life;
        float dt;
        int frames;
    };
    // 3 x (1/60) sums to just above 0.05 in floats, so a 0.05 s flash shows three frames, not
    // four; 0.06 s (the arbalest's hit core) needs a fourth tick.
    const Case cases[] = {
        {0.05f, 1.0f / 60.0f, 3},  {0.06f, 1.0f / 60.0f, 4}, {0.07f, 1.0f / 60.0f, 5},
        {0.096f, 1.0f / 60.0f, 6}, {0.05f, 1.0f / 30.0f, 2}, {0.06f, 1.0f / 144.0f, 9},
    };
    // For 0.05 s at 30 fps, the first tick brings the age to 0.033 and the second to 0.067, which
    // ends it: two frames. For 0.06 s at 144 fps, eight ticks reach 0.056 and the ninth ends it:
    // nine frames.
    for (const Case& c : cases)
        EXPECT_EQ(frames_drawn(c.life, c.dt), c.frames) << c.life << " at " << c.dt;
}

} // namespace
} // namespace ew
