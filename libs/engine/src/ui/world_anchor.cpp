/*
 * Maps points between a render target and the window, and places a UI node so that its centre lies
 * on a window point. Both mappings compare logical sizes, physical size over scale factor, and
 * stretch each axis on its own.
 */
#include "eng/ui/world_anchor.hpp"

namespace eng::ui {

namespace {
// A scale factor of zero or less counts as 1, which avoids the division.
glm::vec2 logical(glm::vec2 physical, float scale_factor) {
    return scale_factor > 0.0f ? physical / scale_factor : physical;
}
} // namespace

glm::vec2 target_to_window(glm::vec2 p, const RenderTargetInfo& target, glm::vec2 window_physical_size,
                           float window_scale_factor) {
    const glm::vec2 t = logical(target.physical_size, target.scale_factor);
    // Written as a negated test so that NaN is caught as well as zero and negative sizes; the
    // point then comes back unchanged.
    if (!(t.x > 0.0f) || !(t.y > 0.0f)) {
        return p;
    }
    // A point (100, 50) in a 640x360 target shown in a 1280x720 window, both at scale 1, lands on
    // (200, 100).
    return p * logical(window_physical_size, window_scale_factor) / t;
}

glm::vec2 window_to_target(glm::vec2 p, const RenderTargetInfo& target, glm::vec2 window_physical_size,
                           float window_scale_factor) {
    const glm::vec2 t = logical(target.physical_size, target.scale_factor);
    const glm::vec2 w = logical(window_physical_size, window_scale_factor);
    // The window size is the divisor here, so it is tested too.
    if (!(t.x > 0.0f) || !(t.y > 0.0f) || !(w.x > 0.0f) || !(w.y > 0.0f)) {
        return p;
    }
    return p * t / w;
}

glm::vec2 centred_node_offset(glm::vec2 window_position, float ui_scale, glm::vec2 node_size,
                              float inverse_scale_factor) {
    const float s = ui_scale > 0.0f ? ui_scale : 1.0f;
    // With position (400, 300), UI scale 2, node size (100, 40) and inverse scale 0.5, the result
    // is (200, 150) - (25, 10) = (175, 140).
    return window_position / s - node_size * inverse_scale_factor * 0.5f;
}

} // namespace eng::ui
