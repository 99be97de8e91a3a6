#pragma once
// Which build cards a level offers, how they are numbered and what they cost.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ew/sim/config/game_config.hpp"

namespace ew {

// The ids of the towers unlocked at the level index, in configuration order.
std::vector<std::string> collect_unlocked_tower_ids(const std::vector<sim::TowerConfig>& towers,
                                                    std::uint64_t level);
// The 1-based place of the id in the unlocked list as the card's hotkey label; empty when the id
// is not unlocked.
std::string build_hotkey_label(const std::vector<std::string>& unlocked, std::string_view id);
// A card's price: its tower's cost, 0 for an id no tower has (such a card is never greyed out).
std::int32_t build_price(const sim::GameConfig& config, std::string_view id);

} // namespace ew
