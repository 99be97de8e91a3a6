#pragma once
// A level's board as the ground sees it, and the ground surface over it: flat at 0.3 on the
// board, a shallow groove along the roads, basins or chasms in blocked cells of liquid themes,
// and noisy hills outside the board that end in a cliff at the rim. Immutable once built and
// safe to query from any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "ew/core/result.hpp"
#include "ew/sim/grid/grid.hpp"

namespace ew::terrain {

struct Point3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend bool operator==(const Point3&, const Point3&) = default;
};

// The laid-out map the shape is built from: cell kinds by column then row (0 free, 1 path,
// 2 spawn, 3 gate, 4 blocked) and the path polylines at their waypoint-cell centres, main path
// first.
struct TerrainGrid {
    std::uint64_t width = 0;
    std::uint64_t depth = 0;
    float cell_size = 0.0f;
    std::vector<std::vector<std::uint8_t>> kinds;
    std::vector<std::vector<Point3>> paths;
};

// The battle's grid as the terrain needs it; path points stand at the board's height 0.3.
TerrainGrid terrain_grid(const sim::Grid& grid);

enum class ShapeErrorKind {
    BadCellSize,    // zero, negative or not finite
    GridTooLarge,   // more cells than a level can ever hold
    ShortCellTable, // fewer columns or rows in the kind table than width and depth
};

struct ShapeError {
    ShapeErrorKind kind;
    std::string message;
};

// Largest board accepted, in cells: far above any level, far below an impossible allocation.
inline constexpr std::uint64_t kMaxShapeSide = 4096;

// Blocked cells of liquid themes sink by up to this much at full pool depth, by liquid kind.
inline constexpr float kLiquidDepth[3] = {0.0f, 0.55f, 9.0f};

struct TerrainShape {
    std::vector<std::uint8_t> path_mask;    // column-major (c × depth + r); 1 on road cells
    std::vector<std::uint8_t> blocked_mask; // column-major; 1 on blocked cells
    // Per cell, column-major like the masks: bit 3 × (dc + 1) + (dr + 1) set for each of the
    // eight neighbours (c + dc, r + dr) off the road, cells off the board counting as off it.
    // Made with the masks, so a road depth reads one entry instead of nine mask cells.
    std::vector<std::uint16_t> path_outside;
    std::vector<std::uint16_t> blocked_outside; // the same for the blocked cells
    std::vector<Point3> anchor_points;          // both ends of every path, in path order
    std::uint32_t width = 0;                    // cells along x
    std::uint32_t depth = 0;                    // cells along z
    float cell_size = 1.0f;
    float half_width = 0.0f;
    float half_depth = 0.0f;
    std::uint8_t liquid = 0; // a LiquidKind

    // Refuses a cell size that is not a positive finite number, a board over kMaxShapeSide
    // cells on a side and a kind table shorter than the board, with a message saying which.
    static Result<TerrainShape, ShapeError> from_grid(const TerrainGrid& grid, std::uint8_t liquid);

    // Ground height at a world point; defined everywhere, also far off the board.
    float height(float x, float z) const;
    // How far inside a road a point lies, 0 to 1.5 cells; grid coordinates.
    float road_depth(float gx, float gz) const;
    // How far into a liquid basin a point lies, 0 dry to 1 full depth; world coordinates.
    float pool_depth(float x, float z) const;
};

// Distance of a world point from the board's rectangle; 0 on the board.
float board_distance(const TerrainShape& shape, float x, float z);

// The unscaled hills a distance `out` off the board, flattened near the road ends: noise
// ramped up over the first 4.95 units, none within 2 units of a road end, full 6 units away.
// The height field and the baked rock take their own share of it.
float flattened_hills(const TerrainShape& shape, float x, float z, float out);

// Centres of the blocked cells at the board's height, column by column.
std::vector<Point3> blocked_cell_centres(const TerrainShape& shape);

} // namespace ew::terrain
