/*
 * Builds triangle meshes for basic solids and flat shapes, each builder filling a fresh Mesh and
 * sharing no state with other calls. Most shapes are laid out as rows of vertices that
 * grid_indices then joins into quads, while caps are appended afterwards by add_cap with vertices
 * of their own. Indices are absolute, so a part added to a mesh that already has vertices must
 * take its base from the position count before adding its own. With positive sizes, triangles wind
 * counter-clockwise seen from the side their normals point to. Round shapes raise counts that are
 * too small to a usable minimum; only the icosphere can refuse its input.
 */
#include "eng/render/primitives.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Positions, normals and uv0 are parallel arrays, so pushing to the three together keeps one index
// valid for all of them.
void add_vertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uv0.push_back(uv);
}

// Indices of a grid of (cols + 1) × (rows + 1) vertices laid out row by row from `base`.
void grid_indices(Mesh& m, std::uint32_t base, std::uint32_t cols, std::uint32_t rows, bool flip = false) {
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < cols; ++c) {
            // a and b are neighbours in one row, d and e the ones below them in the next. With
            // base 0 and cols 2 a row holds 3 vertices, so the first cell has a 0, b 1, d 3, e 4.
            // Which order faces outwards depends on the direction the caller's columns run, hence
            // the flip.
            const std::uint32_t a = base + r * (cols + 1) + c, b = a + 1, d = a + cols + 1, e = d + 1;
            if (flip)
                m.indices.insert(m.indices.end(), {a, b, d, b, e, d});
            else
                m.indices.insert(m.indices.end(), {a, d, b, b, d, e});
        }
    }
}

