#pragma once
// A fir: short trunk and seven stacked star-shaped needle cones shrinking toward the top, each
// turned at random, shaded from the deep colour to the light one (white-ish for snowy firs).

#include <cstdint>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"

namespace ew::flora {

eng::Mesh conifer_mesh(eng::Color deep, eng::Color light, std::uint32_t seed);

} // namespace ew::flora
