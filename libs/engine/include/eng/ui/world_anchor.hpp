#pragma once
// Mapping between the 3D camera's render target and the window's logical UI pixels, for UI
// anchored to points in the world (damage numbers, hints). The scene may be drawn into a
// smaller image (a render scale) and shown stretched over the window; a point projected into
// that image must be stretched the same way before the UI can use it.

#include <glm/vec2.hpp>

namespace eng::ui {

struct RenderTargetInfo {
    glm::vec2 physical_size{0.0f}; // the viewport's size when the camera has one, else the target's
    float scale_factor = 1.0f;
};

// A viewport position of the camera (target logical pixels) in window logical pixels. When the
// target's logical size is not positive on both axes the position is returned unchanged.
glm::vec2 target_to_window(glm::vec2 viewport_position, const RenderTargetInfo& target,
                           glm::vec2 window_physical_size, float window_scale_factor);

// The inverse: a window logical position in the camera's target logical pixels.
glm::vec2 window_to_target(glm::vec2 window_position, const RenderTargetInfo& target,
                           glm::vec2 window_physical_size, float window_scale_factor);

// The left/top offsets (logical UI px) that centre a node of `node_size` physical px on a
// window logical position, given the UI scale and the node's inverse scale factor.
glm::vec2 centred_node_offset(glm::vec2 window_position, float ui_scale, glm::vec2 node_size,
                              float inverse_scale_factor);

} // namespace eng::ui
