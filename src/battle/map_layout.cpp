/*
 * Copies the simulation's grid into the MapGrid resource and spawns an entity asking for the
 * level's environment. init_map_layout passes the running battle's level and grid to
 * build_map_layout.
 */
#include "battle/map_layout.hpp"

#include <algorithm>

namespace ew {

namespace {

// Flat points gain the board's height as y: (2, 5) becomes (2, board_height, 5), in the same
// order.
std::vector<glm::vec3> lifted(const std::vector<sim::Vec2>& points) {
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (const sim::Vec2& p : points)
        out.emplace_back(p.x, board_height, p.z);
    return out;
}

} // namespace

void build_map_layout(eng::Commands& commands, std::uint64_t level, const sim::Grid& grid,
                      MapGrid& map_grid) {
    // Filled from empty and moved over the old grid at the end, so no cells, paths or shrines of
    // an earlier level are left behind.
    MapGrid next;
    next.cells.reserve(grid.kinds.size());
    for (const auto& column : grid.kinds) {
        std::vector<std::uint8_t>& out = next.cells.emplace_back();
        out.reserve(column.size());
        for (sim::CellKind kind : column)
            out.push_back(static_cast<std::uint8_t>(kind));
    }
    next.path = lifted(grid.main_path);
    next.paths.reserve(grid.paths.size());
    for (const auto& p : grid.paths)
        next.paths.push_back(lifted(p));
    // The shrine set is ordered already; the sort keeps the list's order a promise of its own.
    next.shrines.assign(grid.shrines.begin(), grid.shrines.end());
    std::sort(next.shrines.begin(), next.shrines.end());
    next.width = grid.width;
    next.depth = grid.depth;
    next.cell_size = grid.cell_size;
    map_grid = std::move(next);
    commands.spawn(PendingEnvironment{level}, MapTile{});
}

void init_map_layout(eng::Commands& commands, eng::Res<SimResource> battle, eng::ResMut<MapGrid> map_grid) {
    build_map_layout(commands, battle->level, battle->grid, *map_grid);
}

} // namespace ew
