// 12,000 live effect particles (both lists full: 6,000 additive glows and 6,000 blended smoke
// puffs, a share of them lying on the ground), updated and drawn at 1280 x 720 on software GL at
// medium quality with bloom. Prints milliseconds per frame for the update (the tick, on this
// thread alone), for building the two effect meshes, and for the whole effects draw: the frame
// with the particles less the same frame without them. An effect layer with nothing to show is
// not drawn at all, so the difference holds the half-size smoke layer's own fixed work too. The
// CPU times beside them (this thread, and all threads with the renderer's) move far less than
// wall time when other work shares the machine.
//
//   vfx_bench [frames]     (default 120; run under a display, e.g. xvfb-run)
//
// Targets: update under 2 ms on one core; the whole effects draw under 8 ms on 8 cores.
// VFX_BENCH_SCREENSHOT=file.png saves the last frame to look at.
//
// On a busy machine even CPU times wander by a third; instruction counts do not. With the
// renderer's work on this thread (LP_NUM_THREADS=0) and two frames, a run under
// `valgrind --tool=callgrind` takes a few minutes; the inclusive counts of frame_with_effects
// and frame_without_effects over their two calls each are two frames' instructions. Each GL
// call's work is counted where the renderer waits for it: the scene's opaque pixels under the
// depth copy into the smoke layer, the smoke layer's pixels under the lay-over's draw (it reads
// the layer), the additive glows' pixels under the first bloom pass.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "eng/app/app.hpp"
#include "eng/app/system_timings.hpp"
#include "eng/ecs.hpp"
#include "eng/render/image.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/pass_timings.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/transform/global_transform.hpp"
#include "eng/window/window_plugin.hpp"
#include "save/save_data.hpp"
#include "state/camera_shake.hpp"
#include "visuals/vfx/sprite_batch.hpp"
#include "visuals/vfx/vfx_state.hpp"
#include "visuals/vfx/vfx_systems.hpp"
#include "visuals/vfx/vfx_tick.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;
constexpr glm::vec3 kEye{0.0f, 11.0f, 13.5f};
constexpr glm::vec3 kLookAt{0.0f, 0.0f, 0.3f};

