// Phases 12 and 13: every tower's timers and effective multipliers, and the reveal of hidden
// enemies.

#include <algorithm>

#include "ew/sim/sim/tower_trait_effects.hpp"
#include "step_phases.hpp"

namespace ew::sim {

void phase_tower_buffs(Sim& sim, float dt) {
    float level_range = 1.0f;
    float shrine_damage = 1.0f, shrine_range = 1.0f;
    for (const LevelModifier& m : sim.level_config().modifiers) {
        if (!sim.modifier_waves_active(m))
            continue;
        if (const auto* r = std::get_if<ModifierKind::TowerRange>(&m.kind.value)) {
            // Range modifiers multiply together, while for shrines the last active one in the list
            // wins.
            level_range *= r->mult;
        } else if (const auto* s = std::get_if<ModifierKind::Shrines>(&m.kind.value)) {
            shrine_damage = s->damage_mult;
            shrine_range = s->range_mult;
        }
    }
    const float war_horn = sim.war_horn_timer > 0.0f ? sim.war_horn_mult : 1.0f;

    // Auras are gathered before any timer moves: a tower disabled as the phase begins gives none.
    struct SupportAura {
        Vec2 position;
        std::uint32_t id;
        float radius;
        AttackKind::Support factors;
    };
    std::vector<SupportAura> auras;
    // The radius leaves out range_mult, so one support tower's aura does not widen another's.
    for (const SimTower& t : sim.towers)
        if (!(t.disabled_timer > 0.0f))
            if (const auto* support = std::get_if<AttackKind::Support>(&t.attack.value))
                auras.push_back({t.position, t.id, t.range * level_range, *support});

    for (SimTower& t : sim.towers) {
        t.disabled_timer = std::max(t.disabled_timer - dt, 0.0f);
        t.embers_timer = std::max(t.embers_timer - dt, 0.0f);
        float a_damage = 1.0f, a_range = 1.0f, a_fire = 1.0f;
        // The best factor of each sort counts, not the product: auras of 1.2 and 1.5 give 1.5.
        // Starting at 1 means a factor below 1 has no effect.
        for (const SupportAura& aura : auras) {
            if (aura.id == t.id || !within_radius(aura.position, t.position, aura.radius))
                continue;
            a_damage = std::max(a_damage, aura.factors.damage_mult);
            a_range = std::max(a_range, aura.factors.range_mult);
            a_fire = std::max(a_fire, aura.factors.fire_rate_mult);
        }
        if (sim.grid.shrines.contains(t.cell)) {
            a_damage *= shrine_damage;
            a_range *= shrine_range;
        }
        // Worked out anew in each step, so nothing builds up over time. With a synergy factor of
        // 1.2, an aura of 1.5 and a shrine of 1.1, damage_mult is 1.98.
        t.damage_mult = t.synergy_damage_mult * a_damage;
        t.range_mult = level_range * a_range * t.synergy_range_mult;
        // The embers timer has already been lowered above, so its bonus is gone in the step in
        // which it reaches zero.
        t.fire_rate_mult =
            a_fire * t.synergy_fire_rate_mult * war_horn * (t.embers_timer > 0.0f ? t.embers_mult : 1.0f);
    }
}

void phase_reveal(Sim& sim, StepScratch& scratch) {
    struct Revealer {
        Vec2 position;
        float radius;
    };
    std::vector<Revealer> revealers;
    const Special reveal{Special::Reveal{}};
    // Phase 12 has just set range_mult and run the disabled timers down, so a tower that comes
    // back in this step already reveals, with its buffed range.
    for (const SimTower& t : sim.towers)
        if (!(t.disabled_timer > 0.0f) && specials_any_eq(t, reveal))
            revealers.push_back({t.position, t.range * t.range_mult});
    // Cleared before the early return, or enemies would stay revealed after the last revealer is
    // sold or disabled.
    for (SimEnemy& e : sim.enemies)
        e.revealed = false;
    if (revealers.empty())
        return;
    EnemyBuckets& buckets = fresh_buckets(sim, scratch);
    for (const Revealer& r : revealers)
        buckets.for_each_candidate(r.position, r.radius, [&](std::uint32_t i, Vec2 at) {
            if (within_radius(r.position, at, r.radius))
                sim.enemies[i].revealed = true;
        });
}

} // namespace ew::sim
