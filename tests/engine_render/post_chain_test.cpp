// The HDR chain (grading, tonemapping, anti-aliasing, bloom) checked on flat colours whose
// bytes can be predicted, and the scene drawn at every quality setting.

#include <cmath>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "eng/render/color.hpp"
#include "gl_fixture.hpp"
#include "scene_helpers.hpp"

using namespace eng;

namespace {

// One unlit quad of a linear colour filling the view of a camera at the origin.
struct FlatScene {
    RenderScene scene;
    CameraView view;
};

FlatScene flat_scene(eng::Renderer& r, Color c) {
    FlatScene f;
    f.scene.clear_color = Color::black();
    const MeshId quad = r.add_mesh(plane_mesh(glm::vec2(1.0f))).value();
    f.scene.meshes.push_back({quad, r.add_material(unlit(c)), facing_camera({0, 0, -2}, 20.0f)});
    f.view.world_from_view = glm::mat4(1.0f);
    f.view.camera.hdr = true;
    f.view.camera.tonemapping = Tonemapping::None;
    return f;
}

} // namespace

TEST_F(GlTest, HdrChainWritesFlatColoursOnceEncoded) {
    // Through the HDR image, the composite and anti-aliasing, a flat colour must come out as
    // the plain encoding of its linear value: encoded once, never twice, never left linear.
    FlatScene f = flat_scene(*renderer(), Color::linear(0.2f, 0.05f, 0.6f));
    const int expected[3] = {srgb_byte(0.2f), srgb_byte(0.05f), srgb_byte(0.6f)};
    for (bool fxaa : {false, true}) {
        f.view.camera.fxaa = fxaa;
        const PixelImage img = render_to_image(f.scene, f.view, fxaa ? "flat_hdr_fxaa" : "flat_hdr");
        const auto c = img.at(img.width / 2, img.height / 2);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c[i], expected[i], 1)
                << "channel " << i << (fxaa ? " with" : " without") << " anti-aliasing";
    }
}

TEST_F(GlTest, GradingStepsChangeTheImageAsTheirValuesSay) {
    FlatScene f = flat_scene(*renderer(), Color::linear(0.2f, 0.1f, 0.05f));
    struct Case {
        const char* name;
        void (*apply)(ColorGrading&);
        float r, g, b; // expected linear result
    };
    const Case cases[] = {
        {"neutral", [](ColorGrading&) {}, 0.2f, 0.1f, 0.05f},
        {"exposure one stop up", [](ColorGrading& g) { g.global.exposure = 1.0f; }, 0.4f, 0.2f, 0.1f},
        // A third of a turn about the grey axis moves red to green, green to blue.
        {"hue a third of a turn", [](ColorGrading& g) { g.global.hue = 2.0943951f; }, 0.05f, 0.2f, 0.1f},
        {"warmer", [](ColorGrading& g) { g.global.temperature = 1.0f; }, 0.2f * 1.1f, 0.1f, 0.05f * 0.9f},
        {"no saturation after tonemapping", [](ColorGrading& g) { g.global.post_saturation = 0.0f; },
         0.2f * 0.2126f + 0.1f * 0.7152f + 0.05f * 0.0722f, 0.2f * 0.2126f + 0.1f * 0.7152f + 0.05f * 0.0722f,
         0.2f * 0.2126f + 0.1f * 0.7152f + 0.05f * 0.0722f},
        // The colour's luminance (0.117) lies in the shadows' range: only their gain applies.
        {"shadow gain", [](ColorGrading& g) { g.shadows.gain = 2.0f; }, 0.4f, 0.2f, 0.1f},
        {"highlight gain leaves shadows", [](ColorGrading& g) { g.highlights.gain = 2.0f; }, 0.2f, 0.1f,
         0.05f},
        {"shadow gamma 2", [](ColorGrading& g) { g.shadows.gamma = 2.0f; }, std::sqrt(0.2f), std::sqrt(0.1f),
         std::sqrt(0.05f)},
        // Each of a section's steps alone, and saturation pushing blue below zero, where it stops:
        // what is left of blue there is the mid-tones' share of the colour (2.2 %, its luminance
        // lying in the blend at the shadows' upper end).
        {"shadow saturation 0", [](ColorGrading& g) { g.shadows.saturation = 0.0f; }, 0.11765f, 0.11765f,
         0.11765f},
        {"shadow saturation 2", [](ColorGrading& g) { g.shadows.saturation = 2.0f; }, 0.28235f, 0.08235f,
         0.022f * 0.05f},
        {"shadow contrast 2", [](ColorGrading& g) { g.shadows.contrast = 2.0f; }, 0.2f * 0.2f / 0.18f,
         0.1f * 0.1f / 0.18f, 0.05f * 0.05f / 0.18f},
        {"shadow lift", [](ColorGrading& g) { g.shadows.lift = 0.1f; }, 0.3f, 0.2f, 0.15f},
        {"shadow saturation and contrast",
         [](ColorGrading& g) {
             g.shadows.saturation = 2.0f;
             g.shadows.contrast = 2.0f;
         },
         0.28235f * 0.28235f / 0.18f, 0.08235f * 0.08235f / 0.18f, 0.022f * 0.05f},
    };
    for (const Case& c : cases) {
        f.view.camera.color_grading = ColorGrading{};
        c.apply(f.view.camera.color_grading);
        const PixelImage img = render_to_image(f.scene, f.view, "grading");
        const auto px = img.at(img.width / 2, img.height / 2);
        EXPECT_NEAR(px[0], srgb_byte(c.r), 2) << c.name;
        EXPECT_NEAR(px[1], srgb_byte(c.g), 2) << c.name;
        EXPECT_NEAR(px[2], srgb_byte(c.b), 2) << c.name;
    }
}

