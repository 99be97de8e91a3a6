#pragma once
// What the player has picked on the board: a build card, a tower, the cell under the pointer.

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

// The board cell and point (at the board's height) under the pointer.
struct HoverCell {
    std::optional<sim::Cell> cell;
    std::optional<glm::vec3> point;
};

} // namespace ew
