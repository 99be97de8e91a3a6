/*
 * Turns UTF-8 text into positioned glyphs in three steps. shape_text decodes and looks up glyphs,
 * break_lines splits them into index ranges, and layout_text places each range on its baseline.
 * Shaping does not depend on the available width, so one ShapedText can be laid out again at
 * different widths; its glyph pointers refer into the FontLibrary, which must outlive it.
 */
#include "eng/text/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes give U+FFFD.
char32_t next_codepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text uses up what is left and gives one replacement
    // character.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        i = s.size();
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // The byte that broke the sequence is not consumed: for E2 41 42 this returns U+FFFD
            // and the next call reads 41 as A.
            i += static_cast<std::size_t>(k);
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Rejects encodings longer than needed, such as C0 80, which decodes to 0 where two bytes must
    // give at least 0x80, along with surrogates and values past Unicode's end.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return kReplacement;
    }
    return cp;
}

bool is_space(char32_t c) {
    return c == U' ' || c == U'\t';
}

} // namespace

ShapedText shape_text(FontLibrary& fonts, std::string_view utf8, FontId font, float pixel_size) {
    ShapedText out;
    out.pixel_size = pixel_size;
    out.metrics = fonts.metrics(font, pixel_size);
    const Glyph* previous = nullptr;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = next_codepoint(utf8, i);
        if (cp == U'\r') {
            continue;
        }
        ShapedGlyph sg;
        sg.codepoint = cp;
        // The newline is kept as an entry without a looked-up glyph so break_lines can find it;
        // clearing previous stops kerning across the break.
        if (cp == U'\n') {
            previous = nullptr;
            out.glyphs.push_back(sg);
            continue;
        }
        const Glyph& g = fonts.glyph(font, pixel_size, cp == U'\t' ? U' ' : cp);
        sg.glyph = &g;
        sg.advance = g.advance + (previous ? fonts.kerning(*previous, g, pixel_size) : 0.0f);
        previous = &g;
        out.glyphs.push_back(sg);
    }
    return out;
}

// Fills lines greedily, word by word. With every advance 10 and a wrap width of 45, "aa bb"
// reaches 20, then 20 + 10 + 20 = 50 is too wide, giving ranges 0 to 2 and 3 to 5, each 20 wide.
std::vector<TextLine> break_lines(const ShapedText& text, float wrap_width, LineBreak mode) {
    std::vector<TextLine> lines;
    const auto& g = text.glyphs;
    if (g.empty()) {
        return lines; // an empty text takes no room at all
    }
    // An infinite width turns wrapping off, and so does NaN, since the comparison is then false.
    const bool wrap = mode == LineBreak::WordBoundary && wrap_width < std::numeric_limits<float>::infinity();
    TextLine line;
    float pen = 0.0f; // width of the line so far, spaces included
    std::size_t i = 0;
    while (i < g.size()) {
        if (g[i].codepoint == U'\n') {
            lines.push_back(line);
            // The new line starts empty just past the newline, so a text ending in one gets a
            // final empty line.
            line = TextLine{i + 1, i + 1, 0.0f};
            pen = 0.0f;
            ++i;
            continue;
        }
        // The next word and the spaces before it.
        std::size_t word_begin = i;
        float spaces = 0.0f;
        while (word_begin < g.size() && is_space(g[word_begin].codepoint)) {
            spaces += g[word_begin].advance;
            ++word_begin;
        }
        std::size_t word_end = word_begin;
        float word = 0.0f;
        while (word_end < g.size() && !is_space(g[word_end].codepoint) && g[word_end].codepoint != U'\n') {
            word += g[word_end].advance;
            ++word_end;
        }
        if (word_end == word_begin) {
            // Only spaces before a break or the end: they do not count.
            pen += spaces;
            i = word_end;
            continue;
        }
        // A word wider than the wrap width is left whole; without this check it would push an
        // empty line ahead of itself.
        const bool line_has_words = line.end > line.begin;
        if (wrap && line_has_words && pen + spaces + word > wrap_width) {
            lines.push_back(line);
            // The new line starts at the word, so the spaces at the wrap belong to neither line.
            line = TextLine{word_begin, word_end, word};
            pen = word;
        } else {
            pen += spaces + word;
            line.end = word_end;
            line.width = pen;
        }
        i = word_end;
    }
    lines.push_back(line);
    return lines;
}

float line_height_px(const LineHeight& lh, float pixel_size) {
    return lh.kind == LineHeight::Kind::Px ? lh.value : lh.value * pixel_size;
}

glm::vec2 measure_lines(const std::vector<TextLine>& lines, float line_height) {
    float widest = 0.0f;
    for (const TextLine& l : lines) {
        widest = std::max(widest, l.width);
    }
    return {widest, line_height * static_cast<float>(lines.size())};
}

float min_content_width(const ShapedText& text) {
    float widest = 0.0f;
    float word = 0.0f;
    for (const ShapedGlyph& g : text.glyphs) {
        if (is_space(g.codepoint) || g.codepoint == U'\n') {
            widest = std::max(widest, word);
            word = 0.0f;
        } else {
            word += g.advance;
        }
    }
    // The last word may have no separator after it, so it is compared here.
    return std::max(widest, word);
}

TextLayout layout_text(const ShapedText& text, float wrap_width, LineBreak mode, Justify justify,
                       const LineHeight& line_height, float box_width) {
    TextLayout out;
    const std::vector<TextLine> lines = break_lines(text, wrap_width, mode);
    const float lh = line_height_px(line_height, text.pixel_size);
    out.size = measure_lines(lines, lh);
    out.line_count = lines.size();
    // A NaN box width means the box fits the widest line.
    const float box = std::isnan(box_width) ? out.size.x : box_width;
    const float content = text.metrics.ascent + text.metrics.descent;
    // Centres ascent plus descent in the line height. With height 24, ascent 15 and descent 5 the
    // first baseline is 2 + 15 = 17, and the next is at 41.
    const float baseline0 = (lh - content) * 0.5f + text.metrics.ascent;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const TextLine& l = lines[li];
        float x = 0.0f;
        if (justify == Justify::Center) {
            x = (box - l.width) * 0.5f;
        } else if (justify == Justify::Right) {
            x = box - l.width;
        }
        const float baseline = baseline0 + lh * static_cast<float>(li);
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const ShapedGlyph& sg = text.glyphs[i];
            if (sg.glyph && sg.glyph->width > 0 && sg.glyph->height > 0) {
                PositionedGlyph pg;
                pg.position = {x + sg.glyph->bearing_x, baseline + sg.glyph->bearing_y};
                pg.size = {static_cast<float>(sg.glyph->width), static_cast<float>(sg.glyph->height)};
                pg.atlas = sg.glyph->atlas;
                pg.region = sg.glyph->region;
                out.glyphs.push_back(pg);
            }
            x += sg.advance;
        }
    }
    return out;
}

} // namespace eng::text
