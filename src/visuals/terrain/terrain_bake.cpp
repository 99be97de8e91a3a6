/*
 * Makes one level's ground in a fixed order: surface maps, a mesh fitted to the maps' origin and
 * size, then the detail textures, all moved into one bundle. Failed maps or a raised cancel flag
 * end it with an error, while trouble with tangents or textures is only logged.
 */
#include "visuals/terrain/terrain_bake.hpp"

#include <chrono>
#include <string>

namespace ew {

Result<TerrainBake, terrain::BakeError> bake_terrain(const terrain::TerrainShape& shape,
                                                     const terrain::ThemePalette& palette,
                                                     std::string_view theme, terrain::BakeControl control,
                                                     const PixelReader& read, const eng::Log& log) {
    const auto start = std::chrono::steady_clock::now();
    auto baked = terrain::bake_surface_maps(shape, palette, theme, control);
    if (!baked.ok())
        return err(std::move(baked).error());
    terrain::SurfaceMaps& maps = baked.value();
    // The time covers the surface maps alone, as the mesh and textures are made after it is taken.
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    log.debug("terrain textures baked in " + std::to_string(took.count()) + "ms");

    TerrainMesh mesh = build_terrain_mesh(shape, maps.origin, maps.size);
    if (mesh.tangent_error)
        log.warn("Terrain tangents: " + *mesh.tangent_error);
    // Checked once more before the textures are loaded, so an abandoned bake skips that work.
    if (control.cancel.load(std::memory_order_relaxed))
        return err(terrain::BakeError{terrain::BakeErrorKind::Cancelled, "the terrain bake was abandoned"});

    auto textures = load_terrain_texture_arrays(theme, read);
    if (!textures)
        log.warn("Terrain textures for " + std::string(theme) + " not found; using the baked ground");
    // The counter runs in thousandths, so 1000 reads as complete to whoever polls it.
    control.progress.store(1000, std::memory_order_relaxed);
    TerrainBake out;
    out.mesh = std::move(mesh.mesh);
    out.color_map = std::move(maps.color_map);
    out.normal_map = std::move(maps.normal_map);
    if (maps.glow_map.has_value())
        out.glow_map.emplace(std::move(*maps.glow_map));
    out.layers = terrain_layers_for_theme(theme);
    out.textures = std::move(textures);
    return out;
}

} // namespace ew
