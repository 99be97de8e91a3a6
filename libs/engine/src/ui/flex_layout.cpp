// The flexbox solver: sizes and places every node of a LayoutTree. It follows the flex layout
// algorithm (base sizes, lines, flexible lengths, cross sizes, alignment) with border-box sizes
// and caches each node's answers until the node or a descendant changes.

#include "eng/ui/layout_tree.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

namespace eng::ui {

namespace {

using detail::CacheKey;

// NaN marks a size that is not set. Ask has() before computing with such a value, because
// comparisons with NaN are false and arithmetic spreads it silently.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Slack for the line-breaking test, so that rounding in summed sizes does not push an item that
// just fits onto a new line.
constexpr float kLineEpsilon = 1e-3f;

bool has(float v) {
    return !std::isnan(v);
}
float or_zero(float v) {
    return has(v) ? v : 0.0f;
}
// The minimum wins when the limits cross: 50 with a minimum of 80 and a maximum of 60 gives 80.
// std::clamp would be undefined for such limits.
float clamp_size(float v, float lo, float hi) {
    return std::max(std::min(v, hi), lo);
}

// Two unset values count as equal. With a plain == a cache key holding NaN would never match, and
// the cache would miss each time.
bool same(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}
// The value means something only for definite space, so it is ignored for the content-sized kinds.
bool same(AvailableSpace a, AvailableSpace b) {
    return a.kind == b.kind && (a.kind != AvailableKind::Definite || a.value == b.value);
}
bool same(const CacheKey& a, const CacheKey& b) {
    for (int i = 0; i < 2; ++i) {
        if (!same(a.known[i], b.known[i]) || !same(a.available[i], b.available[i]) ||
            !same(a.parent[i], b.parent[i])) {
            return false;
        }
    }
    return a.intrinsic == b.intrinsic;
}

AvailableSpace definite(float v) {
    return {AvailableKind::Definite, std::max(v, 0.0f)};
}
// The room left after taking `amount` off a definite space.
AvailableSpace minus(AvailableSpace a, float amount) {
    // Min-content and max-content are requests rather than amounts, so nothing can be taken off
    // them.
    return a.kind == AvailableKind::Definite ? definite(a.value - amount) : a;
}

float start_of(const Edges& e, int axis) {
    return axis == 0 ? e.left : e.top;
}
float end_of(const Edges& e, int axis) {
    return axis == 0 ? e.right : e.bottom;
}
float sum_of(const Edges& e, int axis) {
    return start_of(e, axis) + end_of(e, axis);
}

enum class Align : std::uint8_t { Start, Center, End, Stretch };

Align resolve_align(AlignItems items, AlignSelf self) {
    switch (self) {
    case AlignSelf::Start:
        return Align::Start;
    case AlignSelf::Center:
        return Align::Center;
    case AlignSelf::End:
        return Align::End;
    case AlignSelf::Stretch:
        return Align::Stretch;
    case AlignSelf::Auto:
        break;
    }
    // Reached only when the item leaves the choice to its container; the container's default is to
    // stretch.
    switch (items) {
    case AlignItems::Start:
        return Align::Start;
    case AlignItems::Center:
        return Align::Center;
    case AlignItems::End:
        return Align::End;
    case AlignItems::Default:
    case AlignItems::Stretch:
        break;
    }
    return Align::Stretch;
}

// Offset of the first element and extra spacing between elements for distributing `free`
// space over `count` elements. Overflowing space falls back to start (space-between) or
// centre (space-around), as in the box alignment rules.
struct Distribution {
    float offset = 0.0f;
    float between = 0.0f;
};

Distribution distribute(JustifyContent j, float free, std::size_t count) {
    const float n = static_cast<float>(count);
    switch (j) {
    case JustifyContent::Default:
    case JustifyContent::Start:
        return {};
    case JustifyContent::Center:
        // Negative free space gives a negative offset here, so overflowing content sticks out
        // equally on both sides.
        return {free * 0.5f, 0.0f};
    case JustifyContent::End:
        return {free, 0.0f};
    case JustifyContent::SpaceBetween:
        if (free <= 0.0f || count < 2) {
            return {};
        }
        // Elements have one gap fewer than their number: 60 free over 3 elements puts 30 into each
        // of the two gaps.
        return {0.0f, free / (n - 1.0f)};
    case JustifyContent::SpaceAround:
        if (free <= 0.0f || count == 0) {
            return {free * 0.5f, 0.0f};
        }
        // Each element gets an equal share with half on either side: 60 free over 3 elements gives
        // an offset of 10 and 20 between neighbours.
        return {free / n * 0.5f, free / n};
    }
    return {};
}

JustifyContent as_justify(AlignContent a) {
    switch (a) {
    case AlignContent::Center:
        return JustifyContent::Center;
    case AlignContent::End:
        return JustifyContent::End;
    case AlignContent::SpaceBetween:
        return JustifyContent::SpaceBetween;
    case AlignContent::SpaceAround:
        return JustifyContent::SpaceAround;
    default:
        // Default and Stretch end up here. The caller has already dealt with stretching into
        // positive free space, so what remains packs the lines at the start.
        return JustifyContent::Start;
    }
}

// Working state of one in-flow child during a single flex call. Sizes are border-box, and
// positions are relative to the container's content box. The base size is clamped to the
// hypothetical size, which decides the line breaks; flexing then yields the target size.
struct Item {
    LayoutId id = kNoLayoutNode;
    // Points into the tree's node, so nodes must not be moved or removed while a layout is
    // running.
    const Style* style = nullptr;
    Edges margin;
    float pb[2] = {0.0f, 0.0f};          // padding plus border per axis
    float specified[2] = {kNone, kNone}; // specified border-box size per axis
    float min[2] = {0.0f, 0.0f};         // main-axis NaN: automatic minimum not yet known
    float max[2] = {kInf, kInf};
    Align align = Align::Stretch;
    // A base taken from the style can be smaller than the content, so make_item works out the
    // automatic minimum at once for such items.
    bool basis_from_style = false;
    float base = 0.0f;
    float hypothetical = 0.0f;
    float target = 0.0f;
    float violation = 0.0f;
    bool frozen = false;
    float cross = 0.0f;
    float main_pos = 0.0f;
    float cross_pos = 0.0f;
};

// A run of items as the half-open index range from begin to end. An empty container still has one
// line with both at zero.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float cross = 0.0f;
    float offset = 0.0f; // cross-axis start within the content box
};

// An undisplayed subtree has no size anywhere in it.
void clear_subtree(LayoutTree& tree, LayoutId id) {
    LayoutNode& n = tree.node(id);
    // A leaf that is already zero needs no work. A node with children is walked regardless, since
    // a descendant may still hold old sizes.
    if (n.computed.size == glm::vec2{0.0f} && n.computed.content_size == glm::vec2{0.0f} &&
        n.children.empty()) {
        return;
    }
    n.computed = {};
    n.cache.laid_out.valid = false; // shown again, it must write its results anew
    for (LayoutId c : n.children) {
        clear_subtree(tree, c);
    }
}

// Buffers for one nesting level. The lists are cleared and not freed, so later flex calls at the
// same depth reuse their capacity.
struct Scratch {
    std::vector<Item> items;
    std::vector<LayoutId> absolutes;
    std::vector<Line> lines;
};

class Solver {
public:
    Solver(LayoutTree& tree, const LayoutContext& context, const MeasureFn& measure)
        : tree_(tree), context_(context), measure_(measure) {}

