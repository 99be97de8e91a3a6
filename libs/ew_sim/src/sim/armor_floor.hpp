#pragma once
// The armour rule shared by the damage a hit deals and the effectiveness table that predicts it.

namespace ew::sim {

// Armour never takes away more than this share of a hit.
inline constexpr float armor_floor_share = 0.2f;

} // namespace ew::sim
