// A run battle's level: the waves and tuning of a campaign level chosen by the node's depth, on a
// newly drawn battlefield, with enemies swapped for others of similar worth.

#include <algorithm>
#include <array>
#include <string>

#include "battle_field.hpp"
#include "ew/core/arith.hpp"
#include "ew/run/battle_level.hpp"

namespace ew::run {

namespace {

constexpr std::uint64_t seed_constant = 0x6a09e667f3bcc909ULL;
constexpr std::uint64_t min_width = 14;
constexpr std::uint64_t min_depth = 12;
constexpr std::uint64_t least_extra_length = 6; // the path runs at least this much beyond the width
constexpr float keep_enemy_chance = 0.4f;
constexpr std::uint64_t max_group_count = 80;
constexpr float elite_health = 1.3f;
constexpr float elite_reward = 1.25f;

constexpr std::array<const char*, 13> themes = {
    "verdant", "desert", "swamp", "volcano", "graveyard", "crystal", "canyon",
    "frost",   "sunken", "void",  "hell",    "ruins",     "storm",
};

using sim::GameConfig;
using sim::LevelConfig;

bool is_boss(const sim::EnemyConfig& e) {
    return e.boss.has_value();
}
bool is_flying(const sim::EnemyConfig& e) {
    return e.is_flying.value_or(false);
}
// At least 1, because rebuild_group divides by this value and a reward of zero or less would spoil
// its ratios.
std::int32_t worth(const sim::EnemyConfig& e) {
    return std::max(e.gold_reward, 1);
}

// A group whose enemy id is not in the configuration is passed over and does not count as a boss.
bool has_boss(const GameConfig& config, const LevelConfig& level) {
    for (const sim::WaveConfig& wave : level.waves)
        for (const sim::WaveEnemyGroup& group : wave.groups)
            if (auto e = config.enemy_index(group.enemy_id); e && is_boss(config.enemies[*e]))
                return true;
    return false;
}

std::uint64_t gap(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

// Spreads the depth evenly over the campaign: with 11 levels, a depth of 0.5 gives index 5. There
// must be at least one level, since n - 1 would wrap at zero.
std::uint64_t base_level_index(const GameConfig& config, NodeKind kind, float depth) {
    std::uint64_t n = config.levels.size();
    float x = std::clamp(depth, 0.0f, 1.0f);
    std::uint64_t i = std::min(ew::round_sat<std::uint64_t>(x * static_cast<float>(n - 1)), n - 1);
    if (kind != NodeKind::Boss)
        return i;
    // A Boss node takes the nearest level that sends a boss. The strict comparison gives ties to
    // the earlier level, so from index 5 with bosses at 3 and 7 it picks 3. Without such a level
    // the depth's own index stands.
    std::optional<std::uint64_t> best;
    for (std::uint64_t l = 0; l < n; ++l)
        if (has_boss(config, config.levels[l]) && (!best || gap(l, i) < gap(*best, i)))
            best = l;
    return best.value_or(i);
}

// Enemies the campaign has sent by the base level, in configuration order: those whose first level
// is at most the base level, that is those named in some level up to it.
std::vector<std::uint64_t> enemy_pool(const GameConfig& config, std::uint64_t base) {
    // One flag per enemy keeps the pool free of duplicates and in configuration order, however
    // often a level names the enemy.
    std::vector<bool> sent(config.enemies.size(), false);
    for (std::uint64_t l = 0; l <= base; ++l)
        for (const sim::WaveConfig& wave : config.levels[l].waves)
            for (const sim::WaveEnemyGroup& group : wave.groups)
                if (auto e = config.enemy_index(group.enemy_id))
                    sent[*e] = true;
    std::vector<std::uint64_t> pool;
    for (std::uint64_t e = 0; e < sent.size(); ++e)
        if (sent[e])
            pool.push_back(e);
    return pool;
}

// The group with, at a chance, another enemy of the same kind and similar worth, its count and
// spacing changed so that its gold and its time on the field stay about the same.
sim::WaveEnemyGroup rebuild_group(const GameConfig& config, const std::vector<std::uint64_t>& pool,
                                  const sim::WaveEnemyGroup& group, RunRng& rng) {
    sim::WaveEnemyGroup out;
    out.enemy_id = group.enemy_id;
    out.count = group.count;
    out.interval = group.interval;

    // Bosses and unknown ids return before anything is drawn, so these groups leave the generator
    // where it was.
    auto e = config.enemy_index(group.enemy_id);
    if (!e || is_boss(config.enemies[*e]))
        return out;
    if (rng.unit_f32() < keep_enemy_chance)
        return out;

    const sim::EnemyConfig& old = config.enemies[*e];
    float g0 = static_cast<float>(worth(old));
    std::vector<std::uint64_t> candidates;
    for (std::uint64_t c : pool) {
        const sim::EnemyConfig& other = config.enemies[c];
        // Flying enemies are only swapped for flying ones and ground for ground, and a boss never
        // enters as a substitute.
        if (c == *e || is_boss(other) || is_flying(other) != is_flying(old))
            continue;
        // From half to double the worth is close enough: an enemy worth 10 may give way to one
        // worth 5 to 20.
        float ratio = static_cast<float>(worth(other)) / g0;
        if (ratio >= 0.5f && ratio <= 2.0f)
            candidates.push_back(c);
    }
    if (candidates.empty())
        return out;

    const sim::EnemyConfig& substitute = config.enemies[candidates[rng.below(candidates.size())]];
    float g1 = static_cast<float>(worth(substitute));
    // Keeps the group's total worth about equal: 12 enemies worth 10 become 6 worth 20.
    std::uint64_t count = ew::round_sat<std::uint64_t>((g0 / g1) * static_cast<float>(group.count));
    // The lower bound also protects the division by count below.
    count = std::clamp<std::uint64_t>(count, 1, max_group_count);
    out.enemy_id = substitute.id;
    out.count = count;
    // Spreads the smaller or larger group over the same time: 12 enemies at an interval of 1.0
    // become 6 at 2.0. The limits can shorten or stretch that time.
    out.interval = std::clamp((group.interval * static_cast<float>(group.count)) / static_cast<float>(count),
                              0.2f, 4.0f);
    return out;
}

// Base level modifiers of other kinds are dropped from the generated level.
bool kept_modifier(const sim::LevelModifier& m) {
    return std::holds_alternative<sim::ModifierKind::TowerRange>(m.kind.value) ||
           std::holds_alternative<sim::ModifierKind::Eruption>(m.kind.value) ||
           std::holds_alternative<sim::ModifierKind::Eclipse>(m.kind.value);
}

sim::LevelModifier elite_modifier(std::uint64_t pick) {
    sim::LevelModifier m;
    if (pick == 0)
        m.kind.value = sim::ModifierKind::Eclipse{0.2f};
    else if (pick == 1)
        m.kind.value = sim::ModifierKind::TowerRange{0.85f};
    else
        m.kind.value = sim::ModifierKind::Eruption{14.0f, 5.0f};
    return m;
}

} // namespace

std::optional<LevelConfig> generate_battle_level(const GameConfig& config, NodeKind kind, float depth,
                                                 std::uint64_t floor, std::uint64_t seed) {
    // Must come first, as base_level_index needs at least one level.
    if (config.levels.empty())
        return std::nullopt;
    // This one generator serves the path, theme, blocked cells, waves and elite modifier in turn.
    // Adding, removing or moving a draw changes what follows it for the same seed.
    RunRng rng{seed ^ seed_constant};
    std::uint64_t base_index = base_level_index(config, kind, depth);
    const LevelConfig& base = config.levels[base_index];
    bool elite = kind == NodeKind::Elite;

    LevelConfig level;
    // Floors count from 0 here but from 1 in the name, so floor 0 gets id 1000 and reads Floor 1.
    level.level_id = floor + 1000;
    level.name = "The Gauntlet \u00b7 Floor " + std::to_string(floor + 1);
    level.hp_ramp = base.hp_ramp;
    level.bonus_gold = base.bonus_gold;
    level.mix = base.mix;

    sim::MapConfig& map = level.map;
    // The minimum sizes also meet what main_path and blocked_clusters need of the grid, even when
    // the base map is smaller.
    map.grid_width = std::max(base.map.grid_width, min_width);
    map.grid_depth = std::max(base.map.grid_depth, min_depth);
    map.cell_size = base.map.cell_size;
    // A straight crossing is only width - 1 long, so a short base path is raised to force bends:
    // length 10 on a width of 14 gives a target of 20.
    std::uint64_t target =
        std::max(field::path_length(base.map.waypoints), map.grid_width + least_extra_length);
    map.waypoints = field::main_path(rng, map.grid_width, map.grid_depth, target);
    map.theme = themes[rng.below(themes.size())];
    // Comes after the path, whose corners decide which cells must stay open.
    map.blocked = field::blocked_clusters(rng, map.grid_width, map.grid_depth, map.waypoints);

    std::vector<std::uint64_t> pool = enemy_pool(config, base_index);
    for (std::size_t w = 0; w < base.waves.size(); ++w) {
        sim::WaveConfig wave;
        // Waves are numbered anew from 1, whatever numbers the base level uses.
        wave.wave_number = w + 1;
        for (const sim::WaveEnemyGroup& group : base.waves[w].groups)
            wave.groups.push_back(rebuild_group(config, pool, group, rng));
        level.waves.push_back(std::move(wave));
    }

    // A multiplier the base level leaves out counts as 1, so the elite factors below have
    // something to scale.
    float hp = base.enemy_hp_mult.value_or(1.0f);
    float reward = base.reward_mult.value_or(1.0f);
    std::copy_if(base.modifiers.begin(), base.modifiers.end(), std::back_inserter(level.modifiers),
                 kept_modifier);
    // Elite factors multiply the base level's own: a health multiplier of 2.0 becomes 2.6. The
    // modifier draw comes last and only when no base modifier was kept, so it cannot disturb the
    // field or the waves.
    if (elite) {
        hp *= elite_health;
        reward *= elite_reward;
        // An elite battle always carries a twist.
        if (level.modifiers.empty())
            level.modifiers.push_back(elite_modifier(rng.below(3)));
    }
    level.enemy_hp_mult = hp;
    level.reward_mult = reward;
    return level;
}

} // namespace ew::run
