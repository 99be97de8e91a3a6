#pragma once
// The whole game data of config.json.

#include <vector>

#include "ew/sim/config/ability_config.hpp"
#include "ew/sim/config/codex_config.hpp"
#include "ew/sim/config/difficulty_config.hpp"
#include "ew/sim/config/enemy_config.hpp"
#include "ew/sim/config/level_config.hpp"
#include "ew/sim/config/tower_config.hpp"

namespace ew::sim {

struct PlayerConfig {
    float sell_refund_ratio = 0.0f; // share of the invested gold a sale returns
    friend bool operator==(const PlayerConfig&, const PlayerConfig&) = default;
};

struct GameConfig {
    PlayerConfig player;
    DifficultiesConfig difficulties;
    std::vector<TowerConfig> towers;
    std::vector<EnemyConfig> enemies;
    std::vector<AbilityConfig> abilities;
    std::vector<LevelConfig> levels; // addressed by index
    std::vector<CodexBranch> codex;
    std::vector<SynergyConfig> synergies;
    friend bool operator==(const GameConfig&, const GameConfig&) = default;
};

} // namespace ew::sim
