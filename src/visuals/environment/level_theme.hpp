#pragma once
// Which level and theme the surroundings show: the level state's index held to the level list
// (the last level beyond it), and "verdant" when there is no level at all.

#include <cstdint>
#include <string>

namespace eng {
class World;
}

namespace ew {

namespace sim {
struct GameConfig;
struct LevelConfig;
} // namespace sim

// The configuration as loaded, or the battle's when there is none.
const sim::GameConfig* environment_config(const eng::World& world);

std::string level_theme(const sim::GameConfig* config, std::uint64_t level);

// The theme of the level the level state names.
std::string current_level_theme(const eng::World& world);

} // namespace ew
