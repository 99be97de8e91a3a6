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

namespace {

// a × b with the sums of glm's product in the same order (so the same results), written over
// plain floats: where glm's vector operators are not inlined, their calls cost many times the
// arithmetic.
void product(const glm::mat4& a, const glm::mat4& b, glm::mat4& out) {
    const float* pa = &a[0][0];
    const float* pb = &b[0][0];
    float* po = &out[0][0];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            po[c * 4 + r] = pa[r] * pb[c * 4] + pa[4 + r] * pb[c * 4 + 1] + pa[8 + r] * pb[c * 4 + 2] +
                            pa[12 + r] * pb[c * 4 + 3];
}

} // namespace

void skin_palette(std::span<const glm::mat4> joint_world, std::span<const glm::mat4> inverse_binds,
                  std::vector<glm::mat4>& out) {
    out.resize(joint_world.size());
    for (std::size_t j = 0; j < joint_world.size(); ++j) {
        if (j < inverse_binds.size())
            product(joint_world[j], inverse_binds[j], out[j]);
        else
            out[j] = joint_world[j];
    }
}

} // namespace eng
