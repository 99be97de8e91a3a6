#pragma once
// The per-frame system that starts, counts down and ends hit-stops on the virtual clock.

#include "eng/ecs/system_param.hpp"
#include "eng/time/time.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "state/game_speed.hpp"
#include "state/hit_stop.hpp"

namespace ew {

// Runs in SimVisualsSet, so it sees this frame's events. Events are taken into account even
// while the clock is paused; the clock itself is only touched while it runs.
void apply_hit_stops(eng::Res<FrameEvents> events, eng::Res<SimResource> battle, eng::Res<eng::Time> time,
                     eng::Res<GameSpeed> speed, eng::ResMut<HitStop> hit_stop,
                     eng::ResMut<eng::VirtualTime> clock, eng::Local<BossWatch> watch);

// The run condition of apply_hit_stops: false while EW_TRAILER is set to any text (the empty one
// included), so trailer captures have no slow motion. Read afresh every time.
bool trailer_mode_off();

} // namespace ew
