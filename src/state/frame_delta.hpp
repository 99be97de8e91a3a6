#pragma once
// The seconds this frame advanced the game clock: the virtual clock, so it follows the game
// speed and the hit-stops and is 0 while paused.

namespace eng {
class World;
}

namespace ew {

// 0 when the world has no clock.
float frame_delta(const eng::World& world);

// The seconds the game clock has run in all; 0 when the world has no clock.
float frame_elapsed(const eng::World& world);

} // namespace ew