    // Places a node absolutely inside a containing block of `block` size whose top-left sits at
    // `origin` in the parent's border-box frame. `content_*` give the parent's content box for
    // the static position of an axis without offsets.
    struct Block {
        glm::vec2 origin{0.0f};
        glm::vec2 size{0.0f};
        glm::vec2 content_origin{0.0f};
        glm::vec2 content_size{0.0f};
        int main_axis = 0;
        JustifyContent justify = JustifyContent::Default;
        AlignItems align_items = AlignItems::Default;
    };

    // Sizes the node from its style, its offsets or its content, in that order, and then positions
    // it. Returns the far corner of its margin box, which flex uses to extend the parent's content
    // size.
    glm::vec2 place_absolute(LayoutId id, const Block& block) {
        LayoutNode& n = tree_.node(id);
        const Style& s = n.style;
        const float cb[2] = {block.size.x, block.size.y};
        const Edges m{or_zero(resolve(s.margin.left, cb[0])), or_zero(resolve(s.margin.right, cb[0])),
                      or_zero(resolve(s.margin.top, cb[0])), or_zero(resolve(s.margin.bottom, cb[0]))};
        const float lo[2] = {resolve(s.left, cb[0]), resolve(s.top, cb[1])};
        const float hi[2] = {resolve(s.right, cb[0]), resolve(s.bottom, cb[1])};
        CacheKey q{};
        for (int a = 0; a < 2; ++a) {
            float size = resolve(a == 0 ? s.width : s.height, cb[a]);
            // Two opposite offsets fix the size of an axis without one: a block of 200 with left
            // 20, right 30 and no margins leaves 150. The result is held to the minimum and
            // maximum and never falls below padding plus border.
            if (!has(size) && has(lo[a]) && has(hi[a])) {
                const float pb = padding_border(s, cb[0], a);
                const float mn = or_zero(resolve(a == 0 ? s.min_width : s.min_height, cb[a]));
                float mx = resolve(a == 0 ? s.max_width : s.max_height, cb[a]);
                mx = has(mx) ? mx : kInf;
                size = std::max(clamp_size(cb[a] - lo[a] - hi[a] - sum_of(m, a), mn, mx), pb);
            }
            // A size that is still NaN makes the axis content-sized within the available room.
            q.known[a] = size;
            q.available[a] = definite(cb[a] - or_zero(lo[a]) - or_zero(hi[a]) - sum_of(m, a));
            q.parent[a] = cb[a];
        }
        const glm::vec2 size = size_of(id, q, true);
        glm::vec2 pos;
        for (int a = 0; a < 2; ++a) {
            const float sz = size[a];
            // If both offsets are set, the left or top one decides the position; the other has
            // then mattered only for the size.
            if (has(lo[a])) {
                pos[a] = block.origin[a] + lo[a] + start_of(m, a);
            } else if (has(hi[a])) {
                pos[a] = block.origin[a] + cb[a] - hi[a] - end_of(m, a) - sz;
            } else {
                // Without offsets the node goes where it would sit as the sole child of the
                // content box, following the parent's justification on the main axis and its
                // alignment on the cross axis.
                const float free = block.content_size[a] - sz - sum_of(m, a);
                float off = 0.0f;
                if (a == block.main_axis) {
                    // With a count of one, space-between gives the start and space-around gives
                    // the centre.
                    off = distribute(block.justify, free, 1).offset;
                } else {
                    switch (resolve_align(block.align_items, s.align_self)) {
                    case Align::Center:
                        off = free * 0.5f;
                        break;
                    case Align::End:
                        off = free;
                        break;
                    default:
                        break;
                    }
                }
                pos[a] = block.content_origin[a] + off + start_of(m, a);
            }
        }
        // The position is written after size_of, because a cache hit restores a size but knows
        // nothing of where the parent puts the node.
        n.computed.position = pos;
        return pos + size + glm::vec2{m.right, m.bottom};
    }

private:
    // Turns a style value into layout units, or NaN for auto. Px values are multiplied by the
    // context's scale, while viewport units use the viewport as it is.
    float resolve(Val v, float basis) const {
        switch (v.unit) {
        case ValUnit::Auto:
            return kNone;
        case ValUnit::Px:
            return v.value * context_.scale;
        case ValUnit::Percent:
            // A percentage of a size not known yet acts like auto, which avoids a circular
            // dependency between a container and its content.
            return has(basis) ? basis * v.value / 100.0f : kNone;
        case ValUnit::Vw:
            return context_.viewport.x * v.value / 100.0f;
        case ValUnit::Vh:
            return context_.viewport.y * v.value / 100.0f;
        case ValUnit::VMin:
            return std::min(context_.viewport.x, context_.viewport.y) * v.value / 100.0f;
        case ValUnit::VMax:
            return std::max(context_.viewport.x, context_.viewport.y) * v.value / 100.0f;
        }
        return kNone;
    }

