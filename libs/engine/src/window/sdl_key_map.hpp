#pragma once
// Translation of SDL's physical scancodes and buttons to the engine's names.

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_scancode.h>

#include "eng/input/key_code.hpp"
#include "eng/input/mouse.hpp"

namespace eng {

KeyCode key_from_scancode(SDL_Scancode code);
MouseButton mouse_button_from_sdl(Uint8 button);

} // namespace eng
