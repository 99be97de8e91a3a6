#include "visuals/vfx/vfx_systems.hpp"

#include <utility>

#include "eng/transform/transform_plugin.hpp"
#include "visuals/vfx/effect_entities.hpp"
#include "visuals/vfx/sprite_batch.hpp"
#include "visuals/vfx/vfx_tick.hpp"

namespace ew {

void draw_vfx(eng::Res<Vfx> vfx, eng::OptRes<VfxAssets> assets, eng::OptRes<terrain::TerrainShape> terrain,
              eng::Query<const eng::GlobalTransform, eng::With<eng::Camera3d>> cameras,
              eng::ResMut<eng::Assets<eng::Mesh>> meshes, eng::Local<EffectBatches> batches) {
    if (!assets)
        return;
    const auto camera = cameras.single();
    if (!camera)
        return;
    const eng::GlobalTransform& view = std::get<0>(*camera);
    // Ground effects hug the level's ground where it has one.
    GroundHeight ground;
    if (terrain) {
        const terrain::TerrainShape* shape = terrain.get();
        ground = [shape](float x, float z) { return shape->height(x, z); };
    }
    // The batches keep their storage from frame to frame.
    build_effect_batches(*batches, *vfx, view.right(), view.up(), view.translation(), ground);
    if (eng::Mesh* glow = meshes->get_mut(assets->glow_mesh))
        write_effect_mesh(std::move(batches->glow), *glow);
    if (eng::Mesh* smoke = meshes->get_mut(assets->smoke_mesh))
        write_effect_mesh(std::move(batches->smoke), *smoke);
}

void add_vfx_asset_setup(eng::App& app) {
    app.add_systems(eng::Startup, ENG_SYSTEM(setup_vfx_assets));
}

void add_vfx_tick(eng::App& app) {
    app.world().init_resource<Vfx>();
    app.world().init_resource<CameraShake>();
    app.add_systems(eng::First, ENG_SYSTEM(tick_vfx));
}

void add_vfx_frame_systems(eng::App& app) {
    app.world().init_resource<Vfx>();
    app.add_systems(eng::PostUpdate, ENG_SYSTEM(update_effect_entities), ENG_SYSTEM(draw_vfx))
        .chain()
        .after(eng::TransformPropagateSet{});
}

} // namespace ew
