/*
 * Converts colours between sRGB and the linear values Color holds, and darkens them in linear
 * space. Alpha passes through unconverted.
 */
#include "eng/render/color.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

// The piecewise sRGB transfer curve; negative inputs mirror so HDR maths stays monotonic.
float srgb_to_linear(float c) {
    const float s = std::fabs(c);
    const float l = s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    return std::copysign(l, c);
}

float linear_to_srgb(float c) {
    const float s = std::fabs(c);
    // The branches meet where srgb_to_linear switches: 0.0031308 × 12.92 is about 0.04045.
    const float e = s <= 0.0031308f ? s * 12.92f : 1.055f * std::pow(s, 1.0f / 2.4f) - 0.055f;
    return std::copysign(e, c);
}

Color Color::srgb(float r, float g, float b, float a) {
    return Color{srgb_to_linear(r), srgb_to_linear(g), srgb_to_linear(b), a};
}

Color Color::srgb_u8(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    return srgb(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

std::array<float, 4> Color::to_srgb() const {
    return {linear_to_srgb(r), linear_to_srgb(g), linear_to_srgb(b), a};
}

Color darker(Color c, float amount) {
    const float y = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    // One ratio for all channels keeps their proportions: luminance 0.5 less 0.2 scales each by
    // 0.6. Black keeps ratio 1, which avoids dividing by zero.
    const float ratio = y > 0.0f ? std::max(y - amount, 0.0f) / y : 1.0f;
    return Color{std::clamp(c.r * ratio, 0.0f, 1.0f), std::clamp(c.g * ratio, 0.0f, 1.0f),
                 std::clamp(c.b * ratio, 0.0f, 1.0f), c.a};
}

} // namespace eng
