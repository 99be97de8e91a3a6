/*
 * Builds the battle grid from a map and answers position and distance questions about it. from_map
 * stamps cell kinds in layers, then turns every waypoint list into world points and running
 * lengths. The path queries read those two arrays by the same index, so they must stay in step.
 * Towers do not alter the cell kinds: is_buildable looks at occupied and temp_blocked separately.
 */
#include "ew/sim/grid/grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ew::sim {

namespace {

// Fills the whole rectangle spanned by the two cells, so a straight pair gives a line one cell
// wide, while (1,1) to (3,2) marks six cells.
void mark_segment(Grid& grid, Cell a, Cell b) {
    std::uint64_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    std::uint64_t y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // Only the part of the rectangle that lies inside the grid is marked.
    if (x0 >= grid.width || y0 >= grid.depth)
        return;
    // The early return has ruled out a width or depth of zero, so subtracting 1 cannot wrap
    // around.
    x1 = std::min(x1, grid.width - 1);
    y1 = std::min(y1, grid.depth - 1);
    for (std::uint64_t x = x0; x <= x1; ++x)
        for (std::uint64_t y = y0; y <= y1; ++y)
            grid.kinds[x][y] = CellKind::Path;
}

void mark_if_inside(Grid& grid, Cell cell, CellKind kind) {
    if (grid.contains(cell))
        grid.kinds[cell.x][cell.y] = kind;
}

} // namespace

Grid Grid::from_map(const MapConfig& map) {
    Grid grid;
    grid.width = map.grid_width;
    grid.depth = map.grid_depth;
    grid.cell_size = map.cell_size;

    std::vector<const std::vector<Cell>*> waypoint_lists;
    // The main waypoints go in first. main_path and main_lengths are later taken from the front,
    // which also exists when there are no extra paths.
    waypoint_lists.push_back(&map.waypoints);
    for (const auto& extra : map.extra_paths)
        waypoint_lists.push_back(&extra);

    // The outer index is x and the inner one y, and lookups must keep that order.
    grid.kinds.assign(grid.width, std::vector<CellKind>(grid.depth, CellKind::Free));
    for (Cell cell : map.blocked)
        mark_if_inside(grid, cell, CellKind::Blocked);
    // Every path's rectangles are drawn before any spawn or gate mark.
    for (const auto* waypoints : waypoint_lists)
        for (std::size_t i = 1; i < waypoints->size(); ++i)
            mark_segment(grid, (*waypoints)[i - 1], (*waypoints)[i]);
    for (const auto* waypoints : waypoint_lists) {
        if (waypoints->empty())
            continue;
        mark_if_inside(grid, waypoints->front(), CellKind::Spawn);
        // The gate is written after the spawn, so a list with one waypoint ends up as a gate.
        mark_if_inside(grid, waypoints->back(), CellKind::Gate);
    }

    for (const auto* waypoints : waypoint_lists) {
        std::vector<Vec2> points;
        // Entry i is the distance walked to reach point i: legs of 2 and 3 give 0, 2, 5. The
        // leading zero is there even for an empty list, which lets path_length call back() on it.
        std::vector<float> lengths{0.0f};
        points.reserve(waypoints->size());
        for (Cell cell : *waypoints) {
            Vec2 p = grid.cell_center(cell);
            if (!points.empty()) {
                Vec2 q = points.back();
                float dx = p.x - q.x, dz = p.z - q.z;
                lengths.push_back(lengths.back() + std::sqrt(dx * dx + dz * dz));
            }
            points.push_back(p);
        }
        grid.paths.push_back(std::move(points));
        grid.path_lengths.push_back(std::move(lengths));
    }
    grid.main_path = grid.paths.front();
    grid.main_lengths = grid.path_lengths.front();
    grid.shrines.insert(map.shrines.begin(), map.shrines.end());
    return grid;
}

