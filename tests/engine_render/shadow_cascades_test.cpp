// Cascade split distances and the fit of each cascade to its slice of the view.

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "eng/render/shadow_cascades.hpp"

using namespace eng;

TEST(ShadowCascades, RangesOfTheGameSun) {
    CascadeShadowConfig c; // 2 cascades, 0.1 to 90, first ends at 30, overlap 0.2
    const auto r = cascade_ranges(c);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_FLOAT_EQ(r[0].near, 0.1f);
    EXPECT_FLOAT_EQ(r[0].far, 30.0f);
    EXPECT_FLOAT_EQ(r[1].near, 24.0f);
    EXPECT_FLOAT_EQ(r[1].far, 90.0f);
}

TEST(ShadowCascades, RangeTable) {
    struct Case {
        std::uint32_t count;
        float first, max;
        std::vector<float> fars;
    };
    const Case cases[] = {
        {1, 30, 90, {90}},           {3, 10, 90, {10, 30, 90}},
        {4, 5, 40, {5, 10, 20, 40}}, {0, 30, 90, {90}}, // clamped up to one cascade
        {9, 5, 40, {5, 10, 20, 40}},                    // clamped down to four
        {2, 200, 90, {90, 90}},                         // first bound beyond the maximum
    };
    for (const Case& k : cases) {
        CascadeShadowConfig c;
        c.num_cascades = k.count;
        c.first_cascade_far_bound = k.first;
        c.maximum_distance = k.max;
        const auto r = cascade_ranges(c);
        ASSERT_EQ(r.size(), k.fars.size()) << k.count;
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_NEAR(r[i].far, k.fars[i], 1e-3f) << k.count << " cascade " << i;
            EXPECT_LT(r[i].near, r[i].far);
        }
    }
}

namespace {

// How far outside its cascade's box a corner of the view's slice lands, in the box's own
// units: at most 1 when the whole slice is inside.
float farthest_slice_corner(const Cascade& cascade, const CascadeRange& range, const CameraView& view,
                            float aspect) {
    const float tan_y = 0.41421357f, tan_x = tan_y * aspect;
    float farthest = 0.0f;
    for (float d : {range.near, range.far})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const glm::vec4 w =
                    view.world_from_view * glm::vec4(sx * tan_x * d, sy * tan_y * d, -d, 1.0f);
                const glm::vec4 p = cascade.light_view_proj * w;
                for (int a = 0; a < 3; ++a)
                    farthest = std::max(farthest, std::fabs(p[a]));
            }
    return farthest;
}

} // namespace

TEST(ShadowCascades, EachSliceFitsInsideItsBox) {
    CameraView view;
    view.world_from_view = glm::inverse(glm::lookAt(glm::vec3(0, 22, 17), glm::vec3(0), glm::vec3(0, 1, 0)));
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.3f));
    const auto cascades = fit_cascades(CascadeShadowConfig{}, view, 16.0f / 9.0f, light, 1024, 90.0f);
    ASSERT_EQ(cascades.size(), 2u);
    const auto ranges = cascade_ranges(CascadeShadowConfig{});
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_GT(cascades[c].texel_world_size, 0.0f);
        EXPECT_LE(farthest_slice_corner(cascades[c], ranges[c], view, 16.0f / 9.0f), 1.0f + 1e-4f)
            << "cascade " << c;
    }
    EXPECT_GT(cascades[1].texel_world_size, cascades[0].texel_world_size) << "far cascades are coarser";
}

// A camera panning slowly keeps each cascade's matrix for many frames (so the maps need not be
// redrawn), and wherever the grid puts the box, the slice stays inside it.
TEST(ShadowCascades, APanningCameraKeepsItsCascadesForManyFramesAndStaysCovered) {
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.3f));
    const float aspect = 16.0f / 9.0f;
    const auto ranges = cascade_ranges(CascadeShadowConfig{});
    for (std::uint32_t map_size : {512u, 1024u, 2048u}) {
        std::vector<glm::mat4> previous;
        int changes = 0;
        const int frames = 120;
        for (int f = 0; f < frames; ++f) {
            // 0.05 world units a frame along x and a little along z: a slow scroll.
            const glm::vec3 eye =
                glm::vec3(0.05f, 0.0f, 0.02f) * static_cast<float>(f) + glm::vec3(0, 22, 17);
            CameraView view;
            view.world_from_view =
                glm::inverse(glm::lookAt(eye, eye - glm::vec3(0, 22, 17), glm::vec3(0, 1, 0)));
            const auto cascades = fit_cascades(CascadeShadowConfig{}, view, aspect, light, map_size, 90.0f);
            ASSERT_EQ(cascades.size(), 2u);
            for (std::size_t c = 0; c < 2; ++c) {
                if (!previous.empty() && previous[c] != cascades[c].light_view_proj)
                    ++changes;
                ASSERT_LE(farthest_slice_corner(cascades[c], ranges[c], view, aspect), 1.0f + 1e-4f)
                    << "map " << map_size << " frame " << f << " cascade " << c;
            }
            previous = {cascades[0].light_view_proj, cascades[1].light_view_proj};
        }
        EXPECT_LT(changes, 2 * frames / 8) << "map " << map_size << ": both cascades held most frames";
    }
}

