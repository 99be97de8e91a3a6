/*
 * Feeds the frame's battle events into the one HitStop record, then advances that record by the
 * frame's time and passes the resulting speed to the virtual clock.
 */
#include "state/hit_stop_system.hpp"

#include "startup/env_text.hpp"

namespace ew {

void apply_hit_stops(eng::Res<FrameEvents> events, eng::Res<SimResource> battle, eng::Res<eng::Time> time,
                     eng::Res<GameSpeed> speed, eng::ResMut<HitStop> hit_stop,
                     eng::ResMut<eng::VirtualTime> clock, eng::Local<BossWatch> watch) {
    // This has to come before the event loop: clearing the list afterwards would also forget a
    // boss whose spawn is among a new battle's first events.
    watch_battle(*watch, *battle);
    if (const sim::GameConfig* config = battle->config.get()) {
        for (const sim::SimEvent& event : events->events) {
            if (auto preset = hit_stop_for_event(event, *config, watch->bosses)) {
                if (offer_hit_stop(hit_stop.silent(), *preset))
                    hit_stop.mark_changed();
            }
        }
    }
    if (clock.get().is_paused())
        return;
    // Steps that change nothing must not mark the record changed.
    HitStop next = hit_stop.get();
    if (auto relative = advance_hit_stop(next, time->delta_secs(), speed->value)) {
        hit_stop.set(next);
        clock->set_relative_speed(*relative);
    }
}

bool trailer_mode_off() {
    return !env_flag("EW_TRAILER");
}

} // namespace ew