    // Padding, border and margin percentages all refer to the parent's width.
    Edges resolve_edges(const UiRect& r, float parent_width) const {
        return {or_zero(resolve(r.left, parent_width)), or_zero(resolve(r.right, parent_width)),
                or_zero(resolve(r.top, parent_width)), or_zero(resolve(r.bottom, parent_width))};
    }

    // Padding and border never go below zero (margins may).
    Edges resolve_box_edges(const UiRect& r, float parent_width) const {
        const Edges e = resolve_edges(r, parent_width);
        return {std::max(e.left, 0.0f), std::max(e.right, 0.0f), std::max(e.top, 0.0f),
                std::max(e.bottom, 0.0f)};
    }

    float padding_border(const Style& s, float parent_width, int axis) const {
        return sum_of(resolve_box_edges(s.padding, parent_width), axis) +
               sum_of(resolve_box_edges(s.border, parent_width), axis);
    }

public:
    // Gateway for sizing any node, answering from the cache where it can. With perform set, the
    // node and its descendants also have their results written; without it, the call only
    // measures. The callers write the node's position themselves.
    glm::vec2 size_of(LayoutId id, const CacheKey& q, bool perform) {
        LayoutNode& n = tree_.node(id);
        detail::LayoutCache& cache = n.cache;
        // The flag is cleared along with the old answers. A cache hit on an ancestor never reaches
        // its descendants, so a change further down has to mark the ancestors dirty as well.
        if (n.dirty) {
            cache = {};
            n.dirty = false;
        }
        // A full layout also answers a measuring query with the same key. The reverse does not
        // hold: a measured size has written no results, so a layout request skips the measured
        // entries.
        if (cache.laid_out.valid && same(cache.laid_out.key, q)) {
            return cache.laid_out.size;
        }
        if (!perform) {
            for (const detail::CacheEntry& e : cache.measured) {
                if (e.valid && same(e.key, q)) {
                    return e.size;
                }
            }
        }
        const glm::vec2 size = compute(id, q, perform);
        detail::CacheEntry entry{true, q, size};
        if (perform) {
            cache.laid_out = entry;
        } else {
            cache.measured[cache.next] = entry;
            // The measured entries form a ring in which the oldest one is overwritten, so a node
            // asked under many constraints keeps a bounded cache.
            cache.next = static_cast<std::uint8_t>((cache.next + 1) % cache.measured.size());
        }
        return size;
    }

private:
    // Settles the node's own size per axis, then treats it as a measured leaf, a plain box or a
    // flex container. Axes left as NaN are filled in from the content.
    glm::vec2 compute(LayoutId id, const CacheKey& q, bool perform) {
        LayoutNode& n = tree_.node(id);
        const Style& s = n.style;
        const Edges pad = resolve_box_edges(s.padding, q.parent[0]);
        const Edges bor = resolve_box_edges(s.border, q.parent[0]);
        const float pb[2] = {sum_of(pad, 0) + sum_of(bor, 0), sum_of(pad, 1) + sum_of(bor, 1)};
        float mn[2], mx[2], size[2];
        for (int a = 0; a < 2; ++a) {
            mn[a] = or_zero(resolve(a == 0 ? s.min_width : s.min_height, q.parent[a]));
            const float m = resolve(a == 0 ? s.max_width : s.max_height, q.parent[a]);
            mx[a] = has(m) ? m : kInf;
            // An intrinsic query wants the size of the content itself, so the style's size and
            // minimum are put aside on that axis. The maximum still applies.
            if (q.intrinsic & (1u << a)) {
                mn[a] = 0.0f;
                size[a] = kNone;
            } else if (has(q.known[a])) {
                // A size handed down by the parent is final: neither the style's size nor its
                // limits are applied to it here.
                size[a] = q.known[a];
            } else {
                const float v = resolve(a == 0 ? s.width : s.height, q.parent[a]);
                size[a] = has(v) ? std::max(clamp_size(v, mn[a], mx[a]), pb[a]) : kNone;
            }
        }
        if (perform) {
            n.computed.padding = pad;
            n.computed.border = bor;
        }
        // A free axis with a maximum never offers more room than the maximum, so content (wrapped
        // text above all) is measured at the size it will get.
        CacheKey room_q = q;
        for (int a = 0; a < 2; ++a) {
            if (!has(size[a]) && mx[a] < kInf && q.available[a].kind != AvailableKind::MinContent) {
                const float v = q.available[a].kind == AvailableKind::Definite ? q.available[a].value : kInf;
                // With 500 available and a maximum of 300, the content is offered 300. Unlimited
                // room with the same maximum also becomes 300. Min-content requests are left as
                // they are, since they already ask for the smallest size.
                room_q.available[a] = definite(std::min(v, mx[a]));
            }
        }

        if (n.measured && n.children.empty()) {
            MeasureQuery mq;
            // The callback works in content-box sizes, so padding and border come off before the
            // call and are added back to its answer.
            mq.known_width = has(size[0]) ? std::max(size[0] - pb[0], 0.0f) : kNone;
            mq.known_height = has(size[1]) ? std::max(size[1] - pb[1], 0.0f) : kNone;
            mq.available_width = minus(room_q.available[0], pb[0]);
            mq.available_height = minus(room_q.available[1], pb[1]);
            glm::vec2 content = measure_ ? measure_(id, mq) : glm::vec2{0.0f};
            for (int a = 0; a < 2; ++a) {
                // A callback that cannot give a size for an axis counts as having no content
                // there.
                if (!has(content[a])) {
                    content[a] = 0.0f;
                }
                if (!has(size[a])) {
                    size[a] = std::max(clamp_size(content[a] + pb[a], mn[a], mx[a]), pb[a]);
                }
            }
            const glm::vec2 result{size[0], size[1]};
            if (perform) {
                n.computed.size = result;
                // Records what the content asked for even when the node is smaller, so an overflow
                // can be seen by comparing the two sizes.
                n.computed.content_size = content + glm::vec2{pb[0], pb[1]};
            }
            return result;
        }
        if (!perform && has(size[0]) && has(size[1])) {
            return {size[0], size[1]}; // fully sized: measuring needs no look inside
        }
        if (n.children.empty()) {
            // A plain box: its own size, or just its padding and border.
            const glm::vec2 result{has(size[0]) ? size[0] : std::max(clamp_size(pb[0], mn[0], mx[0]), pb[0]),
                                   has(size[1]) ? size[1] : std::max(clamp_size(pb[1], mn[1], mx[1]), pb[1])};
            if (perform) {
                n.computed.size = result;
                n.computed.content_size = glm::vec2{pb[0], pb[1]};
            }
            return result;
        }
        // Item lists are reused per nesting depth instead of allocated per call.
        if (scratch_.size() <= depth_) {
            scratch_.resize(depth_ + 1);
        }
        // The children's size_of calls can come back into flex, so the depth is raised first to
        // give them other buffers. It must drop again afterwards, or siblings would use ever
        // deeper levels.
        ++depth_;
        const glm::vec2 result = flex(id, room_q, perform, pad, bor, pb, mn, mx, size, scratch_[depth_ - 1]);
        --depth_;
        return result;
    }

