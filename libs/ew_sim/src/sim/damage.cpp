// The one rule every point of damage passes through, and the status effects a hit leaves.

#include <algorithm>

#include "armor_floor.hpp"
#include "ew/sim/sim/tower_trait_effects.hpp"
#include "step_phases.hpp"

namespace ew::sim {

namespace {

// Seconds a slowing hit keeps its slow.
constexpr float slow_seconds = 3.0f;

bool is_immune(const EnemyConfig& type, Immunity immunity) {
    return std::find(type.immune.begin(), type.immune.end(), immunity) != type.immune.end();
}

} // namespace

bool specials_contain(const std::vector<Special>& specials, const Special& special) {
    return std::find(specials.begin(), specials.end(), special) != specials.end();
}

// Specials granted by synergies are kept in a separate list, so a check on tower.specials alone
// would miss them.
bool specials_any_eq(const SimTower& tower, const Special& special) {
    return specials_contain(tower.specials, special) || specials_contain(tower.synergy_specials, special);
}

// The order of steps sets the result. Take 20 damage, vulnerability 1.5, armour 8 with 3 shredded,
// resistance 0.2, shield 5 and health 10: 30 after vulnerability, 25 after armour, 20 after
// resistance. The shield takes 5, health falls to -5, and 15 is credited.
void Sim::damage_enemy(std::size_t index, float amount, DamageType type, bool armor_pierce,
                       DamageSource source, bool area, bool emit_event) {
    SimEnemy& e = enemies[index];
    const bool from_tower = source.kind == DamageSourceKind::Tower;
    // A tower type outside the config gets no ground multiplier, and its damage is credited to
    // nobody.
    const bool known_tower = from_tower && source.tower_type < config->towers.size();
    float m = 1.0f;
    if (known_tower && !e.flying)
        m = config->towers[source.tower_type].ground_damage_mult.value_or(1.0f);

    // Hits that stop at one of these returns leave no event and no statistics.
    if (amount <= 0.0f || e.health <= 0.0f)
        return;
    if (hidden_underground(e))
        return;
    if (type == DamageType::Physical && e.ethereal && !e.revealed)
        return;

    amount *= m;
    if (e.vulnerable_timer > 0.0f)
        amount *= e.vulnerable_mult;
    if (type == DamageType::Physical && !armor_pierce) {
        float armor = std::max(e.armor - e.shred, 0.0f);
        // A hit of 10 against armour 3 keeps 7. Against armour 9 the floor applies, and 2 gets
        // through instead of 1.
        if (armor > 0.0f)
            amount = std::max(amount * armor_floor_share, amount - armor);
    }
    float dealt = (1.0f - e.resists[static_cast<std::size_t>(type)]) * amount;
    float absorbed = std::min(e.shield, dealt);
    e.shield -= absorbed;
    float rest = dealt - absorbed;
    // Damage beyond the remaining health earns no credit, though what the shield absorbed does.
    // The event below reports the full dealt amount instead.
    float credited = std::min(e.health, rest) + absorbed;
    // Health may go below zero. The enemy keeps its place in the list until phase_deaths, so
    // indices held by callers stay valid.
    e.health -= rest;

    if (known_tower)
        stats.damage_by_tower[source.tower_type] += credited;
    else if (!from_tower)
        stats.ability_damage += credited;
    if (emit_event)
        push(SimEvent::EnemyDamaged{area, e.id, dealt, source});
}

void Sim::apply_hit_effects(std::size_t index, const SimProjectile& hit, float amount) {
    SimEnemy& e = enemies[index];
    const EnemyConfig& type = config->enemies[e.enemy_type];
    if (e.health <= 0.0f)
        return; // a killing hit leaves nothing behind

    if (!is_immune(type, Immunity::Slow) && hit.slow_factor > 0.0f) {
        // The strongest slow is kept while the time starts afresh, so a hit of 0.2 on an enemy
        // slowed by 0.5 prolongs the 0.5.
        e.slow = std::max(e.slow, hit.slow_factor);
        e.slow_timer = slow_seconds;
    }
    for (const Special& special : hit.specials) {
        std::visit(
            [&](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, Special::Burn>) {
                    if (!is_immune(type, Immunity::Burn)) {
                        // The burn follows the size of the hit: a fraction of 0.1 on 50 damage
                        // burns for 5 per second. A weaker burn leaves the rate alone but still
                        // renews the time and takes over the credit.
                        e.burn_dps = std::max(e.burn_dps, s.dps_fraction * amount);
                        e.burn_timer = s.duration;
                        e.burn_source = hit.tower_type;
                    }
                } else if constexpr (std::is_same_v<S, Special::Stun>) {
                    if (!is_immune(type, Immunity::Stun))
                        e.stun_timer = std::max(e.stun_timer, s.duration);
                } else if constexpr (std::is_same_v<S, Special::Vulnerable>) {
                    e.vulnerable_mult = std::max(e.vulnerable_mult, s.multiplier);
                    // The new duration replaces the old one even if it is shorter, unlike the stun
                    // and shred timers, which keep the longer.
                    e.vulnerable_timer = s.duration;
                } else if constexpr (std::is_same_v<S, Special::ArmorShred>) {
                    e.shred = std::max(e.shred, s.amount);
                    e.shred_timer = std::max(e.shred_timer, s.duration);
                } else if constexpr (std::is_same_v<S, Special::DeathBlast>) {
                    // The latest mark wins. It does nothing until the enemy dies, when
                    // handle_death sets off the blast and credits this tower type.
                    e.death_blast_mark = DeathBlastMark{s.radius, s.damage_fraction, hit.tower_type};
                }
            },
            special.value);
    }
}

} // namespace ew::sim
