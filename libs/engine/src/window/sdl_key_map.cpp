/*
 * Translates SDL scancodes and mouse button numbers into the engine's enums, with no state of its
 * own. Runs of keys that are consecutive on both sides are mapped by offset, the rest one by one
 * in a switch, and whatever has no entry gets a catch-all value instead of an error.
 */
#include "sdl_key_map.hpp"

namespace eng {

// A scancode names the position of a key, not the character it types, so the result does not
// follow the user's keyboard layout.
KeyCode key_from_scancode(SDL_Scancode code) {
    // The offset arithmetic needs KeyCode to list its letters, digits, function keys and numpad
    // digits in the same unbroken order as SDL. SDL_SCANCODE_C is two past A, so it gives the
    // value two past KeyA; an enumerator inserted inside a run would shift the keys after it.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KeyA) + (code - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9 then 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (code - SDL_SCANCODE_1));
    // SDL numbers F13 and up in a separate block, so they do not belong to this run and end as
    // Unknown.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    // The keypad has the same order as the digit row, 1 to 9 and then 0, which is why both zeros
    // are handled in the switch.
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Numpad1) + (code - SDL_SCANCODE_KP_1));
    switch (code) {
    case SDL_SCANCODE_0:
        return KeyCode::Digit0;
    case SDL_SCANCODE_KP_0:
        return KeyCode::Numpad0;
    case SDL_SCANCODE_ESCAPE:
        return KeyCode::Escape;
    // The main Enter key and the keypad's stay separate codes, so a binding meant for both must
    // name both.
    case SDL_SCANCODE_RETURN:
        return KeyCode::Enter;
    case SDL_SCANCODE_SPACE:
        return KeyCode::Space;
    case SDL_SCANCODE_TAB:
        return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE:
        return KeyCode::Delete;
    case SDL_SCANCODE_INSERT:
        return KeyCode::Insert;
    case SDL_SCANCODE_HOME:
        return KeyCode::Home;
    case SDL_SCANCODE_END:
        return KeyCode::End;
    case SDL_SCANCODE_PAGEUP:
        return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return KeyCode::PageDown;
    case SDL_SCANCODE_LEFT:
        return KeyCode::ArrowLeft;
    case SDL_SCANCODE_RIGHT:
        return KeyCode::ArrowRight;
    case SDL_SCANCODE_UP:
        return KeyCode::ArrowUp;
    case SDL_SCANCODE_DOWN:
        return KeyCode::ArrowDown;
    // Left and right modifiers are told apart as well; a test for Shift in general has to check
    // the two codes.
    case SDL_SCANCODE_LSHIFT:
        return KeyCode::ShiftLeft;
    case SDL_SCANCODE_RSHIFT:
        return KeyCode::ShiftRight;
    case SDL_SCANCODE_LCTRL:
        return KeyCode::ControlLeft;
    case SDL_SCANCODE_RCTRL:
        return KeyCode::ControlRight;
    case SDL_SCANCODE_LALT:
        return KeyCode::AltLeft;
    case SDL_SCANCODE_RALT:
        return KeyCode::AltRight;
    case SDL_SCANCODE_LGUI:
        return KeyCode::SuperLeft;
    case SDL_SCANCODE_RGUI:
        return KeyCode::SuperRight;
    case SDL_SCANCODE_MINUS:
        return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS:
        return KeyCode::Equal;
    case SDL_SCANCODE_LEFTBRACKET:
        return KeyCode::BracketLeft;
    case SDL_SCANCODE_RIGHTBRACKET:
        return KeyCode::BracketRight;
    case SDL_SCANCODE_BACKSLASH:
        return KeyCode::Backslash;
    case SDL_SCANCODE_SEMICOLON:
        return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return KeyCode::Quote;
    case SDL_SCANCODE_GRAVE:
        return KeyCode::Backquote;
    case SDL_SCANCODE_COMMA:
        return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD:
        return KeyCode::Period;
    case SDL_SCANCODE_SLASH:
        return KeyCode::Slash;
    case SDL_SCANCODE_CAPSLOCK:
        return KeyCode::CapsLock;
    case SDL_SCANCODE_PRINTSCREEN:
        return KeyCode::PrintScreen;
    case SDL_SCANCODE_PAUSE:
        return KeyCode::Pause;
    case SDL_SCANCODE_KP_PLUS:
        return KeyCode::NumpadAdd;
    case SDL_SCANCODE_KP_MINUS:
        return KeyCode::NumpadSubtract;
    case SDL_SCANCODE_KP_MULTIPLY:
        return KeyCode::NumpadMultiply;
    case SDL_SCANCODE_KP_DIVIDE:
        return KeyCode::NumpadDivide;
    case SDL_SCANCODE_KP_ENTER:
        return KeyCode::NumpadEnter;
    case SDL_SCANCODE_KP_PERIOD:
        return KeyCode::NumpadDecimal;
    // Unmapped keys are still reported by Window::poll_events, all under this one code, so two
    // different ones cannot be distinguished.
    default:
        return KeyCode::Unknown;
    }
}

// SDL numbers the middle button before the right one, so the value cannot simply be cast.
MouseButton mouse_button_from_sdl(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    // SDL's two extra buttons are the side buttons, taken here as back and forward.
    case SDL_BUTTON_X1:
        return MouseButton::Back;
    case SDL_BUTTON_X2:
        return MouseButton::Forward;
    default:
        return MouseButton::Other;
    }
}

} // namespace eng
