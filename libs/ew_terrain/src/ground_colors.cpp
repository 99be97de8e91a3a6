/*
 * Turns a theme's sRGB colours into linear light, channel by channel along the sRGB curve: a
 * straight line near black and a 2.4 power above it, dropping alpha.
 */
#include "ew/terrain/ground_colors.hpp"

#include <cmath>

namespace ew::terrain {
namespace {

float linear_channel(float c) {
    if (c <= 0.04045f)
        return c / 12.92f;
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

} // namespace

Rgb linear_rgb(Srgba c) {
    return {linear_channel(c.r), linear_channel(c.g), linear_channel(c.b)};
}

GroundColors ground_colors(const ThemePalette& palette) {
    return {linear_rgb(palette.ground), linear_rgb(palette.ground_dark), linear_rgb(palette.ground_patch),
            linear_rgb(palette.road), linear_rgb(palette.rock)};
}

} // namespace ew::terrain
