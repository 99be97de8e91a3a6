#pragma once
// What a prop is made of, as the prop material and later the effects see it: one byte chosen by
// whoever spawns the prop. 0 is a solid prop (rock, bark, stone: back faces culled); any other
// value is a thin one seen from both sides (grass blades, floating pads).

#include <cstdint>

namespace ew {

struct PropSurface {
    std::uint8_t kind = 0;
};

} // namespace ew
