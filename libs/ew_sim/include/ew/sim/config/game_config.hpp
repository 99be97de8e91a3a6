#pragma once
// The whole game data of config.json.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// The challenges a level may offer; None plays the level as configured.
enum class ChallengeKind : std::uint8_t {
    IronWill = 0,
    Heroic = 1,
    OldGuard = 2,
    None = 3,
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

    // Lookups by id take the first exact match in list order.
    const TowerConfig* tower(std::string_view id) const;
    const EnemyConfig* enemy(std::string_view id) const;
    std::optional<std::uint64_t> tower_index(std::string_view id) const;
    std::optional<std::uint64_t> enemy_index(std::string_view id) const;

    // The ability indices a battle on this level offers: the loadout's unlocked picks, filled up in
    // configuration order to one per slot, ascending.
    std::vector<std::uint64_t> battle_abilities(std::uint64_t level, const std::vector<std::string>& loadout,
                                                std::uint64_t slots) const;
    // Stars spent on the owned Codex ranks (one count per branch, in branch order).
    std::uint32_t codex_spent(const std::vector<std::uint8_t>& owned) const;
    // The challenges the level offers, ascending; a level past the end offers all three.
    std::vector<ChallengeKind> level_challenges(std::uint64_t level) const;
    // The tuning of a level's challenges, the default one when it gives none or is past the end.
    ChallengeTuning challenge_tuning(std::uint64_t level) const;

    // A tuned copy for a battle: the owned Codex ranks (one count per branch, in branch order)
    // raise towers, abilities, starting gold and lives, then the challenge changes the rules.
    GameConfig with_codex_and_challenge(const std::vector<std::uint8_t>& owned,
                                        ChallengeKind challenge) const;

    friend bool operator==(const GameConfig&, const GameConfig&) = default;
};

// One bonus per Codex branch, in branch order: the sum of the bonuses of its owned ranks.
std::vector<CodexBonus> sum_codex_bonuses(const std::vector<CodexBranch>& codex,
                                          const std::vector<std::uint8_t>& owned);

// The sentence that describes a challenge on a level.
std::string challenge_description(ChallengeKind kind, const GameConfig& config, std::uint64_t level);

} // namespace ew::sim