    // Lays out one container: gather items, break lines, flex the main sizes, find the cross
    // sizes, align, and place. A measuring call goes through the same steps but stops once the
    // size is known. Unset entries of `size` are filled in on the way.
    glm::vec2 flex(LayoutId id, const CacheKey& q, bool perform, const Edges& pad, const Edges& bor,
                   const float pb[2], const float mn[2], const float mx[2], float size[2], Scratch& scratch) {
        const Style& s = tree_.node(id).style;
        const int main = s.flex_direction == FlexDirection::Row ? 0 : 1;
        const int cross = 1 - main;
        const bool wrap = s.flex_wrap == FlexWrap::Wrap;

        float inner[2];
        AvailableSpace room[2];
        for (int a = 0; a < 2; ++a) {
            // The inner size is the content box: a width of 200 with 20 of padding and border
            // leaves 180. It stays NaN while the container's size depends on its content.
            inner[a] = has(size[a]) ? std::max(size[a] - pb[a], 0.0f) : kNone;
            if (has(inner[a])) {
                room[a] = definite(inner[a]);
            } else if (q.available[a].kind == AvailableKind::Definite) {
                room[a] = definite(std::min(q.available[a].value, mx[a]) - pb[a]);
            } else {
                room[a] = q.available[a];
            }
        }
        // Indexed by physical axis, so the same two values serve rows and columns once main and
        // cross are chosen. Percentage gaps of an unknown size count as zero.
        const float gap[2] = {or_zero(resolve(s.column_gap, inner[0])),
                              or_zero(resolve(s.row_gap, inner[1]))};
        const float main_gap = gap[main];
        const float cross_gap = gap[cross];

        std::vector<Item>& items = scratch.items;
        std::vector<LayoutId>& absolutes = scratch.absolutes;
        items.clear();
        absolutes.clear();
        for (LayoutId c : tree_.node(id).children) {
            LayoutNode& cn = tree_.node(c);
            if (cn.style.display == Display::None) {
                if (perform) {
                    // Hidden children take no part in the layout, but their old results must be
                    // wiped. This waits for a real layout because measuring must leave results
                    // alone.
                    clear_subtree(tree_, c);
                }
                continue;
            }
            if (cn.style.position_type == PositionType::Absolute) {
                // Absolute children affect neither lines nor the container's size; they are placed
                // last, once that size is final.
                absolutes.push_back(c);
                continue;
            }
            items.push_back(make_item(c, s, inner, room, main, cross, wrap));
        }

        // Lines.
        float line_limit = kInf;
        if (has(inner[main])) {
            line_limit = inner[main];
        } else if (room[main].kind == AvailableKind::Definite) {
            line_limit = room[main].value;
        } else if (room[main].kind == AvailableKind::MinContent) {
            // A limit of zero breaks wherever it can, so the widest single item sets the
            // min-content size of a wrapping container.
            line_limit = 0.0f;
        }
        std::vector<Line>& lines = scratch.lines;
        lines.clear();
        {
            Line line;
            float used = 0.0f;
            for (std::size_t i = 0; i < items.size(); ++i) {
                const float outer = items[i].hypothetical + sum_of(items[i].margin, main);
                // The first item of a line is accepted whatever its size, which prevents empty
                // lines. With a limit of 100, a gap of 10 and items of 40, two items use 90, and
                // the third would need 140 and starts a new line.
                if (wrap && i > line.begin && used + main_gap + outer > line_limit + kLineEpsilon) {
                    line.end = i;
                    lines.push_back(line);
                    line = Line{};
                    line.begin = i;
                    used = outer;
                } else {
                    used += (i > line.begin ? main_gap : 0.0f) + outer;
                }
            }
            line.end = items.size();
            // Pushed even when there are no items, because the code below uses lines[0] for
            // containers that do not wrap.
            lines.push_back(line);
        }

        // The container's inner main size.
        float inner_main = inner[main];
        if (!has(inner_main)) {
            float content = 0.0f;
            for (const Line& l : lines) {
                // A container without a size of its own becomes as large as its longest line.
                // Hypothetical sizes are used because the targets cannot be found before this
                // length is known.
                content = std::max(content, line_used(items, l, main, main_gap, false));
            }
            if (room[main].kind == AvailableKind::Definite) {
                content = std::min(content, room[main].value);
            }
            // The limits are border-box values, so padding and border are taken off before they
            // are compared with the content size.
            inner_main = std::max(clamp_size(content, mn[main] - pb[main], mx[main] - pb[main]), 0.0f);
        }

        for (const Line& l : lines) {
            // Must run before the cross sizes are measured, since an item's height often depends
            // on the width it ends up with, as with wrapped text.
            resolve_flexible(items, l, inner_main, main, cross, main_gap, inner, room, wrap);
        }

        // Cross sizes. Items stretched across a line of known size need no measuring.
        const bool line_cross_known = !wrap && has(inner[cross]);
        for (Item& it : items) {
            if (has(it.specified[cross])) {
                it.cross = it.specified[cross];
                continue;
            }
            if (line_cross_known && it.align == Align::Stretch) {
                // The zero is a placeholder. The line takes its cross size from the container, and
                // the stretch step below replaces this value.
                it.cross = 0.0f;
                continue;
            }
            CacheKey cq{};
            // The main size is fixed at the target, so the answer is the cross size the content
            // needs at exactly that length.
            cq.known[main] = it.target;
            cq.known[cross] = kNone;
            cq.available[main] = definite(it.target);
            cq.available[cross] = minus(room[cross], sum_of(it.margin, cross));
            cq.parent[0] = inner[0];
            cq.parent[1] = inner[1];
            it.cross = size_of(it.id, cq, false)[cross];
        }
        for (Line& l : lines) {
            l.cross = 0.0f;
            for (std::size_t i = l.begin; i < l.end; ++i) {
                l.cross = std::max(l.cross, items[i].cross + sum_of(items[i].margin, cross));
            }
        }
        if (!wrap && has(inner[cross])) {
            // A single line fills a container of known size, so items are aligned against the
            // whole container and not just the largest item.
            lines[0].cross = inner[cross];
        }
        float inner_cross = inner[cross];
        float lines_total = 0.0f;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lines_total += lines[i].cross + (i > 0 ? cross_gap : 0.0f);
        }
        if (!has(inner_cross)) {
            inner_cross =
                std::max(clamp_size(lines_total, mn[cross] - pb[cross], mx[cross] - pb[cross]), 0.0f);
            if (!wrap) {
                // The limits may have changed the total, and the single line has to follow the
                // container's final size.
                lines[0].cross = inner_cross;
            }
        }

