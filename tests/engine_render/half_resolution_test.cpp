// Blended surfaces drawn at half size and laid over the scene: the same picture as drawing
// them onto the scene, kept behind what stands in front of them.

#include <cmath>

#include <gtest/gtest.h>

#include "eng/render/color.hpp"

#include "gl_fixture.hpp"
#include "scene_helpers.hpp"

using namespace eng;

namespace {

// Far wall, an opaque grey quad over the left half of the view, and between them an additive
// and a half-transparent layer over the whole view (the additive one drawn first); each at half
// size or not.
RenderScene layered_scene(Renderer& r, bool half_glow, bool half_veil) {
    RenderScene scene;
    scene.clear_color = Color::black();
    const MeshId quad = r.add_mesh(plane_mesh(glm::vec2(1.0f))).value();
    scene.meshes.push_back(
        {quad, r.add_material(unlit(Color::linear(0.1f, 0.3f, 0.1f))), facing_camera({0, 0, -6}, 40.0f)});
    scene.meshes.push_back(
        {quad, r.add_material(unlit(Color::linear(0.5f, 0.5f, 0.5f))), facing_camera({-5, 0, -2}, 10.0f)});
    RenderMaterial glow = unlit(Color::linear(0.0f, 0.2f, 0.6f, 0.8f), AlphaMode::Add);
    RenderMaterial veil = unlit(Color::linear(0.8f, 0.2f, 0.1f, 0.5f), AlphaMode::Blend);
    glow.half_resolution = half_glow;
    veil.half_resolution = half_veil;
    scene.meshes.push_back({quad, r.add_material(glow), facing_camera({0, 0, -4}, 40.0f)});
    scene.meshes.push_back({quad, r.add_material(veil), facing_camera({0, 0, -3}, 40.0f)});
    return scene;
}

// The two pictures agree, within a step of 8-bit rounding, at a spread of points over the view.
void expect_same_at_probes(const PixelImage& want, const PixelImage& got, glm::uvec2 size,
                           const std::string& name) {
    for (std::uint32_t y : {2u, size.y / 2, size.y - 3}) {
        for (std::uint32_t x : {2u, size.x / 4, 3 * size.x / 4, size.x - 3}) {
            const auto a = want.at(x, y);
            const auto b = got.at(x, y);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(b[i], a[i], 1) << name << " at " << x << ", " << y << " channel " << i;
        }
    }
}

} // namespace

TEST_F(GlTest, HalfSizeLayersMatchLayersDrawnOntoTheScene) {
    const glm::uvec2 size{160, 90};
    for (bool hdr : {true, false}) {
        CameraView view;
        view.world_from_view = glm::mat4(1.0f);
        view.camera.hdr = hdr;
        view.camera.tonemapping = Tonemapping::None;
        const std::string name = hdr ? "layers_hdr" : "layers_ldr";
        const PixelImage full = render_to_image(layered_scene(*renderer(), false, false), view, name, size);
        const PixelImage half =
            render_to_image(layered_scene(*renderer(), true, true), view, name + "_half", size);
        expect_same_at_probes(full, half, size, name);
        // Behind the grey quad the layers leave it as it is; beside it, the wall plus the glow
        // (0.1, 0.46, 0.58), half veiled in red.
        const auto hidden = half.at(size.x / 4, size.y / 2);
        const auto seen = half.at(3 * size.x / 4, size.y / 2);
        const float expected[3] = {0.45f, 0.33f, 0.34f};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(hidden[i], srgb_byte(0.5f), 1) << name << " channel " << i;
            EXPECT_NEAR(seen[i], srgb_byte(expected[i]), 1) << name << " channel " << i;
        }
    }
}

