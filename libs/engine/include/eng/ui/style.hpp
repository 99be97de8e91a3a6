#pragma once
// The layout style of a UI node: what the flexbox solver reads. Lengths in px are logical pixels
// and are multiplied by the UI scale when laid out.

#include <cstdint>

namespace eng::ui {

enum class ValUnit : std::uint8_t { Auto, Px, Percent, Vw, Vh, VMin, VMax };

// A length: automatic, logical pixels, a percentage of the parent, or a share of the viewport.
struct Val {
    ValUnit unit = ValUnit::Auto;
    float value = 0.0f;

    friend bool operator==(const Val&, const Val&) = default;
};

constexpr Val auto_val() {
    return {};
}
constexpr Val px(float v) {
    return {ValUnit::Px, v};
}
constexpr Val percent(float v) {
    return {ValUnit::Percent, v};
}
constexpr Val vw(float v) {
    return {ValUnit::Vw, v};
}
constexpr Val vh(float v) {
    return {ValUnit::Vh, v};
}
constexpr Val vmin(float v) {
    return {ValUnit::VMin, v};
}
constexpr Val vmax(float v) {
    return {ValUnit::VMax, v};
}

// Four sides of a box.
struct UiRect {
    Val left = px(0.0f);
    Val right = px(0.0f);
    Val top = px(0.0f);
    Val bottom = px(0.0f);

    static constexpr UiRect all(Val v) { return {v, v, v, v}; }
    static constexpr UiRect axes(Val horizontal, Val vertical) {
        return {horizontal, horizontal, vertical, vertical};
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// None takes no space, draws nothing and is never hit.
enum class Display : std::uint8_t { Flex, None };
// Absolute nodes leave the flex flow and are placed inside their parent's padding box.
enum class PositionType : std::uint8_t { Relative, Absolute };
enum class FlexDirection : std::uint8_t { Row, Column };
enum class FlexWrap : std::uint8_t { NoWrap, Wrap };
// `Default` behaves as `Start`; it lets builders tell "left alone" from an explicit choice.
enum class JustifyContent : std::uint8_t { Default, Start, Center, End, SpaceBetween, SpaceAround };
// `Default` behaves as `Stretch`.
enum class AlignItems : std::uint8_t { Default, Start, Center, End, Stretch };
// `Auto` follows the parent's align-items.
enum class AlignSelf : std::uint8_t { Auto, Start, Center, End, Stretch };
// `Default` behaves as `Stretch`.
enum class AlignContent : std::uint8_t { Default, Start, Center, End, Stretch, SpaceBetween, SpaceAround };
// Clip and Scroll both cut the descendants to the padding box; Scroll also honours the node's
// scroll position.
enum class OverflowAxis : std::uint8_t { Visible, Clip, Scroll };

struct Overflow {
    OverflowAxis x = OverflowAxis::Visible;
    OverflowAxis y = OverflowAxis::Visible;

    static constexpr Overflow visible() { return {}; }
    static constexpr Overflow clip() { return {OverflowAxis::Clip, OverflowAxis::Clip}; }
    static constexpr Overflow scroll_y() { return {OverflowAxis::Visible, OverflowAxis::Scroll}; }
    friend bool operator==(const Overflow&, const Overflow&) = default;
};

// Sizes are border-box sizes: width and height include padding and border.
struct Style {
    Display display = Display::Flex;
    PositionType position_type = PositionType::Relative;
    Val left;
    Val right;
    Val top;
    Val bottom;
    Val width;
    Val height;
    Val min_width;
    Val min_height;
    Val max_width;
    Val max_height;
    FlexDirection flex_direction = FlexDirection::Row;
    FlexWrap flex_wrap = FlexWrap::NoWrap;
    float flex_grow = 0.0f;
    float flex_shrink = 1.0f;
    Val flex_basis;
    JustifyContent justify_content = JustifyContent::Default;
    AlignItems align_items = AlignItems::Default;
    AlignSelf align_self = AlignSelf::Auto;
    AlignContent align_content = AlignContent::Default;
    Val row_gap = px(0.0f);
    Val column_gap = px(0.0f);
    UiRect margin;
    UiRect padding;
    UiRect border;
    Overflow overflow;

    friend bool operator==(const Style&, const Style&) = default;
};

} // namespace eng::ui
