#pragma once
// A mesh on the GPU: one buffer per attribute, an index buffer and a vertex array that also
// points at the current slice of the per-frame instance buffer.

#include <array>
#include <cstdint>
#include <string>

#include "eng/render/mesh.hpp"
#include "gl_objects.hpp"

namespace eng {

// Vertex attribute locations shared by every main-pass and shadow program.
enum AttributeLocation : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrColor = 3,
    kAttrTangent = 4,
    kAttrJoints = 5,
    kAttrWeights = 6,
    kAttrInstanceModel = 7,   // four columns: 7..10
    kAttrInstanceNormal = 11, // three columns: 11..13
    kAttrInstanceFlags = 14,
    kAttrInstanceJointBase = 15, // skinned: where the instance's joints start in the palettes
};
inline constexpr int kVertexAttributeCount = 7;

// Per-instance data, 128 bytes, laid out as the vertex shader reads it.
struct InstanceRecord {
    float model[16];
    float normal[12];             // three columns of the normal matrix, each padded to four floats
    std::uint32_t flags = 0;      // bit 0: receives shadows
    std::uint32_t joint_base = 0; // skinned: first joint matrix in the frame's palettes
    std::uint32_t pad[2] = {0, 0};
};
static_assert(sizeof(InstanceRecord) == 128);

struct GpuMesh {
    gl::VertexArray vao;
    std::array<gl::Buffer, kVertexAttributeCount> attributes;
    std::array<std::size_t, kVertexAttributeCount> capacity{};
    gl::Buffer indices;
    std::size_t index_capacity = 0;
    std::uint32_t present = 0; // bit per attribute location
    std::uint32_t corner_count = 0;
    bool indexed = false;
    Aabb bounds;
    MeshUsage usage = MeshUsage::Static;
    MeshTopology topology = MeshTopology::Triangles;
    std::uint32_t revision = 0; // bumped by every upload
};

ew::Result<ew::Unit, std::string> upload_mesh(GpuMesh& gpu, const Mesh& mesh);

// Binds the mesh's vertex array, points its instance attributes at `offset` bytes into
// `instance_buffer`, and sets the constant values that stand in for missing attributes.
void bind_mesh_for_instances(const GpuMesh& gpu, GLuint instance_buffer, std::size_t offset);

void draw_mesh_instances(const GpuMesh& gpu, std::uint32_t count);

// Before drawing a points mesh with `program` (see MeshTopology::Points): widens the viewport
// by half the largest sprite on every side, since GL drops a point whose centre falls outside
// it, and gives the program that widening, the pixel scale and the material's depth bias.
// Returns the viewport to put back after the draw.
std::array<GLint, 4> begin_point_sprites(GLuint program, float depth_bias);
void end_point_sprites(const std::array<GLint, 4>& viewport);

} // namespace eng
