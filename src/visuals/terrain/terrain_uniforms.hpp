#pragma once
// The terrain shader's uniform block: seven vectors of four 32-bit floats, 112 bytes, in the
// order the shader declares them.

#include <array>
#include <cstdint>
#include <vector>

#include "ew/terrain/theme_palette.hpp"
#include "visuals/terrain/terrain_layers.hpp"

namespace ew {

using Vec4f = std::array<float, 4>;

struct TerrainUniforms {
    Vec4f params{};        // terrain_param, caustics strength, glow switch, 0.035
    Vec4f caustic_color{}; // linear rgb, 1; all zero without caustics
    Vec4f rock{};          // linear rgb, 1
    Vec4f surface{};       // detail textures present, 0.3
    Vec4f tint_ground{};   // tint, tiling scale
    Vec4f tint_road{};
    Vec4f tint_rock{};
};

inline constexpr std::size_t terrain_uniform_bytes = 112;

TerrainUniforms terrain_uniforms(const terrain::ThemePalette& palette, const TerrainLayers& layers,
                                 bool has_textures);
std::vector<std::uint8_t> pack_terrain_uniforms(const TerrainUniforms& u);

// The palette's glow in linear RGBA times 3 (alpha included), or opaque black.
Vec4f terrain_emissive(const terrain::ThemePalette& palette);

// An sRGB colour in linear RGB with w = 1.
Vec4f linear_rgb1(const Srgba& c);

} // namespace ew
