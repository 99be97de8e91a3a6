#pragma once
// The effect atlas: a 5 x 5 grid of 256-texel sprite shapes generated in code at start-up.
// Shapes live in alpha (grey in RGB); a particle's colour comes from its vertices.

#include <cstdint>

#include "eng/assets/image.hpp"
#include "eng/render/image.hpp"

namespace ew {

enum class EffectSprite : std::uint8_t {
    GlowDot = 0,
    Star = 1,
    Streak = 2,
    Ring = 3,
    Smoke = 4,
    SmokeAlt = 5,
    Flame = 6,
    Shard = 7,
    Snowflake = 8,
    RuneCircle = 9,
    Dust = 10,
    Crackle = 11,
    SmokeBroad = 12,
    Spark = 13,
    Splash = 14,
    Band = 15,
    Frame = 16,
    Shockwave = 17,
    CrossRing = 18,
    Leaf = 19,
};

inline constexpr std::uint32_t effect_atlas_size = 1280;
inline constexpr std::uint32_t effect_cell_size = 256;

// Octaves of the shared value noise (period 65536) at doubling frequency and halving weight, normalised to
// [0, 1].
float value_fbm(float x, float y, std::uint32_t seed, std::uint32_t octaves);

// Alpha and grey level of one texel of a drawn cell (0..19), before encoding.
struct CellTexel {
    float alpha;
    float grey;
};
CellTexel effect_cell_texel(std::uint32_t cell, std::uint32_t x, std::uint32_t y);

// How far from its centre a cell's shape reaches, as a share of half the cell's side: every
// texel of the cell's full-size level lying farther out along either axis is clear. The round
// soft shapes fade out before the rim, so a quad cut to that square shows the whole shape and
// spares software GL the fragments of the clear margin (a twelfth of a puff's quad).
float effect_cell_reach(std::uint8_t cell);

// Whether everything a cell shows lies within the circle inside its square cut to its reach:
// such a sprite, turned, covers no more pixels than unturned.
bool effect_cell_is_round(std::uint8_t cell);

// A value in [0, 1] as a byte, truncated; a value that is not a number gives 0.
std::uint8_t encode_unit_byte(float v);

eng::Image build_effect_atlas();

// Levels of the atlas's mip chain the sampler may read: down to one texel per cell side, the
// last level where no texel averages two cells together.
inline constexpr std::uint32_t effect_atlas_clean_levels = 9;

// The atlas with its whole mip chain, its greys linear. Particles are a few pixels to a few dozen across
// while a cell is 256 texels: sampled without mips every fragment reads texels far from its neighbours',
// which costs software GL more than the rest of an effect's fragment.
eng::TextureData effect_atlas_texture(const eng::Image& atlas);

} // namespace ew
