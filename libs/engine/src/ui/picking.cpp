/*
 * Finds the nodes under the pointer and derives hover and press states. Picking walks the paint
 * order backwards, so what was painted last is tested first, and stops at a hit that blocks lower
 * nodes; hoverable ancestors of the hits are added afterwards. A point is checked against the
 * node's clip, then mapped through its inverse transform to a fraction of its size.
 */
#include "eng/ui/picking.hpp"

#include <algorithm>

namespace eng::ui {

namespace {
const Pickable kDefaultPickable{};

const Pickable& pickable_of(const std::vector<const Pickable*>& pickables, LayoutId id) {
    return id < pickables.size() && pickables[id] ? *pickables[id] : kDefaultPickable;
}
} // namespace

std::optional<glm::vec2> normalized_position(const LayoutTree& tree, const UiFrame& frame, LayoutId id,
                                             glm::vec2 p) {
    if (id >= frame.nodes.size()) {
        return std::nullopt;
    }
    Affine2 inverse;
    if (!invert(frame.nodes[id].to_screen, inverse)) {
        return std::nullopt;
    }
    const glm::vec2 size = tree.layout(id).size;
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return std::nullopt;
    }
    // For a 200 by 50 node moved to (100, 100) without scaling, the point (150, 125) gives (0.25,
    // 0.5).
    return inverse.apply(p) / size;
}

bool node_contains(const LayoutTree& tree, const UiFrame& frame, LayoutId id, glm::vec2 p) {
    if (id >= frame.nodes.size() || !frame.nodes[id].clip.contains(p)) {
        return false;
    }
    const auto n = normalized_position(tree, frame, id, p);
    // The right and bottom edges are excluded, so a point on the edge shared by two adjoining
    // nodes hits just one.
    return n && n->x >= 0.0f && n->y >= 0.0f && n->x < 1.0f && n->y < 1.0f;
}

PointerHits pick(const LayoutTree& tree, const UiFrame& frame, const std::vector<const Pickable*>& pickables,
                 std::optional<glm::vec2> pointer) {
    PointerHits hits;
    if (!pointer) {
        return hits;
    }
    const glm::vec2 p = *pointer;
    for (auto it = frame.paint_order.rbegin(); it != frame.paint_order.rend(); ++it) {
        const LayoutId id = *it;
        const Pickable& pk = pickable_of(pickables, id);
        if (!frame.nodes[id].shown || (!pk.is_hoverable && !pk.should_block_lower) ||
            !node_contains(tree, frame, id, p)) {
            continue;
        }
        hits.any = true;
        if (pk.is_hoverable) {
            hits.over.push_back(id);
        }
        if (pk.should_block_lower) {
            break;
        }
    }
    // The count is taken now because the loop appends ancestors to the same vector.
    const std::size_t direct = hits.over.size();
    for (std::size_t i = 0; i < direct; ++i) {
        for (LayoutId a = tree.parent(hits.over[i]); a != kNoLayoutNode; a = tree.parent(a)) {
            if (!frame.nodes[a].shown || !pickable_of(pickables, a).is_hoverable ||
                std::find(hits.over.begin(), hits.over.end(), a) != hits.over.end() ||
                !node_contains(tree, frame, a, p)) {
                continue;
            }
            hits.over.push_back(a);
        }
    }
    return hits;
}

Interaction next_interaction(Interaction current, bool over, bool just_pressed, bool held) {
    if (!over) {
        return Interaction::None;
    }
    // A press lasts while the button is held over the node. Leaving gives None, and coming back
    // with the button still down gives Hovered.
    if (just_pressed || (current == Interaction::Pressed && held)) {
        return Interaction::Pressed;
    }
    return Interaction::Hovered;
}

} // namespace eng::ui
