#pragma once
// One tuft of eleven thin, curved, double-sided blades fanned around a common root.

#include <cstdint>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"

namespace ew::flora {

eng::Mesh grass_tuft_mesh(eng::Color base, eng::Color tip, std::uint32_t seed);

} // namespace ew::flora
