#pragma once
// The input of the current frame, built by applying the frame's input messages in order.

#include <optional>
#include <vector>

#include "eng/input/button_input.hpp"
#include "eng/input/input_event.hpp"

namespace eng {

// Wheel movement of one frame. Lines and pixels are never added together: when both arrive in
// one frame the unit of the last event wins and the other is dropped.
struct AccumulatedMouseScroll {
    MouseScrollUnit unit = MouseScrollUnit::Line;
    glm::vec2 delta{0.0f};
};

struct InputState {
    ButtonInput<KeyCode> keys;
    ButtonInput<MouseButton> mouse_buttons;
    glm::vec2 mouse_motion{0.0f}; // summed over the frame
    AccumulatedMouseScroll scroll;
    std::optional<glm::vec2> cursor_position; // none while the cursor is outside the window
    std::vector<PinchGesture> pinches;        // in arrival order
    std::vector<RotationGesture> rotations;
    std::vector<PanGesture> pans;
};

// Forgets the per-frame parts (just pressed/released, motion, scroll, gestures); held buttons
// and the cursor position stay.
void begin_input_frame(InputState& input);

void apply_input_event(InputState& input, const InputEvent& event);

Modifiers current_modifiers(const ButtonInput<KeyCode>& keys);

} // namespace eng
