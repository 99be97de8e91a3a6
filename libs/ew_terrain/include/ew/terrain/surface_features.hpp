#pragma once
// Small discrete things scattered over the baked ground: discs on a jittered grid (flowers,
// leaves, pebbles, stones) and cellular distances (flagstones, cobbles, cracked clay). Integer
// hashing only, so they stay cheap at hundreds of millions of calls per bake.

#include <cstdint>

#include "ew/terrain/shading_math.hpp"

namespace ew::terrain {

// A 32-bit value hashed to [0, 1].
float feature_hash(std::uint32_t v);

// The disc under a point; distance, radius and pick (0..1) only mean something when `hit`.
struct DiscHit {
    bool hit = false;
    float distance = 0.0f;
    float radius = 0.0f;
    float pick = 0.0f;
};

// Distances to the nearest and second-nearest feature point, and a random value of the
// nearest point's cell.
struct CellSample {
    float f1 = 0.0f;
    float f2 = 0.0f;
    float u = 0.0f;
};

// Discs placed with probability `density` per cell of size `cell`, radii from rmin to rmax.
DiscHit scatter_discs(float x, float z, float cell, float density, float rmin, float rmax,
                      std::uint32_t seed);

CellSample cell_noise(float x, float z, float cell, std::uint32_t seed);

// Paints two layers of pebbles of stone colour `stone` into a running colour and relief;
// `amount` scales how many there are and nothing changes at 0.01 or less.
void scatter_pebbles(Rgb& color, float& relief, float x, float z, Rgb stone, float amount);

// Paints single stones with a darkened rim into a running colour and relief.
void scatter_stones(Rgb& color, float& relief, float x, float z, Rgb stone, float cell, float density,
                    float rmin, float rmax, std::uint32_t seed);

} // namespace ew::terrain
