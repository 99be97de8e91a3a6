/*
 * Shapes UI text once and answers size and layout questions from the kept result.
 * update_text_cache has to run first, and again after a change of text, font, size or scale,
 * because measure_text and layout_ui_text read the shaped text without checking that it still
 * matches. Sizes are in scaled pixels throughout.
 */
#include "eng/ui/ui_text.hpp"

#include <cmath>
#include <limits>

namespace eng::ui {

namespace {
constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// Only a pixel height needs the scale: 20 px at scale 1.5 becomes 30. Other kinds pass unchanged,
// since the font size they are resolved with is already scaled.
text::LineHeight scaled(const text::LineHeight& lh, float scale) {
    text::LineHeight out = lh;
    if (out.kind == text::LineHeight::Kind::Px) {
        out.value *= scale;
    }
    return out;
}
} // namespace

bool update_text_cache(TextCache& cache, text::FontLibrary& fonts, const UiText& t, float scale) {
    const float size = t.font_size * scale;
    // The comparison is exact, so a change of scale alone, say 16 * 1 to 16 * 1.5, shapes the text
    // again. The return value tells the caller whether that happened.
    if (cache.pixel_size == size && cache.font == t.font && cache.text == t.text) {
        return false;
    }
    cache.text = t.text;
    cache.font = t.font;
    cache.pixel_size = size;
    cache.shaped = text::shape_text(fonts, t.text, t.font, size);
    return true;
}

glm::vec2 measure_text(const TextCache& cache, const UiText& t, float scale, const MeasureQuery& q) {
    float wrap = kUnbounded;
    // NaN stands for a width that is not fixed. A fixed width wins over the available one, and any
    // remaining kind of available width leaves the lines unbounded.
    if (!std::isnan(q.known_width)) {
        wrap = q.known_width;
    } else if (q.available_width.kind == AvailableKind::Definite) {
        wrap = q.available_width.value;
    } else if (q.available_width.kind == AvailableKind::MinContent) {
        // Text that may not wrap cannot get narrower than its whole line, so its minimum is found
        // with no limit at all.
        wrap = t.line_break == text::LineBreak::NoWrap ? kUnbounded : text::min_content_width(cache.shaped);
    }
    const auto lines = text::break_lines(cache.shaped, wrap, t.line_break);
    const glm::vec2 size =
        text::measure_lines(lines, text::line_height_px(scaled(t.line_height, scale), cache.pixel_size));
    // A fixed width is the width, however the lines fall.
    return {std::isnan(q.known_width) ? size.x : q.known_width, size.y};
}

text::TextLayout layout_ui_text(const TextCache& cache, const UiText& t, float scale, float box_width) {
    // The small slack keeps rounding from breaking a line that was measured to fit exactly: a box
    // of 100 wraps at 100.01. The last argument stays the true box width.
    return text::layout_text(cache.shaped, box_width + 0.01f, t.line_break, t.justify,
                             scaled(t.line_height, scale), box_width);
}

} // namespace eng::ui
