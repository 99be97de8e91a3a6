#pragma once
// Every screen is laid out for a 1600 x 900 window and grows or shrinks with the real one.

#include "eng/ecs/system_param.hpp"
#include "eng/ui/ui_components.hpp"

namespace ew {

inline constexpr float reference_ui_width = 1600.0f;
inline constexpr float reference_ui_height = 900.0f;

// The UI scale for a window of `width` x `height` logical pixels: the smaller of the two
// ratios to the reference, kept within [0.45, 2.5].
float ui_scale_for(float width, float height);

// Follows the window; a window of 1 px or less (minimised) keeps the last scale.
void apply_ui_scale(eng::Res<eng::ui::UiWindow> window, eng::ResMut<eng::ui::UiScale> scale);

} // namespace ew
