// The progress queries and updates of SaveData.
#include <algorithm>
#include <limits>

#include "save/save_data.hpp"
#include "save/save_keys.hpp"

namespace ew {

std::uint8_t SaveData::level_stars(std::uint64_t level, sim::Difficulty difficulty) const {
    auto it = stars.find(stars_key(level, difficulty));
    // A missing entry reads as 0 stars; find is used so that asking never adds one.
    return it == stars.end() ? 0 : it->second;
}

bool SaveData::level_beaten(std::uint64_t level) const {
    for (sim::Difficulty d = 0; d < 3; ++d) {
        if (level_stars(level, d) > 0)
            return true;
    }
    return false;
}

bool SaveData::challenge_won(std::uint64_t level, sim::ChallengeKind kind) const {
    return challenges.count(challenge_key(level, kind)) > 0;
}

std::uint8_t SaveData::best_level_stars(std::uint64_t level) const {
    return std::max({level_stars(level, 0), level_stars(level, 1), level_stars(level, 2)});
}

void SaveData::record_victory(std::uint64_t level, sim::Difficulty difficulty, std::uint8_t won_stars,
                              std::uint64_t level_count) {
    // Indexing creates a missing entry at 0, so the first win and a replay take the same path, and
    // a poorer replay keeps the better stars.
    std::uint8_t& stored = stars[stars_key(level, difficulty)];
    stored = std::max(stored, won_stars);
    // level + 2 without wrapping past the top of the range.
    const std::uint64_t next = level > std::numeric_limits<std::uint64_t>::max() - 2
                                   ? std::numeric_limits<std::uint64_t>::max()
                                   : level + 2;
    // unlocked_levels is a count, hence level + 2: winning level 3 of 12 gives 5, which opens
    // levels 0 to 4. Winning level 11 gives 13, cut to 12. The outer max keeps a replay of an
    // early level from closing later ones.
    unlocked_levels = std::max(unlocked_levels, std::min(next, level_count));
}

std::uint32_t SaveData::codex_stars_earned(const sim::GameConfig& config) const {
    // Each won challenge is worth one star. The sum runs in 64 bits and is capped before it is
    // narrowed.
    std::uint64_t earned = challenges.size();
    for (std::uint64_t level = 0; level < config.levels.size(); ++level)
        earned += best_level_stars(level);
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(earned, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t SaveData::codex_stars_available(const sim::GameConfig& config) const {
    const std::uint32_t earned = codex_stars_earned(config);
    const std::uint32_t spent = config.codex_spent(codex);
    // The subtraction is unsigned, so spending above the earned stars must give 0 rather than wrap
    // to a huge number.
    return spent >= earned ? 0 : earned - spent;
}

} // namespace ew
