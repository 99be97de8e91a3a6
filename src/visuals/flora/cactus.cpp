/*
 * Builds a cactus from ribbed tubes: a nine-ring stem, then one or two arms whose paths leave the
 * stem sideways and bend upward. add_ribbed_tube supplies the radius and colour callbacks that
 * add_tube evaluates at each ring vertex, so stem and arms share the same style of grooves and
 * shading. Both go into one FloraMesh, converted at the end.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "visuals/flora/decor_meshes.hpp"
#include "visuals/flora/flora_colour.hpp"
#include "visuals/flora/flora_random.hpp"
#include "visuals/flora/flora_shapes.hpp"

namespace ew::flora {

namespace {

// A tube whose radius dips between the ribs and whose grooves are darker, brighter upward.
void add_ribbed_tube(FloraMesh& mesh, std::span<const glm::vec3> points, std::span<const float> radii,
                     std::uint32_t sides, float ribs, glm::vec3 colour) {
    const float last = static_cast<float>(points.size() - 1);
    // The groove is 0 on a rib and 1 midway between two; ribs must be a whole number so that angle
    // 0 and a full turn agree.
    const auto groove = [ribs](float theta) { return 0.5f - 0.5f * std::cos(ribs * theta); };
    add_tube(
        mesh, points, radii, sides, [&](std::uint32_t, float theta) { return 1.0f - 0.14f * groove(theta); },
        [&](std::uint32_t k, float theta) {
            return colour * (0.55f + 0.35f * (1.0f - groove(theta))) *
                   (0.85f + 0.25f * static_cast<float>(k) / last);
        },
        colour * 0.9f * 1.1f);
}

} // namespace

eng::Mesh cactus_mesh(eng::Color colour, std::uint32_t seed) {
    const glm::vec3 c = linear_rgb(colour);
    const float height = 1.5f + 0.4f * flora_unit(seed, 0, 0xff8e52ebu);
    FloraMesh mesh;
    std::vector<glm::vec3> stem;
    std::vector<float> stem_radii;
    for (std::uint32_t i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        stem.emplace_back(0.0f, 0.125f * static_cast<float>(i) * height - 0.05f, 0.0f);
        // The top narrows along a rounded curve: t 0.875 gives about 0.155 and t 1 about 0.066,
        // since the floor of 0.15 keeps the last radius above zero for add_tube's cap.
        stem_radii.push_back(t <= 0.85f ? 0.17f : 0.17f * std::sqrt(std::max((1.0f - t) / 0.15f, 0.15f)));
    }
    add_ribbed_tube(mesh, stem, stem_radii, 16, 10.0f, c);

    const std::uint32_t arms = flora_unit(seed, 0, 0xa327444au) > 0.4f ? 2 : 1;
    for (std::uint32_t a = 0; a < arms; ++a) {
        const float phi = (a == 0 ? 0.0f : std::numbers::pi_v<float>)+0.8f * flora_unit(seed, a, 0x1ef4503du);
        const float co = std::cos(phi), si = std::sin(phi);
        const float y0 = height * (0.38f + 0.15f * flora_unit(seed, a, 0x8e2d22a2u));
        const float ytop = y0 + 0.45f + 0.3f * flora_unit(seed, a, 0xa7b1bae9u);
        // The first point lies inside the stem, which hides the arm's open end.
        const glm::vec3 path[] = {
            {0.08f * co, y0, 0.08f * si},        {0.24f * co, y0 + 0.02f, 0.24f * si},
            {0.36f * co, y0 + 0.1f, 0.36f * si}, {0.39f * co, y0 + 0.25f, 0.39f * si},
            {0.38f * co, ytop, 0.38f * si},      {0.38f * co, ytop + 0.12f, 0.38f * si}};
        const float radii[] = {0.1f, 0.1f, 0.105f, 0.105f, 0.1f, 0.05f};
        add_ribbed_tube(mesh, path, radii, 12, 8.0f, c);
    }
    return finish_flora_mesh(std::move(mesh));
}

} // namespace ew::flora
