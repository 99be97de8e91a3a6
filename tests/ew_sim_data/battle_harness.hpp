#pragma once
// Plays one level headless: the build script's actions are carried out in order as soon as the
// gold allows, the first wave is called once the starting gold is spent, and the battle then
// runs in 1/60 s steps until it is won or lost.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "build_script.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ew/sim/sim/battle_types.hpp"

namespace ew::sim::balance {

struct BattleReport {
    BattleOutcome outcome = BattleOutcome::Running; // Running: the time limit ran out first
    std::int32_t lives = 0;
    std::int32_t max_lives = 0;
    std::uint64_t waves_started = 0;
    float seconds = 0.0f;         // battle time played
    std::size_t actions_done = 0; // script actions carried out
    float tower_damage = 0.0f;    // damage dealt by all towers together
    std::int32_t gold = 0;        // left unspent at the end
    std::vector<std::int32_t> lives_lost_by_wave;
    std::vector<std::string> script_errors; // actions the battle refused for another reason than gold
};

// Battle seconds after which a level that is still running counts as stuck.
inline constexpr float battle_time_limit = 3600.0f;

BattleReport play_level(std::shared_ptr<const GameConfig> config, std::uint64_t level, Difficulty difficulty,
                        const std::vector<ScriptAction>& script);

} // namespace ew::sim::balance
