#pragma once
// Mesh data as the CPU sees it: a triangle list, or camera-facing point sprites. Attributes
// other than positions are optional (empty) or exactly one entry per position.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

// Static meshes are uploaded once; dynamic ones have their attributes and indices replaced
// (possibly every frame) and keep GPU buffers sized for growth.
enum class MeshUsage : std::uint8_t { Static, Dynamic };

// Points: every vertex is one square sprite facing the camera, drawn as a single primitive
// (one vertex and no diagonal seam, where a quad takes four and two triangles). Its vertex:
//   position  the sprite's centre
//   normal    x its side in world units, y its turn in radians (counter-clockwise on screen),
//             z how far its texture's content reaches from the centre in halves of the side
//             (1: within the inscribed circle, so turning it needs no larger point; 1.5 or
//             more: anywhere in the square)
//   tangent   the texture rectangle it shows unturned: u at its left edge, v at its bottom
//             edge, u at its right edge, v at its top edge
//   colour    as for triangles
// Points meshes are not indexed and cast no shadow. A sprite is drawn whole while its centre
// lies at most max_point_sprite_pixels / 2 beyond the picture's edge and it is at most that
// many pixels across (turn included); it shows nothing once its centre is behind the camera's
// near plane.
enum class MeshTopology : std::uint8_t { Triangles, Points };

inline constexpr float max_point_sprite_pixels = 128.0f;

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv0;
    std::vector<glm::vec4> colors;   // linear RGBA, may exceed 1
    std::vector<glm::vec4> tangents; // xyz tangent, w handedness (±1)
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;
    std::vector<std::uint32_t> indices; // empty: every three positions form a triangle
    MeshUsage usage = MeshUsage::Static;
    MeshTopology topology = MeshTopology::Triangles;
    // Off: the renderer empties the arrays once it has uploaded them, for meshes nothing reads
    // back (software GL keeps its own copy of every buffer, so this one would be a second).
    // Such a mesh is changed by replacing it whole.
    bool keep_data_after_upload = true;

    std::size_t vertex_count() const { return positions.size(); }
    bool indexed() const { return !indices.empty(); }
    // Number of triangle corners drawn (of points, one each).
    std::size_t corner_count() const { return indexed() ? indices.size() : positions.size(); }
};

// Axis-aligned bounds of the positions (of points, of their sprites at any turn); both corners
// at 0 for an empty mesh.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

Aabb compute_aabb(const Mesh& mesh);

} // namespace eng
