#pragma once
// Builders of the rocks, grave markers, ruins, clouds and the rarer plants that dress a level.

#include <cstdint>
#include <optional>
#include <vector>

#include "eng/render/color.hpp"
#include "eng/render/mesh.hpp"

namespace ew::flora {

// A pale, elongated cluster of nine blobs reading as a low cloud; its colours are fixed.
eng::Mesh cloud_puff_mesh(std::uint32_t seed);
// An arch-topped headstone on a low plinth, leaning back and sideways.
eng::Mesh gravestone_mesh(eng::Color stone, std::uint32_t seed);
// A stone cross on a square base, leaning sideways.
eng::Mesh grave_cross_mesh(eng::Color stone, std::uint32_t seed);
// Three sharp leaning spires with twisted hexagonal cross-sections, banded in strata.
eng::Mesh rock_spires_mesh(eng::Color rock, std::uint32_t seed);
// A broken fluted column on its plinth with one drum lying beside it; an optional overlay
// (moss) creeps up from the ground.
eng::Mesh ruined_column_mesh(eng::Color stone, std::optional<eng::Color> overlay, std::uint32_t seed);
// A ribbed columnar cactus with one or two upturned arms.
eng::Mesh cactus_mesh(eng::Color colour, std::uint32_t seed);
// Six irregular slabs stacked into a sandstone pillar in two alternating colours.
eng::Mesh layered_rock_mesh(eng::Color first, eng::Color second, std::uint32_t seed);

// Ring centres and radii of the column's shaft for the rings first..=last (empty when
// first > last).
std::vector<glm::vec3> collect_trunk_offsets(float height, std::uint32_t first, std::uint32_t last);
std::vector<float> collect_trunk_radii(std::uint32_t first, std::uint32_t last);

} // namespace ew::flora
