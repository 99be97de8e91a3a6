/*
 * Shapes a rock from a subdivided sphere: noise swells each vertex, six planes cut it, and the
 * result is stretched and flattened underneath. It is then split into flat triangles, and each
 * gets one colour from its centre and slope, optionally blended with a top colour. The seed drives
 * every variation.
 */
#include "visuals/flora/boulder.hpp"

#include <algorithm>

#include "visuals/flora/flora_colour.hpp"
#include "visuals/flora/flora_mesh.hpp"
#include "visuals/flora/flora_random.hpp"

namespace ew::flora {

eng::Mesh boulder_mesh(eng::Color colour, std::optional<eng::Color> top_colour, std::uint32_t seed) {
    const glm::vec3 base = linear_rgb(colour);
    const IcoSphere sphere = ico_sphere(2);
    const std::vector<glm::vec4> planes = collect_flora_jitter(seed, 0, 6);
    const float sx = 1.25f + 0.3f * flora_unit(seed, 0, 0xa4ceea9au);
    const float sy = 0.7f + 0.25f * flora_unit(seed, 0, 0x212520edu);
    const float f = static_cast<float>(seed);

    FloraMesh mesh;
    for (glm::vec3 v : sphere.positions) {
        const float swell = 0.85f + 0.3f * value_fbm3(1.8f * v + glm::vec3(f), 3, seed);
        glm::vec3 p = swell * v;
        for (const glm::vec4& plane : planes) {
            const glm::vec3 d{plane.x, plane.y, plane.z};
            // How far the point lies beyond the plane; taking that much off along a unit normal
            // puts it on the plane and forms a facet. Later planes cut the already cut point.
            const float e = (p.x * d.x + p.y * d.y + p.z * d.z) - plane.w;
            if (e > 0.0f) {
                p = p - e * d;
            }
        }
        // Clamping at -0.35 makes a flat underside, which lands about 0.04 to 0.09 below the
        // origin for sy from 0.7 to 0.95.
        mesh.push_vertex({0.5f * sx * p.x, 0.5f * sy * std::max(p.y, -0.35f) + 0.08f, 0.5f * p.z}, v, base);
    }
    mesh.indices = sphere.indices;
    // The colouring below needs this step: it walks the vertices in threes and takes each three as
    // one triangle.
    mesh = flat_shaded(mesh);

    const bool has_top = top_colour.has_value();
    const glm::vec3 top = has_top ? linear_rgb(*top_colour) : glm::vec3(0.0f);
    for (std::size_t v0 = 0; v0 + 2 < mesh.positions.size(); v0 += 3) {
        const glm::vec3 c = (mesh.positions[v0] + mesh.positions[v0 + 1] + mesh.positions[v0 + 2]) / 3.0f;
        const float ny = mesh.normals[v0].y;
        const float tone_noise = value_fbm3(6.0f * c, 2, seed + 7);
        // Faces turned down are darkest; the slope term ramps from ny = -0.6 to 0.8.
        const float shade =
            (0.72f + 0.4f * tone_noise) * (0.7f + 0.35f * smooth01((ny + 0.6f) / (0.8f + 0.6f)));
        glm::vec3 out = base * shade;
        if (has_top) {
            const float cover_noise = value_fbm3(3.0f * c, 2, seed + 11);
            // Both factors must be high, so the cover lies in patches on upward faces only: ny =
            // 0.725 is halfway up the slope ramp.
            const float k =
                smooth01((ny - 0.55f) / (0.9f - 0.55f)) * smooth01((cover_noise - 0.35f) / (0.65f - 0.35f));
            out = (1.0f - k) * out + k * (0.8f + 0.3f * tone_noise) * top;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            mesh.colors[v0 + i] = out;
        }
    }
    return finish_flora_mesh(std::move(mesh));
}

} // namespace ew::flora
