#pragma once
// What a won battle leaves in the save: stars by lives kept, the next level, won challenges and
// achievements.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ew/sim/config/difficulty_config.hpp"
#include "ew/sim/config/game_config.hpp"
#include "save/save_data.hpp"

namespace ew {

// Every achievement the game knows, in the order they are listed to the player.
inline constexpr std::array<std::string_view, 11> achievement_ids = {
    "first_victory", "act_one",   "act_two", "demon_king", "withered_crown", "flawless",
    "hard_won",      "iron_will", "heroic",  "old_guard",  "all_stars",
};

// 3 stars with no life lost, 2 with at least half the lives left, else 1.
std::uint8_t stars_for_lives(std::int32_t lives_left, std::int32_t max_lives);

// The achievements one recorded victory earns, in this order: "first_victory"; the act of level
// 3, 7 or 11, or else "withered_crown" on the last level; "flawless"; "hard_won" on hard without
// a challenge, else the challenge's own.
std::vector<std::string_view> victory_achievements(std::uint64_t level, std::uint64_t level_count,
                                                   sim::Difficulty difficulty, sim::ChallengeKind challenge,
                                                   bool flawless);

// The challenge (3 for none) and stars of the last won battle, shown by the result screen.
struct LastVictory {
    std::uint8_t challenge = 3;
    std::uint8_t stars = 0;
    friend bool operator==(const LastVictory&, const LastVictory&) = default;
};

// A battle just won, as the game knows it on entering victory.
struct WonBattle {
    std::uint64_t level = 0;
    std::uint64_t level_count = 0;
    sim::Difficulty difficulty = 1;
    sim::ChallengeKind challenge = sim::ChallengeKind::None;
    std::int32_t lives = 0;
    std::int32_t max_lives = 0;
    bool gauntlet_battle = false;
    bool god_mode = false;
    bool autopilot = false;
};

struct VictoryOutcome {
    LastVictory last;
    bool recorded = false; // the save was changed (and must be marked so)
};

// Records a won battle: stars and unlocks without a challenge, the challenge entry with one, and
// the achievements. God mode, the autopilot and Gauntlet battles record nothing; the last-victory
// record is produced either way.
VictoryOutcome record_won_battle(SaveData& save, const WonBattle& battle);

// Adds "all_stars" once every level of the configuration has 3 stars at some difficulty.
// Returns whether it was added now.
bool award_all_stars(SaveData& save, std::uint64_t level_count);

} // namespace ew
