// The whole app frame of a full battle: the largest shipped level with its full environment,
// 40 towers and 300 enemies placed, the camera at its start pose (the board's framing once the
// level intro has flown in), 1280 × 720 at medium quality,
// the UI included. Prints the mean and the slowest milliseconds per frame and the peak resident
// memory, the rasteriser threads, and the share of each pass (shadows, opaque, effects, post,
// UI).
//
//   battle_frame_bench [frames]     (default 200; run under a display, e.g. xvfb-run)
//
// BATTLE_BENCH_SCREENSHOT=file.png saves the last measured frame's scene, to compare builds by
// eye. BATTLE_BENCH_CORNERS=1 prints where the frame's triangle corners come from;
// BATTLE_BENCH_FULL_DETAIL=1 draws every mesh at full detail, to weigh the lighter levels under
// the same load; BATTLE_BENCH_ENEMIES=n places n enemies instead of 300, to weigh the crowd;
// BATTLE_BENCH_HIDE and BATTLE_BENCH_NO_SHADOW take one owner's meshes out of the picture or out
// of the shadows (see subsystem_switches.hpp); BATTLE_BENCH_DEFERRED=1 or 0 lights opaque surfaces
// from the G-buffer or as they are drawn, whatever medium chooses, to weigh the two;
// BATTLE_BENCH_FIXED_STEP=1 advances the game by a fixed step a frame however long the frame
// took (1/60 s in the measured frames, none while the ground bakes), so two builds draw the same
// frames and their pictures and corner counts compare; only the few looks that run on the real
// clock or their own random source differ from run to run.
//
// Targets: under 33 ms a frame and under 600 MB resident. Software GL compiles less when its
// shader cache on disk already holds the programs, and the peak comes out lower by up to 30 MB:
// MESA_SHADER_CACHE_DISABLE=true makes runs comparable.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

