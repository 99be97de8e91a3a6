#pragma once
// Text shaping (advances and kerning), line breaking and justification.

#include "eng/text/font_library.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng::text {

enum class Justify : std::uint8_t { Left, Center, Right };
// Explicit line breaks ('\n') break in every mode.
enum class LineBreak : std::uint8_t { WordBoundary, NoWrap };

struct LineHeight {
    enum class Kind : std::uint8_t { RelativeToFont, Px } kind = Kind::RelativeToFont;
    float value = 1.2f;
};

struct ShapedGlyph {
    char32_t codepoint = 0;
    float advance = 0.0f; // including the kerning with the previous glyph
    const Glyph* glyph = nullptr;
};

// One text at one font and pixel size, shaped but not yet broken into lines.
struct ShapedText {
    std::vector<ShapedGlyph> glyphs;
    float pixel_size = 0.0f;
    FontMetrics metrics;
};

ShapedText shape_text(FontLibrary& fonts, std::string_view utf8, FontId font, float pixel_size);

struct TextLine {
    std::size_t begin = 0; // glyph range, trailing spaces and the break excluded
    std::size_t end = 0;
    float width = 0.0f;
};

// Breaks at spaces when the next word would pass `wrap_width` (infinite: never); a single word
// wider than the room keeps its own line.
std::vector<TextLine> break_lines(const ShapedText& text, float wrap_width, LineBreak mode);

float line_height_px(const LineHeight& lh, float pixel_size);
// Width of the widest line and height of all lines.
glm::vec2 measure_lines(const std::vector<TextLine>& lines, float line_height);
// The narrowest the text can get: its widest word.
float min_content_width(const ShapedText& text);

struct PositionedGlyph {
    glm::vec2 position{0.0f}; // bitmap top-left, relative to the text box
    glm::vec2 size{0.0f};
    AtlasId atlas = 0;
    AtlasRegion region;
};

struct TextLayout {
    std::vector<PositionedGlyph> glyphs;
    glm::vec2 size{0.0f};
    std::size_t line_count = 0;
};

// Lines are justified within `box_width` (NaN: the widest line); each line box is
// `line_height` tall with the font's ascent and descent centred in it.
TextLayout layout_text(const ShapedText& text, float wrap_width, LineBreak mode, Justify justify,
                       const LineHeight& line_height, float box_width);

} // namespace eng::text
