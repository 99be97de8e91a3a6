// The ground mesh: its grid size, where its vertices lie, how its texture coordinates meet the
// baked maps and which way its triangles face.

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "ew/terrain/surface_maps.hpp"
#include "terrain_fixtures.hpp"
#include "visuals/terrain/terrain_mesh.hpp"

namespace {

using ew::testing::board_shape;

struct GridCase {
    std::uint64_t cells;
    float cell_size;
    std::uint32_t n;
    float last; // x of the last vertex column
};

TEST(TerrainMesh, GridCoversTheBoardAndItsMarginWithSixVerticesPerCell) {
    const GridCase cases[] = {
        {8, 2.0f, 102, 17.0f},                           // 2 × 25 / (1/3), a whole number of steps
        {12, 2.0f, 126, 21.0f},                          // a wider board, still whole
        {10, 2.4f, 105, 105.0f * (2.4f / 6.0f) - 21.0f}, // coarser cells, fewer vertices
    };
    for (const GridCase& c : cases) {
        const auto shape = board_shape(c.cells, c.cells, c.cell_size);
        const ew::TerrainGridSize g = ew::terrain_grid_size(shape);
        EXPECT_EQ(g.nx, c.n) << c.cells;
        EXPECT_EQ(g.nz, c.n) << c.cells;
        const auto maps = ew::terrain::surface_map_geometry(shape);
        const ew::TerrainMesh m =
            ew::build_terrain_mesh(shape, {maps.min_x, maps.min_z}, {maps.size_x, maps.size_z});
        const std::size_t row = std::size_t{c.n} + 1;
        EXPECT_EQ(m.mesh.positions.size(), row * row);
        EXPECT_EQ(m.mesh.indices.size(), std::size_t{6} * c.n * c.n);
        EXPECT_EQ(m.mesh.normals.size(), m.mesh.positions.size());
        EXPECT_EQ(m.mesh.tangents.size(), m.mesh.positions.size());
        EXPECT_FALSE(m.tangent_error.has_value());
        EXPECT_FLOAT_EQ(m.mesh.positions.front().x, -shape.half_width - 9.0f);
        EXPECT_FLOAT_EQ(m.mesh.positions.front().z, -shape.half_depth - 9.0f);
        EXPECT_NEAR(m.mesh.positions[row - 1].x, c.last, 1e-4f);
        EXPECT_NEAR(m.mesh.uv0.front().x, 0.0f, 1e-6f);
        EXPECT_NEAR(m.mesh.uv0.front().y, 0.0f, 1e-6f);
    }
}

TEST(TerrainMesh, TexcoordsSpanTheMapsAndRunPastOneOnlyAtAnExtraColumn) {
    {
        const auto shape = board_shape(8, 8, 2.0f);
        const auto maps = ew::terrain::surface_map_geometry(shape);
        const auto m = ew::build_terrain_mesh(shape, {maps.min_x, maps.min_z}, {maps.size_x, maps.size_z});
        EXPECT_NEAR(m.mesh.uv0.back().x, 1.0f, 1e-5f);
        EXPECT_NEAR(m.mesh.uv0.back().y, 1.0f, 1e-5f);
    }
    {
        // 12 × 12 half extents with cells of 2.5: 100.8 steps round up to 101.
        auto wide = board_shape(12, 12, 2.0f);
        wide.cell_size = 2.5f; // only the step changes; the covered rectangle stays 42 wide
        const ew::TerrainGridSize g = ew::terrain_grid_size(wide);
        EXPECT_EQ(g.nx, 101u);
        const auto m = ew::build_terrain_mesh(wide, {-21.0f, -21.0f}, {42.0f, 42.0f});
        const float last_x = m.mesh.positions[101].x;
        EXPECT_NEAR(last_x, 101.0f * (2.5f / 6.0f) - 21.0f, 1e-4f);
        EXPECT_GT(m.mesh.uv0[101].x, 1.0f);
    }
}

TEST(TerrainMesh, BoardIsFlatAtItsHeightTrianglesFaceUpAndTheRimDrops) {
    const auto shape = board_shape(8, 8, 2.0f);
    const auto maps = ew::terrain::surface_map_geometry(shape);
    const auto m = ew::build_terrain_mesh(shape, {maps.min_x, maps.min_z}, {maps.size_x, maps.size_z});
    const ew::TerrainGridSize g = ew::terrain_grid_size(shape);
    const std::size_t row = std::size_t{g.nx} + 1;
    // Vertex (i, j) with x = −5, z = −5: on the board, off the road.
    const std::size_t i = 36, j = 36;
    const glm::vec3 on_board = m.mesh.positions[j * row + i];
    EXPECT_NEAR(on_board.x, -5.0f, 1e-4f);
    EXPECT_NEAR(on_board.y, 0.3f, 1e-5f);
    EXPECT_NEAR(m.mesh.normals[j * row + i].y, 1.0f, 1e-4f);
    // The outermost ring has dropped off the rim, well below the board.
    const glm::vec3 corner = m.mesh.positions.front();
    EXPECT_LT(corner.y, 0.3f - 1.0f);
    // Every triangle of the flat board faces +y.
    std::size_t down = 0;
    for (std::size_t t = 0; t < m.mesh.indices.size(); t += 3) {
        const glm::vec3 a = m.mesh.positions[m.mesh.indices[t]];
        const glm::vec3 b = m.mesh.positions[m.mesh.indices[t + 1]];
        const glm::vec3 c = m.mesh.positions[m.mesh.indices[t + 2]];
        if (glm::cross(b - a, c - a).y <= 0.0f)
            ++down;
    }
    EXPECT_EQ(down, 0u);
}

} // namespace
