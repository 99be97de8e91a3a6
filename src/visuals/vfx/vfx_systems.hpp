#pragma once
// The effect layer's systems and where they sit in the frame. The one-frame lists of Vfx are
// emptied first thing in the frame (First), before any system can fill them, and drawn in
// PostUpdate once the camera has its world transform, after every Update system has had its
// say: so an effect pushed in a frame is always drawn in that same frame, whatever order the
// scheduler gives the fillers.

#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/global_transform.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "visuals/vfx/sprite_batch.hpp"
#include "visuals/vfx/vfx_assets.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

// Rebuilds both layer meshes from the effect state, ground effects hugging the level's ground;
// with no single scene camera both keep last frame's geometry.
void draw_vfx(eng::Res<Vfx> vfx, eng::OptRes<VfxAssets> assets, eng::OptRes<terrain::TerrainShape> terrain,
              eng::Query<const eng::GlobalTransform, eng::With<eng::Camera3d>> cameras,
              eng::ResMut<eng::Assets<eng::Mesh>> meshes, eng::Local<EffectBatches> batches);

// Start-up: the atlas, layer meshes and entities, debris assets, VfxAssets and Vfx.
void add_vfx_asset_setup(eng::App& app);

// Per frame, first in the frame: the tick that empties the one-frame lists and ages the rest.
void add_vfx_tick(eng::App& app);

// Per frame, after every Update system: the light and debris entities, then the drawing.
void add_vfx_frame_systems(eng::App& app);

} // namespace ew
