/*
 * Finds the lattice cell around a point, hashes its four corners and blends them with eased
 * weights, so the noise is continuous and repeats with the period.
 */
#include "visuals/meshgen/value_noise.hpp"

#include <cmath>

namespace ew {

namespace {

// The value of one lattice corner, in [0, 1].
float corner_value(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / 16777215.0f;
}

// The lattice coordinate wrapped into 0..period-1, for negative cells too.
std::uint32_t wrap(double cell, std::uint32_t period) {
    const double p = static_cast<double>(period);
    // fmod keeps the sign of the cell: with period 4, cell -1 gives -1 and the addition turns it
    // into 3.
    double m = std::fmod(cell, p);
    if (m < 0.0)
        m += p;
    return static_cast<std::uint32_t>(m) % period;
}

float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

float value_noise(float x, float y, std::uint32_t period, std::uint32_t seed) {
    // Infinite or NaN input has no cell, and converting a NaN to an integer in wrap would be
    // undefined.
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0.0f;
    const std::uint32_t p = period == 0 ? 1 : period;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float tx = smooth(x - fx);
    const float ty = smooth(y - fy);
    const std::uint32_t x0 = wrap(fx, p);
    const std::uint32_t y0 = wrap(fy, p);
    // The far corner wraps too: with period 4, cell 3 blends towards corner 0, which closes the
    // seam.
    const std::uint32_t x1 = (x0 + 1) % p;
    const std::uint32_t y1 = (y0 + 1) % p;
    const float a = corner_value(x0, y0, seed);
    const float b = corner_value(x1, y0, seed);
    const float c = corner_value(x0, y1, seed);
    const float d = corner_value(x1, y1, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

} // namespace ew
