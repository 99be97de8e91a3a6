/*
 * Collects vertices and triangles in parallel arrays and turns them into a renderable mesh. Shapes
 * are modelled around the origin in a scratch builder, then appended through a placement, which
 * moves them, recomputes their texture coordinates and shifts their indices. Boxes are made of
 * quads and triangles with vertices of their own, which keeps their faces flat-shaded. Finishing
 * moves the arrays out and generates tangents, so it has to come last. The position, normal, uv
 * and colour arrays must stay equally long, since one index addresses all four.
 */
#include "visuals/meshgen/mesh_builder.hpp"

#include <array>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "eng/render/tangents.hpp"

namespace ew {

glm::vec3 normalise_or_up(glm::vec3 n) {
    const float r = 1.0f / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A zero or underflowing length makes r infinite, an overflowing one makes it 0, and NaN fails
    // both tests, so all of these take the fallback.
    if (!std::isfinite(r) || !(r > 0.0f))
        return glm::vec3(0.0f, 1.0f, 0.0f);
    return n * r;
}

// Drops the coordinate along the normal's largest axis. Point (1, 2, 3) with an upward normal and
// a scale of 0.5 gives (2, 6).
glm::vec2 triplanar_uv(glm::vec3 p, glm::vec3 n, float uv_scale) {
    const glm::vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z)
        return glm::vec2(p.x, p.z) / uv_scale;
    if (a.x >= a.z)
        return glm::vec2(p.z, p.y) / uv_scale;
    return glm::vec2(p.x, p.y) / uv_scale;
}

glm::vec3 place_point(const eng::Transform& placement, glm::vec3 p) {
    return placement.translation + placement.rotation * (placement.scale * p);
}

// plain_stones is not carried over; a shape that should honour it must copy the flag itself, as
// beam does.
MeshBuilder MeshBuilder::scratch() const {
    MeshBuilder b(uv_scale);
    b.colour = colour;
    return b;
}

std::uint32_t MeshBuilder::vertex(glm::vec3 position, glm::vec3 normal, std::optional<glm::vec2> uv) {
    const glm::vec3 n = normalise_or_up(normal);
    positions.push_back(position);
    normals.push_back(n);
    // Uses the normalised normal, so a degenerate one gets the same upward fallback for its
    // projection as for its shading.
    uvs.push_back(uv ? *uv : triplanar_uv(position, n, uv_scale));
    colours.push_back(colour);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void MeshBuilder::tri(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // The corner order decides the facing: (0,0,0), (1,0,0), (0,1,0) faces +Z, and swapping two
    // corners turns it round.
    const glm::vec3 n = normalise_or_up(glm::cross(b - a, c - a));
    const std::uint32_t ia = vertex(a, n);
    const std::uint32_t ib = vertex(b, n);
    const std::uint32_t ic = vertex(c, n);
    indices.reserve(indices.size() + 3);
    indices.insert(indices.end(), {ia, ib, ic});
}

void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const glm::vec3 n = normalise_or_up(glm::cross(b - a, d - a));
    const std::uint32_t ia = vertex(a, n);
    const std::uint32_t ib = vertex(b, n);
    const std::uint32_t ic = vertex(c, n);
    const std::uint32_t id = vertex(d, n);
    indices.reserve(indices.size() + 6);
    indices.insert(indices.end(), {ia, ib, ic, ia, ic, id});
}

// The part must be a different builder, because the loop runs to the part's current size while
// this one's arrays grow. Triangle order is copied as is, so a mirroring scale would turn the
// winding inside out.
void MeshBuilder::append(const MeshBuilder& part, const eng::Transform& placement) {
    // Must be read before any vertex is added: with 24 vertices already here, the part's index 0
    // becomes 24.
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        const glm::vec3 p = place_point(placement, part.positions[i]);
        const glm::vec3 n = normalise_or_up(placement.rotation * part.normals[i]);
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(triplanar_uv(p, n, uv_scale));
        colours.push_back(part.colours[i]);
    }
    indices.reserve(indices.size() + part.indices.size());
    for (const std::uint32_t index : part.indices)
        indices.push_back(index + base);
}

namespace {

// Axes are taken cyclically (X, Y, Z, X), so next cross previous points along +l. The face
// windings below depend on this.
constexpr int next_axis(int l) {
    return (l + 1) % 3;
}
constexpr int prev_axis(int l) {
    // Adds 2 rather than subtracting 1, since a negative remainder would not wrap round to axis 2.
    return (l + 2) % 3;
}

} // namespace

namespace {

// The six faces of a box of half extents `h`, each face's flat part `in` on its other axes.
void box_faces(MeshBuilder& builder, glm::vec3 h, glm::vec3 in) {
    constexpr std::array<float, 2> signs = {-1.0f, 1.0f};
    // The four corners in (sign on next axis, sign on previous axis) order.
    for (int l = 0; l < 3; ++l) {
        const int n = next_axis(l);
        const int p = prev_axis(l);
        for (const float s : signs) {
            // On the positive side the quad steps along the next axis first, giving a normal of
            // +l; on the negative side it steps along the previous axis first, giving -l. Using
            // one order for both would turn three faces inwards.
            const std::array<std::array<float, 2>, 4> order =
                s < 0.0f ? std::array<std::array<float, 2>, 4>{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}}
                         : std::array<std::array<float, 2>, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
            std::array<glm::vec3, 4> q{};
            for (int k = 0; k < 4; ++k) {
                q[k][l] = s * h[l];
                q[k][n] = order[k][0] * in[n];
                q[k][p] = order[k][1] * in[p];
            }
            builder.quad(q[0], q[1], q[2], q[3]);
        }
    }
}

} // namespace

