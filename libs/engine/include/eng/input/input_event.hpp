#pragma once
// One input message. The platform layer turns device events into these, and tests inject them
// directly, so everything downstream sees the same seam.

#include <variant>

#include <glm/vec2.hpp>

#include "eng/input/key_code.hpp"
#include "eng/input/mouse.hpp"

namespace eng {

enum class ButtonState : std::uint8_t { Pressed, Released };

struct KeyboardInput {
    KeyCode key = KeyCode::Unknown;
    ButtonState state = ButtonState::Pressed;
};

struct MouseButtonInput {
    MouseButton button = MouseButton::Left;
    ButtonState state = ButtonState::Pressed;
};

// Raw pointer travel in physical pixels, independent of the cursor position.
struct MouseMotion {
    glm::vec2 delta{0.0f};
};

// The cursor position in logical pixels from the window's top-left corner.
struct CursorMoved {
    glm::vec2 position{0.0f};
};

struct CursorLeft {};

// Positive y scrolls away from the user (up), positive x to the right.
struct MouseWheel {
    MouseScrollUnit unit = MouseScrollUnit::Line;
    float x = 0.0f;
    float y = 0.0f;
};

// Relative change of the distance between two fingers: 0.1 means 10 % further apart.
struct PinchGesture {
    float value = 0.0f;
};

// Rotation of two fingers in degrees, counter-clockwise positive.
struct RotationGesture {
    float value = 0.0f;
};

// Two-finger travel in logical pixels.
struct PanGesture {
    glm::vec2 delta{0.0f};
};

using InputEvent = std::variant<KeyboardInput, MouseButtonInput, MouseMotion, CursorMoved, CursorLeft,
                                MouseWheel, PinchGesture, RotationGesture, PanGesture>;

} // namespace eng
