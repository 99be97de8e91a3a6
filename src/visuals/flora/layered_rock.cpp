/*
 * Builds a rock of six stacked slabs that narrow upwards and alternate between two colours. Each
 * slab is a band between two irregular rings of fourteen points, closed by a fan on top and left
 * open below. Once all slabs are in place the mesh is flat-shaded, and a pass over the triangles
 * varies the slab colours by slope and by noise.
 */
#include <cmath>
#include <numbers>

#include "visuals/flora/decor_meshes.hpp"
#include "visuals/flora/flora_colour.hpp"
#include "visuals/flora/flora_random.hpp"
#include "visuals/flora/flora_shapes.hpp"

namespace ew::flora {

eng::Mesh layered_rock_mesh(eng::Color first, eng::Color second, std::uint32_t seed) {
    const glm::vec3 f_colour = linear_rgb(first), g_colour = linear_rgb(second);
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    FloraMesh mesh;
    float y = -0.1f;
    for (std::uint32_t a = 0; a < 6; ++a) {
        // Runs from 1.0 for the lowest slab to 0.55 for the sixth.
        const float taper = 1.0f - 0.09f * static_cast<float>(a);
        const float shrink = taper * (0.9f + 0.06f * flora_unit(seed, a, 0x63ffe58eu));
        const float thickness = 0.26f + 0.14f * flora_unit(seed, a, 0x60aed37fu);
        const float brightness = 0.85f + 0.2f * flora_unit(seed, a, 0xfb097c03u);
        const glm::vec3 colour = brightness * (a % 2 == 0 ? f_colour : g_colour);
        // Captures by reference, so it uses the value y has when called: the bottom ring has to be
        // made before y is raised by the thickness, the top ring after.
        const auto ring = [&](std::uint32_t ring_seed, float scale) {
            const std::uint32_t start = mesh.vertex_count();
            for (std::uint32_t i = 0; i < 14; ++i) {
                const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 14.0f;
                const float r = scale * (0.82f + 0.3f * flora_unit2(ring_seed, a, i, 0x96a47043u));
                mesh.push_vertex({r * std::cos(theta), y, 0.82f * r * std::sin(theta)}, up, colour);
            }
            return start;
        };
        const std::uint32_t bottom = ring(seed, taper);
        y = y + thickness;
        const std::uint32_t top = ring(seed + 1u, shrink);
        for (std::uint32_t i = 0; i < 14; ++i) {
            const std::uint32_t n = (i + 1) % 14;
            const glm::vec3 p = mesh.positions[bottom + i];
            // The ring is centred on the y axis, so a point's horizontal position is also its
            // outward direction.
            const glm::vec3 out{p.x, 0.0f, p.z};
            mesh.push_triangle_facing(bottom + i, bottom + n, top + n, out);
            mesh.push_triangle_facing(bottom + i, top + n, top + i, out);
        }
        const std::uint32_t cap = mesh.push_vertex({0.0f, y, 0.0f}, up, colour);
        for (std::uint32_t i = 0; i < 14; ++i) {
            mesh.push_triangle_facing(cap, top + i, top + (i + 1) % 14, up);
        }
    }
    mesh = flat_shaded(mesh);
    for (std::size_t v0 = 0; v0 + 2 < mesh.positions.size(); v0 += 3) {
        const glm::vec3 c = (mesh.positions[v0] + mesh.positions[v0 + 1] + mesh.positions[v0 + 2]) / 3.0f;
        const float ny = mesh.normals[v0].y;
        // Sampling y at 14 against 3 for x and z squeezes the noise vertically, which gives thin
        // level streaks.
        const float band = value_fbm3({3.0f * c.x, 14.0f * c.y, 3.0f * c.z}, 2, seed);
        // Faces with ny above 0.7 are brightened to 1.12, while an upright one with ny = 0 gets
        // 0.8. The factor multiplies, so the slab's own colour survives.
        const float factor = (ny > 0.7f ? 1.12f : 0.8f + 0.15f * ny) * (0.85f + 0.25f * band);
        for (std::size_t i = 0; i < 3; ++i) {
            mesh.colors[v0 + i] *= factor;
        }
    }
    return finish_flora_mesh(std::move(mesh));
}

} // namespace ew::flora
