/*
 * Loads fonts through FreeType and rasterises glyphs on demand into atlases, one per font and
 * size. A glyph lookup rasterises on the first request and is answered from a cache afterwards.
 * The faces share one FreeType library, and each face has a single current size, so code that
 * reads size-dependent data must go through select_size first.
 */
#include "eng/text/font_library.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace eng::text {

namespace {

constexpr int kAtlasWidth = 512;
constexpr int kAtlasStartHeight = 128;

// FreeType sizes are 26.6 fixed point; glyphs and atlases are keyed on that value.
FT_F26Dot6 to_26_6(float pixel_size) {
    // NaN and infinity become 16 pixels and other sizes are held to 1 to 1024; 12.5 pixels then
    // becomes 800.
    const float clamped = std::isfinite(pixel_size) ? std::min(std::max(pixel_size, 1.0f), 1024.0f) : 16.0f;
    return static_cast<FT_F26Dot6>(std::lround(clamped * 64.0f));
}

std::uint64_t size_key(FontId font, FT_F26Dot6 size) {
    // The font goes above the 32 bits of the size, so equal sizes of different fonts get different
    // keys.
    return (static_cast<std::uint64_t>(font) << 32) | static_cast<std::uint32_t>(size);
}

struct GlyphKey {
    std::uint64_t size;
    std::uint32_t codepoint;
    bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
        return std::hash<std::uint64_t>()(k.size * 1000003u ^ k.codepoint);
    }
};

} // namespace

struct FontLibrary::Impl {
    struct Face {
        FT_Face face = nullptr;
        std::vector<std::uint8_t> data; // FreeType reads the font from this memory
        // Zero is below the smallest size to_26_6 returns, 64, so the first select_size on a face
        // reaches FreeType.
        FT_F26Dot6 current_size = 0;
    };

    FT_Library library = nullptr;
    std::vector<Face> faces;
    FontId fallback = 0;
    bool has_fallback = false;
    std::vector<GlyphAtlas> atlases;
    std::unordered_map<std::uint64_t, AtlasId> atlas_of_size;
    // Elements of an unordered_map stay in place as it grows, so glyph() can hand out lasting
    // references.
    std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs;
    Glyph empty;

    ~Impl() {
        // Faces belong to the library and read the memory held in faces, so they are released
        // first, before the library and before the vectors are destroyed.
        for (Face& f : faces) {
            FT_Done_Face(f.face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }

    bool select_size(FontId font, FT_F26Dot6 size) {
        Face& f = faces[font];
        if (f.current_size == size) {
            return true;
        }
        // At 72 dpi a point is one pixel, so size is the pixel size; a zero width means the same
        // as the height.
        if (FT_Set_Char_Size(f.face, 0, size, 72, 72) != 0) {
            return false;
        }
        f.current_size = size;
        return true;
    }

    AtlasId atlas_for(FontId font, FT_F26Dot6 size) {
        auto [it, added] =
            atlas_of_size.try_emplace(size_key(font, size), static_cast<AtlasId>(atlases.size()));
        if (added) {
            atlases.push_back(make_glyph_atlas(kAtlasWidth, kAtlasStartHeight));
        }
        return it->second;
    }

    // Rasterises the glyph of `codepoint` in `font`; false when the font has no such glyph.
    bool rasterise(FontId font, FT_F26Dot6 size, char32_t codepoint, bool allow_missing, Glyph& out) {
        Face& f = faces[font];
        const FT_UInt index = FT_Get_Char_Index(f.face, codepoint);
        if (index == 0 && !allow_missing) {
            return false;
        }
        if (!select_size(font, size) || FT_Load_Glyph(f.face, index, FT_LOAD_TARGET_LIGHT) != 0 ||
            FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            return false;
        }
        const FT_GlyphSlot slot = f.face->glyph;
        out.font = font;
        out.index = index;
        out.advance = static_cast<float>(slot->advance.x) / 64.0f;
        out.bearing_x = static_cast<float>(slot->bitmap_left);
        // FreeType measures bitmap_top upwards from the baseline; layout has y going down, so 10
        // pixels above becomes -10.
        out.bearing_y = -static_cast<float>(slot->bitmap_top);
        out.width = static_cast<int>(slot->bitmap.width);
        out.height = static_cast<int>(slot->bitmap.rows);
        out.atlas = atlas_for(font, size);
        // A space has no bitmap but keeps its advance. A glyph the atlas cannot take is kept in
        // the same way: zero size, so it is not drawn but still moves the pen.
        if (out.width > 0 && out.height > 0) {
            auto region = atlas_insert(atlases[out.atlas], out.width, out.height, slot->bitmap.buffer,
                                       slot->bitmap.pitch);
            if (region) {
                out.region = *region;
            } else {
                out.width = 0;
                out.height = 0;
            }
        }
        return true;
    }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        impl_->library = nullptr;
    }
}

FontLibrary::~FontLibrary() = default;

bool FontLibrary::ready() const {
    return impl_->library != nullptr;
}

ew::Result<FontId, std::string> FontLibrary::load_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ew::err("cannot open font file " + path);
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto loaded = load_memory(std::move(bytes));
    if (!loaded) {
        return ew::err(loaded.error() + ": " + path);
    }
    return loaded;
}

