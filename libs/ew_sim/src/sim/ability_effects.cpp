// Abilities in battle: their immediate effect, and phases 5 and 6 (timers, barricades, meteors).

#include <algorithm>
#include <cmath>

#include "step_phases.hpp"

namespace ew::sim {

namespace {

// Stopping at zero lets callers test for an active effect with timer > 0.
void countdown(float& timer, float dt) {
    timer = std::max(timer - dt, 0.0f);
}

void meteor_lands(Sim& sim, const PendingMeteor& m) {
    sim.push(SimEvent::MeteorImpact{m.radius, m.position});
    // Walking by index works because damage_enemy leaves the dead in the list. They are removed
    // later, in phase_deaths.
    for (std::size_t i = 0; i < sim.enemies.size(); ++i) {
        const SimEnemy& e = sim.enemies[i];
        if (!(e.health > 0.0f))
            continue;
        float d = std::sqrt(distance_squared(e.position, m.position));
        if (!(d <= m.radius))
            continue;
        // The damage is scaled by distance from the centre, and enemies for whom nothing is left
        // get neither a hit nor an event.
        float amount = area_falloff(d, m.radius) * m.damage;
        if (amount > 0.0f)
            sim.damage_enemy(i, amount, DamageType::Magic, false, DamageSource::ability(), true, true);
    }
}

void holy_strike(Sim& sim, const AbilityEffect::HolyStrike& strike) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < sim.enemies.size(); ++i) {
        const SimEnemy& e = sim.enemies[i];
        // These are enemies damage_enemy would ignore. Leaving them out keeps a strike from being
        // spent on a target that cannot be hurt.
        if (e.health > 0.0f && !hidden_underground(e))
            candidates.push_back(i);
    }
    for (std::uint32_t k = 0; k < strike.targets && !candidates.empty(); ++k) {
        // The pick is a position in candidates, which must be translated into an enemy index
        // before use.
        std::uint64_t pick = sim.pick_index(candidates.size());
        std::size_t enemy = candidates[pick];
        // The last entry fills the gap, so from {0, 2, 5} a pick of 0 leaves {5, 2}. The order
        // changes, and with it the enemy a later pick stands for.
        candidates[pick] = candidates.back(); // no enemy is struck twice
        candidates.pop_back();
        sim.push(SimEvent::HolyStrike{sim.enemies[enemy].position});
        sim.damage_enemy(enemy, strike.damage, DamageType::Magic, false, DamageSource::ability(), false,
                         true);
    }
}

// Holds what the BarricadeFallen event needs, because the barricade's own slot may be overwritten
// before the event is pushed.
struct FallenBarricade {
    std::uint32_t id = 0;
    Vec2 position;
};

// Run the barricades' and the queued meteors' timers down by dt and move out, in list order, the
// barricades that fall (time out or beaten down) and the meteors that land.
void countdown_barricades(std::vector<Barricade>& barricades, float dt, std::vector<FallenBarricade>& out) {
    // Survivors are packed towards the front as the list is walked. kept never passes the element
    // being read, so nothing unread is overwritten: if the middle one of three falls, the third
    // moves to slot 1 and the list shrinks to 2.
    std::size_t kept = 0;
    for (Barricade& b : barricades) {
        b.time_left -= dt;
        if (b.time_left > 0.0f && b.health > 0.0f)
            barricades[kept++] = b;
        else
            out.push_back({b.id, b.position});
    }
    barricades.resize(kept);
}

void countdown_pending_meteors(std::vector<PendingMeteor>& meteors, float dt,
                               std::vector<PendingMeteor>& out) {
    std::size_t kept = 0;
    for (PendingMeteor& m : meteors) {
        // A meteor with no delay still waits in the queue until this countdown next runs, then
        // lands.
        m.delay -= dt;
        if (m.delay > 0.0f)
            meteors[kept++] = m;
        else
            out.push_back(m);
    }
    meteors.resize(kept);
}

} // namespace

// The final branch takes whatever alternative is not named before it, so a new kind of effect
// needs its own branch ahead of that one.
void Sim::apply_ability_effect(const AbilityEffect& effect, Vec2 target) {
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, AbilityEffect::Meteor>) {
                // Nothing is hurt yet. The meteor keeps the point chosen now and strikes there
                // once phase_barricades_and_meteors has run its delay down.
                pending_meteors.push_back(PendingMeteor{target, e.delay, e.damage, e.radius});
            } else if constexpr (std::is_same_v<E, AbilityEffect::Blizzard>) {
                // A second cast replaces strength and time instead of adding to them. The strength
                // is not reset when the timer runs out, so it counts for nothing without a check
                // of the timer.
                blizzard_slow = e.slow;
                blizzard_timer = e.duration;
            } else if constexpr (std::is_same_v<E, AbilityEffect::Barricade>) {
                // The barricade stands on the closest point of a path, not where the player aimed,
                // and the event reports that moved position.
                NearestPathPoint at = grid.nearest_path_point(target);
                Barricade b{take_id(), at.path, at.distance, at.point, e.health, e.health, e.duration};
                barricades.push_back(b);
                push(SimEvent::BarricadeRaised{b.id, b.position});
            } else if constexpr (std::is_same_v<E, AbilityEffect::TimeRift>) {
                for (SimEnemy& enemy : enemies)
                    if (enemy.health > 0.0f && within_radius(target, enemy.position, e.radius))
                        enemy.stun_timer = std::max(enemy.stun_timer, e.duration);
            } else if constexpr (std::is_same_v<E, AbilityEffect::HolyStrike>) {
                holy_strike(*this, e);
            } else if constexpr (std::is_same_v<E, AbilityEffect::GoldRush>) {
                gold_rush_mult = e.mult;
                gold_rush_timer = e.duration;
            } else {
                war_horn_mult = e.fire_rate_mult;
                war_horn_timer = e.duration;
            }
        },
        effect.value);
}

void phase_ability_timers(Sim& sim, float dt) {
    for (float& cooldown : sim.ability_cooldowns)
        countdown(cooldown, dt);
    countdown(sim.blizzard_timer, dt);
    countdown(sim.gold_rush_timer, dt);
    countdown(sim.war_horn_timer, dt);
}

void phase_barricades_and_meteors(Sim& sim, float dt) {
    if (!sim.barricades.empty()) {
        std::vector<FallenBarricade> fallen;
        countdown_barricades(sim.barricades, dt, fallen);
        for (const FallenBarricade& b : fallen)
            sim.push(SimEvent::BarricadeFallen{b.id, b.position});
    }
    if (!sim.pending_meteors.empty()) {
        std::vector<PendingMeteor> landing;
        // Landing meteors leave the queue before any of them does damage, so the queue is already
        // settled when enemies are hit.
        countdown_pending_meteors(sim.pending_meteors, dt, landing);
        for (const PendingMeteor& m : landing)
            meteor_lands(sim, m);
    }
}

} // namespace ew::sim
