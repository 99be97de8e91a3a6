#pragma once
// Fonts loaded with FreeType, and their glyphs rasterised on demand into one atlas page per font
// and pixel size. Glyphs missing from a font come from the fallback font.

#include "eng/text/glyph_atlas.hpp"

#include <ew/core/result.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::text {

using FontId = std::uint32_t;
using AtlasId = std::uint32_t;

struct FontMetrics {
    float ascent = 0.0f;  // pixels above the baseline
    float descent = 0.0f; // pixels below the baseline (positive)
};

// A rasterised glyph at one size. The bitmap's top-left is `bearing` from the pen position on
// the baseline (y down).
struct Glyph {
    FontId font = 0; // the font that drew it (the fallback for a missing glyph)
    std::uint32_t index = 0;
    float advance = 0.0f;
    float bearing_x = 0.0f;
    float bearing_y = 0.0f;
    int width = 0;
    int height = 0;
    AtlasId atlas = 0;
    AtlasRegion region;
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // False when FreeType itself could not start; every load then fails.
    bool ready() const;

    ew::Result<FontId, std::string> load_file(const std::string& path);
    ew::Result<FontId, std::string> load_memory(std::vector<std::uint8_t> bytes);
    // Used for code points the requested font lacks.
    void set_fallback(FontId font);
    bool contains(FontId font) const;

    FontMetrics metrics(FontId font, float pixel_size);
    // The glyph drawing `codepoint`, falling back when the font has none.
    const Glyph& glyph(FontId font, float pixel_size, char32_t codepoint);
    // Extra advance between two glyphs of the same font (0 across fonts).
    float kerning(const Glyph& left, const Glyph& right, float pixel_size);

    const GlyphAtlas& atlas(AtlasId id) const;
    std::size_t atlas_count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng::text
