#pragma once
// Joint matrices for skinning on the GPU: each joint's world transform times its inverse bind
// matrix. A skinned mesh drawn with these is drawn without its own model matrix (its
// vertices are in the skeleton's bind space).

#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "eng/scene/gltf_model.hpp"

namespace eng {

// Local matrix of a translation, rotation and scale (applied scale first).
glm::mat4 node_matrix(const NodeTransform& t);

// out[j] = joint_world[j] × inverse_binds[j]; joints without an inverse bind use identity.
void skin_palette(std::span<const glm::mat4> joint_world, std::span<const glm::mat4> inverse_binds,
                  std::vector<glm::mat4>& out);

} // namespace eng
