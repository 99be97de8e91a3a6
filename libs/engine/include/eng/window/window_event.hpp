#pragma once
// What the window tells the program besides input.

#include <variant>

#include <glm/vec2.hpp>

namespace eng {

struct WindowFocused {
    bool focused = false;
};

// The user asked to close the window (close button, Alt+F4, the desktop's quit).
struct WindowCloseRequested {};

// New physical size of the drawable area; 0 × 0 while minimised.
struct WindowResized {
    glm::uvec2 physical_size{0};
};

using WindowEvent = std::variant<WindowFocused, WindowCloseRequested, WindowResized>;

} // namespace eng
