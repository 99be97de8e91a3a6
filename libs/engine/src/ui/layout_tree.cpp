/*
 * Keeps layout nodes in one vector indexed by id, linked by parent and child ids, and records
 * which of them need layout again. Ids of removed nodes go on a free list and are handed out again
 * by later creations. Changes to style, measurement or children set the dirty flag on the node
 * concerned and on its ancestors.
 */
#include "eng/ui/layout_tree.hpp"

#include <algorithm>

namespace eng::ui {

namespace {
void mark_up(std::vector<LayoutNode>& nodes, LayoutId id) {
    // Climbs to the root without stopping at nodes that are already dirty, so the cost is the
    // depth of the node.
    while (id != kNoLayoutNode) {
        nodes[id].dirty = true;
        id = nodes[id].parent;
    }
}
} // namespace

LayoutId LayoutTree::create(const Style& style) {
    LayoutId id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
        nodes_[id] = LayoutNode{};
    } else {
        id = static_cast<LayoutId>(nodes_.size());
        nodes_.emplace_back();
    }
    nodes_[id].style = style;
    nodes_[id].in_use = true;
    return id;
}

void LayoutTree::remove(LayoutId id) {
    if (!contains(id)) {
        return;
    }
    // Has to come before the loop, which resets the parent link that detach reads.
    detach(id);
    std::vector<LayoutId> stack{id};
    while (!stack.empty()) {
        LayoutId n = stack.back();
        stack.pop_back();
        for (LayoutId c : nodes_[n].children) {
            stack.push_back(c);
        }
        nodes_[n] = LayoutNode{};
        free_.push_back(n);
    }
}

void LayoutTree::set_style(LayoutId id, const Style& style) {
    if (nodes_[id].style == style) {
        return;
    }
    nodes_[id].style = style;
    mark_up(nodes_, id);
}

void LayoutTree::set_measured(LayoutId id, bool measured) {
    if (nodes_[id].measured != measured) {
        nodes_[id].measured = measured;
        mark_up(nodes_, id);
    }
}

void LayoutTree::mark_dirty(LayoutId id) {
    mark_up(nodes_, id);
}

void LayoutTree::mark_all_dirty() {
    for (LayoutNode& n : nodes_) {
        n.dirty = true;
    }
}

void LayoutTree::append_child(LayoutId parent, LayoutId child) {
    // Detaching first moves a child that is already here to the end instead of listing it twice.
    detach(child);
    nodes_[child].parent = parent;
    nodes_[parent].children.push_back(child);
    mark_up(nodes_, parent);
}

void LayoutTree::set_children(LayoutId parent, const std::vector<LayoutId>& children) {
    if (nodes_[parent].children == children) {
        return;
    }
    // Old children are released first, and those that stay get their parent back in the next loop.
    // Going from {1, 2} to {2, 3} leaves 1 without a parent.
    for (LayoutId c : nodes_[parent].children) {
        if (nodes_[c].parent == parent) { // a child already moved elsewhere keeps its new parent
            nodes_[c].parent = kNoLayoutNode;
        }
    }
    for (LayoutId c : children) {
        if (nodes_[c].parent != kNoLayoutNode && nodes_[c].parent != parent) {
            detach(c);
        }
        nodes_[c].parent = parent;
    }
    nodes_[parent].children = children;
    mark_up(nodes_, parent);
}

void LayoutTree::detach(LayoutId child) {
    LayoutId p = nodes_[child].parent;
    if (p == kNoLayoutNode) {
        return;
    }
    auto& siblings = nodes_[p].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    nodes_[child].parent = kNoLayoutNode;
    mark_up(nodes_, p);
}

} // namespace eng::ui