        // Align the lines (align-content).
        {
            const float free = inner_cross - lines_total;
            const bool stretch =
                s.align_content == AlignContent::Default || s.align_content == AlignContent::Stretch;
            Distribution d;
            if (wrap && stretch && free > 0.0f) {
                // Free space is shared equally and not in proportion: lines of 40 and 60 in a room
                // of 200 without a gap become 90 and 110.
                const float extra = free / static_cast<float>(lines.size());
                for (Line& l : lines) {
                    l.cross += extra;
                }
            } else if (wrap) {
                // Also used for stretching when no space is left over; the lines then keep their
                // sizes and start at the top.
                d = distribute(as_justify(s.align_content), free, lines.size());
            }
            float at = d.offset;
            for (Line& l : lines) {
                l.offset = at;
                at += l.cross + cross_gap + d.between;
            }
        }

        // Stretch, then place within each line.
        for (Line& l : lines) {
            for (std::size_t i = l.begin; i < l.end; ++i) {
                Item& it = items[i];
                const float outer_room = l.cross - sum_of(it.margin, cross);
                // A size given in the style is never stretched. Other stretched items fill the
                // line less their margins, within their own limits, and may thus be larger or
                // smaller than the line.
                if (it.align == Align::Stretch && !has(it.specified[cross])) {
                    it.cross = std::max(clamp_size(outer_room, it.min[cross], it.max[cross]), it.pb[cross]);
                }
                const float free = outer_room - it.cross;
                float off = 0.0f;
                if (it.align == Align::Center) {
                    off = free * 0.5f;
                } else if (it.align == Align::End) {
                    off = free;
                }
                it.cross_pos = l.offset + start_of(it.margin, cross) + off;
            }
            // What is left after flexing, which can remain positive when nothing may grow or
            // negative when the items cannot shrink far enough.
            const float free = inner_main - line_used(items, l, main, main_gap, true);
            const Distribution d = distribute(s.justify_content, free, l.end - l.begin);
            float at = d.offset;
            for (std::size_t i = l.begin; i < l.end; ++i) {
                Item& it = items[i];
                it.main_pos = at + start_of(it.margin, main);
                at += sum_of(it.margin, main) + it.target + main_gap + d.between;
            }
        }

