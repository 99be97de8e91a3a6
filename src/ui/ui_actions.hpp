#pragma once
// The one place where a button's or a key's action becomes a change of the menus, the
// settings, the save or the game state, and the systems that feed it.

#include <cstdint>
#include <string>
#include <vector>

#include "ew/sim/config/game_config.hpp"
#include "save/save_data.hpp"
#include "ui/ui_action.hpp"

namespace eng {
class World;
}

namespace ew {

// A volume step: 4 v rounded half away from zero, plus one, over four; past 1 it wraps to 0.
float next_volume(float v);
// The render scale after `current`: automatic (0), 1.0, 0.85, 0.7, 0.5, then automatic again;
// a value that is none of them steps to 1.0.
float next_render_scale(float current);
// Takes the ability out of the loadout, or puts it at the end, first making room when three
// are chosen (dropping the first one that is locked or unknown, else the first).
void toggle_loadout(std::vector<std::string>& loadout, const std::string& ability,
                    const sim::GameConfig& config, std::uint64_t unlocked_levels);

// Applies one action to the world's resources and state. Battle commands, the Codex, the field
// guide and the Gauntlet are handled elsewhere and do nothing here.
void perform_ui_action(eng::World& world, const UiAction& action);

// Every themed button pressed this frame (and not disabled) performs its action.
void button_actions(eng::World& world);
// Escape steps back: out of the settings, into or out of the pause menu, back to the main menu.
void key_actions(eng::World& world);

} // namespace ew
