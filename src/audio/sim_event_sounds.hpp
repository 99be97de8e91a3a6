#pragma once
// Which sound a battle event asks for: at most one per event, chosen by the event kind and,
// for shots, hits, abilities and disabled towers, by what the battle says about their source.

#include <optional>

#include "battle/sfx_request.hpp"
#include "eng/ecs/system_param.hpp"
#include "ew/sim/sim/sim.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"

namespace ew {

// The sound of one event, or none. Indices the battle hands out that address no record give
// no sound.
std::optional<SfxKind> sound_for_event(const sim::SimEvent& event, const sim::Sim& battle);

// Per frame, in SimVisualsSet: one request per sounding event of the frame, in event order.
void play_sim_event_sounds(eng::Res<FrameEvents> frame, eng::Res<SimResource> battle,
                           eng::MessageWriter<PlaySfx> sfx);

} // namespace ew
