#pragma once
// A grey-scale texture page that glyph bitmaps are packed into, shelf by shelf. The pixels live
// on the CPU; a renderer uploads them whenever `version` moves.

#include <cstdint>
#include <optional>
#include <vector>

namespace eng::text {

struct AtlasRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct GlyphAtlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // one coverage byte per texel, rows top to bottom
    std::uint32_t version = 0;
    // Shelf packing state.
    int shelf_x = 0;
    int shelf_y = 0;
    int shelf_height = 0;
};

GlyphAtlas make_glyph_atlas(int width, int height);

// Reserves a region (with a one-texel gutter) and returns it; grows the page downwards up to
// `max_height` when full. Nothing when the bitmap cannot fit.
std::optional<AtlasRegion> atlas_insert(GlyphAtlas& atlas, int width, int height, const std::uint8_t* rows,
                                        int pitch, int max_height = 4096);

} // namespace eng::text
