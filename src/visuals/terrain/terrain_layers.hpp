#pragma once
// The photographic ground, road and rock textures a theme lays over its baked ground, with the
// tints and tiling scales the terrain shader applies to them.

#include <array>
#include <string>
#include <string_view>

namespace ew {

struct TerrainLayers {
    std::string ground_set;
    std::string road_set;
    std::string rock_set;
    std::array<float, 3> tint_ground{1.0f, 1.0f, 1.0f};
    std::array<float, 3> tint_road{1.0f, 1.0f, 1.0f};
    std::array<float, 3> tint_rock{1.0f, 1.0f, 1.0f};
    float scale_ground = 5.0f;
    float scale_road = 3.0f;
    float scale_rock = 4.0f;
    friend bool operator==(const TerrainLayers&, const TerrainLayers&) = default;
};

// Compared byte for byte; "verdant" and every unknown name get the default choice.
TerrainLayers terrain_layers_for_theme(std::string_view theme);

} // namespace ew
