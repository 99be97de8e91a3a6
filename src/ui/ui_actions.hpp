#pragma once
// The one place where a button's or a key's action becomes a change of the menus, the
// settings, the save or the game state, and the systems that feed it.

#include <cstdint>
#include <string>
#include <vector>

#include "ew/sim/config/game_config.hpp"
#include "ew/sim/sim/battle_types.hpp"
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

// The seven actions that act on the battle itself (start the wave, choose a card, upgrade,
// branch, use an ability, sell, retarget): the autopilot keeps them for itself.
bool is_battle_action(const UiAction& action);
// The targeting after `mode`: first, nearest, strongest, then first again.
sim::TargetMode next_target_mode(sim::TargetMode mode);
// Meteor, barricade and time rift wait for a point on the board; the others act at once.
bool needs_target_point(const sim::AbilityEffect& effect);

// Carries out one action at once: a menu or settings change, a save change, a game-state
// request, a level start or a command to the battle. An action whose conditions do not hold,
// and a command the battle refuses, change nothing and make no sound. The Codex, the field
// guide and the Gauntlet read their own buttons, so their actions do nothing here.
void apply_ui_action(eng::World& world, const UiAction& action);

// Every themed button pressed this frame (and not disabled) clicks once and applies its action,
// in query order.
void button_actions(eng::World& world);

} // namespace ew
