#pragma once
// One texel function per generated surface, over the 256 × 256 grid of texel corners
// (u = column / 256, v = row / 256). Pure 32-bit float code on the tileable noise, so every
// texture tiles without seams and comes out the same on every machine.

#include <array>
#include <cstdint>

namespace ew::textures {

inline constexpr std::uint32_t texture_side = 256;

// Colour as it will be stored in an sRGB image (packing clamps) and a relative height, only
// used to derive the normal map.
struct SurfaceTexel {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float height = 0.0f;
};

using Rgb = std::array<float, 3>;
using TexelFunction = SurfaceTexel (*)(float u, float v);

// u and v of texel index i (row-major).
float texel_u(std::uint32_t i);
float texel_v(std::uint32_t i);

// Surfaces with a normal map.
SurfaceTexel bricks_texel(float u, float v);
SurfaceTexel cracked_stone_texel(float u, float v);
SurfaceTexel wood_grain_texel(float u, float v);
SurfaceTexel planks_texel(float u, float v);
SurfaceTexel shingles_texel(float u, float v);
SurfaceTexel light_wood_texel(float u, float v);
SurfaceTexel metal_texel(float u, float v);
SurfaceTexel lava_texel(float u, float v);
SurfaceTexel water_texel(float u, float v);

// Single colour images.
Rgb marble_texel(float u, float v);
Rgb cloud_texel(float u, float v);
Rgb swirl_texel(float u, float v);
Rgb rune_texel(float u, float v);
// Cloth in `colour` with weave, folds and a gold hem.
Rgb banner_cloth_texel(float u, float v, Rgb colour);
// Ridged grey vein bands.
Rgb vein_texel(float u, float v);

} // namespace ew::textures
