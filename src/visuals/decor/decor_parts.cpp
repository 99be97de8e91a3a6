/*
 * Builds small decoration props out of simple solids. Each part goes through mesh_part, which
 * bakes its placement into the vertices and paints it in one colour, and merge_decor_parts then
 * joins the list into a single mesh. This bakes all placement in before merging, so the result
 * needs no transforms of its own. Each prop has a function returning its separate parts and a thin
 * wrapper returning the merged mesh. Invalid input to the merge ends the program instead of
 * returning an error.
 */
#include "visuals/decor/decor_parts.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "eng/render/primitives.hpp"
#include "visuals/decor/decor_colour.hpp"

namespace ew::decor {

namespace {

// Marked noreturn so that callers need no fallback value after it.
[[noreturn]] void stop(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

// The axis must have unit length, as glm::angleAxis does not normalise it.
glm::quat about(glm::vec3 axis, float angle) {
    return glm::angleAxis(angle, axis);
}

// The default rotation is the identity; glm's quaternion constructor takes w first.
eng::Transform placed(glm::vec3 at, glm::quat rotation = {1.0f, 0.0f, 0.0f, 0.0f},
                      glm::vec3 scale = glm::vec3(1.0f)) {
    return eng::Transform{at, rotation, scale};
}

} // namespace

// Works on its own copy of the mesh. The order is scale, then rotate, then translate, so a part is
// stretched along its own axes before it is tilted. No scale component may be 0, because the
// normals are divided by it.
eng::Mesh mesh_part(eng::Mesh mesh, eng::Color colour, const eng::Transform& at) {
    for (glm::vec3& p : mesh.positions)
        p = at.translation + at.rotation * (p * at.scale);
    for (glm::vec3& n : mesh.normals) {
        // Normals are divided by the scale where positions are multiplied, which keeps them
        // perpendicular to a stretched surface. At scale (1, 2.6, 1) the normal (0.707, 0.707, 0)
        // becomes (0.707, 0.272, 0), and (0.933, 0.359, 0) once normalised.
        const glm::vec3 r = at.rotation * (n / at.scale);
        const float len = glm::length(r);
        // A zero normal has no direction to restore, so it becomes straight up instead of dividing
        // by zero.
        n = len > 0.0f ? r / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    // One colour per vertex, replacing whatever colours the mesh had.
    mesh.colors.assign(mesh.positions.size(), colour.to_vec4());
    // Tangents are not transformed above and would no longer fit. Emptying these three arrays also
    // suits the merge, which does not append them.
    mesh.tangents.clear();
    mesh.joints.clear();
    mesh.weights.clear();
    return mesh;
}

eng::Mesh cone_part(Cone cone, eng::Color colour, const eng::Transform& at) {
    return mesh_part(eng::cone_mesh(cone.radius, cone.height, cone.sides), colour, at);
}

eng::Mesh box_part(glm::vec3 half_extents, eng::Color colour, const eng::Transform& at) {
    // Sizes are written as half extents, which makes a box centred at y reach from y − h to y + h;
    // the primitive takes the full size.
    return mesh_part(eng::cuboid_mesh(half_extents * 2.0f), colour, at);
}

eng::Mesh cylinder_part(Cylinder cylinder, eng::Color colour, const eng::Transform& at) {
    return mesh_part(eng::cylinder_mesh(cylinder.radius, 2.0f * cylinder.half_height, cylinder.sides, 1),
                     colour, at);
}

eng::Mesh capsule_shape(float radius, float half_length) {
    return eng::capsule_mesh(radius, 2.0f * half_length, 5, 4);
}

eng::Mesh icosahedron_shape(float radius) {
    // Zero subdivisions leave the plain icosahedron with its 20 flat faces.
    auto made = eng::icosphere_mesh(radius, 0);
    if (!made)
        stop("valid icosphere");
    return std::move(made).value();
}

eng::Mesh uv_sphere_shape(float radius, std::uint32_t sectors, std::uint32_t stacks) {
    return eng::uv_sphere_mesh(radius, sectors, stacks);
}

// Joins the parts in list order. The list must not be empty, and all parts must carry the same
// kinds of vertex data.
eng::Mesh merge_decor_parts(std::vector<eng::Mesh> parts) {
    if (parts.empty())
        stop("at least one mesh part");
    // Compares only which arrays are present, not their lengths. If one part lacked normals, those
    // of the later parts would slide onto the wrong vertices.
    const auto same_attributes = [](const eng::Mesh& a, const eng::Mesh& b) {
        return a.indexed() == b.indexed() && a.normals.empty() == b.normals.empty() &&
               a.uv0.empty() == b.uv0.empty() && a.colors.empty() == b.colors.empty() &&
               a.tangents.empty() == b.tangents.empty() && a.joints.empty() == b.joints.empty() &&
               a.weights.empty() == b.weights.empty();
    };
    eng::Mesh out = std::move(parts.front());
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const eng::Mesh& part = parts[i];
        if (!same_attributes(out, part))
            stop("decoration parts must share attributes");
        // Read before this part's vertices are added, since its indices count from 0. After a
        // first part with 24 vertices, index 5 of the second becomes 29.
        const auto base = static_cast<std::uint32_t>(out.positions.size());
        out.positions.insert(out.positions.end(), part.positions.begin(), part.positions.end());
        out.normals.insert(out.normals.end(), part.normals.begin(), part.normals.end());
        out.uv0.insert(out.uv0.end(), part.uv0.begin(), part.uv0.end());
        out.colors.insert(out.colors.end(), part.colors.begin(), part.colors.end());
        for (std::uint32_t index : part.indices)
            out.indices.push_back(index + base);
    }
    return out;
}

std::vector<eng::Mesh> reed_cluster_parts(eng::Color stem, eng::Color head) {
    std::vector<eng::Mesh> parts;
    for (std::uint32_t i = 0; i < 9; ++i) {
        // 2.4 rad is close to the golden angle, about 137.5°, so the stems spread around the
        // centre without lining up.
        const float theta = 2.4f * static_cast<float>(i);
        // The distance cycles through 0.08, 0.13 and 0.18 as i grows.
        const float d = 0.08f + 0.05f * static_cast<float>(i % 3);
        const glm::vec3 ground(d * std::cos(theta), 0.0f, d * std::sin(theta));
        // The remainder runs 0, 2, 4, 1, 3, so neighbouring stems differ in height: 0.7, 0.79,
        // 0.88, 0.745, 0.835, then again from the start.
        const float h = 0.7f + 0.045f * static_cast<float>((7 * i) % 5);
        const float tilt = i % 2 == 1 ? 0.13f : 0.08f;
        // Leans the stem away from the cluster's centre.
        const glm::quat q = about(glm::vec3(std::sin(theta), 0.0f, -std::cos(theta)), tilt);
        // The stem's own axis after leaning. Moving the cone's centre half its height along this
        // axis, not straight up, keeps its foot on the ground point.
        const glm::vec3 up = q * glm::vec3(0.0f, 1.0f, 0.0f);
        parts.push_back(cone_part({0.018f, h, 3}, mix(stem, head, 0.1f * static_cast<float>(i % 3)),
                                  placed(ground + (h / 2.0f) * up, q)));
        // Stems 0, 3 and 6 carry a head, which are the ones closest to the centre. It sits 78% of
        // the way up the leaning axis.
        if (i % 3 == 0)
            parts.push_back(
                mesh_part(capsule_shape(0.028f, 0.06f), head, placed(ground + 0.78f * h * up, q)));
    }
    return parts;
}

std::vector<eng::Mesh> pad_cluster_parts(eng::Color colour) {
    struct Pad {
        float x, z, r;
    };
    constexpr Pad pads[] = {
        {0.0f, 0.0f, 0.2f}, {0.3f, 0.15f, 0.14f}, {-0.2f, 0.25f, 0.12f}, {0.12f, -0.28f, 0.16f}};
    std::vector<eng::Mesh> parts;
    // The shade follows the position: the pad at (0.3, 0.15) is lightened by 0.018, while the one
    // at (0.12, −0.28) gets −0.0064 and so turns slightly darker.
    for (const Pad& p : pads)
        parts.push_back(
            cylinder_part({p.r, 0.0075f, 9}, lighter(colour, 0.04f * (p.x + p.z)), placed({p.x, 0.0f, p.z})));
    return parts;
}

std::vector<eng::Mesh> mushroom_cluster_parts() {
    struct Cap {
        float x, z, s;
    };
    constexpr Cap caps[] = {
        {0.0f, 0.0f, 1.0f}, {0.18f, 0.1f, 0.7f}, {-0.12f, 0.14f, 0.55f}, {0.06f, -0.16f, 0.6f}};
    const eng::Color white = eng::Color::white();
    std::vector<eng::Mesh> parts;
    for (const Cap& c : caps) {
        // The stalk's centre is at its half height, so it stands on the ground and ends at 0.22 ×
        // s, where the cap is centred. All dimensions scale with s, so smaller mushrooms keep
        // their proportions.
        parts.push_back(cylinder_part({0.03f * c.s, 0.11f * c.s, 5}, white, placed({c.x, 0.11f * c.s, c.z})));
        parts.push_back(
            mesh_part(uv_sphere_shape(0.1f * c.s, 7, 4), white,
                      placed({c.x, 0.22f * c.s, c.z}, {1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.45f, 1.0f})));
    }
    return parts;
}

// A sphere of 4 sectors and 2 stacks is an octahedron, which the vertical scale draws out into a
// crystal. The tallest reaches 0.22 × 2.6 = 0.572 from a centre at 0.45, so its lower tip is below
// the ground.
std::vector<eng::Mesh> crystal_cluster_parts() {
    const eng::Color white = eng::Color::white();
    const glm::quat none{1.0f, 0.0f, 0.0f, 0.0f};
    return {
        mesh_part(uv_sphere_shape(0.22f, 4, 2), white, placed({0.0f, 0.45f, 0.0f}, none, {1.0f, 2.6f, 1.0f})),
        mesh_part(uv_sphere_shape(0.16f, 4, 2), white,
                  placed({0.22f, 0.3f, 0.1f}, about({0.0f, 0.0f, 1.0f}, -0.4f), {1.0f, 2.4f, 1.0f})),
        mesh_part(uv_sphere_shape(0.13f, 4, 2), white,
                  placed({-0.18f, 0.25f, -0.12f}, about({1.0f, 0.0f, 0.0f}, 0.45f), {1.0f, 2.2f, 1.0f})),
    };
}

// The pieces stack without gaps: the base from 0 to 0.2, the step from 0.2 to 0.4, the four-sided
// cone from 0.4 to 3.0. The eighth of a turn lines the cone's sides up with those of the boxes.
std::vector<eng::Mesh> obelisk_parts(eng::Color colour) {
    return {
        box_part({0.45f, 0.1f, 0.45f}, decor::darker(colour, 0.05f), placed({0.0f, 0.1f, 0.0f})),
        box_part({0.325f, 0.1f, 0.325f}, colour, placed({0.0f, 0.3f, 0.0f})),
        cone_part({0.3f, 2.6f, 4}, lighter(colour, 0.03f),
                  placed({0.0f, 1.7f, 0.0f}, about({0.0f, 1.0f, 0.0f}, std::numbers::pi_v<float> / 4.0f))),
    };
}

// Each centre is lower than its stone's reach downwards, so the pebbles look partly buried. The
// uneven scales keep the first two from looking like regular solids.
std::vector<eng::Mesh> pebble_cluster_parts(eng::Color colour) {
    const glm::quat none{1.0f, 0.0f, 0.0f, 0.0f};
    return {
        mesh_part(icosahedron_shape(0.07f), colour, placed({0.0f, 0.02f, 0.0f}, none, {1.3f, 0.6f, 1.0f})),
        mesh_part(icosahedron_shape(0.05f), decor::darker(colour, 0.05f),
                  placed({0.1f, 0.015f, 0.06f}, none, {1.0f, 0.6f, 1.2f})),
        mesh_part(icosahedron_shape(0.04f), lighter(colour, 0.04f), placed({-0.07f, 0.01f, 0.08f})),
    };
}

std::vector<eng::Mesh> crypt_parts() {
    const eng::Color c = hex("#66625E");
    const eng::Color d = decor::darker(c, 0.1f);
    // Written as w, x, y, z with w = cos 0.31 and z = sin 0.31. The opposite signs tilt the two
    // slabs up towards each other, so they meet over the middle at a height of about 1.83.
    const glm::quat roof_left{0.9523336f, 0.0f, 0.0f, 0.3050586f}; // 0.62 rad about +z
    const glm::quat roof_right{0.9523336f, 0.0f, 0.0f, -0.3050586f};
    // The walls run from 0.2, the top of the plinth, to 1.4. The dark door panel is centred at z =
    // 0.91 against a front wall at 0.9, so it stands out by 0.035 and does not share a plane with
    // the wall. The last three boxes form a cross on a small block above the front end of the
    // ridge.
    return {
        box_part({0.8f, 0.1f, 1.05f}, decor::darker(c, 0.06f), placed({0.0f, 0.1f, 0.0f})),
        box_part({0.65f, 0.6f, 0.9f}, c, placed({0.0f, 0.8f, 0.0f})),
        box_part({0.475f, 0.06f, 1.0f}, d, placed({-0.36f, 1.55f, 0.0f}, roof_left)),
        box_part({0.475f, 0.06f, 1.0f}, d, placed({0.36f, 1.55f, 0.0f}, roof_right)),
        box_part({0.25f, 0.4f, 0.025f}, eng::Color::srgb(0.05f, 0.05f, 0.06f), placed({0.0f, 0.6f, 0.91f})),
        box_part({0.07f, 0.07f, 0.07f}, d, placed({0.0f, 1.88f, 0.95f})),
        box_part({0.03f, 0.17f, 0.03f}, d, placed({0.0f, 2.1f, 0.95f})),
        box_part({0.11f, 0.03f, 0.03f}, d, placed({0.0f, 2.15f, 0.95f})),
    };
}

// This and the wrappers below can rely on the merge's conditions, as their part lists are never
// empty and each part has been through mesh_part.
eng::Mesh reed_cluster_mesh(eng::Color stem, eng::Color head) {
    return merge_decor_parts(reed_cluster_parts(stem, head));
}
eng::Mesh pad_cluster_mesh(eng::Color colour) {
    return merge_decor_parts(pad_cluster_parts(colour));
}
eng::Mesh mushroom_cluster_mesh() {
    return merge_decor_parts(mushroom_cluster_parts());
}
eng::Mesh crystal_cluster_mesh() {
    return merge_decor_parts(crystal_cluster_parts());
}
eng::Mesh obelisk_mesh(eng::Color colour) {
    return merge_decor_parts(obelisk_parts(colour));
}
eng::Mesh pebble_cluster_mesh(eng::Color colour) {
    return merge_decor_parts(pebble_cluster_parts(colour));
}
eng::Mesh crypt_mesh() {
    return merge_decor_parts(crypt_parts());
}

} // namespace ew::decor
