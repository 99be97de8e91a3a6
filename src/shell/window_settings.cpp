/*
 * Turns the start-up resolution, held in physical pixels, into the logical size the window
 * settings take.
 */
#include "shell/window_settings.hpp"

#include <algorithm>
#include <cmath>

#include "startup/startup_data.hpp"

namespace ew {

namespace {

std::uint32_t logical_size(std::uint32_t physical, float scale) {
    // Rounded to the nearest whole pixel: 1280 at scale 1.5 is 853.33 and gives 853.
    const double logical = std::round(static_cast<double>(physical) / static_cast<double>(scale));
    // The clamp keeps the cast within 32 bits and a tiny quotient from becoming a side of 0.
    return static_cast<std::uint32_t>(std::clamp(logical, 1.0, 4294967295.0));
}

} // namespace

eng::WindowSettings primary_window_settings(const WindowResolution& resolution, bool bench) {
    eng::WindowSettings s;
    s.title = window_title;
    const float scale = resolution.scale_factor_override.value_or(resolution.scale_factor);
    s.width = logical_size(resolution.physical_width, scale);
    s.height = logical_size(resolution.physical_height, scale);
    s.scale_factor_override = resolution.scale_factor_override;
    s.present_mode = bench ? eng::PresentMode::AutoNoVsync : eng::PresentMode::AutoVsync;
    return s;
}

} // namespace ew
