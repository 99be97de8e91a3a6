/*
 * Packs glyph bitmaps into a fixed-width, one-byte-per-pixel atlas in shelves: left to right, then
 * a new shelf below the tallest glyph of the last one. Only the height grows, by doubling.
 */
#include "eng/text/glyph_atlas.hpp"

#include <algorithm>
#include <cstring>

namespace eng::text {

GlyphAtlas make_glyph_atlas(int width, int height) {
    GlyphAtlas a;
    a.width = width;
    a.height = height;
    a.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return a;
}

std::optional<AtlasRegion> atlas_insert(GlyphAtlas& atlas, int width, int height, const std::uint8_t* rows,
                                        int pitch, int max_height) {
    constexpr int kGutter = 1;
    const int w = width + kGutter;
    const int h = height + kGutter;
    if (w > atlas.width) {
        return std::nullopt;
    }
    // The one-pixel gutter counts: in a 512-wide atlas with shelf_x at 500, a 12-pixel glyph needs
    // 13 and opens a new shelf.
    if (atlas.shelf_x + w > atlas.width) {
        atlas.shelf_y += atlas.shelf_height;
        atlas.shelf_x = 0;
        atlas.shelf_height = 0;
    }
    // With the width unchanged, added rows come after the existing pixels, so earlier regions stay
    // correct.
    while (atlas.shelf_y + h > atlas.height) {
        if (atlas.height * 2 > max_height) {
            return std::nullopt;
        }
        atlas.height *= 2;
        atlas.pixels.resize(static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height),
                            0);
    }
    AtlasRegion r{atlas.shelf_x, atlas.shelf_y, width, height};
    for (int y = 0; y < height; ++y) {
        std::memcpy(&atlas.pixels[static_cast<std::size_t>(r.y + y) * static_cast<std::size_t>(atlas.width) +
                                  static_cast<std::size_t>(r.x)],
                    rows + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(width));
    }
    atlas.shelf_x += w;
    atlas.shelf_height = std::max(atlas.shelf_height, h);
    ++atlas.version;
    return r;
}

} // namespace eng::text
