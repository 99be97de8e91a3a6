/*
 * Decides which battle events slow the clock, how strongly and for how long. For each frame,
 * watch_battle first drops the bosses of a replaced battle, then hit_stop_for_event turns events
 * into presets, and offer_hit_stop lets the heavier one win the single HitStop record.
 * advance_hit_stop spends that record frame by frame and hands back the plain game speed once its
 * time has run out.
 */
#include "state/hit_stop.hpp"

#include <type_traits>
#include <variant>

namespace ew {

float hit_stop_weight(float remaining, float slow_factor) {
    return (1.0f - slow_factor) * remaining;
}

bool offer_hit_stop(HitStop& hit_stop, const HitStopPreset& preset) {
    // The negated less-than also refuses a preset when a weight is not a number. A fresh boss kill
    // weighs 0.8 x 0.6 = 0.48, so a meteor at 0.9 x 0.09 = 0.081 displaces it only once less than
    // about 0.101 s remain.
    if (!(hit_stop_weight(hit_stop.remaining, hit_stop.slow_factor) <
          hit_stop_weight(preset.remaining, preset.slow_factor)))
        return false;
    hit_stop.remaining = preset.remaining;
    hit_stop.slow_factor = preset.slow_factor;
    return true;
}

void watch_battle(BossWatch& watch, const sim::Sim& battle) {
    if (battle.config.get() != watch.config || battle.elapsed < watch.elapsed ||
        battle.next_id < watch.next_id)
        watch.bosses.clear();
    // The configuration block stays alive as long as the battle holding it, and a new battle's
    // block is made while the old one still exists, so a new battle never shows an old address.
    watch.config = battle.config.get();
    watch.elapsed = battle.elapsed;
    watch.next_id = battle.next_id;
}

std::optional<HitStopPreset> hit_stop_for_event(const sim::SimEvent& event, const sim::GameConfig& config,
                                                std::set<std::uint32_t>& bosses) {
    return std::visit(
        [&](const auto& e) -> std::optional<HitStopPreset> {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, sim::SimEvent::EnemySpawned>) {
                if (e.enemy_type < config.enemies.size() && config.enemies[e.enemy_type].boss)
                    bosses.insert(e.id);
                return std::nullopt;
            } else if constexpr (std::is_same_v<E, sim::SimEvent::EnemyKilled>) {
                // erase returns 0 for an id that is not listed, so an ordinary enemy's death asks
                // for nothing, and neither does a repeated report for the same boss.
                if (bosses.erase(e.id) == 0)
                    return std::nullopt;
                return boss_kill_hit_stop;
            } else if constexpr (std::is_same_v<E, sim::SimEvent::EnemyLeaked>) {
                return enemy_leak_hit_stop;
            } else if constexpr (std::is_same_v<E, sim::SimEvent::MeteorImpact>) {
                return meteor_hit_stop;
            } else if constexpr (std::is_same_v<E, sim::SimEvent::BossPhaseReached>) {
                return boss_phase_hit_stop;
            } else {
                return std::nullopt;
            }
        },
        event.payload);
}

std::optional<double> advance_hit_stop(HitStop& hit_stop, float frame_delta, float game_speed) {
    if (hit_stop.remaining > 0.0f) {
        hit_stop.remaining -= frame_delta;
        hit_stop.active = true;
        // With speeds 1, 2, 4 and slow factors in (0, 1] the product is finite and positive.
        return static_cast<double>(game_speed * hit_stop.slow_factor);
    }
    // The frame that takes the remaining time to zero or below still runs slowed. The next call
    // lands here once, and the factor of 1 makes the spent record weigh nothing against later
    // offers.
    if (hit_stop.active) {
        hit_stop.active = false;
        hit_stop.slow_factor = 1.0f;
        return static_cast<double>(game_speed);
    }
    return std::nullopt;
}

} // namespace ew
