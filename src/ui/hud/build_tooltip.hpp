#pragma once
// The tooltip over a hovered build card: the tower's name, description and numbers, what it is
// strong and weak against, and its synergies (named once discovered, counted before).

#include <set>
#include <string>
#include <vector>

#include "ew/sim/config/game_config.hpp"

namespace eng {
class World;
}

namespace ew {

std::vector<std::string> tower_strong_against(const sim::TowerConfig& tower);
std::vector<std::string> tower_weak_against(const sim::TowerConfig& tower);
// The tower's synergies after a blank line, or empty when it has none.
std::string tower_synergy_block(const sim::GameConfig& config, const std::string& tower_id,
                                const std::set<std::string>& discovered);
std::string build_tooltip_text(const sim::GameConfig& config, const sim::TowerConfig& tower,
                               const std::set<std::string>& discovered);

// What the tooltip holds between frames: the card it was last built for.
struct BuildTooltipMemo {
    std::optional<std::string> last_hovered;
};

// Shows the tooltip of the hovered (or pressed) card, rebuilt only when the hovered card
// changes; hides it when no card is hovered.
void update_build_tooltip(eng::World& world);

} // namespace ew
