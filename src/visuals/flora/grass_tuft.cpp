/*
 * Builds a tuft of grass as one mesh from two colours and a seed. For each blade it draws a
 * heading, width, root distance, height and bend, then places three rows of two vertices along a
 * curved spine and joins neighbouring rows with two triangles. The collected vertices and indices
 * are handed to finish_flora_mesh at the end.
 */
#include "visuals/flora/grass_tuft.hpp"

#include <cmath>
#include <numbers>

#include "visuals/flora/flora_colour.hpp"
#include "visuals/flora/flora_mesh.hpp"
#include "visuals/flora/flora_random.hpp"

namespace ew::flora {

eng::Mesh grass_tuft_mesh(eng::Color base_colour, eng::Color tip_colour, std::uint32_t seed) {
    const glm::vec3 base = linear_rgb(base_colour);
    const glm::vec3 tip = linear_rgb(tip_colour);
    constexpr std::uint32_t kBlades = 11;
    FloraMesh mesh;
    for (std::uint32_t b = 0; b < kBlades; ++b) {
        const float a = static_cast<float>(b) / 11.0f * 2.0f * std::numbers::pi_v<float> +
                        0.8f * flora_unit(seed, b, 0x3583efafu);
        const float w = 0.018f + 0.01f * flora_unit(seed, b, 0xce6391f3u);
        const float r = 0.04f * flora_unit(seed, b, 0x424b3357u);
        const float h = 0.18f + 0.16f * flora_unit(seed, b, 0x3f02865eu);
        const float l = 0.35f + 0.5f * flora_unit(seed, b, 0x41bde174u);
        const glm::vec3 dir{std::cos(a), 0.0f, std::sin(a)};
        const glm::vec3 side{-std::sin(a), 0.0f, std::cos(a)};
        const glm::vec3 n = unit_or({0.4f * std::cos(a), 0.6f, 0.4f * std::sin(a)}, {0.0f, 1.0f, 0.0f});
        std::uint32_t prev_left = 0;
        for (std::uint32_t k = 0; k < 3; ++k) {
            const float t = static_cast<float>(k) / 2.0f;
            // Height grows with t but the lean grows with t squared, so a blade leaves the root
            // upright and bends over near the tip: at t = 0.5 it has half its height but a quarter
            // of its lean.
            const glm::vec3 spine = r * dir + glm::vec3(0.0f, h * t, 0.0f) + l * h * t * t * dir;
            const float half = w * (1.0f - 0.9f * t);
            const glm::vec3 colour = ((1.0f - t) * base + t * tip) * (0.72f + 0.28f * t);
            // Left and right must be pushed back to back, because the index code below takes the
            // right vertex of a row to be left + 1.
            const std::uint32_t left = mesh.push_vertex(spine - half * side, n, colour);
            mesh.push_vertex(spine + half * side, n, colour);
            if (k > 0) {
                // One winding: the grass materials cull no face, and both sides keep the one
                // upward normal, so a second winding would only draw every pixel twice.
                const std::uint32_t pl = prev_left, pr = prev_left + 1, cl = left, cr = left + 1;
                mesh.indices.insert(mesh.indices.end(), {pl, pr, cr, pl, cr, cl});
            }
            prev_left = left;
        }
    }
    return finish_flora_mesh(std::move(mesh));
}

} // namespace ew::flora
