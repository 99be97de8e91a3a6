#pragma once
// Where every laid-out node ends up on screen this frame: its transform, its clip and the order
// nodes are painted in (which hit testing walks backwards).

#include "eng/ui/layout_tree.hpp"
#include "eng/ui/visuals.hpp"

#include <limits>
#include <vector>

namespace eng::ui {

// Maps a node's local pixels (origin at its border box's top-left) to screen pixels.
struct Affine2 {
    glm::vec2 x_axis{1.0f, 0.0f};
    glm::vec2 y_axis{0.0f, 1.0f};
    glm::vec2 origin{0.0f};

    glm::vec2 apply(glm::vec2 p) const { return x_axis * p.x + y_axis * p.y + origin; }
    bool is_translation() const { return x_axis == glm::vec2{1.0f, 0.0f} && y_axis == glm::vec2{0.0f, 1.0f}; }
};

Affine2 operator*(const Affine2& a, const Affine2& b);
// Nothing when the map is degenerate (a zero scale).
bool invert(const Affine2& a, Affine2& out);

struct ClipRect {
    glm::vec2 min{-std::numeric_limits<float>::infinity()};
    glm::vec2 max{std::numeric_limits<float>::infinity()};

    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

// Per node, filled by the caller (absent parts stay null).
struct FrameInput {
    const UiTransform* transform = nullptr;
    const ZIndex* z_index = nullptr;
    const GlobalZIndex* global_z_index = nullptr;
    glm::vec2 scroll{0.0f}; // logical px; only honoured on scrolling axes
    bool visible = true;    // already inherited from the ancestors
};

struct FrameNode {
    Affine2 to_screen;
    ClipRect clip;          // what the node itself is cut to
    glm::vec2 scroll{0.0f}; // physical px applied to the children, after clamping
    bool shown = false;     // laid out (no display none on the way up) and visible
};

struct UiFrame {
    std::vector<FrameNode> nodes;      // indexed by LayoutId
    std::vector<LayoutId> paint_order; // displayed nodes, back to front
};

void build_frame(const LayoutTree& tree, const std::vector<LayoutId>& roots,
                 const std::vector<FrameInput>& inputs, float scale, UiFrame& out);

} // namespace eng::ui
