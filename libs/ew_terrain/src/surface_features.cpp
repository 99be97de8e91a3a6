/*
 * Places small ground features from hashes of grid cells and keeps no state, so a point and seed
 * give the same result in any order of calls. scatter_discs and cell_noise find the cell holding
 * the point, visit the 3 x 3 block around it and mix each cell's key with salts of the seed.
 * scatter_pebbles and scatter_stones turn a disc hit into blended colour and added relief, written
 * into the caller's values.
 */
#include "ew/terrain/surface_features.hpp"

#include <cmath>
#include <limits>

#include "ew/core/arith.hpp"
#include "floor_index.hpp"

namespace ew::terrain {
namespace {

std::uint32_t cell_key(std::int32_t i, std::int32_t j) {
    return (static_cast<std::uint32_t>(i) * 0x8DA6B343u) ^ (static_cast<std::uint32_t>(j) * 0xD8163841u);
}

// One seed salted three more ways, so presence, position and size of a feature never correlate.
struct Salts {
    std::uint32_t s, a, b, c;
};

Salts salts(std::uint32_t seed) {
    const std::uint32_t s = seed * 0xCB1AB31Fu;
    return {s, s - 0x34E54CE1u, s - 0x69CA99C2u, s + 0x6150195Du};
}

std::int32_t grid_index(float v, float cell) {
    return floor_index(v / cell);
}

float distance(float x, float z, float px, float pz) {
    const float dx = x - px;
    const float dz = z - pz;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

// m >> 15 has at most 17 bits, so the xor stays within 24 bits, which a float holds exactly; the
// result lies in 0 to 1, both ends included.
float feature_hash(std::uint32_t v) {
    std::uint32_t m = v ^ (v >> 13);
    m *= 0x5BD1E995u;
    return static_cast<float>((m & 0xFFFFFFu) ^ (m >> 15)) / 16777215.0f;
}

// A centre can lie anywhere in its own cell, so the 3 x 3 search is enough while rmax does not
// exceed cell; a larger disc could be cut off at the block's edge.
DiscHit scatter_discs(float x, float z, float cell, float density, float rmin, float rmax,
                      std::uint32_t seed) {
    const std::int32_t gx = grid_index(x, cell);
    const std::int32_t gz = grid_index(z, cell);
    const Salts s = salts(seed);
    DiscHit best;
    for (std::int32_t i = -1; i <= 1; ++i) {
        for (std::int32_t j = -1; j <= 1; ++j) {
            const std::int32_t ci = wrapping_add(gx, i);
            const std::int32_t cj = wrapping_add(gz, j);
            const std::uint32_t key = cell_key(ci, cj);
            const float q = feature_hash(key ^ s.s);
            // Density is the share of cells that hold a disc, and dividing q by it spreads pick
            // over 0 to 1: with density 0.05, q = 0.02 passes and gives pick 0.4.
            if (!(q <= density))
                continue;
            const float r = rmin + feature_hash(key ^ s.c) * (rmax - rmin);
            const float px = (static_cast<float>(ci) + feature_hash(key ^ s.a)) * cell;
            const float pz = (static_cast<float>(cj) + feature_hash(key ^ s.b)) * cell;
            const float d = distance(x, z, px, pz);
            // d is never below 0, so r > d also makes r positive and the later division by
            // best.radius is defined.
            if (!(r > d))
                continue;
            // A later disc covers an earlier one only where the point lies within the earlier
            // disc's radius of the later centre.
            if (!best.hit || d / best.radius < 1.0f)
                best = DiscHit{true, d, r, q / density};
        }
    }
    return best;
}

CellSample cell_noise(float x, float z, float cell, std::uint32_t seed) {
    const std::int32_t gx = grid_index(x, cell);
    const std::int32_t gz = grid_index(z, cell);
    const Salts s = salts(seed);
    CellSample out{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0.0f};
    for (std::int32_t i = -1; i <= 1; ++i) {
        for (std::int32_t j = -1; j <= 1; ++j) {
            const std::int32_t ci = wrapping_add(gx, i);
            const std::int32_t cj = wrapping_add(gz, j);
            const std::uint32_t key = cell_key(ci, cj);
            // Feature points keep 0.15 of their cell clear on each side.
            const float px = (static_cast<float>(ci) + 0.15f + 0.7f * feature_hash(key ^ s.s)) * cell;
            const float pz = (static_cast<float>(cj) + 0.15f + 0.7f * feature_hash(key ^ s.a)) * cell;
            const float d = distance(x, z, px, pz);
            if (d < out.f1) {
                // u belongs to the nearest feature point, so it is constant across one stone; f2
                // must take the old f1 before f1 is overwritten.
                out.u = feature_hash(key ^ s.b);
                out.f2 = out.f1;
                out.f1 = d;
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    }
    return out;
}

void scatter_pebbles(Rgb& color, float& relief, float x, float z, Rgb stone, float amount) {
    if (amount <= 0.01f)
        return;
    const Rgb grey = desaturate(stone, 0.6f);
    const auto paint = [&](const DiscHit& h) {
        if (!h.hit)
            return;
        const float d = h.distance, r = h.radius, k = h.pick;
        const float w = 1.0f - smoothstep(0.75f * r, r, d);
        const float b = (k - 0.5f) * 0.2f + (1.0f - d / r) * 0.45f + 0.8f;
        const Rgb pebble = k < 0.5f ? stone * 1.35f * b : grey * 0.9f * b;
        color = lerp(color, pebble, w);
        const float dr = d / r;
        relief = relief + max_f(1.0f - dr * dr, 0.0f) * w * 1.4f;
    };
    // The coarser layer is painted second, so its larger pebbles cover the small ones.
    paint(scatter_discs(x, z, 0.09f, 0.45f * amount, 0.012f, 0.024f, 31));
    paint(scatter_discs(x, z, 0.2f, 0.22f * amount, 0.022f, 0.042f, 37));
}

void scatter_stones(Rgb& color, float& relief, float x, float z, Rgb stone, float cell, float density,
                    float rmin, float rmax, std::uint32_t seed) {
    const DiscHit h = scatter_discs(x, z, cell, density, rmin, rmax, seed);
    if (!h.hit)
        return;
    const float d = h.distance, r = h.radius, k = h.pick;
    // The ground darkens towards the rim, down to 0.65 at d = r, while the stone's cover ends at
    // 0.95 r, which leaves a dark ring around the stone.
    const float rim = 1.0f - 0.35f * smoothstep(0.8f * r, r, d);
    const float cover = 1.0f - smoothstep(0.82f * r, 0.95f * r, d);
    const Rgb tone = desaturate(stone, 0.3f) * (0.85f + 0.3f * (1.0f - d / r)) * (0.7f + 0.4f * k);
    color = lerp(color * rim, tone, cover);
    relief = relief + (0.8f + 0.4f * (1.0f - d / r)) * cover;
}

} // namespace ew::terrain
