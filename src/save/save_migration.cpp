/*
 * Brings a loaded save up to the current campaign numbering and keeps its unlock count in line
 * with its stars. An old record is renumbered first, so the unlock step that follows for every
 * record already sees new level numbers.
 */
#include "save/save_migration.hpp"

#include <algorithm>
#include <array>

#include "save/save_keys.hpp"

namespace ew {
namespace {

// The current level of each old level.
constexpr std::array<std::uint64_t, 6> old_to_new = {0, 1, 3, 5, 7, 10};

void convert_old_campaign(SaveData& save) {
    std::map<std::string, std::uint8_t> moved;
    for (const auto& [key, value] : save.stars) {
        const std::optional<std::uint64_t> old_level = key_level(key);
        if (!old_level || *old_level >= old_to_new.size())
            continue;
        const std::string_view rest = std::string_view(key).substr(key.find(':'));
        // Key "2:1" becomes "3:1": only the part before the colon changes.
        moved[std::to_string(old_to_new[*old_level]) + std::string(rest)] = value;
    }
    // A separate map is needed because old and new numbers overlap: old 2 becomes 3 while old 3
    // becomes 5.
    save.stars = std::move(moved);
    const std::uint64_t old_unlocked = std::clamp<std::uint64_t>(save.unlocked_levels, 1, old_to_new.size());
    // The count turns into its last open level and back: 3 open means old level 2, now level 3, so
    // 4 are open. A count of 0 is treated as 1.
    save.unlocked_levels = old_to_new[old_unlocked - 1] + 1;
    save.campaign = 2;
}

} // namespace

void migrate_campaign(SaveData& save) {
    if (save.campaign < 2)
        convert_old_campaign(save);
    std::optional<std::uint64_t> highest;
    for (const auto& entry : save.stars) {
        if (const std::optional<std::uint64_t> level = key_level(entry.first))
            highest = std::max(highest.value_or(0), *level);
    }
    // Only ever raises the count, so levels opened without stars stay open.
    if (highest)
        save.unlocked_levels = std::max(save.unlocked_levels, levels_through_next(*highest));
}

} // namespace ew