TEST_F(GlTest, HalfSizeLayersLieOverFullSizeBlendedSurfacesWhateverTheirDepth) {
    // A full-size blue veil in front of both half-size layers: they are laid over it all the
    // same, as if drawn last.
    RenderScene scene = layered_scene(*renderer(), true, true);
    const MeshId quad = renderer()->add_mesh(plane_mesh(glm::vec2(1.0f))).value();
    scene.meshes.push_back(
        {quad, renderer()->add_material(unlit(Color::linear(0.1f, 0.2f, 0.9f, 0.5f), AlphaMode::Blend)),
         facing_camera({0, 0, -2.5f}, 40.0f)});
    CameraView view;
    view.world_from_view = glm::mat4(1.0f);
    view.camera.tonemapping = Tonemapping::None;
    const glm::uvec2 size{160, 90};
    const PixelImage img = render_to_image(scene, view, "layers_over_full_size", size);
    // Blue over the wall (0.1, 0.25, 0.5), plus the glow, half veiled in red.
    const float expected[3] = {0.45f, 0.305f, 0.54f};
    const auto seen = img.at(3 * size.x / 4, size.y / 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(seen[i], srgb_byte(expected[i]), 1) << "channel " << i;
}

// Full-size blended surfaces beside a half-size layer cover the whole view at full size, behind
// what stands in front of them, with and without the scene's second output.
TEST_F(GlTest, FullSizeSurfacesBesideAHalfSizeLayerDrawAsWithoutIt) {
    const glm::uvec2 size{160, 90};
    for (bool ssao : {false, true}) {
        CameraView view;
        view.world_from_view = glm::mat4(1.0f);
        view.camera.tonemapping = Tonemapping::None;
        if (ssao)
            view.camera.ssao = ScreenSpaceAmbientOcclusion{};
        const std::string name = ssao ? "mixed_layers_ssao" : "mixed_layers";
        const PixelImage full = render_to_image(layered_scene(*renderer(), false, false), view, name, size);
        const PixelImage mixed =
            render_to_image(layered_scene(*renderer(), false, true), view, name + "_half_veil", size);
        expect_same_at_probes(full, mixed, size, name);
    }
}

// A dynamic mesh with nothing to show is left as one triangle at a point: drawing it would still
// pay for the half-size layer's depth copy and its full-screen laying over, to add nothing.
TEST_F(GlTest, MeshesWhoseVerticesAllCoincideAreNotDrawn) {
    Mesh point;
    point.positions.assign(3, glm::vec3(0.3f, 0.2f, -3.0f));
    point.indices = {0, 1, 2};
    RenderScene scene;
    scene.clear_color = Color::black();
    Renderer& r = *renderer();
    const MeshId point_mesh = r.add_mesh(point).value();
    RenderMaterial veil = unlit(Color::linear(0.8f, 0.2f, 0.1f, 0.5f), AlphaMode::Blend);
    veil.half_resolution = true;
    scene.meshes.push_back({point_mesh, r.add_material(veil), glm::mat4(1.0f)});
    scene.meshes.push_back({point_mesh,
                            r.add_material(unlit(Color::linear(0.0f, 0.2f, 0.6f, 0.8f), AlphaMode::Add)),
                            glm::mat4(1.0f)});
    scene.meshes.push_back({point_mesh, r.add_material(unlit(Color::white())), glm::mat4(1.0f)});
    // One real quad: it alone is drawn.
    scene.meshes.push_back({r.add_mesh(plane_mesh(glm::vec2(1.0f))).value(),
                            r.add_material(unlit(Color::linear(0.1f, 0.3f, 0.1f))),
                            facing_camera({0, 0, -6}, 4.0f)});
    CameraView view;
    view.world_from_view = glm::mat4(1.0f);
    view.camera.tonemapping = Tonemapping::None;
    view.camera.target.texture = r.create_render_target({160, 90});
    const auto stats = r.render(scene, view, window()->physical_size());
    r.remove_texture(*view.camera.target.texture);
    ASSERT_TRUE(stats.ok());
    EXPECT_EQ(stats.value().draw_calls, 1u);
}

// A layer over part of the view is worked only where its surfaces can be. An invisible surface
// over the whole view makes the layer whole again: the picture must not change by a shade, up
// to the veil's soft edges, and a small layer drawn after a large one shows nothing of it.
TEST_F(GlTest, HalfSizeLayersOverPartOfTheViewLookAsWhenWorkedWhole) {
    const glm::uvec2 size{160, 90};
    const auto scene_with = [&](float veil_size, bool whole_view) {
        Renderer& r = *renderer();
        RenderScene scene;
        scene.clear_color = Color::black();
        const MeshId quad = r.add_mesh(plane_mesh(glm::vec2(1.0f))).value();
        scene.meshes.push_back(
            {quad, r.add_material(unlit(Color::linear(0.1f, 0.3f, 0.1f))), facing_camera({0, 0, -6}, 40.0f)});
        RenderMaterial veil = unlit(Color::linear(0.8f, 0.2f, 0.1f, 0.5f), AlphaMode::Blend);
        veil.half_resolution = true;
        scene.meshes.push_back({quad, r.add_material(veil), facing_camera({0.3f, 0.1f, -3}, veil_size)});
        if (whole_view) {
            RenderMaterial clear = unlit(Color::linear(1.0f, 1.0f, 1.0f, 0.0f), AlphaMode::Blend);
            clear.half_resolution = true;
            scene.meshes.push_back({quad, r.add_material(clear), facing_camera({0, 0, -4}, 40.0f)});
        }
        return scene;
    };
    CameraView view;
    view.world_from_view = glm::mat4(1.0f);
    view.camera.tonemapping = Tonemapping::None;
    (void)render_to_image(scene_with(40.0f, false), view, "part_layer_large", size);
    const PixelImage part = render_to_image(scene_with(0.6f, false), view, "part_layer_small", size);
    const PixelImage whole = render_to_image(scene_with(0.6f, true), view, "part_layer_small_whole", size);
    int veiled = 0;
    for (std::uint32_t y = 0; y < size.y; ++y) {
        for (std::uint32_t x = 0; x < size.x; ++x) {
            const auto a = whole.at(x, y);
            const auto b = part.at(x, y);
            veiled += a[0] > 100 ? 1 : 0;
            for (int i = 0; i < 3; ++i)
                ASSERT_NEAR(b[i], a[i], 1) << x << ", " << y << " channel " << i;
        }
    }
    EXPECT_GT(veiled, 20);   // the veil shows
    EXPECT_LT(veiled, 2000); // and the large one does not
}
