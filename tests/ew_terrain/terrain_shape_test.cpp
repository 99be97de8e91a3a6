/*
 * Tests how a board of cells becomes ground heights, road depths and pool depths. Text drawings
 * ('.' free, '#' road, 'X' blocked, with columns along x and rows along z) or hand-filled grids
 * become a shape, which the tests then query. height and pool_depth take world coordinates centred
 * on the board, while road_depth takes grid coordinates counted in cells from its corner. Flat
 * board ground lies at 0.3, and every groove, basin and rim drop is measured down from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ew/terrain/terrain_shape.hpp"
#include "shape_fixtures.hpp"

namespace ew::terrain {
namespace {

TEST(TerrainHeight, ReferenceValuesOfAnOpenBoard) {
    const TerrainShape plain = open_board_8x6();
    // The board reaches 8 units from its centre along x, so these anchors stand on its edges. The
    // sample (10, 1) is then exactly 2 units from one, where the hills are still flattened, and
    // (13, 1) is 5 units away, where they have risen.
    const TerrainShape anchored = open_board_8x6({{{-8.0f, 0.3f, 1.0f}, {8.0f, 0.3f, 1.0f}}});
    struct Case {
        const char* name;
        const TerrainShape& shape;
        float x, z, expected;
    } cases[] = {
        {"board centre", plain, 0, 0, 0.3f},
        {"hills 2 units out", plain, 10, 0, 0.56136f},
        {"past the rim drop", plain, 20, 0, -1.29925f},
        {"2 units from a road end", anchored, 10, 1, 0.3f},
        {"5 units from a road end", anchored, 13, 1, 1.21470f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.shape.height(c.x, c.z), c.expected, 5e-6f) << c.name;
    // Tighter than the table's 5e-6: close to an anchor the hills must vanish completely.
    EXPECT_EQ(anchored.height(10, 1), 0.3f);
}

TEST(TerrainHeight, FreeCellsAndTheBoardEdgeStayExactlyAtBoardHeight) {
    // World x runs from -2 to 2 and z from -1.5 to 1.5, so three of the points lie right on the
    // board's edge or corner. The comparison is exact: neither the hills outside nor the basin
    // inside may leak in.
    const TerrainShape s = drawn_shape({"....", ".##.", "...."}, 1);
    const float points[][2] = {{-1.9f, -1.4f}, {1.75f, 1.2f}, {-2.0f, 0.0f}, {2.0f, 1.5f}, {0.3f, -1.5f}};
    for (const auto& p : points)
        EXPECT_EQ(s.height(p[0], p[1]), 0.3f) << p[0] << "," << p[1];
}

TEST(TerrainHeight, RoadGroove) {
    // Column 2 row 2 is a road cell whose eight neighbours are all road cells.
    const TerrainShape s = drawn_shape({".....", ".###.", ".###.", ".###.", "....."});
    // World x of grid column gx is gx - 2.5 here (5 cells of size 1).
    struct Case {
        const char* name;
        float gx, gz, depth, height;
    } cases[] = {
        {"surrounded road cell", 2.5f, 2.5f, 1.5f, 0.18f},
        {"edge shared with a free cell", 1.0f, 2.5f, 0.0f, 0.3f},
        {"0.15 cells inside the road", 1.15f, 2.5f, 0.15f, 0.24f},
    };
    for (const auto& c : cases) {
        // The full groove is 0.12 deep (0.3 - 0.18); at road depth 0.15 half of it is reached,
        // giving 0.24.
        EXPECT_NEAR(s.road_depth(c.gx, c.gz), c.depth, 1e-6f) << c.name;
        EXPECT_NEAR(s.height(c.gx - 2.5f, c.gz - 2.5f), c.height, 1e-6f) << c.name;
    }
}

TEST(TerrainHeight, RoadOnTheOuterRowTreatsTheMissingNeighboursAsOpen) {
    const TerrainShape s = drawn_shape({"###", "###", "###"});
    // Row -1 does not exist and counts as open, so the depth is at most the distance gz to the
    // grid's edge.
    for (float gz : {0.05f, 0.2f, 0.5f, 0.9f})
        EXPECT_LE(s.road_depth(1.5f, gz), gz) << gz;
    EXPECT_EQ(s.road_depth(1.5f, 1.5f), 1.5f); // the middle cell has road all round
    EXPECT_EQ(s.road_depth(-0.5f, 1.5f), 0.0f);
    EXPECT_EQ(s.road_depth(1.5f, 3.5f), 0.0f);
}

TEST(TerrainHeight, RoadDepthMeasuresToTheOneOpenNeighbourWhereverItLies) {
    // A 3 x 3 road with one free cell beside the middle one, in each of the eight directions; the
    // point sits off the middle cell's centre, so every direction gives its own distance.
    const float fx = 0.3f, fz = 0.6f;
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            if (dc == 0 && dr == 0)
                continue;
            TerrainGrid g;
            g.width = 3;
            g.depth = 3;
            g.cell_size = 1.0f;
            g.kinds.assign(3, std::vector<std::uint8_t>(3, 1));
            // kinds is indexed by column, then row; 0 is free and 1 is road.
            g.kinds[static_cast<std::size_t>(1 + dc)][static_cast<std::size_t>(1 + dr)] = 0;
            const TerrainShape s = TerrainShape::from_grid(g, 0).value();
            // The distance runs to the nearest edge of the free cell, and an axis on which the two
            // cells line up adds nothing. Free cell at -1, 1: dx = 0.3, dz = 0.4, depth 0.5.
            const float dx = dc < 0 ? fx : dc > 0 ? 1.0f - fx : 0.0f;
            const float dz = dr < 0 ? fz : dr > 0 ? 1.0f - fz : 0.0f;
            EXPECT_NEAR(s.road_depth(1.0f + fx, 1.0f + fz), std::sqrt(dx * dx + dz * dz), 1e-6f)
                << "free cell at " << dc << ", " << dr;
        }
    }
}

TEST(TerrainHeight, BlockedCellsByLiquidKind) {
    const char* const board[] = {".....", ".XXX.", ".XXX.", ".XXX.", "....."};
    const auto shape = [&](std::uint8_t liquid) {
        return drawn_shape({board[0], board[1], board[2], board[3], board[4]}, liquid);
    };
    // Kind 0 leaves blocked cells at board height, 1 sinks them by up to 0.55 and 2 by up to 9.
    const TerrainShape dry = shape(0), pool = shape(1), chasm = shape(2);
    EXPECT_EQ(dry.height(0.0f, 0.0f), 0.3f);
    EXPECT_EQ(dry.pool_depth(0.0f, 0.0f), 0.0f);
    // The surrounded centre cell lies at full depth; nowhere sinks further than the kind allows.
    EXPECT_NEAR(pool.height(0.0f, 0.0f), 0.3f - 0.55f, 1e-6f);
    // Near 8.7 neighbouring floats are already about 1e-6 apart, hence the wider tolerance.
    EXPECT_NEAR(chasm.height(0.0f, 0.0f), 0.3f - 9.0f, 1e-5f);
    for (float x = -2.45f; x < 2.5f; x += 0.1f) {
        for (float z = -2.45f; z < 2.5f; z += 0.1f) {
            EXPECT_GE(pool.height(x, z), 0.3f - 0.55f - 1e-6f);
            EXPECT_GE(chasm.height(x, z), 0.3f - 9.0f - 1e-5f);
            const float d = pool.pool_depth(x, z);
            EXPECT_TRUE(d >= 0.0f && d <= 1.0f) << x << "," << z;
        }
    }
    // Free cells around the basin never hold liquid.
    for (const TerrainShape* s : {&pool, &chasm})
        for (float z : {-2.3f, 2.3f})
            EXPECT_EQ(s->pool_depth(0.0f, z), 0.0f);
}

TEST(TerrainHeight, RimDropOutsideTheBoard) {
    // An anchor beside every sample point flattens the hills away, leaving the rim term alone.
    struct Case {
        // out is the distance past the board's edge. Half way from 7.5 to 8.7 the drop is 0.75, a
        // quarter of the full 3.0, so the ramp is not linear.
        float out, expected;
    } cases[] = {
        {7.5f, 0.3f}, {8.1f, 0.3f - 0.75f}, {8.7f, 0.3f - 3.0f}, {9.5f, 0.3f - 3.0f}, {20.0f, 0.3f - 3.0f}};
    for (const auto& c : cases) {
        const float x = 8.0f + c.out;
        const TerrainShape s = open_board_8x6({{{x, 0.3f, 0.5f}}});
        EXPECT_NEAR(s.height(x, 0.0f), c.expected, 2e-6f) << c.out;
    }
}

TEST(TerrainShape, AnchorPointsFromThePathEnds) {
    TerrainGrid g = drawn_grid({"...", "..."});
    // Each path gives its first and last point, in path order. The empty path adds nothing, and
    // the one-point path adds its point twice, being both ends.
    g.paths = {{{1, 0.3f, 2}, {3, 0.3f, 4}, {5, 0.3f, 6}}, {}, {{7, 0.3f, 8}}};
    const TerrainShape s = TerrainShape::from_grid(g, 0).value();
    const std::vector<Point3> expected = {{1, 0.3f, 2}, {5, 0.3f, 6}, {7, 0.3f, 8}, {7, 0.3f, 8}};
    EXPECT_EQ(s.anchor_points, expected);
    EXPECT_EQ(s.half_width, 1.5f);
    EXPECT_EQ(s.half_depth, 1.0f);
}

TEST(TerrainShape, FromTheBattleGrid) {
    sim::MapConfig map;
    map.grid_width = 4;
    map.grid_depth = 3;
    map.cell_size = 2.0f;
    map.waypoints = {{0, 1}, {3, 1}};
    map.blocked = {{1, 0}};
    const TerrainShape s = TerrainShape::from_grid(terrain_grid(sim::Grid::from_map(map)), 1).value();
    // Masks are stored column by column: index = column * depth + row, so the gate at (3, 1) is
    // entry 10.
    EXPECT_EQ(s.path_mask[0 * 3 + 1], 1); // spawn
    EXPECT_EQ(s.path_mask[2 * 3 + 1], 1); // path
    EXPECT_EQ(s.path_mask[3 * 3 + 1], 1); // gate
    EXPECT_EQ(s.blocked_mask[1 * 3 + 0], 1);
    EXPECT_EQ(s.path_mask[1 * 3 + 0], 0);
    // Cell centres in world space: column 0 gives 0.5 * 2 - 4 = -3, row 1 gives 1.5 * 2 - 3 = 0.
    const std::vector<Point3> ends = {{-3.0f, 0.3f, 0.0f}, {3.0f, 0.3f, 0.0f}};
    EXPECT_EQ(s.anchor_points, ends);
    EXPECT_EQ(s.liquid, 1);
}

TEST(TerrainShape, RefusedGrids) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        TerrainGrid grid;
        ShapeErrorKind kind;
    };
    // NaN fails every ordered comparison, so a lone test for cell <= 0 would let it through, and
    // infinity too.
    const auto sized = [](float cell) { return drawn_grid({"..", ".."}, cell); };
    TerrainGrid huge;
    // Width times depth is 2^80, which wraps to 0 in 64 bits, so a plain product cannot reveal the
    // size. The cell table stays empty, yet GridTooLarge is expected: the size must be judged
    // before the table.
    huge.width = 1ull << 40;
    huge.depth = 1ull << 40;
    huge.cell_size = 1.0f;
    TerrainGrid short_columns = drawn_grid({"...", "..."});
    short_columns.kinds.pop_back();
    TerrainGrid short_rows = drawn_grid({"...", "..."});
    short_rows.kinds[1].pop_back();
    const Case cases[] = {
        {"zero cell size", sized(0.0f), ShapeErrorKind::BadCellSize},
        {"negative cell size", sized(-2.0f), ShapeErrorKind::BadCellSize},
        {"NaN cell size", sized(nan), ShapeErrorKind::BadCellSize},
        {"infinite cell size", sized(inf), ShapeErrorKind::BadCellSize},
        {"grid too large to hold", huge, ShapeErrorKind::GridTooLarge},
        {"one column short", short_columns, ShapeErrorKind::ShortCellTable},
        {"one row short", short_rows, ShapeErrorKind::ShortCellTable},
    };
    for (const auto& c : cases) {
        const auto result = TerrainShape::from_grid(c.grid, 0);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error().kind, c.kind) << c.name;
        EXPECT_FALSE(result.error().message.empty()) << c.name;
    }
}

TEST(TerrainShape, BlockedCellCentres) {
    EXPECT_TRUE(blocked_cell_centres(drawn_shape({"..", ".."})).empty());
    // The board spans x from -3 to 3 and z from -2 to 2, so the first cell's centre is (-3 + 1, -2
    // + 1).
    const TerrainShape s = drawn_shape({"X..", "..X"}, 0, 2.0f);
    const std::vector<Point3> expected = {{-2.0f, 0.3f, -1.0f}, {2.0f, 0.3f, 1.0f}};
    EXPECT_EQ(blocked_cell_centres(s), expected);
}

TEST(TerrainShape, QueriesFarOffTheGridAndAtNonFinitePoints) {
    const TerrainShape s = drawn_shape({"#X", "X#"}, 2);
    const float far[][2] = {{1e4f, 0}, {-1e4f, 5}, {0, 3e4f}, {-2e4f, -2e4f}};
    for (const auto& p : far) {
        EXPECT_EQ(s.road_depth(p[0], p[1]), 0.0f) << p[0] << "," << p[1];
        EXPECT_EQ(s.pool_depth(p[0], p[1]), 0.0f) << p[0] << "," << p[1];
        EXPECT_TRUE(std::isfinite(s.height(p[0], p[1]))) << p[0] << "," << p[1];
    }
    // Far beyond any battlefield the noise leaves its range, but every query stays defined.
    (void)s.height(1e30f, 0.0f);
    (void)s.pool_depth(-1e30f, 1e30f);
    // A NaN coordinate falls into cell 0 (the saturating conversion); it must stay defined
    // behaviour, whatever value comes out.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    (void)s.height(nan, 0.0f);
    (void)s.height(0.0f, nan);
}

} // namespace
} // namespace ew::terrain
