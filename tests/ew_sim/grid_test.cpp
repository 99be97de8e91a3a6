/*
 * Checks how a map description becomes a grid of marked cells and how positions along its paths
 * are looked up. Each test builds a MapConfig through map_of, passes it to Grid::from_map and
 * compares cell kinds, path points or lengths with values worked out by hand. The grid is centred
 * on the world origin, so a cell centre lies at (index - (count - 1) / 2) * cell size on each
 * axis. Distances are measured along the path from its first waypoint.
 */
#include <gtest/gtest.h>

#include "ew/sim/grid/grid.hpp"
#include "fixtures.hpp"

namespace ew::sim {
namespace {

MapConfig map_of(std::uint64_t w, std::uint64_t d, float cell, std::vector<Cell> waypoints) {
    MapConfig map;
    map.grid_width = w;
    map.grid_depth = d;
    map.cell_size = cell;
    map.theme = "verdant";
    map.waypoints = std::move(waypoints);
    return map;
}

// Marking and walking differ for a diagonal leg. All cells of the rectangle from (2,3) to (5,7)
// are marked, while the path itself keeps two points and the length sqrt(3 * 3 + 4 * 4) = 5.
TEST(GridMarking, DiagonalWaypointsMarkTheWholeRectangle) {
    Grid g = Grid::from_map(map_of(10, 10, 1.0f, {{2, 3}, {5, 7}}));
    for (std::uint64_t x = 0; x < 10; ++x)
        for (std::uint64_t y = 0; y < 10; ++y) {
            bool inside = x >= 2 && x <= 5 && y >= 3 && y <= 7;
            CellKind want = !inside              ? CellKind::Free
                            : (x == 2 && y == 3) ? CellKind::Spawn
                            : (x == 5 && y == 7) ? CellKind::Gate
                                                 : CellKind::Path;
            EXPECT_EQ(g.kind({x, y}), want) << x << "," << y;
        }
    // Enemies still walk the straight line between the two centres.
    ASSERT_EQ(g.paths[0].size(), 2u);
    EXPECT_FLOAT_EQ(g.path_lengths[0][1], 5.0f);
}

TEST(GridMarking, OverwriteOrderBlockedPathSpawnGate) {
    MapConfig map = map_of(6, 4, 1.0f, {{0, 1}, {5, 1}});
    // The list holds one cell under the path, one under the spawn, one off the path and one
    // outside the 6 x 4 grid, which must do no harm.
    map.blocked = {{2, 1}, {0, 1}, {3, 3}, {9, 9}};
    map.extra_paths = {{{5, 1}, {5, 3}}};
    Grid g = Grid::from_map(map);
    EXPECT_EQ(g.kind({2, 1}), CellKind::Path);    // path overwrites blocked
    EXPECT_EQ(g.kind({0, 1}), CellKind::Spawn);   // first waypoint overwrites blocked
    EXPECT_EQ(g.kind({3, 3}), CellKind::Blocked); // blocked off the path
    EXPECT_EQ(g.kind({5, 1}), CellKind::Spawn);   // main gate, extra spawn: the later path wins
    EXPECT_EQ(g.kind({5, 3}), CellKind::Gate);
}

// Both paths end in (5,0), so the second one writes Gate over Gate and the cell keeps its kind.
// Only a later path that starts there would turn it into a spawn.
TEST(GridMarking, TwoPathsSharingAGate) {
    MapConfig map = map_of(6, 6, 1.0f, {{0, 0}, {5, 0}});
    map.extra_paths = {{{5, 5}, {5, 0}}};
    Grid g = Grid::from_map(map);
    EXPECT_EQ(g.kind({5, 0}), CellKind::Gate);
    EXPECT_EQ(g.kind({5, 5}), CellKind::Spawn);
}

TEST(GridMarking, WaypointOutsideTheGridStaysOnThePolyline) {
    Grid g = Grid::from_map(map_of(4, 4, 1.0f, {{1, 1}, {6, 1}, {6, 3}}));
    EXPECT_EQ(g.kind({3, 1}), CellKind::Path);
    EXPECT_EQ(g.kind({1, 1}), CellKind::Spawn);
    ASSERT_EQ(g.paths[0].size(), 3u);
    // Column 6 of a 4-wide grid still gets a centre by the usual formula: 6 - 1.5 = 4.5. Only the
    // marking is limited to cells inside the grid.
    EXPECT_FLOAT_EQ(g.paths[0][1].x, 4.5f);
}

// A single waypoint is both first and last. The gate is written after the spawn, so Gate remains.
// Every distance clamps to that one point, and next_point is 1, one past the only point.
TEST(GridMarking, OnePointPathIsAGate) {
    Grid g = Grid::from_map(map_of(4, 4, 1.0f, {{1, 2}}));
    EXPECT_EQ(g.kind({1, 2}), CellKind::Gate);
    EXPECT_EQ(g.path_lengths[0], std::vector<float>{0.0f});
    for (float d : {-5.0f, 0.0f, 3.0f}) {
        PathPoint p = g.point_at_distance(0, d);
        EXPECT_EQ(p.position, g.cell_center({1, 2}));
        EXPECT_EQ(p.direction, (Vec2{1.0f, 0.0f}));
        EXPECT_EQ(p.next_point, 1u);
    }
}

// Without waypoints the main path still takes its place as an empty entry, so path index 0 stays
// valid and lookups answer with the origin and the default direction.
TEST(GridMarking, EmptyMainPath) {
    Grid g = Grid::from_map(map_of(4, 4, 1.0f, {}));
    EXPECT_EQ(g.paths.size(), 1u);
    EXPECT_EQ(g.point_at_distance(0, 2.0f), (PathPoint{{0.0f, 0.0f}, {1.0f, 0.0f}, 0}));
    EXPECT_EQ(g.nearest_path_point({1.0f, 1.0f}), (NearestPathPoint{0, 0.0f, {0.0f, 0.0f}}));
}

TEST(GridCells, CentreShrinesAndBuildability) {
    MapConfig map = map_of(10, 8, 2.0f, {{0, 0}, {9, 0}});
    map.shrines = {{4, 4}, {20, 20}};
    Grid g = Grid::from_map(map);
    // With 2-unit cells the first centre is (0 - 4.5) * 2 = -9 and (0 - 3.5) * 2 = -7.
    EXPECT_EQ(g.cell_center({0, 0}), (Vec2{-9.0f, -7.0f}));
    // The shrine set keeps a cell outside the grid; is_buildable is what rejects it.
    EXPECT_TRUE(g.shrines.contains(Cell{20, 20}));
    EXPECT_TRUE(g.is_buildable({4, 4}));    // shrine cells take towers
    EXPECT_FALSE(g.is_buildable({20, 20})); // outside
    EXPECT_FALSE(g.is_buildable({3, 0}));   // path
    g.occupied.insert({5, 5});
    g.temp_blocked.insert({6, 6});
    EXPECT_FALSE(g.is_buildable({5, 5}));
    EXPECT_FALSE(g.is_buildable({6, 6}));
    EXPECT_TRUE(g.is_buildable({7, 7}));
}

// The order is part of the contract: x is the outer loop and y the inner one. Row 1 is the path
// and drops out.
TEST(GridCells, FreeCellsWalkColumnsThenRows) {
    Grid g = Grid::from_map(map_of(2, 3, 1.0f, {{0, 1}, {1, 1}}));
    std::vector<Cell> want{{0, 0}, {0, 2}, {1, 0}, {1, 2}};
    EXPECT_EQ(g.free_cells(), want);
}

struct SampleCase {
    const char* name;
    std::uint64_t path;
    float distance;
    Vec2 position;
    Vec2 direction;
    std::uint64_t next_point;
};

// The segments are 4, 3 and 0 long, so the total is 7. Distance 5 lies 1 past the corner, which
// gives z = -4.5 + 1 = -3.5. The end reports next_point 2, not 3, because the closing zero-length
// segment is not entered.
TEST(GridPaths, PointAtDistanceBoundaries) {
    // Path: (0,0) -> (4,0) -> (4,3) -> (4,3) again (a zero-length segment at the end), cell size 1
    // on a 10 x 10 grid, so centres are offset by -4.5.
    MapConfig map = map_of(10, 10, 1.0f, {{0, 0}, {4, 0}, {4, 3}, {4, 3}});
    map.extra_paths = {{{0, 9}, {9, 9}}};
    Grid g = Grid::from_map(map);
    const Vec2 x_axis{1.0f, 0.0f}, z_axis{0.0f, 1.0f};
    const SampleCase cases[] = {
        {"start", 0, 0.0f, {-4.5f, -4.5f}, x_axis, 1},
        {"before start clamps", 0, -3.0f, {-4.5f, -4.5f}, x_axis, 1},
        {"middle of first segment", 0, 2.0f, {-2.5f, -4.5f}, x_axis, 1},
        {"exactly at a corner belongs to the segment ending there", 0, 4.0f, {-0.5f, -4.5f}, x_axis, 1},
        {"just past the corner", 0, 5.0f, {-0.5f, -3.5f}, z_axis, 2},
        {"at the zero-length segment takes the earlier point", 0, 7.0f, {-0.5f, -1.5f}, z_axis, 2},
        {"past the end clamps", 0, 50.0f, {-0.5f, -1.5f}, z_axis, 2},
        {"second path", 1, 3.0f, {-1.5f, 4.5f}, x_axis, 1},
        {"path index past the last samples the last", 7, 3.0f, {-1.5f, 4.5f}, x_axis, 1},
    };
    for (const auto& c : cases) {
        PathPoint p = g.point_at_distance(c.path, c.distance);
        EXPECT_EQ(p.position, c.position) << c.name;
        EXPECT_EQ(p.direction, c.direction) << c.name;
        EXPECT_EQ(p.next_point, c.next_point) << c.name;
    }
}

// At distance 0 the first segment, though empty, is the one that matches, and with no length to
// derive a direction from it yields (1,0). Any distance beyond 0 falls into the second segment.
TEST(GridPaths, ZeroLengthSegmentHasTheDefaultDirection) {
    Grid g = Grid::from_map(map_of(10, 10, 1.0f, {{2, 0}, {2, 0}, {2, 4}}));
    EXPECT_EQ(g.point_at_distance(0, 0.0f), (PathPoint{g.cell_center({2, 0}), {1.0f, 0.0f}, 1}));
    PathPoint on = g.point_at_distance(0, 1.0f);
    EXPECT_EQ(on.direction, (Vec2{0.0f, 1.0f}));
    EXPECT_EQ(on.next_point, 2u);
}

TEST(GridPaths, NearestPathPoint) {
    MapConfig map = map_of(10, 10, 1.0f, {{0, 0}, {9, 0}});
    // The one-point path has no segment to project onto. It lies on the main path and is farther
    // than the main path from each point queried below.
    map.extra_paths = {{{0, 9}, {9, 9}}, {{3, 0}}};
    Grid g = Grid::from_map(map);
    // Near the main path, projected onto it.
    NearestPathPoint a = g.nearest_path_point({0.0f, -4.0f});
    EXPECT_EQ(a.path, 0u);
    // The distance field is the way walked from the start, 0 + 4.5, not the gap of 0.5 between the
    // query point and the path.
    EXPECT_FLOAT_EQ(a.distance, 4.5f);
    EXPECT_EQ(a.point, (Vec2{0.0f, -4.5f}));
    // Near the second path.
    EXPECT_EQ(g.nearest_path_point({2.0f, 4.0f}).path, 1u);
    // Beyond the end clamps to the end point.
    NearestPathPoint c = g.nearest_path_point({20.0f, -4.5f});
    EXPECT_FLOAT_EQ(c.distance, 9.0f);
    // Exactly between both paths: the earlier path wins the tie.
    EXPECT_EQ(g.nearest_path_point({0.0f, 0.0f}).path, 0u);
}

} // namespace
} // namespace ew::sim
