#pragma once
// The game speed the player chose: 1, 2 or 4 times. It is the relative speed of the engine's
// virtual clock, which the fixed battle steps follow, so the battle itself never sees it.

namespace eng {
struct VirtualTime;
}

namespace ew {

struct GameSpeed {
    float value = 1.0f;
};

// The speed after the next press of the speed button: 1 -> 2 -> 4 -> 1 (anything else -> 1).
float next_game_speed(float current);

// Steps the game speed and sets the virtual clock to it at once.
void cycle_speed(GameSpeed& speed, eng::VirtualTime& clock);

} // namespace ew