eng::Camera3d bench_camera() {
    eng::Camera3d cam;
    cam.camera.projection.fov_y = 0.75f;
    cam.camera.bloom = eng::Bloom{};
    return cam;
}

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of this thread or of the whole process (the renderer's threads included): on a
// loaded machine it moves far less than wall time, so it shows what a change saves.
double cpu_ms(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// Fills both lists to their cap with long-lived particles over a 20 x 12 board, at the sizes the
// presets give them: sparks and motes in the air (a fifth of them lying flat on the ground) and
// smoke puffs rising slowly. Every puff overlaps many others: the draw is bound by the blended
// fill, which software GL pays for pixel by pixel.
void fill(ew::Vfx& vfx) {
    for (std::size_t i = 0; i < ew::vfx_list_cap; ++i) {
        const float u = vfx.unit();
        const float v = vfx.unit();
        ew::VfxParticle glow;
        glow.ramp = {{3.0f, 1.8f, 0.6f, 1.0f}, {2.0f, 0.8f, 0.2f, 0.8f}, {1.0f, 0.3f, 0.1f, 0.0f}, 0.4f};
        glow.pos = {20.0f * u - 10.0f, 0.3f + 2.0f * vfx.unit(), 12.0f * v - 6.0f};
        glow.vel = vfx.unit_vector() * 0.5f;
        glow.drag = 0.2f;
        glow.life = 1e6f;
        glow.size = 0.05f + 0.1f * vfx.unit(); // spark and mote sizes of the presets
        glow.size_end = glow.size;
        glow.sprite = static_cast<std::uint8_t>(i % 14);
        glow.mode = static_cast<std::uint8_t>(i % 5 == 0   ? ew::SpriteMode::Ground
                                              : i % 5 == 1 ? ew::SpriteMode::Stretched
                                                           : ew::SpriteMode::Billboard);
        if (glow.mode == static_cast<std::uint8_t>(ew::SpriteMode::Ground))
            glow.pos.y = 0.2f;
        vfx.glow.push_back(glow);
        ew::VfxParticle smoke = glow;
        smoke.ramp = {{0.3f, 0.3f, 0.3f, 0.5f}, {0.4f, 0.4f, 0.4f, 0.3f}, {0.5f, 0.5f, 0.5f, 0.0f}, 0.3f};
        smoke.pos.y = 0.4f + 2.0f * vfx.unit();
        smoke.accel = {0.0f, 0.1f, 0.0f};
        smoke.size = 0.3f + 0.2f * vfx.unit(); // a smoke puff's start size
        smoke.size_end = smoke.size;
        smoke.mode = static_cast<std::uint8_t>(ew::SpriteMode::Billboard);
        smoke.sprite = 4;
        vfx.smoke.push_back(smoke);
    }
}

// The timed frames (after the warm-up ones, which compile shaders), one function for each load:
// under callgrind each one's inclusive count over its calls is the instructions of a frame, and
// the two differ by what the effects cost.
[[gnu::noipa]] void frame_without_effects(eng::App& app) {
    app.update();
}
[[gnu::noipa]] void frame_with_effects(eng::App& app) {
    app.update();
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;

    // The update alone.
    {
        ew::Vfx vfx;
        fill(vfx);
        float trauma = 0.0f;
        for (int i = 0; i < 10; ++i)
            ew::tick_vfx_state(vfx, 1.0f / 60.0f, false, trauma);
        const auto start = Clock::now();
        for (int i = 0; i < frames; ++i)
            ew::tick_vfx_state(vfx, 1.0f / 60.0f, false, trauma);
        std::printf("particles %zu, update %.3f ms/frame (target: under 2 ms on one core)\n",
                    vfx.glow.size() + vfx.smoke.size(), ms_since(start) / frames);
        ew::EffectBatches batches;
        const glm::mat4 world_from_view = glm::inverse(glm::lookAt(kEye, kLookAt, glm::vec3(0, 1, 0)));
        const eng::GlobalTransform view{world_from_view};
        const auto seen = ew::effect_view(bench_camera().camera, world_from_view, glm::vec2(kWidth, kHeight));
        const auto built = Clock::now();
        for (int i = 0; i < frames; ++i)
            ew::build_effect_batches(batches, vfx, view.right(), view.up(), kEye, ew::GroundHeight{}, &*seen);
        std::printf("mesh build %.3f ms/frame (glow %zu points, %zu quad corners; smoke %zu points, %zu quad "
                    "corners)\n",
                    ms_since(built) / frames, batches.glow_points.positions.size(),
                    batches.glow.positions.size(), batches.smoke_points.positions.size(),
                    batches.smoke.positions.size());
    }

    eng::App app;
    eng::WindowPlugin window;
    window.primary.width = 64;
    window.primary.height = 64;
    window.primary.visible = false;
    app.add_plugins(eng::CorePlugins{}, window, eng::RenderPlugin{});
    if (!app.world().has_resource<eng::RenderDevice>()) {
        std::fprintf(stderr, "no GL renderer\n");
        return 1;
    }
    eng::World& w = app.world();
    if (auto* settings = w.get_resource<eng::RenderSettings>())
        settings->quality = eng::RenderQuality::Medium;
    w.insert_resource(eng::TimeSource::manual(eng::Duration(16'666'667)));
    w.insert_resource(ew::GameSettings{});
    ew::add_vfx_asset_setup(app);
    ew::add_vfx_tick(app);
    ew::add_vfx_frame_systems(app);
    const eng::Handle<eng::Image> target = w.resource<eng::Assets<eng::Image>>().add(
        eng::Image{kWidth, kHeight, eng::ImageFormat::Rgba8Srgb, {}, {}});
    w.spawn(bench_camera(), eng::RenderToImage{target},
            eng::Transform::from_matrix(glm::inverse(glm::lookAt(kEye, kLookAt, glm::vec3(0, 1, 0)))));
    w.insert_resource(eng::ClearColor{eng::Color::srgb(0.1f, 0.11f, 0.14f)});
    w.insert_resource(eng::AmbientLight{eng::Color::white(), 300.0f});
    eng::StandardMaterial ground;
    ground.base_color = eng::Color::srgb(0.2f, 0.24f, 0.16f);
    w.spawn(eng::Mesh3d{w.resource<eng::Assets<eng::Mesh>>().add(eng::plane_mesh(glm::vec2(20.0f, 12.0f)))},
            eng::MeshMaterial3d{w.resource<eng::Assets<eng::StandardMaterial>>().add(ground)},
            eng::Transform::from_xyz(0.0f, 0.15f, 0.0f));

    // The mean, the median and the fastest frame: on a shared machine the fastest is the one
    // least delayed by other work, and the median leaves out the frames another program held
    // up, so differences between them are the steadier figures.
    struct Timing {
        double mean = 0.0;
        double fastest = 0.0;
        double median = 0.0;
        double main_cpu = 0.0; // ms per frame
        double all_cpu = 0.0;
    };
    const auto run = [&](const char* label, void (*frame_of)(eng::App&)) {
        for (int i = 0; i < 10; ++i)
            app.update();
        Timing t{0.0, 1e9};
        std::vector<double> each(static_cast<std::size_t>(frames));
        const double main_start = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
        const double all_start = cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
        const auto start = Clock::now();
        for (double& ms : each) {
            const auto frame = Clock::now();
            frame_of(app);
            ms = ms_since(frame);
        }
        t.mean = ms_since(start) / frames;
        t.fastest = *std::min_element(each.begin(), each.end());
        std::nth_element(each.begin(), each.begin() + frames / 2, each.end());
        t.median = each[static_cast<std::size_t>(frames / 2)];
        t.main_cpu = (cpu_ms(CLOCK_THREAD_CPUTIME_ID) - main_start) / frames;
        t.all_cpu = (cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - all_start) / frames;
        std::printf(
            "%s: %.3f ms/frame (median %.3f, fastest %.3f; CPU: this thread %.3f, all threads %.3f)\n", label,
            t.mean, t.median, t.fastest, t.main_cpu, t.all_cpu);
        return t;
    };
    // Where a frame goes: the renderer waits after each pass to time it, so these frames are
    // slower than the timed ones; the difference between the two profiles is what the effects
    // cost in each pass, and the draw system is the CPU side of building and handing over the
    // two meshes.
    const int profiled = std::min(frames, 20);
    const auto profile = [&](const char* label) {
        w.insert_resource(eng::RenderPassTimings{});
        w.insert_resource(eng::SystemTimings{});
        for (int i = 0; i < profiled; ++i)
            app.update();
        const auto& passes = w.resource<const eng::RenderPassTimings>();
        std::printf("  %s, ms/frame: gather and sync %.2f", label, passes.gather_ms / profiled);
        for (std::size_t p = 0; p < eng::kRenderPassCount; ++p)
            std::printf(", %s %.2f", eng::render_pass_name(static_cast<eng::RenderPass>(p)),
                        passes.total_ms[p] / profiled);
        for (const auto& e : w.resource<const eng::SystemTimings>().entries)
            if (e.system == "draw_vfx")
                std::printf(", draw_vfx system %.2f", e.total_ms / profiled);
        std::printf("\n");
        w.remove_resource<eng::RenderPassTimings>();
        w.remove_resource<eng::SystemTimings>();
    };
    app.update();
    const Timing empty = run("frame without effects", frame_without_effects);
    profile("without effects");
    fill(w.resource<ew::Vfx>());
    const Timing full = run("frame with 12,000 particles", frame_with_effects);
    profile("with 12,000 particles");
    std::printf("whole effects draw %.3f ms/frame (median frames %.3f, fastest frames %.3f) at %ux%u medium "
                "(target: under 8 "
                "ms on 8 cores)\n",
                full.mean - empty.mean, full.median - empty.median, full.fastest - empty.fastest, kWidth,
                kHeight);
    std::printf("effects CPU time %.3f ms/frame on this thread, %.3f ms/frame on all threads\n",
                full.main_cpu - empty.main_cpu, full.all_cpu - empty.all_cpu);
    if (const char* file = std::getenv("VFX_BENCH_SCREENSHOT")) {
        const auto pixels = w.resource<const eng::RenderDevice>().read_image(target);
        if (pixels.ok())
            (void)eng::write_png(file, pixels.value().width, pixels.value().height, pixels.value().rgba);
    }
    w.remove_resource<eng::RenderDevice>();
    return 0;
}
