#pragma once
// The stages of a dead enemy's body: dust and a jolt when it lands, ash, embers and a rising wisp
// when it starts to sink, and a trickle of cinders while it sinks. `size` is the body's size
// factor, the same for all three.
//
// Caller: the dying-body system, with the body's position: vfx_corpse_land once when it reaches
// the ground, vfx_corpse_dissolve once when its rest is over, vfx_corpse_sink every frame of the
// sinking with the frame time.

#include <glm/vec3.hpp>

#include "visuals/vfx/vfx_state.hpp"

namespace ew {

void vfx_corpse_land(Vfx& vfx, glm::vec3 position, float size);
void vfx_corpse_dissolve(Vfx& vfx, glm::vec3 position, float size);
// About 14 cinders a second, one at most per call.
void vfx_corpse_sink(Vfx& vfx, glm::vec3 position, float size, float dt);

} // namespace ew