        size[main] = has(size[main]) ? size[main] : inner_main + pb[main];
        size[cross] = has(size[cross]) ? size[cross] : inner_cross + pb[cross];
        const glm::vec2 result{size[0], size[1]};
        if (!perform) {
            return result;
        }

        // Final placement of the children.
        const glm::vec2 content_origin{bor.left + pad.left, bor.top + pad.top};
        const float final_inner[2] = {std::max(size[0] - pb[0], 0.0f), std::max(size[1] - pb[1], 0.0f)};
        glm::vec2 extent{0.0f};
        for (Item& it : items) {
            // The children are now laid out for real at their settled sizes. Percentages inside
            // them refer to the container's final inner size, which may have been unknown while
            // measuring.
            CacheKey fq{};
            fq.known[main] = it.target;
            fq.known[cross] = it.cross;
            fq.available[main] = definite(it.target);
            fq.available[cross] = definite(it.cross);
            fq.parent[0] = final_inner[0];
            fq.parent[1] = final_inner[1];
            const glm::vec2 sz = size_of(it.id, fq, true);
            glm::vec2 pos;
            pos[main] = content_origin[main] + it.main_pos;
            pos[cross] = content_origin[cross] + it.cross_pos;
            const Style& cs = *it.style;
            const float l = resolve(cs.left, final_inner[0]);
            const float r = resolve(cs.right, final_inner[0]);
            const float t = resolve(cs.top, final_inner[1]);
            const float b = resolve(cs.bottom, final_inner[1]);
            // Offsets shift an in-flow child after placement without moving its siblings. Left
            // wins over right and top over bottom; right and bottom push in the opposite
            // direction.
            pos.x += has(l) ? l : (has(r) ? -r : 0.0f);
            pos.y += has(t) ? t : (has(b) ? -b : 0.0f);
            tree_.node(it.id).computed.position = pos;
            // Tracks the farthest margin edge, so the content size covers shifted and overflowing
            // children.
            extent = glm::max(extent, pos + sz + glm::vec2{it.margin.right, it.margin.bottom});
        }
        Block block;
        // Absolute children measure their offsets from the inside of the border, padding included,
        // while the content box serves those without offsets.
        block.origin = {bor.left, bor.top};
        block.size = {std::max(size[0] - sum_of(bor, 0), 0.0f), std::max(size[1] - sum_of(bor, 1), 0.0f)};
        block.content_origin = content_origin;
        block.content_size = {final_inner[0], final_inner[1]};
        block.main_axis = main;
        block.justify = s.justify_content;
        block.align_items = s.align_items;
        for (LayoutId c : absolutes) {
            extent = glm::max(extent, place_absolute(c, block));
        }
        ComputedLayout& out = tree_.node(id).computed;
        out.size = result;
        out.content_size = extent + glm::vec2{pad.right + bor.right, pad.bottom + bor.bottom};
        return result;
    }

