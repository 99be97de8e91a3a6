#pragma once
// Asks for one sound from outside a system's parameters; a world without the sound messages
// (a bare test world) simply stays silent.

#include "battle/sfx_request.hpp"

namespace eng {
class World;
}

namespace ew {

void send_sfx(eng::World& world, SfxKind kind);

} // namespace ew
