/*
 * Edits and checks meshes in place: bounds, transforms, merging, un-indexing, normals and
 * validation. Vertex attributes are parallel arrays in which an empty one means the attribute is
 * absent, and each operation keeps the filled ones as long as the positions. Flat normals need one
 * vertex per corner, so an indexed mesh goes through unindex_mesh first; smooth normals take
 * either form. These functions index without bounds checks, so validate_mesh should pass before
 * data from elsewhere reaches them.
 */
#include "eng/render/mesh_ops.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace eng {
namespace {

template <typename T>
void append(std::vector<T>& a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
}

// Writes one value per index, so corners that shared a vertex get copies of their own. An absent
// attribute stays absent instead of being read out of bounds.
template <typename T>
std::vector<T> expand(const std::vector<T>& values, const std::vector<std::uint32_t>& indices) {
    if (values.empty())
        return {};
    std::vector<T> out;
    out.reserve(indices.size());
    for (std::uint32_t i : indices)
        out.push_back(values[i]);
    return out;
}

// Gives the mesh the list 0, 1, 2, ..., which draws the same triangles as having no list.
void index_trivially(Mesh& mesh) {
    mesh.indices.resize(mesh.positions.size());
    std::iota(mesh.indices.begin(), mesh.indices.end(), 0u);
}

// Which optional attributes a mesh fills. Merging compares two of these, because joining a filled
// array to an empty one would leave it shorter than the positions.
struct AttributeSet {
    bool normals, uv0, colors, tangents, joints, weights;
    friend bool operator==(const AttributeSet&, const AttributeSet&) = default;
};

AttributeSet attributes_of(const Mesh& m) {
    return {!m.normals.empty(),  !m.uv0.empty(),    !m.colors.empty(),
            !m.tangents.empty(), !m.joints.empty(), !m.weights.empty()};
}

} // namespace

// An empty mesh gives a default box. The box starts at the first vertex rather than at the origin,
// which would otherwise be drawn into it.
Aabb compute_aabb(const Mesh& mesh) {
    if (mesh.positions.empty())
        return {};
    Aabb box{mesh.positions[0], mesh.positions[0]};
    for (const glm::vec3& p : mesh.positions) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    // For points the normal's x is the sprite's side. A side of 2 reaches 2 * 0.7071 = 1.414 from
    // the centre; the largest side widens the whole box, so it may be looser than needed but holds
    // every sprite.
    if (mesh.topology == MeshTopology::Points && mesh.normals.size() == mesh.positions.size()) {
        // Half the diagonal of the largest sprite: its reach from its centre at any turn.
        float side = 0.0f;
        for (const glm::vec3& n : mesh.normals)
            side = std::max(side, std::fabs(n.x));
        box.min -= glm::vec3(side * 0.70710678f);
        box.max += glm::vec3(side * 0.70710678f);
    }
    return box;
}

void transform_mesh(Mesh& mesh, const glm::mat4& matrix) {
    const glm::mat3 linear(matrix);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them. The matrix must be invertible.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(linear));
    for (glm::vec3& p : mesh.positions)
        p = glm::vec3(matrix * glm::vec4(p, 1.0f));
    for (glm::vec3& n : mesh.normals) {
        const glm::vec3 t = normal_matrix * n;
        const float len = glm::length(t);
        n = len > 0.0f ? t / len : n;
    }
    const bool mirrored = glm::determinant(linear) < 0.0f;
    for (glm::vec4& t : mesh.tangents) {
        // Tangents lie in the surface, so they take the plain linear part, unlike normals. A
        // mirror flips the handedness in w, which keeps the bitangent on the right side of the
        // texture.
        glm::vec3 d = linear * glm::vec3(t);
        const float len = glm::length(d);
        d = len > 0.0f ? d / len : glm::vec3(t);
        t = glm::vec4(d, mirrored ? -t.w : t.w);
    }
    if (mirrored) {
        // A mirror turns counter-clockwise triangles clockwise; swap two corners back.
        if (mesh.indexed()) {
            for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
                std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        } else {
            // Without indices the corners are the vertices themselves, so every attribute must
            // swap along with the positions or it would end up on the wrong corner.
            Mesh& m = mesh;
            auto swap_corners = [](auto& v) {
                for (std::size_t i = 0; i + 2 < v.size(); i += 3)
                    std::swap(v[i + 1], v[i + 2]);
            };
            swap_corners(m.positions);
            swap_corners(m.normals);
            swap_corners(m.uv0);
            swap_corners(m.colors);
            swap_corners(m.tangents);
            swap_corners(m.joints);
            swap_corners(m.weights);
        }
    }
}

