#pragma once
// The small float helpers of the ground shading: linear-light colours, blends and easing curves.
// Each is written out in the order its rounding must happen (the build forbids fused
// multiply-adds), so the baked maps come out bit for bit the same everywhere.

#include <cmath>

namespace ew::terrain {

// A colour in linear light; channels are not clamped.
struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline Rgb operator*(Rgb c, float s) {
    return {c.r * s, c.g * s, c.b * s};
}
inline Rgb operator*(float s, Rgb c) {
    return {s * c.r, s * c.g, s * c.b};
}

// NaN-ignoring like fmax/fmin, so a NaN never wins a comparison against a number.
inline float max_f(float a, float b) {
    return std::fmax(a, b);
}
inline float min_f(float a, float b) {
    return std::fmin(a, b);
}

inline float clamp_f(float v, float lo, float hi) {
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Rgb lerp(Rgb a, Rgb b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)};
}

// Eases from 0 at e0 to 1 at e1; with e0 > e1 it falls as v grows.
inline float smoothstep(float e0, float e1, float v) {
    const float s = clamp_f((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return s * s * (3.0f - 2.0f * s);
}

inline float luminance(Rgb c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Moves a colour toward its own grey by `amount`.
inline Rgb desaturate(Rgb c, float amount) {
    const float l = luminance(c);
    return lerp(c, Rgb{l, l, l}, amount);
}

// The fractional part, always positive.
inline float frac(float v) {
    return std::fabs(v - std::trunc(v));
}

// A per-stone random tilt from a cell's random value, spread over ±spread/2.
inline float stone_jitter(float u, float spread) {
    return (frac(std::sin(12.9898f * u) * 43758.547f) - 0.5f) * spread;
}

} // namespace ew::terrain
