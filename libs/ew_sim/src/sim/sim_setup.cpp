// Setting a battle up, its random generator, and the small lookups the rest of the game uses.

#include <algorithm>
#include <utility>

#include "ew/core/arith.hpp"
#include "ew/sim/sim/sim.hpp"

namespace ew::sim {

// Builds a battle from the configuration, or returns an error when it is missing or has no levels.
// The random seed depends only on the level, so a level starts with the same sequence on every
// difficulty.
Result<Sim, SimSetupError> Sim::create(std::shared_ptr<const GameConfig> config, std::uint64_t level,
                                       Difficulty difficulty) {
    if (!config)
        return ew::err(SimSetupError::MissingConfig);
    if (config->levels.empty())
        return ew::err(SimSetupError::NoLevels);

    Sim sim;
    // A level past the end becomes the last one: with 5 levels, 9 gives 4. The subtraction relies
    // on the empty check above.
    sim.level = std::min<std::uint64_t>(level, config->levels.size() - 1);
    sim.difficulty = difficulty;
    const LevelConfig& l = config->levels[sim.level];
    const DifficultyConfig& d = difficulty_config(config->difficulties, difficulty);

    sim.grid = Grid::from_map(l.map);
    // Level multipliers that are not set count as 1, which leaves the difficulty's value alone.
    sim.hp_mult = l.enemy_hp_mult.value_or(1.0f) * d.enemy_hp_mult;
    sim.speed_mult = d.enemy_speed_mult;
    sim.gold_mult = l.reward_mult.value_or(1.0f) * d.gold_reward_mult;
    sim.gold = ew::saturating_add(l.bonus_gold, d.starting_gold);
    sim.lives = d.lives;
    sim.max_lives = d.lives;

    // One slot per configured enemy, tower, wave or ability, so later code can index these by type
    // without growing them.
    sim.stats.spawned.assign(config->enemies.size(), 0);
    sim.stats.leaked.assign(config->enemies.size(), 0);
    sim.stats.killed.assign(config->enemies.size(), 0);
    sim.stats.damage_by_tower.assign(config->towers.size(), 0.0f);
    sim.stats.gold_by_tower.assign(config->towers.size(), 0);
    sim.stats.lives_lost_by_wave.assign(l.waves.size(), 0);
    sim.ability_cooldowns.assign(config->abilities.size(), 0.0f);

    // xorshift64* multiplier and the 64-bit golden ratio; unsigned arithmetic wraps.
    sim.rng = ((sim.level + 1) * 0x2545F4914F6CDD1DULL) ^ 0x9E3779B97F4A7C15ULL;
    // Moved last because the lines above still read config. The references l and d stay valid, as
    // they refer to the shared configuration and not to the pointer.
    sim.config = std::move(config);
    return sim;
}

// Advances the xorshift state and returns a value from 0 up to but not including 1. The top 24
// bits are used because a float holds 24 bits exactly, so the result cannot round up to 1. A state
// of zero would stay zero forever.
float Sim::next_float() {
    std::uint64_t x = rng;
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    rng = x;
    return static_cast<float>(x >> 40) * (1.0f / 16777216.0f);
}

// n must be at least 1, since n - 1 wraps at zero. With n = 4 and a roll of 0.6, 2.4 becomes index
// 2. The final min covers a large n, where the float product can round up to n.
std::uint64_t Sim::pick_index(std::uint64_t n) {
    float r = next_float();
    std::uint64_t i = ew::trunc_sat<std::uint64_t>(static_cast<float>(n) * r);
    return std::min(i, n - 1);
}

// Hands the whole buffer to the caller and leaves events empty.
std::vector<SimEvent> Sim::drain_events() {
    std::vector<SimEvent> out;
    out.swap(events);
    return out;
}

// Appends to out without clearing it, and events keeps its memory for the next steps.
void Sim::drain_events_into(std::vector<SimEvent>& out) {
    out.insert(out.end(), events.begin(), events.end());
    events.clear();
}

// Returns null when no enemy has the id. The pointer lasts only until the list gains or loses an
// enemy.
const SimEnemy* Sim::enemy_by_id(std::uint32_t id) const {
    auto it = std::find_if(enemies.begin(), enemies.end(), [id](const SimEnemy& e) { return e.id == id; });
    return it == enemies.end() ? nullptr : &*it;
}

SimEnemy* Sim::enemy_by_id(std::uint32_t id) {
    // Reuses the const search. Dropping const is allowed because this overload is only called on a
    // battle that is not const.
    return const_cast<SimEnemy*>(std::as_const(*this).enemy_by_id(id));
}

SimTower* Sim::tower_by_id(std::uint32_t id) {
    return const_cast<SimTower*>(std::as_const(*this).tower_by_id(id));
}

const SimTower* Sim::tower_by_id(std::uint32_t id) const {
    auto it = std::find_if(towers.begin(), towers.end(), [id](const SimTower& t) { return t.id == id; });
    return it == towers.end() ? nullptr : &*it;
}

SimTower* Sim::tower_at_cell(Cell cell) {
    return const_cast<SimTower*>(std::as_const(*this).tower_at_cell(cell));
}

const SimTower* Sim::tower_at_cell(Cell cell) const {
    auto it =
        std::find_if(towers.begin(), towers.end(), [cell](const SimTower& t) { return t.cell == cell; });
    return it == towers.end() ? nullptr : &*it;
}

// Before the start the next wave is 0, afterwards the one following the current; after the last
// wave there is none.
std::optional<std::uint64_t> Sim::next_wave_index() const {
    std::uint64_t n = wave_started ? wave + 1 : 0;
    if (n < level_config().waves.size())
        return n;
    return std::nullopt;
}

bool Sim::ability_allowed(std::uint64_t ability) const {
    // An empty list means no restriction, not that everything is forbidden.
    return allowed_abilities.empty() ||
           std::find(allowed_abilities.begin(), allowed_abilities.end(), ability) != allowed_abilities.end();
}

bool Sim::modifier_waves_active(const LevelModifier& modifier) const {
    // A modifier without a wave list is active even before the first wave, which is why
    // phase_level_modifiers checks wave_started itself for eruptions.
    if (modifier.waves.empty())
        return true;
    if (!wave_started)
        return false;
    return std::find(modifier.waves.begin(), modifier.waves.end(), wave) != modifier.waves.end();
}

void Sim::add_pool(const ActivePool& pool) {
    // When full, the oldest pool makes room, since new ones go to the back. Both steps can
    // invalidate references into pools.
    if (pools.size() >= max_pools)
        pools.erase(pools.begin());
    pools.push_back(pool);
}

} // namespace ew::sim
