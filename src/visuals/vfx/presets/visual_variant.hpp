#pragma once
// The visual variant: one number 0..23 for a tower kind and its branch, so that models, shot
// effects and pool effects switch on an integer. Each kind owns three consecutive numbers (base,
// first branch, second branch); a shot keeps its tower's number as its projectile style.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ew {

// Ids are compared exactly; an unknown tower is 0 (the base arbalest) and a branch that is not
// one of its own tower's gives the tower's base number.
std::uint8_t tower_visual_variant(std::string_view tower_id, std::optional<std::string_view> branch_id);

} // namespace ew
