// Shadow casters that stand still are kept between frames and only what moves is redrawn: the
// pictures must be exactly those of a renderer that draws every caster every frame.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "eng/render/primitives.hpp"
#include "gl_fixture.hpp"
#include "scene_helpers.hpp"

using namespace eng;

namespace {

// Enough frames for anything that stands still to be kept.
constexpr int kSettle = 12;

struct CasterScene {
    RenderScene scene;
    MeshId tower_mesh;
};

// A black sky, dim ambient light and a rough grey material for everything in it.
MaterialId dim_grey_scene(Renderer& r, RenderScene& s) {
    s.clear_color = Color::black();
    s.ambient.brightness = 30.0f;
    RenderMaterial grey;
    grey.base_color = Color::srgb(0.7f, 0.7f, 0.7f);
    grey.perceptual_roughness = 1.0f;
    return r.add_material(grey);
}

// A lit plane with a still tower and a walker, each casting a shadow.
CasterScene caster_scene(Renderer& r, glm::vec3 walker, float tower_height = 2.0f, bool with_tower = true) {
    CasterScene c;
    RenderScene& s = c.scene;
    const MaterialId mat = dim_grey_scene(r, s);
    c.tower_mesh = r.add_mesh(cuboid_mesh(glm::vec3(0.8f, tower_height, 0.8f))).value();
    s.meshes.push_back({r.add_mesh(plane_mesh(glm::vec2(12.0f))).value(), mat, glm::mat4(1.0f)});
    s.meshes.push_back({c.tower_mesh, mat, at({-1.5f, 1.0f, 0.0f})});
    s.meshes.push_back(
        {r.add_mesh(cuboid_mesh(glm::vec3(0.8f))).value(), mat, at(walker + glm::vec3(0, 0.5f, 0))});
    if (!with_tower)
        s.meshes.erase(s.meshes.begin() + 1);
    s.sun = sun_along({0.3f, -1.0f, 0.5f}, 10000.0f, true);
    return c;
}

class ShadowCacheTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped())
            return;
        view_ = look_at({0, 7, 7}, {0, 0, 0.5f});
        target_ = renderer()->create_render_target(size_);
        view_.camera.target.texture = target_;
    }
    void TearDown() override {
        if (renderer())
            renderer()->remove_texture(target_);
    }

    // Renders one frame into the kept target; returns what the frame drew for shadows.
    std::uint32_t frame(Renderer& r, const RenderScene& scene) {
        auto stats = r.render(scene, view_, window()->physical_size());
        EXPECT_TRUE(stats.ok()) << (stats.ok() ? "" : stats.error());
        return stats.ok() ? stats.value().shadow_draw_calls : 0u;
    }
    PixelImage pixels(Renderer& r) {
        auto p = r.read_pixels(view_.camera.target, window()->physical_size());
        EXPECT_TRUE(p.ok());
        return p.ok() ? p.value() : PixelImage{};
    }

    // The same scene drawn once by a renderer with nothing kept.
    PixelImage fresh_picture(glm::vec3 walker, float tower_height, bool with_tower, const std::string& name) {
        auto r = Renderer::create(RenderQuality::High);
        EXPECT_TRUE(r.ok());
        Renderer& fresh = *r.value();
        CasterScene c = caster_scene(fresh, walker, tower_height, with_tower);
        CameraView v = view_;
        v.camera.target.texture = fresh.create_render_target(size_);
        (void)fresh.render(c.scene, v, window()->physical_size());
        auto p = fresh.read_pixels(v.camera.target, window()->physical_size());
        EXPECT_TRUE(p.ok());
        save(p.value(), name);
        return p.value();
    }

    glm::uvec2 size_{128, 96};
    CameraView view_;
    TextureId target_;
};

int differing_pixels(const PixelImage& a, const PixelImage& b) {
    if (a.rgba.size() != b.rgba.size())
        return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        n += (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ? 1
                                                                                                          : 0;
    return n;
}

} // namespace

TEST_F(ShadowCacheTest, StillCastersAreDrawnOnceAndTheMapStaysExact) {
    Renderer& r = *renderer();
    CasterScene c = caster_scene(r, {1.5f, 0, 0});
    EXPECT_GT(frame(r, c.scene), 0u) << "the first frame draws every caster";
    const PixelImage first = pixels(r);
    std::uint32_t last = 0;
    for (int i = 0; i < kSettle; ++i)
        last = frame(r, c.scene);
    EXPECT_EQ(last, 0u) << "nothing moved: the kept map serves";
    const PixelImage settled = pixels(r);
    save(settled, "shadow_cache_settled");
    EXPECT_EQ(differing_pixels(first, settled), 0);

    // A view that moves on by more than the cascades' grid step moves them: the kept casters
    // are drawn again for it.
    view_ = look_at({3.0f, 7, 7}, {3.0f, 0, 0.5f});
    view_.camera.target.texture = target_;
    EXPECT_GT(frame(r, c.scene), 0u);
    EXPECT_EQ(differing_pixels(pixels(r), fresh_picture({1.5f, 0, 0}, 2.0f, true, "shadow_cache_moved_view")),
              0);
}

