/*
 * Reduces a mesh by merging all vertices that fall into the same cell of a grid. The first pass
 * assigns each vertex to a cluster and sums its attributes, the second turns the sums into
 * averages, and the third rewrites the triangles in cluster numbers, dropping collapsed and
 * repeated ones. A larger cell gives a coarser mesh. The input is never modified; it is returned
 * as a copy when it can't be simplified.
 */
#include "eng/render/mesh_simplify.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include <glm/geometric.hpp>

namespace eng {
namespace {

// Vertices merge only when all four values agree. The joint keeps parts that touch but follow
// different bones from being welded together.
struct CellKey {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t joint = -1; // the strongest joint, -1 for a mesh without joints
    friend bool operator==(const CellKey&, const CellKey&) = default;
};

struct CellKeyHash {
    std::size_t operator()(const CellKey& k) const {
        // Xor then multiply makes the order count, so (1, 0, 0) and (0, 1, 0) hash apart. A
        // collision costs only time, as equality decides.
        std::uint64_t h = 1469598103934665603ull;
        for (std::int32_t v : {k.x, k.y, k.z, k.joint})
            h = (h ^ static_cast<std::uint32_t>(v)) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

// On a tie the earlier slot wins: weights 0.4, 0.4, 0.2, 0 pick slot 0.
std::int32_t strongest_joint(const Mesh& m, std::size_t v) {
    if (m.joints.size() != m.positions.size() || m.weights.size() != m.positions.size())
        return -1;
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (m.weights[v][i] > m.weights[v][best])
            best = i;
    return m.joints[v][best];
}

// Floor rather than a cast: a cast rounds towards zero and would make the cell around the origin
// twice as wide. -0.5 with cell 1 lands in -1. The quotient must fit 32 bits.
std::int32_t cell_of(float p, float cell) {
    return static_cast<std::int32_t>(std::floor(p / cell));
}

} // namespace

Mesh cluster_simplify(const Mesh& mesh, float cell) {
    // Written as a negation so that NaN is turned away too.
    if (!(cell > 0.0f) || mesh.positions.empty())
        return mesh;
    const std::size_t n = mesh.positions.size();
    const bool has_normals = mesh.normals.size() == n;
    const bool has_colors = mesh.colors.size() == n;
    const bool has_uv = mesh.uv0.size() == n;
    const bool has_skin = mesh.joints.size() == n && mesh.weights.size() == n;

    Mesh out;
    out.usage = mesh.usage;
    std::vector<std::uint32_t> cluster_of(n);
    std::vector<std::uint32_t> members;
    std::unordered_map<CellKey, std::uint32_t, CellKeyHash> clusters;
    for (std::size_t v = 0; v < n; ++v) {
        const glm::vec3& p = mesh.positions[v];
        const CellKey key{cell_of(p.x, cell), cell_of(p.y, cell), cell_of(p.z, cell),
                          strongest_joint(mesh, v)};
        // A new cluster's number is the current output size, so the arrays below must grow
        // together, by one entry per cluster.
        auto [it, added] = clusters.try_emplace(key, static_cast<std::uint32_t>(out.positions.size()));
        if (added) {
            out.positions.emplace_back(0.0f);
            members.push_back(0);
            if (has_normals)
                out.normals.emplace_back(0.0f);
            if (has_colors)
                out.colors.emplace_back(0.0f);
            // Texture coordinates and skinning come from the cluster's first vertex; averaged
            // joint numbers would name unrelated joints. Tangents are not carried over.
            if (has_uv)
                out.uv0.push_back(mesh.uv0[v]);
            if (has_skin) {
                out.joints.push_back(mesh.joints[v]);
                out.weights.push_back(mesh.weights[v]);
            }
        }
        const std::uint32_t c = it->second;
        cluster_of[v] = c;
        out.positions[c] += p;
        ++members[c];
        if (has_normals)
            out.normals[c] += mesh.normals[v];
        if (has_colors)
            out.colors[c] += mesh.colors[v];
    }
    for (std::size_t c = 0; c < out.positions.size(); ++c) {
        // Never zero, as a cluster exists only because a vertex fell into it.
        const float count = static_cast<float>(members[c]);
        out.positions[c] /= count;
        if (has_colors)
            out.colors[c] /= count;
        if (has_normals) {
            const float length = glm::length(out.normals[c]);
            out.normals[c] = length > 0.0f ? out.normals[c] / length : glm::vec3(0.0f, 1.0f, 0.0f);
        }
    }

    // A triangle is kept once, in its own winding: rotated so its smallest index leads.
    struct TriangleHash {
        std::size_t operator()(const std::array<std::uint32_t, 3>& t) const {
            return (static_cast<std::size_t>(t[0]) * 73856093u) ^
                   (static_cast<std::size_t>(t[1]) * 19349663u) ^
                   (static_cast<std::size_t>(t[2]) * 83492791u);
        }
    };
    std::unordered_set<std::array<std::uint32_t, 3>, TriangleHash> kept;
    const std::size_t corners = mesh.corner_count();
    for (std::size_t i = 0; i + 2 < corners; i += 3) {
        std::array<std::uint32_t, 3> t{};
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t v = mesh.indexed() ? mesh.indices[i + k] : i + k;
            if (v >= n)
                return mesh; // a malformed mesh is left alone
            t[k] = cluster_of[v];
        }
        // Two corners in one cluster leave a line or a point, which covers nothing.
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
            continue;
        // Rotation keeps the winding: (5, 2, 9) becomes (2, 9, 5), while its back side (2, 5, 9)
        // stays a triangle of its own.
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        if (kept.insert(t).second)
            out.indices.insert(out.indices.end(), t.begin(), t.end());
    }
    // Vertices without an index list would read as triangles of their own.
    if (out.indices.empty())
        return Mesh{{}, {}, {}, {}, {}, {}, {}, {}, mesh.usage};
    return out;
}

} // namespace eng
