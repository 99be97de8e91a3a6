/*
 * Builds one tree mesh by adding a trunk tube, three branch tubes and overlapping leaf blobs to
 * one FloraMesh, converted once at the end. The seeded lean shifts trunk top, branches and crown
 * together, so the parts stay joined. Draws are hashes of seed, index and salt, so their order is
 * free, but a new draw needs its own salt.
 */
#include "visuals/flora/broadleaf_tree.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "visuals/flora/flora_colour.hpp"
#include "visuals/flora/flora_random.hpp"
#include "visuals/flora/flora_shapes.hpp"

namespace ew::flora {

eng::Mesh broadleaf_tree_mesh(eng::Color foliage, std::uint32_t seed) {
    const glm::vec3 f = linear_rgb(foliage);
    const glm::vec3 bark = linear_rgb(eng::Color::srgb(0.27f, 0.2f, 0.15f));
    const float lean_x = 0.2f * (flora_unit(seed, 0, 0xcdf3c0c0u) - 0.5f);
    const float lean_z = 0.2f * (flora_unit(seed, 0, 0x43cf9e59u) - 0.5f);
    const float s = 0.9f + 0.2f * flora_unit(seed, 0, 0x97cf0489u);
    const glm::vec3 crown{1.4f * lean_x, 1.75f, 1.4f * lean_z};
    const glm::vec3 crown_radii{s, 0.82f * s, s};
    const glm::vec3 light = 1.25f * (0.7f * f + glm::vec3(0.126f, 0.174f, 0.072f));
    const auto one = [](std::uint32_t, float) { return 1.0f; };

    FloraMesh mesh;
    // The path starts below y 0 because add_tube leaves the first ring open and caps only the
    // last.
    const glm::vec3 trunk[] = {{0.0f, -0.05f, 0.0f},
                               {0.0f, 0.12f, 0.0f},
                               {0.4f * lean_x, 0.55f, 0.4f * lean_z},
                               {lean_x, 1.05f, lean_z}};
    const float trunk_radii[] = {0.26f, 0.17f, 0.14f, 0.11f};
    add_tube(
        mesh, trunk, trunk_radii, 9, one,
        [&](std::uint32_t k, float) { return bark * (0.6f + 0.4f * static_cast<float>(k) / 3.0f); }, bark);

    const glm::vec3 branch_colour = 0.8f * bark;
    for (std::uint32_t b = 0; b < 3; ++b) {
        // The seed is added in radians: it turns the trio as a whole and keeps the spacing at a
        // third of a turn.
        const float q =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(b) / 3.0f + static_cast<float>(seed);
        const glm::vec3 end{1.4f * lean_x + 0.45f * std::cos(q), 1.55f, 1.4f * lean_z + 0.45f * std::sin(q)};
        const glm::vec3 start{lean_x, 0.95f, lean_z};
        const glm::vec3 mid{(start.x + end.x) / 2.0f, 1.35f, (start.z + end.z) / 2.0f};
        const glm::vec3 path[] = {start, mid, end};
        const float radii[] = {0.08f, 0.06f, 0.035f};
        add_tube(
            mesh, path, radii, 6, one, [&](std::uint32_t, float) { return branch_colour; }, branch_colour);
    }

    add_foliage_blob(mesh, crown, {0.62f * s, 0.5084f * s, 0.62f * s}, crown, crown_radii, f, light,
                     31u * seed);
    for (std::uint32_t j = 0; j < 11; ++j) {
        const float q = 2.0f * std::numbers::pi_v<float> * flora_unit(seed, j, 0x66f9136eu);
        // h runs from -0.45 to 0.85, which favours the upper crown; rho then puts the point on the
        // unit sphere, so h 0.6 gives rho 0.8.
        const float h = 1.3f * flora_unit(seed, j, 0xe60a06e3u) - 0.45f;
        const float rho = std::sqrt(std::max(1.0f - h * h, 0.0f));
        const glm::vec3 centre =
            crown + 0.62f * glm::vec3(s * rho * std::cos(q), 0.82f * s * h, s * rho * std::sin(q));
        const float r = 0.36f + 0.16f * flora_unit(seed, j, 0xe281b1e2u);
        // Offsets 1 to 11 follow the central blob's 31 * seed, so trees with consecutive seeds
        // share no blob seed.
        add_foliage_blob(mesh, centre, glm::vec3(r), crown, crown_radii, f, light, 31u * seed + 1u + j);
    }
    return finish_flora_mesh(std::move(mesh));
}

} // namespace ew::flora
