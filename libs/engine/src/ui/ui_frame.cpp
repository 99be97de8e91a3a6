/*
 * Turns a laid-out tree into screen transforms, clip rectangles, scroll offsets and a
 * back-to-front paint order. build_frame first walks down from the roots with place, which fills
 * the output nodes and records tree positions and globally lifted nodes in the shared Builder. It
 * then sorts roots and lifted nodes into layers and lets paint append their subtrees to the paint
 * order. Placing has to finish before the sort, which depends on what it recorded.
 */
#include "eng/ui/ui_frame.hpp"

#include <algorithm>
#include <cmath>

namespace eng::ui {

// The product applies b first and then a, so parent_to_screen * local takes a node's own
// coordinates to the screen.
Affine2 operator*(const Affine2& a, const Affine2& b) {
    Affine2 r;
    r.x_axis = a.x_axis * b.x_axis.x + a.y_axis * b.x_axis.y;
    r.y_axis = a.x_axis * b.y_axis.x + a.y_axis * b.y_axis.y;
    r.origin = a.apply(b.origin);
    return r;
}

// Returns false and leaves out untouched when the axes are nearly collapsed, as with a scale of 0.
// out must not be the same object as a, because its axes are written while a is still being read.
// Example: a scale of 2 with origin (10, 0) has det 4 and inverts to a scale of 0.5 with origin
// (-5, 0).
bool invert(const Affine2& a, Affine2& out) {
    const float det = a.x_axis.x * a.y_axis.y - a.y_axis.x * a.x_axis.y;
    if (std::fabs(det) < 1e-12f) {
        return false;
    }
    const float inv = 1.0f / det;
    out.x_axis = glm::vec2{a.y_axis.y, -a.x_axis.y} * inv;
    out.y_axis = glm::vec2{-a.y_axis.x, a.x_axis.x} * inv;
    out.origin = -(out.x_axis * a.origin.x + out.y_axis * a.origin.y);
    return true;
}

namespace {

struct Builder {
    const LayoutTree& tree;
    const std::vector<FrameInput>& inputs;
    float scale;
    UiFrame& out;
    std::vector<std::size_t> preorder; // tree position of every node, for stable ties
    std::vector<LayoutId> lifted;      // nodes with a global z-index below the roots
    std::vector<LayoutId> scratch;

    const FrameInput& input(LayoutId id) const {
        static const FrameInput none{};
        return id < inputs.size() ? inputs[id] : none;
    }

    // Transforms and clips, top down, for every displayed node.
    void place(LayoutId id, const Affine2& parent_to_screen, glm::vec2 parent_scroll, const ClipRect& clip,
               bool parent_visible, std::size_t& counter) {
        const LayoutNode& n = tree.node(id);
        if (n.style.display == Display::None) {
            return;
        }
        // The counter runs on across all roots, so positions from different roots can be compared.
        preorder[id] = counter++;
        const ComputedLayout& l = n.computed;
        FrameNode& f = out.nodes[id];
        const FrameInput& in = input(id);
        Affine2 local;
        local.origin = l.position - parent_scroll;
        if (in.transform) {
            const UiTransform& t = *in.transform;
            const glm::vec2 c = l.size * 0.5f;
            const float cs = std::cos(t.rotation);
            const float sn = std::sin(t.rotation);
            Affine2 spin;
            spin.x_axis = glm::vec2{cs, sn} * t.scale.x;
            spin.y_axis = glm::vec2{-sn, cs} * t.scale.y;
            // Keeps the box centre fixed under rotation and scale, before the translation. A 100
            // by 40 box turned a quarter has c = (50, 20), which the axes alone send to (-20, 50);
            // the origin (70, -30) brings it back to (50, 20).
            spin.origin = c + t.translation * scale - (spin.x_axis * c.x + spin.y_axis * c.y);
            local = local * spin;
        }
        f.to_screen = parent_to_screen * local;
        f.clip = clip;
        f.shown = parent_visible && in.visible;
        // Roots are left out because build_frame already makes each displayed root a layer;
        // listing one here too would paint it twice.
        if (in.global_z_index && n.parent != kNoLayoutNode) {
            lifted.push_back(id);
        }

        // Descendants are cut to the padding box on clipping axes.
        ClipRect child_clip = clip;
        const bool clip_x = n.style.overflow.x != OverflowAxis::Visible;
        const bool clip_y = n.style.overflow.y != OverflowAxis::Visible;
        if (clip_x || clip_y) {
            const glm::vec2 lo{l.border.left, l.border.top};
            const glm::vec2 hi = l.size - glm::vec2{l.border.right, l.border.bottom};
            // All four corners are needed because a rotated box can have its extremes at any of
            // them. The clip stays axis-aligned, so it is the bounding box of the rotated padding
            // box.
            glm::vec2 a = f.to_screen.apply(lo), b = f.to_screen.apply(hi);
            glm::vec2 c = f.to_screen.apply({lo.x, hi.y}), d = f.to_screen.apply({hi.x, lo.y});
            const glm::vec2 mn = glm::min(glm::min(a, b), glm::min(c, d));
            const glm::vec2 mx = glm::max(glm::max(a, b), glm::max(c, d));
            if (clip_x) {
                child_clip.min.x = std::max(child_clip.min.x, mn.x);
                child_clip.max.x = std::min(child_clip.max.x, mx.x);
            }
            if (clip_y) {
                child_clip.min.y = std::max(child_clip.min.y, mn.y);
                child_clip.max.y = std::min(child_clip.max.y, mx.y);
            }
        }
        glm::vec2 scroll{0.0f};
        // The furthest scroll that still shows content: 500 of content in a box of 200 gives 300,
        // so a request for 400 stops there. Content that fits gives 0.
        const glm::vec2 limit = glm::max(l.content_size - l.size, glm::vec2{0.0f});
        if (n.style.overflow.x == OverflowAxis::Scroll) {
            scroll.x = std::clamp(in.scroll.x * scale, 0.0f, limit.x);
        }
        if (n.style.overflow.y == OverflowAxis::Scroll) {
            scroll.y = std::clamp(in.scroll.y * scale, 0.0f, limit.y);
        }
        f.scroll = scroll;
        for (LayoutId c : n.children) {
            place(c, f.to_screen, scroll, child_clip, f.shown, counter);
        }
    }

