#pragma once
// The few colours every screen repeats. sRGB, components in 0..1.

#include "eng/ui/visuals.hpp"

namespace ew::ui_colors {

using eng::ui::Color;

inline constexpr Color cream{0.93f, 0.89f, 0.82f, 1.0f};
inline constexpr Color gold{0.95f, 0.77f, 0.36f, 1.0f};
inline constexpr Color bronze{0.5f, 0.4f, 0.25f, 1.0f};
inline constexpr Color muted{0.66f, 0.61f, 0.53f, 1.0f};
inline constexpr Color green{0.52f, 0.8f, 0.43f, 1.0f};
inline constexpr Color defeat_red{0.9f, 0.36f, 0.32f, 1.0f};
inline constexpr Color panel_top{0.13f, 0.11f, 0.10f, 0.94f};
inline constexpr Color panel_bottom{0.07f, 0.06f, 0.055f, 0.96f};
inline constexpr Color panel_shadow{0.0f, 0.0f, 0.0f, 0.55f};
// Menu overlays dim the battlefield behind them with this.
inline constexpr Color overlay_dim{0.02f, 0.015f, 0.01f, 0.72f};

// Gold or cream with its alpha replaced.
constexpr Color with_alpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

} // namespace ew::ui_colors
