#pragma once
// The enemies' roads painted into the baked ground in one of seven styles chosen by the theme:
// rutted dirt, wind-rippled sand, glowing cobblestones, trodden snow, swamp mud, flagstones and
// cracked clay. The texel shading blends the result over the ground by the road's coverage.

#include <cstdint>

#include "ew/terrain/ground_colors.hpp"

namespace ew::terrain {

enum class GroundStyle : std::uint8_t {
    Dirt = 0,
    Sand = 1,
    Cobbles = 2,
    Snow = 3,
    Swamp = 4,
    Flagstones = 5,
    Clay = 6,
};

struct RoadLook {
    Rgb color;
    float relief = 0.0f;
    float glow = 0.0f; // only the cobblestones glow
};

// The road's look at a world point; `groove` is 0 at the road's edge and 1 from half a cell in.
RoadLook road_surface(float x, float z, float groove, const GroundColors& colors, GroundStyle style);

} // namespace ew::terrain
