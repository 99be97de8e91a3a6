#pragma once
// What each shot style draws besides its mesh: the glowing trail behind it and the point light
// it carries.

#include <cstdint>
#include <optional>

#include "eng/render/color.hpp"
#include "eng/render/lights.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

// The trail of a style: head colour as listed, the tail the same colour fully transparent.
// None for the plain stones (3 and 5) and every code above 17.
std::optional<TrailStyle> projectile_trail(std::uint8_t style);

// The colour (sRGB) of the light a style carries: the fire stone (4), the void orb (11) and the
// dragon spear (14); none for every other code.
std::optional<eng::Color> projectile_light_colour(std::uint8_t style);

// The point light of a carrying style: 40 000 lumens reaching 4 units, no shadows.
eng::PointLight projectile_light(eng::Color colour);

} // namespace ew
