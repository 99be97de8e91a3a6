#pragma once
// The ground mesh cut into square pieces, so that the renderer leaves out the pieces outside the
// view and draws far pieces with half the vertices along each axis. A piece's coarse copy keeps
// every vertex of its border, so pieces drawn at either detail meet on the same edge vertices:
// no crack opens along a seam.

#include <cstdint>
#include <optional>
#include <vector>

#include "eng/render/mesh.hpp"

namespace ew {

struct TerrainChunk {
    eng::Mesh mesh;
    std::optional<eng::Mesh> coarse; // none for a piece of an odd number of cells along an axis
    float coarse_error = 0.0f;       // the most the coarse copy's surface strays in height
    // The piece with only its flat two-by-two blocks merged, for where the coarse copy strays
    // too far: none when no block or every block is flat (the coarse copy serves then).
    std::optional<eng::Mesh> flat_merged;
    float flat_error = 0.0f; // the most its merged blocks stray in height
};

// How far in height the inner vertices of a two-by-two block of the ground may stray from the
// merged block's surface for the block to count as flat: 1 cm, well under a pixel at the
// battle's distances (the copy still switches in only while its stray covers under a line).
inline constexpr float terrain_flat_stray = 0.01f;

// Cuts a grid mesh of `columns` × `rows` cells (vertex (i, j) at j × (columns + 1) + i, as the
// ground is built) into pieces of `cells` × `cells` (smaller at the far edges), row by row.
// Each piece copies its vertices, so neighbours share identical border vertices. Blocks that
// stray at most `flat_stray` are the flat ones.
std::vector<TerrainChunk> split_terrain_mesh(const eng::Mesh& full, std::uint32_t columns, std::uint32_t rows,
                                             std::uint32_t cells, float flat_stray = terrain_flat_stray);

struct GridCells {
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
};

// The cells of a ground mesh laid out as the ground is built (rows of equal z, two triangles a
// cell); none for any other mesh.
std::optional<GridCells> grid_cells_of(const eng::Mesh& mesh);

// The share of the image height below which a coarse piece straying by `error` from a piece
// whose bounding sphere has `radius` stays within about a pixel at 720 lines.
float coarse_chunk_below(float radius, float error);

} // namespace ew
