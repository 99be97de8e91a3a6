#pragma once
// The five palette colours the baked ground is painted with, in linear light. Converted once
// per bake rather than once per texel.

#include "ew/core/hex_color.hpp"
#include "ew/terrain/shading_math.hpp"
#include "ew/terrain/theme_palette.hpp"

namespace ew::terrain {

struct GroundColors {
    Rgb ground;
    Rgb ground_dark;
    Rgb ground_patch;
    Rgb road;
    Rgb rock;
};

// The sRGB transfer function undone; alpha is dropped.
Rgb linear_rgb(Srgba c);

GroundColors ground_colors(const ThemePalette& palette);

} // namespace ew::terrain
