/*
 * Derives the build bar's content from the tower configuration: the list made by
 * collect_unlocked_tower_ids fixes each card's number in build_hotkey_label, while prices are
 * looked up separately.
 */
#include "ui/hud/build_bar_rules.hpp"

#include <algorithm>

namespace ew {

std::vector<std::string> collect_unlocked_tower_ids(const std::vector<sim::TowerConfig>& towers,
                                                    std::uint64_t level) {
    std::vector<std::string> out;
    for (const sim::TowerConfig& t : towers)
        if (t.unlock_level <= level)
            out.push_back(t.id);
    return out;
}

std::string build_hotkey_label(const std::vector<std::string>& unlocked, std::string_view id) {
    const auto it = std::find(unlocked.begin(), unlocked.end(), id);
    // The iterator distance is zero-based, so the third id in the list gets "3".
    return it == unlocked.end() ? "" : std::to_string(it - unlocked.begin() + 1);
}

std::int32_t build_price(const sim::GameConfig& config, std::string_view id) {
    const sim::TowerConfig* t = config.tower(id);
    return t != nullptr ? t->cost : 0;
}

} // namespace ew
