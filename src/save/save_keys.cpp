/*
 * Builds and takes apart the text keys under which per-level records are stored. Level and word
 * are joined by a colon, so level 3 on normal becomes "3:normal", and key_level gets the number
 * back without looking at the word.
 */
#include "save/save_keys.hpp"

#include <limits>

namespace ew {

std::string_view difficulty_word(sim::Difficulty difficulty) {
    switch (difficulty) {
    case 0:
        return "easy";
    case 1:
        return "normal";
    default:
        return "hard";
    }
}

std::optional<sim::Difficulty> difficulty_from_word(std::string_view word) {
    // Stops at 3 because every higher value also yields "hard".
    for (sim::Difficulty d = 0; d < 3; ++d) {
        if (word == difficulty_word(d))
            return d;
    }
    return std::nullopt;
}

std::string_view challenge_word(sim::ChallengeKind kind) {
    switch (kind) {
    case sim::ChallengeKind::IronWill:
        return "iron_will";
    case sim::ChallengeKind::Heroic:
        return "heroic";
    case sim::ChallengeKind::OldGuard:
        return "old_guard";
    case sim::ChallengeKind::None:
        break;
    }
    return "";
}

std::string stars_key(std::uint64_t level, sim::Difficulty difficulty) {
    std::string key = std::to_string(level);
    key += ':';
    key += difficulty_word(difficulty);
    return key;
}

std::string challenge_key(std::uint64_t level, sim::ChallengeKind kind) {
    std::string key = std::to_string(level);
    key += ':';
    key += challenge_word(kind);
    return key;
}

std::optional<std::uint64_t> key_level(std::string_view key) {
    const std::size_t colon = key.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view digits = key.substr(0, colon);
    // One leading plus is dropped, so "+7:hard" gives 7, while "++7:hard" fails at the second plus
    // and "+:hard" has no digits left.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty())
        return std::nullopt;
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since unsigned overflow would wrap silently. With
        // 1844674407370955161 read so far, a final 5 reaches the 64-bit maximum exactly and a
        // final 6 is refused.
        if (value > (max - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace ew
