/*
 * Supplies repeatable randomness in three forms: hash draws, smooth noise and a sequential
 * generator. The hash functions and value_fbm3 hold no state, so a draw depends only on its
 * arguments and can be made in any order; Wyrand instead advances its state on each call.
 * flora_unit scales flora_hash, and the direction helpers build on flora_unit, while value_fbm3
 * blends its own lattice hash at the corners of a cell.
 */
#include "visuals/flora/flora_random.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ew::flora {

// Unsigned arithmetic wraps by definition, which the mixing relies on. With seed and index 0 only
// the salt remains, so different quantities in one builder need different salts.
std::uint32_t flora_hash(std::uint32_t seed, std::uint32_t index, std::uint32_t salt) {
    const std::uint32_t x = (seed * 374761393u) ^ (index * 668265263u) ^ salt;
    const std::uint32_t y = (x ^ (x >> 13)) * 1274126177u;
    return y ^ (y >> 16);
}

float flora_unit(std::uint32_t seed, std::uint32_t index, std::uint32_t salt) {
    return static_cast<float>(flora_hash(seed, index, salt)) * 0x1p-32f;
}

float flora_unit2(std::uint32_t seed, std::uint32_t k, std::uint32_t j, std::uint32_t salt) {
    // j 0 leaves the salt unchanged, so the result equals flora_unit(seed, k, salt); do not reuse
    // the same salt for both.
    return flora_unit(seed, k, salt ^ (j * 0x85ebca77u));
}

glm::vec4 hash_unit_directions(std::uint32_t seed, std::uint32_t i) {
    const float a = flora_unit(seed, i, 0x2e9de7c5u) - 0.5f;
    // b runs from -0.24 to 0.56, averaging about 0.16, which gives the upward lean.
    const float b = (flora_unit(seed, i, 0x31e88e48u) - 0.3f) * 0.8f;
    const float c = flora_unit(seed, i, 0xb51a69ddu) - 0.5f;
    const float s = flora_unit(seed, i, 0xdf3d4dc4u) * 0.25f + 0.62f;
    const float inv = 1.0f / std::sqrt(a * a + b * b + c * c);
    if (!std::isfinite(inv) || inv <= 0.0f) {
        return {1.0f, 0.0f, 0.0f, s};
    }
    return {a * inv, b * inv, c * inv, s};
}

std::vector<glm::vec4> collect_flora_jitter(std::uint32_t seed, std::uint32_t first, std::uint32_t end) {
    std::vector<glm::vec4> out;
    // Also keeps the unsigned end - first from wrapping in the reserve below.
    if (first >= end) {
        return out;
    }
    out.reserve(end - first);
    for (std::uint32_t i = first; i < end; ++i) {
        out.push_back(hash_unit_directions(seed, i));
    }
    return out;
}

float smooth01(float x) {
    const float q = std::clamp(x, 0.0f, 1.0f);
    return q * q * (3.0f - 2.0f * q);
}

std::int32_t saturating_floor_i32(float x) {
    if (std::isnan(x)) {
        return 0;
    }
    const float f = std::floor(x);
    // The bounds are tested first because converting an out-of-range float to an integer is
    // undefined.
    if (f <= static_cast<float>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // 2^31 is the first float above the range.
    if (f >= 2147483648.0f) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(f);
}

namespace {

float lattice(std::uint32_t s, std::int32_t x, std::int32_t y, std::int32_t z) {
    const std::uint32_t h = s ^ (static_cast<std::uint32_t>(z) * 0x85ebca77u) ^
                            (static_cast<std::uint32_t>(x) * 374761393u) ^
                            (static_cast<std::uint32_t>(y) * 668265263u);
    const std::uint32_t m = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(m ^ (m >> 16)) * 0x1p-32f;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

float value_fbm3(glm::vec3 p, std::uint32_t octaves, std::uint32_t seed) {
    std::uint32_t s = seed * 0xc2b2ae3du;
    float frequency = 1.0f;
    float amplitude = 0.5f;
    float total = 0.0f;
    float norm = 0.0f;
    for (std::uint32_t o = 0; o < std::max(octaves, 1u); ++o) {
        const glm::vec3 q = p * frequency;
        std::int32_t cell[3];
        float w[3];
        for (int a = 0; a < 3; ++a) {
            const float fl = std::floor(q[a]);
            cell[a] = saturating_floor_i32(q[a]);
            // Uses the float floor rather than the saturated cell, so the fraction stays within 0
            // to 1 even for huge coordinates.
            const float f = q[a] - fl;
            w[a] = f * f * (3.0f - 2.0f * f);
        }
        // Wrapping neighbours: the far corner of the last cell wraps like the hash's integers.
        const auto next = [](std::int32_t c) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(c) + 1u);
        };
        const std::int32_t x0 = cell[0], y0 = cell[1], z0 = cell[2];
        const std::int32_t x1 = next(x0), y1 = next(y0), z1 = next(z0);
        // The digits name the y and z corner; x is blended first, then y, then z.
        const float c00 = lerp(lattice(s, x0, y0, z0), lattice(s, x1, y0, z0), w[0]);
        const float c10 = lerp(lattice(s, x0, y1, z0), lattice(s, x1, y1, z0), w[0]);
        const float c01 = lerp(lattice(s, x0, y0, z1), lattice(s, x1, y0, z1), w[0]);
        const float c11 = lerp(lattice(s, x0, y1, z1), lattice(s, x1, y1, z1), w[0]);
        const float value = lerp(lerp(c00, c10, w[1]), lerp(c01, c11, w[1]), w[2]);
        total += value * amplitude;
        norm += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.03f;
        // A new lattice seed per octave keeps the layers from repeating one pattern.
        s += 0x93a31963u;
    }
    // Dividing by the summed amplitudes (0.5 + 0.25 + 0.125 = 0.875 for three octaves) restores
    // the range 0 to 1.
    return total / norm;
}

__extension__ typedef unsigned __int128 U128;

std::uint64_t Wyrand::next_u64() {
    state += 0x2d358dccaa6c78a5ull;
    const U128 m = static_cast<U128>(state) * static_cast<U128>(state ^ 0x8bb84b93962eacc9ull);
    return static_cast<std::uint64_t>(m >> 64) ^ static_cast<std::uint64_t>(m);
}

float Wyrand::next_unit() {
    for (;;) {
        const float v = static_cast<float>(next_u64() >> 1) * 0x1p-63f;
        if (v < 1.0f) {
            return v;
        }
    }
}

std::uint32_t Wyrand::below(std::uint32_t n) {
    const std::uint64_t range = n;
    // For n 3 the threshold is 1: one of the 2^64 outputs is rejected, and the rest divide evenly
    // by 3. n 0 would divide by zero.
    const std::uint64_t threshold = (0 - range) % range; // (2^64 - n) mod n
    for (;;) {
        const U128 m = static_cast<U128>(next_u64()) * range;
        if (static_cast<std::uint64_t>(m) >= threshold) {
            return static_cast<std::uint32_t>(m >> 64);
        }
    }
}

} // namespace ew::flora
