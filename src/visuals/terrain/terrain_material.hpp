#pragma once
// The level's ground entity: the baked mesh drawn with the standard material carrying the baked
// maps, extended by the terrain shader that blends the theme's detail textures over them.
// The assets of one level's ground are dropped as soon as that ground is gone, so the large
// maps of earlier levels never pile up.

#include <cstdint>
#include <vector>

#include "eng/assets/asset_id.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/render/render_components.hpp"
#include "visuals/terrain/terrain_bake.hpp"
#include "visuals/terrain/terrain_uniforms.hpp"

namespace eng {
class World;
}

namespace ew {

inline constexpr const char* terrain_shader_path = "shaders/terrain.frag";

// On the ground entity of glowing themes: the emissive colour the glow animation scales.
struct TerrainGlow {
    Vec4f base_emissive{};
};

// Marks the ground entity.
struct TerrainGround {};

// Marks the ground's further pieces: the ground entity draws the first, each of these another.
struct TerrainPiece {};

// The ground is drawn in square pieces of this many cells a side (a sixth of a board cell each).
inline constexpr std::uint32_t terrain_piece_cells = 32;

// The current ground and the assets only it uses.
struct LiveTerrain {
    eng::Entity entity;
    eng::Handle<eng::Mesh> mesh;                      // the first piece, drawn by the ground entity
    std::vector<eng::Entity> pieces;                  // the further pieces' entities
    std::vector<eng::Handle<eng::Mesh>> piece_meshes; // their meshes and every coarse copy
    eng::Handle<eng::ExtendedMaterial> material;
    std::vector<eng::Handle<eng::TextureData>> images;
};

// The standard part: baked colour and normal maps, the glow as emissive, matte.
eng::StandardMaterial terrain_base_material(const terrain::ThemePalette& palette,
                                            std::optional<eng::ImageRef> color,
                                            std::optional<eng::ImageRef> normal,
                                            std::optional<eng::ImageRef> glow);

// A baked map as a clamped 2-D texture with its mip chain.
eng::TextureData map_texture(terrain::MapImage map);

// Spawns the ground of a bake (replacing any earlier ground) and returns its entity.
eng::Entity spawn_terrain(eng::World& world, TerrainBake bake, const terrain::ThemePalette& palette);

// Drops the assets of a ground whose entity is gone (the level's tiles were cleared).
void release_stale_terrain(eng::World& world);

} // namespace ew
