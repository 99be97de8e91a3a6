#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include "eng/render/camera.hpp"
#include "visuals/vfx/effect_atlas.hpp"
#include "visuals/vfx/sprite_batch.hpp"
#include "visuals/vfx/vfx_systems.hpp"

namespace ew {
namespace {

const glm::vec3 right{1.0f, 0.0f, 0.0f};
const glm::vec3 up{0.0f, 1.0f, 0.0f};
const glm::vec3 camera{0.0f, 0.0f, 10.0f};

VfxParticle white_particle(std::uint8_t mode) {
    VfxParticle p;
    p.ramp = ColorRamp{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f), 0.5f};
    p.life = 1.0f;
    p.size = 1.0f;
    p.size_end = 1.0f;
    p.mode = mode;
    return p;
}

TEST(AtlasCellRect, SitsHalfATexelInsideTheCell) {
    const AtlasRect r = atlas_cell_rect(7); // column 2, row 1
    EXPECT_FLOAT_EQ(r.u_min, 0.4f + 1.0f / 2560.0f);
    EXPECT_FLOAT_EQ(r.u_max, 0.6f - 1.0f / 2560.0f);
    EXPECT_FLOAT_EQ(r.v_min, 0.2f + 1.0f / 2560.0f);
    EXPECT_FLOAT_EQ(r.v_max, 0.4f - 1.0f / 2560.0f);
}

TEST(RampColor, MidAtTheEnds) {
    const ColorRamp to_mid{glm::vec4(0.0f), glm::vec4(1.0f), glm::vec4(5.0f), 1.0f};
    EXPECT_EQ(ramp_color(to_mid, 0.5f), glm::vec4(0.5f));
    EXPECT_EQ(ramp_color(to_mid, 1.0f), glm::vec4(1.0f)); // end is never shown
    const ColorRamp from_mid{glm::vec4(9.0f), glm::vec4(1.0f), glm::vec4(3.0f), 0.0f};
    EXPECT_EQ(ramp_color(from_mid, 0.0f), glm::vec4(1.0f));
    EXPECT_EQ(ramp_color(from_mid, 0.5f), glm::vec4(2.0f));
}

TEST(ParticleSize, GrowthEasesOutAndShrinkingIsLinear) {
    EXPECT_FLOAT_EQ(particle_size(1.0f, 2.0f, 0.5f), 1.75f);
    EXPECT_FLOAT_EQ(particle_size(2.0f, 1.0f, 0.5f), 1.5f);
}

TEST(DrawParticle, InvisibleAlphaAddsNothing) {
    SpriteBatch batch;
    VfxParticle p = white_particle(0);
    p.ramp.start.a = 0.0f; // at birth
    draw_particle(batch, p, right, up, camera, {});
    p.ramp.start.a = 0.002f;
    draw_particle(batch, p, right, up, camera, {});
    EXPECT_TRUE(batch.positions.empty());
}

TEST(DrawParticle, BillboardQuadFacesTheCamera) {
    SpriteBatch batch;
    const std::uint32_t last =
        push_sprite_quad(batch, {glm::vec3(0), glm::vec3(1), glm::vec3(2), glm::vec3(3)}, 0, glm::vec4(1));
    EXPECT_EQ(last, 3u);
    draw_particle(batch, white_particle(0), right, up, camera, {});
    ASSERT_EQ(batch.positions.size(), 8u);
    EXPECT_EQ(batch.positions[4], glm::vec3(-0.5f, -0.5f, 0.0f));
    EXPECT_EQ(batch.positions[6], glm::vec3(0.5f, 0.5f, 0.0f));
    const std::vector<std::uint32_t> want{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(batch.indices, want);
    EXPECT_EQ(batch.normals.size(), 8u);
    EXPECT_EQ(batch.uvs.size(), 8u);
    EXPECT_EQ(batch.colors.size(), 8u);
}

// A puff's quad is cut to the square its shape reaches, its texture cut with it: the texture
// lies on the world exactly as on the whole quad, so the picture is the same with fewer pixels.
// Streaks are never cut.
TEST(DrawParticle, RoundShapesAreCutToTheirReach) {
    struct Case {
        std::uint8_t mode;
        float want_side;
    };
    const Case cases[] = {{0, 0.96f}, {2, 0.96f}, {1, 1.0f}};
    for (const Case& c : cases) {
        SpriteBatch batch;
        VfxParticle p = white_particle(c.mode);
        p.sprite = static_cast<std::uint8_t>(EffectSprite::Smoke);
        draw_particle(batch, p, right, up, camera, {});
        ASSERT_EQ(batch.positions.size(), 4u);
        const float side = glm::length(batch.positions[1] - batch.positions[0]);
        EXPECT_NEAR(side, c.want_side, 1e-6f) << int(c.mode);
        const AtlasRect whole = atlas_cell_rect(p.sprite);
        if (c.mode == 1) {
            EXPECT_FLOAT_EQ(batch.uvs[0].x, whole.u_min);
            continue;
        }
        // Texture units per world unit along the quad's edge, as on the whole quad.
        const float du = std::fabs(batch.uvs[1].x - batch.uvs[0].x);
        EXPECT_NEAR(du / side, whole.u_max - whole.u_min, 1e-6f) << int(c.mode);
        EXPECT_NEAR((batch.uvs[0].x + batch.uvs[1].x) / 2.0f, (whole.u_min + whole.u_max) / 2.0f, 1e-6f);
    }
}

TEST(DrawParticle, StretchedAtRestLiesAlongTheCameraRight) {
    SpriteBatch batch;
    draw_particle(batch, white_particle(1), right, up, camera, {});
    ASSERT_EQ(batch.positions.size(), 4u);
    EXPECT_FLOAT_EQ(glm::length(batch.positions[1] - batch.positions[0]), 1.0f);
    EXPECT_FLOAT_EQ(batch.positions[1].x - batch.positions[0].x, 1.0f);
}

TEST(DrawParticle, GroundSpritesHugTheTerrainOnlyWhenClose) {
    const GroundHeight flat = [](float, float) { return 0.3f; };
    struct Case {
        float height;
        float size;
        bool terrain;
        std::size_t vertices;
        float want_y;
    };
    const Case cases[] = {
        {0.59f, 0.1f, true, 4, 0.3f + ground_effect_lift},       // one cell
        {0.59f, 3.2f, true, 15 * 15, 0.3f + ground_effect_lift}, // the largest grid
        {0.61f, 1.0f, true, 4, 0.61f},                           // too high: a flat quad at its own height
        {0.31f, 1.0f, false, 4, 0.31f},                          // no terrain: always flat
    };
    for (const Case& c : cases) {
        SpriteBatch batch;
        VfxParticle p = white_particle(2);
        p.pos.y = c.height;
        p.size = p.size_end = c.size;
        draw_particle(batch, p, right, up, camera, c.terrain ? flat : GroundHeight{});
        ASSERT_EQ(batch.positions.size(), c.vertices) << c.height << " " << c.size;
        for (const glm::vec3& v : batch.positions)
            EXPECT_FLOAT_EQ(v.y, c.want_y);
    }
}

TEST(DrawParticle, GroundGridNeverSinksUnderTheFloor) {
    const GroundHeight pit = [](float, float) { return -1.0f; };
    SpriteBatch batch;
    VfxParticle p = white_particle(2);
    p.pos.y = -0.8f;
    draw_particle(batch, p, right, up, camera, pit);
    ASSERT_FALSE(batch.positions.empty());
    for (const glm::vec3& v : batch.positions)
        EXPECT_FLOAT_EQ(v.y, ground_effect_floor + ground_effect_lift);
}

TEST(DrawTrail, DrawsOneQuadPerSegment) {
    for (std::size_t n : {1u, 2u, 5u}) {
        Trail trail;
        trail.style = TrailStyle{glm::vec4(1), glm::vec4(1), 0.2f, 1.0f, false};
        for (std::size_t k = 0; k < n; ++k)
            trail.points.push_back(TrailPoint{glm::vec3(static_cast<float>(k), 0, 0), 0.0f});
        SpriteBatch batch;
        draw_trail(batch, trail, camera);
        EXPECT_EQ(batch.positions.size(), n < 2 ? 0 : 4 * (n - 1)) << n;
    }
}

TEST(EffectBatches, EqualDistanceSmokeKeepsListOrderAndFarComesFirst) {
    Vfx vfx;
    for (float x : {1.0f, -1.0f, 0.0f}) {
        VfxParticle p = white_particle(0);
        p.pos = glm::vec3(x, 0.0f, x == 0.0f ? -20.0f : 0.0f);
        p.sprite = static_cast<std::uint8_t>(x + 2.0f);
        vfx.smoke.push_back(p);
    }
    EffectBatches out;
    build_effect_batches(out, vfx, right, up, camera, {});
    ASSERT_EQ(out.smoke.uvs.size(), 12u);
    EXPECT_FLOAT_EQ(out.smoke.uvs[0].x, atlas_cell_rect(2).u_min); // the far one
    EXPECT_FLOAT_EQ(out.smoke.uvs[4].x, atlas_cell_rect(3).u_min); // then list order
    EXPECT_FLOAT_EQ(out.smoke.uvs[8].x, atlas_cell_rect(1).u_min);
}

// The test camera at (0, 0, 10) looking down -Z, 90 degrees tall into a picture twice as wide as
// it is tall: at the origin's depth the picture spans x in [-20, 20] and y in [-10, 10].
eng::Camera wide_camera() {
    eng::Camera c;
    c.projection.fov_y = 1.5707964f;
    return c;
}
const glm::mat4 camera_at_ten = glm::translate(glm::mat4(1.0f), camera);

// Whatever reaches into the picture is drawn; only what lies wholly outside it is left out.
TEST(EffectBatches, LeaveOutOnlyParticlesWhollyOutOfView) {
    const std::optional<EffectView> view = effect_view(wide_camera(), camera_at_ten, glm::vec2(200, 100));
    ASSERT_TRUE(view.has_value());
    const GroundHeight flat = [](float, float) { return 0.0f; };
    struct Case {
        const char* what;
        glm::vec3 pos;
        std::uint8_t mode;
        glm::vec3 vel;
        bool ground;
        bool drawn;
    };
    const Case cases[] = {
        {"in the middle", {0, 0, 0}, 0, {}, false, true},
        {"centre out, corner in at the right edge", {20.4f, 0, 0}, 0, {}, false, true},
        {"wholly right of the picture", {22, 0, 0}, 0, {}, false, false},
        {"wholly above the picture (the wider side does not count)", {0, 11.5f, 0}, 0, {}, false, false},
        {"behind the camera", {0, 0, 12}, 0, {}, false, false},
        {"a streak reaching in from outside", {23, 0, 0}, 1, {-20, 0, 0}, false, true},
        {"the same streak at rest", {23, 0, 0}, 1, {}, false, false},
        {"lying on a ground it follows", {40, 0, 0}, 2, {}, true, true},
        {"lying flat with no ground", {40, 0, 0}, 2, {}, false, false},
    };
    for (const Case& c : cases) {
        VfxParticle p = white_particle(c.mode);
        p.pos = c.pos;
        p.vel = c.vel;
        p.stretch = 0.2f; // 20 per second: five long
        Vfx vfx;
        vfx.glow.push_back(p);
        vfx.smoke.push_back(p);
        vfx.frame_glow.push_back(p);
        vfx.frame_smoke.push_back(p);
        EffectBatches out;
        build_effect_batches(out, vfx, right, up, camera, c.ground ? flat : GroundHeight{}, &*view);
        EXPECT_EQ(out.glow.indices.empty() && out.glow_points.positions.empty(), !c.drawn) << c.what;
        EXPECT_EQ(out.smoke.indices.empty() && out.smoke_points.positions.empty(), !c.drawn) << c.what;
        // Both lists of each, as the same kind of sprite.
        EXPECT_EQ(out.glow.indices.size(), out.smoke.indices.size()) << c.what;
        EXPECT_EQ(out.glow_points.positions.size(), out.smoke_points.positions.size()) << c.what;
        build_effect_batches(out, vfx, right, up, camera, c.ground ? flat : GroundHeight{});
        EXPECT_FALSE(out.glow.indices.empty()) << c.what << ": with no view everything is drawn";
    }
}

// The view must be the picture's own: points the camera puts just inside its corners are inside,
// just beyond them outside, whatever the picture's shape; a picture with no size has no view.
TEST(EffectView, MatchesThePicture) {
    for (const glm::vec2 size : {glm::vec2(200, 100), glm::vec2(100, 300)}) {
        eng::CameraView lens{wide_camera(), camera_at_ten};
        const std::optional<EffectView> view = effect_view(lens.camera, camera_at_ten, size);
        ASSERT_TRUE(view.has_value());
        const glm::vec2 half = size / 2.0f;
        for (const glm::vec2 corner :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            for (const float k : {0.98f, 1.02f}) {
                const std::optional<eng::Ray3d> ray =
                    eng::viewport_to_world(lens, size, half + corner * half * k);
                ASSERT_TRUE(ray.has_value());
                const glm::vec3 point = ray->origin + ray->direction * 10.0f;
                EXPECT_EQ(eng::sphere_in_frustum(view->frustum, eng::Sphere{point, 0.0f}), k < 1.0f)
                    << size.x << "x" << size.y << " corner " << corner.x << "," << corner.y << " at " << k;
            }
        }
    }
    EXPECT_FALSE(effect_view(wide_camera(), camera_at_ten, glm::vec2(0, 0)).has_value());
    EXPECT_FALSE(effect_view(wide_camera(), camera_at_ten, glm::vec2(640, 0)).has_value());
}

// Camera-facing particles in front of the near plane and small enough in the picture become
// points; every other keeps its quad, as does everything without a view.
TEST(DrawsAsPoint, CameraFacingInFrontAndWithinThePointLimit) {
    const std::optional<EffectView> view = effect_view(wide_camera(), camera_at_ten, glm::vec2(200, 100));
    ASSERT_TRUE(view.has_value());
    // At 10 from the camera one unit spans 5 of the picture's pixels; a turned square's point
    // may be its diagonal across.
    const float widest = eng::max_point_sprite_pixels / 5.0f / std::sqrt(2.0f);
    struct Case {
        const char* what;
        glm::vec3 pos;
        std::uint8_t mode;
        float size;
        bool point;
    };
    const Case cases[] = {
        {"in the middle", {0, 0, 0}, 0, 1.0f, true},
        {"centre beyond the edge, reaching in", {20.4f, 0, 0}, 0, 1.0f, true},
        {"stretched", {0, 0, 0}, 1, 1.0f, false},
        {"lying flat", {0, 0, 0}, 2, 1.0f, false},
        {"just in front of the near plane", {0, 0, 9.5f}, 0, 0.1f, true},
        {"centre behind the near plane", {0, 0, 9.95f}, 0, 0.1f, false},
        {"behind the camera", {0, 0, 12}, 0, 1.0f, false},
        {"as wide as points go", {0, 0, 0}, 0, widest * 0.999f, true},
        {"wider", {0, 0, 0}, 0, widest * 1.001f, false},
        {"wider, but far enough to fit", {0, 0, -0.1f}, 0, widest * 1.001f, true},
    };
    for (const Case& c : cases) {
        VfxParticle p = white_particle(c.mode);
        p.pos = c.pos;
        p.size = p.size_end = c.size;
        EXPECT_EQ(draws_as_point(p, &*view), c.point) << c.what;
        EXPECT_FALSE(draws_as_point(p, nullptr)) << c.what;
    }
}

// A point shows what the particle's quad shows: the same centre, side, turn, atlas rectangle
// (cut to the shape's reach) and colour; a shape that is not round gets the larger point.
TEST(DrawPointParticle, ShowsTheSpriteItsQuadShows) {
    for (const EffectSprite sprite : {EffectSprite::GlowDot, EffectSprite::Smoke, EffectSprite::Streak}) {
        VfxParticle p = white_particle(0);
        p.pos = glm::vec3(1.0f, 2.0f, 3.0f);
        p.sprite = static_cast<std::uint8_t>(sprite);
        p.angle = 0.7f;
        p.size = p.size_end = 2.0f;
        p.ramp.start = p.ramp.mid = glm::vec4(0.5f, 2.0f, 1.0f, 0.8f);
        SpriteBatch quad;
        draw_particle(quad, p, right, up, camera, {});
        PointBatch point;
        draw_point_particle(point, p);
        ASSERT_EQ(quad.positions.size(), 4u);
        ASSERT_EQ(point.positions.size(), 1u);
        const std::string what = "sprite " + std::to_string(p.sprite);
        const glm::vec3 centre = (quad.positions[0] + quad.positions[2]) / 2.0f;
        EXPECT_NEAR(glm::distance(point.positions[0], centre), 0.0f, 1e-5f) << what;
        EXPECT_NEAR(point.sprites[0].x, glm::distance(quad.positions[0], quad.positions[1]), 1e-5f) << what;
        EXPECT_FLOAT_EQ(point.sprites[0].y, p.angle) << what;
        EXPECT_EQ(point.sprites[0].z, sprite == EffectSprite::Streak ? 1.5f : 1.0f) << what;
        EXPECT_EQ(point.rects[0], glm::vec4(quad.uvs[0], quad.uvs[2])) << what;
        EXPECT_EQ(point.colors[0], quad.colors[0]) << what;
    }
    VfxParticle unseen = white_particle(0);
    unseen.ramp.start.a = 0.0f;
    PointBatch none;
    draw_point_particle(none, unseen);
    EXPECT_TRUE(none.positions.empty());
}

// The batches of a frame hold exactly what the per-particle functions give, particle by
// particle: whatever is shared between the view test, the choice of points and the drawing must
// come out the same for every mode, sprite, age and place.
TEST(EffectBatches, HoldWhatEachParticleDrawsAlone) {
    const std::optional<EffectView> view = effect_view(wide_camera(), camera_at_ten, glm::vec2(200, 100));
    ASSERT_TRUE(view.has_value());
    std::vector<VfxParticle> particles;
    for (std::uint32_t i = 0; i < 600; ++i) {
        VfxParticle p = white_particle(static_cast<std::uint8_t>(i % 3));
        const float k = static_cast<float>(i);
        p.pos =
            glm::vec3(std::fmod(k * 7.3f, 50.0f) - 25.0f, std::fmod(k * 3.1f, 26.0f) - 13.0f,
                      std::fmod(k * 1.7f, 14.0f) - 4.0f); // some beyond the edges, behind, at the near plane
        p.vel = glm::vec3(std::sin(k), std::cos(k * 0.3f), 0.5f) * 3.0f;
        p.stretch = 0.05f * static_cast<float>(i % 4);
        p.sprite = static_cast<std::uint8_t>(i % 25);
        p.angle = 0.37f * k;
        p.size = 0.2f + std::fmod(k * 0.61f, 30.0f); // up to wider than points go
        p.size_end = i % 2 == 0 ? p.size : 0.5f * p.size;
        p.life = 2.0f;
        p.age = std::fmod(k * 0.13f, 2.2f); // past its life too
        p.ramp.end.a = 0.0f;
        particles.push_back(p);
    }
    Vfx vfx;
    vfx.glow = particles;
    vfx.smoke = particles;
    EffectBatches out;
    build_effect_batches(out, vfx, right, up, camera, {}, &*view);

    EffectBatches expected;
    const auto draw = [&](SpriteBatch& quads, PointBatch& points, const VfxParticle& p) {
        if (draws_as_point(p, &*view))
            draw_point_particle(points, p);
        else
            draw_particle(quads, p, right, up, camera, {});
    };
    std::vector<std::pair<float, std::size_t>> far_first;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        if (!particle_may_show(particles[i], &view->frustum, false))
            continue;
        draw(expected.glow, expected.glow_points, particles[i]);
        const glm::vec3 d = particles[i].pos - camera;
        far_first.emplace_back(-glm::dot(d, d), i);
    }
    std::sort(far_first.begin(), far_first.end());
    for (const auto& [distance, i] : far_first)
        draw(expected.smoke, expected.smoke_points, particles[i]);

    EXPECT_GT(expected.glow_points.positions.size(), 50u);
    EXPECT_GT(expected.glow.indices.size(), 600u);
    EXPECT_LT(expected.glow_points.positions.size() + expected.glow.positions.size() / 4, particles.size());
    for (const auto& [batch, want] :
         {std::pair{&out.glow, &expected.glow}, std::pair{&out.smoke, &expected.smoke}}) {
        EXPECT_EQ(batch->positions, want->positions);
        EXPECT_EQ(batch->uvs, want->uvs);
        EXPECT_EQ(batch->colors, want->colors);
        EXPECT_EQ(batch->indices, want->indices);
    }
    for (const auto& [batch, want] : {std::pair{&out.glow_points, &expected.glow_points},
                                      std::pair{&out.smoke_points, &expected.smoke_points}}) {
        EXPECT_EQ(batch->positions, want->positions);
        EXPECT_EQ(batch->sprites, want->sprites);
        EXPECT_EQ(batch->rects, want->rects);
        EXPECT_EQ(batch->colors, want->colors);
    }
}

TEST(FarFirstKey, OrdersByDistanceThenListIndex) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float before_distance;
        std::uint32_t before_index;
        float after_distance;
        std::uint32_t after_index;
    };
    const Case cases[] = {
        {2.0f, 9, 1.0f, 0},           // farther first, whatever the index
        {1e-30f, 5, 0.0f, 0},         // even by a hair
        {3.0f, 1, 3.0f, 2},           // a tie keeps list order
        {inf, 7, 1e30f, 0},           // infinitely far is farthest
        {0.0f, 3, nan, 4},            // not a number counts as nearest
        {0.0f, 0, -0.0f, 1},          // minus zero is zero
        {1.0f, 0xfffffffeu, 0.5f, 0}, // the index never spills into the distance
    };
    for (const Case& c : cases)
        EXPECT_LT(far_first_key(c.before_distance, c.before_index),
                  far_first_key(c.after_distance, c.after_index))
            << c.before_distance << " #" << c.before_index << " vs " << c.after_distance << " #"
            << c.after_index;
}

