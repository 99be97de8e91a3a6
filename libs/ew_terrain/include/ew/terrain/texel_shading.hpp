#pragma once
// The look of the ground at one world point: colour in linear light, a relief height for the
// normal map and a glow amount. Built from palette colours, noise, the shape's road and pool
// fields, the road styles and the scattered features; no image is sampled. Pure and safe to
// call from many threads at once.

#include <string_view>

#include "ew/terrain/ground_colors.hpp"
#include "ew/terrain/road_surface.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "ew/terrain/theme_palette.hpp"

namespace ew::terrain {

// Switches fixed for a whole bake, chosen from the theme name and its palette.
struct TexelOptions {
    bool flowers = false;    // meadows with flowers
    bool lava_pools = false; // the pools hold glowing lava
    bool flagstones = false; // the ground is paved instead of strewn with rock patches
    GroundStyle ground_style = GroundStyle::Dirt;
    friend bool operator==(const TexelOptions&, const TexelOptions&) = default;
};

TexelOptions texel_options(std::string_view theme, const ThemePalette& palette);

struct TexelSample {
    Rgb color;           // linear, not clamped
    float relief = 0.0f; // only differences between neighbouring texels matter
    float glow_amount = 0.0f;
};

TexelSample bake_texel(const TerrainShape& shape, float x, float z, const GroundColors& colors,
                       const TexelOptions& options);

} // namespace ew::terrain
