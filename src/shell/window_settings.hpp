#pragma once
// The primary window's settings from start-up's values.

#include "eng/window/window_settings.hpp"
#include "startup/window_override.hpp"

namespace ew {

// Titled "Morvane", of the resolution's physical size (the engine sizes windows in logical
// pixels, so the size is divided by the scale-factor override), presented with vertical sync
// unless `bench`. Everything else keeps the engine's defaults.
eng::WindowSettings primary_window_settings(const WindowResolution& resolution, bool bench);

} // namespace ew
