// Phases 14 and 15: targeting, firing projectiles, holding beams, and beam damage.

#include <algorithm>

#include "ew/core/arith.hpp"
#include "ew/sim/sim/tower_trait_effects.hpp"
#include "step_phases.hpp"

namespace ew::sim {

namespace {

// Seconds between two damage numbers of a beam, and the slowest cooldown a tower gets.
constexpr float beam_report_seconds = 0.5f;
// Lower rates are lifted to this, so a cooldown is at most 1 / 0.01 = 100 seconds and a rate of
// zero is never divided by.
constexpr float min_fire_rate = 0.01f;

// Total order of floats, with the plain comparison deciding whenever it can.
int order(float a, float b) {
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    // Reached by equal values and by NaN, which the plain comparisons cannot place; the sort in
    // hold_beam needs a consistent answer for them too.
    return ew::total_cmp(a, b);
}

// Index into the candidate list of the enemy a tower picks, by its targeting rule. Candidates may
// come in any order: ties go by list position, as a walk over the list would break them.
std::size_t choose_target(const Sim& sim, const SimTower& tower, const std::vector<std::uint32_t>& candidates,
                          const std::vector<float>& dist_sq) {
    // Needs at least one candidate; the caller has already passed over a tower without any.
    std::size_t best = 0;
    for (std::size_t k = 1; k < candidates.size(); ++k) {
        const SimEnemy& c = sim.enemies[candidates[k]];
        const SimEnemy& b = sim.enemies[candidates[best]];
        const bool later = candidates[k] > candidates[best];
        int o = 0;
        switch (tower.targeting) {
        case TargetMode::First: // furthest along; ties: the later
            o = order(c.distance, b.distance);
            break;
        case TargetMode::Nearest: // closest; ties: the earlier
            o = -order(dist_sq[k], dist_sq[best]);
            break;
        case TargetMode::Strongest: // most health; ties: the later
            o = order(c.health, b.health);
            break;
        }
        // Ties compare indices into the enemy list, not places in candidates. With enemies 5 and 2
        // level, Nearest takes 2 while First and Strongest take 5, whichever the buckets offered
        // first.
        bool better = o > 0 || (o == 0 && (tower.targeting == TargetMode::Nearest ? !later : later));
        if (better)
            best = k;
    }
    return best;
}

// Adds up each Split among the tower's own and its synergy specials, so 1 and 2 targets give 3.
// The sum is kept in 64 bits and capped, so that narrowing it cannot wrap to a small number.
std::uint32_t split_count(const SimTower& tower) {
    std::uint64_t total = 0;
    for (const auto* list : {&tower.specials, &tower.synergy_specials})
        for (const Special& s : *list)
            if (const auto* split = std::get_if<Special::Split>(&s.value))
                total += split->targets;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX));
}

void hold_beam(Sim& sim, SimTower& tower, std::size_t tower_index, const AttackKind::Beam& beam,
               const std::vector<std::uint32_t>& candidates, std::size_t chosen, float dt,
               StepScratch& scratch) {
    const SimEnemy& target = sim.enemies[candidates[chosen]];
    // The main target is stored first in beam_targets, so the front tells whether the beam still
    // holds the same enemy. A change of target starts the ramp again, and this must be read before
    // the list is cleared below.
    if (tower.beam_targets.empty() || tower.beam_targets.front() != target.id)
        tower.beam_time = 0.0f;
    tower.beam_time += dt;
    // With a ramp of 0.5 and a max_mult of 2, one second on a target gives 1.5, and from two
    // seconds on it stays at 2.
    tower.beam_mult = std::min(beam.max_mult, 1.0f + tower.beam_time * beam.ramp);

    // The extra targets are the other candidates nearest the main target; equal distances keep
    // list order.
    struct Extra {
        std::uint32_t index;
        float dist_sq;
    };
    std::vector<Extra> extras;
    std::uint32_t splits = split_count(tower);
    if (splits > 0) {
        for (std::uint32_t i : candidates)
            if (sim.enemies[i].id != target.id)
                extras.push_back({i, distance_squared(sim.enemies[i].position, target.position)});
        std::sort(extras.begin(), extras.end(), [](const Extra& a, const Extra& b) {
            int o = order(a.dist_sq, b.dist_sq);
            return o < 0 || (o == 0 && a.index < b.index);
        });
    }
    // Damage for this step alone, hence dt. A beam does not wait for a cooldown, so fire_rate_mult
    // raises its damage instead, and each extra target takes the full amount as well.
    float amount = tower.damage * tower.damage_mult * tower.fire_rate_mult * tower.beam_mult * dt;
    tower.beam_targets.clear();
    tower.beam_targets.push_back(target.id);
    // Only noted here and dealt in phase_beam_damage. Hits hold indices, so neither the enemies
    // nor the towers may be reordered or removed in between.
    scratch.beam_hits.push_back({candidates[chosen], amount, tower_index});
    for (std::size_t k = 0; k < extras.size() && k < splits; ++k) {
        tower.beam_targets.push_back(sim.enemies[extras[k].index].id);
        scratch.beam_hits.push_back({extras[k].index, amount, tower_index});
    }
}

