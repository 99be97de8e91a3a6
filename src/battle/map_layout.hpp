#pragma once
// The engine side's copy of the level's board, and the request that asks the environment to
// build the level's scene.

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/ecs/commands.hpp"
#include "eng/ecs/system_param.hpp"
#include "ew/sim/config/cell.hpp"
#include "ew/sim/grid/grid.hpp"
#include "state/battle_resources.hpp"

namespace ew {

// Height of the path points and of the plane the pointer is matched against.
inline constexpr float board_height = 0.3f;

// The board of the current level, replaced as a whole on every build. The board is centred on
// the origin: cell (x, y) has its centre at (x·c − width·c/2 + c/2, y·c − depth·c/2 + c/2) in
// world x and z. A width of 0 means there is no board yet.
struct MapGrid {
    std::vector<std::vector<std::uint8_t>>
        cells;                   // cell kinds, [x][y]: 0 free, 1 path, 2 spawn, 3 gate, 4 blocked
    std::vector<glm::vec3> path; // the main path at board height, in path order
    std::vector<std::vector<glm::vec3>> paths; // every path, the main one first
    std::vector<sim::Cell> shrines;            // ascending by x, then y
    std::uint64_t width = 0;                   // cells along world x
    std::uint64_t depth = 0;                   // cells along world z
    float cell_size = 0.0f;
};

// Marks every entity that belongs to the current level.
struct MapTile {};

// Asks the environment builder for a level's terrain and scenery; spawned with MapTile.
struct PendingEnvironment {
    std::uint64_t level = 0;
};

// Fills `map_grid` from the battle's grid (nothing of the old contents stays) and spawns one
// environment request for `level`.
void build_map_layout(eng::Commands& commands, std::uint64_t level, const sim::Grid& grid, MapGrid& map_grid);

// Start-up: the first level's board.
void init_map_layout(eng::Commands& commands, eng::Res<SimResource> battle, eng::ResMut<MapGrid> map_grid);

} // namespace ew
