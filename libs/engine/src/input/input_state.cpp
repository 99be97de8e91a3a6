/*
 * Gathers input events into one InputState that the game can read as a whole. begin_input_frame
 * drops what counts for a single frame, then apply_input_event folds in events one by one. The
 * first must run before a frame's events, or the last frame's motion, scroll and gestures count
 * again. The cursor position is not reset there and carries over.
 */
#include "eng/input/input_state.hpp"

namespace eng {
namespace {

template <typename T>
void apply_button(ButtonInput<T>& buttons, T button, ButtonState state) {
    if (state == ButtonState::Pressed)
        buttons.press(button);
    else
        buttons.release(button);
}

} // namespace

void begin_input_frame(InputState& input) {
    input.keys.clear_just();
    input.mouse_buttons.clear_just();
    input.mouse_motion = glm::vec2(0.0f);
    input.scroll = {};
    input.pinches.clear();
    input.rotations.clear();
    input.pans.clear();
}

void apply_input_event(InputState& input, const InputEvent& event) {
    struct Visitor {
        InputState& in;
        void operator()(const KeyboardInput& e) {
            // Unknown keys all share one code, so the release of one would also release another.
            if (e.key != KeyCode::Unknown)
                apply_button(in.keys, e.key, e.state);
        }
        void operator()(const MouseButtonInput& e) { apply_button(in.mouse_buttons, e.button, e.state); }
        // Motion is a delta and adds up over a frame's events; the cursor position is absolute, so
        // the last event wins.
        void operator()(const MouseMotion& e) { in.mouse_motion += e.delta; }
        void operator()(const CursorMoved& e) { in.cursor_position = e.position; }
        void operator()(const CursorLeft&) { in.cursor_position.reset(); }
        void operator()(const MouseWheel& e) {
            // Amounts in different units can't be added, so a change of unit drops the sum: 1 and
            // 2 in one unit, then 30 in another, give 30.
            if (in.scroll.unit != e.unit)
                in.scroll.delta = glm::vec2(0.0f);
            in.scroll.unit = e.unit;
            in.scroll.delta += glm::vec2(e.x, e.y);
        }
        void operator()(const PinchGesture& e) { in.pinches.push_back(e); }
        void operator()(const RotationGesture& e) { in.rotations.push_back(e); }
        void operator()(const PanGesture& e) { in.pans.push_back(e); }
    };
    std::visit(Visitor{input}, event);
}

Modifiers current_modifiers(const ButtonInput<KeyCode>& keys) {
    Modifiers m;
    // Either side sets the flag, so letting go of one Shift while the other is held keeps it.
    m.shift = keys.any_pressed({KeyCode::ShiftLeft, KeyCode::ShiftRight});
    m.control = keys.any_pressed({KeyCode::ControlLeft, KeyCode::ControlRight});
    m.alt = keys.any_pressed({KeyCode::AltLeft, KeyCode::AltRight});
    m.super = keys.any_pressed({KeyCode::SuperLeft, KeyCode::SuperRight});
    return m;
}

} // namespace eng
