/*
 * Steps the game speed through 1, 2, 4 and back to 1, and sets the clock to match.
 */
#include "state/game_speed.hpp"

#include "eng/time/time.hpp"

namespace ew {

float next_game_speed(float current) {
    if (current == 1.0f)
        return 2.0f;
    if (current == 2.0f)
        return 4.0f;
    // Reached from 4 and from values outside the cycle alike.
    return 1.0f;
}

void cycle_speed(GameSpeed& speed, eng::VirtualTime& clock) {
    speed.value = next_game_speed(speed.value);
    clock.set_relative_speed(static_cast<double>(speed.value));
}

} // namespace ew
