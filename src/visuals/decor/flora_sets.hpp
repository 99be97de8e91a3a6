#pragma once
// What dresses a level's blocked cells, by theme and liquid: a short weighted list of plant,
// stone, grave and ruin meshes.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"
#include "visuals/decor/prop_detail.hpp"
#include "visuals/flora/flora_placement.hpp"

namespace ew::decor {

struct FloraEntry {
    eng::Mesh mesh;
    flora::FloraWeight weight;    // surface 1: a floating pad at the water line
    std::optional<BuiltCopy> far; // the builder's lighter copy, where it has one
};

// `rock` is the palette's rock colour; `liquid` the shape's liquid kind (1 pool). Theme names
// are compared exactly; others get the default boulders.
std::vector<FloraEntry> flora_set(std::string_view theme, std::uint8_t liquid, eng::Color rock);

} // namespace ew::decor
