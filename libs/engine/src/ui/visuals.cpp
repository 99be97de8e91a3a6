/*
 * Converts colours between sRGB and linear light with the standard piecewise curve, one channel at
 * a time; alpha passes through unchanged because it is not a light intensity.
 */
#include "eng/ui/visuals.hpp"

#include <cmath>

namespace eng::ui {

float srgb_to_linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float linear_to_srgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Color linear_rgba_to_srgb(Color l) {
    return {linear_to_srgb(l.r), linear_to_srgb(l.g), linear_to_srgb(l.b), l.a};
}

Color srgb_to_linear_rgba(Color s) {
    return {srgb_to_linear(s.r), srgb_to_linear(s.g), srgb_to_linear(s.b), s.a};
}

} // namespace eng::ui