// Copies the tower's values at the moment of firing, so a later change to the tower's multipliers
// does not reach the shot. The id is left for the caller to give.
SimProjectile launch(const SimTower& tower, const SimEnemy& target, bool air_capable) {
    SimProjectile p;
    p.specials = tower.specials;
    p.specials.insert(p.specials.end(), tower.synergy_specials.begin(), tower.synergy_specials.end());
    p.tower_type = tower.tower_type;
    p.target_pos = target.position;
    p.position = tower.position;
    p.origin = tower.position;
    p.tower_id = tower.id;
    p.target_id = target.id;
    p.damage = tower.damage * tower.damage_mult;
    p.speed = tower.projectile_speed;
    p.splash_radius = tower.splash_radius;
    p.slow_factor = tower.slow_factor;
    p.hits_flying = air_capable;
    p.damage_type = tower.damage_type;
    p.target_flying = target.flying;
    return p;
}

} // namespace

void phase_targeting_and_firing(Sim& sim, float dt, StepScratch& scratch) {
    std::vector<SimProjectile> launched;
    std::vector<std::uint32_t> candidates;
    std::vector<float> dist_sq;
    for (std::size_t ti = 0; ti < sim.towers.size(); ++ti) {
        SimTower& tower = sim.towers[ti];
        // Runs down even while the tower is disabled or has nothing in range, so a rested tower
        // can fire as soon as a target appears.
        tower.cooldown = std::max(tower.cooldown - dt, 0.0f);
        const auto* beam = std::get_if<AttackKind::Beam>(&tower.attack.value);
        if (tower.disabled_timer > 0.0f || std::holds_alternative<AttackKind::Support>(tower.attack.value)) {
            tower.target.reset();
            tower.beam_targets.clear();
            continue;
        }
        const bool air_capable = tower.can_target_flying || tower.anti_air;
        const float reach = tower.range * tower.range_mult;
        const float reach_sq = reach * reach;

        candidates.clear();
        dist_sq.clear();
        // The buckets are built at most once in this loop and shared by the towers. They offer
        // mere candidates, so the exact distance is tested here, squared to save a square root.
        fresh_buckets(sim, scratch).for_each_candidate(tower.position, reach, [&](std::uint32_t i, Vec2 at) {
            float d = distance_squared(at, tower.position);
            // The negated form also turns down a NaN distance.
            if (!(d <= reach_sq))
                return;
            const SimEnemy& e = sim.enemies[i];
            if (!(e.health > 0.0f) || hidden_underground(e) || (e.flying && !air_capable))
                return;
            candidates.push_back(i);
            dist_sq.push_back(d);
        });
        if (candidates.empty()) {
            tower.target.reset();
            if (beam) {
                tower.beam_targets.clear();
                tower.beam_mult = 1.0f;
                tower.beam_time = 0.0f;
            }
            continue;
        }
        std::size_t chosen = choose_target(sim, tower, candidates, dist_sq);
        const SimEnemy& target = sim.enemies[candidates[chosen]];
        tower.target = target.id;

        if (beam) {
            hold_beam(sim, tower, ti, *beam, candidates, chosen, dt, scratch);
        } else if (tower.cooldown <= 0.0f) {
            tower.cooldown = 1.0f / std::max(tower.fire_rate * tower.fire_rate_mult, min_fire_rate);
            launched.push_back(launch(tower, target, air_capable));
        }
    }
    // Shots get their ids and events after the loop, in the order of the towers that fired them.
    for (SimProjectile& p : launched) {
        p.id = sim.take_id();
        sim.push(SimEvent::TowerFired{p.tower_id, p.id});
        sim.projectiles.push_back(std::move(p));
    }
}

void phase_beam_damage(Sim& sim, float dt, StepScratch& scratch) {
    const Special armor_pierce{Special::ArmorPierce{}};
    for (const BeamHit& hit : scratch.beam_hits) {
        const SimTower& tower = sim.towers[hit.tower];
        sim.damage_enemy(hit.enemy, hit.amount, tower.damage_type, specials_any_eq(tower, armor_pierce),
                         DamageSource::tower(tower.tower_type), false, false);
        // The tower's own DeathBlast is preferred to one from a synergy, and a later hit in the
        // same step overwrites the mark of an earlier one.
        const auto* blast = first_special<Special::DeathBlast>(tower.specials);
        if (!blast)
            blast = first_special<Special::DeathBlast>(tower.synergy_specials);
        if (blast)
            sim.enemies[hit.enemy].death_blast_mark =
                DeathBlastMark{blast->radius, blast->damage_fraction, tower.tower_type};
    }
    for (SimTower& tower : sim.towers) {
        if (tower.beam_targets.empty())
            continue;
        tower.beam_number_timer += dt;
        if (tower.beam_number_timer < beam_report_seconds)
            continue;
        // Subtracting keeps the remainder: a timer at 0.48 and a step of 0.04 report once and
        // leave 0.02.
        tower.beam_number_timer -= beam_report_seconds;
        // Reckoned from the tower's present multipliers for the whole half second, not summed from
        // the hits dealt.
        float amount =
            tower.damage * tower.damage_mult * tower.fire_rate_mult * tower.beam_mult * beam_report_seconds;
        for (std::uint32_t id : tower.beam_targets)
            sim.push(SimEvent::EnemyDamaged{false, id, amount, DamageSource::tower(tower.tower_type)});
    }
}

} // namespace ew::sim