// Centres the grid on the world origin. With width 4 and cell size 2, column 0 lies at 0 - 4 + 1 =
// -3 and column 3 at 6 - 4 + 1 = 3.
Vec2 Grid::cell_center(Cell cell) const {
    float c = cell_size;
    float x = static_cast<float>(cell.x) * c - static_cast<float>(width) * c * 0.5f + c * 0.5f;
    float z = static_cast<float>(cell.y) * c - static_cast<float>(depth) * c * 0.5f + c * 0.5f;
    return {x, z};
}

bool Grid::is_buildable(Cell cell) const {
    return contains(cell) && kind(cell) == CellKind::Free && !occupied.contains(cell) &&
           !temp_blocked.contains(cell);
}

PathPoint Grid::point_at_distance(std::uint64_t path, float distance) const {
    PathPoint result;
    if (paths.empty())
        return result;
    // An index past the end falls back to the last path, whereas path_length answers 0 for it.
    path = std::min<std::uint64_t>(path, paths.size() - 1);
    const auto& p = paths[path];
    const auto& c = path_lengths[path];
    std::size_t n = p.size();
    if (n == 0)
        return result;
    if (n == 1) {
        result.position = p[0];
        result.next_point = 1;
        return result;
    }
    float total = c.back();
    float d = std::clamp(distance, 0.0f, total);
    // At least two points remain here, so n - 2 cannot wrap. The last segment stands if no
    // comparison below succeeds, as with a NaN distance.
    std::size_t g = n - 2;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A distance exactly on a waypoint belongs to the segment that ends there. With lengths 0,
        // 2, 5, a distance of 2 gives g = 0 and t = 1, while 3 gives g = 1 and t = 1/3.
        if (d <= c[i + 1]) {
            g = i;
            break;
        }
    }
    Vec2 a = p[g], b = p[g + 1];
    // The lower bound avoids dividing by zero when two waypoints coincide.
    float t = (d - c[g]) / std::max(c[g + 1] - c[g], 1e-6f);
    float ex = b.x - a.x, ez = b.z - a.z;
    result.position = {a.x + t * ex, a.z + t * ez};
    float len = std::sqrt(ex * ex + ez * ez);
    // A segment without length has no heading, so the result keeps its default direction.
    if (len != 0.0f) {
        Vec2 dir{ex / len, ez / len};
        if (std::isfinite(dir.x) && std::isfinite(dir.z))
            result.direction = dir;
    }
    result.next_point = g + 1;
    return result;
}

NearestPathPoint Grid::nearest_path_point(Vec2 p) const {
    float best = std::numeric_limits<float>::max();
    NearestPathPoint result;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto& pts = paths[i];
        const auto& lengths = path_lengths[i];
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            Vec2 a = pts[k], b = pts[k + 1];
            float ex = b.x - a.x, ez = b.z - a.z;
            float len_sq = ex * ex + ez * ez;
            // Projects p onto the segment as a fraction, which the clamp holds between its ends.
            // From (0,0) to (4,0) with p at (1,3), w = 4/16 = 0.25, so q is (1,0), one unit along.
            float w = ((p.x - a.x) * ex + (p.z - a.z) * ez) / std::max(len_sq, 1e-6f);
            w = std::clamp(w, 0.0f, 1.0f);
            Vec2 q{a.x + w * ex, a.z + w * ez};
            float dist_sq = distance_squared(q, p);
            // The strict comparison lets the earlier path or segment win a tie.
            if (dist_sq < best) {
                best = dist_sq;
                result = {i, lengths[k] + w * std::sqrt(len_sq), q};
            }
        }
    }
    return result;
}

std::vector<Cell> Grid::free_cells() const {
    std::vector<Cell> cells;
    for (std::uint64_t x = 0; x < width; ++x)
        for (std::uint64_t y = 0; y < depth; ++y)
            if (kinds[x][y] == CellKind::Free)
                cells.push_back({x, y});
    return cells;
}

float Grid::path_length(std::uint64_t path) const {
    if (path >= path_lengths.size())
        return 0.0f;
    return path_lengths[path].back();
}

} // namespace ew::sim
