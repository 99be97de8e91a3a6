/*
 * Turns the render-scale setting and the window's physical size into the pixel size of the scene
 * image.
 */
#include "battle/render_scale.hpp"

#include <algorithm>
#include <cmath>

#include "ew/core/arith.hpp"

namespace ew {

float automatic_render_scale(float scale_factor) {
    return scale_factor >= 1.75f ? 0.7f : 1.0f;
}

float render_scale_for(float setting, float scale_factor) {
    // Checked before clamping, because std::clamp would pass NaN through.
    if (!std::isfinite(setting) || !(setting > 0.0f))
        return automatic_render_scale(scale_factor);
    return std::clamp(setting, min_render_scale, max_render_scale);
}

std::uint32_t scaled_side(std::uint32_t physical, float scale) {
    // A side of 1001 at 0.7 gives 701; 0 gives 1.
    return std::max(round_sat<std::uint32_t>(static_cast<float>(physical) * scale), 1u);
}

glm::uvec2 scene_image_size(glm::uvec2 physical, float scale) {
    return {scaled_side(physical.x, scale), scaled_side(physical.y, scale)};
}

} // namespace ew
