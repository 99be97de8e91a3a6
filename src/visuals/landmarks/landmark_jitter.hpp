#pragma once
// The landmarks' shape jitter: the stone hash keyed by (seed, salt, index), so a landmark rebuilt
// from the same inputs is the same landmark. The keep uses seed 0, a gate its index, a horn its
// own seed.

#include <cstdint>

namespace ew::visuals::landmarks {

// A value in [0, 1]: v = (k × 0x9E3779B9) XOR (seed × 0x85EBCA6B + salt), wrapping.
float landmark_jitter(std::uint32_t seed, std::uint32_t salt, std::uint32_t k);

} // namespace ew::visuals::landmarks
