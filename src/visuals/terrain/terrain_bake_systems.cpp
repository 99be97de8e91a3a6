/*
 * Turns a request for a level's environment into ground in the world without holding up the frame.
 * One system takes up requests, builds the shape from the board and submits the bake to a task
 * pool; the other polls the task, copies its progress into the loading state and spawns the
 * terrain and landmarks on success. They share the build resource, which holds the task until its
 * result is taken, and they run chained in that order, so a bake can be polled in the frame that
 * started it.
 */
#include "visuals/terrain/terrain_bake_systems.hpp"

#include <algorithm>

#include "battle/map_layout.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/world.hpp"
#include "ew/terrain/theme_palette.hpp"
#include "state/battle_resources.hpp"
#include "visuals/landmarks/build_landmarks.hpp"
#include "visuals/terrain/terrain_material.hpp"

namespace ew {

namespace {

// The config resource comes first and the battle's own config stands in for it. The pointer is
// borrowed from whichever resource supplied it.
const sim::GameConfig* game_config(const eng::World& world) {
    if (const auto* c = world.get_resource<const ConfigResource>(); c != nullptr && c->config)
        return c->config.get();
    if (const auto* battle = world.get_resource<const SimResource>(); battle != nullptr && battle->config)
        return battle->config.get();
    return nullptr;
}

// A reader set in the world wins over the asset folder. With neither, the result is a reader that
// finds nothing, so the caller gets something callable in each case.
PixelReader texture_reader(const eng::World& world) {
    if (const auto* source = world.get_resource<const TerrainTextureSource>();
        source != nullptr && source->read)
        return source->read;
    if (const auto* server = world.get_resource<const eng::AssetServer>())
        return texture_file_reader(server->folder());
    return [](const std::string&, bool) { return std::optional<RgbaPixels>{}; };
}

// Returned by value, so a task can keep its own log without reaching into the world.
eng::Log world_log(const eng::World& world) {
    if (const auto* log = world.get_resource<const eng::Log>())
        return *log;
    return eng::Log{};
}

eng::TaskPool& bake_pool(eng::World& world) {
    auto& pool = world.init_resource<TerrainBakePool>();
    // The pool is made for the first bake and reused by later ones.
    if (!pool.pool)
        pool.pool = std::make_shared<eng::TaskPool>(2);
    return *pool.pool;
}

void fail_loading(eng::World& world, std::uint64_t level, std::string why) {
    // Logged before the text is moved into the loading state; the other way round the log would
    // get a moved-from string.
    log_error(world, "terrain of level " + std::to_string(level) + ": " + why);
    world.insert_resource(LevelLoading{level, 0.0f, false, std::move(why)});
}

} // namespace

std::uint64_t clamp_level_request(std::uint64_t level, std::size_t level_count) {
    // An empty list returns early because level_count - 1 would wrap round to the largest value.
    // Otherwise a request for level 9 of 5 gives 4.
    if (level_count == 0)
        return 0;
    return std::min<std::uint64_t>(level, level_count - 1);
}

terrain::TerrainGrid terrain_grid_of(const MapGrid& board) {
    terrain::TerrainGrid g;
    g.width = board.width;
    g.depth = board.depth;
    g.cell_size = board.cell_size;
    g.kinds = board.cells;
    for (const auto& path : board.paths) {
        std::vector<terrain::Point3> points;
        for (const glm::vec3& p : path)
            points.push_back({p.x, p.y, p.z});
        g.paths.push_back(std::move(points));
    }
    return g;
}

void start_terrain_bake(eng::World& world) {
    // Requests are copied out first, so that no entity is despawned while the query is still
    // walking over them.
    std::vector<std::pair<eng::Entity, std::uint64_t>> requests;
    world.query<eng::Entity, const PendingEnvironment>().each(
        [&](eng::Entity e, const PendingEnvironment& p) { requests.emplace_back(e, p.level); });
    for (const auto& [entity, requested] : requests) {
        // The request is used up even when there is no board to build from, so it is not tried
        // again next frame.
        world.despawn(entity);
        const auto* board = world.get_resource<const MapGrid>();
        if (board == nullptr || board->width == 0)
            continue;
        const sim::GameConfig* config = game_config(world);
        const std::uint64_t level = clamp_level_request(requested, config ? config->levels.size() : 0);
        const std::string theme =
            config && level < config->levels.size() ? config->levels[level].map.theme : std::string();
        const terrain::ThemePalette palette = terrain::theme_palette(theme);
        auto shape = terrain::TerrainShape::from_grid(terrain_grid_of(*board), palette.liquid_kind);
        if (!shape.ok()) {
            // Drops a bake still held from an earlier request, so its ground cannot be spawned
            // after this failure.
            world.remove_resource<EnvironmentBuild>();
            fail_loading(world, level, shape.error().message);
            continue;
        }
        // Owned jointly by the task and the build resource, so the counter outlives a build that
        // is replaced while its task is still running.
        auto progress = std::make_shared<std::atomic<std::uint32_t>>(0);
        // The task gets its own copies of the shape, theme, reader and log and never touches the
        // world. The shape must be copied here because the original is moved into the build
        // resource below.
        auto task = bake_pool(world).submit([shape = shape.value(), theme, progress,
                                             read = texture_reader(world),
                                             log = world_log(world)](const std::atomic<bool>& cancel) {
            const terrain::ThemePalette palette = terrain::theme_palette(theme);
            return bake_terrain(shape, palette, theme, terrain::BakeControl{*progress, cancel}, read, log);
        });
        // Replacing the resource drops the earlier handle, which only raises its cancel flag.
        world.insert_resource(
            EnvironmentBuild{std::move(shape).value(), std::move(task), progress, level, theme});
        world.insert_resource(LevelLoading{level, 0.02f, true, std::nullopt});
    }
}

void finish_terrain_bake(eng::World& world) {
    release_stale_terrain(world);
    auto* build = world.get_resource<EnvironmentBuild>();
    if (build == nullptr)
        return;
    // The floor matches the 0.02 set at the start, so the figure does not drop when polling
    // begins: a counter of 10 still shows 0.02, and 450 shows 0.45.
    if (auto* loading = world.get_resource<LevelLoading>())
        loading->progress = std::max(0.02f, static_cast<float>(build->progress->load()) / 1000.0f);
    const eng::TaskStatus status = build->task.status();
    if (status == eng::TaskStatus::Pending)
        return;
    // Level, theme, result and failure text are all taken out before the resource is removed,
    // since removing it ends the life of the build they are read from.
    const std::uint64_t level = build->level;
    const std::string theme = build->theme;
    std::optional<TerrainBakeResult> result = build->task.take();
    const std::string failure = build->task.failure();
    world.remove_resource<EnvironmentBuild>();
    // No result means the task ended without returning; its failure text is shown if it left one.
    // A bake that returned an error of its own is handled next.
    if (!result) {
        fail_loading(world, level, failure.empty() ? "the terrain bake was cancelled" : failure);
        return;
    }
    if (!result->ok()) {
        fail_loading(world, level, result->error().message);
        return;
    }
    spawn_terrain(world, std::move(*result).value(), terrain::theme_palette(theme));
    visuals::landmarks::build_level_landmarks(world);
    // Loading is marked done last, after the terrain and landmark calls have returned.
    world.insert_resource(LevelLoading{level, 1.0f, false, std::nullopt});
}

void add_terrain_bake(eng::App& app) {
    app.world().init_resource<LevelLoading>();
    app.add_systems(eng::Update, ENG_SYSTEM(start_terrain_bake), ENG_SYSTEM(finish_terrain_bake)).chain();
}

} // namespace ew
