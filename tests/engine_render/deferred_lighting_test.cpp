// Opaque surfaces lit from the G-buffer must look as they do lit while drawn: every light, the
// shadows, fog over emission, occlusion, and the surfaces still lit as drawn (blended, unlit,
// masked) laid over them in the right order.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "deferred_lighting.hpp"
#include "gl_fixture.hpp"
#include "gl_objects.hpp"
#include "scene_helpers.hpp"
#include "shaders/shader_sources.hpp"

using namespace eng;

namespace {

struct Difference {
    int largest = 0;   // the largest difference of one channel, in bytes
    double mean = 0.0; // over every channel of every pixel
};

Difference compare(const PixelImage& a, const PixelImage& b) {
    Difference d;
    const std::size_t pixels = std::size_t{a.width} * a.height;
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            const int e = std::abs(int{a.rgba[i * 4 + c]} - int{b.rgba[i * 4 + c]});
            d.largest = std::max(d.largest, e);
            d.mean += e;
        }
    }
    d.mean /= static_cast<double>(pixels * 3);
    return d;
}

RenderMaterial lit_material(Color c, float roughness, float metallic = 0.0f) {
    RenderMaterial m;
    m.base_color = c;
    m.perceptual_roughness = roughness;
    m.metallic = metallic;
    return m;
}

} // namespace

