/*
 * Builds a broken fluted column with a fallen drum lying beside it. A jittered base block, a tube
 * for the shaft, a jagged cap and a second tube for the drum are appended to one mesh, which is
 * then flat-shaded and coloured as stone, with an overlay if one is given. Two helpers supply the
 * shaft's path and radii.
 */
#include <cmath>
#include <numbers>

#include "visuals/flora/decor_meshes.hpp"
#include "visuals/flora/flora_colour.hpp"
#include "visuals/flora/flora_random.hpp"
#include "visuals/flora/flora_shapes.hpp"

namespace ew::flora {

// Points on the column's axis for stations first to last, both included, with six stations to the
// full height. At height 1.2, station 0 lies at 0.18, station 3 at 0.78 and station 6 at 1.38. The
// result is empty when first is greater than last.
std::vector<glm::vec3> collect_trunk_offsets(float height, std::uint32_t first, std::uint32_t last) {
    std::vector<glm::vec3> out;
    for (std::uint32_t i = first; i <= last && first <= last; ++i) {
        out.emplace_back(0.0f, 0.18f + height * static_cast<float>(i) / 6.0f, 0.0f);
        if (i == last) {
            break; // last may be the largest integer
        }
    }
    return out;
}

// Has to be called with the same range as collect_trunk_offsets, because add_tube wants one radius
// per point. Station 0 is a flared foot of 0.27; above it the radius narrows to 0.20 at station 6,
// which the broken top's rim matches.
std::vector<float> collect_trunk_radii(std::uint32_t first, std::uint32_t last) {
    std::vector<float> out;
    for (std::uint32_t i = first; i <= last && first <= last; ++i) {
        out.push_back(i == 0 ? 0.27f : 0.22f - 0.02f * static_cast<float>(i) / 6.0f);
        if (i == last) {
            break;
        }
    }
    return out;
}

eng::Mesh ruined_column_mesh(eng::Color stone_colour, std::optional<eng::Color> overlay_colour,
                             std::uint32_t seed) {
    const glm::vec3 stone = linear_rgb(stone_colour);
    const float two_pi = 2.0f * std::numbers::pi_v<float>;
    const float height = 0.9f + 0.9f * flora_unit(seed, 0, 0x528f0f8cu);
    // The shaft starts at 0.18, the upper face of the base block: 0.08 + 0.2 / 2.
    const float top = height + 0.18f;
    // Sixteen flutes, eight per cent deep.
    const RingFactor flute = [](std::uint32_t, float a) {
        return 1.0f - 0.08f * (0.5f - 0.5f * std::cos(16.0f * a));
    };
    const RingColor white = [](std::uint32_t, float) { return glm::vec3(1.0f); };

    FloraMesh mesh;
    add_jittered_box(mesh, {0.0f, 0.08f, 0.0f}, {0.72f, 0.2f, 0.72f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                     0.05f, seed);

    FloraMesh shaft;
    const auto centres = collect_trunk_offsets(height, 0, 6);
    const auto radii = collect_trunk_radii(0, 6);
    // The 96 indices dropped next are the end cone's 32 triangles, so that number has to change
    // along with the 32 sides.
    add_tube(shaft, centres, radii, 32, flute, white, glm::vec3(1.0f));
    // The broken top covers the shaft instead of its cone; the tip vertex is left unused.
    shaft.indices.resize(shaft.indices.size() - 96);
    mesh.append(shaft);

    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const std::uint32_t c = mesh.push_vertex({0.0f, top - 0.04f, 0.0f}, up, stone);
    const std::uint32_t rim = mesh.vertex_count();
    for (std::uint32_t k = 0; k < 16; ++k) {
        const float b = two_pi * static_cast<float>(k) / 16.0f;
        mesh.push_vertex({0.2f * std::cos(b),
                          top + 0.06f * std::sin(2.0f * b + static_cast<float>(seed)) +
                              0.22f * (flora_unit(seed, k, 0x6c434f87u) - 0.5f),
                          0.2f * std::sin(b)},
                         up, stone);
    }
    for (std::uint32_t k = 0; k < 16; ++k) {
        const std::uint32_t r = rim + k, r2 = rim + (k + 1) % 16;
        mesh.push_triangle_facing(c, r, r2, up);
        const float b = two_pi * static_cast<float>(k) / 16.0f;
        const float b2 = two_pi * static_cast<float>(k + 1) / 16.0f;
        // A skirt from the jagged rim down to 0.02 below the shaft's top closes the gap between
        // them.
        const std::uint32_t l1 =
            mesh.push_vertex({0.2f * std::cos(b), top - 0.02f, 0.2f * std::sin(b)}, up, stone);
        const std::uint32_t l2 =
            mesh.push_vertex({0.2f * std::cos(b2), top - 0.02f, 0.2f * std::sin(b2)}, up, stone);
        const glm::vec3 out{std::cos(b), 0.0f, std::sin(b)};
        mesh.push_triangle_facing(l1, l2, r2, out);
        mesh.push_triangle_facing(l1, r2, r, out);
    }

    const float p = two_pi * flora_unit(seed, 0, 0x11796e3fu);
    const float cp = std::cos(p), sp = std::sin(p);
    // The drum's axis lies at right angles to the line from the column, 0.5 long and 0.62 away.
    // For p = 0 it runs from z = -0.25 to 0.25 at x = 0.62.
    const glm::vec3 drum[] = {{0.62f * cp + 0.25f * sp, 0.18f, 0.62f * sp - 0.25f * cp},
                              {0.62f * cp - 0.25f * sp, 0.18f, 0.62f * sp + 0.25f * cp}};
    const float drum_radii[] = {0.19f, 0.19f};
    FloraMesh fallen;
    add_tube(fallen, drum, drum_radii, 24, flute, white, glm::vec3(1.0f));
    mesh.append(fallen);

    FloraMesh flat = flat_shaded(mesh);
    const std::optional<glm::vec3> overlay =
        overlay_colour ? std::optional<glm::vec3>(linear_rgb(*overlay_colour)) : std::nullopt;
    color_stone_faces(flat, stone, overlay, seed);
    return finish_flora_mesh(std::move(flat));
}

} // namespace ew::flora
