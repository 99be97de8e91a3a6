#pragma once
// What the player has picked on the board: a build card, a tower, the cell under the pointer.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "eng/ecs/entity.hpp"
#include "ew/sim/config/cell.hpp"

namespace ew {

// The tower id of the chosen build card.
struct SelectedBuild {
    std::optional<std::string> tower;
};

// The entity of the selected tower.
struct SelectedEntity {
    std::optional<eng::Entity> entity;
};

// The ability (as the battle's ability command numbers it) waiting for a target point on the board.
struct AbilityTargeting {
    std::optional<std::uint64_t> ability;
};

// Set while the pointer is over a panel that keeps clicks and the wheel off the board.
struct PointerOverUi {
    bool over = false;
    friend bool operator==(const PointerOverUi&, const PointerOverUi&) = default;
};

// The board cell and point (at the board's height) under the pointer, and whether a tower (the
// chosen card's, when one is chosen) may be built on that cell now.
struct HoverCell {
    std::optional<sim::Cell> cell;
    std::optional<glm::vec3> point;
    bool placeable = false;
};

} // namespace ew