TEST_F(GlTest, SurfacesLitFromTheGbufferLookAsLitWhileDrawn) {
    Renderer& r = *renderer();
    RenderScene scene;
    scene.clear_color = Color::srgb(0.5f, 0.6f, 0.8f);
    scene.ambient.brightness = 200.0f;
    const MeshId ground = r.add_mesh(plane_mesh(glm::vec2(30.0f), 32)).value();
    const MeshId cube = r.add_mesh(cuboid_mesh(glm::vec3(1.0f))).value();
    const MeshId sphere = r.add_mesh(icosphere_mesh(0.6f, 3).value()).value();
    const MeshId quad = r.add_mesh(plane_mesh(glm::vec2(1.0f))).value();
    scene.meshes.push_back(
        {ground, r.add_material(lit_material(Color::srgb(0.4f, 0.5f, 0.3f), 0.9f)), glm::mat4(1.0f)});
    // A shadow caster, a smooth metal ball with a highlight, a glowing block far into the fog,
    // a masked block (kept) and one masked away, a two-sided card seen from behind.
    scene.meshes.push_back(
        {cube, r.add_material(lit_material(Color::srgb(0.8f, 0.3f, 0.2f), 0.6f)), at({0.0f, 0.5f, 0.0f})});
    scene.meshes.push_back({sphere, r.add_material(lit_material(Color::srgb(0.9f, 0.8f, 0.5f), 0.25f, 1.0f)),
                            at({-2.0f, 0.6f, 1.0f})});
    RenderMaterial glowing = lit_material(Color::srgb(0.2f, 0.2f, 0.2f), 0.5f);
    glowing.emissive = Color::linear(6.0f, 2.0f, 0.5f);
    scene.meshes.push_back({cube, r.add_material(glowing), at({3.0f, 0.5f, -9.0f})});
    RenderMaterial masked = lit_material(Color::srgb(0.3f, 0.6f, 0.9f, 0.8f), 0.5f);
    masked.alpha_mode = AlphaMode::Mask;
    scene.meshes.push_back({cube, r.add_material(masked), at({2.0f, 0.5f, 1.5f}, glm::vec3(0.8f))});
    masked.base_color.a = 0.2f;
    scene.meshes.push_back({cube, r.add_material(masked), at({-1.0f, 0.5f, 3.0f})});
    RenderMaterial card = lit_material(Color::srgb(0.9f, 0.9f, 0.9f), 0.7f);
    card.cull_mode = FaceCull::None;
    scene.meshes.push_back({quad, r.add_material(card),
                            glm::rotate(at({-3.5f, 1.0f, -1.0f}, glm::vec3(1.5f)), -1.5707963f, {1, 0, 0})});
    // Lit as drawn, over the rest: a see-through disc and an unlit glow.
    RenderMaterial glass = lit_material(Color::srgb(0.2f, 0.5f, 1.0f, 0.4f), 0.3f);
    glass.alpha_mode = AlphaMode::Blend;
    glass.cull_mode = FaceCull::None;
    scene.meshes.push_back({quad, r.add_material(glass), at({1.0f, 0.05f, 2.5f}, glm::vec3(2.0f))});
    scene.meshes.push_back({cube, r.add_material(unlit(Color::srgb(1.0f, 0.9f, 0.3f))),
                            at({-1.0f, 1.8f, -1.0f}, glm::vec3(0.3f))});
    // Extensions: one ending in write_lit_output, with a glow of its own, goes to the G-buffer;
    // one writing its colour itself has no G-buffer form and is lit as drawn.
    RenderExtendedMaterial tinted;
    tinted.base = lit_material(Color::srgb(0.7f, 0.7f, 0.7f), 0.6f);
    tinted.extension.shader_name = "tinted";
    tinted.extension.fragment_source = R"(
void main() {
    PbrInput p = standard_pbr_input();
    p.base_color.rgb *= vec3(0.4, 0.9, 0.5);
    p.emissive += vec3(0.0, 2.0, 4.0) * step(0.5, fract(v_world_pos.x * 2.0));
    write_lit_output(p);
}
)";
    const auto tinted_id = r.add_extended_material(tinted);
    ASSERT_TRUE(tinted_id.ok()) << tinted_id.error();
    scene.meshes.push_back({cube, tinted_id.value(), at({1.0f, 0.5f, -2.5f})});
    RenderExtendedMaterial own;
    own.base = lit_material(Color::srgb(0.7f, 0.7f, 0.7f), 0.6f);
    own.extension.shader_name = "own colour";
    own.extension.fragment_source = "void main() { write_output(vec3(0.8, 0.2, 0.9), vec3(0.0), 1.0); }\n";
    const auto own_id = r.add_extended_material(own);
    ASSERT_TRUE(own_id.ok()) << own_id.error();
    scene.meshes.push_back({cube, own_id.value(), at({2.5f, 0.5f, -1.0f}, glm::vec3(0.7f))});
    scene.sun = sun_along({0.4f, -1.0f, -0.5f}, 8000.0f, true);
    scene.point_lights.resize(2);
    for (std::size_t i = 0; i < 2; ++i) {
        scene.point_lights[i].light.intensity = 60000.0f;
        scene.point_lights[i].light.range = 4.0f;
        scene.point_lights[i].light.color =
            i == 0 ? Color::srgb(1.0f, 0.4f, 0.1f) : Color::srgb(0.2f, 0.5f, 1.0f);
    }
    scene.point_lights[0].position = {1.5f, 1.0f, 1.0f};
    scene.point_lights[1].position = {-2.5f, 0.8f, -2.0f};

    CameraView view;
    view.world_from_view = glm::inverse(
        glm::lookAt(glm::vec3(1.0f, 6.0f, 8.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0, 1, 0)));
    view.camera.hdr = true;
    view.camera.bloom = Bloom{};
    view.camera.ssao = ScreenSpaceAmbientOcclusion{SsaoQuality::Medium, 0.25f};
    view.camera.fog = DistanceFog{};
    view.camera.fog->color = scene.clear_color;
    view.camera.fog->directional_light_color = Color::srgb(1.0f, 0.9f, 0.7f, 0.5f);
    view.camera.fog->falloff = FogLinear{6.0f, 24.0f};

    for (RenderQuality q : {RenderQuality::Low, RenderQuality::Medium}) {
        r.set_quality(q);
        const char* name = q == RenderQuality::Low ? "low" : "medium";
        QualitySettings settings = r.settings();
        // Low and medium light from the G-buffer unless asked otherwise; high as it draws.
        EXPECT_TRUE(settings.deferred_lighting) << name;
        EXPECT_FALSE(quality_settings(RenderQuality::High).deferred_lighting);
        const TextureId target = r.create_render_target({192, 128});
        view.camera.target.texture = target;
        auto draw = [&](bool deferred, const std::string& file) {
            settings.deferred_lighting = deferred;
            r.set_quality_settings(settings);
            auto stats = r.render(scene, view, window()->physical_size());
            EXPECT_TRUE(stats.ok());
            // Opaque lit surfaces in view: the ground, five blocks and balls, the card, the
            // tinted extension block.
            EXPECT_EQ(stats.ok() ? stats.value().deferred_instances : 99u, deferred ? 8u : 0u) << file;
            auto img = r.read_pixels(view.camera.target, window()->physical_size());
            EXPECT_TRUE(img.ok());
            save(img.value(), file);
            return img.value();
        };
        const PixelImage forward = draw(false, std::string("lit_as_drawn_") + name);
        const PixelImage deferred = draw(true, std::string("lit_from_gbuffer_") + name);
        r.remove_texture(target);
        const Difference d = compare(forward, deferred);
        // Fog and shadow offsets are worked out per pixel rather than per corner, which on
        // ground this finely divided comes to rounding.
        EXPECT_LE(d.largest, 3) << name;
        EXPECT_LT(d.mean, 0.5) << name;
    }
    r.set_quality(RenderQuality::High);
}

