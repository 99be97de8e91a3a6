#include "ew/terrain/value_noise.hpp"

#include <cmath>

#include "ew/core/arith.hpp"
#include "ew/terrain/precondition.hpp"
#include "floor_index.hpp"

namespace ew::terrain {
namespace {

constexpr std::uint32_t kColumnPrime = 374761393u; // 0x165667B1
constexpr std::uint32_t kRowPrime = 668265263u;    // 0x27D4EB2F
constexpr std::uint32_t kSeedPrime = 0x85EBCA77u;

// The shared finish of every hash: spreads the bits, keeps 24 of them, maps them to [0, 1].
float mix_to_unit(std::uint32_t c) {
    c ^= c >> 13;
    c *= 1274126177u;
    const std::uint32_t r = (c & 0xFFFFFFu) ^ (c >> 16);
    return static_cast<float>(r) / 16777215.0f;
}

// Euclidean remainder: negative cells continue the lattice instead of mirroring it at 0. Every
// period in use is a power of two, where the remainder is a mask (the same result, without the
// division that would dominate the noise's cost).
std::int32_t wrap(std::int32_t i, std::int32_t period) {
    if ((period & (period - 1)) == 0)
        return i & (period - 1);
    const std::int32_t m = i % period;
    return m < 0 ? m + period : m;
}

float corner(std::int32_t column, std::int32_t row, std::uint32_t seed) {
    return mix_to_unit((static_cast<std::uint32_t>(column) * kColumnPrime) ^
                       (static_cast<std::uint32_t>(row) * kRowPrime) ^ (seed * kSeedPrime));
}

} // namespace

float value_noise(float x, float y, std::int32_t period, std::uint32_t seed) {
    require(period >= 1, "value_noise needs a period of at least 1");
    const std::int32_t ix = floor_index(x);
    const std::int32_t iy = floor_index(y);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    const std::int32_t x0 = wrap(ix, period);
    const std::int32_t x1 = wrap(wrapping_add(ix, 1), period);
    const std::int32_t y0 = wrap(iy, period);
    const std::int32_t y1 = wrap(wrapping_add(iy, 1), period);
    const float sx = (3.0f - (fx + fx)) * (fx * fx);
    const float sy = (3.0f - (fy + fy)) * (fy * fy);
    const float v00 = corner(x0, y0, seed);
    const float v10 = corner(x1, y0, seed);
    const float v01 = corner(x0, y1, seed);
    const float v11 = corner(x1, y1, seed);
    const float a0 = v00 + sx * (v10 - v00);
    const float a1 = v01 + sx * (v11 - v01);
    return a0 + sy * (a1 - a0);
}

float tileable_fbm(float u, float v, std::int32_t base_period, std::int32_t octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float norm = 0.0f;
    float amplitude = 0.5f;
    std::int32_t period = base_period;
    for (std::int32_t k = 0; k < octaves; ++k) {
        const float p = static_cast<float>(period);
        sum =
            sum + value_noise(u * p, v * p, period, seed + 101u * static_cast<std::uint32_t>(k)) * amplitude;
        norm = norm + amplitude;
        amplitude = amplitude * 0.5f;
        period = wrapping_mul(period, 2);
    }
    // Scaled by the reciprocal of the amplitude sum (not divided): the textures were made so.
    return sum * (1.0f / norm);
}

float world_fbm(float x, float y, std::int32_t octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float norm = 0.0f;
    float amplitude = 0.5f;
    float frequency = 1.0f;
    for (std::int32_t k = 0; k < octaves; ++k) {
        sum = sum +
              value_noise(x * frequency, y * frequency, 65536, seed + 131u * static_cast<std::uint32_t>(k)) *
                  amplitude;
        norm = norm + amplitude;
        amplitude = amplitude * 0.5f;
        frequency = frequency * 2.0f;
    }
    return sum / norm;
}

float lattice_hash(std::int32_t column, std::int32_t row, std::uint32_t salt) {
    return mix_to_unit((static_cast<std::uint32_t>(row) * kRowPrime) ^
                       (static_cast<std::uint32_t>(column) * kColumnPrime) ^ salt);
}

} // namespace ew::terrain
