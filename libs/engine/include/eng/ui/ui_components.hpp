#pragma once
// The UI as the game sees it: components on entities in the hierarchy and a few resources.
// A node is any entity with `Node`; its children with `Node` are laid out inside it. The looks
// (BackgroundColor, BorderColor, BorderRadius, Outline, BoxShadow, BackgroundGradient,
// UiTransform, ZIndex, GlobalZIndex, Pickable, Interaction) are the structs of visuals.hpp and
// picking.hpp used directly as components.

#include "eng/assets/asset_id.hpp"
#include "eng/assets/font_data.hpp"
#include "eng/assets/image.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/text/text_layout.hpp"
#include "eng/ui/layout_tree.hpp"
#include "eng/ui/picking.hpp"
#include "eng/ui/style.hpp"
#include "eng/ui/ui_text.hpp"
#include "eng/ui/visuals.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace eng::ui {

// The layout style of a node.
using Node = Style;

// Written by the layout every frame it changes. Sizes and positions are physical pixels (the
// UI scale and the window's scale factor applied); multiply by `inverse_scale_factor` for
// logical UI pixels.
struct ComputedNode {
    glm::vec2 size{0.0f};
    glm::vec2 content_size{0.0f};
    glm::vec2 position{
        0.0f}; // where the border box's top-left lands in the window (scrolling and transforms applied)
    Edges border;
    Edges padding;
    float inverse_scale_factor = 1.0f;

    friend bool operator==(const ComputedNode& a, const ComputedNode& b) {
        return a.size == b.size && a.content_size == b.content_size && a.position == b.position &&
               a.inverse_scale_factor == b.inverse_scale_factor && a.border.left == b.border.left &&
               a.border.right == b.border.right && a.border.top == b.border.top &&
               a.border.bottom == b.border.bottom && a.padding.left == b.padding.left &&
               a.padding.right == b.padding.right && a.padding.top == b.padding.top &&
               a.padding.bottom == b.padding.bottom;
    }
};

// How far a scrolling node's content is moved up and left, in logical px. Clamped to the
// content when drawn and hit; written only by its owner.
struct ScrollPosition {
    glm::vec2 offset{0.0f};
};

// Marks a node whose Interaction the UI keeps up to date (Interaction alone does too).
struct Button {};

// The pointer relative to the node: `normalized` (0, 0) top-left to (1, 1) bottom-right when
// the pointer is in the window, and whether the pointer is over the node (not hidden by
// another node above it).
struct RelativeCursorPosition {
    std::optional<glm::vec2> normalized;
    bool mouse_over = false;
};

// Text content; a node with Text is sized by it.
struct Text {
    std::string value;
};

// A null handle is the engine's default font (the fallback face).
struct TextFont {
    Handle<FontData> font;
    float font_size = 20.0f; // logical px
    text::LineHeight line_height;
};

struct TextColor {
    Color color = kWhite;
};

struct TextBlock {
    text::Justify justify = text::Justify::Left;
    text::LineBreak line_break = text::LineBreak::WordBoundary;
};

// An image drawn over the node, multiplied by `color`. A null or missing image draws the 1x1
// white default.
struct UiImage {
    Handle<Image> image;
    Color color = kWhite;
};

// Live GL textures that another part of the engine draws into, by image asset (a camera's
// scene image): a UiImage of such an image shows the texture, not the image's own pixels.
// Whoever links the renderer and the UI refills it every frame before drawing.
struct UiLinkedTextures {
    std::unordered_map<AssetId, std::uint32_t> textures;
};

// The global UI scale: logical UI pixels per window logical pixel.
struct UiScale {
    float value = 1.0f;
};

// The window the UI is laid out in, fed by the window layer each frame.
struct UiWindow {
    glm::vec2 physical_size{0.0f};
    float scale_factor = 1.0f;
};

// The pointer, fed by the input layer each frame: its position in window logical pixels
// (nothing when outside the window) and the primary button.
struct UiPointer {
    std::optional<glm::vec2> position;
    bool just_pressed = false;
    bool held = false;
};

// Whether any node took the pointer this frame (world input should ignore it) and the
// topmost node under it.
struct UiHits {
    bool any = false;
    Entity topmost = Entity::null();
};

} // namespace eng::ui
