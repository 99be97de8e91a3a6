#pragma once
// The level intro: once a new level has finished loading in play, the camera flies down the
// enemies' main path towards the keep under a two-line title card, then settles into the board
// framing; a level already seen, or one whose battle is under way, is framed at once.

namespace eng {
class World;
}

namespace ew {

// Raises both requests of Cinematics whenever a level's ground is newly in place.
void arm_cinematics(eng::World& world);

// The intro decision and the running intro's frame; only in Gameplay with one board camera.
void run_level_intro(eng::World& world);

} // namespace ew
