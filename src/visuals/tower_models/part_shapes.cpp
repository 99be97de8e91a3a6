/*
 * Builds the geometry that several tower parts share, either by adding faces to a caller's
 * MeshBuilder or by returning finished engine meshes. The crystal and bipyramid lay out a ring in
 * a fixed local frame and turn it with shortest_rotation, so their vertex order decides which way
 * the faces point. The round parts come in near and far versions whose segment counts sit in one
 * block of constants. The stray functions read the same constants, so the error they report
 * follows any change to the far meshes.
 */
#include "visuals/tower_models/part_shapes.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "eng/render/primitives.hpp"
#include "ew/core/angles.hpp"
#include "ew/terrain/value_noise.hpp"

namespace ew {

namespace {
constexpr float quarter_pi = 0.78539816339744830962f;

} // namespace

// Both inputs must be unit vectors. The quaternion (1 + dot, cross) is the wanted rotation before
// scaling, so normalising it gives the half angle without trigonometry. From +Y to +X the dot is 0
// and the cross is (0, 0, -1), a quarter turn about -Z.
glm::quat shortest_rotation(glm::vec3 from, glm::vec3 to) {
    const float d = glm::dot(from, to);
    // Near opposite directions both 1 + d and the cross product shrink towards zero, and
    // normalising them would give noise or NaN. A half turn about a chosen axis replaces them.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), from);
        // When `from` lies along X the first cross product vanishes, so Y serves as the helper
        // instead; `from` can't be parallel to both.
        if (glm::dot(axis, axis) < 1e-12f)
            axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), from);
        return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

// `axis` must not be zero, because it is normalised before use. The ring corners are computed once
// and shared by the side and tip faces, so the jitter opens no gaps between them.
void add_crystal(MeshBuilder& b, glm::vec3 centre, glm::vec3 axis, float radius, float length, float tip,
                 std::uint32_t seed) {
    const glm::vec3 u = glm::normalize(axis);
    const glm::quat q = shortest_rotation(glm::vec3(0.0f, 1.0f, 0.0f), u);
    std::array<std::array<glm::vec3, 6>, 2> ring{};
    for (int k = 0; k < 2; ++k) {
        const float y = k == 0 ? -length / 2.0f : length / 2.0f;
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) / 6.0f * kTwoPi;
            const float n = terrain::value_noise(11.0f * static_cast<float>(k) + 3.7f * static_cast<float>(i),
                                                 5.3f * static_cast<float>(seed), 65536, seed);
            // Noise from 0 to 1 gives 0.82 to 1.18 times the radius. The ring and corner indices
            // pick the noise sample, so the two rings differ but the same seed repeats the same
            // crystal.
            const float f = 0.82f + 0.36f * n;
            ring[k][i] = centre + q * glm::vec3(std::cos(a) * radius * f, y, std::sin(a) * radius * f);
        }
    }
    // With length 1 and tip 0.4 the bottom point lies 0.7 below the centre and the top point 0.9
    // above it.
    const glm::vec3 bottom = centre - u * (length / 2.0f + tip / 2.0f);
    const glm::vec3 top = centre + u * (length / 2.0f + tip);
    const auto& lower = ring[0];
    const auto& upper = ring[1];
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        // The ring runs from +X towards +Z, so j comes before i here to wind the face
        // counter-clockwise from outside. The tip faces below keep to the same rule.
        b.quad(lower[j], lower[i], upper[i], upper[j]);
        b.tri(upper[j], upper[i], top);
        b.tri(lower[i], lower[j], bottom);
    }
}

