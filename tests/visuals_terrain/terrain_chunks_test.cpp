// The ground cut into pieces: every cell drawn once, neighbours meeting on identical vertices,
// coarse copies whose borders are the fine ones (no crack where a coarse piece meets a fine
// one), their height stray, and the grid read back from a built ground mesh.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "terrain_fixtures.hpp"
#include "visuals/terrain/terrain_chunks.hpp"
#include "visuals/terrain/terrain_mesh.hpp"

namespace {

// A grid laid out as the ground is, with heights from `height(i, j)`.
template <class Height>
eng::Mesh grid(std::uint32_t columns, std::uint32_t rows, Height height) {
    eng::Mesh m;
    for (std::uint32_t j = 0; j <= rows; ++j)
        for (std::uint32_t i = 0; i <= columns; ++i) {
            m.positions.emplace_back(static_cast<float>(i), height(i, j), static_cast<float>(j));
            m.normals.emplace_back(0.0f, 1.0f, 0.0f);
            m.uv0.emplace_back(static_cast<float>(i) / static_cast<float>(columns),
                               static_cast<float>(j) / static_cast<float>(rows));
        }
    // A row holds one more vertex than it has cells. With 10 columns the stride is 11, so cell k =
    // 2 of row j = 1 has a = 13 and b = 24 and gives triangles 13, 24, 14 and 14, 24, 25.
    const std::uint32_t row = columns + 1;
    for (std::uint32_t j = 0; j < rows; ++j)
        for (std::uint32_t k = 0; k < columns; ++k) {
            const std::uint32_t a = j * row + k, b = a + row;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

using Point = std::tuple<float, float, float>;
// A tuple brings the ordering that the sets and maps below need, and it compares floats exactly:
// vertices that differ in the last bit count as different points.
Point point(const glm::vec3& p) {
    return {p.x, p.y, p.z};
}

// Triangle edges used once: the piece's outline, as segments between vertex positions.
std::set<std::pair<Point, Point>> outline(const eng::Mesh& m) {
    // An edge inside a closed surface belongs to two triangles and is counted twice. Where a long
    // edge meets two half edges, all three are counted once, so a T-junction shows up in the
    // result as extra segments.
    std::map<std::pair<Point, Point>, int> uses;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            Point a = point(m.positions[m.indices[t + k]]);
            Point b = point(m.positions[m.indices[t + (k + 1) % 3]]);
            // Two triangles wound the same way run along their shared edge in opposite directions.
            // Sorting the end points gives both the same key.
            if (b < a)
                std::swap(a, b);
            ++uses[{a, b}];
        }
    std::set<std::pair<Point, Point>> out;
    for (const auto& [edge, n] : uses)
        if (n == 1)
            out.insert(edge);
    return out;
}

// The y component of the cross product (b − a) × (c − a), which is twice the triangle's area seen
// from above. It is positive for the winding `grid` uses: (0,0), (0,1), (1,0) in x and z gives 1 ·
// 1 − 0 · 0 = 1. Callers compare only its sign.
float signed_area_y(const eng::Mesh& m, std::size_t t) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                    c = m.positions[m.indices[t + 2]];
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

} // namespace

// The 10 columns are cut into 4, 4 and 2 and the 7 rows into 4 and 3. Heights repeat with period 5
// in both directions, so neighbouring vertices differ and a vertex taken from the wrong place
// changes the corner lists compared below.
TEST(TerrainChunks, PiecesCoverEveryCellOnceAndNeighboursShareTheirBorderVertices) {
    const auto height = [](std::uint32_t i, std::uint32_t j) {
        return 0.1f * static_cast<float>((i * 7 + j * 3) % 5);
    };
    const eng::Mesh full = grid(10, 7, height);
    const std::vector<ew::TerrainChunk> pieces = ew::split_terrain_mesh(full, 10, 7, 4);
    ASSERT_EQ(pieces.size(), 6u) << "3 × 2 pieces of 4, the last ones 2 and 3 cells";
    std::size_t corners = 0;
    // A multiset keeps how often a point is used, so a cell drawn twice or left out changes it.
    // Points are compared instead of indices because a piece's indices refer to its own vertex
    // list.
    std::multiset<Point> cell_corners;
    for (const ew::TerrainChunk& piece : pieces) {
        corners += piece.mesh.corner_count();
        EXPECT_EQ(piece.mesh.normals.size(), piece.mesh.positions.size());
        EXPECT_EQ(piece.mesh.uv0.size(), piece.mesh.positions.size());
        for (std::size_t t = 0; t < piece.mesh.indices.size(); t += 3) {
            // The product is positive only when both areas have the same sign, so the check holds
            // whichever way the ground is wound, and a triangle without area fails it.
            EXPECT_GT(signed_area_y(piece.mesh, t) * signed_area_y(full, 0), 0.0f)
                << "wound as the ground is";
        }
        for (const std::uint32_t v : piece.mesh.indices)
            cell_corners.insert(point(piece.mesh.positions[v]));
    }
    EXPECT_EQ(corners, full.corner_count());
    std::multiset<Point> whole;
    for (const std::uint32_t v : full.indices)
        whole.insert(point(full.positions[v]));
    EXPECT_EQ(cell_corners, whole) << "the same triangles' corners, at the very same heights";
    // The even pieces carry a coarse copy; the 3-cell-deep row cannot halve.
    const bool coarse[] = {true, true, true, false, false, false};
    for (std::size_t p = 0; p < pieces.size(); ++p)
        EXPECT_EQ(pieces[p].coarse.has_value(), coarse[p]) << "piece " << p;
}

// A coarse block covers 2 × 2 cells. The 16 × 8 grid gives two pieces of 8 × 8 cells, and both
// sides are even, so both must have a coarse copy.
TEST(TerrainChunks, ACoarseCopyKeepsItsFineBorderSoNoCrackOpensBesideAFinePiece) {
    const auto bumpy = [](std::uint32_t i, std::uint32_t j) {
        return 0.3f * std::sin(1.7f * static_cast<float>(i)) + 0.2f * std::cos(2.3f * static_cast<float>(j));
    };
    const eng::Mesh full = grid(16, 8, bumpy);
    for (const ew::TerrainChunk& piece : ew::split_terrain_mesh(full, 16, 8, 8)) {
        ASSERT_TRUE(piece.coarse.has_value());
        const eng::Mesh& coarse = *piece.coarse;
        // Fine border vertices have to survive in the coarse copy. Had two border segments been
        // joined into one, the long segment would appear in one outline and the two short ones in
        // the other.
        EXPECT_EQ(outline(coarse), outline(piece.mesh)) << "the same border segments, vertex for vertex";
        // 4 × 4 blocks: 4 inner ones of 2 triangles, 12 on the border (corner blocks 4, others 3).
        EXPECT_EQ(coarse.corner_count(), std::size_t{3} * (4 * 2 + 8 * 3 + 4 * 4));
        // 48 triangles make 144 corners, and the fine piece has 64 cells of 6, which is 384.
        // Doubled, the coarse count is 288 and still smaller.
        EXPECT_LT(coarse.corner_count() * 2, piece.mesh.corner_count());
        for (std::size_t t = 0; t < coarse.indices.size(); t += 3)
            EXPECT_GT(signed_area_y(coarse, t) * signed_area_y(full, 0), 0.0f) << "triangle " << t / 3;
        EXPECT_GT(piece.coarse_error, 0.1f);
    }
    // Height is linear in i and j, so a vertex that is left out lies on the larger triangle that
    // replaces it, and the stray is zero up to rounding.
    const eng::Mesh tilted = grid(8, 8, [](std::uint32_t i, std::uint32_t j) {
        return 0.25f * static_cast<float>(i) - 0.5f * static_cast<float>(j);
    });
    const std::vector<ew::TerrainChunk> plane = ew::split_terrain_mesh(tilted, 8, 8, 8);
    ASSERT_EQ(plane.size(), 1u);
    EXPECT_NEAR(plane[0].coarse_error, 0.0f, 1e-6f) << "a plane is drawn as well by fewer triangles";
    // Vertex (3, 5) has two odd coordinates, which puts it in the middle of the inner block from
    // (2, 4) to (4, 6). The coarse copy drops it, and everything around it is at 0, so the stray
    // is the full 0.8.
    const eng::Mesh spike =
        grid(8, 8, [](std::uint32_t i, std::uint32_t j) { return i == 3 && j == 5 ? 0.8f : 0.0f; });
    EXPECT_NEAR(ew::split_terrain_mesh(spike, 8, 8, 8)[0].coarse_error, 0.8f, 1e-6f);
}

// The last argument of the split, 0.01, is how far a block may stray and still be merged. A piece
// size of 16 keeps the whole grid in one piece, so flat and bumpy blocks lie side by side within
// it.
TEST(TerrainChunks, AFlatMergedCopyMergesOnlyTheFlatBlocksAndOpensNoCrackBesideTheOthers) {
    // Flat but tilted for x < 8, bumpy beyond; one bump lies inside the flat half too.
    const auto half_bumpy = [](std::uint32_t i, std::uint32_t j) {
        const float tilt = 0.05f * static_cast<float>(i) + 0.02f * static_cast<float>(j);
        if (i == 3 && j == 3)
            return tilt + 0.3f;
        return i < 8 ? tilt : tilt + 0.2f * std::sin(1.9f * static_cast<float>(i * j));
    };
    const eng::Mesh full = grid(16, 8, half_bumpy);
    const std::vector<ew::TerrainChunk> pieces = ew::split_terrain_mesh(full, 16, 8, 16, 0.01f);
    ASSERT_EQ(pieces.size(), 1u);
    const ew::TerrainChunk& piece = pieces[0];
    ASSERT_TRUE(piece.flat_merged.has_value());
    const eng::Mesh& partly = *piece.flat_merged;
    // Every edge used once lies on the piece's border: a merged block beside a fine one keeps
    // the shared middle vertex, so no T-junction opens inside the piece.
    EXPECT_EQ(outline(partly), outline(piece.mesh));
    for (std::size_t t = 0; t < partly.indices.size(); t += 3)
        EXPECT_GT(signed_area_y(partly, t) * signed_area_y(full, 0), 0.0f) << "triangle " << t / 3;
    EXPECT_LE(piece.flat_error, 0.01f);
    EXPECT_LT(partly.corner_count(), piece.mesh.corner_count());
    // The partly merged mesh must lie strictly between the two others: fewer corners than the fine
    // piece, because flat blocks were merged, and more than the coarse copy, because bumpy ones
    // were not.
    EXPECT_GT(partly.corner_count(), piece.coarse->corner_count());
    // The bumps stay drawn in full: every vertex of a fine block is still used.
    std::set<std::uint32_t> used(partly.indices.begin(), partly.indices.end());
    // With a single piece, vertex (i, j) has index j · 17 + i, as 16 cells make 17 vertices a row.
    // The bump at (3, 3) is the middle of its block, the very vertex that merging would drop.
    EXPECT_TRUE(used.count(3 * 17 + 3)) << "the bump in the flat half";
    for (std::uint32_t j = 0; j <= 8; ++j)
        for (std::uint32_t i = 9; i <= 16; ++i)
            EXPECT_TRUE(used.count(j * 17 + i)) << i << ", " << j;

    // All flat or nothing flat: the coarse copy or the piece itself serves, no third mesh.
    const auto plane = [](std::uint32_t i, std::uint32_t j) { return 0.1f * static_cast<float>(i + j); };
    // In a 2 × 2 block the corners have an even i + j and lie at 0, while the edge middles lie at
    // 0.3. That is far above the 0.01 allowed, so no block can be merged.
    const auto bumpy = [](std::uint32_t i, std::uint32_t j) {
        return 0.3f * static_cast<float>((i + j) % 2);
    };
    for (const eng::Mesh& m : {grid(8, 8, plane), grid(8, 8, bumpy)})
        EXPECT_FALSE(ew::split_terrain_mesh(m, 8, 8, 8, 0.01f)[0].flat_merged.has_value());
}

TEST(TerrainChunks, TheGridIsReadBackFromABuiltGroundAndNothingElse) {
    const ew::terrain::TerrainShape shape = ew::testing::board_shape(8, 6, 2.0f);
    const ew::TerrainGridSize size = ew::terrain_grid_size(shape);
    // The 40 × 40 rectangle for the maps does not match the ground's own extent, and the cell
    // counts must come back all the same.
    const eng::Mesh ground = ew::build_terrain_mesh(shape, {-20.0f, -20.0f}, {40.0f, 40.0f}).mesh;
    const auto cells = ew::grid_cells_of(ground);
    ASSERT_TRUE(cells.has_value());
    EXPECT_EQ(cells->columns, size.nx);
    EXPECT_EQ(cells->rows, size.nz);

    eng::Mesh strip = grid(4, 1, [](std::uint32_t, std::uint32_t) { return 0.0f; });
    // Four cells need 24 indices. With 23 the last triangle is incomplete, and the mesh must be
    // refused rather than rounded to a smaller grid.
    strip.indices.pop_back();
    eng::Mesh single;
    single.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    single.indices = {0, 2, 1};
    for (const eng::Mesh* other : {&strip, &single})
        EXPECT_FALSE(ew::grid_cells_of(*other).has_value());
    EXPECT_FALSE(ew::grid_cells_of(eng::Mesh{}).has_value());
    EXPECT_TRUE(ew::split_terrain_mesh(ground, size.nx + 1, size.nz, 32).empty())
        << "a wrong grid cuts nothing";
}

// The expected limits follow 2 · radius / (720 · error): radius 8 and error 0.05 give 16 / 36. Ten
// times the error gives a tenth of the limit, half the radius gives half, and an error of zero has
// to give infinity.
TEST(TerrainChunks, ACoarsePieceIsUsedWhileItsStrayCoversUnderAPixel) {
    const struct {
        float radius, error, below;
    } cases[] = {
        {8.0f, 0.05f, 16.0f / 36.0f},
        {8.0f, 0.5f, 16.0f / 360.0f},
        {4.0f, 0.05f, 8.0f / 36.0f},
        {8.0f, 0.0f, std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ew::coarse_chunk_below(c.radius, c.error), c.below) << c.radius << " " << c.error;
}
