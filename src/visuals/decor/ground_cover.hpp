#pragma once
// Small cover on the board's open ground: grass tufts, pebble clusters and, in the darker and
// magical themes, a few glowing crystals or mushrooms, on a jittered grid that skips roads,
// path cells and blocked cells. The per-theme colours and the placements are plain functions of
// the level; spawning them is scatter_ground_cover's.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "ew/core/hex_color.hpp"
#include "ew/terrain/terrain_shape.hpp"

namespace ew::decor {

struct GroundCoverLook {
    Srgba pebble;
    std::optional<std::pair<Srgba, Srgba>> grass; // base and tip; none: no grass
    bool glow_extras = false;
    bool mushrooms = false; // the glowing extra is mushrooms rather than crystals
};

// `grass_base` and `grass_tip` are the palette's grass colours, used where a theme keeps them.
GroundCoverLook ground_cover_look(std::string_view theme, Srgba grass_base, Srgba grass_tip);

enum class CoverPiece : std::uint8_t { grass, glow_extra, pebble };

struct CoverPlacement {
    CoverPiece piece = CoverPiece::pebble;
    std::uint32_t grass_variant = 0; // 0..2 for grass
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    float wind_phase = 0.0f; // grass only
};

inline constexpr float grass_wind_strength = 0.22f;

std::vector<CoverPlacement> place_ground_cover(const terrain::TerrainShape& shape,
                                               const GroundCoverLook& look, std::uint64_t level_index,
                                               bool high_graphics);

} // namespace ew::decor
