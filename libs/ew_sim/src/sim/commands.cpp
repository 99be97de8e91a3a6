// The player's commands: every check runs before anything changes, so a refused command leaves
// the battle exactly as it was.

#include <algorithm>

#include "ew/core/arith.hpp"
#include "step_phases.hpp"

namespace ew::sim {

namespace {

// Gold paid for calling a wave while the previous one is still spawning, before the battle's factor.
constexpr float early_call_bonus = 50.0f;
// Share of the base cost the upgrade costs, and what it does to the tower.
constexpr float upgrade_cost_share = 0.8f;
constexpr float upgrade_damage_mult = 1.35f;
constexpr float upgrade_range_mult = 1.15f;

// Takes the gold and books it under the tower type. Callers have already compared gold with cost
// and must pass a type that indexes gold_by_tower.
void spend(Sim& sim, std::uint64_t tower_type, std::int32_t cost) {
    sim.gold = ew::saturating_sub(sim.gold, cost);
    sim.stats.gold_by_tower[tower_type] = ew::saturating_add(sim.stats.gold_by_tower[tower_type], cost);
}

// The order of the checks decides which error the player gets: a locked tower on a blocked cell is
// reported as Locked.
CommandResult build(Sim& sim, const SimCommand::Build& c) {
    const GameConfig& config = *sim.config;
    // This has to come first, since the type is used as an index right below.
    if (c.tower_type >= config.towers.size())
        return CommandResult::refused(CommandError::NotFound);
    const TowerConfig& t = config.towers[c.tower_type];
    if (sim.level < t.unlock_level)
        return CommandResult::refused(CommandError::Locked);
    if (!sim.grid.is_buildable(c.cell))
        return CommandResult::refused(CommandError::NotBuildable);
    if (sim.gold < t.cost)
        return CommandResult::refused(CommandError::NotEnoughGold);

    spend(sim, c.tower_type, t.cost);
    sim.grid.occupied.insert(c.cell);
    SimTower tower;
    // The id is taken after the last check, so a refused build uses none up.
    tower.id = sim.take_id();
    tower.tower_type = c.tower_type;
    tower.cell = c.cell;
    tower.position = sim.grid.cell_center(c.cell);
    // The figures are copied into the tower because upgrades and branches multiply them in place,
    // and the shared config must keep its starting values.
    tower.damage = t.damage;
    tower.range = t.range;
    tower.fire_rate = t.fire_rate;
    tower.splash_radius = t.splash_radius;
    tower.slow_factor = t.slow_factor;
    tower.projectile_speed = t.projectile_speed;
    tower.attack = t.attack;
    tower.damage_type = t.damage_type;
    tower.specials = t.specials;
    // A config that does not mention flying targets gives a tower that cannot shoot at them.
    tower.can_target_flying = t.can_target_flying.value_or(false);
    tower.base_cost = t.cost;
    // invested grows with every later purchase and sets the refund, while base_cost stays put and
    // sets the upgrade price.
    tower.invested = t.cost;
    sim.towers.push_back(std::move(tower));
    // The local tower has been moved from, so the id is read from the stored one.
    std::uint32_t id = sim.towers.back().id;
    sim.recompute_synergies();
    return CommandResult::done_with_id(id);
}

CommandResult upgrade(Sim& sim, const SimCommand::Upgrade& c) {
    SimTower* tower = sim.tower_by_id(c.tower_id);
    if (!tower)
        return CommandResult::refused(CommandError::NotFound);
    // The stage moves on from Built below, so a tower can be upgraded once.
    if (tower->stage != TowerStage::Built)
        return CommandResult::refused(CommandError::WrongStage);
    // The price comes from the base cost and is cut down to whole gold: a tower costing 99 gives
    // 79.2, so 79 is charged.
    std::int32_t cost =
        ew::trunc_sat<std::int32_t>(static_cast<float>(tower->base_cost) * upgrade_cost_share);
    if (sim.gold < cost)
        return CommandResult::refused(CommandError::NotEnoughGold);

    tower->stage = TowerStage::Upgraded;
    tower->damage *= upgrade_damage_mult;
    tower->range *= upgrade_range_mult;
    tower->invested = ew::saturating_add(tower->invested, cost);
    spend(sim, tower->tower_type, cost);
    return CommandResult::done_with_id(tower->id);
}

CommandResult choose_branch(Sim& sim, const SimCommand::ChooseBranch& c) {
    SimTower* tower = sim.tower_by_id(c.tower_id);
    if (!tower)
        return CommandResult::refused(CommandError::NotFound);
    // Branches open after the upgrade, and the choice is final because the stage then becomes
    // Specialised.
    if (tower->stage != TowerStage::Upgraded || tower->branch)
        return CommandResult::refused(CommandError::WrongStage);
    const auto& branches = sim.config->towers[tower->tower_type].branches;
    if (c.branch >= branches.size())
        return CommandResult::refused(CommandError::NotFound);
    const BranchConfig& b = branches[c.branch];
    if (sim.gold < b.cost)
        return CommandResult::refused(CommandError::NotEnoughGold);

    tower->stage = TowerStage::Specialised;
    tower->branch = c.branch;
    // The factors work on the upgraded values. A damage of 10 is 13.5 after the upgrade, and a
    // branch factor of 2 makes it 27.
    tower->damage *= b.damage_mult;
    tower->fire_rate *= b.fire_rate_mult;
    tower->range *= b.range_mult;
    // Unlike the factors above, these optional values replace the tower's own, and a missing one
    // leaves it as it was.
    if (b.splash_radius)
        tower->splash_radius = *b.splash_radius;
    if (b.slow_factor)
        tower->slow_factor = *b.slow_factor;
    if (b.attack)
        tower->attack = *b.attack;
    // Branch specials are added to those the tower already has, without removing duplicates.
    tower->specials.insert(tower->specials.end(), b.specials.begin(), b.specials.end());
    tower->invested = ew::saturating_add(tower->invested, b.cost);
    spend(sim, tower->tower_type, b.cost);
    return CommandResult::done_with_id(tower->id);
}

CommandResult sell(Sim& sim, const SimCommand::Sell& c) {
    auto it = std::find_if(sim.towers.begin(), sim.towers.end(),
                           [&](const SimTower& t) { return t.id == c.tower_id; });
    if (it == sim.towers.end())
        return CommandResult::refused(CommandError::NotFound);
    // The tower is moved out before the erase because its type, cell and invested gold are still
    // needed afterwards.
    SimTower tower = std::move(*it);
    sim.towers.erase(it);
    // The refund covers upgrades and branches too. With 100 for the tower, 80 for its upgrade and
    // a ratio of 0.5, it is 90, and fractions are dropped.
    std::int32_t refund = ew::trunc_sat<std::int32_t>(static_cast<float>(tower.invested) *
                                                      sim.config->player.sell_refund_ratio);
    sim.gold = ew::saturating_add(sim.gold, refund);
    // Taking the refund off again makes this figure the net spending on the type.
    auto& spent = sim.stats.gold_by_tower[tower.tower_type];
    spent = ew::saturating_sub(spent, refund);
    // is_buildable refuses occupied cells, so without this the cell could not be built on again.
    sim.grid.occupied.erase(tower.cell);
    sim.recompute_synergies();
    return CommandResult::done();
}

CommandResult set_targeting(Sim& sim, const SimCommand::SetTargeting& c) {
    SimTower* tower = sim.tower_by_id(c.tower_id);
    if (!tower)
        return CommandResult::refused(CommandError::NotFound);
    tower->targeting = c.mode;
    return CommandResult::done_with_id(tower->id);
}

CommandResult next_wave(Sim& sim) {
    auto n = sim.next_wave_index();
    if (!n)
        return CommandResult::refused(CommandError::NoMoreWaves);
    // Cursors left over mean an earlier wave is still spawning, which earns the bonus. The test
    // comes before start_wave so that it cannot be affected by the wave being called. A factor of
    // 1.5 pays 75 gold.
    if (!sim.wave_cursors.empty())
        sim.gold = ew::saturating_add(sim.gold,
                                      ew::round_sat<std::int32_t>(sim.early_call_factor * early_call_bonus));
    sim.start_wave(*n);
    return CommandResult::done();
}

CommandResult use_ability(Sim& sim, const SimCommand::UseAbility& c) {
    const GameConfig& config = *sim.config;
    // The same index is used for the config and for ability_cooldowns, so it is checked before
    // either is read.
    if (c.ability >= config.abilities.size())
        return CommandResult::refused(CommandError::UnknownAbility);
    const AbilityConfig& a = config.abilities[c.ability];
    if (sim.level < a.unlock_level)
        return CommandResult::refused(CommandError::Locked);
    if (!sim.ability_allowed(c.ability))
        return CommandResult::refused(CommandError::NotAllowed);
    // phase_ability_timers stops cooldowns at exactly zero, which makes the ability usable again.
    if (sim.ability_cooldowns[c.ability] > 0.0f)
        return CommandResult::refused(CommandError::OnCooldown);

    sim.ability_cooldowns[c.ability] = a.cooldown;
    // Events pushed by the effect itself, such as BarricadeRaised, come before AbilityUsed.
    sim.apply_ability_effect(a.effect, c.target);
    sim.push(SimEvent::AbilityUsed{c.ability, c.target});
    return CommandResult::done();
}

} // namespace

// Once the battle is won or lost no command gets through. While it runs, the command's type picks
// its handler, and the last branch sends what remains to use_ability.
CommandResult Sim::apply_command(const SimCommand& command) {
    if (outcome != BattleOutcome::Running)
        return CommandResult::refused(CommandError::NotRunning);
    return std::visit(
        [this](const auto& c) -> CommandResult {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, SimCommand::Build>)
                return build(*this, c);
            else if constexpr (std::is_same_v<C, SimCommand::Upgrade>)
                return upgrade(*this, c);
            else if constexpr (std::is_same_v<C, SimCommand::ChooseBranch>)
                return choose_branch(*this, c);
            else if constexpr (std::is_same_v<C, SimCommand::Sell>)
                return sell(*this, c);
            else if constexpr (std::is_same_v<C, SimCommand::SetTargeting>)
                return set_targeting(*this, c);
            else if constexpr (std::is_same_v<C, SimCommand::NextWave>)
                return next_wave(*this);
            else
                return use_ability(*this, c);
        },
        command.value);
}

} // namespace ew::sim
