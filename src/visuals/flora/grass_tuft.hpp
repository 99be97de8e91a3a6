#pragma once
// One tuft of eleven thin, curved blades fanned around a common root, each one layer of
// triangles in one winding, to be drawn with no face culled.

#include <cstdint>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"

namespace ew::flora {

eng::Mesh grass_tuft_mesh(eng::Color base, eng::Color tip, std::uint32_t seed);

} // namespace ew::flora
