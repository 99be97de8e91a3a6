#pragma once
// The one float-to-byte conversion of every baked map: round half away from zero, clamp to
// 0..255, NaN giving 0. Equal to clamping ew::round_sat, written out without a call into the
// maths library because it runs for every byte of every map and mip level.

#include <cstdint>

namespace ew::terrain {

inline std::uint8_t rounded_byte(float v) {
    if (!(v > 0.0f))
        return 0; // NaN, zero and below all round to 0 or less
    if (v >= 255.0f)
        return 255;
    const auto whole = static_cast<std::uint32_t>(v); // 0..254
    // Exact: v and its whole part share a binade (or the whole part is 0), so nothing rounds.
    const float fraction = v - static_cast<float>(whole);
    return static_cast<std::uint8_t>(whole + (fraction >= 0.5f ? 1u : 0u));
}

} // namespace ew::terrain
