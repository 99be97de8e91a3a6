/*
 * Checks the continuous beam, which is issued anew on each call as a wide glow strand, a thin core
 * strand and three glows, with sparks and smoke added by chance. Width and colour follow from the
 * style number, the intensity and a flicker driven by time, so the tests rebuild the flicker to
 * get exact values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/vec3.hpp>

#include "preset_recorder.hpp"
#include "visuals/vfx/presets/beam_effects.hpp"

namespace ew {
namespace {

const glm::vec3 kMuzzle(0.0f, 2.0f, 0.0f);
const glm::vec3 target(3.0f, 0.8f, 1.0f);

// The core width is 0.05 + 0.025 * intensity, times the flicker, with the intensity held to 1 to
// 4: 2 gives 0.1, while 9 gives 0.15 just as 4 does. The glow strand is 3.2 times as wide.
TEST(BeamEffects, IntensityIsHeldBetweenOneAndFour) {
    const float t = 0.3f;
    const float flicker = 0.9f + 0.1f * std::sin(23.0f * t);
    struct Case {
        float intensity;
        float core;
    };
    const Case cases[] = {{0.0f, 0.075f}, {1.0f, 0.075f}, {2.0f, 0.1f}, {4.0f, 0.15f}, {9.0f, 0.15f}};
    for (const Case& c : cases) {
        RecordingVfx r;
        vfx_beam(r.vfx, 18, kMuzzle, target, c.intensity, t, 0.0f);
        ASSERT_EQ(r.vfx.beams.size(), 2u);
        EXPECT_FLOAT_EQ(r.vfx.beams[1].width, c.core * flicker) << c.intensity;
        EXPECT_FLOAT_EQ(r.vfx.beams[0].width, 3.2f * r.vfx.beams[1].width);
        EXPECT_EQ(r.vfx.beams[0].from, kMuzzle);
        EXPECT_EQ(r.vfx.beams[0].to, target);
    }
}

TEST(BeamEffects, ColoursByStyleAndTheFlareIsWider) {
    EXPECT_FLOAT_EQ(beam_core_width(20, 2.0f, 1.0f), 1.3f * beam_core_width(18, 2.0f, 1.0f));
    // Style numbers without a look of their own share the look of 18, so an unexpected number
    // still draws a beam.
    for (const std::uint8_t style : {0, 5, 18, 24, 200})
        EXPECT_EQ(beam_look(style).core, glm::vec4(8.0f, 7.6f, 6.4f, 1.0f)) << int(style);
    EXPECT_EQ(beam_look(19).glow, glm::vec4(2.375f, 2.0f, 2.5f, 0.8f));
    EXPECT_EQ(beam_look(22).core, glm::vec4(0.72f, 1.2f, 1.6f, 0.5f));

    RecordingVfx r;
    vfx_beam(r.vfx, 18, kMuzzle, target, 1.0f, 0.0f, 0.0f);
    // Intensity 1 gives 0.35. At time 0 the sine is zero, so the flicker is 0.9, which is the
    // second factor in the alpha below.
    const float k = 0.1f * 1.0f + 0.25f;
    EXPECT_EQ(r.vfx.beams[0].color, glm::vec4(k * 3.0f, k * 2.16f, k * 0.75f, 0.8f * 0.9f));
    EXPECT_EQ(r.vfx.beams[1].color, glm::vec4(0.45f * 8.0f, 0.45f * 7.6f, 0.45f * 6.4f, 1.0f));
    ASSERT_EQ(r.vfx.frame_glow.size(), 3u);
    EXPECT_EQ(r.vfx.frame_glow[0].pos, kMuzzle);
    EXPECT_EQ(r.vfx.frame_glow[0].sprite, 1);
    EXPECT_FLOAT_EQ(r.vfx.frame_glow[1].size, 0.7f);
    EXPECT_EQ(r.vfx.frame_glow[2].ramp.start, glm::vec4(0.6f * 8.0f, 0.6f * 7.6f, 0.6f * 6.4f, 1.0f));
}

// The random draws are made even when the time step is zero, so one call uses five numbers whether
// or not sparks appear.
TEST(BeamEffects, NoTimeMeansNoSparksButTheDrawsStillHappen) {
    RecordingVfx r;
    vfx_beam(r.vfx, 18, kMuzzle, target, 4.0f, 0.0f, 0.0f);
    EXPECT_TRUE(r.log.empty());
    Vfx reference;
    for (int i = 0; i < 5; ++i) // three glow angles, the spark chance, the smoke chance
        reference.unit();
    EXPECT_EQ(r.vfx.rng, reference.rng);

    RecordingVfx burning;
    vfx_beam(burning.vfx, 18, kMuzzle, target, 4.0f, 0.0f, 1.0f); // both chances certain
    ASSERT_EQ(burning.log.size(), 2u);
    EXPECT_EQ(burning.log[0].spec.count, 2u);
    EXPECT_EQ(burning.log[0].origin, target);
    EXPECT_TRUE(burning.log[1].spec.blend);
}

} // namespace
} // namespace ew
