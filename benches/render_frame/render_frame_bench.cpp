// Frame cost of a battlefield-sized scene at 1280 × 720: 2,000 meshes, a sun with two shadow
// cascades, 16 moving point lights and fog, with and without the post-processing chain. The
// meshes are plain cubes (12 triangles each), or a mix of cubes, cylinders and spheres (about
// 47 triangles on average), where software GL's single-threaded triangle setup starts to show.
// Run under a display (xvfb-run on machines without one).

#include <cmath>
#include <cstdio>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "eng/render/primitives.hpp"
#include "eng/render/renderer.hpp"
#include "eng/window/window.hpp"

using namespace eng;

namespace {

struct BenchScene {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    RenderScene mixed;
    RenderScene cubes;
    CameraView view;
    TextureId target;
};

BenchScene* open_scene() {
    static BenchScene* scene = [] {
        auto* b = new BenchScene();
        WindowSettings ws;
        ws.title = "render bench";
        ws.width = 320;
        ws.height = 180;
        ws.visible = false;
        ws.present_mode = PresentMode::AutoNoVsync;
        auto w = Window::open(ws);
        if (!w.ok()) {
            std::fprintf(stderr, "render bench: %s\n", w.error().c_str());
            return static_cast<BenchScene*>(nullptr);
        }
        b->window = std::move(w).value();
        auto r = Renderer::create(RenderQuality::Medium);
        if (!r.ok()) {
            std::fprintf(stderr, "render bench: %s\n", r.error().c_str());
            return static_cast<BenchScene*>(nullptr);
        }
        b->renderer = std::move(r).value();
        std::printf("GL: %s\n", b->renderer->device_description().c_str());
        Renderer& rr = *b->renderer;
        b->target = rr.create_render_target({1280, 720});

        const MeshId meshes[3] = {rr.add_mesh(cuboid_mesh(glm::vec3(0.8f))).value(),
                                  rr.add_mesh(cylinder_mesh(0.35f, 1.0f, 12)).value(),
                                  rr.add_mesh(icosphere_mesh(0.45f, 1).value()).value()};
        MaterialId materials[8];
        for (int i = 0; i < 8; ++i) {
            RenderMaterial m;
            m.base_color = Color::srgb(0.35f + 0.08f * static_cast<float>(i), 0.5f,
                                       0.6f - 0.05f * static_cast<float>(i));
            m.perceptual_roughness = 0.4f + 0.07f * static_cast<float>(i);
            materials[i] = rr.add_material(m);
        }
        RenderMaterial ground;
        ground.base_color = Color::srgb(0.35f, 0.45f, 0.3f);
        ground.perceptual_roughness = 0.95f;
        const MeshInstance board{rr.add_mesh(plane_mesh(glm::vec2(90.0f), 8)).value(),
                                 rr.add_material(ground), glm::mat4(1.0f)};
        b->mixed.meshes.push_back(board);
        b->cubes.meshes.push_back(board);
        // 50 × 40 grid over the board, a little jitter so the batches are not too regular.
        for (int i = 0; i < 2000; ++i) {
            const int gx = i % 50, gz = i / 50;
            const float x = (static_cast<float>(gx) - 24.5f) * 1.1f;
            const float z = (static_cast<float>(gz) - 19.5f) * 1.1f;
            const float h = 0.5f + 0.3f * std::sin(static_cast<float>(i) * 1.7f);
            glm::mat4 m = glm::translate(glm::mat4(1.0f), {x, h, z});
            m = glm::rotate(m, static_cast<float>(i) * 0.37f, {0, 1, 0});
            b->mixed.meshes.push_back({meshes[i % 3], materials[i % 8], m});
            b->cubes.meshes.push_back({meshes[0], materials[i % 8], m});
        }
        PlacedDirectionalLight sun;
        sun.light.illuminance = 12000.0f;
        sun.light.shadows_enabled = true;
        sun.light.color = Color::srgb(0.98f, 0.95f, 0.9f);
        sun.world_from_local = glm::rotate(glm::rotate(glm::mat4(1.0f), -1.1f, {1, 0, 0}), 0.6f, {0, 1, 0});
        b->mixed.sun = sun;
        b->mixed.ambient.brightness = 240.0f;
        b->mixed.point_lights.resize(16);
        for (PlacedPointLight& l : b->mixed.point_lights) {
            l.light.intensity = 40000.0f;
            l.light.range = 4.0f;
            l.light.color = Color::srgb(1.0f, 0.5f, 0.2f);
        }
        b->mixed.clear_color = Color::srgb(0.55f, 0.7f, 0.85f);
        b->cubes.sun = b->mixed.sun;
        b->cubes.ambient = b->mixed.ambient;
        b->cubes.point_lights = b->mixed.point_lights;
        b->cubes.clear_color = b->mixed.clear_color;
        b->view.world_from_view = glm::inverse(
            glm::lookAt(glm::vec3(0.0f, 21.933153f, 17.40508f), glm::vec3(0.0f), glm::vec3(0, 1, 0)));
        b->view.camera.target.texture = b->target;
        b->view.camera.fog = DistanceFog{};
        b->view.camera.fog->color = b->mixed.clear_color;
        b->view.camera.fog->directional_light_color = Color::srgb(0.98f, 0.95f, 0.9f, 0.25f);
        b->view.camera.fog->directional_light_exponent = 20.0f;
        b->view.camera.fog->falloff = FogLinear{30.0f, 80.0f};
        return b;
    }();
    return scene;
}

enum class Post { None, Standard, WithOcclusion };

void configure(Camera& c, Post post) {
    c.hdr = post != Post::None;
    c.bloom.reset();
    c.ssao.reset();
    c.fxaa = false;
    if (post == Post::None)
        return;
    c.bloom = Bloom{};
    c.fxaa = true;
    ColorGrading& g = c.color_grading;
    g.shadows = {0.9f, 1.0f, 1.0f, 1.0f, -0.01f};
    g.midtones = {1.1f, 1.08f, 1.0f, 1.0f, 0.0f};
    g.highlights = {1.0f, 1.0f, 1.0f, 1.03f, 0.0f};
    if (post == Post::WithOcclusion)
        c.ssao = ScreenSpaceAmbientOcclusion{SsaoQuality::Medium, 0.25f};
}

void BM_RenderFrame(benchmark::State& state) {
    BenchScene* b = open_scene();
    if (!b) {
        state.SkipWithError("no GL window");
        return;
    }
    const auto post = static_cast<Post>(state.range(0));
    b->renderer->set_quality(static_cast<RenderQuality>(state.range(1)));
    configure(b->view.camera, post);
    RenderScene& scene = state.range(2) == 0 ? b->cubes : b->mixed;
    const bool panning = state.range(3) != 0;
    const glm::mat4 still_view = b->view.world_from_view;
    float t = 0.0f;
    FrameStats stats;
    // Shader variants compile on first use; keep that out of the figures.
    for (int warm = 0; warm < 3; ++warm) {
        (void)b->renderer->render(scene, b->view, b->window->physical_size());
        b->renderer->finish();
    }
    for (auto _ : state) {
        // The point lights move every frame, as projectile lights do.
        for (std::size_t i = 0; i < scene.point_lights.size(); ++i) {
            const float a = t + static_cast<float>(i) * 0.3926991f;
            scene.point_lights[i].position = {std::cos(a) * 12.0f, 1.2f, std::sin(a * 1.3f) * 9.0f};
        }
        t += 0.016f;
        // A panning camera moves the shadow cascades every frame, so nothing is kept.
        if (panning)
            b->view.world_from_view =
                glm::translate(glm::mat4(1.0f), {std::sin(t) * 3.0f, 0.0f, 0.0f}) * still_view;
        auto r = b->renderer->render(scene, b->view, b->window->physical_size());
        if (!r.ok()) {
            state.SkipWithError(r.error().c_str());
            return;
        }
        stats = r.value();
        b->renderer->finish(); // software GL draws when the commands are flushed; count that work
    }
    b->view.world_from_view = still_view;
    state.counters["draws"] = stats.draw_calls;
    state.counters["shadow_draws"] = stats.shadow_draw_calls;
}

} // namespace

// Arguments: post-processing (0 none, 1 bloom + grading + tonemapping + FXAA where the quality
// has it, 2 the same with ambient occlusion), quality (0 low, 1 medium, 2 high), shapes
// (0 cubes, 1 mixed), camera (0 still, 1 panning).
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"post", "quality", "shapes", "camera"})
    ->Args({0, 1, 0, 0})
    ->Args({1, 1, 0, 0})
    ->Args({1, 1, 0, 1})
    ->Args({0, 1, 1, 0})
    ->Args({1, 1, 1, 0})
    ->Args({1, 1, 1, 1})
    ->Args({2, 1, 1, 0})
    ->Args({1, 0, 1, 0})
    ->Args({2, 2, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

BENCHMARK_MAIN();
