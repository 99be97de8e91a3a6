#include "eng/scene/skin_palette.hpp"

#include <glm/gtc/quaternion.hpp>

namespace eng {

glm::mat4 node_matrix(const NodeTransform& t) {
    glm::mat4 m = glm::mat4_cast(t.rotation);
    m[0] *= t.scale.x;
    m[1] *= t.scale.y;
    m[2] *= t.scale.z;
    m[3] = glm::vec4(t.translation, 1.0f);
    return m;
}

void skin_palette(std::span<const glm::mat4> joint_world, std::span<const glm::mat4> inverse_binds,
                  std::vector<glm::mat4>& out) {
    out.resize(joint_world.size());
    for (std::size_t j = 0; j < joint_world.size(); ++j)
        out[j] = j < inverse_binds.size() ? joint_world[j] * inverse_binds[j] : joint_world[j];
}

Mesh skin_mesh_on_cpu(const Mesh& bind_pose, std::span<const glm::mat4> palette) {
    Mesh out = bind_pose;
    if (bind_pose.joints.size() != bind_pose.positions.size() ||
        bind_pose.weights.size() != bind_pose.positions.size())
        return out;
    for (std::size_t v = 0; v < bind_pose.positions.size(); ++v) {
        glm::mat4 m(0.0f);
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            float w = bind_pose.weights[v][k];
            std::size_t j = bind_pose.joints[v][k];
            if (w > 0.0f && j < palette.size()) {
                m += palette[j] * w;
                total += w;
            }
        }
        if (total <= 0.0f)
            continue;
        m /= total;
        out.positions[v] = glm::vec3(m * glm::vec4(bind_pose.positions[v], 1.0f));
        glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(m)));
        if (v < out.normals.size())
            out.normals[v] = glm::normalize(normal_matrix * bind_pose.normals[v]);
        if (v < out.tangents.size()) {
            glm::vec3 t = glm::normalize(glm::mat3(m) * glm::vec3(bind_pose.tangents[v]));
            out.tangents[v] = glm::vec4(t, bind_pose.tangents[v].w);
        }
    }
    return out;
}

} // namespace eng
