#pragma once
// Once a battle is won or lost the camera swings slowly around the keep while fireworks go up
// over it (victory, for nine seconds) or smoke and fire rise from it (defeat, for as long as the
// defeat screen stays).

#include <cstdint>

#include "visuals/vfx/presets/world_effects.hpp"

namespace eng {
class App;
class World;
} // namespace eng

namespace ew {

enum class FinalePhase : std::uint8_t { Defeat = 0, Victory = 1, Idle = 2 };

struct Finale {
    FinaleClock clock; // seconds since the show started and when the next effect is due
    FinalePhase phase = FinalePhase::Idle;
};

// Idle outside the two outcome states; a new outcome (or a change between the two) restarts the
// clock. A board without a path has no keep, so nothing happens and the phase stays.
void end_of_battle_show(eng::World& world);

// Creates Finale.
void insert_finale(eng::App& app);
// Registers the show before the camera control, so the control draws the swung orbit this frame.
void add_end_of_battle_show(eng::App& app);

} // namespace ew
