#pragma once
// A tower put out of action (frozen, voided, set aflame, smashed, embered): the enemies' effect
// events put this on the tower's entity, and the battle effects run its emitter until the time
// is up.

#include <cstdint>

namespace ew {

struct DisabledFx {
    float remaining = 0.0f; // seconds of the disable left
    float tick = 0.0f;      // the emitter's accumulator
    std::uint8_t kind = 0;  // DisableStyle: 0 frozen, 1 bound by void, 2 boss fire, 3 smashed, 4 embers
};

} // namespace ew
