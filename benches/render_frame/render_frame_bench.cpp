// Frame cost of a battlefield-sized scene at 1280 × 720: 2,000 meshes, a sun with two shadow
// cascades, 16 moving point lights and fog, with and without the post-processing chain. The
// meshes are plain cubes (12 triangles each), or a mix of cubes, cylinders and spheres (about
// 47 triangles on average), where software GL's single-threaded triangle setup starts to show.
//
// The headline case is BM_BattleFrame: the mixed shapes under a panning camera with
// post-processing at medium (bloom, grading, ambient occlusion), glowing projectiles and
// see-through markers over them, and a HUD on top. BM_BattlePassShares then leaves out one pass
// at a time and prints what share of that frame each pass costs. Both report wall and CPU
// milliseconds (the CPU time of every thread of the process, which a busy machine disturbs
// less than the wall clock) and the rasteriser threads used; run with LP_NUM_THREADS=2 (and
// taskset) for a small laptop.
//
// RENDER_BENCH_SCREENSHOT=file.png saves a battle frame, to compare builds by eye.
//
// Where hardware counters are missing, count instructions under callgrind:
//   valgrind --tool=callgrind render_frame_bench --benchmark_filter=BM_BattleFrame/
// writes one dump per battle frame for four frames after the warm-up (parts 1 to 4). Add
// --instr-atstart=no to run the warm-up (mostly shader compiling) uninstrumented, several
// times faster: counting starts with the first of those frames.
//
// Run under a display (xvfb-run on machines without one).

#include <dirent.h>
#include <linux/perf_event.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define EW_BENCH_CALLGRIND 1
#endif
#include <glm/gtc/matrix_transform.hpp>

#include <epoxy/gl.h>

#include "../common/raster_threads.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/renderer.hpp"
#include "eng/text/font_library.hpp"
#include "eng/ui/ui_draw_list.hpp"
#include "eng/ui/ui_renderer.hpp"
#include "eng/window/window.hpp"

using namespace eng;

