#pragma once
// Which nodes the pointer is over, and the hover/press state of interactive nodes.

#include "eng/ui/ui_frame.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace eng::ui {

// By default a node is hit and hides what lies beneath it. A pass-through node (both false)
// neither blocks nor hovers, so a click on it reaches the node under it.
struct Pickable {
    bool should_block_lower = true;
    bool is_hoverable = true;

    static constexpr Pickable pass_through() { return {false, false}; }
};

enum class Interaction : std::uint8_t { None, Hovered, Pressed };

struct PointerHits {
    // Nodes under the pointer, topmost first: those hit down to the first blocking one, then
    // their hoverable ancestors that also contain the pointer (a button is over when its label is).
    std::vector<LayoutId> over;
    bool any = false; // some node took the pointer: world input should ignore it
};

// `pickables` is indexed by LayoutId; null entries are the default. Hit order is the reverse
// of paint order, so z-index and later siblings win. Nothing is hit without a pointer.
PointerHits pick(const LayoutTree& tree, const UiFrame& frame, const std::vector<const Pickable*>& pickables,
                 std::optional<glm::vec2> pointer);

// The new state of an interactive node: pressed only in the frame the button goes down over it
// and while it stays held over it; hovered when over it otherwise.
Interaction next_interaction(Interaction current, bool over, bool just_pressed, bool held);

// Whether `p` (screen pixels) falls inside the node's box and clip.
bool node_contains(const LayoutTree& tree, const UiFrame& frame, LayoutId id, glm::vec2 p);

// The pointer relative to the node: (0, 0) at its top-left, (1, 1) at its bottom-right.
std::optional<glm::vec2> normalized_position(const LayoutTree& tree, const UiFrame& frame, LayoutId id,
                                             glm::vec2 p);

} // namespace eng::ui
