#pragma once
// Dressing a level once its ground exists: the decoration band around the board, the cover on
// its open ground and the plants, stones and markers on its blocked cells. Every prop carries
// MapTile and goes with the level; props of one kind share one mesh and one material, so the
// renderer draws them instanced. The meshes and materials of a level are dropped when the next
// level is dressed.

#include <cstdint>
#include <string_view>
#include <vector>

#include "eng/assets/asset_id.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "ew/core/hex_color.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "ew/terrain/theme_palette.hpp"
#include "save/save_data.hpp"
#include "visuals/meshgen/asset_list.hpp"

namespace eng {
class App;
class World;
template <class T>
class Assets;
} // namespace eng

namespace ew {

// The assets the current level's dressing made: the props' own and their lighter copies.
struct LevelDressing {
    AssetList assets;
    AssetList lighter;
};

// The palette colours the dressing reads: the glowing props' colour and the two grass colours.
Srgba decor_glow_colour(const terrain::ThemePalette& palette);
Srgba grass_base_colour(const terrain::ThemePalette& palette);
Srgba grass_tip_colour(const terrain::ThemePalette& palette);

void scatter_decor_props(eng::World& world, const terrain::TerrainShape& shape,
                         const terrain::ThemePalette& palette, std::string_view theme, std::uint64_t level,
                         const GameSettings& settings);
void scatter_ground_cover(eng::World& world, const terrain::TerrainShape& shape,
                          const terrain::ThemePalette& palette, std::string_view theme, std::uint64_t level,
                          const GameSettings& settings);
void scatter_flora(eng::World& world, const terrain::TerrainShape& shape,
                   const terrain::ThemePalette& palette, std::string_view theme, std::uint64_t level);

// Drops the previous level's dressing assets, then the decoration props, the ground cover and
// the flora, in that order, with the world's GameSettings (defaults without one).
void dress_level(eng::World& world, const terrain::TerrainShape& shape, std::string_view theme,
                 std::uint64_t level);

// Dresses the level once its ground has been spawned, from the ground's shape and level.
void dress_new_ground(eng::World& world);
void add_level_dressing(eng::App& app);

} // namespace ew
