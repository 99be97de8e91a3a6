/*
 * Turns a rig's parts into triangles, one mesh per material, and answers questions about its joint
 * tree. mesh_rig hands each part to the builder for its shape, which appends to the mesh of the
 * part's material. Since parts share a mesh, each builder notes the vertex count before adding its
 * own vertices and offsets its indices by it. Triangles run counter-clockwise seen from outside,
 * and corners are duplicated wherever faces need different normals.
 */
#include "rig.hpp"

#include <cmath>

#include <glm/geometric.hpp>

namespace ew::tools {

// Returns the new joint's index, the value that children use as `parent` and parts as `joint`.
int Rig::add_joint(Joint j) {
    joints.push_back(std::move(j));
    return static_cast<int>(joints.size() - 1);
}

// Adds up offsets from the joint to the root, which is enough because no joint is rotated at rest.
// Parent links must not form a loop, or the walk would not end. A joint of -1 gives the origin.
glm::vec3 Rig::rest_position(int joint) const {
    glm::vec3 p(0.0f);
    for (int j = joint; j >= 0; j = joints[static_cast<std::size_t>(j)].parent)
        p += joints[static_cast<std::size_t>(j)].offset;
    return p;
}

// Gives the first match when names repeat, and -1 when there is none.
int Rig::joint_named(const std::string& n) const {
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == n)
            return static_cast<int>(i);
    return -1;
}

namespace {

// Moves a vertex from the shape's own space to model space, turning it before shifting it. The
// three arrays grow together, so one index serves position, normal and joint.
void push_vertex(MeshData& m, const Part& part, glm::vec3 local, glm::vec3 normal) {
    m.positions.push_back(part.centre + part.rotation * local);
    m.normals.push_back(glm::normalize(part.rotation * normal));
    m.joints.push_back(static_cast<std::uint16_t>(part.joint));
}

// Six faces with four corners each make 24 vertices and 12 triangles; sharing corners would blend
// the normals and round off the edges.
void add_box(MeshData& m, const Part& part) {
    const glm::vec3 h = part.size * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[a] * sign;
            // Taking the axes in cyclic order makes u cross v point along the positive axis. On
            // the negative side n flips but u and v do not, so the winding has to be reversed
            // there.
            const glm::vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            const auto base = static_cast<std::uint32_t>(m.positions.size());
            const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k)
                push_vertex(m, part, (n + u * us[k] + v * vs[k]) * h, n);
            // Counter-clockwise seen from outside.
            if (sign > 0)
                m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else
                m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
}

// Makes an ellipsoid of 8 rows with 11 vertices each, 88 in all, and 120 triangles. The last
// column repeats the first to close the seam.
void add_sphere(MeshData& m, const Part& part) {
    constexpr int kSegments = 10, kRings = 7;
    const glm::vec3 h = part.size * 0.5f;
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int r = 0; r <= kRings; ++r) {
        const float theta = kPi * static_cast<float>(r) / kRings;
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / kSegments;
            const glm::vec3 unit(std::sin(theta) * std::cos(phi), std::cos(theta),
                                 std::sin(theta) * std::sin(phi));
            // On a stretched sphere the normal follows unit / h, not the direction from the
            // centre. The lower limit avoids dividing by zero when a size is 0.
            push_vertex(m, part, unit * h, glm::normalize(unit / glm::max(h, glm::vec3(1e-4f))));
        }
    }
    const std::uint32_t row = kSegments + 1;
    for (std::uint32_t r = 0; r < kRings; ++r)
        for (std::uint32_t s = 0; s < kSegments; ++s) {
            const std::uint32_t a = base + r * row + s, b = a + row;
            // The first and last rings have one triangle per segment, since the other would have
            // two corners on the pole and no area.
            if (r != 0)
                m.indices.insert(m.indices.end(), {a, a + 1, b});
            if (r != kRings - 1)
                m.indices.insert(m.indices.end(), {a + 1, b + 1, b});
        }
}

