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

// Two-by-two blocks of cells as one quad each; a block on the piece's border keeps the middle
// vertex of its outer edges, fanned from there, so the border is the fine one.
void coarse_cells(eng::Mesh& m, const Window& w) {
    const std::uint32_t row = w.width + 1;
    const auto at = [row](std::uint32_t i, std::uint32_t j) { return j * row + i; };
    for (std::uint32_t j = 0; j < w.depth; j += 2)
        for (std::uint32_t i = 0; i < w.width; i += 2) {
            // Round the block the way the fine triangles wind: -x edge, +z edge, +x edge, -z edge.
            std::uint32_t loop[8];
            std::size_t n = 0;
            std::size_t first_middle = 8;
            const auto corner = [&](std::uint32_t v) { loop[n++] = v; };
            const auto middle = [&](bool border, std::uint32_t v) {
                if (!border)
                    return;
                if (first_middle == 8)
                    first_middle = n;
                loop[n++] = v;
            };
            corner(at(i, j));
            middle(i == 0, at(i, j + 1));
            corner(at(i, j + 2));
            middle(j + 2 == w.depth, at(i + 1, j + 2));
            corner(at(i + 2, j + 2));
            middle(i + 2 == w.width, at(i + 2, j + 1));
            corner(at(i + 2, j));
            middle(j == 0, at(i + 1, j));
            const std::size_t start = first_middle == 8 ? 0 : first_middle;
            for (std::size_t t = 1; t + 1 < n; ++t)
                m.indices.insert(m.indices.end(),
                                 {loop[start], loop[(start + t) % n], loop[(start + t + 1) % n]});
        }
}

// How far the fine vertices between the coarse ones lie from the coarse surface (measured
// against the mean of the two coarse vertices beside them along a row, a column or the block's
// diagonal).
float coarse_stray(const eng::Mesh& m, const Window& w) {
    const std::uint32_t row = w.width + 1;
    const auto y = [&](std::uint32_t i, std::uint32_t j) { return m.positions[j * row + i].y; };
    float most = 0.0f;
    for (std::uint32_t j = 0; j <= w.depth; ++j)
        for (std::uint32_t i = 0; i <= w.width; ++i) {
            const bool odd_i = i % 2 == 1, odd_j = j % 2 == 1;
            float between = y(i, j);
            if (odd_i && odd_j)
                between = 0.5f * (y(i - 1, j - 1) + y(i + 1, j + 1));
            else if (odd_i)
                between = 0.5f * (y(i - 1, j) + y(i + 1, j));
            else if (odd_j)
                between = 0.5f * (y(i, j - 1) + y(i, j + 1));
            most = std::max(most, std::abs(y(i, j) - between));
        }
    return most;
}

} // namespace

std::vector<TerrainChunk> split_terrain_mesh(const eng::Mesh& full, std::uint32_t columns, std::uint32_t rows,
                                             std::uint32_t cells) {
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
                eng::Mesh coarse = chunk.mesh;
                coarse_cells(coarse, w);
                chunk.coarse_error = coarse_stray(coarse, w);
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
