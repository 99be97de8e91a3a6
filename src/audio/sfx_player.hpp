#pragma once
// The one player of sound requests: drops them while the effects volume is off, holds every
// kind to its limit of starts per 0.1 s of the real clock, picks a variant at random and
// spreads its pitch a little, and starts a one-shot that removes itself when it ends.

#include "audio/sound_files.hpp"
#include "battle/sfx_request.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/time/time.hpp"
#include "save/save_data.hpp"

namespace ew {

// Seconds within which a kind's starts count against its limit.
inline constexpr float sfx_limit_window = 0.1f;

// Forgets the kind's starts 0.1 s or more before `now`; when fewer than the kind's limit are
// left, records a start at `now` and says yes.
bool admit_sfx(SfxLimiter& limiter, SfxKind kind, float now);

// The playback speed for a draw u in [0, 1): 1 + jitter × (2u − 1).
float sfx_speed(float jitter, float u);

// The playback volume: the effects setting times the kind's loudness.
float sfx_volume(float setting, SfxKind kind);

// Per frame, in every state. Requests wait unread until the handles exist.
void play_sfx(eng::Commands& commands, eng::MessageReader<PlaySfx> requests, eng::OptRes<SfxHandles> handles,
              eng::Res<GameSettings> settings, eng::Res<eng::RealTime> clock,
              eng::ResMut<SfxLimiter> limiter);

} // namespace ew
