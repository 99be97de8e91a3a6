#pragma once
// One node of a run's road map.

#include <cstdint>
#include <vector>

namespace ew::run {

enum class NodeKind : std::uint8_t {
    Battle = 0,
    Elite = 1,
    Shop = 2,
    Event = 3,
    Boss = 4,
};

// Battle, Elite and Boss nodes hold a battle.
constexpr bool holds_battle(NodeKind kind) {
    return kind == NodeKind::Battle || kind == NodeKind::Elite || kind == NodeKind::Boss;
}

struct MapNode {
    std::uint64_t floor = 0; // 0 to 7
    NodeKind kind = NodeKind::Battle;
    std::vector<std::uint64_t> next; // nodes of the floor above it leads to, left to right
    float x = 0.5f;                  // place across the map, 0.12 to 0.88
    std::uint64_t seed = 0;          // the battle generator's seed for this node
    friend bool operator==(const MapNode&, const MapNode&) = default;
};

} // namespace ew::run
