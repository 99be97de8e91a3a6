#pragma once
// A text node's content and look, and the cached shaping that its layout measures with.

#include "eng/text/text_layout.hpp"
#include "eng/ui/layout_tree.hpp"
#include "eng/ui/visuals.hpp"

#include <optional>
#include <string>

namespace eng::ui {

struct TextShadow {
    glm::vec2 offset{4.0f, 4.0f}; // logical px
    Color color{0.0f, 0.0f, 0.0f, 0.75f};
};

struct UiText {
    std::string text;
    text::FontId font = 0;
    float font_size = 16.0f; // logical px
    Color color = kWhite;
    text::LineHeight line_height;
    text::Justify justify = text::Justify::Left;
    text::LineBreak line_break = text::LineBreak::WordBoundary;
    std::optional<TextShadow> shadow;
};

// The shaped glyphs of a UiText at one physical size; reshaped only when the text, font or
// size changes.
struct TextCache {
    std::string text;
    text::FontId font = 0;
    float pixel_size = -1.0f;
    text::ShapedText shaped;
};

// Reshapes when needed; true when it did (the node's layout is then stale).
bool update_text_cache(TextCache& cache, text::FontLibrary& fonts, const UiText& t, float scale);

// The content size of the text for a layout query.
glm::vec2 measure_text(const TextCache& cache, const UiText& t, float scale, const MeasureQuery& q);

// Glyph positions inside a content box `box_width` wide.
text::TextLayout layout_ui_text(const TextCache& cache, const UiText& t, float scale, float box_width);

} // namespace eng::ui
