/*
 * Builds the tree as one mesh: first the root flare from two lobed rings and a cap, then the
 * trunk, whose recursion appends every further branch. One generator passes by reference through
 * all the calls, each branch finishing its whole subtree before its next sibling starts. With two
 * or three children at three levels, a tree has 15 to 40 branches.
 */
#include "visuals/flora/bare_tree.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "visuals/flora/flora_colour.hpp"
#include "visuals/flora/flora_shapes.hpp"

namespace ew::flora {

void grow_branch(FloraMesh& mesh, Wyrand& generator, glm::vec3 start, glm::vec3 direction, float length,
                 float radius, std::uint32_t depth, glm::vec3 colour, std::uint32_t sides) {
    glm::vec3 points[5] = {start};
    float radii[5] = {radius};
    glm::vec3 d = direction;
    glm::vec3 p = start;
    for (std::uint32_t i = 1; i <= 4; ++i) {
        // Three separate statements fix the order of the draws, on which the tree's shape depends.
        const float x = generator.next_unit();
        const float y = generator.next_unit();
        const float z = generator.next_unit();
        // Each step bends the previous direction, so the branch wanders. The height term is
        // centred on 0.4, not 0.5, which adds an average lift of 0.025 per step.
        d = unit_or({d.x + 0.5f * (x - 0.5f), d.y + 0.25f * (y - 0.4f), d.z + 0.5f * (z - 0.5f)},
                    {0.0f, 1.0f, 0.0f});
        p = p + d * length * 0.25f;
        points[i] = p;
        // The taper leaves 0.3 of the starting radius at the tip.
        radii[i] = radius * (1.0f - 0.175f * static_cast<float>(i));
    }
    const float fd = static_cast<float>(depth);
    // The bitwise or gives 5 faces at depths 0 and 1 and 7 at depths 2 and 3. The final colour
    // equals the tube's at k = 4, so the tip shows no step in tone.
    add_tube(
        mesh, points, radii, sides > 0 ? sides : depth | 5u, [](std::uint32_t, float) { return 1.0f; },
        [&](std::uint32_t k, float) {
            return colour * (0.7f + 0.1f * fd + 0.15f * static_cast<float>(k) / 4.0f);
        },
        colour * (0.85f + 0.1f * fd));
    if (depth == 0) {
        return;
    }
    // Three children come up 40 % of the time, two otherwise.
    const std::uint32_t count = generator.next_unit() > 0.6f ? 3 : 2;
    const float hx = 0.6f * d.x, hz = 0.6f * d.z;
    const float rise = 0.6f * d.y + 0.35f;
    for (std::uint32_t j = 0; j < count; ++j) {
        const float u = generator.next_unit();
        const float t = generator.next_unit();
        float wx = u - 0.5f, wz = t - 0.5f;
        // Scales the sideways draw to length 0.8. If both draws are exactly 0.5 the inverse is
        // infinite, and the fallback points along +x.
        const float inv = 1.0f / std::sqrt(wx * wx + wz * wz);
        if (std::isfinite(inv) && inv > 0.0f) {
            wx = 0.8f * wx * inv;
            wz = 0.8f * wz * inv;
        } else {
            wx = 0.8f;
            wz = 0.0f;
        }
        const glm::vec3 child = unit_or({hx + wx, rise, hz + wz}, {0.0f, 1.0f, 0.0f});
        const float o = generator.next_unit();
        // Children leave from points 2, 3 and 4 in turn, so with only two of them none grows from
        // the tip.
        const std::uint32_t k = std::min(4u, j % 3 + 2);
        // The side count never affects a draw, so a copy with fewer faces keeps the same skeleton.
        grow_branch(mesh, generator, points[k], child, length * (0.55f + 0.15f * o), radii[k] * 0.75f,
                    depth - 1, colour, sides);
    }
}

eng::Mesh bare_tree_mesh(eng::Color colour, std::uint32_t seed) {
    return bare_tree_mesh(colour, seed, 0);
}

eng::Mesh bare_tree_mesh(eng::Color colour, std::uint32_t seed, std::uint32_t branch_sides) {
    const glm::vec3 base = linear_rgb(colour);
    FloraMesh mesh;
    const glm::vec3 centres[] = {{0.0f, -0.08f, 0.0f}, {0.0f, 0.12f, 0.0f}};
    const float ring_radii[] = {0.3f, 0.15f};
    std::uint32_t ring_start[2];
    for (std::uint32_t e = 0; e < 2; ++e) {
        ring_start[e] = mesh.vertex_count();
        for (std::uint32_t i = 0; i < 8; ++i) {
            // Eight vertices over seven steps: the last repeats the first one's place and closes
            // the ring. The cosine cuts the radius by up to 30 % between the lobes.
            const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 7.0f;
            const float lobe = 0.5f - 0.5f * std::cos(5.0f * theta);
            const glm::vec3 o{-std::sin(theta), 0.0f, -std::cos(theta)};
            mesh.push_vertex(centres[e] + ring_radii[e] * (1.0f - 0.3f * lobe) * o, o,
                             base * (0.55f + 0.2f * (1.0f - lobe)));
        }
    }
    for (std::uint32_t i = 0; i < 7; ++i) {
        const std::uint32_t m = ring_start[0] + i, m2 = ring_start[1] + i;
        mesh.push_triangle_facing(m, m + 1, m2 + 1, mesh.normals[m]);
        mesh.push_triangle_facing(m, m2 + 1, m2, mesh.normals[m]);
    }
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const std::uint32_t cap = mesh.push_vertex({0.0f, 0.21f, 0.0f}, up, 0.75f * base);
    for (std::uint32_t i = 0; i < 7; ++i) {
        mesh.push_triangle_facing(ring_start[1] + i, ring_start[1] + i + 1, cap, up);
    }
    // Widening before the product keeps large seeds from wrapping.
    Wyrand generator{static_cast<std::uint64_t>(seed) * 977u + 5u};
    const float a = generator.next_unit();
    const float b = generator.next_unit();
    // Against a height of 4 the sideways draws tilt the trunk by about 10 degrees at most.
    const glm::vec3 trunk = unit_or({a - 0.5f, 4.0f, b - 0.5f}, up);
    // The trunk starts inside the flare, below its upper ring, and has that ring's radius of 0.15,
    // which hides the joint.
    grow_branch(mesh, generator, {0.0f, 0.05f, 0.0f}, trunk, 1.3f, 0.15f, 3, base, branch_sides);
    return finish_flora_mesh(std::move(mesh));
}

} // namespace ew::flora
