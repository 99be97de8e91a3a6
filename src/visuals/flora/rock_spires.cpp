/*
 * Builds a cluster of three tapering stone spires, a tall one in the middle and two shorter ones
 * leaning away from it. Each is a stack of seven six-point rings along a slanted axis, joined by
 * side faces and left open underneath. The joined mesh is then flat-shaded, and each triangle gets
 * a new colour from its height, slope and position in noise.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "visuals/flora/decor_meshes.hpp"
#include "visuals/flora/flora_colour.hpp"
#include "visuals/flora/flora_random.hpp"
#include "visuals/flora/flora_shapes.hpp"

namespace ew::flora {

eng::Mesh rock_spires_mesh(eng::Color rock_colour, std::uint32_t seed) {
    const glm::vec3 rock = linear_rgb(rock_colour);
    struct Spire {
        glm::vec3 base;
        float height, radius;
    };
    const Spire spires[] = {{{0.0f, 0.0f, 0.0f}, 1.5f, 0.32f},
                            {{0.34f, 0.0f, 0.12f}, 0.85f, 0.2f},
                            {{-0.22f, 0.0f, -0.26f}, 0.6f, 0.16f}};
    FloraMesh mesh;
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Spire& sp = spires[i];
        const glm::vec3 d = unit_or(sp.base, glm::vec3(0.0f)); // the central spire leans only at random
        // Sideways shift of the tip, in proportion to the spire's height. The first term is
        // random, the second pushes outward along the base's offset from the centre.
        const float xo = sp.height * (0.35f * (flora_unit(seed, i, 0x64938489u) - 0.5f) + 0.15f * d.x);
        const float zo = sp.height * (0.35f * (flora_unit(seed, i, 0xe1784efeu) - 0.5f) + 0.15f * d.z);
        const float h = sp.height * (1.0f + 0.15f * d.y);
        const std::uint32_t first = mesh.vertex_count();
        glm::vec3 centres[7];
        for (std::uint32_t k = 0; k < 7; ++k) {
            const float t = static_cast<float>(k) / 6.0f;
            // The first ring lies 0.1 below the base, which sinks the open bottom into the ground.
            centres[k] = {sp.base.x + t * xo, sp.base.y - 0.1f + t * h, sp.base.z + t * zo};
            // The exponent below 1 keeps the spire fuller than a straight cone: halfway up, 0.57
            // of the radius remains. At t = 1 the width is 0, so the last ring collapses into a
            // single point.
            const float w = sp.radius * std::pow(1.0f - t, 0.8f);
            for (std::uint32_t j = 0; j < 6; ++j) {
                const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / 6.0f +
                                    0.6f * t + static_cast<float>(i);
                const float jitter = 0.75f + 0.5f * flora_unit2(seed + 7u * i, k, j, 0xf4c399f7u);
                mesh.push_vertex(
                    centres[k] + glm::vec3(w * jitter * std::cos(angle), 0.0f, w * jitter * std::sin(angle)),
                    {0.0f, 1.0f, 0.0f}, rock);
            }
        }
        for (std::uint32_t k = 0; k < 6; ++k) {
            for (std::uint32_t j = 0; j < 6; ++j) {
                const std::uint32_t j2 = (j + 1) % 6;
                const std::uint32_t a = first + 6 * k + j, b = first + 6 * k + j2;
                const std::uint32_t e = first + 6 * (k + 1) + j2, f = first + 6 * (k + 1) + j;
                // Measured from the lower ring, since the topmost ring has no width and would give
                // no direction.
                const glm::vec3 out = mesh.positions[a] - centres[k];
                mesh.push_triangle_facing(a, b, e, out);
                mesh.push_triangle_facing(a, e, f, out);
            }
        }
    }
    mesh = flat_shaded(mesh);
    for (std::size_t v0 = 0; v0 + 2 < mesh.positions.size(); v0 += 3) {
        const glm::vec3 m = (mesh.positions[v0] + mesh.positions[v0 + 1] + mesh.positions[v0 + 2]) / 3.0f;
        const float ny = mesh.normals[v0].y;
        const float grain = value_fbm3(2.0f * m, 2, seed);
        const float band = 0.85f + 0.15f * std::sin(4.0f * grain + 9.0f * m.y);
        const float patch = value_fbm3(5.0f * m, 2, seed + 3);
        // Upward faces are lighter, with patch noise shifting the edge: at patch = 0.5, ny = 0
        // feeds in 0.18 and ny = 0.9 feeds in 1.
        const float lit = 0.6f + 0.5f * smooth01(((patch - 0.5f) * 0.3f + ny + 0.2f) / 1.1f);
        const float height = 0.75f + 0.35f * std::clamp(m.y, 0.0f, 1.0f);
        const glm::vec3 colour = rock * band * lit * height;
        for (std::size_t i = 0; i < 3; ++i) {
            // Replaces the colour given to the vertices earlier, which therefore doesn't affect
            // the result.
            mesh.colors[v0 + i] = colour;
        }
    }
    return finish_flora_mesh(std::move(mesh));
}

} // namespace ew::flora
