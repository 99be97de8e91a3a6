#pragma once
// The words and keys the save file uses for difficulties, challenges and per-level records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ew/sim/config/difficulty_config.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew {

// "easy", "normal", "hard"; a value past hard reads as hard.
std::string_view difficulty_word(sim::Difficulty difficulty);
// The difficulty a word names, matched exactly (lower case); none for any other text.
std::optional<sim::Difficulty> difficulty_from_word(std::string_view word);

// "iron_will", "heroic", "old_guard"; None has no word (empty).
std::string_view challenge_word(sim::ChallengeKind kind);

// "<level>:<difficulty word>", the key of a level's stars.
std::string stars_key(std::uint64_t level, sim::Difficulty difficulty);
// "<level>:<challenge word>", the entry of a won challenge.
std::string challenge_key(std::uint64_t level, sim::ChallengeKind kind);

// The level number in front of the first colon of a key: an optional '+' and decimal digits that
// fit in 64 bits. None when the key has no colon or the part before it is no such number.
std::optional<std::uint64_t> key_level(std::string_view key);

// level + 2, the count of levels that opens the one after `level`; saturates at the top of the range.
constexpr std::uint64_t levels_through_next(std::uint64_t level) {
    return level > UINT64_MAX - 2 ? UINT64_MAX : level + 2;
}

} // namespace ew
