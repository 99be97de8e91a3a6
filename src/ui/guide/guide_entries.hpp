#pragma once
// The field guide's entry list: the enemy types of a level (those in its waves in order of first
// appearance, then those they release), each with its waves, its releasers and whether it is new.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ew/sim/config/game_config.hpp"

namespace ew {

struct GuideEntry {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> appearances; // (1-based wave, count), ascending
    std::vector<std::uint64_t> released_by; // every enemy type that releases this one, ascending
    std::uint64_t enemy = 0;                // index into the configuration's enemies
    bool is_new = false;                    // in no earlier level
};

// The level's wave enemies by first appearance, then the types they release (and those release),
// each once; ids no enemy has are skipped.
std::vector<std::uint64_t> collect_level_enemies(const sim::GameConfig& config, std::uint64_t level);
// Every enemy type whose death spawn or brood names `id`, in configuration order.
std::vector<std::uint64_t> collect_releasers(const sim::GameConfig& config, const std::string& id);
GuideEntry build_guide_entry(const sim::GameConfig& config, std::uint64_t level, std::uint64_t enemy,
                             const std::vector<std::uint64_t>& earlier);
// `level` must be a valid level index.
std::vector<GuideEntry> build_guide_entries(const sim::GameConfig& config, std::uint64_t level);

// "1, 2, 5": an entry's wave numbers.
std::string collect_wave_numbers(const GuideEntry& entry);
// "Rat King, Brood Mother": the names of an entry's releasers.
std::string collect_enemy_names(const sim::GameConfig& config, const std::vector<std::uint64_t>& enemies);

} // namespace ew
