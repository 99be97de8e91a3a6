#pragma once
// Which point lights take part in a frame, and which of them reach each mesh.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/render/frustum.hpp"
#include "eng/render/render_scene.hpp"

namespace eng {

// Indices of at most `max_lights` lights nearest to `viewer` (distance to the light's
// position), nearest first; equal distances keep the lower index first. Lights of zero
// intensity or range are skipped.
std::vector<std::uint32_t> select_point_lights(const std::vector<PlacedPointLight>& lights, glm::vec3 viewer,
                                               std::uint32_t max_lights);

// Bit i is set when selected light i's range sphere touches the bounds.
std::uint32_t light_mask(const std::vector<PlacedPointLight>& lights,
                         const std::vector<std::uint32_t>& selected, const Sphere& bounds);

} // namespace eng