TEST_F(ShadowCacheTest, WhatMovesIsRedrawnOverTheKeptCasters) {
    Renderer& r = *renderer();
    CasterScene c = caster_scene(r, {1.5f, 0, 0});
    for (int i = 0; i < kSettle; ++i)
        frame(r, c.scene);
    // The walker moves every frame from here on; the tower stays.
    glm::vec3 walker(1.5f, 0, 0);
    std::uint32_t drawn = 0;
    for (int i = 0; i < 4; ++i) {
        walker.z -= 0.3f;
        c.scene.meshes[2].world_from_local = at(walker + glm::vec3(0, 0.5f, 0));
        drawn = frame(r, c.scene);
    }
    EXPECT_GT(drawn, 0u) << "the walker is drawn every frame";
    const PixelImage moving = pixels(r);
    save(moving, "shadow_cache_walker_moved");
    EXPECT_EQ(differing_pixels(moving, fresh_picture(walker, 2.0f, true, "shadow_cache_walker_fresh")), 0);

    // And once it stops, it joins the kept casters with the same picture.
    for (int i = 0; i < kSettle; ++i)
        drawn = frame(r, c.scene);
    EXPECT_EQ(drawn, 0u);
    EXPECT_EQ(differing_pixels(pixels(r), moving), 0);
}

TEST_F(ShadowCacheTest, RemovedOrReshapedKeptCastersLeaveNoOldShadow) {
    Renderer& r = *renderer();
    const glm::vec3 walker(1.5f, 0, 0);
    CasterScene c = caster_scene(r, walker);
    for (int i = 0; i < kSettle; ++i)
        frame(r, c.scene);

    // A tower replaced by a taller one under the same mesh handle casts its new shadow.
    ASSERT_TRUE(r.update_mesh(c.tower_mesh, cuboid_mesh(glm::vec3(0.8f, 4.0f, 0.8f))).ok());
    frame(r, c.scene);
    const PixelImage reshaped = pixels(r);
    save(reshaped, "shadow_cache_tower_reshaped");
    EXPECT_EQ(differing_pixels(reshaped, fresh_picture(walker, 4.0f, true, "shadow_cache_tall_tower_fresh")),
              0);
    EXPECT_GT(differing_pixels(reshaped, fresh_picture(walker, 2.0f, true, "shadow_cache_short_tower_fresh")),
              0)
        << "the taller tower's shadow reaches further";

    // A sold tower takes its shadow with it.
    for (int i = 0; i < kSettle; ++i)
        frame(r, c.scene);
    c.scene.meshes.erase(c.scene.meshes.begin() + 1);
    frame(r, c.scene);
    const PixelImage removed = pixels(r);
    save(removed, "shadow_cache_tower_removed");
    EXPECT_EQ(differing_pixels(removed, fresh_picture(walker, 4.0f, false, "shadow_cache_no_tower_fresh")),
              0);
}

// A caster whose shadow can only fall where the near cascade is read is left out of the far
// one: the same picture as when a receiver deep below (out of view) lets every shadow run far
// enough to need the far cascade too.
TEST_F(ShadowCacheTest, CastersSeenOnlyThroughTheNearCascadeSkipTheFarOne) {
    auto draw = [&](bool deep_receiver, std::uint32_t& shadow_draws) {
        auto made = Renderer::create(RenderQuality::High);
        EXPECT_TRUE(made.ok());
        Renderer& r = *made.value();
        CasterScene c = caster_scene(r, {0.0f, 0.0f, 3.0f});
        c.scene.sun->light.cascades.first_cascade_far_bound = 9.0f;
        c.scene.sun->light.cascades.maximum_distance = 30.0f;
        if (deep_receiver) {
            MeshInstance deep{c.tower_mesh, c.scene.meshes[0].material, at({0.0f, -50.0f, 60.0f})};
            deep.casts_shadows = false;
            c.scene.meshes.push_back(deep);
        }
        CameraView v = view_;
        v.camera.target.texture = r.create_render_target(size_);
        auto stats = r.render(c.scene, v, window()->physical_size());
        EXPECT_TRUE(stats.ok());
        shadow_draws = stats.ok() ? stats.value().shadow_draw_calls : 0u;
        auto p = r.read_pixels(v.camera.target, window()->physical_size());
        EXPECT_TRUE(p.ok());
        return p.ok() ? p.value() : PixelImage{};
    };
    std::uint32_t skipped = 0;
    std::uint32_t all = 0;
    const PixelImage near_only = draw(false, skipped);
    const PixelImage both = draw(true, all);
    save(near_only, "shadow_near_cascade_only");
    EXPECT_EQ(all, skipped + 1) << "the walker near the viewer is drawn into the far cascade only when its "
                                   "shadow could reach it";
    EXPECT_EQ(differing_pixels(near_only, both), 0);
}

