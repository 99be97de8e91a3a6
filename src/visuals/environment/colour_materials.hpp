#pragma once
// Plain coloured materials for small generated things (butterfly wings, grass): matte, faintly
// glowing in their own colour so they never read as black in shade, both faces drawn.

#include <cstdint>
#include <vector>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/assets.hpp"
#include "eng/render/color.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"

namespace ew {

// Base colour c, emissive c × 0.15 in linear light, roughness 0.9, dielectric, double-sided.
eng::StandardMaterial colour_material(eng::Color colour);

std::vector<eng::Handle<eng::StandardMaterial>>
add_colour_materials(const std::vector<eng::Color>& colours, eng::Assets<eng::StandardMaterial>& materials);

// One grass tuft per seed from `first` up to (not including) `end`, in order.
std::vector<eng::Handle<eng::Mesh>> add_grass_tuft_meshes(std::uint32_t first, std::uint32_t end,
                                                          eng::Color base, eng::Color tip,
                                                          eng::Assets<eng::Mesh>& meshes);

} // namespace ew
