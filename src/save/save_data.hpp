#pragma once
// Everything the game carries from one start to the next: campaign progress, the chosen
// difficulty, the player's settings, Codex purchases, achievements, discovered synergies, the
// tutorial flag and the Gauntlet's state. Default-constructed, it is the fresh save.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ew/run/run_state.hpp"
#include "ew/sim/config/difficulty_config.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew {

struct GameSettings {
    bool show_fps = false;
    bool disable_bullet_lights = false; // projectiles carry no point lights
    float music_volume = 0.75f;         // volume factors
    float sfx_volume = 0.8f;
    bool high_graphics = true;
    bool nature_shadows_enabled = true;
    float render_scale = 0.0f; // of the 3-D scene image; not above 0 means automatic
    bool fullscreen = false;
    bool color_blind = false;
    std::vector<std::string> loadout = {"meteor", "blizzard", "barricade"}; // ability ids, in order

    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// The last daily run ended: the day it was started (whole days since 1970-01-01 UTC) and its score.
using DailyResult = std::pair<std::uint32_t, std::uint32_t>;

struct SaveData {
    std::uint64_t unlocked_levels = 1; // campaign levels open for play, from level 0
    // Best stars (1 to 3) per "<level>:<difficulty word>".
    std::map<std::string, std::uint8_t> stars;
    sim::Difficulty difficulty = 1; // of campaign battles
    GameSettings settings;
    std::uint32_t campaign = 2;       // layout version the stars and unlocks refer to
    std::vector<std::uint8_t> codex;  // ranks owned per Codex branch, in configuration order
    std::set<std::string> challenges; // "<level>:<challenge word>" of won challenges
    bool tutorial_done = false;
    std::set<std::string> achievements;
    std::set<std::string> discovered_synergies;
    std::optional<run::RunState> run; // the unfinished Gauntlet run
    std::uint32_t gauntlet_best = 0;  // best score of an ended run
    std::uint32_t gauntlet_runs = 0;  // runs ended
    std::optional<DailyResult> daily;

    // Stars stored for the level at the difficulty, 0 when none.
    std::uint8_t level_stars(std::uint64_t level, sim::Difficulty difficulty) const;
    // The most stars the level has at any difficulty.
    std::uint8_t best_level_stars(std::uint64_t level) const;
    // Whether the level has stars at any difficulty.
    bool level_beaten(std::uint64_t level) const;
    bool challenge_won(std::uint64_t level, sim::ChallengeKind kind) const;
    // Keeps the better stars for the level and difficulty and opens the next level, up to the
    // last of `level_count`. Neither ever goes down.
    void record_victory(std::uint64_t level, sim::Difficulty difficulty, std::uint8_t stars,
                        std::uint64_t level_count);
    // Stars earned: the best of each level of the configuration, plus one per won challenge
    // (held at the 32-bit top).
    std::uint32_t codex_stars_earned(const sim::GameConfig& config) const;
    // Stars earned less those spent in the Codex; 0 when more were spent than earned.
    std::uint32_t codex_stars_available(const sim::GameConfig& config) const;

    friend bool operator==(const SaveData&, const SaveData&) = default;
};

} // namespace ew
