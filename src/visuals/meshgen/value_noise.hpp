#pragma once
// Tileable 2-D value noise: hashed lattice corners, wrapped modulo the period, blended
// bilinearly with smoothstep weights. The same arguments always give the same value.

#include <cstdint>

namespace ew {

// A value in [0, 1]. The lattice repeats every `period` cells (a period below 1 counts as 1).
float value_noise(float x, float y, std::uint32_t period, std::uint32_t seed);

} // namespace ew
