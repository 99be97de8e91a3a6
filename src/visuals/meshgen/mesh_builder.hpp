#pragma once
// The accumulator every generated model is assembled in: vertices and triangles with a current
// colour and a texture scale. Metres, +Y up, triangles wind counter-clockwise seen from the side
// their normal points to; quads split as (0, 1, 2), (0, 2, 3).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "eng/diagnostics/log.hpp"
#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"
#include "eng/transform/transform.hpp"

namespace ew {

// Unit length of `n`, or straight up when `n` has no usable length (zero, tiny, infinite, NaN).
glm::vec3 normalise_or_up(glm::vec3 n);

// Texture coordinate of a point projected along the dominant axis of its unit normal; ties go to
// the Y projection first, then X.
glm::vec2 triplanar_uv(glm::vec3 position, glm::vec3 normal, float uv_scale);

// Where a point of `placement`'s local space lands: scale, then rotation, then translation.
glm::vec3 place_point(const eng::Transform& placement, glm::vec3 p);

struct MeshBuilder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours; // linear RGBA
    std::vector<std::uint32_t> indices;
    glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f}; // linear RGBA of every vertex added from now on
    float uv_scale = 1.0f;                    // world length of one texture repeat
    // Masonry stones and beams as sharp boxes: for copies seen from far, where a chamfer of a
    // centimetre is under a pixel and would only cost its 96 extra triangle corners.
    bool plain_stones = false;

    MeshBuilder() = default;
    explicit MeshBuilder(float scale) : uv_scale(scale) {}

    // An empty builder with this one's colour and texture scale, for a shape to be appended.
    MeshBuilder scratch() const;
    void set_colour(eng::Color c) { colour = c.to_vec4(); }
    std::size_t vertex_count() const { return positions.size(); }

    // Appends one vertex; without a uv the vertex gets its triplanar one.
    std::uint32_t vertex(glm::vec3 position, glm::vec3 normal, std::optional<glm::vec2> uv = std::nullopt);
    void tri(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    // Assumed planar: c does not enter the normal.
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    // The part's vertices through the placement; the part keeps its vertex colours, its uvs are
    // recomputed at this builder's texture scale and its normals only turned (never scaled).
    void append(const MeshBuilder& part, const eng::Transform& placement);
    // Box of full extents `size` centred on the origin, its edges cut by flat 45° chamfers of
    // `bevel` (at most 0.9 of the smallest half extent). Always 96 vertices and 132 indices.
    void rounded_box(glm::vec3 size, float bevel);
    // Box of full extents `size` centred on the origin: six faces, 24 vertices, 36 indices.
    void sharp_box(glm::vec3 size);
    // One masonry stone: chamfered by `bevel`, or sharp with plain_stones.
    void stone_box(glm::vec3 size, float bevel);
    // A chamfered box (sharp with plain_stones) laid from `from` to `to`: width across local X,
    // depth across local Y. Ends closer than 0.0001 add nothing.
    void beam(glm::vec3 from, glm::vec3 to, float width, float depth, float bevel);

    // Surface of revolution of (radius, height) points about +Y, optional discs at the first and
    // last point. u runs along the widest circumference, v along the profile.
    void lathe(std::span<const glm::vec2> profile, std::uint32_t segments, bool cap_end, bool cap_start);
    // Fan of `segments` triangles at `height`, facing +Y when `up`; radii of 0.0001 or less add
    // nothing.
    void disc(std::uint32_t segments, float radius, float height, bool up);
    // One beam per consecutive pair of points, overlapping by 0.01 at each end, thinning linearly
    // from full size towards `taper` of it.
    void tube(std::span<const glm::vec3> points, float width, float depth, float taper);
    // Stone-grey box links along the line, every other slot of `spacing`, resting on it.
    void chain_links(glm::vec3 from, glm::vec3 to, float spacing, glm::vec3 link_size);

    // A cylinder of `courses` × `stones` individual stones around a slightly inset core.
    void masonry_ring(float radius, float base_y, float height, std::uint32_t courses, std::uint32_t stones,
                      float stone_depth, eng::Color c, std::uint32_t seed);
    // A box clad on its four sides with courses of stones about `stone_length` long.
    void masonry_block(glm::vec3 size, glm::vec3 centre, std::uint32_t courses, float stone_length,
                       eng::Color c, std::uint32_t seed);

    // The finished mesh with tangents; a tangent failure is logged as a warning and the mesh
    // goes on without them. The renderer drops the mesh's arrays once it has uploaded them.
    eng::Mesh into_mesh(const eng::Log& log = eng::Log{}) &&;
};

} // namespace ew
