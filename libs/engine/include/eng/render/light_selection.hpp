#pragma once
// Which point lights take part in a frame, and which of them reach each mesh.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "eng/render/frustum.hpp"
#include "eng/render/render_scene.hpp"

namespace eng {

// Indices of at most `max_lights` lights nearest to `viewer` (distance to the light's
// position), nearest first; equal distances keep the lower index first. Lights of zero
// intensity or range are skipped.
std::vector<std::uint32_t> select_point_lights(const std::vector<PlacedPointLight>& lights, glm::vec3 viewer,
                                               std::uint32_t max_lights);

// Screen tiles of kLightTileSize × kLightTileSize pixels each carry the list of the selected
// lights whose range sphere may cover them, so a fragment loops only over those. Slots are
// positions in the selected list, in order, at most kMaxLightsPerTile per tile.
// Small tiles fit a light's outline closely; a shader's 4 × 4 pixel groups never straddle two.
inline constexpr std::uint32_t kLightTileSize = 16;
inline constexpr std::uint32_t kMaxLightsPerTile = 18;

// Five bits per slot, six slots per word.
struct LightList {
    std::uint32_t count = 0;
    std::uint32_t packed[3] = {0, 0, 0};
    std::uint32_t slot(std::uint32_t i) const { return (packed[i / 6] >> (5 * (i % 6))) & 31u; }
    void push(std::uint32_t slot);
};

struct LightTiles {
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;       // row 0 is the bottom of the image
    std::vector<LightList> lists; // rows × columns
};

// `view` and `proj` are the camera's; `size` the target's pixel size.
LightTiles build_light_tiles(const std::vector<PlacedPointLight>& lights,
                             const std::vector<std::uint32_t>& selected, const glm::mat4& view,
                             const glm::mat4& proj, float near, glm::uvec2 size);

} // namespace eng
