#pragma once
// A small deciduous tree about two units tall: curved trunk, three branches and a dome of
// twelve leafy blobs. Smooth normals.

#include <cstdint>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"

namespace ew::flora {

eng::Mesh broadleaf_tree_mesh(eng::Color foliage, std::uint32_t seed);

} // namespace ew::flora
