/*
 * Pairs the layout tree with per-node data stored under the same ids and a list of the nodes that
 * have no parent. Each round runs update_layout, which stores the context and computes sizes, then
 * update_frame, which uses the stored scale to build the frame. Drawing and picking only read what
 * those two left behind.
 */
#include "eng/ui/ui_document.hpp"

#include <algorithm>

namespace eng::ui {

LayoutId UiDocument::create(const Style& style) {
    const LayoutId id = tree_.create(style);
    if (data_.size() <= id) {
        data_.resize(id + 1);
    }
    // Ids are reused, so the slot is reset even when the vector did not grow.
    data_[id] = NodeData{};
    // A node counts as a root until append_child or set_children places it.
    roots_.push_back(id);
    return id;
}

void UiDocument::remove(LayoutId id) {
    if (!tree_.contains(id)) {
        return;
    }
    // This walk follows the tree's child lists, so it must finish before tree_.remove clears them.
    std::vector<LayoutId> stack{id};
    while (!stack.empty()) {
        const LayoutId n = stack.back();
        stack.pop_back();
        for (LayoutId c : tree_.children(n)) {
            stack.push_back(c);
        }
        data_[n] = NodeData{};
        roots_.erase(std::remove(roots_.begin(), roots_.end(), n), roots_.end());
    }
    tree_.remove(id);
}

void UiDocument::append_child(LayoutId parent, LayoutId child) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), child), roots_.end());
    tree_.append_child(parent, child);
}

void UiDocument::set_children(LayoutId parent, const std::vector<LayoutId>& children) {
    // Compares with the tree's old child list, so it runs before that list is replaced. Going from
    // {1, 2} to {2, 3} makes 1 a root and takes 3 out of the roots.
    for (LayoutId c : tree_.children(parent)) {
        if (std::find(children.begin(), children.end(), c) == children.end()) {
            roots_.push_back(c);
        }
    }
    for (LayoutId c : children) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), c), roots_.end());
    }
    tree_.set_children(parent, children);
}

void UiDocument::set_text(LayoutId id, std::optional<UiText> text) {
    NodeData& d = data_[id];
    const bool had = d.text.has_value();
    d.text = std::move(text);
    tree_.set_measured(id, d.text.has_value());
    // set_measured dirties the node only when text appears or goes away; replacing one text with
    // another needs this explicit mark.
    if (had || d.text) {
        tree_.mark_dirty(id);
    }
}

void UiDocument::update_layout(const LayoutContext& context, text::FontLibrary& fonts) {
    context_ = context;
    // Text caches are refreshed before layout because the measure callback below reads them, and a
    // changed cache dirties its node.
    for (std::size_t i = 0; i < data_.size(); ++i) {
        NodeData& d = data_[i];
        const auto id = static_cast<LayoutId>(i);
        if (d.text && tree_.contains(id) && update_text_cache(d.text_cache, fonts, *d.text, context.scale)) {
            tree_.mark_dirty(id);
        }
    }
    compute_layout(tree_, roots_, context, [this](LayoutId id, const MeasureQuery& q) {
        const NodeData& d = data_[id];
        return d.text ? measure_text(d.text_cache, *d.text, context_.scale, q) : glm::vec2{0.0f};
    });
}

void UiDocument::update_frame() {
    frame_inputs_.resize(data_.size());
    for (std::size_t i = 0; i < data_.size(); ++i) {
        const NodeData& d = data_[i];
        FrameInput& in = frame_inputs_[i];
        in.transform = d.transform ? &*d.transform : nullptr;
        in.z_index = d.z_index ? &*d.z_index : nullptr;
        in.global_z_index = d.global_z_index ? &*d.global_z_index : nullptr;
        in.scroll = d.scroll;
        in.visible = d.visible;
    }
    build_frame(tree_, roots_, frame_inputs_, context_.scale, frame_);
    // These pointers lead into data_, so once a create has grown it, update_frame must run again
    // before pick.
    pickables_.resize(data_.size());
    for (std::size_t i = 0; i < data_.size(); ++i) {
        pickables_[i] = data_[i].pickable ? &*data_[i].pickable : nullptr;
    }
}

void UiDocument::build_draw_list(UiDrawList& out) const {
    std::vector<NodeLook> looks(data_.size());
    for (std::size_t i = 0; i < data_.size(); ++i) {
        const NodeData& d = data_[i];
        NodeLook& l = looks[i];
        l.background = d.background ? &*d.background : nullptr;
        l.gradient = d.gradient ? &*d.gradient : nullptr;
        l.border_color = d.border_color ? &*d.border_color : nullptr;
        l.radius = d.radius ? &*d.radius : nullptr;
        l.outline = d.outline ? &*d.outline : nullptr;
        l.shadow = d.shadow ? &*d.shadow : nullptr;
        l.image = d.image ? &*d.image : nullptr;
        l.text = d.text ? &*d.text : nullptr;
        // The cache is passed only along with its text, so the two pointers are both set or both
        // null.
        l.text_cache = d.text ? &d.text_cache : nullptr;
    }
    eng::ui::build_draw_list(tree_, frame_, looks, context_.scale, out);
}

PointerHits UiDocument::pick(std::optional<glm::vec2> pointer) const {
    return eng::ui::pick(tree_, frame_, pickables_, pointer);
}

} // namespace eng::ui
