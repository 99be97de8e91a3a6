#pragma once
// The synergy words the player reads: the placement hint's lines for a tower about to be built,
// and the tower panel's lines of what the selected tower receives and gives.

#include <set>
#include <string>
#include <vector>

#include "ew/sim/config/game_config.hpp"
#include "ew/sim/sim/sim.hpp"

namespace ew {

// One line per synergy among the matches, in match order, each synergy once: "+ {name}" when
// discovered, else "+ Unknown synergy".
std::vector<std::string> synergy_hint_lines(const std::vector<sim::SynergyMatch>& matches,
                                            const sim::GameConfig& config,
                                            const std::set<std::string>& discovered);

// The selected tower's lines: first "{name} (from {partner type}): {description}" for each link
// it holds (the partner name empty once that tower is gone), then "Gives {name} to {type}" for
// each placed tower whose links name it as partner.
std::vector<std::string> synergy_panel_lines(const sim::Sim& battle, const sim::SimTower& selected);

// The lines joined by line breaks.
std::string joined_lines(const std::vector<std::string>& lines);

} // namespace ew
