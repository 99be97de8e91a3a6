#pragma once
// A plain tree of layout nodes and the flexbox solver over it. Everything here is headless and
// measured in physical pixels: logical px times the layout scale.

#include "eng/ui/style.hpp"

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace eng::ui {

using LayoutId = std::uint32_t;
inline constexpr LayoutId kNoLayoutNode = std::numeric_limits<LayoutId>::max();

// What the solver knows about the room along one axis.
enum class AvailableKind : std::uint8_t { Definite, MinContent, MaxContent };
struct AvailableSpace {
    AvailableKind kind = AvailableKind::MaxContent;
    float value = 0.0f; // pixels, when definite
};

// Handed to a leaf's measure callback (text): the content-box sizes the parent has fixed (NaN
// when free) and the room along each axis.
struct MeasureQuery {
    float known_width = std::numeric_limits<float>::quiet_NaN();
    float known_height = std::numeric_limits<float>::quiet_NaN();
    AvailableSpace available_width;
    AvailableSpace available_height;
};

// The content size of a measured leaf for the query.
using MeasureFn = std::function<glm::vec2(LayoutId, const MeasureQuery&)>;

struct Edges {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// The solver's result for one node. Positions are the border box's top-left relative to the
// parent's border box (roots: relative to the viewport), before any scrolling.
struct ComputedLayout {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    // The extent of the children (or the measured text) from this node's border-box origin,
    // plus the end padding and border: what a scrolling node can show.
    glm::vec2 content_size{0.0f};
    Edges border;
    Edges padding;
};

struct LayoutContext {
    glm::vec2 viewport{0.0f}; // physical pixels
    float scale = 1.0f;       // physical pixels per logical px
};

namespace detail {
struct CacheKey {
    std::array<float, 2> known;
    std::array<AvailableSpace, 2> available;
    std::array<float, 2> parent;
    // Per axis bit: size by content alone, ignoring the node's own size and minimum.
    std::uint8_t intrinsic = 0;
};
struct CacheEntry {
    bool valid = false;
    CacheKey key{};
    glm::vec2 size{0.0f};
};
struct LayoutCache {
    std::array<CacheEntry, 4> measured;
    CacheEntry laid_out;
    std::uint8_t next = 0;
};
} // namespace detail

struct LayoutNode {
    Style style;
    LayoutId parent = kNoLayoutNode;
    std::vector<LayoutId> children;
    bool measured = false; // a leaf sized by the measure callback
    bool in_use = false;
    bool dirty = true;
    ComputedLayout computed;
    detail::LayoutCache cache;
};

// Owns the nodes; ids are slot indices reused after removal. Any change marks the node and its
// ancestors dirty, so an unchanged tree lays out from its caches.
class LayoutTree {
public:
    LayoutId create(const Style& style = {});
    // Removes the node and its whole subtree.
    void remove(LayoutId id);
    bool contains(LayoutId id) const { return id < nodes_.size() && nodes_[id].in_use; }

    void set_style(LayoutId id, const Style& style);
    const Style& style(LayoutId id) const { return nodes_[id].style; }
    void set_measured(LayoutId id, bool measured);
    // Marks a measured leaf whose content changed (new text, font or size).
    void mark_dirty(LayoutId id);
    void mark_all_dirty();

    void append_child(LayoutId parent, LayoutId child);
    // Replaces the children in order; unchanged lists leave the tree clean.
    void set_children(LayoutId parent, const std::vector<LayoutId>& children);
    void detach(LayoutId child);
    LayoutId parent(LayoutId id) const { return nodes_[id].parent; }
    const std::vector<LayoutId>& children(LayoutId id) const { return nodes_[id].children; }

    const ComputedLayout& layout(LayoutId id) const { return nodes_[id].computed; }
    std::size_t capacity() const { return nodes_.size(); }
    bool is_dirty(LayoutId id) const { return nodes_[id].dirty; }

    // The solver's access.
    LayoutNode& node(LayoutId id) { return nodes_[id]; }
    const LayoutNode& node(LayoutId id) const { return nodes_[id]; }

    // The context of the last layout; a new viewport or scale invalidates every cache.
    LayoutContext last_context{glm::vec2{-1.0f}, -1.0f};

private:
    std::vector<LayoutNode> nodes_;
    std::vector<LayoutId> free_;
};

// Lays out every root (a node without parent) inside the viewport as if it were absolutely
// positioned in it. Clean subtrees with unchanged constraints are not visited again.
void compute_layout(LayoutTree& tree, const std::vector<LayoutId>& roots, const LayoutContext& context,
                    const MeasureFn& measure);

} // namespace eng::ui
