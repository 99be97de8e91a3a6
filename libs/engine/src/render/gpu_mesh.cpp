/*
 * Copies a mesh into GL buffers, ties them to one vertex array and draws it instanced. Uploading
 * fills a buffer for each attribute that has data and records in the present bits which ones do;
 * those bits later decide which arrays are enabled and which get constant values. Before a draw,
 * bind_mesh_for_instances points the instance attributes at a slice of a shared buffer and leaves
 * the vertex array bound, which draw_mesh_instances relies on. Point meshes also need the viewport
 * widened before the draw and restored after it.
 */
#include "gpu_mesh.hpp"

#include "eng/render/mesh_ops.hpp"

namespace eng {
namespace {

// Fills one attribute's buffer and sets its present bit. Empty input only clears the bit: the
// buffer and its capacity stay for a later upload that has data again.
template <typename T>
void upload_attribute(GpuMesh& gpu, int slot, const std::vector<T>& values) {
    if (values.empty()) {
        gpu.present &= ~(1u << slot);
        return;
    }
    gpu.present |= 1u << slot;
    if (!gpu.attributes[slot])
        gpu.attributes[slot] = gl::make_buffer();
    glBindBuffer(GL_ARRAY_BUFFER, gpu.attributes[slot].get());
    const std::size_t bytes = values.size() * sizeof(T);
    // Capacity is in bytes. A dynamic upload of 1000 bytes reserves 1500, so a following one of
    // 1200 is written in place, while 1600 reallocates to 2400. Static meshes reallocate on every
    // upload.
    if (gpu.usage == MeshUsage::Dynamic && bytes <= gpu.capacity[slot]) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), values.data());
    } else {
        // Dynamic meshes grow with headroom so a slowly growing particle list is not
        // reallocated every frame.
        const std::size_t cap = gpu.usage == MeshUsage::Dynamic ? bytes + bytes / 2 : bytes;
        // Storage is reserved without data because cap can exceed what the vector holds; reading
        // cap bytes from it would run past its end.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap), nullptr,
                     gpu.usage == MeshUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), values.data());
        gpu.capacity[slot] = cap;
    }
}

// Records the attribute's source in the bound vertex array. loc serves as attribute location,
// present bit and buffer index at once, so it must stay below kVertexAttributeCount.
void point_attribute(const GpuMesh& gpu, GLuint loc, GLint components, GLenum type, bool integer) {
    if ((gpu.present & (1u << loc)) == 0) {
        glDisableVertexAttribArray(loc);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, gpu.attributes[loc].get());
    glEnableVertexAttribArray(loc);
    if (integer)
        glVertexAttribIPointer(loc, components, type, 0, nullptr);
    else
        glVertexAttribPointer(loc, components, type, GL_FALSE, 0, nullptr);
}

} // namespace

ew::Result<ew::Unit, std::string> upload_mesh(GpuMesh& gpu, const Mesh& mesh) {
    // Validation comes before any change to gpu, so a rejected mesh leaves the earlier upload
    // intact and drawable.
    EW_TRY(validate_mesh(mesh));
    if (!gpu.vao)
        gpu.vao = gl::make_vertex_array();
    gpu.usage = mesh.usage;
    gpu.topology = mesh.topology;
    ++gpu.revision;
    // Must be bound before the pointers and the index buffer are set, since the vertex array
    // stores both.
    glBindVertexArray(gpu.vao.get());
    upload_attribute(gpu, kAttrPosition, mesh.positions);
    upload_attribute(gpu, kAttrNormal, mesh.normals);
    upload_attribute(gpu, kAttrUv, mesh.uv0);
    upload_attribute(gpu, kAttrColor, mesh.colors);
    upload_attribute(gpu, kAttrTangent, mesh.tangents);
    upload_attribute(gpu, kAttrJoints, mesh.joints);
    upload_attribute(gpu, kAttrWeights, mesh.weights);
    // Set again on each upload, because an attribute may have appeared or vanished since the last
    // one.
    point_attribute(gpu, kAttrPosition, 3, GL_FLOAT, false);
    point_attribute(gpu, kAttrNormal, 3, GL_FLOAT, false);
    point_attribute(gpu, kAttrUv, 2, GL_FLOAT, false);
    point_attribute(gpu, kAttrColor, 4, GL_FLOAT, false);
    point_attribute(gpu, kAttrTangent, 4, GL_FLOAT, false);
    point_attribute(gpu, kAttrJoints, 4, GL_UNSIGNED_SHORT, true);
    point_attribute(gpu, kAttrWeights, 4, GL_FLOAT, false);

    gpu.indexed = mesh.indexed();
    if (gpu.indexed) {
        if (!gpu.indices)
            gpu.indices = gl::make_buffer();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
        const std::size_t bytes = mesh.indices.size() * sizeof(std::uint32_t);
        // Same growth rule as the attribute buffers, with its own capacity.
        if (gpu.usage == MeshUsage::Dynamic && bytes <= gpu.index_capacity) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mesh.indices.data());
        } else {
            const std::size_t cap = gpu.usage == MeshUsage::Dynamic ? bytes + bytes / 2 : bytes;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap), nullptr,
                         gpu.usage == MeshUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mesh.indices.data());
            gpu.index_capacity = cap;
        }
    }
    // Unbound so that a later index buffer binding elsewhere cannot replace this mesh's own.
    glBindVertexArray(0);
    gpu.corner_count = static_cast<std::uint32_t>(mesh.corner_count());
    gpu.bounds = compute_aabb(mesh);
    return ew::Unit{};
}

