/*
 * Works out per-vertex tangents from positions, normals and the first texture coordinates. One
 * pass over the triangles adds their unit tangent and bitangent to the three corner vertices,
 * weighted by corner angle. A second pass makes the sums perpendicular to the normals and stores
 * the side of the bitangent as a sign in w.
 */
#include "eng/render/tangents.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "eng/render/mesh_ops.hpp"

namespace eng {
namespace {

// Any unit vector perpendicular to n.
glm::vec3 perpendicular(const glm::vec3& n) {
    // An axis nearly parallel to n would give a cross product near zero, so y takes over from x: n
    // = (1, 0, 0) yields (0, 0, -1).
    const glm::vec3 axis = std::fabs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(axis, n));
}

// Angle at a, in radians. An edge without length gives 0, so that corner adds nothing.
float corner_angle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 u = b - a, v = c - a;
    const float lu = glm::length(u), lv = glm::length(v);
    if (lu <= 0.0f || lv <= 0.0f)
        return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    return std::acos(glm::clamp(glm::dot(u, v) / (lu * lv), -1.0f, 1.0f));
}

} // namespace

ew::Result<ew::Unit, std::string> generate_tangents(Mesh& mesh) {
    if (mesh.normals.empty())
        return ew::err(std::string("tangent generation needs vertex normals"));
    if (mesh.uv0.empty())
        return ew::err(std::string("tangent generation needs texture coordinates"));
    EW_TRY(validate_mesh(mesh));

    const std::size_t n = mesh.positions.size();
    std::vector<glm::vec3> tan(n, glm::vec3(0.0f)), bitan(n, glm::vec3(0.0f));
    auto at = [&](std::size_t c) { return mesh.indexed() ? mesh.indices[c] : static_cast<std::uint32_t>(c); };
    for (std::size_t c = 0; c + 2 < mesh.corner_count(); c += 3) {
        const std::uint32_t i[3] = {at(c), at(c + 1), at(c + 2)};
        const glm::vec3 e1 = mesh.positions[i[1]] - mesh.positions[i[0]];
        const glm::vec3 e2 = mesh.positions[i[2]] - mesh.positions[i[0]];
        const glm::vec2 d1 = mesh.uv0[i[1]] - mesh.uv0[i[0]];
        const glm::vec2 d2 = mesh.uv0[i[2]] - mesh.uv0[i[0]];
        const float det = d1.x * d2.y - d2.x * d1.y;
        // Texture coordinates that fall on one line or point give no direction, and r would blow
        // up.
        if (std::fabs(det) < 1e-20f)
            continue;
        const float r = 1.0f / det;
        const glm::vec3 t = glm::normalize((e1 * d2.y - e2 * d1.y) * r);
        const glm::vec3 b = glm::normalize((e2 * d1.x - e1 * d2.x) * r);
        // Normalising a zero vector gives NaN, and one NaN would spoil the sums of all three
        // vertices.
        if (!std::isfinite(t.x) || !std::isfinite(b.x))
            continue;
        for (int k = 0; k < 3; ++k) {
            const float w = corner_angle(mesh.positions[i[k]], mesh.positions[i[(k + 1) % 3]],
                                         mesh.positions[i[(k + 2) % 3]]);
            tan[i[k]] += t * w;
            bitan[i[k]] += b * w;
        }
    }
    mesh.tangents.resize(n);
    for (std::size_t v = 0; v < n; ++v) {
        const glm::vec3 nn = glm::normalize(mesh.normals[v]);
        glm::vec3 t = tan[v] - nn * glm::dot(nn, tan[v]);
        const float len = glm::length(t);
        // Vertices whose triangles were all skipped, or whose tangents cancelled out, end up here
        // with no direction of their own.
        t = len > 1e-12f ? t / len : perpendicular(nn);
        // Mirrored texture coordinates give -1, so cross(nn, t) * w lies on the side of the summed
        // bitangent.
        const float w = glm::dot(glm::cross(nn, t), bitan[v]) < 0.0f ? -1.0f : 1.0f;
        mesh.tangents[v] = glm::vec4(t, w);
    }
    return ew::Unit{};
}

} // namespace eng
