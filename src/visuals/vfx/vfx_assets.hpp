#pragma once
// Everything the effect layer draws with, made once at start-up: the atlas, the dynamic layer
// meshes (quads and points of each layer) and their entities, and the debris meshes and materials.

#include "eng/assets/assets.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"

namespace ew {

struct VfxAssets {
    eng::Handle<eng::Mesh> glow_mesh;
    eng::Handle<eng::Mesh> smoke_mesh;
    eng::Handle<eng::Mesh> glow_points_mesh; // the camera-facing particles of each layer
    eng::Handle<eng::Mesh> smoke_points_mesh;
    eng::Handle<eng::Mesh> chunk_mesh;
    eng::Handle<eng::Mesh> shard_mesh;
    eng::Handle<eng::Mesh> splinter_mesh;
    eng::Handle<eng::StandardMaterial> stone_material;
    eng::Handle<eng::StandardMaterial> ice_material;
    eng::Handle<eng::StandardMaterial> wood_material;
};

// Depth bias of the two layers, in the engine's units (depth-buffer steps, positive pulls toward
// the camera): effects lifted a little above the ground always win the depth test against it,
// and blended smoke sits in front of additive glow lying at the same depth.
inline constexpr float additive_layer_depth_bias = 1000.0f;
inline constexpr float blended_layer_depth_bias = 2000.0f;

eng::StandardMaterial effect_layer_material(eng::ImageRef atlas, bool blended);

// A lumpy stone: an icosphere pushed in and out by noise and squashed, each facet flat.
eng::Mesh chunk_debris_mesh();
// An octahedral ice shard.
eng::Mesh shard_debris_mesh();
// A bevelled wooden stick, long along z.
eng::Mesh splinter_debris_mesh();

// Builds and adds every effect asset, spawns the layer entities, inserts VfxAssets and
// makes sure Vfx exists (an existing one is kept).
void setup_vfx_assets(eng::World& world);

} // namespace ew
