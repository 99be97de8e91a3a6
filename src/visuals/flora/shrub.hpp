#pragma once
// A low domed bush of six leafy blobs sharing one crown: one on top, five around it.

#include <cstdint>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"

namespace ew::flora {

eng::Mesh shrub_mesh(eng::Color colour, std::uint32_t seed);

} // namespace ew::flora