TEST(FogExponent, OnlyWholeExponentsFromOneToSixtyFourAreRaisedByMultiplying) {
    const std::pair<float, std::uint32_t> cases[] = {
        {20.0f, 20u}, {8.0f, 8u}, {1.0f, 1u},  {64.0f, 64u}, {7.5f, 0u},
        {0.0f, 0u},   {0.5f, 0u}, {65.0f, 0u}, {-8.0f, 0u},  {std::nanf(""), 0u},
    };
    for (const auto& [exponent, whole] : cases)
        EXPECT_EQ(whole_fog_exponent(exponent), whole) << exponent;
}

// The generated power must be x to the nth on the GPU itself, for exponents of one bit and of
// several.
TEST_F(GlTest, TheWholeFogPowerIsThePowerOfItsExponent) {
    constexpr int width = 64;
    gl::Texture texture = gl::make_render_texture(GL_RGBA32F, GL_RGBA, GL_FLOAT, width, 1);
    gl::Framebuffer fb = gl::make_framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, fb.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.get(), 0);
    ASSERT_TRUE(gl::check_framebuffer("power test").ok());
    gl::VertexArray vao = gl::make_vertex_array();
    for (const std::uint32_t n : {1u, 2u, 3u, 8u, 20u, 63u, 64u}) {
        const std::string fragment = whole_power_function(n) + R"(
in vec2 v_uv;
out vec4 out_color;
void main() {
    float x = (floor(gl_FragCoord.x) + 0.5) / 64.0;
    out_color = vec4(fog_sun_power(x), x, 0.0, 1.0);
}
)";
        auto program = gl::build_program("power test", shaders::kFullscreenVertex, fragment);
        ASSERT_TRUE(program.ok()) << program.error();
        glBindFramebuffer(GL_FRAMEBUFFER, fb.get());
        glViewport(0, 0, width, 1);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(program.value().get());
        glBindVertexArray(vao.get());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::vector<float> texels(width * 4);
        glReadPixels(0, 0, width, 1, GL_RGBA, GL_FLOAT, texels.data());
        for (int i = 0; i < width; ++i) {
            const double x = texels[i * 4 + 1];
            const double expected = std::pow(x, static_cast<double>(n));
            EXPECT_NEAR(texels[i * 4], expected, 1e-5 * expected + 1e-30) << "x = " << x << ", n = " << n;
        }
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