// The linear sort must agree with a plain sort of the same keys: distances spread over every
// byte of their bits, many of them tied, special values included.
TEST(SortFarFirst, AgreesWithAFullSort) {
    const float specials[] = {
        0.0f,   -0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
        1e-40f, 3e38f};
    std::vector<std::uint64_t> keys;
    std::uint32_t seed = 12345u;
    for (std::uint32_t i = 0; i < 3000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float d = i % 50 == 0 ? specials[(i / 50) % 6]
                        : i % 3 == 0
                            ? static_cast<float>(seed % 7u) // ties
                            : static_cast<float>(seed >> 8) * 1e-3f * static_cast<float>(1u << (seed % 20u));
        keys.push_back(far_first_key(d, i));
    }
    std::vector<std::uint64_t> want = keys;
    std::sort(want.begin(), want.end());
    std::vector<std::uint64_t> scratch;
    sort_far_first(keys, scratch);
    EXPECT_EQ(keys, want);
    std::vector<std::uint64_t> none;
    sort_far_first(none, scratch);
    EXPECT_TRUE(none.empty());
}

// The mesh takes the batch's storage: the next frame's batch, built in the storage handed back,
// must show that frame's particles alone.
TEST(WriteEffectMesh, EachFrameShowsItsOwnParticlesOnly) {
    Vfx vfx;
    EffectBatches batches;
    eng::Mesh mesh = placeholder_effect_mesh();
    for (std::size_t count : {3u, 1u, 2u}) {
        vfx.glow.assign(count, white_particle(0));
        build_effect_batches(batches, vfx, right, up, camera, {});
        write_effect_mesh(std::move(batches.glow), mesh);
        ASSERT_EQ(mesh.positions.size(), 4 * count) << count;
        EXPECT_EQ(mesh.uv0.size(), 4 * count);
        EXPECT_EQ(mesh.colors.size(), 4 * count);
        EXPECT_EQ(mesh.normals, std::vector<glm::vec3>(4 * count, glm::vec3(0.0f, 1.0f, 0.0f)));
        ASSERT_EQ(mesh.indices.size(), 6 * count);
        EXPECT_EQ(mesh.indices.back(), 4 * count - 1);
        EXPECT_TRUE(batches.glow.positions.empty() && batches.glow.indices.empty());
    }
}

TEST(WriteEffectMesh, EmptyBatchGivesThePlaceholder) {
    eng::Mesh mesh;
    write_effect_mesh(SpriteBatch{}, mesh);
    EXPECT_EQ(mesh.positions.size(), 3u);
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.colors[0], glm::vec4(0.0f));
    EXPECT_EQ(mesh.usage, eng::MeshUsage::Dynamic);
}

} // namespace
} // namespace ew
