/*
 * Answers read-only questions about loaded game data: finding records by id, wave sizes and
 * health, the abilities a battle starts with, codex costs and challenge offers. Lookups by id go
 * through one linear search, and everything about challenges goes through challenge_tuning, which
 * supplies defaults. Nothing here changes the config.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ew/core/arith.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew::sim {

namespace {

// With duplicate ids the first record wins.
template <typename Record>
std::optional<std::uint64_t> index_of(const std::vector<Record>& list, std::string_view id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return i;
    return std::nullopt;
}

// Begins with a space because it is appended to a finished sentence; zero or negative gold adds
// nothing.
std::string gold_suffix(std::int32_t gold) {
    if (gold < 1)
        return {};
    return " +" + std::to_string(gold) + " starting gold.";
}

} // namespace

// The pointer leads into the config's own list, so it must not outlive the config or a change to
// that list.
const TowerConfig* GameConfig::tower(std::string_view id) const {
    auto i = tower_index(id);
    return i ? &towers[*i] : nullptr;
}

const EnemyConfig* GameConfig::enemy(std::string_view id) const {
    auto i = enemy_index(id);
    return i ? &enemies[*i] : nullptr;
}

std::optional<std::uint64_t> GameConfig::tower_index(std::string_view id) const {
    return index_of(towers, id);
}

std::optional<std::uint64_t> GameConfig::enemy_index(std::string_view id) const {
    return index_of(enemies, id);
}

// Scales the group by the level's factor for that enemy, if it has one. Halves round away from
// zero, so 5 at 0.5 gives 3, and a result of 0 becomes 1 so that the group does not vanish.
std::uint64_t LevelConfig::group_count(const WaveEnemyGroup& group) const {
    auto entry = mix.find(group.enemy_id);
    if (entry == mix.end())
        return group.count;
    float x = std::round(static_cast<float>(group.count) * entry->second);
    std::uint64_t n = ew::trunc_sat<std::uint64_t>(x);
    return n == 0 ? 1 : n;
}

// Rises in a straight line from 1 - r at the first wave to 1 + r at the last. With r = 0.2 and 11
// waves, wave 0 gets 0.8, wave 5 gets 1.0 and wave 10 gets 1.2; later indices stay at 1.2.
float LevelConfig::wave_hp_mult(std::uint64_t wave) const {
    float r = std::clamp(hp_ramp.value_or(0.0f), 0.0f, 0.9f);
    // Kept at 1 or more so that a level with one wave or none does not divide by zero.
    std::uint64_t d = waves.size() > 1 ? waves.size() - 1 : 1;
    float t = std::min(static_cast<float>(wave) / static_cast<float>(d), 1.0f);
    return 1.0f + r * (2.0f * t - 1.0f);
}

// Takes unlocked abilities named in the loadout first, then fills free slots with other unlocked
// ones. With 0 to 3 unlocked, 3 in the loadout and two slots, it picks 3, then 0, and returns 0,
// 3.
std::vector<std::uint64_t> GameConfig::battle_abilities(std::uint64_t level,
                                                        const std::vector<std::string>& loadout,
                                                        std::uint64_t slots) const {
    std::vector<std::uint64_t> unlocked;
    for (std::size_t i = 0; i < abilities.size(); ++i)
        if (abilities[i].unlock_level <= level)
            unlocked.push_back(i);

    std::vector<std::uint64_t> chosen;
    for (std::uint64_t i : unlocked) {
        if (chosen.size() >= slots)
            break;
        if (std::find(loadout.begin(), loadout.end(), abilities[i].id) != loadout.end())
            chosen.push_back(i);
    }
    for (std::uint64_t i : unlocked) {
        if (chosen.size() >= slots)
            break;
        if (std::find(chosen.begin(), chosen.end(), i) == chosen.end())
            chosen.push_back(i);
    }
    // The filling pass can append lower indices after higher ones, so config order is restored
    // here.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// Cuts owned ranks down just as sum_codex_bonuses does, so cost and bonus cover the same ranks.
std::uint32_t GameConfig::codex_spent(const std::vector<std::uint8_t>& owned) const {
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < codex.size() && i < owned.size(); ++i) {
        std::size_t n = std::min<std::size_t>(owned[i], codex[i].ranks.size());
        for (std::size_t r = 0; r < n; ++r)
            total += codex[i].ranks[r].cost; // wraps on overflow, as unsigned arithmetic does
    }
    return total;
}

// A level index out of range gets the defaults too, so callers need no check of their own.
ChallengeTuning GameConfig::challenge_tuning(std::uint64_t level) const {
    if (level < levels.size() && levels[level].challenges)
        return *levels[level].challenges;
    return ChallengeTuning{};
}

std::vector<ChallengeKind> GameConfig::level_challenges(std::uint64_t level) const {
    ChallengeTuning tuning = challenge_tuning(level);
    std::vector<ChallengeKind> offered;
    if (!tuning.no_iron_will)
        offered.push_back(ChallengeKind::IronWill);
    if (!tuning.no_heroic)
        offered.push_back(ChallengeKind::Heroic);
    if (!tuning.no_old_guard)
        offered.push_back(ChallengeKind::OldGuard);
    return offered;
}

std::string challenge_description(ChallengeKind kind, const GameConfig& config, std::uint64_t level) {
    ChallengeTuning tuning = config.challenge_tuning(level);
    switch (kind) {
    case ChallengeKind::IronWill:
        return "A single life: one enemy through the gate and the keep falls." +
               gold_suffix(tuning.iron_will_gold);
    case ChallengeKind::Heroic: {
        // A factor of 1.25 becomes 25; printing without decimals rounds off float error.
        float percent = (tuning.heroic_hp - 1.0f) * 100.0f;
        char number[64];
        std::snprintf(number, sizeof number, "%.0f", static_cast<double>(percent));
        return std::string("Enemies have ") + number + "% more health and march 10% faster.";
    }
    // The tower names are written out here and must follow old_guard_towers.
    default:
        return "Only the Arbalest, Catapult and Frost Obelisk. No abilities." +
               gold_suffix(tuning.old_guard_gold);
    }
}

} // namespace ew::sim