    // Prepares a child for line breaking: resolves its edges and limits, picks a base size and
    // clamps it. May measure the child to find a content-based size.
    Item make_item(LayoutId c, const Style& parent_style, const float inner[2], const AvailableSpace room[2],
                   int main, int cross, bool wrap) {
        const Style& cs = tree_.node(c).style;
        Item it;
        it.id = c;
        it.style = &cs;
        it.margin = resolve_edges(cs.margin, inner[0]);
        it.align = resolve_align(parent_style.align_items, cs.align_self);
        for (int a = 0; a < 2; ++a) {
            it.pb[a] = padding_border(cs, inner[0], a);
            const float v = resolve(a == 0 ? cs.width : cs.height, inner[a]);
            const float lo = resolve(a == 0 ? cs.min_width : cs.min_height, inner[a]);
            const float hi = resolve(a == 0 ? cs.max_width : cs.max_height, inner[a]);
            it.max[a] = has(hi) ? hi : kInf;
            // The automatic minimum along the main axis is worked out only when needed.
            it.min[a] = has(lo) ? lo : (a == main ? kNone : 0.0f);
            it.specified[a] =
                has(v) ? std::max(clamp_size(v, or_zero(it.min[a]), it.max[a]), it.pb[a]) : kNone;
        }
        const OverflowAxis overflow_main = main == 0 ? cs.overflow.x : cs.overflow.y;
        if (!has(it.min[main]) && overflow_main != OverflowAxis::Visible) {
            // An item that clips or scrolls its main axis may shrink below its content, so no
            // automatic minimum needs measuring.
            it.min[main] = 0.0f;
        }

        // The basis wins over the style's main size, which in turn wins over the content size. An
        // auto basis, or a percentage of an unknown length, falls through to the next choice.
        float basis = resolve(cs.flex_basis, inner[main]);
        it.basis_from_style = has(basis);
        if (!has(basis)) {
            basis = it.specified[main];
        }
        if (!has(basis)) {
            CacheKey bq = content_query(it, inner, room, main, cross, wrap);
            // The base is the size the content would like with unlimited room. When the container
            // itself is measured for min-content, the smallest content size is used instead.
            bq.available[main] = room[main].kind == AvailableKind::MinContent
                                     ? AvailableSpace{AvailableKind::MinContent, 0.0f}
                                     : AvailableSpace{AvailableKind::MaxContent, 0.0f};
            basis = size_of(c, bq, false)[main];
        }
        it.base = basis;
        if (it.basis_from_style) {
            // A basis of 0 could otherwise leave the item smaller than its content. For other
            // bases the minimum can wait, as it matters only when the line has to shrink.
            ensure_auto_min(it, inner, room, main, cross, wrap);
        }
        update_hypothetical(it, main);
        return it;
    }

    // The query that sizes an item by its content: the cross size is fixed when the item
    // has one or will be stretched across a single line of known size.
    CacheKey content_query(const Item& it, const float inner[2], const AvailableSpace room[2], int main,
                           int cross, bool wrap) const {
        CacheKey q{};
        q.known[main] = kNone;
        q.known[cross] = it.specified[cross];
        // Measuring with the stretched cross size gives the main size the item will really need,
        // and lets the query match the later layout more closely.
        if (!has(q.known[cross]) && it.align == Align::Stretch && !wrap && has(inner[cross])) {
            q.known[cross] =
                std::max(clamp_size(inner[cross] - sum_of(it.margin, cross), it.min[cross], it.max[cross]),
                         it.pb[cross]);
        }
        q.available[main] = room[main];
        q.available[cross] = minus(room[cross], sum_of(it.margin, cross));
        q.parent[0] = inner[0];
        q.parent[1] = inner[1];
        return q;
    }

    // A flex item does not shrink below its min-content size unless it clips its overflow.
    void ensure_auto_min(Item& it, const float inner[2], const AvailableSpace room[2], int main, int cross,
                         bool wrap) {
        if (has(it.min[main])) {
            return;
        }
        CacheKey mq = content_query(it, inner, room, main, cross, wrap);
        mq.available[main] = {AvailableKind::MinContent, 0.0f};
        // Marks the main axis as intrinsic, so compute looks past the style's size to the content.
        // The flag is part of the cache key, which keeps these answers apart from ordinary ones.
        mq.intrinsic = static_cast<std::uint8_t>(1u << main);
        float content_min = size_of(it.id, mq, false)[main];
        if (has(it.specified[main])) {
            // A specified size caps the automatic minimum: content needing 120 in an item set to
            // 80 gives a minimum of 80, so the item does not shrink below 80.
            content_min = std::min(content_min, it.specified[main]);
        }
        it.min[main] = std::min(content_min, it.max[main]);
    }

    static void update_hypothetical(Item& it, int main) {
        it.hypothetical = std::max(clamp_size(it.base, or_zero(it.min[main]), it.max[main]), it.pb[main]);
    }

