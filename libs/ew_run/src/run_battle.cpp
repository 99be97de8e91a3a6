// A run battle: the working copy of the configuration it is played on, and what winning or
// losing it does to the run.

#include <algorithm>

#include "ew/core/arith.hpp"
#include "ew/run/battle_level.hpp"
#include "ew/run/offers.hpp"
#include "ew/run/run_state.hpp"

namespace ew::run {

namespace {

// Towers and powers outside the run stay in the copy but never unlock.
constexpr std::uint64_t locked_level = 9999;
constexpr std::int32_t war_chest_gold = 80;
constexpr std::int32_t field_medic_lives = 2;

// Repeated boons build on each other: Honed twice multiplies damage by 1.44. The cost is rounded
// each time, so a cost of 100 becomes 85 and a second Thrifty starts from that 85.
void apply_boon(sim::TowerConfig& tower, Boon boon) {
    switch (boon) {
    case Boon::Honed:
        tower.damage *= 1.2f;
        break;
    case Boon::Farsight:
        tower.range *= 1.12f;
        break;
    case Boon::Swift:
        tower.fire_rate *= 1.15f;
        break;
    case Boon::Thrifty:
        tower.cost = ew::round_sat<std::int32_t>(static_cast<float>(tower.cost) * 0.85f);
        break;
    }
}

void apply_relic(sim::GameConfig& copy, Relic relic) {
    // The gold and enemy speed relics are written to the normal difficulty alone, so they reach a
    // battle only through that setting.
    sim::DifficultyConfig& normal = copy.difficulties.normal;
    switch (relic) {
    case Relic::WarChest:
        normal.starting_gold = ew::saturating_add(normal.starting_gold, war_chest_gold);
        break;
    case Relic::Tithe:
        normal.gold_reward_mult *= 1.15f;
        break;
    case Relic::ScoutingReport:
        normal.enemy_speed_mult *= 0.92f;
        break;
    case Relic::Quartermaster:
        // Replaces the configured ratio instead of scaling it.
        copy.player.sell_refund_ratio = 0.9f;
        break;
    case Relic::DrillSergeant:
        for (sim::TowerConfig& tower : copy.towers)
            if (!sim::is_support(tower))
                tower.fire_rate *= 1.08f;
        break;
    case Relic::ArcaneFocus:
        // The faster recharge is a shorter cooldown: 30 becomes 24.
        for (sim::AbilityConfig& ability : copy.abilities)
            ability.cooldown *= 0.8f;
        break;
    case Relic::KindredSpirits:
        for (sim::SynergyConfig& synergy : copy.synergies)
            synergy.cells += 1;
        break;
    case Relic::IronWalls:
    case Relic::FieldMedic:
    case Relic::BountyHunter:
        break; // these act on the run, not on the battle
    }
}

std::uint32_t victory_renown(NodeKind kind, bool bounty_hunter) {
    std::uint32_t base = kind == NodeKind::Boss ? 80 : kind == NodeKind::Elite ? 45 : 25;
    // Whole-number halving rounds down: 25 becomes 37, 45 becomes 67 and 80 becomes 120.
    return bounty_hunter ? base + base / 2 : base;
}

} // namespace

// Builds the battle on a full copy of the configuration and leaves both the run and the caller's
// configuration as they were. Gives nothing when no battle is pending, its node does not exist or
// no level could be generated.
std::optional<RunBattle> RunState::battle_setup(const sim::GameConfig& config,
                                                const FloorHealthTable& table) const {
    const auto* battle = std::get_if<Pending::Battle>(&pending.value);
    if (!battle)
        return std::nullopt;
    const MapNode* n = node(battle->node);
    if (!n)
        return std::nullopt;

    // Dividing by 7, the index of the boss floor, turns floors 0 to 7 into 0 to 1. It has to
    // follow floor_count if the map grows.
    std::optional<sim::LevelConfig> level =
        generate_battle_level(config, n->kind, static_cast<float>(n->floor) / 7.0f, n->floor, n->seed);
    if (!level)
        return std::nullopt;
    // Floors past the end of the table use its last entry.
    float floor_factor = table[std::min<std::uint64_t>(n->floor, table.size() - 1)];
    // The factors multiply: a level multiplier of 2, a curse of 1.15 and a floor factor of 1 give
    // 2.3. A level without its own multiplier counts as 1.
    level->enemy_hp_mult = level->enemy_hp_mult.value_or(1.0f) * curse * floor_factor;

    RunBattle out{config, 0};
    sim::GameConfig& copy = out.config;
    // Overwrites the configured unlock levels, so what is available depends on the run alone.
    for (sim::TowerConfig& tower : copy.towers)
        tower.unlock_level = has_tower(tower.id) ? 0 : locked_level;
    for (sim::AbilityConfig& ability : copy.abilities)
        ability.unlock_level = has_ability(ability.id) ? 0 : locked_level;

    // Boons come before relics, so Drill Sergeant speeds up a fire rate that Swift has already
    // raised. A boon whose tower is not in the configuration is passed over.
    for (const auto& entry : boons) {
        const auto& id = entry.first;
        const auto& boon = entry.second;
        auto tower = std::find_if(copy.towers.begin(), copy.towers.end(),
                                  [&](const sim::TowerConfig& t) { return t.id == id; });
        if (tower != copy.towers.end())
            apply_boon(*tower, boon);
    }
    // Each owned relic counts once, even if a damaged record lists it twice.
    for (Relic relic : all_relics)
        if (has_relic(relic))
            apply_relic(copy, relic);

    // Read before the push, so it is the index the new level is about to get.
    out.level = copy.levels.size();
    copy.levels.push_back(std::move(*level));
    return out;
}

std::optional<RunBattle> RunState::current_battle(const sim::GameConfig& config) const {
    return battle_setup(config, floor_health_factors);
}

void RunState::finish_battle(const sim::GameConfig& config, std::int32_t lives_left) {
    const auto* battle = std::get_if<Pending::Battle>(&pending.value);
    if (!battle)
        return;
    const MapNode* n = node(battle->node);
    if (!n)
        return; // a battle that could not have been set up cannot have been won
    NodeKind kind = n->kind;

    battles_won += 1;
    battle_started = false;
    // A won battle always leaves at least one life, even for a keep recorded as holding none.
    lives = std::clamp(lives_left, 1, std::max(max_lives, 1));
    // The healing stops at the maximum: with 19 of 20 lives the two extra lives give 20.
    if (has_relic(Relic::FieldMedic))
        lives = std::min(max_lives, ew::saturating_add(lives, field_medic_lives));
    // Needed again because the min above can fall below one when max_lives itself does.
    lives = std::max(lives, 1);
    // A curse weighs on one won battle only. The next battle starts from a neutral factor unless
    // an event raises it again.
    curse = 1.0f;

    renown += victory_renown(kind, has_relic(Relic::BountyHunter));
    // The boss ends the run, so no reward cards are drawn.
    if (kind == NodeKind::Boss) {
        pending = Pending{Pending::Finished{RunOutcome::Victory}};
        return;
    }
    pending = Pending{Pending::Reward{battle_reward(*this, config, kind == NodeKind::Elite)}};
}

void RunState::lose_battle() {
    if (!std::holds_alternative<Pending::Battle>(pending.value))
        return;
    battle_started = false;
    lives = 0;
    pending = Pending{Pending::Finished{RunOutcome::Defeat}};
}

// Five wins, 150 renown and 12 lives score 5000 + 150 + 240 = 5390. Negative lives are raised to
// zero first, since as an unsigned number they would become huge.
std::uint32_t RunState::score() const {
    auto kept = static_cast<std::uint32_t>(std::max(lives, 0));
    return battles_won * 1000u + renown + kept * 20u;
}

// Counts floors from 1; 0 means the run stands on no node, or on one that does not exist.
std::uint64_t RunState::floor_number() const {
    const MapNode* n = at ? node(*at) : nullptr;
    return n ? n->floor + 1 : 0;
}

} // namespace ew::run
