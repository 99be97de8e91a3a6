// Lighter meshes stand in for an entity's own while it is small in the image, chosen apart for
// the main pass and the shadow cascades, and copies at one level still share a draw.

#include <limits>

#include <gtest/gtest.h>

#include "eng/render/mesh_detail.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_quality.hpp"
#include "gl_fixture.hpp"
#include "scene_helpers.hpp"

using namespace eng;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MeshDetailChoice, TheLightestLevelTheSizeAllowsIsUsed) {
    const MeshId full{1};
    const SceneMeshDetail levels[] = {{MeshId{2}, 0.3f}, {MeshId{3}, 0.1f}, {MeshId{4}, 0.2f}};
    struct Case {
        float share;
        std::size_t count;
        std::uint32_t expected;
    } cases[] = {
        {0.5f, 3, 1},  // larger than every bound: the full mesh
        {0.3f, 3, 1},  // a bound is exclusive
        {0.25f, 3, 2}, //
        {0.15f, 3, 4}, // the tightest bound above wins whatever the order
        {0.05f, 3, 3}, //
        {0.05f, 1, 2}, // only the levels given count
        {0.05f, 0, 1}, // none: the full mesh
        {std::numeric_limits<float>::max(), 3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pick_mesh_detail(full, levels, c.count, c.share).value, c.expected)
            << "share " << c.share << ", " << c.count << " levels";
    const SceneMeshDetail always[] = {{MeshId{5}, kInf}};
    EXPECT_EQ(pick_mesh_detail(full, always, 1, std::numeric_limits<float>::max()).value, 5u);
}

TEST(MeshDetailChoice, ProjectedShareFollowsDistanceAndFieldOfView) {
    const float quarter_turn = 1.5707963f; // tan(45°) = 1: radius over depth
    EXPECT_NEAR(projected_height_share(1.0f, 4.0f, quarter_turn), 0.25f, 1e-6f);
    EXPECT_NEAR(projected_height_share(1.0f, 8.0f, quarter_turn), 0.125f, 1e-6f);
    EXPECT_GT(projected_height_share(1.0f, 4.0f, 0.5f * quarter_turn), 0.25f) << "a narrower view magnifies";
    // Around or behind the eye: covers everything, so never a light level.
    EXPECT_EQ(projected_height_share(1.0f, 0.5f, quarter_turn), std::numeric_limits<float>::max());
    EXPECT_EQ(projected_height_share(1.0f, -3.0f, quarter_turn), std::numeric_limits<float>::max());
}

// A unit box, and its left half as the lighter level (inside the box's bounds).
Mesh left_half_box() {
    Mesh m = cuboid_mesh(glm::vec3(0.5f, 1.0f, 1.0f));
    for (glm::vec3& p : m.positions)
        p.x -= 0.25f;
    return m;
}

bool is_red(const std::array<std::uint8_t, 4>& p) {
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}

int count_if(const PixelImage& img, bool (*pred)(const std::array<std::uint8_t, 4>&)) {
    int n = 0;
    for (std::uint32_t y = 0; y < img.height; ++y)
        for (std::uint32_t x = 0; x < img.width; ++x)
            n += pred(img.at(x, y)) ? 1 : 0;
    return n;
}

class MeshDetailTest : public GlTest {
protected:
    struct Meshes {
        MeshId full;
        MeshId half;
        MaterialId red;
    };
    Meshes meshes() {
        Meshes m;
        m.full = renderer()->add_mesh(cuboid_mesh(glm::vec3(1.0f))).value();
        m.half = renderer()->add_mesh(left_half_box()).value();
        m.red = renderer()->add_material(unlit(Color::srgb(1.0f, 0.0f, 0.0f)));
        return m;
    }
    // One red box at the origin, seen from `distance` along +Z; with the half box below 0.3.
    PixelImage box_at(float distance, bool with_level, const std::string& name) {
        const Meshes m = meshes();
        RenderScene scene;
        scene.clear_color = Color::black();
        MeshInstance box{m.full, m.red, glm::mat4(1.0f)};
        if (with_level) {
            scene.detail_levels.push_back({m.half, 0.3f});
            box.seen_levels = 1;
        }
        scene.meshes.push_back(box);
        CameraView view = look_at({0, 0, distance}, {0, 0, 0});
        make_exact(view);
        return render_to_image(scene, view, name);
    }
};

TEST_F(MeshDetailTest, TheLighterMeshIsDrawnOnlyOnceTheBoxIsSmallEnough) {
    // Share at 45° of view: 0.866 / (d × 0.414), 0.52 at 4 units, 0.21 at 10.
    const int near_full = count_if(box_at(4.0f, false, "detail_near_full"), is_red);
    const int near_levels = count_if(box_at(4.0f, true, "detail_near_levels"), is_red);
    const int far_full = count_if(box_at(10.0f, false, "detail_far_full"), is_red);
    const int far_levels = count_if(box_at(10.0f, true, "detail_far_levels"), is_red);
    ASSERT_GT(far_full, 40);
    EXPECT_EQ(near_levels, near_full) << "large in the image: the box's own mesh";
    EXPECT_LT(far_levels, far_full * 3 / 4) << "small: the half box";
    EXPECT_GT(far_levels, far_full / 4);
}

TEST_F(MeshDetailTest, CopiesAtOneLevelShareADrawAndLevelsSplitThem) {
    const Meshes m = meshes();
    auto draws = [&](std::vector<float> depths) {
        RenderScene scene;
        scene.detail_levels.push_back({m.half, 0.3f});
        for (float z : depths) {
            MeshInstance box{m.full, m.red, at({0.0f, 0.0f, -z})};
            box.seen_levels = 1;
            scene.meshes.push_back(box);
        }
        CameraView view = look_at({0, 0, 0.01f}, {0, 0, -1});
        make_exact(view);
        const TextureId target = renderer()->create_render_target({64, 48});
        view.camera.target.texture = target;
        auto stats = renderer()->render(scene, view, window()->physical_size());
        renderer()->remove_texture(target);
        EXPECT_TRUE(stats.ok());
        return stats.ok() ? stats.value().draw_calls : 0u;
    };
    const std::uint32_t one = draws({12.0f});
    EXPECT_EQ(draws({12.0f, 14.0f, 16.0f}), one) << "three far boxes: one instanced draw of the half box";
    EXPECT_EQ(draws({4.0f, 14.0f}), one + 1) << "a near and a far box: one draw per mesh";
}

TEST_F(MeshDetailTest, ShadowsCastWithTheShadowLevelWhileTheBoxShowsWhole) {
    const Meshes m = meshes();
    RenderMaterial grey;
    grey.base_color = Color::srgb(0.7f, 0.7f, 0.7f);
    grey.perceptual_roughness = 1.0f;
    const MaterialId ground = renderer()->add_material(grey);
    const MeshId plane = renderer()->add_mesh(plane_mesh(glm::vec2(12.0f))).value();
    auto picture = [&](bool shadow_level, const std::string& name) {
        RenderScene scene;
        scene.clear_color = Color::black();
        scene.ambient.brightness = 30.0f;
        scene.sun = sun_along({0.0f, -1.0f, 0.0f}, 10000.0f, true);
        scene.meshes.push_back({plane, ground, glm::mat4(1.0f)});
        MeshInstance box{m.full, m.red, at({0.0f, 1.5f, 0.0f})};
        if (shadow_level) {
            scene.detail_levels.push_back({m.half, kInf});
            box.shadow_levels = 1;
        }
        scene.meshes.push_back(box);
        CameraView view = look_at({0.0f, 6.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
        make_exact(view);
        return render_to_image(scene, view, name);
    };
    const PixelImage whole = picture(false, "detail_shadow_whole");
    const PixelImage half = picture(true, "detail_shadow_half");
    auto dark_ground = [](const std::array<std::uint8_t, 4>& p) {
        return p[0] < 90 && p[0] > 0 && p[1] < 90 && std::abs(int(p[0]) - int(p[1])) < 8;
    };
    const int whole_shadow = count_if(whole, dark_ground);
    const int half_shadow = count_if(half, dark_ground);
    ASSERT_GT(whole_shadow, 40);
    EXPECT_EQ(count_if(half, is_red), count_if(whole, is_red)) << "the box itself keeps its own mesh";
    EXPECT_LT(half_shadow, whole_shadow * 3 / 4) << "its shadow is the half box's";
    EXPECT_GT(half_shadow, whole_shadow / 4);
}

} // namespace

// A camera that draws its scene smaller and scales it up has fewer lines for an outline to
// stray in: its levels are judged by the lines drawn. The box's share is 0.37 of the image
// at 5.65 units, above the level's 0.3; drawn at two thirds of the lines it counts as 0.25.
TEST_F(MeshDetailTest, AScaledDownSceneJudgesLevelsByTheLinesItDraws) {
    const Meshes m = meshes();
    // A level told apart by its corners alone.
    const Mesh flat = plane_mesh(glm::vec2(1.0f));
    const MeshId light = renderer()->add_mesh(flat).value();
    ASSERT_NE(flat.corner_count(), cuboid_mesh(glm::vec3(1.0f)).corner_count());
    auto corners_drawn = [&](RenderQuality quality) {
        renderer()->set_quality(quality);
        RenderScene scene;
        scene.detail_levels.push_back({light, 0.3f});
        MeshInstance box{m.full, m.red, glm::mat4(1.0f)};
        box.seen_levels = 1;
        scene.meshes.push_back(box);
        CameraView view = look_at({0, 0, 5.65f}, {0, 0, 0});
        make_exact(view);
        view.camera.hdr = true;
        const TextureId target = renderer()->create_render_target({96, 96});
        view.camera.target.texture = target;
        auto stats = renderer()->render(scene, view, window()->physical_size());
        renderer()->remove_texture(target);
        EXPECT_TRUE(stats.ok());
        return stats.ok() ? stats.value().corners : 0u;
    };
    const std::uint64_t whole = corners_drawn(RenderQuality::High);
    const std::uint64_t scaled = corners_drawn(RenderQuality::Medium);
    renderer()->set_quality(RenderQuality::High);
    ASSERT_GT(quality_settings(RenderQuality::High).scene_scale, 0.99f);
    ASSERT_LT(quality_settings(RenderQuality::Medium).scene_scale, 0.7f);
    EXPECT_EQ(whole, cuboid_mesh(glm::vec3(1.0f)).corner_count()) << "full lines: the box's own mesh";
    EXPECT_EQ(scaled, flat.corner_count()) << "two thirds of the lines: the lighter level";
}
