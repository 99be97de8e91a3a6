#pragma once
// How the enemy effects join the frame.

namespace eng {
class App;
}

namespace ew {

// Fills in the enemy effect hook and runs enemy_event_effects in SimVisualsSet after the enemy
// event system, so it sees the frame's events once, with the enemies spawned this frame.
void add_enemy_event_effects(eng::App& app);

// The auras run after SimVisualsSet, once the enemies stand where the battle has them.
void add_enemy_aura_effects(eng::App& app);

} // namespace ew