// Appends `other` to `into`, which keeps its own usage even when it is empty and takes over
// everything else. Differing attributes are refused before `into` is touched.
ew::Result<ew::Unit, std::string> merge_mesh(Mesh& into, const Mesh& other) {
    if (into.positions.empty() && into.indices.empty()) {
        const MeshUsage usage = into.usage;
        into = other;
        into.usage = usage;
        return ew::Unit{};
    }
    if (other.positions.empty())
        return ew::Unit{};
    if (!(attributes_of(into) == attributes_of(other)))
        return ew::err(std::string("meshes to merge carry different vertex attributes"));
    // A copy, since it may be given indices below; it also lets a mesh be merged with itself.
    Mesh tail = other;
    // If one side has indices, both need them: a partial list would leave the other side's
    // triangles undrawn.
    if (into.indexed() || tail.indexed()) {
        if (!into.indexed())
            index_trivially(into);
        if (!tail.indexed())
            index_trivially(tail);
    }
    // Taken before the positions grow. With 4 vertices already present, the tail's indices 0, 1, 2
    // become 4, 5, 6.
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    for (std::uint32_t i : tail.indices)
        into.indices.push_back(i + base);
    append(into.positions, tail.positions);
    append(into.normals, tail.normals);
    append(into.uv0, tail.uv0);
    append(into.colors, tail.colors);
    append(into.tangents, tail.tangents);
    append(into.joints, tail.joints);
    append(into.weights, tail.weights);
    return ew::Unit{};
}

void unindex_mesh(Mesh& mesh) {
    if (!mesh.indexed())
        return;
    mesh.positions = expand(mesh.positions, mesh.indices);
    mesh.normals = expand(mesh.normals, mesh.indices);
    mesh.uv0 = expand(mesh.uv0, mesh.indices);
    mesh.colors = expand(mesh.colors, mesh.indices);
    mesh.tangents = expand(mesh.tangents, mesh.indices);
    mesh.joints = expand(mesh.joints, mesh.indices);
    mesh.weights = expand(mesh.weights, mesh.indices);
    // Cleared last, because every expansion above reads the list.
    mesh.indices.clear();
}

// Each triangle's three vertices get its face normal, which is why they can't be shared with a
// neighbour. A triangle without area gets straight up instead of a division by zero.
ew::Result<ew::Unit, std::string> compute_flat_normals(Mesh& mesh) {
    if (mesh.indexed())
        return ew::err(std::string("flat normals need an un-indexed mesh"));
    if (mesh.positions.size() % 3 != 0)
        return ew::err(std::string("vertex count is not a multiple of three"));
    mesh.normals.resize(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); i += 3) {
        const glm::vec3 n =
            glm::cross(mesh.positions[i + 1] - mesh.positions[i], mesh.positions[i + 2] - mesh.positions[i]);
        const float len = glm::length(n);
        const glm::vec3 unit = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
        mesh.normals[i] = mesh.normals[i + 1] = mesh.normals[i + 2] = unit;
    }
    return ew::Unit{};
}

// Adds up the face normals at each vertex and normalises the sums. Only vertices shared through
// indices are smoothed: without indices each vertex has one face and the result is flat. Unused
// vertices and sums that cancel out point up.
void compute_smooth_normals(Mesh& mesh) {
    std::vector<glm::vec3> sum(mesh.positions.size(), glm::vec3(0.0f));
    const std::size_t corners = mesh.corner_count();
    auto at = [&](std::size_t c) { return mesh.indexed() ? mesh.indices[c] : static_cast<std::uint32_t>(c); };
    for (std::size_t c = 0; c + 2 < corners; c += 3) {
        const std::uint32_t a = at(c), b = at(c + 1), d = at(c + 2);
        // The unnormalised cross product weighs each face by its area.
        const glm::vec3 n =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[d] - mesh.positions[a]);
        sum[a] += n;
        sum[b] += n;
        sum[d] += n;
    }
    mesh.normals.resize(mesh.positions.size());
    for (std::size_t i = 0; i < sum.size(); ++i) {
        const float len = glm::length(sum[i]);
        mesh.normals[i] = len > 0.0f ? sum[i] / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

ew::Result<ew::Unit, std::string> validate_mesh(const Mesh& mesh) {
    const std::size_t n = mesh.positions.size();
    auto check = [n](std::size_t size, const char* name) -> ew::Result<ew::Unit, std::string> {
        if (size != 0 && size != n)
            return ew::err(std::string(name) + " count differs from the position count");
        return ew::Unit{};
    };
    EW_TRY(check(mesh.normals.size(), "normal"));
    EW_TRY(check(mesh.uv0.size(), "uv"));
    EW_TRY(check(mesh.colors.size(), "colour"));
    EW_TRY(check(mesh.tangents.size(), "tangent"));
    EW_TRY(check(mesh.joints.size(), "joint"));
    EW_TRY(check(mesh.weights.size(), "weight"));
    // Points reuse normals and tangents for sprite data, so both are required here though they are
    // optional for triangles.
    if (mesh.topology == MeshTopology::Points) {
        if (mesh.indexed())
            return ew::err(std::string("points are not indexed"));
        if (mesh.normals.empty() || mesh.tangents.empty())
            return ew::err(
                std::string("points need normals (side, turn, reach) and tangents (texture rectangle)"));
    } else if (mesh.corner_count() % 3 != 0) {
        return ew::err(std::string("corner count is not a multiple of three"));
    }
    for (std::uint32_t i : mesh.indices)
        if (i >= n)
            return ew::err(std::string("index ") + std::to_string(i) + " is out of range");
    return ew::Unit{};
}

} // namespace eng
