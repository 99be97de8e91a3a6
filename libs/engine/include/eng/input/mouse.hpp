#pragma once
// Mouse buttons and the units of wheel movement.

#include <cstdint>

namespace eng {

enum class MouseButton : std::uint8_t { Left, Right, Middle, Back, Forward, Other };

// A wheel reports whole lines (notched wheels; what SDL2 gives for most devices) or pixels
// (smooth touchpad scrolling).
enum class MouseScrollUnit : std::uint8_t { Line, Pixel };

} // namespace eng