ew::Result<FontId, std::string> FontLibrary::load_memory(std::vector<std::uint8_t> bytes) {
    if (!ready()) {
        return ew::err(std::string("the font rasteriser is not available"));
    }
    Impl::Face f;
    f.data = std::move(bytes);
    if (f.data.empty() || FT_New_Memory_Face(impl_->library, f.data.data(),
                                             static_cast<FT_Long>(f.data.size()), 0, &f.face) != 0) {
        return ew::err(std::string("not a readable font"));
    }
    // FreeType keeps a pointer into f.data. Moving a vector hands over its buffer without copying
    // the bytes, so the face stays valid here and when faces grows.
    impl_->faces.push_back(std::move(f));
    return static_cast<FontId>(impl_->faces.size() - 1);
}

void FontLibrary::set_fallback(FontId font) {
    if (contains(font)) {
        impl_->fallback = font;
        impl_->has_fallback = true;
    }
}

bool FontLibrary::contains(FontId font) const {
    return font < impl_->faces.size();
}

FontMetrics FontLibrary::metrics(FontId font, float pixel_size) {
    if (!contains(font) || !impl_->select_size(font, to_26_6(pixel_size))) {
        return {};
    }
    const FT_Size_Metrics& m = impl_->faces[font].face->size->metrics;
    // FreeType gives the descender as negative when it lies below the baseline; it is negated so
    // that descent is a positive distance.
    return {static_cast<float>(m.ascender) / 64.0f, -static_cast<float>(m.descender) / 64.0f};
}

const Glyph& FontLibrary::glyph(FontId font, float pixel_size, char32_t codepoint) {
    if (!contains(font)) {
        return impl_->empty;
    }
    const FT_F26Dot6 size = to_26_6(pixel_size);
    const GlyphKey key{size_key(font, size), static_cast<std::uint32_t>(codepoint)};
    auto it = impl_->glyphs.find(key);
    if (it != impl_->glyphs.end()) {
        return it->second;
    }
    Glyph g;
    // Tries the font itself, then the fallback, and last the font's own missing-glyph shape. If
    // all fail, an empty glyph is cached, so the failed work is not repeated.
    const bool found = impl_->rasterise(font, size, codepoint, false, g) ||
                       (impl_->has_fallback && impl_->fallback != font &&
                        impl_->rasterise(impl_->fallback, size, codepoint, false, g)) ||
                       impl_->rasterise(font, size, codepoint, true, g);
    if (!found) {
        g = Glyph{};
        g.font = font;
    }
    return impl_->glyphs.emplace(key, g).first->second;
}

float FontLibrary::kerning(const Glyph& left, const Glyph& right, float pixel_size) {
    // Glyph indices mean something only within their own font, so a pair split between a font and
    // its fallback has no kerning.
    if (left.font != right.font || !contains(left.font)) {
        return 0.0f;
    }
    FT_Face face = impl_->faces[left.font].face;
    if (!FT_HAS_KERNING(face) || !impl_->select_size(left.font, to_26_6(pixel_size))) {
        return 0.0f;
    }
    FT_Vector k{};
    if (FT_Get_Kerning(face, left.index, right.index, FT_KERNING_DEFAULT, &k) != 0) {
        return 0.0f;
    }
    return static_cast<float>(k.x) / 64.0f;
}

const GlyphAtlas& FontLibrary::atlas(AtlasId id) const {
    // The reference may stop being valid once a glyph lookup adds another atlas, so do not keep it
    // across lookups.
    return impl_->atlases[id];
}

std::size_t FontLibrary::atlas_count() const {
    return impl_->atlases.size();
}

} // namespace eng::text
