/*
 * Fits the UI to the window by the tighter of its two sides, so the layout never outgrows either
 * within the clamp limits.
 */
#include "ui/ui_scale.hpp"

#include <algorithm>
#include <cmath>

namespace ew {

float ui_scale_for(float width, float height) {
    const float wide = width / reference_ui_width;
    const float high = height / reference_ui_height;
    // An 800 x 900 window gives min(0.5, 1.0) = 0.5. A NaN width ratio would pass through
    // std::min, hence the test.
    const float s = std::isnan(wide) ? high : std::min(wide, high);
    return std::clamp(s, 0.45f, 2.5f);
}

void apply_ui_scale(eng::Res<eng::ui::UiWindow> window, eng::ResMut<eng::ui::UiScale> scale) {
    const float factor = window->scale_factor > 0.0f ? window->scale_factor : 1.0f;
    const float width = window->physical_size.x / factor;
    const float height = window->physical_size.y / factor;
    if (width <= 1.0f || height <= 1.0f)
        return;
    const float s = ui_scale_for(width, height);
    // Tiny differences are ignored to avoid needless writes.
    if (std::fabs(scale->value - s) > 0.001f)
        scale->value = s;
}

} // namespace ew