// A cone (tip up, along +Y) or a cylinder with flat caps.
void add_round(MeshData& m, const Part& part, bool cone) {
    constexpr int kSides = 10;
    const glm::vec3 h = part.size * 0.5f;
    const float top_scale = cone ? 0.0f : 1.0f;
    const auto side_base = static_cast<std::uint32_t>(m.positions.size());
    // The side's normal rises by radius over height: a cone of size (0.2, 0.4, 0.2) gives 0.1 /
    // 0.4 = 0.25. Only the x radius is used, and the height must not be zero.
    const float slope = cone ? h.x / (2.0f * h.y) : 0.0f;
    for (int s = 0; s <= kSides; ++s) {
        const float phi = 2.0f * kPi * static_cast<float>(s) / kSides;
        const glm::vec3 dir(std::cos(phi), 0.0f, std::sin(phi));
        const glm::vec3 n = glm::normalize(glm::vec3(dir.x, slope, dir.z));
        // Vertices go in as bottom and top pairs, so side s starts at side_base + 2 * s. A cone
        // repeats its tip in each pair, with a normal for that direction.
        push_vertex(m, part, glm::vec3(dir.x * h.x, -h.y, dir.z * h.z), n);
        push_vertex(m, part, glm::vec3(dir.x * h.x * top_scale, h.y, dir.z * h.z * top_scale), n);
    }
    for (std::uint32_t s = 0; s < kSides; ++s) {
        const std::uint32_t a = side_base + 2 * s;
        if (!cone) // a cone's top edge is its tip: only one triangle per side
            m.indices.insert(m.indices.end(), {a, a + 1, a + 3});
        m.indices.insert(m.indices.end(), {a, a + 3, a + 2});
    }
    const float caps[2] = {-1.0f, 1.0f};
    // The bottom cap comes first, and a cone stops there. Caps have their own rim vertices because
    // their normals point straight up or down.
    for (int c = 0; c < (cone ? 1 : 2); ++c) {
        const float y = caps[c];
        const auto centre = static_cast<std::uint32_t>(m.positions.size());
        const glm::vec3 n(0.0f, y, 0.0f);
        push_vertex(m, part, glm::vec3(0.0f, y * h.y, 0.0f), n);
        for (int s = 0; s <= kSides; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / kSides;
            push_vertex(m, part, glm::vec3(std::cos(phi) * h.x, y * h.y, std::sin(phi) * h.z), n);
        }
        for (std::uint32_t s = 0; s < kSides; ++s) {
            if (y > 0)
                m.indices.insert(m.indices.end(), {centre, centre + s + 2, centre + s + 1});
            else
                m.indices.insert(m.indices.end(), {centre, centre + s + 1, centre + s + 2});
        }
    }
}

// Both faces of a flat fan, each lit from its own side, half the thickness apart. The fan is
// turned from the first corner, which every other corner must see.
void add_sheet(MeshData& m, const Part& part) {
    const auto& p = part.outline;
    if (p.size() < 3)
        return;
    glm::vec3 n(0.0f);
    // Summing the fan's cross products weights each triangle by its area, so one thin triangle
    // cannot spoil the normal. An outline with no area adds nothing to the mesh.
    for (std::size_t k = 1; k + 1 < p.size(); ++k)
        n += glm::cross(p[k] - p[0], p[k + 1] - p[0]);
    if (glm::length(n) <= 0.0f)
        return;
    n = glm::normalize(n);
    for (float side : {1.0f, -1.0f}) {
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        const glm::vec3 face = n * side;
        for (const glm::vec3& q : p) {
            // Corners are already in model space, so the part's centre and rotation play no role.
            // A four-cornered sheet gives 8 vertices and 4 triangles.
            m.positions.push_back(q + face * (part.size.y * 0.5f));
            m.normals.push_back(face);
            m.joints.push_back(static_cast<std::uint16_t>(part.joint));
        }
        for (std::uint32_t k = 1; k + 1 < p.size(); ++k) {
            if (side > 0)
                m.indices.insert(m.indices.end(), {base, base + k, base + k + 1});
            else
                m.indices.insert(m.indices.end(), {base, base + k + 1, base + k});
        }
    }
}

} // namespace

// Materials without parts keep an empty mesh, so position in the result equals the material index.
// Every part's material must be a valid index.
std::vector<MeshData> mesh_rig(const Rig& rig) {
    std::vector<MeshData> meshes(rig.materials.size());
    for (const Part& part : rig.parts) {
        MeshData& m = meshes[static_cast<std::size_t>(part.material)];
        switch (part.shape) {
        case Shape::Box:
            add_box(m, part);
            break;
        case Shape::Sphere:
            add_sphere(m, part);
            break;
        case Shape::Cone:
            add_round(m, part, true);
            break;
        case Shape::Cylinder:
            add_round(m, part, false);
            break;
        case Shape::Sheet:
            add_sheet(m, part);
            break;
        }
    }
    return meshes;
}

std::size_t triangle_count(const std::vector<MeshData>& meshes) {
    std::size_t n = 0;
    for (const auto& m : meshes)
        n += m.indices.size() / 3;
    return n;
}

} // namespace ew::tools
