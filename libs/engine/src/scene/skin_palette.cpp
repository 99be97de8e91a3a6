/*
 * Builds a matrix from a node's transform, and the joint matrices that move skinned vertices from
 * bind pose to world space.
 */
#include "eng/scene/skin_palette.hpp"

#include <glm/gtc/quaternion.hpp>

#include "eng/transform/matrix_product.hpp"

namespace eng {

glm::mat4 node_matrix(const NodeTransform& t) {
    glm::mat4 m = glm::mat4_cast(t.rotation);
    // Scaling the rotation's columns applies scale before rotation.
    m[0] *= t.scale.x;
    m[1] *= t.scale.y;
    m[2] *= t.scale.z;
    m[3] = glm::vec4(t.translation, 1.0f);
    return m;
}

// A joint with no inverse bind matrix uses its world matrix alone, as if the inverse were
// identity.
void skin_palette(std::span<const glm::mat4> joint_world, std::span<const glm::mat4> inverse_binds,
                  std::vector<glm::mat4>& out) {
    out.resize(joint_world.size());
    for (std::size_t j = 0; j < joint_world.size(); ++j) {
        if (j < inverse_binds.size())
            out[j] = matrix_product(joint_world[j], inverse_binds[j]);
        else
            out[j] = joint_world[j];
    }
}

} // namespace eng
