#pragma once
// The level's ground baked in the background. A level's environment request starts one bake on
// the engine's task pool; the frame loop only ever polls it. A newer request replaces the bake
// in flight, whose task is asked to stop and is never waited for, so the last request wins.
// The loading state the loading screen reads lives in LevelLoading, failures included.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "eng/tasks/task_pool.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "state/level_loading.hpp"
#include "visuals/terrain/terrain_bake.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

using TerrainBakeResult = Result<TerrainBake, terrain::BakeError>;

// The bake in flight; replaced as a whole by a newer request.
struct EnvironmentBuild {
    terrain::TerrainShape shape;
    eng::TaskHandle<TerrainBakeResult> task;
    std::shared_ptr<std::atomic<std::uint32_t>> progress; // per mille
    std::uint64_t level = 0;
    std::string theme;
};

// The level and theme of the ground standing now; inserted with a copy of its TerrainShape
// when the ground is spawned, for the systems that place things on it.
struct GroundLevel {
    std::uint64_t level = 0;
    std::string theme;
};

// The background workers the bakes run on.
struct TerrainBakePool {
    std::shared_ptr<eng::TaskPool> pool;
};

// Where the bakes and the prop textures read their files from (tests hand in their own reader).
struct TerrainTextureSource {
    PixelReader read;
};

// The world's TerrainTextureSource, else the asset folder's "textures", else a reader that finds
// nothing.
PixelReader texture_reader(const eng::World& world);

// The level index a request bakes: the last level for an index beyond the list.
std::uint64_t clamp_level_request(std::uint64_t level, std::size_t level_count);

// The board as the terrain sees it.
terrain::TerrainGrid terrain_grid_of(const struct MapGrid& board);

// Consumes every PendingEnvironment; each with a laid-out board starts a bake.
void start_terrain_bake(eng::World& world);
// Shows the bake's progress, and once it is done spawns the ground and the level's landmarks or
// records the failure.
void finish_terrain_bake(eng::World& world);

// LevelLoading, the pool and the two systems above (chained), plus the release of a cleared
// level's ground.
void add_terrain_bake(eng::App& app);

} // namespace ew
