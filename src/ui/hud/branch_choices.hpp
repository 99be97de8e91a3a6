#pragma once
// The specialisation choices of an upgraded tower in the tower panel: one button per branch of its
// type with name, price and description, greyed while the gold does not reach the price.

#include <cstdint>
#include <limits>
#include <optional>

#include "eng/ecs/entity.hpp"
#include "ew/sim/config/game_config.hpp"

namespace eng {
class World;
}

namespace ew {

struct UiAssets;

// A branch's price, or the largest number (never affordable) when the tower type or the branch is
// unknown.
std::int32_t branch_price(const sim::TowerConfig* tower, std::size_t branch);

// The heading and one button per branch, in the record's order, into `container`.
void build_branch_choices(eng::World& world, eng::Entity container, const UiAssets& assets,
                          const sim::TowerConfig& tower, std::int32_t gold);

// The tower entity and stage the branch buttons were last built for.
struct BranchChoiceMemo {
    std::optional<eng::Entity> tower;
    std::uint32_t stage = 0;
};

// Shows the choices while the selected tower awaits its branch, keeps the buttons' Disabled in
// step with the gold, and rebuilds the buttons only when the selected tower or its stage changes.
void update_branch_choices(eng::World& world);

} // namespace ew
