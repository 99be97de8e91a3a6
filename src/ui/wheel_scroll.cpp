/*
 * Turns one frame's wheel movement into a clamped scroll offset.
 */
#include "ui/wheel_scroll.hpp"

#include <algorithm>

namespace ew {

float wheel_scrolled(float offset, const eng::AccumulatedMouseScroll& wheel,
                     const eng::ui::ComputedNode& box) {
    const float per_unit = wheel.unit == eng::MouseScrollUnit::Line ? 40.0f : 1.0f;
    // Zero or negative when the content fits, which the max below turns into no scrolling.
    const float overflow = (box.content_size.y - box.size.y) * box.inverse_scale_factor;
    return std::clamp(offset - wheel.delta.y * per_unit, 0.0f, std::max(overflow, 0.0f));
}

} // namespace ew