// The instance pointers are rewritten for each call because the slice start lives in them: core GL
// 3.3 has no base-instance draw. The offset must be that of an InstanceRecord within the buffer.
void bind_mesh_for_instances(const GpuMesh& gpu, GLuint instance_buffer, std::size_t offset) {
    glBindVertexArray(gpu.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceRecord));
    for (GLuint c = 0; c < 4; ++c) {
        const GLuint loc = kAttrInstanceModel + c;
        glEnableVertexAttribArray(loc);
        // A mat4 attribute takes four consecutive locations, one per column. Columns are 16 bytes
        // apart, so column 2 starts at byte 32 of the record.
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + c * 4 * sizeof(float)));
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
    for (GLuint c = 0; c < 3; ++c) {
        const GLuint loc = kAttrInstanceNormal + c;
        glEnableVertexAttribArray(loc);
        // The normal matrix follows the model's 16 floats. Its columns are padded to four floats
        // but read as three: column 2 starts at float 24, byte 96.
        glVertexAttribPointer(loc, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + (16 + c * 4) * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
    glEnableVertexAttribArray(kAttrInstanceFlags);
    // Flags sit after 16 + 12 floats, at byte 112, and joint_base at byte 116. Reordering
    // InstanceRecord means changing these offsets too.
    glVertexAttribIPointer(kAttrInstanceFlags, 1, GL_UNSIGNED_INT, stride,
                           reinterpret_cast<const void*>(offset + 28 * sizeof(float)));
    glVertexAttribDivisor(kAttrInstanceFlags, 1);
    glEnableVertexAttribArray(kAttrInstanceJointBase);
    glVertexAttribIPointer(kAttrInstanceJointBase, 1, GL_UNSIGNED_INT, stride,
                           reinterpret_cast<const void*>(offset + 29 * sizeof(float)));
    glVertexAttribDivisor(kAttrInstanceJointBase, 1);
    // Constant values for what the mesh lacks (this state is global, not per vertex array).
    if ((gpu.present & (1u << kAttrNormal)) == 0)
        glVertexAttrib4f(kAttrNormal, 0.0f, 1.0f, 0.0f, 0.0f);
    if ((gpu.present & (1u << kAttrUv)) == 0)
        glVertexAttrib4f(kAttrUv, 0.0f, 0.0f, 0.0f, 0.0f);
    if ((gpu.present & (1u << kAttrColor)) == 0)
        glVertexAttrib4f(kAttrColor, 1.0f, 1.0f, 1.0f, 1.0f);
    if ((gpu.present & (1u << kAttrTangent)) == 0)
        glVertexAttrib4f(kAttrTangent, 1.0f, 0.0f, 0.0f, 1.0f);
}

// Needs the mesh's vertex array bound already. Point meshes are drawn in vertex order even when
// they have indices.
void draw_mesh_instances(const GpuMesh& gpu, std::uint32_t count) {
    if (gpu.topology == MeshTopology::Points)
        glDrawArraysInstanced(GL_POINTS, 0, static_cast<GLsizei>(gpu.corner_count),
                              static_cast<GLsizei>(count));
    else if (gpu.indexed)
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(gpu.corner_count), GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(count));
    else
        glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(gpu.corner_count),
                              static_cast<GLsizei>(count));
}

// The program must be in use already, since glUniform4f writes to the current one.
std::array<GLint, 4> begin_point_sprites(GLuint program, float depth_bias) {
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    // The cast drops any fraction and the added 1 makes up for it: a limit of 65 would give 32 + 1
    // = 33 pixels.
    const GLint margin = static_cast<GLint>(max_point_sprite_pixels / 2.0f) + 1;
    const float w = static_cast<float>(viewport[2]), h = static_cast<float>(viewport[3]);
    const float widened_w = w + 2.0f * static_cast<float>(margin),
                widened_h = h + 2.0f * static_cast<float>(margin);
    glViewport(viewport[0] - margin, viewport[1] - margin, viewport[2] + 2 * margin,
               viewport[3] + 2 * margin);
    // Polygon offset counts the bias in the implementation's smallest resolvable depth step,
    // which software GL takes as two steps of the 24-bit buffer; the shader applies it in clip
    // space, where depth spans 2 rather than 1.
    constexpr float offset_step = 2.0f / 16777215.0f;
    // Scaling clip x by w / widened_w puts a vertex back on the pixel it had before widening. With
    // a width of 800 and a margin of 33 that is 800 / 866, about 0.924.
    glUniform4f(glGetUniformLocation(program, "u_point_frame"), w / widened_w, h / widened_h, h / 2.0f,
                2.0f * depth_bias * offset_step);
    return viewport;
}

// Takes the array begin_point_sprites returned; skipping this would leave later draws in the
// widened viewport.
void end_point_sprites(const std::array<GLint, 4>& viewport) {
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

} // namespace eng
