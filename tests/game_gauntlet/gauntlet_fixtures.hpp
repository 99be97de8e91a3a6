#pragma once
// Runs on the shipped configuration, brought to the states the screens show.

#include <cstdint>
#include <memory>
#include <optional>

#include "ew/run/run_state.hpp"
#include "ew/sim/config/game_config.hpp"

namespace gauntlet_test {

// config.json as shipped, read once.
const std::shared_ptr<const ew::sim::GameConfig>& shipped_config();

// A fresh run of the seed, waiting on the road map.
ew::run::RunState fresh_run(std::uint64_t seed = 7, std::optional<std::uint32_t> daily = std::nullopt);

// The first floor-0 node of the kind, if the run's map has one.
std::optional<std::uint64_t> first_floor_node(const ew::run::RunState& run, ew::run::NodeKind kind);

// A run three floors up: floors 0 to 2 chosen along the roads (battles won, renown gathered),
// waiting on the road map with a battle node of floor 3 chosen.
ew::run::RunState run_mid_map(std::uint64_t seed = 7);

} // namespace gauntlet_test