// `a` and `tip` must differ, since their difference is normalised, and fewer than three sides
// enclose no volume.
void add_bipyramid(MeshBuilder& b, glm::vec3 a, glm::vec3 tip, float radius, std::uint32_t sides) {
    const glm::vec3 u = glm::normalize(tip - a);
    const glm::quat q = shortest_rotation(glm::vec3(0.0f, 0.0f, 1.0f), u);
    const glm::vec3 c = a + (tip - a) * 0.25f;
    std::vector<glm::vec3> ring(sides);
    for (std::uint32_t i = 0; i < sides; ++i) {
        const float angle = static_cast<float>(i) / static_cast<float>(sides) * kTwoPi + quarter_pi;
        ring[i] = c + q * glm::vec3(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);
    }
    for (std::uint32_t i = 0; i < sides; ++i) {
        const std::uint32_t j = (i + 1) % sides;
        b.tri(ring[i], ring[j], tip);
        // The corners swap places compared with the front face, so the rear faces also point
        // outward.
        b.tri(ring[j], ring[i], a);
    }
}

// `n` must be at least 1 because t divides by it. Computing t from i each time, not by adding
// steps, makes the last point land on t = 1 exactly. With depth 0.4 the sag is 0.1 at the middle
// and 0.4 at the end.
std::vector<glm::vec3> collect_curve_points(glm::vec3 start, glm::vec3 direction, float length, glm::vec3 sag,
                                            float depth, std::uint32_t n) {
    std::vector<glm::vec3> points;
    points.reserve(n + 1);
    for (std::uint32_t i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        points.push_back(start + direction * (length * t) + sag * (depth * t * t));
    }
    return points;
}

CatapultFrame build_catapult_frame() {
    MeshBuilder wood(0.4f);
    MeshBuilder iron(0.3f);
    auto iron_box = [&](glm::vec3 at, glm::vec3 size) {
        MeshBuilder box = iron.scratch();
        box.rounded_box(size, 0.005f);
        iron.append(box, eng::Transform::from_translation(at));
    };
    for (const float x : {-0.34f, 0.34f}) {
        wood.beam({x, 0.05f, -0.5f}, {x, 0.05f, 0.5f}, 0.1f, 0.1f, 0.015f);
        for (const float z : {-0.46f, 0.46f}) {
            // Each brace leans inward: its foot at z = 0.46 meets a top at z = 0.115.
            wood.beam({x, 0.08f, z}, {x, 0.38f, z * 0.25f}, 0.05f, 0.05f, 0.008f);
            iron_box({x, 0.05f, z}, {0.115f, 0.04f, 0.05f});
        }
        iron_box({x, 0.05f, 0.0f}, {0.115f, 0.115f, 0.03f});
    }
    for (const float z : {-0.42f, 0.0f, 0.42f})
        wood.beam({-0.4f, 0.12f, z}, {0.4f, 0.12f, z}, 0.07f, 0.07f, 0.01f);
    wood.beam({-0.34f, 0.62f, 0.3f}, {0.34f, 0.62f, 0.3f}, 0.07f, 0.07f, 0.01f);
    for (const float x : {-0.34f, 0.34f})
        wood.beam({x, 0.1f, 0.42f}, {x, 0.64f, 0.3f}, 0.06f, 0.06f, 0.01f);
    return CatapultFrame{std::move(wood).into_mesh(), std::move(iron).into_mesh()};
}

SteppedObelisk build_stepped_obelisk(eng::Color colour, bool plain_stones) {
    struct Tier {
        float width, base, height;
        std::uint32_t courses;
    };
    constexpr Tier tiers[] = {{0.66f, 0.1f, 0.4f, 4}, {0.5f, 0.53f, 0.56f, 6}, {0.4f, 1.12f, 0.46f, 4}};
    MeshBuilder b(0.5f);
    b.plain_stones = plain_stones;
    SteppedObelisk out;
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Tier& t = tiers[i];
        b.masonry_block({t.width, t.height, t.width}, {0.0f, t.base + t.height / 2.0f, 0.0f}, t.courses,
                        0.17f, colour, 41 + 10 * i);
        b.set_colour(eng::darker(colour, 0.04f));
        MeshBuilder cornice = b.scratch();
        cornice.rounded_box({t.width + 0.1f, 0.05f, t.width + 0.1f}, 0.012f);
        b.append(cornice, eng::Transform::from_xyz(0.0f, t.base + t.height + 0.015f, 0.0f));
        // The ledge height is the underside of the cornice, whose 0.05 thickness is centred 0.015
        // above the tier. The first tier gives 0.49 and half width 0.38. These results are
        // repeated as obelisk_ledges in tower_body.hpp, so change both together.
        out.ledges[i] = ObeliskLedge(0.0f, t.base + t.height - 0.01f, 0.0f, (t.width + 0.1f) * 0.5f);
    }
    MeshBuilder cap(0.5f);
    cap.set_colour(colour);
    // The radius reaches a corner, so 0.28284273 makes a square of half width 0.2, equal to that
    // of the top tier.
    const glm::vec2 pyramid[] = {{0.28284273f, 0.0f}, {0.0f, 0.2f}};
    cap.lathe(pyramid, 4, false, true);
    eng::Transform at = eng::Transform::from_xyz(0.0f, 1.52f, 0.0f);
    at.rotation = glm::angleAxis(quarter_pi, glm::vec3(0.0f, 1.0f, 0.0f));
    b.append(cap, at);
    out.mesh = std::move(b).into_mesh();
    return out;
}