namespace {

struct BenchScene {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    RenderScene mixed;
    RenderScene cubes;
    // The mixed shapes with projectile glows (additive) and markers (blended) added, and the
    // same without them.
    RenderScene battle;
    RenderScene battle_opaque;
    std::size_t first_glow = 0; // where the glows start in battle.meshes
    std::size_t glow_count = 0;
    MeshId glow_mesh;
    MaterialId glow_material;
    CameraView view;
    TextureId target;
    std::unique_ptr<ui::UiRenderer> ui;
    std::unique_ptr<text::FontLibrary> fonts;
    ui::UiDrawList hud;
    GLuint ui_framebuffer = 0;
};

// A HUD of the usual size: a top bar with resource counters, a row of build buttons, a
// minimap frame and a health bar over each of twenty enemies.
ui::UiDrawList make_hud(glm::vec2 screen) {
    ui::UiDrawList list;
    auto quad = [&](float x, float y, float w, float h, float radius, Color c) {
        ui::UiInstance q{};
        const float rect[4] = {0.0f, 0.0f, w, h};
        const float axes[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        const float origin[4] = {x, y, static_cast<float>(ui::QuadKind::Fill), 0.0f};
        const float clip[4] = {0.0f, 0.0f, screen.x, screen.y};
        for (int i = 0; i < 4; ++i) {
            q.rect[i] = rect[i];
            q.axes[i] = axes[i];
            q.origin_kind[i] = origin[i];
            q.clip[i] = clip[i];
            q.radii[i] = radius;
        }
        const auto e = c.to_srgb();
        for (int i = 0; i < 3; ++i)
            q.colors[0][i] = e[i] * c.a; // the UI blends premultiplied colours
        q.colors[0][3] = c.a;
        list.instances.push_back(q);
    };
    quad(0, 0, screen.x, 44, 0, Color::srgb(0.08f, 0.07f, 0.06f, 0.85f));
    for (int i = 0; i < 5; ++i)
        quad(16 + 150.0f * static_cast<float>(i), 8, 130, 28, 6, Color::srgb(0.3f, 0.25f, 0.2f, 0.9f));
    for (int i = 0; i < 8; ++i)
        quad(300 + 86.0f * static_cast<float>(i), screen.y - 92, 76, 76, 10,
             Color::srgb(0.2f, 0.2f, 0.24f, 0.9f));
    quad(screen.x - 236, screen.y - 236, 220, 220, 12, Color::srgb(0.1f, 0.12f, 0.1f, 0.8f));
    for (int i = 0; i < 20; ++i) {
        const float x = 120.0f + 52.0f * static_cast<float>(i), y = 220.0f + 9.0f * static_cast<float>(i % 7);
        quad(x, y, 40, 6, 3, Color::srgb(0.1f, 0.0f, 0.0f, 0.8f));
        quad(x + 1, y + 1, 26, 4, 2, Color::srgb(0.8f, 0.1f, 0.05f, 1.0f));
    }
    list.batches.push_back(
        {0, static_cast<std::uint32_t>(list.instances.size()), ui::kAnyTexture, ui::kNoAtlas});
    return list;
}

using bench::raster_threads;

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

        // Projectiles: small glowing spheres that add their light, 48 in flight.
        b->battle = b->mixed;
        RenderMaterial glow;
        glow.base_color = Color::srgb(1.0f, 0.6f, 0.2f, 0.8f);
        glow.emissive = Color::srgb(4.0f, 1.6f, 0.4f);
        glow.alpha_mode = AlphaMode::Add;
        glow.unlit = true;
        b->glow_mesh = rr.add_mesh(icosphere_mesh(0.25f, 1).value()).value();
        b->glow_material = rr.add_material(glow);
        b->battle_opaque = b->battle;
        // Markers: blended discs over 24 of the towers.
        RenderMaterial marker;
        marker.base_color = Color::srgb(0.3f, 0.6f, 1.0f, 0.35f);
        marker.alpha_mode = AlphaMode::Blend;
        marker.cull_mode = FaceCull::None;
        const MeshId disc = rr.add_mesh(plane_mesh(glm::vec2(2.2f), 1)).value();
        const MaterialId marker_material = rr.add_material(marker);
        for (int i = 0; i < 24; ++i) {
            const glm::mat4& tower = b->mixed.meshes[1 + static_cast<std::size_t>(i) * 83].world_from_local;
            MeshInstance m{disc, marker_material,
                           glm::translate(glm::mat4(1.0f),
                                          glm::vec3(tower[3]) * glm::vec3(1, 0, 1) + glm::vec3(0, 0.05f, 0))};
            m.casts_shadows = false;
            b->battle.meshes.push_back(m);
        }
        b->first_glow = b->battle.meshes.size();
        b->glow_count = 48;
        for (std::size_t i = 0; i < b->glow_count; ++i) {
            MeshInstance m{b->glow_mesh, b->glow_material, glm::mat4(1.0f)};
            m.casts_shadows = false;
            b->battle.meshes.push_back(m);
        }

        auto ui_renderer = ui::UiRenderer::create();
        if (!ui_renderer.ok()) {
            std::fprintf(stderr, "render bench: %s\n", ui_renderer.error().c_str());
            return static_cast<BenchScene*>(nullptr);
        }
        b->ui = std::move(ui_renderer).value();
        b->fonts = std::make_unique<text::FontLibrary>();
        b->hud = make_hud({1280.0f, 720.0f});
        glGenFramebuffers(1, &b->ui_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, b->ui_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rr.gl_texture(b->target),
                               0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        int threads = 0;
        std::printf("llvmpipe rasteriser threads: %s\n", raster_threads(threads).c_str());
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

// Passes a measured battle frame may leave out, to see what each costs.
enum PassOff : unsigned {
    kKeepAll = 0,
    kNoShadows = 1u << 0,
    kNoBlended = 1u << 1, // transparent and additive meshes
    kNoOcclusion = 1u << 2,
    kNoBloomGrading = 1u << 3,
    kNoAntiAliasing = 1u << 4,
    kNoUi = 1u << 5,
};

void configure_battle(Camera& c, unsigned off) {
    configure(c, Post::WithOcclusion);
    if (off & kNoOcclusion)
        c.ssao.reset();
    if (off & kNoBloomGrading) {
        c.bloom.reset();
        c.color_grading = ColorGrading{};
    }
    if (off & kNoAntiAliasing)
        c.fxaa = false;
}

double process_cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double wall_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// One battle frame at time `t`: lights and projectiles move, the camera pans, the HUD goes on
// top. Returns false when the renderer fails.
bool battle_frame(BenchScene& b, float t, unsigned off, const glm::mat4& still_view, FrameStats& stats) {
    RenderScene& scene = (off & kNoBlended) ? b.battle_opaque : b.battle;
    for (std::size_t i = 0; i < scene.point_lights.size(); ++i) {
        const float a = t + static_cast<float>(i) * 0.3926991f;
        scene.point_lights[i].position = {std::cos(a) * 12.0f, 1.2f, std::sin(a * 1.3f) * 9.0f};
    }
    if (!(off & kNoBlended)) {
        for (std::size_t i = 0; i < b.glow_count; ++i) {
            const float a = 2.0f * t + static_cast<float>(i) * 0.1309f;
            const float r = 4.0f + static_cast<float>(i % 12);
            scene.meshes[b.first_glow + i].world_from_local = glm::translate(
                glm::mat4(1.0f), {std::cos(a) * r, 1.6f + 0.3f * std::sin(3.0f * a), std::sin(a) * r});
        }
    }
    scene.sun->light.shadows_enabled = !(off & kNoShadows);
    b.view.world_from_view = glm::translate(glm::mat4(1.0f), {std::sin(t) * 3.0f, 0.0f, 0.0f}) * still_view;
    auto r = b.renderer->render(scene, b.view, b.window->physical_size());
    scene.sun->light.shadows_enabled = true;
    if (!r.ok())
        return false;
    stats = r.value();
    if (!(off & kNoUi)) {
        glBindFramebuffer(GL_FRAMEBUFFER, b.ui_framebuffer);
        b.ui->draw(b.hud, *b.fonts, {1280, 720});
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glEnable(GL_FRAMEBUFFER_SRGB);
    }
    b.renderer->finish();
    return true;
}

struct BattleRun {
    BenchScene* b = nullptr;
    glm::mat4 still_view{1.0f};
    float t = 0.0f;

    explicit BattleRun(BenchScene* scene) : b(scene), still_view(scene->view.world_from_view) {
        b->renderer->set_quality(RenderQuality::Medium);
        configure_battle(b->view.camera, kKeepAll);
        FrameStats stats;
        // Shader variants compile on first use; keep that out of the figures.
        for (unsigned off : {kKeepAll, kNoShadows, kNoBlended, kNoOcclusion, kNoBloomGrading})
            for (int warm = 0; warm < 2; ++warm) {
                configure_battle(b->view.camera, off);
                (void)battle_frame(*b, 0.0f, off, still_view, stats);
            }
        configure_battle(b->view.camera, kKeepAll);
    }
    ~BattleRun() {
        b->view.world_from_view = still_view;
        configure(b->view.camera, Post::None);
    }
    bool frame(unsigned off, FrameStats& stats) {
        t += 0.016f;
        return battle_frame(*b, t, off, still_view, stats);
    }
};

void BM_BattleFrame(benchmark::State& state) {
    BenchScene* b = open_scene();
    if (!b) {
        state.SkipWithError("no GL window");
        return;
    }
    BattleRun run(b);
    FrameStats stats;
    const double cpu0 = process_cpu_ms();
#ifdef EW_BENCH_CALLGRIND
    // Under callgrind, four frames ahead of the timed ones, each counted apart: the first may
    // still build state kept across frames, the far shadow cascade draws every other frame.
    // RENDER_BENCH_LEAVE_OUT=n leaves passes out of these frames as BM_BattlePassShares does
    // (bits of n: 1 shadows, 2 blended, 4 occlusion, 8 bloom and grading, 16 anti-aliasing,
    // 32 UI), which under callgrind would take too long.
    if (RUNNING_ON_VALGRIND) {
        const char* leave_out = std::getenv("RENDER_BENCH_LEAVE_OUT");
        const auto off = static_cast<unsigned>(leave_out ? std::strtoul(leave_out, nullptr, 10) : 0ul);
        configure_battle(b->view.camera, off);
        CALLGRIND_START_INSTRUMENTATION;
        for (int i = 0; i < 4; ++i) {
            CALLGRIND_ZERO_STATS;
            if (!run.frame(off, stats)) {
                state.SkipWithError("render failed");
                return;
            }
            CALLGRIND_DUMP_STATS_AT("battle frame");
        }
        configure_battle(b->view.camera, kKeepAll);
    }
#endif
    for (auto _ : state) {
        if (!run.frame(kKeepAll, stats)) {
            state.SkipWithError("render failed");
            return;
        }
    }
    // RENDER_BENCH_SCREENSHOT=file.png saves one frame at a fixed time, to compare the
    // pictures of two builds. It comes after the timed frames, so they are not disturbed.
    if (const char* path = std::getenv("RENDER_BENCH_SCREENSHOT")) {
        const bool drawn = battle_frame(*b, 1.0f, kKeepAll, run.still_view, stats);
        if (!drawn ||
            !b->renderer->save_screenshot(path, b->view.camera.target, b->window->physical_size()).ok())
            std::fprintf(stderr, "render bench: no screenshot\n");
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    int threads = 0;
    raster_threads(threads);
    state.counters["cpu_ms"] = (process_cpu_ms() - cpu0) / frames;
    state.counters["raster_threads"] = threads;
    state.counters["draws"] = stats.draw_calls;
    state.counters["shadow_draws"] = stats.shadow_draw_calls;
    state.counters["corners"] = static_cast<double>(stats.corners);
    state.counters["shadow_corners"] = static_cast<double>(stats.shadow_corners);
}

// Instructions run in user space by every thread of the process: a count that other programs
// on the machine barely move, unlike time. Counters are opened per thread, after the
// rasteriser threads exist; where the kernel refuses them the count stays 0.
class InstructionCount {
public:
    InstructionCount() {
        DIR* dir = opendir("/proc/self/task");
        if (!dir)
            return;
        while (dirent* e = readdir(dir)) {
            const int tid = std::atoi(e->d_name);
            if (tid <= 0)
                continue;
            perf_event_attr attr{};
            attr.size = sizeof(attr);
            attr.type = PERF_TYPE_HARDWARE;
            attr.config = PERF_COUNT_HW_INSTRUCTIONS;
            attr.exclude_kernel = 1;
            attr.exclude_hv = 1;
            const long fd = syscall(SYS_perf_event_open, &attr, tid, -1, -1, 0);
            if (fd >= 0)
                fds_.push_back(static_cast<int>(fd));
        }
        closedir(dir);
    }
    ~InstructionCount() {
        for (int fd : fds_)
            close(fd);
    }
    InstructionCount(const InstructionCount&) = delete;
    InstructionCount& operator=(const InstructionCount&) = delete;

    double millions() const {
        std::uint64_t total = 0;
        for (int fd : fds_) {
            std::uint64_t v = 0;
            if (read(fd, &v, sizeof(v)) == sizeof(v))
                total += v;
        }
        return static_cast<double>(total) * 1e-6;
    }

private:
    std::vector<int> fds_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Leaves out one pass at a time, in interleaved rounds so a change in the machine's load
// falls on every variant alike, and takes medians. Opaque drawing cannot be left out (every
// later pass reads it): its share is what the others leave of the frame, with the frame's
// fixed costs (culling, uploads, the composite that tonemaps and scales up).
void BM_BattlePassShares(benchmark::State& state) {
    BenchScene* b = open_scene();
    if (!b) {
        state.SkipWithError("no GL window");
        return;
    }
    struct Variant {
        const char* name;
        unsigned off;
        std::vector<double> wall, cpu, instructions;
    };
    std::vector<Variant> variants = {{"whole frame", kKeepAll, {}, {}, {}},
                                     {"shadow cascades", kNoShadows, {}, {}, {}},
                                     {"transparent and additive", kNoBlended, {}, {}, {}},
                                     {"ambient occlusion", kNoOcclusion, {}, {}, {}},
                                     {"bloom and grading", kNoBloomGrading, {}, {}, {}},
                                     {"anti-aliasing", kNoAntiAliasing, {}, {}, {}},
                                     {"UI", kNoUi, {}, {}, {}}};
    BattleRun run(b);
    const InstructionCount counter;
    const int rounds = static_cast<int>(state.range(0)), frames_per_round = 4;
    FrameStats stats;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            for (Variant& v : variants) {
                configure_battle(b->view.camera, v.off);
                (void)run.frame(v.off, stats); // the first frame after a switch redraws kept state
                for (int i = 0; i < frames_per_round; ++i) {
                    const double w0 = wall_ms(), c0 = process_cpu_ms(), i0 = counter.millions();
                    if (!run.frame(v.off, stats)) {
                        state.SkipWithError("render failed");
                        return;
                    }
                    v.wall.push_back(wall_ms() - w0);
                    v.cpu.push_back(process_cpu_ms() - c0);
                    v.instructions.push_back(counter.millions() - i0);
                }
            }
        }
    }
    configure_battle(b->view.camera, kKeepAll);
    const double full_wall = median(variants[0].wall), full_cpu = median(variants[0].cpu);
    const double full_ins = median(variants[0].instructions);
    int threads = 0;
    const std::string thread_note = raster_threads(threads);
    std::printf("\nBattle frame, medians of %d rounds; llvmpipe rasteriser threads: %s\n", rounds,
                thread_note.c_str());
    // Shares are given by instructions where the counters work (steady on a busy machine),
    // else by CPU time.
    const bool by_count = full_ins > 0.0;
    std::printf("  %-26s %9s %9s %9s %8s\n", "pass", "wall ms", "cpu ms", "M instr", "share");
    std::printf("  %-26s %9.2f %9.2f %9.1f\n", variants[0].name, full_wall, full_cpu, full_ins);
    double rest_wall = full_wall, rest_cpu = full_cpu, rest_ins = full_ins;
    auto share = [&](double c, double n) { return 100.0 * (by_count ? n / full_ins : c / full_cpu); };
    for (std::size_t i = 1; i < variants.size(); ++i) {
        const double w = full_wall - median(variants[i].wall);
        const double c = full_cpu - median(variants[i].cpu);
        const double n = full_ins - median(variants[i].instructions);
        rest_wall -= w;
        rest_cpu -= c;
        rest_ins -= n;
        std::printf("  %-26s %9.2f %9.2f %9.1f %7.1f%%\n", variants[i].name, w, c, n, share(c, n));
        std::string key = variants[i].name;
        std::replace(key.begin(), key.end(), ' ', '_');
        state.counters["share%_" + key] = share(c, n);
    }
    std::printf("  %-26s %9.2f %9.2f %9.1f %7.1f%%\n\n", "opaque and the rest", rest_wall, rest_cpu, rest_ins,
                share(rest_cpu, rest_ins));
    state.counters["share%_opaque_and_rest"] = share(rest_cpu, rest_ins);
    state.counters["M_instructions"] = full_ins;
    state.counters["frame_ms"] = full_wall;
    state.counters["cpu_ms"] = full_cpu;
    state.counters["raster_threads"] = threads;
}

} // namespace

// The headline case first: a battle as the player sees it.
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
// Argument: rounds of every variant.
BENCHMARK(BM_BattlePassShares)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
