// The copy of the game data a battle runs on: Codex bonuses first, then the chosen challenge.

#include <algorithm>
#include <array>
#include <limits>

#include "ew/core/arith.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew::sim {

namespace {

// An owned cooldown bonus never brings a cooldown below this share of the configured one.
constexpr float min_cooldown_share = 0.3f;
// The Heroic text in challenge_description spells this out as "10% faster", so change both
// together.
constexpr float heroic_speed_mult = 1.1f;
// The towers the old-guard challenge keeps.
constexpr std::string_view old_guard_towers[] = {"arbalest", "catapult", "frost_obelisk"};

// Every difficulty a codex or challenge change reaches, easy first.
std::array<DifficultyConfig*, 3> all_difficulties(GameConfig& c) {
    // These point into the caller's config, so writes through them change it, and they are valid
    // only as long as it lives.
    return {&c.difficulties.easy, &c.difficulties.normal, &c.difficulties.hard};
}

// A level without its own challenge tuning plays with the defaults.
ChallengeTuning tuning_of(const LevelConfig& l) {
    return l.challenges.value_or(ChallengeTuning{});
}

// Shares are summed before anything is scaled: two ranks of 0.1 give 0.2, a factor of 1.2 and not
// 1.21. The whole numbers use wrapping addition because plain signed overflow is undefined.
void add_bonus(CodexBonus& sum, const CodexBonus& b) {
    sum.damage += b.damage;
    sum.range += b.range;
    sum.fire_rate += b.fire_rate;
    sum.splash += b.splash;
    sum.ability_cooldown += b.ability_cooldown;
    sum.ability_power += b.ability_power;
    sum.starting_gold = ew::wrapping_add(sum.starting_gold, b.starting_gold);
    sum.lives = ew::wrapping_add(sum.lives, b.lives);
}

// Scales in place, so calls compound: damage 100 with bonuses of 0.1 and then 0.2 becomes 132.
void scale_tower(TowerConfig& t, const CodexBonus& b) {
    t.damage *= 1.0f + b.damage;
    t.range *= 1.0f + b.range;
    t.fire_rate *= 1.0f + b.fire_rate;
    t.splash_radius *= 1.0f + b.splash;
}

// The one number of an effect that ability power raises.
float& power_number(AbilityEffect& effect) {
    // The result refers into the effect, so the caller can multiply it directly. The compile-time
    // branches mean each alternative needs only the field it returns; a new alternative not named
    // here must have a float duration.
    return std::visit(
        [](auto& e) -> float& {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, AbilityEffect::Meteor> ||
                          std::is_same_v<E, AbilityEffect::HolyStrike>)
                return e.damage;
            else if constexpr (std::is_same_v<E, AbilityEffect::Barricade>)
                return e.health;
            else
                return e.duration;
        },
        effect.value);
}

// Expects a config that already has its codex bonuses, and changes it in place.
void apply_challenge(GameConfig& c, ChallengeKind challenge) {
    switch (challenge) {
    case ChallengeKind::IronWill:
        for (DifficultyConfig* d : all_difficulties(c))
            d->lives = 1;
        for (LevelConfig& l : c.levels)
            l.bonus_gold = ew::wrapping_add(l.bonus_gold, tuning_of(l).iron_will_gold);
        break;
    case ChallengeKind::Heroic:
        for (DifficultyConfig* d : all_difficulties(c))
            d->enemy_speed_mult *= heroic_speed_mult;
        // A level without a multiplier counts as 1. With 1.2 set and a heroic_hp of 1.5, it ends
        // at 1.8.
        for (LevelConfig& l : c.levels)
            l.enemy_hp_mult = l.enemy_hp_mult.value_or(1.0f) * tuning_of(l).heroic_hp;
        break;
    case ChallengeKind::OldGuard:
        for (LevelConfig& l : c.levels)
            l.bonus_gold = ew::wrapping_add(l.bonus_gold, tuning_of(l).old_guard_gold);
        // Other towers are locked behind an unreachable level instead of erased, so indices into
        // the list keep their meaning.
        for (TowerConfig& t : c.towers)
            if (std::find(std::begin(old_guard_towers), std::end(old_guard_towers), t.id) ==
                std::end(old_guard_towers))
                t.unlock_level = std::numeric_limits<std::uint64_t>::max();
        // battle_abilities admits an ability only when its unlock level is at most the current
        // one, so this empties the choice.
        for (AbilityConfig& a : c.abilities)
            a.unlock_level = std::numeric_limits<std::uint64_t>::max();
        break;
    case ChallengeKind::None:
        break;
    }
}

} // namespace

// Returns one sum per codex branch, in codex order. A branch beyond the end of owned counts as
// having no ranks.
std::vector<CodexBonus> sum_codex_bonuses(const std::vector<CodexBranch>& codex,
                                          const std::vector<std::uint8_t>& owned) {
    std::vector<CodexBonus> sums(codex.size());
    for (std::size_t i = 0; i < codex.size(); ++i) {
        // An owned count above the ranks that exist is cut down: 5 owned of 3 ranks adds up 3.
        std::size_t n = i < owned.size() ? std::min<std::size_t>(owned[i], codex[i].ranks.size()) : 0;
        for (std::size_t r = 0; r < n; ++r)
            add_bonus(sums[i], codex[i].ranks[r].bonus);
    }
    return sums;
}

// Works on a copy and leaves this config as it was, so calling it again starts from the unscaled
// numbers and bonuses do not pile up.
GameConfig GameConfig::with_codex_and_challenge(const std::vector<std::uint8_t>& owned,
                                                ChallengeKind challenge) const {
    GameConfig c = *this;
    std::vector<CodexBonus> bonuses = sum_codex_bonuses(c.codex, owned);
    CodexBonus global;
    for (std::size_t i = 0; i < c.codex.size(); ++i) {
        const auto& limited_to = c.codex[i].towers;
        // A branch with no tower list applies to all towers. Ability, gold and lives bonuses take
        // effect only through such branches.
        if (limited_to.empty()) {
            add_bonus(global, bonuses[i]);
            continue;
        }
        for (TowerConfig& t : c.towers)
            if (std::find(limited_to.begin(), limited_to.end(), t.id) != limited_to.end())
                scale_tower(t, bonuses[i]);
    }
    // Comes on top of the limited branches, so a tower's own bonus and the global one multiply.
    for (TowerConfig& t : c.towers)
        scale_tower(t, global);
    for (AbilityConfig& a : c.abilities) {
        // A bonus of 0.25 turns 60 into 45. A bonus of 0.9 would leave a tenth, but the floor
        // holds it at 18.
        a.cooldown *= std::max(1.0f - global.ability_cooldown, min_cooldown_share);
        power_number(a.effect) *= 1.0f + global.ability_power;
    }
    for (DifficultyConfig* d : all_difficulties(c)) {
        d->starting_gold = ew::wrapping_add(d->starting_gold, global.starting_gold);
        d->lives = ew::wrapping_add(d->lives, global.lives);
    }
    // Has to come last: Iron Will sets lives to 1, and codex lives added afterwards would raise
    // them again.
    apply_challenge(c, challenge);
    return c;
}

} // namespace ew::sim
