#include "visuals/decor/decor_colour.hpp"

#include <algorithm>
#include <array>

#include "ew/core/hex_color.hpp"

namespace ew::decor {

namespace {

// Moves the linear luminance L to T = clamp(L + delta) by mixing towards black (T < L) or white
// (T > L). The engine colour already holds the linear values the luminance is taken of.
eng::Color shift_luminance(eng::Color c, float delta) {
    const float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    const float t = std::clamp(l + delta, 0.0f, 1.0f);
    if (l > t) {
        const float k = (l - t) / l;
        return eng::Color::linear(c.r * (1.0f - k), c.g * (1.0f - k), c.b * (1.0f - k), c.a);
    }
    if (l < t) {
        const float k = (t - l) / (1.0f - l);
        return eng::Color::linear(c.r * (1.0f - k) + k, c.g * (1.0f - k) + k, c.b * (1.0f - k) + k, c.a);
    }
    return c;
}

} // namespace

eng::Color hex(std::string_view text) {
    const Srgba c = parse_hex_color(text);
    return eng::Color::srgb(c.r, c.g, c.b, c.a);
}

eng::Color darker(eng::Color c, float amount) {
    return shift_luminance(c, -amount);
}

eng::Color lighter(eng::Color c, float amount) {
    return shift_luminance(c, amount);
}

eng::Color mix(eng::Color a, eng::Color b, float t) {
    const std::array<float, 4> x = a.to_srgb();
    const std::array<float, 4> y = b.to_srgb();
    std::array<float, 4> m{};
    for (int i = 0; i < 4; ++i)
        m[i] = x[i] * (1.0f - t) + y[i] * t;
    return eng::Color::srgb(m[0], m[1], m[2], m[3]);
}

} // namespace ew::decor