namespace {

// Segment counts divisible by four put corners at the extremes of every axis, so a coarser copy
// keeps the box the renderer bounds it by.
constexpr std::uint32_t torus_tube = 24, torus_around = 32, far_torus_tube = 8, far_torus_around = 24;
// Stacks run from pole to pole, so an even count is enough to put a ring on the equator, where the
// sphere is widest.
constexpr std::uint32_t shell_sectors = 32, shell_stacks = 18, far_shell_sectors = 16, far_shell_stacks = 10;
constexpr std::uint32_t cone_sides = 32, far_cone_sides = 8;

} // namespace

float chord_depth(float radius, std::uint32_t n) {
    return radius * (1.0f - std::cos(kPi / static_cast<float>(n)));
}

eng::Mesh part_torus(RingSize ring) {
    return eng::torus_mesh(ring.minor, ring.major, torus_tube, torus_around);
}

eng::Mesh far_part_torus(RingSize ring) {
    return eng::torus_mesh(ring.minor, ring.major, far_torus_tube, far_torus_around);
}

// The middle of a cell falls short of the surface by the depths of both its directions at once.
float far_torus_stray(RingSize ring) {
    // The second term takes the outer rim, the largest circle round the ring. For trim_ring_size
    // the sum is about 0.0023 + 0.0068 = 0.0091.
    return chord_depth(ring.minor, far_torus_tube) + chord_depth(ring.major + ring.minor, far_torus_around);
}

eng::Mesh part_orb_shell() {
    return eng::uv_sphere_mesh(orb_shell_radius, shell_sectors, shell_stacks);
}

eng::Mesh far_part_orb_shell() {
    return eng::uv_sphere_mesh(orb_shell_radius, far_shell_sectors, far_shell_stacks);
}

float far_orb_shell_stray() {
    // A stack spans half a turn, a sector a whole one.
    return chord_depth(orb_shell_radius, far_shell_sectors) +
           chord_depth(orb_shell_radius, 2 * far_shell_stacks);
}

eng::Mesh part_cylinder(float radius, float half_height, std::uint32_t sides) {
    return eng::cylinder_mesh(radius, 2.0f * half_height, sides, 1);
}

eng::Mesh part_cone(ConeSize cone) {
    return eng::cone_mesh(cone.radius, cone.height, cone_sides);
}

eng::Mesh far_part_cone(ConeSize cone) {
    return eng::cone_mesh(cone.radius, cone.height, far_cone_sides);
}

// The base's chords cut deepest; the sides narrow to the tip and cut less.
float far_cone_stray(ConeSize cone) {
    return chord_depth(cone.radius, far_cone_sides);
}

ew::Result<eng::Mesh, std::string> part_icosphere(float radius, std::uint32_t subdivisions) {
    auto sphere = eng::icosphere_mesh(radius, subdivisions);
    if (!sphere.ok())
        return ew::err("icosphere " + sphere.error());
    return std::move(sphere).value();
}

} // namespace ew
