#pragma once
// Smooth pseudo-random variation for textures and the ground: a tileable value noise over an
// integer hash, its two fractal sums, and the integer cell hash of the texture generators.
// Every function is pure and computed in 32-bit floats and 32-bit wrapping integers, one
// rounding per operation, so the same seeds give the same picture on every machine.

#include <cstdint>

namespace ew::terrain {

// Noise in [0, 1] at lattice coordinates (x, y), repeating every `period` cells (at least 1;
// a smaller period stops the program).
float value_noise(float x, float y, std::int32_t period, std::uint32_t seed);

// Fractal sum over texture coordinates where one tile is [0, 1): octave k has period and
// frequency base_period × 2^k and seed seed + 101 k, so the result tiles exactly.
float tileable_fbm(float u, float v, std::int32_t base_period, std::int32_t octaves, std::uint32_t seed);

// Fractal sum over coordinates the caller has already scaled (and shifted): octave k samples
// at 2^k times them with period 65536 and seed seed + 131 k.
float world_fbm(float x, float y, std::int32_t octaves, std::uint32_t seed);

// A random value in [0, 1] for one texture cell; each generator passes its own salt.
float lattice_hash(std::int32_t column, std::int32_t row, std::uint32_t salt);

} // namespace ew::terrain