TEST_F(GlTest, EncodingSurvivesOtherDrawingSwitchingItOff) {
    // The UI draws with encoding off; the next frame's scene must be encoded all the same.
    FlatScene f = flat_scene(*renderer(), Color::linear(0.2f, 0.2f, 0.2f));
    make_exact(f.view);
    const PixelImage before = render_to_image(f.scene, f.view, "encoding_before");
    glDisable(GL_FRAMEBUFFER_SRGB);
    const PixelImage after = render_to_image(f.scene, f.view, "encoding_after");
    EXPECT_NEAR(before.at(40, 40)[0], srgb_byte(0.2f), 1);
    EXPECT_EQ(after.at(40, 40), before.at(40, 40));
}

TEST_F(GlTest, EveryQualityLightsShadowsAndBloomsTheScene) {
    RenderScene scene;
    scene.clear_color = Color::black();
    scene.ambient.brightness = 30.0f;
    const MeshId plane = renderer()->add_mesh(plane_mesh(glm::vec2(12.0f))).value();
    const MeshId cube = renderer()->add_mesh(cuboid_mesh(glm::vec3(1.0f))).value();
    RenderMaterial ground;
    ground.base_color = Color::srgb(0.6f, 0.6f, 0.6f);
    ground.perceptual_roughness = 1.0f;
    const MaterialId ground_mat = renderer()->add_material(ground);
    RenderMaterial glow = unlit(Color::black());
    glow.emissive = Color::linear(40.0f, 30.0f, 10.0f);
    scene.meshes.push_back({plane, ground_mat, glm::mat4(1.0f)});
    scene.meshes.push_back({cube, ground_mat, at({0, 0.5f, 0})});
    scene.meshes.push_back({cube, renderer()->add_material(glow), at({-3.0f, 0.3f, -2.0f}, glm::vec3(0.3f))});
    scene.sun = sun_along({0.0f, -1.0f, 0.6f}, 3000.0f, true);
    scene.point_lights.resize(1);
    scene.point_lights[0].light.intensity = 200000.0f;
    scene.point_lights[0].light.range = 3.0f;
    scene.point_lights[0].light.color = Color::srgb(1.0f, 0.3f, 0.1f);
    scene.point_lights[0].position = {3.0f, 0.5f, 2.0f};
    CameraView view;
    view.world_from_view =
        glm::inverse(glm::lookAt(glm::vec3(0, 7, 7), glm::vec3(0, 0, 0.5f), glm::vec3(0, 1, 0)));
    view.camera.hdr = true;
    view.camera.bloom = Bloom{};
    view.camera.fxaa = true;
    view.camera.fog = DistanceFog{};
    view.camera.fog->falloff = FogLinear{30.0f, 60.0f};

    auto px = [&](const PixelImage& img, glm::vec3 world) {
        const auto p = world_to_viewport(view, glm::vec2(img.width, img.height), world);
        EXPECT_TRUE(p.has_value());
        return p ? brightness(img.at(static_cast<std::uint32_t>(p->x), static_cast<std::uint32_t>(p->y))) : 0;
    };
    const char* names[3] = {"quality_low", "quality_medium", "quality_high"};
    for (RenderQuality q : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
        const char* name = names[static_cast<int>(q)];
        renderer()->set_quality(q);
        view.camera.bloom = Bloom{};
        const PixelImage img = render_to_image(scene, view, name, {160, 120});
        view.camera.bloom.reset();
        const PixelImage plain = render_to_image(scene, view, std::string(name) + "_no_bloom", {160, 120});
        const int lit = px(img, {-2.0f, 0.0f, 2.5f});
        // The cube's shadow reaches from its foot at z 0.5 to z 1.1.
        EXPECT_LT(px(img, {0.0f, 0.0f, 0.8f}) * 2, lit) << name << ": the cube shadows the ground";
        EXPECT_GT(px(img, {3.0f, 0.0f, 2.0f}), lit + 30) << name << ": the point light brightens";
        const glm::vec3 beside_the_glow(-3.0f, 0.3f, -1.5f);
        EXPECT_GT(px(img, beside_the_glow), px(plain, beside_the_glow) + 10) << name << ": bloom spreads";
    }
    renderer()->set_quality(RenderQuality::High);
}

