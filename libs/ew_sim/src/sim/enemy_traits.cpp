// Phases 7 to 10: heal auras, per-enemy traits and what they request, regeneration, burns and
// status timers.

#include <algorithm>
#include <cmath>

#include "step_phases.hpp"

namespace ew::sim {

namespace {

// Spacing along the path of children placed behind their parent.
constexpr float brood_spacing = 0.3f;
constexpr float boss_spawn_spacing = 0.4f;
// Shortest ethereal cycle, and the shortest path length used for burrow fractions.
constexpr float min_ethereal_period = 0.1f;
constexpr float min_path_length = 0.001f;

void request_children(const Sim& sim, const SimEnemy& parent, std::string_view child_id, std::uint64_t count,
                      float spacing, StepScratch& scratch) {
    auto child = sim.config->enemy_index(child_id);
    if (!child)
        return;
    for (std::uint64_t k = 1; k <= count; ++k)
        scratch.spawn_requests.push_back(
            SpawnRequest{*child, parent.wave, parent.path,
                         std::max(0.0f, parent.distance - static_cast<float>(k) * spacing)});
}

// Adds dt to a periodic timer; true (with one interval taken off) when it fires this step.
bool periodic_fires(float& timer, float interval, float dt) {
    timer += dt;
    if (timer < interval)
        return false;
    // Keeping the remainder holds the average rate steady: with an interval of 2, a timer at 1.95
    // and a dt of 0.1, it fires and carries 0.05 over. It fires at most once per call.
    timer -= interval;
    return true;
}

// Loops because one large hit can cross several thresholds. With phases below 0.7 and 0.4, a boss
// that drops to 30% health enters both in the same step. Phases are taken in configured order and
// the first one not reached ends the loop. boss_phase only grows, so healing does not repeat a
// phase.
void advance_boss_phases(Sim& sim, SimEnemy& e, const BossConfig& boss, StepScratch& scratch) {
    while (e.boss_phase < boss.phases.size()) {
        const BossPhase& p = boss.phases[e.boss_phase];
        if (!(e.health < p.below * e.max_health))
            break;
        e.speed *= p.speed_mult;
        if (p.shield > 0.0f) {
            // Adds to whatever shield is left, and max_shield rises if the sum exceeds it.
            e.shield += e.max_health * p.shield;
            e.max_shield = std::max(e.max_shield, e.shield);
        }
        if (p.spawn)
            request_children(sim, e, p.spawn->enemy_id, p.spawn->count, boss_spawn_spacing, scratch);
        e.boss_phase += 1;
        // Sent after the increment, so the event carries the number of phases entered so far.
        sim.push(SimEvent::BossPhaseReached{e.id, e.boss_phase});
    }
}

} // namespace

// Gathers the living healers first, then applies them one after another. Heals from several
// sources add up, each capped at max_health, and two healers can heal each other but not
// themselves.
void phase_heal_auras(Sim& sim, float dt, StepScratch& scratch) {
    struct HealSource {
        Vec2 position;
        std::uint32_t id;
        float radius;
        float per_second;
    };
    std::vector<HealSource> sources;
    for (const SimEnemy& e : sim.enemies)
        if (e.health > 0.0f && e.heal_aura)
            sources.push_back({e.position, e.id, e.heal_aura->radius, e.heal_aura->per_second});
    if (sources.empty())
        return;
    // Each enemy takes its heals in source order; which enemies a source reaches does not depend
    // on the order they are healed in, so only the nearby ones need visiting.
    EnemyBuckets& buckets = fresh_buckets(sim, scratch);
    for (const HealSource& s : sources) {
        buckets.for_each_candidate(s.position, s.radius, [&](std::uint32_t j, Vec2 at) {
            if (!within_radius(s.position, at, s.radius))
                return;
            SimEnemy& e = sim.enemies[j];
            // Enemies at zero health can still be in the list, and this test keeps an aura from
            // reviving them.
            if (e.health > 0.0f && e.id != s.id)
                e.health = std::min(e.max_health, e.health + s.per_second * dt);
        });
    }
}

// Updates each living enemy's own state and queues what touches others: children, shield pulses
// and silences go into scratch for phase_trait_effects. Nothing is added to sim.enemies here, so
// the loop's references stay valid.
void phase_enemy_traits(Sim& sim, float dt, StepScratch& scratch) {
    const GameConfig& config = *sim.config;
    for (SimEnemy& e : sim.enemies) {
        if (!(e.health > 0.0f))
            continue;
        const EnemyConfig& c = config.enemies[e.enemy_type];
        e.age += dt;
        if (e.shred_timer > 0.0f) {
            e.shred_timer -= dt;
            if (e.shred_timer <= 0.0f)
                e.shred = 0.0f;
        }
        // The enraged flag makes the speed multiplier apply once, even if the enemy is healed
        // above the threshold and falls below it again.
        if (c.enrage && !e.enraged && e.health < c.enrage->below * e.max_health) {
            e.enraged = true;
            e.speed *= c.enrage->speed_mult;
            sim.push(SimEvent::EnemyEnraged{e.id});
        }
        if (c.brood && periodic_fires(e.brood_timer, c.brood->interval, dt))
            request_children(sim, e, c.brood->enemy_id, c.brood->count, brood_spacing, scratch);
        // Ethereal during the first part of each period. With a period of 5 and a duration of 2,
        // an age of 6.5 leaves 1.5 and counts, while an age of 8 leaves 3 and does not. The
        // minimum period keeps fmod from dividing by zero.
        e.ethereal = c.ethereal && c.ethereal->duration >
                                       std::fmod(e.age, std::max(c.ethereal->period, min_ethereal_period));
        if (c.burrow) {
            // The fraction of the path walked so far; the lower bound avoids a division by zero on
            // an empty path.
            float fraction = e.distance / std::max(sim.grid.path_length(e.path), min_path_length);
            e.burrowed = c.burrow->from <= fraction && fraction <= c.burrow->to;
        } else {
            e.burrowed = false;
        }
        if (c.shield_aura && periodic_fires(e.shield_aura_timer, c.shield_aura->interval, dt))
            scratch.shield_pulses.push_back({e.position, e.id, c.shield_aura->radius, c.shield_aura->amount});
        if (c.tower_disable && periodic_fires(e.disable_timer, c.tower_disable->interval, dt))
            scratch.silences.push_back({e.position, c.tower_disable->radius, c.tower_disable->duration});
        if (c.boss)
            advance_boss_phases(sim, e, *c.boss, scratch);
    }
}

// Carries out what phase_enemy_traits queued. Spawning comes first, so new children can already
// receive haste and shield pulses in this step.
void phase_trait_effects(Sim& sim, StepScratch& scratch) {
    const GameConfig& config = *sim.config;
    for (const SpawnRequest& r : scratch.spawn_requests)
        sim.spawn_enemy(r.enemy_type, r.wave, r.path, r.distance);
    // The old buckets do not hold the new enemies, so the haste queries below need a rebuild.
    if (!scratch.spawn_requests.empty())
        scratch.buckets_ready = false;

    // Every enemy takes the largest factor of the other enemies' haste auras that reach it.
    for (SimEnemy& e : sim.enemies)
        e.haste = 1.0f;
    // Haste is rebuilt from 1 each step, so it ends once an enemy leaves the aura. Auras do not
    // stack: factors of 1.2 and 1.5 give 1.5, and one below 1 has no effect.
    for (std::size_t k = 0; k < sim.enemies.size(); ++k) {
        const SimEnemy& source = sim.enemies[k];
        const auto& aura = config.enemies[source.enemy_type].haste_aura;
        if (!(source.health > 0.0f) || !aura)
            continue;
        const Vec2 at = source.position;
        const std::uint32_t id = source.id;
        const float radius_sq = aura->radius * aura->radius;
        const float mult = aura->speed_mult;
        fresh_buckets(sim, scratch).for_each_candidate(at, aura->radius, [&](std::uint32_t j, Vec2 p) {
            if (!(radius_sq >= distance_squared(at, p)))
                return;
            SimEnemy& e = sim.enemies[j];
            if (e.id != id)
                e.haste = std::max(e.haste, mult);
        });
    }

    for (const ShieldPulseRequest& p : scratch.shield_pulses) {
        for (SimEnemy& e : sim.enemies) {
            if (e.health > 0.0f && e.id != p.source_id && within_radius(p.position, e.position, p.radius)) {
                // Repeated pulses refill a shield without growing it past the larger of max_shield
                // and the pulse. A shield of 30 with a maximum of 50 and a pulse of 40 ends at 50;
                // an enemy with no shield ends at 40.
                e.shield = std::min(e.shield + p.amount, std::max(e.max_shield, p.amount));
                e.max_shield = std::max(e.max_shield, e.shield);
            }
        }
        sim.push(SimEvent::ShieldPulse{p.radius, p.position});
    }

    for (const SilenceRequest& s : scratch.silences) {
        SimTower* nearest = nullptr;
        float best = 0.0f;
        for (SimTower& t : sim.towers) {
            // Towers already disabled are passed over, so two silences in one step normally take
            // two different towers. On equal distance the earlier tower in the list is kept.
            if (t.disabled_timer > 0.0f || !within_radius(s.position, t.position, s.radius))
                continue;
            float d = distance_squared(s.position, t.position);
            if (!nearest || d < best) {
                nearest = &t;
                best = d;
            }
        }
        if (nearest) {
            nearest->disabled_timer = s.duration;
            sim.push(SimEvent::TowerDisabled{nearest->id, s.duration, s.position});
        }
    }
}

void phase_regen_burn_timers(Sim& sim, float dt) {
    std::size_t count = sim.enemies.size();
    for (std::size_t i = 0; i < count; ++i) {
        SimEnemy& e = sim.enemies[i];
        if (!(e.health > 0.0f))
            continue;
        // Burning stops regeneration. The test comes before the timer is reduced, so the step in
        // which a burn ends has no regeneration either.
        if (e.regen > 0.0f && !(e.burn_timer > 0.0f))
            e.health = std::min(e.max_health, e.health + e.regen * dt);
        if (e.burn_timer > 0.0f) {
            // The last step of a burn still deals a full dt of damage, even when less time was
            // left. The reference e is used again after damage_enemy, so that call must not move
            // the enemies in memory.
            e.burn_timer -= dt;
            sim.damage_enemy(i, e.burn_dps * dt, DamageType::Magic, false, DamageSource::tower(e.burn_source),
                             false, false);
        }
        // phase_movement only tests the stun timer; it runs down here. The slow timer is the
        // reverse and runs down there.
        e.stun_timer = std::max(e.stun_timer - dt, 0.0f);
        e.vulnerable_timer = std::max(e.vulnerable_timer - dt, 0.0f);
    }
}

} // namespace ew::sim