    // Back-to-front order of a node and its subtree, siblings sorted by local z.
    void paint(LayoutId id) {
        out.paint_order.push_back(id);
        const LayoutNode& n = tree.node(id);
        std::vector<LayoutId> kids;
        kids.reserve(n.children.size());
        bool any_z = false;
        for (LayoutId c : n.children) {
            if (tree.node(c).style.display == Display::None || input(c).global_z_index) {
                continue;
            }
            // Without any local z the child order already is the paint order, and the sort is
            // skipped.
            any_z = any_z || input(c).z_index;
            kids.push_back(c);
        }
        if (any_z) {
            // A missing z counts as 0 and ties keep child order. A negative z goes behind its
            // siblings but still in front of the parent, which was pushed before them.
            std::stable_sort(kids.begin(), kids.end(), [&](LayoutId a, LayoutId b) {
                const ZIndex* za = input(a).z_index;
                const ZIndex* zb = input(b).z_index;
                return (za ? za->value : 0) < (zb ? zb->value : 0);
            });
        }
        for (LayoutId c : kids) {
            paint(c);
        }
    }
};

} // namespace

void build_frame(const LayoutTree& tree, const std::vector<LayoutId>& roots,
                 const std::vector<FrameInput>& inputs, float scale, UiFrame& out) {
    // Nodes are indexed by LayoutId, hence the full capacity; ids that place does not reach keep
    // the default FrameNode.
    out.nodes.assign(tree.capacity(), FrameNode{});
    out.paint_order.clear();
    Builder b{tree, inputs, scale, out, std::vector<std::size_t>(tree.capacity(), 0), {}, {}};
    std::size_t counter = 0;
    for (LayoutId r : roots) {
        if (tree.contains(r)) {
            b.place(r, Affine2{}, glm::vec2{0.0f}, ClipRect{}, true, counter);
        }
    }
    std::vector<LayoutId> layers;
    for (LayoutId r : roots) {
        if (tree.contains(r) && tree.node(r).style.display == Display::None) {
            continue;
        }
        if (tree.contains(r)) {
            layers.push_back(r);
        }
    }
    layers.insert(layers.end(), b.lifted.begin(), b.lifted.end());
    auto global_z = [&](LayoutId id) {
        const GlobalZIndex* g = b.input(id).global_z_index;
        return g ? g->value : 0;
    };
    // Equal global z falls back to tree order. A lifted node moves only in paint order: its
    // transform, clip and visibility still come from its parent.
    std::stable_sort(layers.begin(), layers.end(), [&](LayoutId x, LayoutId y) {
        const int gx = global_z(x), gy = global_z(y);
        return gx != gy ? gx < gy : b.preorder[x] < b.preorder[y];
    });
    for (LayoutId l : layers) {
        b.paint(l);
    }
}

} // namespace eng::ui