void MeshBuilder::sharp_box(glm::vec3 size) {
    // With the flat part equal to the half extents, neighbouring faces meet at the edges and leave
    // no gap for chamfers.
    box_faces(*this, size * 0.5f, size * 0.5f);
}

void MeshBuilder::stone_box(glm::vec3 size, float bevel) {
    if (plain_stones)
        sharp_box(size);
    else
        rounded_box(size, bevel);
}

void MeshBuilder::rounded_box(glm::vec3 size, float bevel) {
    const glm::vec3 h = size * 0.5f;
    const float limit = 0.9f * std::min(h.x, std::min(h.y, h.z));
    // NaN needs its own test because it fails the comparison. A slab 0.02 thick with a bevel of
    // 0.012 has a limit of 0.009, which leaves a flat half width of 0.001 instead of a negative
    // one.
    const float b = (std::isnan(bevel) || bevel > limit) ? limit : bevel;
    const glm::vec3 in = h - glm::vec3(b); // the flat part of each face
    constexpr std::array<float, 2> signs = {-1.0f, 1.0f};

    box_faces(*this, h, in);
    // Edge strips between the face of axis a and the face of axis c, running along e.
    for (int k = 0; k < 3; ++k) {
        const int a = k;
        const int c = next_axis(k);
        const int e = prev_axis(k);
        for (const float sa : signs) {
            for (const float sc : signs) {
                auto on_a = [&](float t) {
                    glm::vec3 v(0.0f);
                    v[a] = sa * h[a];
                    v[c] = sc * in[c];
                    v[e] = t * in[e];
                    return v;
                };
                auto on_c = [&](float t) {
                    glm::vec3 v(0.0f);
                    v[a] = sa * in[a];
                    v[c] = sc * h[c];
                    v[e] = t * in[e];
                    return v;
                };
                // Flipping one sign mirrors the strip and reverses its winding, so the order has
                // to change whenever the signs differ.
                if (sa == sc)
                    quad(on_a(-1.0f), on_c(-1.0f), on_c(1.0f), on_a(1.0f));
                else
                    quad(on_a(-1.0f), on_a(1.0f), on_c(1.0f), on_c(-1.0f));
            }
        }
    }
    // Corner triangles.
    for (const float sx : signs) {
        for (const float sy : signs) {
            for (const float sz : signs) {
                const glm::vec3 px(sx * h.x, sy * in.y, sz * in.z);
                const glm::vec3 py(sx * in.x, sy * h.y, sz * in.z);
                const glm::vec3 pz(sx * in.x, sy * in.y, sz * h.z);
                // Each negative sign mirrors the corner once; an odd number of them calls for the
                // reversed order to keep the triangle facing outwards.
                if (sx * sy * sz > 0.0f)
                    tri(px, py, pz);
                else
                    tri(px, pz, py);
            }
        }
    }
}

void MeshBuilder::beam(glm::vec3 from, glm::vec3 to, float width, float depth, float bevel) {
    const float len = glm::length(to - from);
    if (len < 0.0001f)
        return;
    // Built apart from this builder so that only the new box goes through the placement.
    MeshBuilder box = scratch();
    box.plain_stones = plain_stones;
    box.stone_box(glm::vec3(width, depth, len), bevel);
    // The box's local -Z looks along the beam.
    const glm::vec3 dir = (to - from) / len;
    // Within about 18° of vertical, world up is nearly parallel to the beam and the cross product
    // would shrink towards zero, so X takes its place.
    const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 back = -dir;
    const glm::vec3 right = glm::normalize(glm::cross(up, back));
    const glm::vec3 up2 = glm::cross(back, right);
    eng::Transform placement;
    // The three columns form a right-handed orthonormal basis, which the quaternion conversion
    // needs. A beam towards -Z gives X, Y, Z, the identity.
    placement.rotation = glm::quat_cast(glm::mat3(right, up2, back));
    placement.translation = (from + to) * 0.5f;
    append(box, placement);
}

eng::Mesh MeshBuilder::into_mesh(const eng::Log& log) && {
    eng::Mesh mesh;
    mesh.positions = std::move(positions);
    mesh.normals = std::move(normals);
    mesh.uv0 = std::move(uvs);
    mesh.colors = std::move(colours);
    mesh.indices = std::move(indices);
    // A moved-from vector is valid but its contents are unspecified; clearing leaves the builder
    // definitely empty.
    positions.clear();
    normals.clear();
    uvs.clear();
    colours.clear();
    indices.clear();
    // A builder grows its arrays by doubling; the mesh is kept as long as what it dresses, so
    // it keeps only what it holds.
    mesh.positions.shrink_to_fit();
    mesh.normals.shrink_to_fit();
    mesh.uv0.shrink_to_fit();
    mesh.colors.shrink_to_fit();
    mesh.indices.shrink_to_fit();
    // Built shapes are only ever drawn: the renderer's copy is the one kept.
    mesh.keep_data_after_upload = false;
    // Has to follow the moves above, since it works from the mesh's own arrays.
    if (auto tangents = eng::generate_tangents(mesh); !tangents.ok()) {
        log.warn("mesh tangents: " + tangents.error());
        mesh.tangents.clear();
    }
    return mesh;
}

} // namespace ew