TEST_F(GlTest, ScenesDrawnBelowFullSizeFillTheTargetWhereTheyBelong) {
    // Low and medium quality draw the scene smaller and scale it up: the picture must still
    // fill the whole target with exact flat colours, and an edge must stay where it is (also
    // when the camera asks for anti-aliasing, which these settings leave out).
    RenderScene scene;
    scene.clear_color = Color::black();
    const MeshId quad = renderer()->add_mesh(plane_mesh(glm::vec2(1.0f))).value();
    const float grey = 0.5f;
    // A white quad over the left half of the view (its right edge on the view's centre line).
    scene.meshes.push_back({quad, renderer()->add_material(unlit(Color::linear(grey, grey, grey))),
                            facing_camera({-5, 0, -2}, 10.0f)});
    CameraView view;
    view.world_from_view = glm::mat4(1.0f);
    view.camera.hdr = true;
    view.camera.tonemapping = Tonemapping::None;
    const glm::uvec2 size{160, 90};
    const int lit = srgb_byte(grey);
    for (RenderQuality q : {RenderQuality::Low, RenderQuality::Medium}) {
        renderer()->set_quality(q);
        for (bool fxaa : {false, true}) {
            view.camera.fxaa = fxaa;
            const std::string name =
                std::string(q == RenderQuality::Low ? "scaled_low" : "scaled_medium") + (fxaa ? "_fxaa" : "");
            const PixelImage img = render_to_image(scene, view, name, size);
            ASSERT_EQ(img.width, size.x);
            ASSERT_EQ(img.height, size.y);
            for (std::uint32_t y : {0u, size.y / 2, size.y - 1}) {
                EXPECT_NEAR(img.at(0, y)[0], lit, 1) << name << ": the left edge is lit, row " << y;
                EXPECT_NEAR(img.at(size.x / 2 - 4, y)[0], lit, 1) << name << ": left of the edge, row " << y;
                EXPECT_EQ(img.at(size.x / 2 + 4, y)[0], 0) << name << ": right of the edge, row " << y;
                EXPECT_EQ(img.at(size.x - 1, y)[0], 0) << name << ": the right edge is dark, row " << y;
            }
        }
    }
    renderer()->set_quality(RenderQuality::High);
}
