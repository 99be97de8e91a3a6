#pragma once
// The retained UI: a tree of nodes with their styles, looks and texts, laid out, placed, drawn
// and hit-tested as one. The ECS side mirrors its components into this; tests and tools can
// use it directly.

#include "eng/ui/layout_tree.hpp"
#include "eng/ui/picking.hpp"
#include "eng/ui/ui_draw_list.hpp"
#include "eng/ui/ui_frame.hpp"
#include "eng/ui/ui_text.hpp"

#include <optional>
#include <vector>

namespace eng::ui {

struct NodeData {
    std::optional<BackgroundColor> background;
    std::optional<BackgroundGradient> gradient;
    std::optional<BorderColor> border_color;
    std::optional<BorderRadius> radius;
    std::optional<Outline> outline;
    std::optional<BoxShadow> shadow;
    std::optional<ImageNode> image;
    std::optional<UiTransform> transform;
    std::optional<ZIndex> z_index;
    std::optional<GlobalZIndex> global_z_index;
    std::optional<Pickable> pickable;
    glm::vec2 scroll{0.0f}; // logical px
    bool visible = true;    // already inherited
    std::optional<UiText> text;
    TextCache text_cache;
};

class UiDocument {
public:
    LayoutId create(const Style& style = {});
    void remove(LayoutId id); // and its subtree
    bool contains(LayoutId id) const { return tree_.contains(id); }

    void append_child(LayoutId parent, LayoutId child);
    void set_children(LayoutId parent, const std::vector<LayoutId>& children);
    // The order of the parentless nodes (earlier draws first among equal global z).
    void set_roots(const std::vector<LayoutId>& roots) { roots_ = roots; }
    const std::vector<LayoutId>& roots() const { return roots_; }

    void set_style(LayoutId id, const Style& style) { tree_.set_style(id, style); }
    const Style& style(LayoutId id) const { return tree_.style(id); }
    // A node with text is measured by it; clearing the text makes it a plain box again.
    void set_text(LayoutId id, std::optional<UiText> text);
    NodeData& data(LayoutId id) { return data_[id]; }
    const NodeData& data(LayoutId id) const { return data_[id]; }

    // Lays out the tree; cheap when nothing changed since the last call.
    void update_layout(const LayoutContext& context, text::FontLibrary& fonts);
    // Places the nodes on screen and orders them for drawing and hits.
    void update_frame();
    void build_draw_list(UiDrawList& out) const;
    PointerHits pick(std::optional<glm::vec2> pointer) const;

    const ComputedLayout& layout(LayoutId id) const { return tree_.layout(id); }
    const UiFrame& frame() const { return frame_; }
    const LayoutTree& tree() const { return tree_; }
    float scale() const { return context_.scale; }

private:
    LayoutTree tree_;
    std::vector<NodeData> data_;
    std::vector<LayoutId> roots_;
    LayoutContext context_;
    UiFrame frame_;
    std::vector<FrameInput> frame_inputs_;
    std::vector<const Pickable*> pickables_;
};

} // namespace eng::ui