namespace {

// A lit plane with `posts` posts around the middle, each known by its own source, and `extra`
// posts at the given places (sources from 100 on).
RenderScene posts_scene(Renderer& r, int posts, const std::vector<glm::vec3>& extra) {
    RenderScene s;
    const MaterialId mat = dim_grey_scene(r, s);
    const MeshId post = r.add_mesh(cuboid_mesh(glm::vec3(0.3f, 1.2f, 0.3f))).value();
    s.meshes.push_back({r.add_mesh(plane_mesh(glm::vec2(12.0f))).value(), mat, glm::mat4(1.0f)});
    s.meshes.back().source = 1;
    for (int i = 0; i < posts; ++i) {
        const float a = 0.628f * static_cast<float>(i);
        s.meshes.push_back({post, mat, at({2.5f * std::cos(a), 0.6f, 2.5f * std::sin(a)})});
        s.meshes.back().source = static_cast<std::uint64_t>(2 + i);
    }
    for (std::size_t i = 0; i < extra.size(); ++i) {
        s.meshes.push_back({post, mat, at(extra[i] + glm::vec3(0.0f, 0.6f, 0.0f))});
        s.meshes.back().source = 100 + i;
    }
    s.sun = sun_along({0.3f, -1.0f, 0.5f}, 10000.0f, true);
    return s;
}

} // namespace

// A caster that settles beside a kept layer of many is drawn with the moving ones: one
// newcomer is no reason to draw the whole layer again.
TEST_F(ShadowCacheTest, ANewcomerBesideManyKeptCastersDoesNotRedrawThem) {
    Renderer& r = *renderer();
    const RenderScene with_newcomer = posts_scene(r, 10, {{0.0f, 0.0f, 0.0f}});
    RenderScene scene = with_newcomer;
    scene.meshes.pop_back();
    for (int i = 0; i < kSettle; ++i)
        frame(r, scene);
    ASSERT_EQ(frame(r, scene), 0u) << "the posts are kept";
    scene = with_newcomer;
    std::uint64_t most = 0;
    for (int i = 0; i < 2 * kSettle; ++i) {
        auto stats = r.render(scene, view_, window()->physical_size());
        ASSERT_TRUE(stats.ok());
        most = std::max(most, stats.value().shadow_corners);
    }
    const std::uint64_t post_corners = cuboid_mesh(glm::vec3(1.0f)).corner_count();
    EXPECT_GT(most, 0u) << "the newcomer is drawn";
    EXPECT_LT(most, 10 * post_corners) << "only the newcomer, in each cascade at most: the kept posts stay";
    const PixelImage kept = pixels(r);
    save(kept, "shadow_cache_newcomer");

    auto made = Renderer::create(RenderQuality::High);
    ASSERT_TRUE(made.ok());
    Renderer& fresh = *made.value();
    CameraView v = view_;
    v.camera.target.texture = fresh.create_render_target(size_);
    ASSERT_TRUE(
        fresh.render(posts_scene(fresh, 10, {{0.0f, 0.0f, 0.0f}}), v, window()->physical_size()).ok());
    auto whole = fresh.read_pixels(v.camera.target, window()->physical_size());
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(differing_pixels(kept, whole.value()), 0);
}

// A caster that moves again after it was kept (a turret turning to its next target) is drawn
// with the moving ones long after it stops; one known only by its shape, or one that only
// changes its shape in place, joins again soon (a newcomer beside a layer this small redraws
// it).
TEST_F(ShadowCacheTest, ACasterThatMovesAgainAfterBeingKeptWaitsLongBeforeJoiningAgain) {
    struct Case {
        const char* what;
        bool known;
        bool moves; // else its mesh is replaced where it stands
        bool waits;
    };
    const Case cases[] = {
        {"moved, known by its source", true, true, true},
        {"moved, known by its shape alone", false, true, false},
        {"reshaped in place, known by its source", true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto made = Renderer::create(RenderQuality::High);
        ASSERT_TRUE(made.ok());
        Renderer& r = *made.value();
        const CameraView kept_view = view_;
        view_.camera.target.texture = r.create_render_target(size_);
        RenderScene scene = posts_scene(r, 0, {{0.0f, 0.0f, 0.0f}});
        if (!k.known)
            scene.meshes.back().source = 0;
        for (int i = 0; i < kSettle; ++i)
            frame(r, scene);
        ASSERT_EQ(frame(r, scene), 0u) << "everything is kept";
        if (k.moves)
            scene.meshes.back().world_from_local = at({0.4f, 0.6f, 0.0f});
        else
            ASSERT_TRUE(
                r.update_mesh(scene.meshes.back().mesh, cuboid_mesh(glm::vec3(0.3f, 2.0f, 0.3f))).ok());
        frame(r, scene);
        std::uint32_t drawn = 0;
        int frames_drawn = 0;
        for (int i = 0; i < 4 * kSettle; ++i) {
            drawn = frame(r, scene);
            frames_drawn += drawn > 0 ? 1 : 0;
        }
        if (k.waits) {
            EXPECT_GT(drawn, 0u) << "still drawn with the moving ones";
            EXPECT_EQ(frames_drawn, 4 * kSettle);
        } else {
            EXPECT_EQ(drawn, 0u) << "kept again";
        }
        view_ = kept_view;
    }
}
