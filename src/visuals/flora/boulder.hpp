#pragma once
// One faceted rock: a noise-swollen sphere cut flat by six seeded planes, longer along its
// local x, coloured per face by slope and noise, with an optional cover (moss, snow) on top.

#include <cstdint>
#include <optional>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"

namespace ew::flora {

eng::Mesh boulder_mesh(eng::Color colour, std::optional<eng::Color> top, std::uint32_t seed);

} // namespace ew::flora
