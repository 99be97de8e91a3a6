#pragma once
// The panel that sums a run up beside the road map: the floor (and a daily run's date), lives,
// renown, and the towers, powers and relics gathered so far.

#include <cstdint>
#include <string>
#include <vector>

#include "eng/ecs/entity.hpp"
#include "ew/run/run_state.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ui/theme.hpp"

namespace ew {

// "Floor {} / 8", or "Daily · {date}  ·  Floor {} / 8" for a daily run; floor 1 before the first node.
std::string run_heading(const run::RunState& run);

// One entry of the tower or power list: its icon, tint and label.
struct ArsenalEntry {
    std::string icon;
    eng::ui::Color tint;
    std::string label;
    friend bool operator==(const ArsenalEntry&, const ArsenalEntry&) = default;
};
// The run's towers that the configuration knows, each labelled with its trimmed name and, when
// it holds boons, "+n".
std::vector<ArsenalEntry> tower_entries(const run::RunState& run, const sim::GameConfig& config);
// The run's powers that the configuration knows, labelled with their trimmed names.
std::vector<ArsenalEntry> power_entries(const run::RunState& run, const sim::GameConfig& config);

void fill_run_status_panel(eng::World& world, eng::Entity panel, const run::RunState& run,
                           const UiAssets& assets, const sim::GameConfig& config);
// The themed frame, 330 wide, filled by `fill_run_status_panel`.
void build_run_status_panel(eng::World& world, eng::Entity parent, const run::RunState& run,
                            const sim::GameConfig& config, const UiAssets& assets);

} // namespace ew
