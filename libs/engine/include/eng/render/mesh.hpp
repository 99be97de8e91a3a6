#pragma once
// Triangle-list mesh data as the CPU sees it. Attributes other than positions are optional
// (empty) or exactly one entry per position.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

// Static meshes are uploaded once; dynamic ones have their attributes and indices replaced
// (possibly every frame) and keep GPU buffers sized for growth.
enum class MeshUsage : std::uint8_t { Static, Dynamic };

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
    // Off: the renderer empties the arrays once it has uploaded them, for meshes nothing reads
    // back (software GL keeps its own copy of every buffer, so this one would be a second).
    // Such a mesh is changed by replacing it whole.
    bool keep_data_after_upload = true;

    std::size_t vertex_count() const { return positions.size(); }
    bool indexed() const { return !indices.empty(); }
    // Number of triangle corners drawn.
    std::size_t corner_count() const { return indexed() ? indices.size() : positions.size(); }
};

// Axis-aligned bounds of the positions; both corners at 0 for an empty mesh.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

Aabb compute_aabb(const Mesh& mesh);

} // namespace eng
