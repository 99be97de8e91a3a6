#pragma once
// The effect layer's systems and where they sit in the frame. The one-frame lists of Vfx are
// emptied first thing in the frame (First), before any system can fill them, and drawn in
// PostUpdate once the camera has its world transform, after every Update system has had its
// say: so an effect pushed in a frame is always drawn in that same frame, whatever order the
// scheduler gives the fillers.

#include <optional>

#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/assets/image.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/system_param.hpp"
#include "eng/render/camera.hpp"
#include "eng/render/frustum.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/global_transform.hpp"
#include "eng/window/window_plugin.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "visuals/vfx/sprite_batch.hpp"
#include "visuals/vfx/vfx_assets.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

// What a camera sees of the world, drawing into a picture of `target_size` pixels; none while
// the picture has no size (a minimised window), when nothing can be left out for being unseen.
std::optional<EffectView> effect_view(const eng::Camera& camera, const glm::mat4& world_from_view,
                                      glm::vec2 target_size);

// Rebuilds the layer meshes from the effect state, ground effects hugging the level's ground
// and particles out of the camera's view left out; with no single scene camera both keep last
// frame's geometry.
void draw_vfx(
    eng::Res<Vfx> vfx, eng::OptRes<VfxAssets> assets, eng::OptRes<terrain::TerrainShape> terrain,
    eng::Query<const eng::GlobalTransform, const eng::Camera3d, eng::Opt<const eng::RenderToImage>> cameras,
    eng::OptRes<eng::PrimaryWindow> window, eng::OptRes<eng::Assets<eng::Image>> images,
    eng::ResMut<eng::Assets<eng::Mesh>> meshes, eng::Local<EffectBatches> batches);

// Start-up: the atlas, layer meshes and entities, debris assets, VfxAssets and Vfx.
void add_vfx_asset_setup(eng::App& app);

// Per frame, first in the frame: the tick that empties the one-frame lists and ages the rest.
void add_vfx_tick(eng::App& app);

// Per frame, after every Update system: the light and debris entities, then the drawing.
void add_vfx_frame_systems(eng::App& app);

} // namespace ew
