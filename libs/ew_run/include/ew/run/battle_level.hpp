#pragma once
// The battlefield and waves of one road-map battle, generated from a campaign level.

#include <cstdint>
#include <optional>

#include "ew/run/map_node.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew::run {

// The level of a battle node. Pure: the same inputs always give the same level, so the node
// preview and the battle agree. `depth` is how far into the run the node lies (floor / 7, held to
// 0..1). None when the configuration has no level to base it on.
std::optional<sim::LevelConfig> generate_battle_level(const sim::GameConfig& config, NodeKind kind,
                                                      float depth, std::uint64_t floor, std::uint64_t seed);

} // namespace ew::run