    static float line_used(const std::vector<Item>& items, const Line& l, int main, float gap, bool targets) {
        float used = 0.0f;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            used += (targets ? items[i].target : items[i].hypothetical) + sum_of(items[i].margin, main);
        }
        // The guard keeps the unsigned subtraction from wrapping round on an empty line.
        if (l.end > l.begin) {
            used += gap * static_cast<float>(l.end - l.begin - 1);
        }
        return used;
    }

    // Grows or shrinks the items of a line to fill `inner_main`, freezing those that hit
    // their min or max.
    void resolve_flexible(std::vector<Item>& items, const Line& l, float inner_main, int main, int cross,
                          float gap, const float inner[2], const AvailableSpace room[2], bool wrap) {
        bool growing = line_used(items, l, main, gap, false) < inner_main;
        if (!growing) {
            // The line is full or overflowing, so the postponed minimums are needed now. Lines
            // with room to spare skip this measuring.
            for (std::size_t i = l.begin; i < l.end; ++i) {
                if (!has(items[i].min[main])) {
                    ensure_auto_min(items[i], inner, room, main, cross, wrap);
                    update_hypothetical(items[i], main);
                }
            }
            growing = line_used(items, l, main, gap, false) < inner_main;
        }
        const float gaps = l.end > l.begin ? gap * static_cast<float>(l.end - l.begin - 1) : 0.0f;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            Item& it = items[i];
            it.target = it.hypothetical;
            const float factor = growing ? it.style->flex_grow : it.style->flex_shrink;
            // Items that cannot flex are fixed from the start: those without a factor, those
            // already cut to their maximum while growing, and those already raised to their
            // minimum while shrinking.
            it.frozen = factor <= 0.0f || (growing && it.base > it.hypothetical) ||
                        (!growing && it.base < it.hypothetical);
        }
        float initial_free = inner_main - gaps;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const Item& it = items[i];
            initial_free -= sum_of(it.margin, main) + (it.frozen ? it.target : it.base);
        }
        // Each pass shares the free space among the unfrozen items and then freezes those whose
        // limits got in the way. The space they refuse or take is spread again over the rest in
        // the next pass.
        for (;;) {
            float free = inner_main - gaps;
            float factors = 0.0f;
            bool any = false;
            for (std::size_t i = l.begin; i < l.end; ++i) {
                const Item& it = items[i];
                free -= sum_of(it.margin, main) + (it.frozen ? it.target : it.base);
                if (!it.frozen) {
                    any = true;
                    factors += growing ? it.style->flex_grow : it.style->flex_shrink * it.base;
                }
            }
            if (!any) {
                break;
            }
            if (growing) {
                float grow_sum = 0.0f;
                for (std::size_t i = l.begin; i < l.end; ++i) {
                    grow_sum += items[i].frozen ? 0.0f : items[i].style->flex_grow;
                }
                if (grow_sum < 1.0f) {
                    // Factors adding up to less than one take just that part of the space. A lone
                    // item with base 100 and flex_grow 0.5 in a room of 300 has 200 free, takes
                    // 100 and ends at 200.
                    const float scaled = initial_free * grow_sum;
                    if (std::fabs(scaled) < std::fabs(free)) {
                        free = scaled;
                    }
                }
            }
            float total_violation = 0.0f;
            for (std::size_t i = l.begin; i < l.end; ++i) {
                Item& it = items[i];
                if (it.frozen) {
                    continue;
                }
                float t = it.base;
                if (factors > 0.0f) {
                    if (growing) {
                        t = it.base + free * it.style->flex_grow / factors;
                    } else {
                        // Larger items give up more. Bases of 300 and 100 with equal shrink
                        // factors in a room of 300 lose 75 and 25, ending at 225 and 75.
                        t = it.base + free * (it.style->flex_shrink * it.base) / factors;
                    }
                }
                const float clamped =
                    std::max(clamp_size(t, or_zero(it.min[main]), it.max[main]), it.pb[main]);
                it.violation = clamped - t;
                total_violation += it.violation;
                it.target = clamped;
            }
            for (std::size_t i = l.begin; i < l.end; ++i) {
                Item& it = items[i];
                if (it.frozen) {
                    continue;
                }
                // Freezes one side at a time. Three items with base 0 and equal growth in 300, the
                // first with a minimum of 200, get 100 each; the first is raised by 100 and
                // frozen, and the others then share the remaining 100 as 50 each.
                if (total_violation == 0.0f || (total_violation > 0.0f && it.violation > 0.0f) ||
                    (total_violation < 0.0f && it.violation < 0.0f)) {
                    it.frozen = true;
                }
            }
        }
    }

    // These references are borrowed from the caller, so a Solver must not outlive the
    // compute_layout call that made it.
    LayoutTree& tree_;
    const LayoutContext& context_;
    const MeasureFn& measure_;
    std::deque<Scratch> scratch_; // a deque: deeper levels never move the shallower ones
    std::size_t depth_ = 0;
};

} // namespace

// Lays out each root as an absolute node whose containing block is the viewport, so offsets on a
// root are measured from the viewport's edges. Subtrees that have not changed are answered from
// their caches.
void compute_layout(LayoutTree& tree, const std::vector<LayoutId>& roots, const LayoutContext& context,
                    const MeasureFn& measure) {
    // Viewport and scale are not part of the cache keys, so a change in either has to throw away
    // the cached answers.
    if (tree.last_context.viewport != context.viewport || tree.last_context.scale != context.scale) {
        tree.mark_all_dirty();
        tree.last_context = context;
    }
    Solver solver(tree, context, measure);
    Solver::Block block;
    block.size = context.viewport;
    block.content_size = context.viewport;
    block.justify = JustifyContent::Start;
    block.align_items = AlignItems::Start;
    for (LayoutId root : roots) {
        // Roots no longer in the tree are passed over before their node is looked up.
        if (!tree.contains(root)) {
            continue;
        }
        if (tree.node(root).style.display == Display::None) {
            clear_subtree(tree, root);
            continue;
        }
        solver.place_absolute(root, block);
    }
}

} // namespace eng::ui