// A flat disc facing `normal` (±Y) at height y, used for cylinder and cone caps.
void add_cap(Mesh& m, float radius, float y, float normal_y, std::uint32_t resolution) {
    // Taken before any push, so it is the index of the centre vertex; the ring starts right after
    // it.
    const auto center = static_cast<std::uint32_t>(m.positions.size());
    add_vertex(m, {0, y, 0}, {0, normal_y, 0}, {0.5f, 0.5f});
    // The ring has resolution + 1 vertices, the last repeating the first, so the loop below can
    // use a + 1 without wrapping round.
    for (std::uint32_t i = 0; i <= resolution; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(resolution);
        const float c = std::cos(a), s = std::sin(a);
        add_vertex(m, {radius * c, y, radius * s}, {0, normal_y, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (std::uint32_t i = 0; i < resolution; ++i) {
        const std::uint32_t a = center + 1 + i, b = a + 1;
        // The angle runs from +X towards +Z, which is clockwise seen from above, so the upward cap
        // swaps its two ring vertices.
        if (normal_y > 0.0f)
            m.indices.insert(m.indices.end(), {center, b, a});
        else
            m.indices.insert(m.indices.end(), {center, a, b});
    }
}

} // namespace

// Lies in the XZ plane facing +Y, with size.y measured along Z. The subdivisions are extra cuts
// per side: 0 gives one cell with 4 vertices, 1 gives 2 × 2 cells with 9.
Mesh plane_mesh(glm::vec2 size, std::uint32_t subdivisions) {
    Mesh m;
    const std::uint32_t cells = subdivisions + 1;
    for (std::uint32_t r = 0; r <= cells; ++r) {
        for (std::uint32_t c = 0; c <= cells; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(cells);
            const float v = static_cast<float>(r) / static_cast<float>(cells);
            add_vertex(m, {(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    }
    grid_indices(m, 0, cells, cells);
    return m;
}

// Uses 24 vertices rather than 8, since the three faces that meet at a corner need different
// normals there.
Mesh cuboid_mesh(glm::vec3 size) {
    Mesh m;
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 n, u, v;
    };
    // u × v = n so that the corner order below is counter-clockwise seen from outside.
    const Face faces[6] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            // The bracket gives a corner of the cube from -1 to 1, which h scales per axis. For
            // size (2, 4, 6) the first corner of the +Z face is (-1, -1, 1) * (1, 2, 3) = (-1, -2,
            // 3), with uv (0, 1); v grows downwards.
            const glm::vec3 p = (f.n + f.u * c.x + f.v * c.y) * h;
            add_vertex(m, p, f.n, {(c.x + 1.0f) * 0.5f, (1.0f - c.y) * 0.5f});
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

Mesh uv_sphere_mesh(float radius, std::uint32_t sectors, std::uint32_t stacks) {
    sectors = std::max(sectors, 3u);
    stacks = std::max(stacks, 2u);
    Mesh m;
    for (std::uint32_t i = 0; i <= stacks; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(stacks);
        const float phi = kPi * v; // from the north pole
        // The last column repeats the first position with u = 1 instead of 0, so the texture
        // doesn't run backwards across the closing cell. Each pole is likewise a whole row of
        // vertices at one point, differing in u.
        for (std::uint32_t j = 0; j <= sectors; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(sectors);
            const float theta = 2.0f * kPi * u;
            // The minus on z makes columns run counter-clockwise seen from above, which suits the
            // unflipped grid order; the cylinder uses plus and needs the flip.
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              -std::sin(phi) * std::sin(theta));
            add_vertex(m, n * radius, n, {u, v});
        }
    }
    grid_indices(m, 0, sectors, stacks);
    return m;
}

// Splits each of the 20 icosahedron faces into k * k triangles and pushes the points out to the
// sphere. Subdivisions 1 gives k = 2, so 80 triangles over 42 shared vertices.
ew::Result<Mesh, std::string> icosphere_mesh(float radius, std::uint32_t subdivisions) {
    // The mesh has 10 * k * k + 2 vertices, so the largest accepted value, 79, gives k = 80 and
    // 64002 of them.
    if (subdivisions >= 80)
        return ew::err(std::string("cannot create an icosphere of ") + std::to_string(subdivisions) +
                       " subdivisions: too many vertices");
    // The golden ratio; with it the 12 corners below form a regular icosahedron, all equally far
    // from the origin.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> base = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    const std::uint32_t faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                        {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                        {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                        {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    Mesh m;
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, std::uint32_t> shared;
    const std::uint32_t k = subdivisions + 1;
    // Each face becomes a triangular grid of k segments per edge; grid points are keyed by
    // their integer barycentric weights over the three original corners so edges are shared.
    auto vertex = [&](const std::uint32_t f[3], std::uint32_t a, std::uint32_t b) {
        // Unsigned, so callers must keep a + b within k. The three weights always add up to k.
        const std::uint32_t c = k - a - b;
        std::array<std::pair<std::uint32_t, std::uint32_t>, 3> w = {{{f[0], a}, {f[1], b}, {f[2], c}}};
        // Two faces may list a common edge's corners in different orders; sorting by corner number
        // makes both arrive at the same key.
        std::sort(w.begin(), w.end());
        // Corners with weight 0 do not matter for the position; drop them from the key.
        std::uint32_t key[3] = {0, 0, 0};
        std::uint32_t slot = 0;
        // Weights here run from 1 to k, so each corner owns a separate range of values and 0 is
        // left to mean an empty slot. With k = 2, corner 0 yields 2 or 3 and corner 1 yields 5 or
        // 6.
        for (auto& [corner, weight] : w)
            if (weight != 0)
                key[slot++] = corner * (k + 1) + weight + 1;
        const auto tk = std::make_tuple(key[0], key[1], key[2]);
        if (auto it = shared.find(tk); it != shared.end())
            return it->second;
        // The weighted sum isn't divided by k because normalising removes the scale anyway. The
        // result is both the normal and, times the radius, the position.
        const glm::vec3 p =
            glm::normalize(base[f[0]] * static_cast<float>(a) + base[f[1]] * static_cast<float>(b) +
                           base[f[2]] * static_cast<float>(c));
        const auto index = static_cast<std::uint32_t>(m.positions.size());
        const float u = 0.5f + std::atan2(p.z, p.x) / (2.0f * kPi);
        // The clamp keeps rounding just past ±1 from turning acos into NaN.
        const float v = std::acos(glm::clamp(p.y, -1.0f, 1.0f)) / kPi;
        add_vertex(m, p * radius, p, {u, v});
        shared.emplace(tk, index);
        return index;
    };
    for (const auto& f : faces) {
        for (std::uint32_t i = 0; i < k; ++i) {
            for (std::uint32_t j = 0; j <= i; ++j) {
                // Point (row r, col c) has weights a = k - r, b = r - c, c = c.
                auto at = [&](std::uint32_t r, std::uint32_t c) { return vertex(f, k - r, r - c); };
                // Going from top to left to right follows the face's own corner order, so the
                // winding of the table carries over to the small triangles.
                const std::uint32_t top = at(i, j), left = at(i + 1, j), right = at(i + 1, j + 1);
                m.indices.insert(m.indices.end(), {top, left, right});
                // Row i has i + 1 triangles pointing to the first corner and i inverted ones
                // between them; the last column has no neighbour to fill a gap with.
                if (j < i) {
                    const std::uint32_t next = at(i, j + 1);
                    m.indices.insert(m.indices.end(), {top, right, next});
                }
            }
        }
    }
    return m;
}

// The side and the two caps share no vertices, so the rim keeps a hard edge between radial and
// vertical normals. Segments only cut the side along its height.
Mesh cylinder_mesh(float radius, float height, std::uint32_t resolution, std::uint32_t segments) {
    resolution = std::max(resolution, 3u);
    segments = std::max(segments, 1u);
    Mesh m;
    const float h = height * 0.5f;
    for (std::uint32_t s = 0; s <= segments; ++s) {
        const float v = static_cast<float>(s) / static_cast<float>(segments);
        for (std::uint32_t i = 0; i <= resolution; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(resolution);
            const float a = 2.0f * kPi * u;
            const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
            add_vertex(m, {radius * n.x, h - height * v, radius * n.z}, n, {u, v});
        }
    }
    grid_indices(m, 0, resolution, segments, true);
    add_cap(m, radius, h, 1.0f, resolution);
    add_cap(m, radius, -h, -1.0f, resolution);
    return m;
}

Mesh cone_mesh(float radius, float height, std::uint32_t resolution) {
    resolution = std::max(resolution, 3u);
    Mesh m;
    const float h = height * 0.5f;
    // A side line runs outwards by radius while falling by height, so a normal of (1, radius /
    // height) is perpendicular to it. Radius 1 and height 2 give (1, 0.5) against (1, -2), whose
    // dot product is 0. The lower bound avoids dividing by a zero height.
    const float slope = radius / std::max(height, 1e-6f);
    // Each side triangle has its own tip vertex so the tip normal follows the face.
    for (std::uint32_t i = 0; i < resolution; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(resolution);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(resolution);
        const float am = 0.5f * (a0 + a1);
        // Base vertices use the normal at their own angle, so neighbouring sides match along their
        // common edge although they don't share vertices; the tip takes the angle halfway between.
        auto side_normal = [&](float a) {
            return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
        };
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        add_vertex(m, {0, h, 0}, side_normal(am), {0.5f, 0.0f});
        add_vertex(m, {radius * std::cos(a0), -h, radius * std::sin(a0)}, side_normal(a0),
                   {static_cast<float>(i) / static_cast<float>(resolution), 1.0f});
        add_vertex(m, {radius * std::cos(a1), -h, radius * std::sin(a1)}, side_normal(a1),
                   {static_cast<float>(i + 1) / static_cast<float>(resolution), 1.0f});
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1});
    }
    add_cap(m, radius, -h, -1.0f, resolution);
    return m;
}

// A sphere cut at the equator, its halves moved apart by length, which therefore excludes the two
// round ends: the full height is length + 2 * radius.
Mesh capsule_mesh(float radius, float length, std::uint32_t longitudes, std::uint32_t latitudes) {
    longitudes = std::max(longitudes, 3u);
    latitudes = std::max(latitudes, 2u) & ~1u; // even, so the equator splits the two halves
    Mesh m;
    const float half = length * 0.5f;
    // Rows from the north pole to the south pole; the equator row appears twice (top and
    // bottom hemisphere) with the cylinder between them.
    std::vector<std::pair<float, float>> rows; // (polar angle, y offset)
    // With latitudes 4 the rows are at 0, 45 and 90 degrees on the upper half, then 90, 135 and
    // 180 on the lower: 6 rows and 5 bands, the middle one being the straight side.
    for (std::uint32_t i = 0; i <= latitudes / 2; ++i)
        rows.emplace_back(kPi * static_cast<float>(i) / static_cast<float>(latitudes), half);
    for (std::uint32_t i = latitudes / 2; i <= latitudes; ++i)
        rows.emplace_back(kPi * static_cast<float>(i) / static_cast<float>(latitudes), -half);
    const float total = length + 2.0f * radius;
    for (const auto& [phi, offset] : rows) {
        for (std::uint32_t j = 0; j <= longitudes; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(longitudes);
            const float theta = 2.0f * kPi * u;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              -std::sin(phi) * std::sin(theta));
            const glm::vec3 p = n * radius + glm::vec3(0, offset, 0);
            // v follows height rather than polar angle, so the texture isn't squeezed on the
            // straight part. With radius 1 and length 2 the upper equator row is at y = 1, giving
            // v = (2 - 1) / 4 = 0.25.
            add_vertex(m, p, n, {u, (total * 0.5f - p.y) / std::max(total, 1e-6f)});
        }
    }
    grid_indices(m, 0, longitudes, static_cast<std::uint32_t>(rows.size() - 1));
    return m;
}

// Rows go round the main ring and columns round the tube. Both directions repeat their first
// vertices at the end, so u and v each reach 1 at the seam.
Mesh torus_mesh(float minor_radius, float major_radius, std::uint32_t minor_resolution,
                std::uint32_t major_resolution) {
    minor_resolution = std::max(minor_resolution, 3u);
    major_resolution = std::max(major_resolution, 3u);
    Mesh m;
    for (std::uint32_t i = 0; i <= major_resolution; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(major_resolution);
        const float theta = 2.0f * kPi * u;
        const glm::vec3 dir(std::cos(theta), 0.0f, std::sin(theta));
        for (std::uint32_t j = 0; j <= minor_resolution; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(minor_resolution);
            const float phi = 2.0f * kPi * v;
            // The tube's circle lies in the plane of dir and Y, starting at the outermost point of
            // the ring for phi 0.
            const glm::vec3 n = dir * std::cos(phi) + glm::vec3(0, std::sin(phi), 0);
            add_vertex(m, dir * major_radius + n * minor_radius, n, {u, v});
        }
    }
    grid_indices(m, 0, minor_resolution, major_resolution, true);
    return m;
}

// Faces +Z in the XY plane, unlike the caps, which lie flat in XZ.
Mesh circle_mesh(float radius, std::uint32_t resolution) {
    resolution = std::max(resolution, 3u);
    Mesh m;
    add_vertex(m, {0, 0, 0}, {0, 0, 1}, {0.5f, 0.5f});
    for (std::uint32_t i = 0; i < resolution; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(resolution);
        const float c = std::cos(a), s = std::sin(a);
        add_vertex(m, {radius * c, radius * s, 0}, {0, 0, 1}, {0.5f + 0.5f * c, 0.5f - 0.5f * s});
    }
    // The uv comes from the position, so the ring needs no repeated seam vertex and the modulo
    // closes it: with resolution 3 the last triangle is 0, 3, 1.
    for (std::uint32_t i = 0; i < resolution; ++i)
        m.indices.insert(m.indices.end(), {0u, 1 + i, 1 + (i + 1) % resolution});
    return m;
}

} // namespace eng
