/*
 * Builds two grave markers, a round-topped slab and a cross, each leaning a little out of a level
 * base block. Both gather raw geometry with placeholder upward normals in one FloraMesh, then pass
 * through the same last step, which facets the mesh and colours it as weathered stone.
 */
#include <cmath>
#include <numbers>

#include "visuals/flora/decor_meshes.hpp"
#include "visuals/flora/flora_colour.hpp"
#include "visuals/flora/flora_random.hpp"
#include "visuals/flora/flora_shapes.hpp"

namespace ew::flora {

namespace {

constexpr glm::vec3 kUpright{0.0f, 1.0f, 0.0f};
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// Flattening has to come first, since color_stone_faces works on whole flat-shaded triangles.
eng::Mesh weathered(FloraMesh mesh, glm::vec3 stone, std::uint32_t seed) {
    FloraMesh flat = flat_shaded(mesh);
    color_stone_faces(flat, stone, std::nullopt, seed);
    return finish_flora_mesh(std::move(flat));
}

} // namespace

eng::Mesh gravestone_mesh(eng::Color stone_colour, std::uint32_t seed) {
    const glm::vec3 stone = linear_rgb(stone_colour);
    // The outline runs from the right foot over the arch to the left foot: 1 + 11 + 1 = 13 points,
    // and the closing edge from last to first is the underside.
    std::vector<glm::vec2> outline{{0.24f, 0.0f}};
    for (std::uint32_t i = 0; i <= 10; ++i) {
        const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / 10.0f;
        const float f = 1.0f - 0.12f * flora_unit(seed, i, 0x319f3ea5u);
        outline.emplace_back(0.24f * f * std::cos(angle), 0.48f + 0.24f * f * std::sin(angle));
    }
    outline.emplace_back(-0.24f, 0.0f);
    const float ax = -0.05f - 0.12f * flora_unit(seed, 0, 0x153bba47u);
    const float az = 0.2f * (flora_unit(seed, 0, 0xf37ad9afu) - 0.5f);
    const glm::quat qx = rotation_x(ax), qz = rotation_z(az);
    // Tilts about z first, then x. It has no translation, so it serves for positions and for
    // outward directions alike, and the slab pivots about the origin at ground level.
    const auto R = [&](glm::vec3 v) { return rotate(qx, rotate(qz, v)); };

    FloraMesh mesh;
    const auto n = static_cast<std::uint32_t>(outline.size());
    const std::uint32_t front = mesh.vertex_count();
    for (glm::vec2 p : outline) {
        mesh.push_vertex(R({p.x, p.y - 0.06f, 0.05f}), kUpright, stone);
    }
    const std::uint32_t back = mesh.vertex_count();
    for (glm::vec2 p : outline) {
        mesh.push_vertex(R({p.x, p.y - 0.06f, -0.05f}), kUpright, stone);
    }
    const std::uint32_t cf = mesh.push_vertex(R({0.0f, 0.288f, 0.05f}), kUpright, stone);
    const std::uint32_t cb = mesh.push_vertex(R({0.0f, 0.288f, -0.05f}), kUpright, stone);
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t k2 = (k + 1) % n;
        mesh.push_triangle_facing(cf, front + k, front + k2, R({0.0f, 0.0f, 1.0f}));
        mesh.push_triangle_facing(cb, back + k2, back + k, R({0.0f, 0.0f, -1.0f}));
        // Outward direction of this rim edge, taken from a point inside the slab to the edge's
        // midpoint. For the underside both y values are 0, which gives (0, -0.288, 0), straight
        // down.
        const glm::vec3 m =
            R({(outline[k].x + outline[k2].x) / 2.0f, (outline[k].y + outline[k2].y) / 2.0f - 0.288f, 0.0f});
        mesh.push_triangle_facing(front + k, back + k, back + k2, m);
        mesh.push_triangle_facing(front + k, back + k2, front + k2, m);
    }
    add_jittered_box(mesh, {0.0f, 0.02f, 0.0f}, {0.62f, 0.12f, 0.3f}, kNoRotation, 0.03f, seed + 5);
    return weathered(std::move(mesh), stone, seed);
}

eng::Mesh grave_cross_mesh(eng::Color stone_colour, std::uint32_t seed) {
    const glm::vec3 stone = linear_rgb(stone_colour);
    FloraMesh mesh;
    add_jittered_box(mesh, {0.0f, 0.05f, 0.0f}, {0.4f, 0.16f, 0.4f}, kNoRotation, 0.04f, seed);
    const float az = -0.06f - 0.1f * flora_unit(seed, 0, 0x51ff6981u);
    // Shaft and arms share this tilt, and their centres are turned by it too, so the arms stay
    // square to the shaft at any lean.
    const glm::quat q = rotation_z(az) * rotation_x(0.05f);
    add_jittered_box(mesh, rotate(q, {0.0f, 0.6f, 0.0f}), {0.12f, 0.95f, 0.11f}, q, 0.02f, seed + 1);
    add_jittered_box(mesh, rotate(q, {0.0f, 0.8f, 0.0f}), {0.5f, 0.11f, 0.11f}, q, 0.02f, seed + 2);
    return weathered(std::move(mesh), stone, seed);
}

} // namespace ew::flora
