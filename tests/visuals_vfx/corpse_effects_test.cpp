/*
 * Checks the three effects of a dead body: the landing, the dissolve and the slow sinking into the
 * ground. Landing and dissolve are single calls whose sizes and offsets grow with the body's
 * scale, while sinking is called every frame and emits by chance from the time step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/vec3.hpp>

#include "preset_recorder.hpp"
#include "visuals/vfx/presets/corpse_effects.hpp"

namespace ew {
namespace {

const glm::vec3 body(2.0f, 0.3f, -1.0f);

TEST(CorpseEffects, LandingScalesWithTheBody) {
    for (const float x : {1.0f, 2.0f}) {
        RecordingVfx r;
        vfx_corpse_land(r.vfx, body, x);
        ASSERT_EQ(r.log.size(), 1u);
        EXPECT_FLOAT_EQ(r.log[0].spec.speed[0], 2.0f * x);
        EXPECT_FLOAT_EQ(r.log[0].spec.speed[1], 4.0f * x);
        EXPECT_FLOAT_EQ(r.log[0].spec.size[1], 0.9f * x);
        EXPECT_FLOAT_EQ(r.vfx.shake, 0.04f * x);
        EXPECT_EQ(r.vfx.debris.at(0).pos, body + glm::vec3(0.0f, 0.15f, 0.0f));
    }
    // Even at density 0 one piece of debris remains, so a landing is never left without any.
    RecordingVfx sparse;
    sparse.vfx.density = 0.0f;
    vfx_corpse_land(sparse.vfx, body, 1.0f);
    EXPECT_EQ(sparse.vfx.debris.at(0).count, 1u);
}

TEST(CorpseEffects, DissolveSendsAshEmbersAndAWisp) {
    RecordingVfx r;
    vfx_corpse_dissolve(r.vfx, body, 1.5f);
    ASSERT_EQ(r.log.size(), 3u);
    EXPECT_TRUE(r.log[0].spec.blend);
    EXPECT_EQ(r.log[0].origin, body + glm::vec3(0.0f, 0.3f * 1.5f, 0.0f));
    EXPECT_EQ(r.log[1].spec.count, 10u);
    EXPECT_EQ(r.log[2].spec.count, 1u);
    EXPECT_EQ(r.log[2].origin, body + glm::vec3(0.0f, 0.5f * 1.5f, 0.0f));
}

// With 14 a second and a step of 1/14 the chance reaches one, so 40 calls give 40 bursts. Each
// starts 0.2 above the body and within 0.35 of it sideways; the factor 1.0001 allows for rounding
// at the rim.
TEST(CorpseEffects, SinkingTricklesAboutFourteenASecond) {
    RecordingVfx r;
    for (int i = 0; i < 40; ++i)
        vfx_corpse_sink(r.vfx, body, 1.0f, 1.0f / 14.0f); // a certain chance every call
    ASSERT_EQ(r.log.size(), 40u);
    for (const EmitCall& call : r.log) {
        EXPECT_FLOAT_EQ(call.origin.y, body.y + 0.2f);
        EXPECT_LE(std::hypot(call.origin.x - body.x, call.origin.z - body.z), 0.35f * 1.0001f);
    }
    RecordingVfx still;
    vfx_corpse_sink(still.vfx, body, 1.0f, 0.0f);
    EXPECT_TRUE(still.log.empty());
    // A second generator advanced by one draw must match: the random position is drawn only once
    // the chance has succeeded.
    Vfx one_draw;
    one_draw.unit();
    EXPECT_EQ(still.vfx.rng, one_draw.rng); // the chance is drawn, nothing more
}

} // namespace
} // namespace ew
