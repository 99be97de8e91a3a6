// Phase 16: projectiles home on their targets and, on arrival, lay pools, splash, hit and chain.

#include <algorithm>
#include <cmath>

#include "ew/sim/sim/tower_trait_effects.hpp"
#include "step_phases.hpp"

namespace ew::sim {

namespace {

// What a projectile's specials make of its hits, worked out once on arrival.
struct HitProfile {
    bool armor_pierce = false;
    float air_factor = 1.0f;
    float slowed_factor = 1.0f;
    // These three point into the projectile's own specials, so the profile must not outlive the
    // projectile it was made from.
    const Special::Pool* pool = nullptr;
    const Special::ArmorShred* shred = nullptr;
    const Special::Chain* chain = nullptr;
    bool contagion = false;
};

// Multipliers of one kind do not stack: the largest counts, and since they start at 1 a smaller
// value has no effect.
HitProfile profile_of(const Sim& sim, const SimProjectile& p) {
    HitProfile h;
    float bonus_vs_air = 1.0f;
    for (const Special& s : p.specials) {
        if (std::holds_alternative<Special::ArmorPierce>(s.value))
            h.armor_pierce = true;
        else if (const auto* air = std::get_if<Special::BonusVsAir>(&s.value))
            bonus_vs_air = std::max(bonus_vs_air, air->multiplier);
        else if (const auto* slowed = std::get_if<Special::VsSlowed>(&s.value))
            h.slowed_factor = std::max(h.slowed_factor, slowed->multiplier);
        else if (std::holds_alternative<Special::Contagion>(s.value))
            h.contagion = true;
        else if (const auto* pool = std::get_if<Special::Pool>(&s.value); pool && !h.pool)
            h.pool = pool; // the first of each kind counts
        else if (const auto* shred = std::get_if<Special::ArmorShred>(&s.value); shred && !h.shred)
            h.shred = shred;
        else if (const auto* chain = std::get_if<Special::Chain>(&s.value); chain && !h.chain)
            h.chain = chain;
    }
    float air_mult = 1.0f;
    if (p.tower_type < sim.config->towers.size())
        air_mult = sim.config->towers[p.tower_type].air_damage_mult.value_or(1.0f);
    // The tower's own air factor multiplies the special's bonus and may lower it: 1.5 * 0.5 gives
    // 0.75.
    h.air_factor = bonus_vs_air * air_mult;
    return h;
}

float hit_amount(const HitProfile& h, const SimEnemy& e, float base) {
    float amount = base * (e.flying ? h.air_factor : 1.0f);
    bool slowed = e.slow_timer > 0.0f && e.slow > 0.0f;
    return amount * (slowed ? h.slowed_factor : 1.0f);
}

// The amount is worked out from the enemy's state before the hit, so nothing this hit applies can
// raise its own damage.
void strike(Sim& sim, const SimProjectile& p, const HitProfile& h, std::size_t enemy, float base, bool area) {
    float amount = hit_amount(h, sim.enemies[enemy], base);
    sim.damage_enemy(enemy, amount, p.damage_type, h.armor_pierce, DamageSource::tower(p.tower_type), area,
                     true);
    sim.apply_hit_effects(enemy, p, amount);
}

// Hits everyone in the radius with damage scaled by distance. The projectile's target gets no
// special treatment, and evasion is not rolled.
void splash(Sim& sim, const SimProjectile& p, const HitProfile& h, StepScratch& scratch) {
    fresh_buckets(sim, scratch).candidates(p.position, p.splash_radius, scratch.near);
    // scratch.near is walked while strike runs. strike is not given scratch, so it cannot refill
    // the list through it.
    for (std::uint32_t i : scratch.near) {
        const SimEnemy& e = sim.enemies[i];
        if (!(e.health > 0.0f) || hidden_underground(e) || (e.flying && !p.hits_flying))
            continue;
        float distance = std::sqrt(distance_squared(e.position, p.position));
        if (!(distance <= p.splash_radius))
            continue;
        strike(sim, p, h, i, p.damage * area_falloff(distance, p.splash_radius), true);
    }
}

// Jumps from enemy to enemy, each time to the nearest one not yet hit, measured from the last
// victim and not from the first. The first enemy has already taken the full damage from arrive.
void chain(Sim& sim, const SimProjectile& p, const HitProfile& h, std::size_t first, StepScratch& scratch) {
    // Holds every id struck so far, so the chain cannot bounce back to an earlier victim.
    std::vector<std::uint32_t> hit{sim.enemies[first].id};
    Vec2 last = sim.enemies[first].position;
    float damage = p.damage;
    for (std::uint32_t jump = 0; jump < h.chain->jumps; ++jump) {
        std::optional<std::size_t> next;
        float best = 0.0f;
        fresh_buckets(sim, scratch).candidates(last, h.chain->range, scratch.near);
        for (std::uint32_t i : scratch.near) {
            const SimEnemy& e = sim.enemies[i];
            if (!(e.health > 0.0f) || hidden_underground(e) || (e.flying && !p.hits_flying))
                continue;
            if (std::find(hit.begin(), hit.end(), e.id) != hit.end())
                continue;
            float d = distance_squared(last, e.position);
            if (!(h.chain->range * h.chain->range >= d)) // the reach rule of within_radius
                continue;
            if (!next || d < best) { // ties: the earlier in the list
                next = i;
                best = d;
            }
        }
        // With nobody in reach the chain ends early and the remaining jumps are lost.
        if (!next)
            break;
        const SimEnemy& e = sim.enemies[*next];
        sim.push(SimEvent::ChainArc{last, e.position, p.tower_type});
        hit.push_back(e.id);
        // Reduced before the strike, so the first jump is already weaker: 100 damage with a
        // falloff of 0.5 gives 50, then 25.
        damage *= h.chain->falloff;
        last = e.position;
        strike(sim, p, h, *next, damage, false);
    }
}

// The pool comes first and needs no living target. After that a projectile either splashes or hits
// its single target; evasion and chaining belong only to the single hit.
void arrive(Sim& sim, const SimProjectile& p, std::optional<std::size_t> target, StepScratch& scratch) {
    sim.push(SimEvent::ProjectileHit{p.id, p.splash_radius, p.position, p.tower_type});
    HitProfile h = profile_of(sim, p);
    if (h.pool) {
        ActivePool pool;
        pool.position = p.position;
        pool.radius = h.pool->radius;
        // The pool's damage per second is a share of the projectile's damage: 0.2 of 50 gives 10.
        pool.dps = h.pool->dps_fraction * p.damage;
        pool.duration = h.pool->duration;
        pool.tower_type = p.tower_type;
        if (h.shred)
            pool.armor_shred = PoolShred{h.shred->amount, h.shred->duration};
        pool.contagion = h.contagion;
        lay_pool(sim, pool);
    }
    if (p.splash_radius > 0.0f) {
        splash(sim, p, h, scratch);
        return;
    }
    // The target died or left during the flight. A pool or splash has already taken effect by now,
    // but a direct hit is lost.
    if (!target)
        return;
    SimEnemy& e = sim.enemies[*target];
    if (e.flying && !p.hits_flying)
        return;
    // The first test keeps enemies without evasion from using up a random number, which would
    // shift every later roll. With an evasion of 0.25, rolls below 0.25 dodge.
    if (e.evasion > 0.0f && e.evasion > sim.next_float()) {
        sim.push(SimEvent::EnemyDodged{e.id});
        return;
    }
    strike(sim, p, h, *target, p.damage, false);
    if (h.chain)
        chain(sim, p, h, *target, scratch);
}

} // namespace

// Moves each projectile by one step and resolves those that arrive. The index only advances for
// projectiles still in flight, because an erase brings the next one into the same slot.
void phase_projectiles(Sim& sim, float dt, StepScratch& scratch) {
    if (sim.projectiles.empty())
        return;
    EnemyLookup lookup(sim.enemies); // no enemy joins or leaves during this phase
    std::size_t i = 0;
    while (i < sim.projectiles.size()) {
        SimProjectile& p = sim.projectiles[i];
        std::optional<std::size_t> target = lookup.find(p.target_id);
        // A dead target counts as no target. target_pos then keeps its last value, and the
        // projectile flies on to that spot.
        if (target && !(sim.enemies[*target].health > 0.0f))
            target.reset();
        if (target)
            p.target_pos = sim.enemies[*target].position;
        float dx = p.target_pos.x - p.position.x;
        float dz = p.target_pos.z - p.position.z;
        float d = std::sqrt(dx * dx + dz * dz);
        float travel = p.speed * dt;
        // A projectile that can cover the remaining distance arrives: speed 10 and a dt of 0.1
        // travel 1, enough for 0.8. A distance of zero also arrives for any speed that is not
        // negative, so the divisions below do not meet a zero.
        if (travel < d) {
            p.position.x += dx / d * travel;
            p.position.z += dz / d * travel;
            ++i;
            continue;
        }
        p.position = p.target_pos;
        // Moved out before the erase, after which p would refer to the next projectile. The local
        // copy also keeps the specials alive for the profile made in arrive.
        SimProjectile arrived = std::move(p);
        sim.projectiles.erase(sim.projectiles.begin() + static_cast<std::ptrdiff_t>(i));
        arrive(sim, arrived, target, scratch);
    }
}

} // namespace ew::sim
