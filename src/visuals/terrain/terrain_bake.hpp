#pragma once
// Everything a level's ground needs, made off the frame loop: the baked surface maps, the
// ground mesh and the theme's detail textures when their files exist.

#include <optional>
#include <string_view>

#include "eng/diagnostics/log.hpp"
#include "ew/core/result.hpp"
#include "ew/terrain/surface_maps.hpp"
#include "visuals/terrain/terrain_layers.hpp"
#include "visuals/terrain/terrain_mesh.hpp"
#include "visuals/terrain/texture_arrays.hpp"

namespace ew {

struct TerrainBake {
    eng::Mesh mesh;
    terrain::MapImage color_map;
    terrain::MapImage normal_map;
    std::optional<terrain::MapImage> glow_map;
    TerrainLayers layers;
    std::optional<TerrainTextureArrays> textures;
};

// Ends with 1000 in the progress counter. Fails only when the maps bake fails or is cancelled.
Result<TerrainBake, terrain::BakeError> bake_terrain(const terrain::TerrainShape& shape,
                                                     const terrain::ThemePalette& palette,
                                                     std::string_view theme, terrain::BakeControl control,
                                                     const PixelReader& read, const eng::Log& log);

} // namespace ew
