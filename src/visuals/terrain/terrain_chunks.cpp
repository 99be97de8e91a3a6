#include "visuals/terrain/terrain_chunks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ew {

namespace {

struct Window {
    std::uint32_t i0, j0, width, depth; // first cell and cells along x and z
};

template <class T>
void copy_attribute(const std::vector<T>& from, std::vector<T>& to, std::size_t stride, const Window& w) {
    if (from.empty())
        return;
    for (std::uint32_t j = 0; j <= w.depth; ++j)
        for (std::uint32_t i = 0; i <= w.width; ++i)
            to.push_back(from[(std::size_t{w.j0} + j) * stride + w.i0 + i]);
}

// The piece's own vertices, (i, j) at j × (width + 1) + i, and no triangles yet.
eng::Mesh piece_vertices(const eng::Mesh& full, std::size_t stride, const Window& w) {
    eng::Mesh m;
    m.usage = full.usage;
    copy_attribute(full.positions, m.positions, stride, w);
    copy_attribute(full.normals, m.normals, stride, w);
    copy_attribute(full.uv0, m.uv0, stride, w);
    copy_attribute(full.colors, m.colors, stride, w);
    copy_attribute(full.tangents, m.tangents, stride, w);
    return m;
}

// Every cell in two triangles, the diagonal and winding as the whole ground has them.
void fine_cells(eng::Mesh& m, const Window& w) {
    const std::uint32_t row = w.width + 1;
    for (std::uint32_t j = 0; j < w.depth; ++j)
        for (std::uint32_t k = 0; k < w.width; ++k) {
            const std::uint32_t a = j * row + k;
            const std::uint32_t b = a + row;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

// The height of vertex (i, j) of a window's own vertices.
float height_at(const eng::Mesh& m, const Window& w, std::uint32_t i, std::uint32_t j) {
    return m.positions[j * (w.width + 1) + i].y;
}

// How far the inner vertices of the two-by-two block at (i, j) stray from the straight lines
// between the block's corners and edge middles: along its edges, and for its centre along both
// diagonals and both middle lines, however the block is fanned.
float block_stray(const eng::Mesh& m, const Window& w, std::uint32_t i, std::uint32_t j) {
    const auto y = [&](std::uint32_t di, std::uint32_t dj) { return height_at(m, w, i + di, j + dj); };
    const auto off = [](float v, float a, float b) { return std::abs(v - 0.5f * (a + b)); };
    return std::max({off(y(1, 0), y(0, 0), y(2, 0)), off(y(1, 2), y(0, 2), y(2, 2)),
                     off(y(0, 1), y(0, 0), y(0, 2)), off(y(2, 1), y(2, 0), y(2, 2)),
                     off(y(1, 1), y(0, 0), y(2, 2)), off(y(1, 1), y(2, 0), y(0, 2)),
                     off(y(1, 1), y(0, 1), y(2, 1)), off(y(1, 1), y(1, 0), y(1, 2))});
}

// The window with each two-by-two block that `merged` says as one quad, the others fine. A
// merged block keeps the middle vertex of each edge on the piece's border or beside a fine
// block, fanned from there, so it meets its neighbours on their own vertices: no crack.
template <class Merged>
void coarse_cells(eng::Mesh& m, const Window& w, Merged merged) {
    const std::uint32_t row = w.width + 1;
    const auto at = [row](std::uint32_t i, std::uint32_t j) { return j * row + i; };
    for (std::uint32_t j = 0; j < w.depth; j += 2)
        for (std::uint32_t i = 0; i < w.width; i += 2) {
            if (!merged(i, j)) {
                for (std::uint32_t b = j; b < j + 2; ++b)
                    for (std::uint32_t k = i; k < i + 2; ++k) {
                        const std::uint32_t a = at(k, b), c = a + row;
                        m.indices.insert(m.indices.end(), {a, c, a + 1, a + 1, c, c + 1});
                    }
                continue;
            }
            // Round the block the way the fine triangles wind: -x edge, +z edge, +x edge, -z edge.
            std::uint32_t loop[8];
            std::size_t n = 0;
            std::size_t first_middle = 8;
            const auto corner = [&](std::uint32_t v) { loop[n++] = v; };
            const auto middle = [&](bool kept, std::uint32_t v) {
                if (!kept)
                    return;
                if (first_middle == 8)
                    first_middle = n;
                loop[n++] = v;
            };
            corner(at(i, j));
            middle(i == 0 || !merged(i - 2, j), at(i, j + 1));
            corner(at(i, j + 2));
            middle(j + 2 == w.depth || !merged(i, j + 2), at(i + 1, j + 2));
            corner(at(i + 2, j + 2));
            middle(i + 2 == w.width || !merged(i + 2, j), at(i + 2, j + 1));
            corner(at(i + 2, j));
            middle(j == 0 || !merged(i, j - 2), at(i + 1, j));
            const std::size_t start = first_middle == 8 ? 0 : first_middle;
            for (std::size_t t = 1; t + 1 < n; ++t)
                m.indices.insert(m.indices.end(),
                                 {loop[start], loop[(start + t) % n], loop[(start + t + 1) % n]});
        }
}

} // namespace

std::vector<TerrainChunk> split_terrain_mesh(const eng::Mesh& full, std::uint32_t columns, std::uint32_t rows,
                                             std::uint32_t cells, float flat_stray) {
    std::vector<TerrainChunk> out;
    const std::size_t stride = std::size_t{columns} + 1;
    if (cells == 0 || columns == 0 || rows == 0 || full.positions.size() != stride * (std::size_t{rows} + 1))
        return out;
    for (std::uint32_t j0 = 0; j0 < rows; j0 += cells)
        for (std::uint32_t i0 = 0; i0 < columns; i0 += cells) {
            const Window w{i0, j0, std::min(cells, columns - i0), std::min(cells, rows - j0)};
            TerrainChunk chunk;
            chunk.mesh = piece_vertices(full, stride, w);
            if (w.width % 2 == 0 && w.depth % 2 == 0) {
                const std::uint32_t blocks_x = w.width / 2;
                std::vector<float> stray;
                for (std::uint32_t j = 0; j < w.depth; j += 2)
                    for (std::uint32_t i = 0; i < w.width; i += 2)
                        stray.push_back(block_stray(chunk.mesh, w, i, j));
                const auto flat = [&](std::uint32_t i, std::uint32_t j) {
                    return stray[(j / 2) * blocks_x + i / 2] <= flat_stray;
                };
                const std::size_t flat_blocks = static_cast<std::size_t>(
                    std::count_if(stray.begin(), stray.end(), [&](float e) { return e <= flat_stray; }));
                if (flat_blocks > 0 && flat_blocks < stray.size()) {
                    eng::Mesh partly = chunk.mesh;
                    coarse_cells(partly, w, flat);
                    for (const float e : stray)
                        if (e <= flat_stray)
                            chunk.flat_error = std::max(chunk.flat_error, e);
                    chunk.flat_merged = std::move(partly);
                }
                eng::Mesh coarse = chunk.mesh;
                coarse_cells(coarse, w, [](std::uint32_t, std::uint32_t) { return true; });
                chunk.coarse_error = *std::max_element(stray.begin(), stray.end());
                chunk.coarse = std::move(coarse);
            }
            fine_cells(chunk.mesh, w);
            out.push_back(std::move(chunk));
        }
    return out;
}

std::optional<GridCells> grid_cells_of(const eng::Mesh& mesh) {
    const std::size_t n = mesh.positions.size();
    std::size_t across = 0;
    while (across < n && mesh.positions[across].z == mesh.positions.front().z)
        ++across;
    if (across < 2 || n % across != 0 || n / across < 2)
        return std::nullopt;
    const GridCells g{static_cast<std::uint32_t>(across - 1), static_cast<std::uint32_t>(n / across - 1)};
    if (mesh.indices.size() != std::size_t{6} * g.columns * g.rows)
        return std::nullopt;
    return g;
}

float coarse_chunk_below(float radius, float error) {
    if (!(error > 0.0f))
        return std::numeric_limits<float>::infinity();
    // A stray of `error` covers one line of 720 while the sphere is 2r / error lines tall.
    return 2.0f * radius / (error * 720.0f);
}

} // namespace ew