#include "../common/raster_threads.hpp"
#include "battle/main_camera.hpp"
#include "battle/scene_view.hpp"
#include "corner_census.hpp"
#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/app/system_timings.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/query.hpp"
#include "eng/render/image.hpp"
#include "eng/render/mesh.hpp"
#include "eng/render/mesh_detail.hpp"
#include "eng/render/pass_timings.hpp"
#include "eng/render/render_components.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/time/time.hpp"
#include "shell/app_assembly.hpp"
#include "startup/startup_data.hpp"
#include "state/battle_resources.hpp"
#include "state/cinematics.hpp"
#include "state/game_state.hpp"
#include "subsystem_switches.hpp"
#include "ui/level_start.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of every thread of the process (the rasteriser's threads included, and less
// disturbed than the wall clock when the machine is shared) or of this thread alone.
double cpu_ms(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::uint64_t largest_level(const ew::sim::GameConfig& config) {
    std::uint64_t best = 0;
    std::uint64_t cells = 0;
    for (std::uint64_t i = 0; i < config.levels.size(); ++i) {
        const auto& map = config.levels[i].map;
        if (map.grid_width * map.grid_depth > cells) {
            cells = map.grid_width * map.grid_depth;
            best = i;
        }
    }
    return best;
}

// 40 towers on free cells spread over the board, then 300 enemies (or BATTLE_BENCH_ENEMIES)
// spread along the paths.
void fill_battle(ew::sim::Sim& battle) {
    battle.gold = 1'000'000'000;
    battle.lives = 1'000'000'000;
    const auto& grid = battle.grid;
    int built = 0;
    for (std::uint64_t step = 0; built < 40 && step < grid.width * grid.depth * 4; ++step) {
        const std::uint64_t n = (step * 7919u) % (grid.width * grid.depth);
        const ew::sim::Cell cell{n % grid.width, n / grid.width};
        const auto r = battle.apply_command({ew::sim::SimCommand::Build{
            static_cast<std::uint64_t>(built) % battle.config->towers.size(), cell}});
        if (r.kind == ew::sim::CommandResult::Kind::DoneWithId)
            ++built;
    }
    const std::size_t paths = std::max<std::size_t>(grid.paths.size(), 1);
    const char* asked = std::getenv("BATTLE_BENCH_ENEMIES");
    const int enemies = asked ? std::max(0, std::atoi(asked)) : 300;
    for (int i = 0; i < enemies; ++i)
        battle.spawn_enemy(static_cast<std::uint64_t>(i) % battle.config->enemies.size(), 0,
                           static_cast<std::uint64_t>(i) % paths,
                           0.5f + 0.1f * static_cast<float>(i / paths));
    for (auto& e : battle.enemies) {
        e.health *= 1000.0f;
        e.max_health = e.health;
    }
    std::printf("towers %zu, enemies %zu\n", battle.towers.size(), battle.enemies.size());
}

// Takes every lighter level away just before the frame is drawn.
void draw_full_detail(eng::World& world) {
    std::vector<eng::Entity> with_levels;
    world.query<eng::Entity, eng::With<eng::MeshDetailLevels>>().each(
        [&](eng::Entity e) { with_levels.push_back(e); });
    for (const eng::Entity e : with_levels)
        world.remove<eng::MeshDetailLevels>(e);
}

// The census reads every drawn mesh's corners and bounds: the renderer must leave them in the
// store.
void keep_mesh_data(eng::World& world) {
    auto& meshes = world.resource<eng::Assets<eng::Mesh>>();
    std::vector<eng::Handle<eng::Mesh>> dropped;
    for (const auto& [id, mesh] : meshes)
        if (!mesh.keep_data_after_upload)
            dropped.push_back(eng::Handle<eng::Mesh>{id});
    for (const auto h : dropped)
        meshes.get_mut_silently(h)->keep_data_after_upload = true;
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "battle_frame_bench";
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);

    ew::StartupData data;
    auto config = ew::load_game_config(EW_SOURCE_DIR "/config.json");
    if (!config.ok()) {
        std::fprintf(stderr, "%s\n", config.error().c_str());
        return 1;
    }
    data.config = config.value();
    data.first = ew::build_first_battle(data.config, data.save).value();
    data.save.settings.high_graphics = false; // medium quality
    eng::App app;
    eng::WindowSettings window;
    window.width = 1280;
    window.height = 720;
    ew::add_default_facilities(app, ew::FacilityOptions{window, EW_SOURCE_DIR "/assets", true});
    if (!app.world().has_resource<eng::RenderDevice>()) {
        std::fprintf(stderr, "no GL renderer\n");
        return 1;
    }
    if (auto* settings = app.world().get_resource<eng::RenderSettings>())
        settings->quality = eng::RenderQuality::Medium;
    if (const char* deferred = std::getenv("BATTLE_BENCH_DEFERRED")) {
        // The app sets the quality again only when it changes, so these settings stay.
        eng::Renderer& renderer = *app.world().resource<eng::RenderDevice>().renderer;
        renderer.set_quality(eng::RenderQuality::Medium);
        eng::QualitySettings settings = renderer.settings();
        settings.deferred_lighting = std::string(deferred) != "0";
        renderer.set_quality_settings(settings);
    }
    const auto shipped = data.config;
    ew::assemble_game(app, std::move(data));
    if (std::getenv("BATTLE_BENCH_CORNERS"))
        app.add_systems(eng::Last, keep_mesh_data).before(eng::RenderSet{});
    if (std::getenv("BATTLE_BENCH_FULL_DETAIL"))
        app.add_systems(eng::Last, draw_full_detail).before(eng::RenderSet{});
    if (bench::subsystem_switches_set())
        app.add_systems(eng::Last, bench::apply_subsystem_switches).before(eng::RenderSet{});
    const bool fixed_step = std::getenv("BATTLE_BENCH_FIXED_STEP") != nullptr;
    const auto step = [&](std::chrono::microseconds delta) {
        if (fixed_step)
            app.world().insert_resource(eng::TimeSource::manual(delta));
    };
    // The ground bakes on other threads for as many frames as it takes: no time passes in them,
    // so what the game does until the intro starts is the same in every run.
    step(std::chrono::microseconds(0));
    app.update();

    const std::uint64_t level = largest_level(*shipped);
    ew::start_level(app.world(), level);
    app.world().resource<eng::NextState<ew::GameState>>().set(ew::GameState::Gameplay);
    app.update();
    for (int i = 0; i < 6000 && app.world().has_resource<ew::EnvironmentBuild>(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app.update();
    }
    step(std::chrono::microseconds(50000));
    // The level intro flies the camera in on real time: the frames are measured from the board's
    // own framing, where it settles, so every run draws the same picture.
    for (int i = 0; i < 6000; ++i) {
        const auto* cinematics = app.world().get_resource<const ew::Cinematics>();
        if (cinematics == nullptr || (!cinematics->camera_path && !cinematics->intro_requested))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app.update();
    }
    step(std::chrono::microseconds(16667));
    fill_battle(app.world().resource<ew::SimResource>());
    for (int i = 0; i < 30; ++i)
        app.update(); // the new towers and enemies get their entities; shaders warm up
    if (std::getenv("BATTLE_BENCH_CORNERS"))
        bench::print_corner_census(app.world());

    app.world().insert_resource(eng::SystemTimings{});
    double total = 0.0;
    double slowest = 0.0;
    const double cpu_start = cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
    const double main_start = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
    // One frame's counts say little: the kept shadow layers are redrawn now and then.
    double corners = 0.0;
    double shadow_corners = 0.0;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        app.update();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        slowest = std::max(slowest, ms);
        if (const auto* stats = app.world().get_resource<const eng::RenderStats>()) {
            corners += static_cast<double>(stats->corners);
            shadow_corners += static_cast<double>(stats->shadow_corners);
        }
    }
    const double all_cpu = cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - cpu_start;
    // The game, the GL calls and software GL's vertex work and triangle setup run here; the
    // rasteriser threads shade the pixels. What this thread does not spend, it waits.
    const double main_cpu = cpu_ms(CLOCK_THREAD_CPUTIME_ID) - main_start;
    if (const char* shot = std::getenv("BATTLE_BENCH_SCREENSHOT")) {
        eng::Handle<eng::Image> image;
        app.world().query<const ew::SceneView>().each([&](const ew::SceneView& v) { image = v.image; });
        const auto pixels = app.world().resource<const eng::RenderDevice>().read_image(image);
        if (!pixels.ok() ||
            !eng::write_png(shot, pixels.value().width, pixels.value().height, pixels.value().rgba).ok())
            std::fprintf(stderr, "no screenshot written to %s\n", shot);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    int threads = 0;
    std::printf("llvmpipe rasteriser threads: %s\n", bench::raster_threads(threads).c_str());
    std::printf("level %llu (%s), %d frames at 1280x720 medium\n", static_cast<unsigned long long>(level),
                shipped->levels[level].map.theme.c_str(), frames);
    std::printf("mean %.2f ms/frame, slowest %.2f ms, %.2f ms CPU/frame (all threads), %.2f on this thread\n",
                total / frames, slowest, all_cpu / frames, main_cpu / frames);
    std::printf("enemies left %zu\n", app.world().resource<const ew::SimResource>().enemies.size());
    if (const auto* stats = app.world().get_resource<const eng::RenderStats>())
        std::printf("last frame: %u draw calls, %u shadow draw calls, %u instances, %llu corners drawn, "
                    "%llu shadow corners drawn\n",
                    stats->draw_calls, stats->shadow_draw_calls, stats->instances,
                    static_cast<unsigned long long>(stats->corners),
                    static_cast<unsigned long long>(stats->shadow_corners));
    std::printf("mean per frame: %.0f corners drawn, %.0f shadow corners drawn\n", corners / frames,
                shadow_corners / frames);
    std::printf("peak resident %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    {
        const eng::Renderer& renderer = *app.world().resource<const eng::RenderDevice>().renderer;
        std::printf("deferred lighting %s, %zu main-pass programs\n",
                    renderer.settings().deferred_lighting ? "on" : "off", renderer.program_count());
    }
    {
        const struct mallinfo2 heap = mallinfo2();
        std::printf("heap now: %.1f MB in use, %.1f MB free in the arenas, %.1f MB in large blocks\n",
                    static_cast<double>(heap.uordblks) / 1048576.0,
                    static_cast<double>(heap.fordblks) / 1048576.0,
                    static_cast<double>(heap.hblkhd) / 1048576.0);
    }
    // Where the frame goes: the costliest systems, in milliseconds per frame.
    const auto costs = app.world().resource<const eng::SystemTimings>().by_cost();
    std::printf("costliest systems (ms/frame, share of the frame):\n");
    for (std::size_t i = 0; i < std::min<std::size_t>(costs.size(), 12); ++i)
        std::printf("  %7.2f  %5.1f %%  %s / %s\n", costs[i].total_ms / frames,
                    100.0 * costs[i].total_ms / total, costs[i].schedule.c_str(), costs[i].system.c_str());

    // The render passes timed apart: the renderer waits after each, so these frames are slower
    // than the ones above; the shares are what matters.
    const int profiled = std::min(frames, 20);
    app.world().insert_resource(eng::RenderPassTimings{});
    app.world().insert_resource(eng::SystemTimings{});
    double profiled_total = 0.0;
    for (int i = 0; i < profiled; ++i) {
        const auto start = Clock::now();
        app.update();
        profiled_total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    const auto& passes = app.world().resource<const eng::RenderPassTimings>();
    std::printf("passes over %d frames (waiting after each pass: %.2f ms/frame):\n", profiled,
                profiled_total / profiled);
    auto share = [&](const char* name, double ms) {
        std::printf("  %7.2f ms  %5.1f %%  %s\n", ms / profiled, 100.0 * ms / profiled_total, name);
    };
    share("gather scene and sync assets", passes.gather_ms);
    for (std::size_t p = 0; p < eng::kRenderPassCount; ++p)
        share(eng::render_pass_name(static_cast<eng::RenderPass>(p)), passes.total_ms[p]);
    double ui = 0.0;
    double other = 0.0;
    for (const auto& e : app.world().resource<const eng::SystemTimings>().entries) {
        if (e.system == "draw_ui")
            ui += e.total_ms;
        else if (e.system != "render_world")
            other += e.total_ms;
    }
    share("UI", ui);
    share("every other system (present, game)", other);
    auto pass = [&](eng::RenderPass p) { return passes.total_ms[static_cast<std::size_t>(p)]; };
    const double post = pass(eng::RenderPass::AmbientOcclusion) + pass(eng::RenderPass::Bloom) +
                        pass(eng::RenderPass::Composite);
    std::printf("by kind: shadows %.1f %%, opaque %.1f %%, effects %.1f %%, post %.1f %%, UI %.1f %%\n",
                100.0 * pass(eng::RenderPass::Shadows) / profiled_total,
                100.0 * pass(eng::RenderPass::Opaque) / profiled_total,
                100.0 * pass(eng::RenderPass::Effects) / profiled_total, 100.0 * post / profiled_total,
                100.0 * ui / profiled_total);
    app.world().remove_resource<eng::RenderDevice>();
    return 0;
}
