/*
 * Builds the ground of a level as an indexed triangle grid. The board size fixes the grid, each
 * vertex takes its height from the terrain shape and its texture coordinate from the baked maps'
 * rectangle, and two triangles fill each cell. Normals are computed from the finished triangles,
 * and tangents come last. If tangents fail, the mesh is still returned, without them and with the
 * error text beside it.
 */
#include "visuals/terrain/terrain_mesh.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "eng/render/tangents.hpp"
#include "ew/terrain/surface_maps.hpp"

namespace ew {

namespace {

std::uint32_t cells_across(float half_extent, float step) {
    // Rounding up makes the grid reach the far margin when the width is no multiple of the step.
    // With a margin of 9, a half extent of 10.2 and a step of 0.5, 38.4 / 0.5 = 76.8 becomes 77
    // cells.
    const float n = std::ceil((half_extent + terrain::kMapMargin) * 2.0f / step);
    // The negated comparison also sends NaN to 0 cells; converting NaN to an integer is undefined.
    if (!(n > 0.0f))
        return 0;
    return static_cast<std::uint32_t>(n);
}

float corner_angle(glm::vec3 at, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 u = a - at;
    const glm::vec3 v = b - at;
    const float lu = glm::length(u);
    const float lv = glm::length(v);
    if (lu == 0.0f || lv == 0.0f)
        return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos returns NaN.
    return std::acos(std::clamp(glm::dot(u, v) / (lu * lv), -1.0f, 1.0f));
}

} // namespace

TerrainGridSize terrain_grid_size(const terrain::TerrainShape& shape) {
    TerrainGridSize g;
    g.step = shape.cell_size / 6.0f;
    g.nx = cells_across(shape.half_width, g.step);
    g.nz = cells_across(shape.half_depth, g.step);
    g.min_x = -terrain::kMapMargin - shape.half_width;
    g.min_z = -terrain::kMapMargin - shape.half_depth;
    return g;
}

void angle_weighted_normals(eng::Mesh& mesh) {
    std::vector<glm::vec3> sum(mesh.positions.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const glm::vec3 p[3] = {mesh.positions[i[0]], mesh.positions[i[1]], mesh.positions[i[2]]};
        const glm::vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
        const float len = glm::length(face);
        // A triangle without area has no direction, and dividing by its zero length would spread
        // NaN to its vertices.
        if (len == 0.0f)
            continue;
        const glm::vec3 n = face / len;
        for (int k = 0; k < 3; ++k)
            sum[i[k]] += n * corner_angle(p[k], p[(k + 1) % 3], p[(k + 2) % 3]);
    }
    mesh.normals.resize(sum.size());
    for (std::size_t v = 0; v < sum.size(); ++v) {
        const float len = glm::length(sum[v]);
        // A vertex that no triangle contributed to, or whose sum cancels out, points straight up
        // instead of dividing by zero.
        mesh.normals[v] = len > 0.0f ? sum[v] / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

TerrainMesh build_terrain_mesh(const terrain::TerrainShape& shape, std::array<float, 2> map_origin,
                               std::array<float, 2> map_size) {
    const TerrainGridSize g = terrain_grid_size(shape);
    const std::size_t columns = std::size_t{g.nx} + 1;
    const std::size_t rows = std::size_t{g.nz} + 1;
    TerrainMesh out;
    eng::Mesh& mesh = out.mesh;
    mesh.positions.reserve(columns * rows);
    mesh.uv0.reserve(columns * rows);
    for (std::uint32_t j = 0; j <= g.nz; ++j) {
        for (std::uint32_t i = 0; i <= g.nx; ++i) {
            const float x = static_cast<float>(i) * g.step + g.min_x;
            const float z = static_cast<float>(j) * g.step + g.min_z;
            mesh.positions.emplace_back(x, shape.height(x, z), z);
            mesh.uv0.emplace_back((x - map_origin[0]) / map_size[0], (z - map_origin[1]) / map_size[1]);
        }
    }
    mesh.indices.reserve(std::size_t{6} * g.nx * g.nz);
    const auto row = static_cast<std::uint32_t>(columns);
    for (std::uint32_t j = 0; j < g.nz; ++j) {
        for (std::uint32_t k = 0; k < g.nx; ++k) {
            // Vertices are stored row by row with x running fastest, so b is the vertex one row
            // further along z. With nx = 2 a row has 3 vertices, and cell k = 0, j = 1 gives a =
            // 3, b = 6 and the triangles 3, 6, 4 and 4, 6, 7.
            const std::uint32_t a = j * row + k;
            const std::uint32_t b = a + row;
            // Both counter-clockwise seen from above, so the ground faces +y.
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    angle_weighted_normals(mesh);
    if (auto made = eng::generate_tangents(mesh); !made.ok()) {
        mesh.tangents.clear();
        out.tangent_error = made.error();
    }
    return out;
}

} // namespace ew
