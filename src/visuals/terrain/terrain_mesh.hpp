#pragma once
// The ground mesh of a level: one regular grid over the board and its 9-unit margin, six
// vertices per cell along each axis, lifted to the terrain's height and textured so the baked
// maps span it margin to margin.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "eng/render/mesh.hpp"
#include "ew/terrain/terrain_shape.hpp"

namespace ew {

struct TerrainGridSize {
    float step = 0.0f;    // world units between neighbouring vertices
    std::uint32_t nx = 0; // cells along x (nx + 1 vertex columns)
    std::uint32_t nz = 0; // cells along z
    float min_x = 0.0f;   // the first vertex column
    float min_z = 0.0f;
};

TerrainGridSize terrain_grid_size(const ew::terrain::TerrainShape& shape);

struct TerrainMesh {
    eng::Mesh mesh;
    std::optional<std::string> tangent_error; // set when tangents could not be made
};

// `map_origin` and `map_size` are the rectangle the baked maps cover (x, z).
TerrainMesh build_terrain_mesh(const ew::terrain::TerrainShape& shape, std::array<float, 2> map_origin,
                               std::array<float, 2> map_size);

// Each vertex's normal is the sum of its triangles' normals weighted by the corner angle.
void angle_weighted_normals(eng::Mesh& mesh);

} // namespace ew
