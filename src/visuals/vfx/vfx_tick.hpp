#pragma once
// The per-frame ageing of the effect state: one-frame lists emptied, particles moved and
// expired, trails aged, the frame's shake handed to the camera.

#include "eng/ecs/system_param.hpp"
#include "eng/time/time.hpp"
#include "save/save_data.hpp"
#include "state/camera_shake.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

// Ages, moves and bounces one list; expired particles leave in one pass that keeps the order.
void step_particles(std::vector<VfxParticle>& list, float dt);

// Ages every trail point; old points fall away (a live trail keeps its newest) and an ended
// trail with fewer than two points is dropped.
void age_trails(Vfx& vfx, float dt);

// One frame of the effect state. `trauma` is the camera's shake amount.
void tick_vfx_state(Vfx& vfx, float dt, bool high_graphics, float& trauma);

void tick_vfx(eng::Res<eng::Time> time, eng::Res<GameSettings> settings, eng::ResMut<Vfx> vfx,
              eng::ResMut<CameraShake> shake);

} // namespace ew
