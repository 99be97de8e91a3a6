#pragma once
// What a UI node looks like: fills, borders, outline, shadows, image, transform and stacking.
// Colours are sRGB-encoded RGBA with straight alpha, components in 0..1.

#include "eng/ui/style.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace eng::ui {

using Color = glm::vec4;

inline constexpr Color kTransparent{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The sRGB transfer function and its inverse, per channel; alpha is untouched.
float srgb_to_linear(float c);
float linear_to_srgb(float c);
Color linear_rgba_to_srgb(Color linear);
Color srgb_to_linear_rgba(Color srgb);

struct BackgroundColor {
    Color color = kTransparent;
};

// A gradient stop. An automatic point spreads evenly between its neighbours (the first at 0,
// the last at 100 %). `hint` is where, between this stop and the next, the colours are mixed
// half and half.
struct ColorStop {
    Color color = kTransparent;
    Val point;
    float hint = 0.5f;
};

// Angle in radians, clockwise from "towards the top": pi/2 runs left to right, pi top to bottom.
struct LinearGradient {
    float angle = 3.14159265f;
    std::vector<ColorStop> stops;
};

enum class RadialExtent : std::uint8_t { FarthestCorner, FarthestSide, ClosestCorner, ClosestSide, Radius };

// A circular gradient around `center` (from the node's top-left).
struct RadialGradient {
    Val center_x = percent(50.0f);
    Val center_y = percent(50.0f);
    RadialExtent extent = RadialExtent::FarthestCorner;
    Val radius = px(0.0f); // with RadialExtent::Radius
    std::vector<ColorStop> stops;
};

struct Gradient {
    enum class Kind : std::uint8_t { Linear, Radial } kind = Kind::Linear;
    LinearGradient linear;
    RadialGradient radial;
};

// Drawn in order over the background colour. An empty list draws nothing. At most three stops
// of each gradient are used.
struct BackgroundGradient {
    std::vector<Gradient> gradients;
};

struct BorderColor {
    Color left = kTransparent;
    Color right = kTransparent;
    Color top = kTransparent;
    Color bottom = kTransparent;

    static BorderColor all(Color c) { return {c, c, c, c}; }
};

// Radii larger than half the shorter side are clamped to it, so the largest float rounds fully.
// Percentages refer to the shorter side.
struct BorderRadius {
    Val top_left = px(0.0f);
    Val top_right = px(0.0f);
    Val bottom_right = px(0.0f);
    Val bottom_left = px(0.0f);

    static BorderRadius all(Val v) { return {v, v, v, v}; }
    static BorderRadius max() { return all(px(std::numeric_limits<float>::max())); }
};

// A ring outside the border box, `offset` away from it; it takes no layout space.
struct Outline {
    Val width = px(0.0f);
    Val offset = px(0.0f);
    Color color = kTransparent;
};

// Drawn beneath the node: its rounded box moved by the offset, grown by `spread`, with edges
// softened over `blur`.
struct ShadowStyle {
    Color color{0.0f, 0.0f, 0.0f, 0.5f};
    Val x_offset = px(0.0f);
    Val y_offset = px(0.0f);
    Val spread = px(0.0f);
    Val blur = px(0.0f);
};

struct BoxShadow {
    std::vector<ShadowStyle> shadows;
};

// A texture drawn over the node's box, multiplied by `color`. Texture 0 is plain white.
// `rendered` marks a texture another GL pass drew into (a camera's image): its rows run bottom
// to top and its texels are stored sRGB-encoded in an sRGB format, so it is drawn flipped and
// sampled without decoding, as the UI's own images are.
struct ImageNode {
    std::uint32_t texture = 0;
    Color color = kWhite;
    bool rendered = false;
};

// Scale and rotation (radians, clockwise on screen) about the node's centre, then a
// translation in logical px; applies to the node and its descendants, drawing and hits alike.
struct UiTransform {
    glm::vec2 translation{0.0f};
    glm::vec2 scale{1.0f};
    float rotation = 0.0f;

    friend bool operator==(const UiTransform&, const UiTransform&) = default;
};

// Order among siblings: higher draws above; equal keeps tree order.
struct ZIndex {
    std::int32_t value = 0;
};

// Lifts a node and its subtree out of the tree order: it is drawn among the roots, ordered by
// this value (roots count as 0).
struct GlobalZIndex {
    std::int32_t value = 0;
};

} // namespace eng::ui
