#pragma once
// The configuration, the battle and the values mirrored from it for the screens.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ew/sim/config/difficulty_config.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ew/sim/sim/sim.hpp"

namespace ew {

// The configuration battles are built from, shared read-only (battles hold their own tuned
// copies): the one read from config.json, except while a Gauntlet battle's generated
// configuration is installed in its place.
struct ConfigResource {
    std::shared_ptr<const sim::GameConfig> config;
};

// The configuration as read from config.json, never replaced. Whether the battles' one is this
// one is told by the shared block, never by comparing contents.
struct BaseConfig {
    std::shared_ptr<const sim::GameConfig> config;
};

// The battle being played or shown behind the menus; replaced as a whole when a level starts.
using SimResource = sim::Sim;

// The battle's counters, copied from the battle every frame.
struct BattleCounters {
    std::int32_t lives = 0;
    std::int32_t max_lives = 0;
    std::int32_t gold = 0;
    std::int32_t score = 0;
    friend bool operator==(const BattleCounters&, const BattleCounters&) = default;
};

// The battle's wave progress, copied from the battle every frame.
struct WaveStatus {
    std::optional<float> next_wave_in; // seconds until the next wave starts by itself
    std::uint64_t wave = 0;            // current wave index, meaningful once wave_started
    std::uint64_t active_spawns = 0;   // started waves still spawning
    std::uint64_t wave_count = 0;      // waves of the current level
    bool wave_started = false;
    friend bool operator==(const WaveStatus&, const WaveStatus&) = default;
};

// The lives a Gauntlet battle carries over from its run.
struct GauntletLives {
    std::int32_t lives = 0;
    std::int32_t max_lives = 1;
    friend bool operator==(const GauntletLives&, const GauntletLives&) = default;
};

// The level being played.
struct LevelState {
    std::vector<std::uint8_t> codex; // Codex ranks owned, per branch: a copy of the save's
    std::uint64_t level = 0;
    std::optional<GauntletLives> gauntlet; // present during a Gauntlet battle
    sim::Difficulty difficulty = 1;        // of campaign levels played without a challenge
    sim::ChallengeKind challenge = sim::ChallengeKind::None;
    friend bool operator==(const LevelState&, const LevelState&) = default;
};

} // namespace ew
