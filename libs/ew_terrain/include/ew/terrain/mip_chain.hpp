#pragma once
// Complete mip chains computed on the CPU for every texture the game generates or assembles,
// so the renderer never builds mip levels at run time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ew::terrain {

// How a chain's texels are laid out and averaged.
enum class MipTexels : std::uint8_t {
    Colour, // RGBA8, every byte averaged as it is
    Normal, // RGBA8: RGB a unit vector encoded n x 0.5 + 0.5, renormalised once averaged; alpha averaged
    // Two bytes: x and y of a unit vector with z >= 0, encoded as above; each texel's z is rebuilt
    // as sqrt(1 - x^2 - y^2) for the average, which is renormalised. Half the memory of Normal,
    // and what the renderer's shader rebuilds for every normal map.
    NormalXy,
};

// Bytes one texel of the layout takes: 4, or 2 for NormalXy.
constexpr std::uint32_t texel_bytes(MipTexels texels) {
    return texels == MipTexels::NormalXy ? 2u : 4u;
}

// The bytes of level 0 followed directly by every smaller level down to 1 x 1.
struct MipChain {
    std::vector<std::uint8_t> bytes;
    std::uint32_t levels = 0; // level 0 included
    MipTexels texels = MipTexels::Colour;
};

// Each level halves both sides (integer division, at least 1) and averages 2 x 2 blocks of the
// one before; a side of odd length drops its last column or row. Normal maps are renormalised
// as unit vectors (see MipTexels).
MipChain build_mip_chain(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> level0,
                         MipTexels texels);

// Levels of a chain from width x height down to 1 x 1, level 0 included.
std::uint32_t mip_level_count(std::uint32_t width, std::uint32_t height);
// Bytes of a whole chain, level 0 included.
std::size_t mip_chain_size(std::uint32_t width, std::uint32_t height, MipTexels texels = MipTexels::Colour);

// Fills levels 1.. of a chain of mip_chain_size bytes whose level 0 is already in place, the
// rows of each large level spread over `threads` scoped threads. Writing the chain where the
// bake put level 0 spares copying it: fresh memory is the dearest part of a large bake.
void fill_mip_levels(std::span<std::uint8_t> chain, std::uint32_t width, std::uint32_t height,
                     MipTexels texels, std::uint32_t threads);

// Rows [first_row, end_row) of `level` (1 or more) of a chain of mip_chain_size bytes, from the
// rows of the level before that they average, which must be in place. Lets a bake make the
// smaller levels while their source rows are still in cache.
void halve_level_rows(std::span<std::uint8_t> chain, std::uint32_t width, std::uint32_t height,
                      std::uint32_t level, std::uint32_t first_row, std::uint32_t end_row, MipTexels texels);

// A baked surface map ready for the renderer: its whole chain and how it is encoded. The
// renderer samples it linearly between levels with clamp-to-edge addressing.
struct MapImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool srgb = true; // colour and glow maps; the normal map is linear (mips.texels NormalXy)
    MipChain mips;
};

// The whole chain of a level 0 laid out as `texels`; sRGB for colour texels.
MapImage surface_map_image(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> level0,
                           MipTexels texels);

} // namespace ew::terrain
