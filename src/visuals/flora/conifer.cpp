/*
 * Builds a fir from a thin trunk tube and seven overlapping cones written directly as vertices and
 * triangles. Each cone has an apex, an underside centre and an 18-vertex rim that both share; the
 * rim alternates between long drooping points and short notches. The tier's fraction t drives
 * height, width and colour from bottom to top.
 */
#include "visuals/flora/conifer.hpp"

#include <cmath>
#include <numbers>

#include "visuals/flora/flora_colour.hpp"
#include "visuals/flora/flora_random.hpp"
#include "visuals/flora/flora_shapes.hpp"

namespace ew::flora {

eng::Mesh conifer_mesh(eng::Color deep_colour, eng::Color light_colour, std::uint32_t seed) {
    const glm::vec3 deep = linear_rgb(deep_colour);
    const glm::vec3 light = linear_rgb(light_colour);
    const glm::vec3 bark = linear_rgb(eng::Color::srgb(0.25f, 0.18f, 0.13f));
    const float height = 2.5f + 0.5f * flora_unit(seed, 0, 0xe5664512u);
    const float two_pi = 2.0f * std::numbers::pi_v<float>;

    FloraMesh mesh;
    const glm::vec3 trunk[] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.4f * height, 0.0f}, {0.0f, 0.8f * height, 0.0f}};
    const float trunk_radii[] = {0.13f, 0.09f, 0.03f};
    add_tube(
        mesh, trunk, trunk_radii, 7, [](std::uint32_t, float) { return 1.0f; },
        [&](std::uint32_t k, float) { return bark * (0.7f + 0.15f * static_cast<float>(k)); }, bark);

    const float canopy = height - 0.9f;
    const glm::vec3 underside_colour = 0.28f * deep;
    for (std::uint32_t k = 0; k < 7; ++k) {
        const float t = static_cast<float>(k) / 6.0f;
        // Tiers start at 0.45 and end at height - 0.45; a height of 2.5 spaces them about 0.27
        // apart, less than the 0.4 or more from yb to the apex, so each overlaps the next.
        const float yb = canopy * t + 0.45f;
        // Width falls from 1.06 at the bottom to 0.14 at the top; the added 0.14 keeps the last
        // tier from shrinking to a point.
        const float rt = std::pow(1.0f - t, 0.85f) * 0.92f + 0.14f;
        const float phi = two_pi * flora_unit(seed, k, 0x5cbe3854u);
        const float apex_w = 0.15f + 0.4f * t;
        const std::uint32_t apex =
            mesh.push_vertex({0.0f, yb + 0.62f - 0.22f * t, 0.0f}, {0.0f, 1.0f, 0.0f},
                             (0.7f + 0.1f * t) * ((1.0f - apex_w) * deep + apex_w * light));
        const std::uint32_t under =
            mesh.push_vertex({0.0f, yb + 0.1f, 0.0f}, {0.0f, -1.0f, 0.0f}, underside_colour);
        const std::uint32_t rim = mesh.vertex_count();
        for (std::uint32_t i = 0; i < 18; ++i) {
            const float theta = two_pi * static_cast<float>(i) / 18.0f + phi;
            const bool point = i % 2 == 0;
            const float spike = point ? 1.0f : 0.7f;
            const float droop = point ? -0.16f : -0.03f;
            const float shade = point ? 1.0f : 0.45f;
            const float r = spike * rt * (0.85f + 0.3f * flora_unit2(seed, k, i, 0x52e2c3abu));
            const float y = yb + droop - 0.06f * flora_unit2(seed, k, i, 0xd8482025u);
            const float w = shade * 0.55f * (0.6f + 0.4f * t) + 0.25f;
            mesh.push_vertex({r * std::cos(theta), y, r * std::sin(theta)},
                             {0.85f * std::cos(theta), 0.5f, 0.85f * std::sin(theta)},
                             (shade * 0.25f + 0.62f + 0.1f * t) * ((1.0f - w) * deep + w * light));
        }
        // The rim hangs at most 0.22 below yb, so this point stays beneath it and the direction
        // from it to an edge's midpoint faces up and out.
        const glm::vec3 inner{0.0f, yb - 0.25f, 0.0f};
        for (std::uint32_t i = 0; i < 18; ++i) {
            const std::uint32_t a = rim + i, b = rim + (i + 1) % 18;
            mesh.push_triangle_facing(apex, a, b, mesh.positions[a] + mesh.positions[b] - 2.0f * inner);
            mesh.push_triangle_facing(under, a, b, {0.0f, -1.0f, 0.0f});
        }
    }
    return finish_flora_mesh(std::move(mesh));
}

} // namespace ew::flora
