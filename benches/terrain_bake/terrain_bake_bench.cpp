// The surface-map bake of the largest shipped level (the most texels) on 1, 2, 4 and 8 worker
// threads: prints the time of each in milliseconds and the speed-up over one thread, and fails
// if any thread count bakes other bytes than one thread.
// Usage: terrain_bake_bench [--phases] [config.json]
// --phases also prints where each bake's wall time went: the serial stretches of the bake thread
// and, for each parallel pass, how long each worker ran, waited for a core or sat idle.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "ew/sim/config/load_config.hpp"
#include "ew/terrain/surface_maps.hpp"
#include "thread_time_probe.hpp"

namespace {

using namespace ew::terrain;

struct Level {
    std::string name;
    std::string theme;
    TerrainShape shape;
    std::uint64_t texels = 0;
};

Level largest_level(const ew::sim::GameConfig& config) {
    Level best;
    for (const auto& level : config.levels) {
        const ThemePalette palette = theme_palette(level.map.theme);
        auto shape =
            TerrainShape::from_grid(terrain_grid(ew::sim::Grid::from_map(level.map)), palette.liquid_kind);
        if (!shape.ok())
            continue;
        const SurfaceMapGeometry g = surface_map_geometry(shape.value());
        const std::uint64_t texels = std::uint64_t(g.width) * g.rows;
        if (texels > best.texels)
            best = Level{level.name, level.map.theme, std::move(shape).value(), texels};
    }
    return best;
}

bool same_bytes(const SurfaceMaps& a, const SurfaceMaps& b) {
    return a.color_map.mips.bytes == b.color_map.mips.bytes &&
           a.normal_map.mips.bytes == b.normal_map.mips.bytes &&
           a.glow_map.has_value() == b.glow_map.has_value() &&
           (!a.glow_map || a.glow_map->mips.bytes == b.glow_map->mips.bytes);
}

} // namespace

int main(int argc, char** argv) {
    bool phases = false;
    std::string path = std::string(EW_SOURCE_DIR) + "/config.json";
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--phases")
            phases = true;
        else
            path = argv[i];
    }
    auto config = ew::sim::load_config(path);
    if (!config.ok()) {
        std::fprintf(stderr, "terrain_bake: cannot read %s\n", path.c_str());
        return 1;
    }
    const Level level = largest_level(config.value());
    const SurfaceMapGeometry g = surface_map_geometry(level.shape);
    const ThemePalette palette = theme_palette(level.theme);
    std::printf("level \"%s\" (%s): %u x %u texels\n", level.name.c_str(), level.theme.c_str(), g.width,
                g.rows);
    double single_ms = 0.0, single_own_cores_ms = 0.0;
    SurfaceMaps single;
    for (std::uint32_t threads : {1u, 2u, 4u, 8u}) {
        std::atomic<std::uint32_t> progress{0};
        std::atomic<bool> cancel{false};
        const std::clock_t cpu_start = std::clock();
        std::optional<bench::ThreadTimeProbe> probe;
        if (phases)
            probe.emplace(progress);
        const auto start = std::chrono::steady_clock::now();
        auto maps = bake_surface_maps(level.shape, palette, level.theme, {progress, cancel}, threads);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const auto samples = probe ? probe->finish() : std::vector<bench::ProbeSample>{};
        const double cpu_ms = 1000.0 * double(std::clock() - cpu_start) / CLOCKS_PER_SEC;
        if (!maps.ok()) {
            std::fprintf(stderr, "terrain_bake: %s\n", maps.error().message.c_str());
            return 1;
        }
        if (threads == 1) {
            single_ms = ms;
            single = std::move(maps).value();
        } else if (!same_bytes(single, maps.value())) {
            std::fprintf(stderr, "terrain_bake: %u threads baked other bytes than one\n", threads);
            return 1;
        }
        const double speedup = single_ms / ms;
        // CPU time over wall time shows how many cores the bake really got: on a busy machine
        // the speed-up is bounded by it rather than by the bake.
        std::printf("threads %u: %8.1f ms  speed-up %.2f (target %.1f)  cpu %8.1f ms, %.2f cores busy\n",
                    threads, ms, speedup, 0.8 * threads, cpu_ms, cpu_ms / ms);
        if (probe) {
            const double own_cores_ms = bench::print_phases(samples, probe->bake_thread());
            if (threads == 1)
                single_own_cores_ms = own_cores_ms;
            std::printf("    with a core per thread: %8.1f ms, speed-up %.2f\n", own_cores_ms,
                        single_own_cores_ms / own_cores_ms);
        }
    }
    return 0;
}