// A caster matters to a cascade only if its shadow can fall beyond where the previous one
// ends. Viewer at the origin looking down -z; the next cascade is read beyond depth 30.
TEST(ShadowCascades, ShadowReachTable) {
    const glm::vec3 down_towards_viewer = glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f));
    const glm::vec3 down_away = glm::normalize(glm::vec3(0.0f, -1.0f, -1.0f));
    struct Case {
        const char* what;
        glm::vec3 center;
        float radius, margin;
        glm::vec3 light;
        float lowest;
        bool beyond;
    };
    const Case cases[] = {
        {"near, shadow falls towards the viewer", {0, 1, -20}, 1, 0.5f, down_towards_viewer, 0, false},
        {"its grown bound reaches past 30", {0, 1, -28}, 1, 1.5f, down_towards_viewer, 0, true},
        {"past 30 already", {0, 1, -35}, 1, 0, down_towards_viewer, 0, true},
        // Falling away, the shadow runs (height + radius) / 0.707 along the light, 2 deeper per 2.83.
        {"falling away, lands short of 30", {0, 2, -25}, 1, 0, down_away, 0, false},
        {"falling away, a lower receiver lets it run past", {0, 2, -25}, 1, 0, down_away, -4, true},
        {"light straight down", {0, 10, -28}, 1, 0, {0, -1, 0}, -100, false},
        {"light that never descends", {0, 1, -5}, 1, 0, glm::normalize(glm::vec3(0, 0.1f, -1)), 0, true},
        {"receiver above the caster: no run", {0, 0, -28.5f}, 1, 0, down_away, 5, false},
    };
    for (const Case& k : cases) {
        const ShadowReach reach{glm::vec3(0.0f), {0, 0, -1}, k.light, k.lowest};
        EXPECT_EQ(shadow_reaches_beyond(Sphere{k.center, k.radius}, k.margin, reach, 30.0f), k.beyond)
            << k.what;
    }
}

// A cascade's box takes in casters well beside the picture; only those whose shadow, run along
// the light to the lowest receiver, can reach into the view are drawn. Viewer at the origin
// looking down -z with a 90° square view, so the sides are the planes |x| = -z and |y| = -z;
// the view ends at depth 30.
TEST(ShadowCascades, ShadowMeetsViewTable) {
    const glm::mat4 proj = glm::perspective(glm::half_pi<float>(), 1.0f, 0.1f, 100.0f);
    const Frustum camera = frustum_from_matrix(proj);
    const glm::vec3 down_towards_plus_x = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));
    struct Case {
        const char* what;
        glm::vec3 center;
        float radius, margin;
        glm::vec3 light;
        float lowest;
        bool meets;
    };
    const Case cases[] = {
        {"in view", {0, 0, -10}, 1, 0, {0, -1, 0}, -1, true},
        {"beside the view, light straight down", {-20, 1, -10}, 1, 0, {0, -1, 0}, -1, false},
        // From x = -14 the shadow runs (1 + 1 + 1) / 0.707 along the light, 3 further in x:
        // it ends at x = -11, its sphere reaching -10, where the view's side stands at depth 10.
        {"beside the view, shadow falls into it", {-14, 1, -10}, 1, 0, down_towards_plus_x, -1, true},
        {"its shadow falls short of the side", {-16, 1, -10}, 1, 0, down_towards_plus_x, -1, false},
        {"a lower receiver lets it run in", {-16, 1, -10}, 1, 0, down_towards_plus_x, -4, true},
        {"grown by the filter margin", {-12.5f, 0, -10}, 1, 1.6f, {0, -1, 0}, -1, true},
        {"behind the viewer", {0, 1, 10}, 1, 0, {0, -1, 0}, -1, false},
        {"beyond where the cascade ends", {0, 1, -40}, 1, 0, {0, -1, 0}, -1, false},
        {"light that never descends", {-50, 1, -10}, 1, 0, glm::normalize(glm::vec3(0, 0.1f, -1)), 0, true},
    };
    for (const Case& k : cases) {
        const ShadowReach reach{glm::vec3(0.0f), {0, 0, -1}, k.light, k.lowest};
        const Frustum slice = frustum_ending_at(camera, reach, 30.0f);
        EXPECT_EQ(shadow_meets_view(Sphere{k.center, k.radius}, k.margin, reach, slice), k.meets) << k.what;
    }
}
