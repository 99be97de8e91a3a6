#pragma once
// Starting a battle, or starting it again: the one place where the battle is replaced during
// play. The caller asks for the game state it wants afterwards.

#include <cstdint>
#include <memory>
#include <utility>

#include "ew/sim/config/difficulty_config.hpp"
#include "ew/sim/config/game_config.hpp"
#include "state/battle_resources.hpp"

namespace eng {
class World;
}

namespace ew {

// The configuration battles are built from.
const std::shared_ptr<const sim::GameConfig>& active_config(const eng::World& world);

// A level index held to the configuration's last level.
std::uint64_t clamped_level(std::uint64_t level, std::uint64_t level_count);

// The difficulty a battle is played on: normal in a Gauntlet battle and for every challenge.
sim::Difficulty battle_difficulty(const LevelState& state);

// The lives a Gauntlet battle starts with: the run's maximum (at least 1), and its lives held
// to 1..that maximum. A damaged save may hold any numbers here.
GauntletLives carried_lives(const GauntletLives& run);

// Clears what the previous battle left on the board, builds the level's battle afresh from the
// active configuration (with the owned Codex ranks, except in a Gauntlet battle, and the
// challenge), rebuilds the board and leaves nothing selected and the clock running. The game
// speed, an armed sale and an armed ability carry over.
void start_level(eng::World& world, std::uint64_t level);

} // namespace ew
