/*
 * Adds the basic solids to a FloraMesh and colours stone. add_tube sweeps rings along a path,
 * carrying a frame from ring to ring with rotation_arc and rotate; add_foliage_blob pushes a noisy
 * sphere shaded by its place in a larger crown; add_jittered_box turns its corners with the same
 * rotate. These three only append, so shapes can be combined in one mesh. color_stone_faces
 * instead rewrites existing colours and needs the three-vertices-a-face layout of flat_shaded.
 */
#include "visuals/flora/flora_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "visuals/flora/flora_random.hpp"

namespace ew::flora {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

float dot3(glm::vec3 a, glm::vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

// q must have unit length; otherwise the result is also scaled by its squared length.
glm::vec3 rotate(const glm::quat& q, glm::vec3 v) {
    const glm::vec3 b{q.x, q.y, q.z};
    const float b2 = dot3(b, b);
    return v * (q.w * q.w - b2) + b * (dot3(v, b) * 2.0f) + glm::cross(b, v) * (q.w * 2.0f);
}

glm::quat rotation_x(float angle) {
    const float h = angle * 0.5f;
    return glm::quat(std::cos(h), std::sin(h), 0.0f, 0.0f);
}

glm::quat rotation_z(float angle) {
    const float h = angle * 0.5f;
    return glm::quat(std::cos(h), 0.0f, 0.0f, std::sin(h));
}

glm::vec3 orthonormal_of(glm::vec3 n) {
    // Matching the sign of n.z keeps s + n.z at least 1 in size, so the division below cannot hit
    // zero. n must be unit length; (0, 1, 0) gives (0, 0, -1).
    const float s = std::copysign(1.0f, n.z);
    const float a = -1.0f / (s + n.z);
    const float b = n.x * n.y * a;
    return {b, s + n.y * n.y * a, -n.y};
}

glm::quat rotation_arc(glm::vec3 from, glm::vec3 to) {
    const float d = dot3(from, to);
    if (d > 0.99999976f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    // Opposite directions make 1 + d and the cross product vanish, so the half turn is taken about
    // a perpendicular axis.
    if (d < -0.99999976f) {
        const glm::vec3 axis = orthonormal_of(from);
        const float h = std::numbers::pi_v<float> * 0.5f;
        return glm::quat(std::cos(h), axis.x * std::sin(h), axis.y * std::sin(h), axis.z * std::sin(h));
    }
    const glm::vec3 c = glm::cross(from, to);
    // For unit vectors this points along the half-angle rotation: x to y gives w 1 and z 1, which
    // normalises to a quarter turn about z.
    glm::quat q(1.0f + d, c.x, c.y, c.z);
    const float inv = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return glm::quat(q.w * inv, q.x * inv, q.y * inv, q.z * inv);
}

void add_tube(FloraMesh& mesh, std::span<const glm::vec3> points, std::span<const float> radii,
              std::uint32_t sides, const RingFactor& radius_factor, const RingColor& color,
              glm::vec3 tip_color) {
    const std::size_t n = std::min(points.size(), radii.size());
    if (n < 2 || sides == 0) {
        return;
    }
    const auto tangent = [&](std::size_t k) {
        const std::size_t hi = std::min(k + 1, n - 1);
        const std::size_t lo = k == 0 ? 0 : k - 1;
        return unit_or(points[hi] - points[lo], kUp);
    };
    glm::vec3 prev = tangent(0);
    glm::vec3 normal = orthonormal_of(prev);
    std::vector<std::uint32_t> ring_start(n);
    const float two_pi = 2.0f * std::numbers::pi_v<float>;
    for (std::size_t k = 0; k < n; ++k) {
        const glm::vec3 t = tangent(k);
        // Turning the previous normal by the bend between tangents, rather than picking a new one,
        // keeps the rings from twisting against each other.
        normal = unit_or(rotate(rotation_arc(prev, t), normal), normal);
        const glm::vec3 binormal = unit_or(glm::cross(t, normal), normal);
        prev = t;
        ring_start[k] = mesh.vertex_count();
        // There are sides + 1 vertices: the last repeats angle 0 as a full turn, so radius_factor
        // must agree at both or the seam opens.
        for (std::uint32_t j = 0; j <= sides; ++j) {
            const float a = two_pi * static_cast<float>(j) / static_cast<float>(sides);
            const glm::vec3 o = std::cos(a) * normal + std::sin(a) * binormal;
            const auto ring = static_cast<std::uint32_t>(k);
            mesh.push_vertex(points[k] + radii[k] * radius_factor(ring, a) * o, o, color(ring, a));
        }
    }
    for (std::size_t k = 0; k + 1 < n; ++k) {
        for (std::uint32_t j = 0; j < sides; ++j) {
            const std::uint32_t m = ring_start[k] + j;
            const std::uint32_t m2 = ring_start[k + 1] + j;
            const glm::vec3 out = mesh.normals[m];
            mesh.push_triangle_facing(m, m + 1, m2 + 1, out);
            mesh.push_triangle_facing(m, m2 + 1, m2, out);
        }
    }
    const float last = radii[n - 1];
    // The cap rises 0.6 of the last radius beyond the end; an end of 0.001 or thinner gets none.
    // The first ring is never capped.
    if (last > 0.001f) {
        const glm::vec3 d = unit_or(points[n - 1] - points[n - 2], kUp);
        const std::uint32_t tip = mesh.push_vertex(points[n - 1] + 0.6f * last * d, d, tip_color);
        for (std::uint32_t j = 0; j < sides; ++j) {
            const std::uint32_t m = ring_start[n - 1] + j;
            mesh.push_triangle_facing(m, m + 1, tip, d);
        }
    }
}

void add_foliage_blob(FloraMesh& mesh, glm::vec3 center, glm::vec3 radii, glm::vec3 crown_center,
                      glm::vec3 crown_radii, glm::vec3 shadow_color, glm::vec3 light_color,
                      std::uint32_t seed) {
    const std::uint32_t base = mesh.vertex_count();
    const float largest = std::max({radii.x, radii.y, radii.z});
    const IcoSphere sphere = ico_sphere(largest < 0.5f ? 1u : 2u);
    const float tone = flora_unit(seed, 0, 0x83a13453u) * 0.24f + 0.88f;
    const float offset = 1.7f * static_cast<float>(seed);
    for (glm::vec3 v : sphere.positions) {
        const float swell = 0.78f + 0.42f * value_fbm3(2.2f * v + glm::vec3(offset), 3, seed);
        const glm::vec3 p = center + radii * v * swell;
        // Measured in crown radii: d is 1 on the crown's surface, whichever blob the vertex
        // belongs to.
        const glm::vec3 local = (p - crown_center) / crown_radii;
        const float d = std::sqrt(dot3(local, local));
        const float inv = 1.0f / d;
        const glm::vec3 bias =
            (!std::isfinite(inv) || inv <= 0.0f) ? glm::vec3(0.0f, 0.75f, 0.0f) : 0.75f * local / d;
        // Weighted three to one towards the crown's outward direction, so neighbouring blobs light
        // as one mass; at the crown centre it leans up instead.
        const glm::vec3 n = unit_or(0.25f * v + bias, kUp);
        const float up = smooth01((n.y + 0.9f) / 1.8f);
        const float k = value_fbm3(7.0f * p, 2, seed + 5);
        const float e = std::min(d, 1.2f) / 1.2f;
        // Outer, upward faces take light_color. With up 0 even k 1 gives 0.3 - 0.55, below 0, so
        // the undersides keep shadow_color.
        const float t = smooth01((e * up + 0.3f * k - 0.55f) / 0.45f);
        const float brightness = (0.38f + 0.4f * up + 0.3f * e) * (0.85f + 0.3f * k);
        const glm::vec3 colour = tone * brightness * ((1.0f - t) * shadow_color + t * light_color);
        mesh.push_vertex(p, n, colour);
    }
    for (std::size_t i = 0; i + 2 < sphere.indices.size(); i += 3) {
        const std::uint32_t a = base + sphere.indices[i];
        mesh.push_triangle_facing(a, base + sphere.indices[i + 1], base + sphere.indices[i + 2],
                                  mesh.positions[a] - center);
    }
}

void add_jittered_box(FloraMesh& mesh, glm::vec3 center, glm::vec3 size, const glm::quat& rotation,
                      float jitter, std::uint32_t seed) {
    const std::uint32_t base = mesh.vertex_count();
    for (std::uint32_t i = 0; i < 8; ++i) {
        const float sx = (i & 1u) ? 1.0f : -1.0f;
        const float sy = (i & 2u) ? 1.0f : -1.0f;
        const float sz = (i & 4u) ? 1.0f : -1.0f;
        // A positive jitter only pulls corners inward, by at most jitter / 2, so the box stays
        // within size; a jitter larger than a side could carry corners across the middle.
        const glm::vec3 offset{
            sx * (size.x / 2.0f - std::fabs(flora_unit(seed, i, 0xa16f2937u) - 0.5f) * jitter),
            sy * (size.y / 2.0f - std::fabs(flora_unit(seed, i, 0x2484e340u) - 0.5f) * jitter),
            sz * (size.z / 2.0f - std::fabs(flora_unit(seed, i, 0xaab8bdd9u) - 0.5f) * jitter)};
        mesh.push_vertex(center + rotate(rotation, offset), kUp, glm::vec3(1.0f));
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        for (std::uint32_t side = 0; side < 2; ++side) {
            std::uint32_t q[4];
            std::uint32_t found = 0;
            for (std::uint32_t c = 0; c < 8; ++c) {
                // Bits 0, 1 and 2 of a corner number are its x, y and z sides; axis 0, side 1
                // collects corners 1, 3, 5 and 7.
                if (((c >> axis) & 1u) == side) {
                    q[found++] = base + c;
                }
            }
            glm::vec3 unit(0.0f);
            unit[static_cast<int>(axis)] = side ? 1.0f : -1.0f;
            const glm::vec3 outward = rotate(rotation, unit);
            // Corners come in ascending order, so q[0] and q[3] are diagonal and both triangles
            // share that edge.
            mesh.push_triangle_facing(q[0], q[1], q[3], outward);
            mesh.push_triangle_facing(q[0], q[3], q[2], outward);
        }
    }
}

void color_stone_faces(FloraMesh& mesh, glm::vec3 base_color, std::optional<glm::vec3> overlay,
                       std::uint32_t seed) {
    const std::size_t whole = mesh.positions.size() / 3 * 3;
    for (std::size_t v0 = 0; v0 < whole; v0 += 3) {
        const glm::vec3 c = (mesh.positions[v0] + mesh.positions[v0 + 1] + mesh.positions[v0 + 2]) / 3.0f;
        const float ny = mesh.normals[v0].y;
        const float u = value_fbm3(7.0f * c, 3, seed);
        // Sampling y six times more slowly stretches this noise into vertical streaks.
        const float v = value_fbm3({9.0f * c.x, 1.5f * c.y, 9.0f * c.z}, 2, seed + 3);
        const float tone = (0.78f + 0.32f * u) * (0.82f + 0.18f * v);
        // c.y is in mesh coordinates, so pieces must be in place before colouring: the factor is
        // 0.7 at y 0 and below, and 1 from 0.35 up.
        const float foot = 1.0f - 0.3f * smooth01((0.35f - c.y) / 0.35f);
        const float lit = 0.82f + 0.25f * smooth01((ny + 0.5f) / 1.4f);
        const float lichen = 0.55f * smooth01((value_fbm3(4.0f * c, 2, seed + 7) - 0.62f) / 0.1f);
        glm::vec3 colour = (1.0f - lichen) * base_color * tone * foot * lit +
                           lichen * (0.8f + 0.3f * u) * glm::vec3(0.32f, 0.33f, 0.2f);
        if (overlay) {
            const float o = value_fbm3(5.0f * c, 2, seed + 11);
            // The height factor is 1 up to y 0.05 and 0 from 0.3, which confines the overlay to
            // the foot.
            const float cover = 0.85f * smooth01((o - 0.35f) / 0.25f) * smooth01((0.3f - c.y) * 4.0f);
            colour = colour * (1.0f - cover) + cover * *overlay;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            mesh.colors[v0 + i] = colour;
        }
    }
}

} // namespace ew::flora
