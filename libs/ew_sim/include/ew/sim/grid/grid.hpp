#pragma once
// The battlefield of one level: cell kinds, the paths enemies walk, and the cell sets that decide
// where towers may stand. World positions are centred on the origin.

#include <cstdint>
#include <set>
#include <vector>

#include "ew/sim/config/cell.hpp"
#include "ew/sim/config/level_config.hpp"
#include "ew/sim/grid/vec2.hpp"

namespace ew::sim {

enum class CellKind : std::uint8_t {
    Free = 0,
    Path = 1,
    Spawn = 2,
    Gate = 3,
    Blocked = 4,
};

// A sample of a path: where it is, which way it runs there, and the index of the point ahead.
struct PathPoint {
    Vec2 position;
    Vec2 direction{1.0f, 0.0f};
    std::uint64_t next_point = 0;
    friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

struct NearestPathPoint {
    std::uint64_t path = 0;
    float distance = 0.0f; // along that path
    Vec2 point;
    friend bool operator==(const NearestPathPoint&, const NearestPathPoint&) = default;
};

struct Grid {
    std::uint64_t width = 0;
    std::uint64_t depth = 0;
    float cell_size = 0.0f;
    std::vector<std::vector<CellKind>> kinds;     // kinds[x][y]
    std::vector<std::vector<Vec2>> paths;         // main path first, then the extra paths
    std::vector<std::vector<float>> path_lengths; // cumulative, first entry 0; never empty
    std::vector<Vec2> main_path;
    std::vector<float> main_lengths;
    std::set<Cell> occupied;
    std::set<Cell> shrines;
    std::set<Cell> temp_blocked;

    static Grid from_map(const MapConfig& map);

    Vec2 cell_center(Cell cell) const;
    bool is_buildable(Cell cell) const;
    bool contains(Cell cell) const { return cell.x < width && cell.y < depth; }
    CellKind kind(Cell cell) const { return kinds[cell.x][cell.y]; }

    PathPoint point_at_distance(std::uint64_t path, float distance) const;
    NearestPathPoint nearest_path_point(Vec2 point) const;

    // Free cells, x ascending and, within one x, y ascending.
    std::vector<Cell> free_cells() const;

    // Total length of a path; 0 for a path of fewer than two points or an index past the last path.
    float path_length(std::uint64_t path) const;

    friend bool operator==(const Grid&, const Grid&) = default;
};

} // namespace ew::sim
