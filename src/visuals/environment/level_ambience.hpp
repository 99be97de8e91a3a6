#pragma once
// Makes each battlefield feel alive around its special spots: shrine rune circles, bog and ice
// patches, graves that enemies rise from, flood water rising and draining cell by cell, and
// erupting lava cells; then the weather and the theme's ambience around the camera's focus.
// Pure decoration: nothing here feeds back into the battle.

#include <cstdint>
#include <vector>

#include "visuals/environment/level_fx.hpp"

namespace eng {
class World;
}

namespace ew {

namespace sim {
struct LevelConfig;
struct Cell;
} // namespace sim

// The flood's cells at `flood_level`: the first flood modifier's list at that stage, the last
// list beyond it, none without a flood modifier or lists.
std::vector<sim::Cell> flood_cells(const sim::LevelConfig& level, std::uint64_t flood_level);

// A tile's height after `rise` (0 to 1): from 0.07 to 0.37 along a smoothstep.
float flood_tile_height(float rise);

// An eruption cell's glow from its remaining seconds: full from 8 s on.
float eruption_intensity(float time_left);

void update_level_ambience(eng::World& world);

} // namespace ew
