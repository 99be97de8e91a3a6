/*
 * Registers the effect layer's systems and turns the Vfx lists into mesh data once a frame. The
 * tick runs in First and the drawing in PostUpdate, so Vfx carries the effects between them.
 * draw_vfx only reads Vfx: it works out the picture size, derives a view from it, fills the
 * batches it keeps between frames, and moves them into the glow, smoke and two points meshes.
 */
#include "visuals/vfx/vfx_systems.hpp"

#include <utility>

#include "eng/transform/transform_plugin.hpp"
#include "visuals/vfx/effect_entities.hpp"
#include "visuals/vfx/sprite_batch.hpp"
#include "visuals/vfx/vfx_tick.hpp"

namespace ew {

std::optional<EffectView> effect_view(const eng::Camera& camera, const glm::mat4& world_from_view,
                                      glm::vec2 target_size) {
    // Written as negated comparisons so that a NaN size is refused too; the height is a divisor
    // below.
    if (!(target_size.x > 0.0f) || !(target_size.y > 0.0f))
        return std::nullopt;
    const glm::mat4 proj = eng::projection_matrix(camera.projection, target_size.x / target_size.y);
    EffectView view;
    view.clip_from_world = proj * glm::inverse(world_from_view);
    view.frustum = eng::frustum_from_matrix(view.clip_from_world);
    // For a perspective lens this is the height in pixels of one world unit at distance one:
    // proj[1][1] of 1 and 1080 rows give 540.
    view.pixel_scale = proj[1][1] * target_size.y / 2.0f;
    return view;
}

void draw_vfx(
    eng::Res<Vfx> vfx, eng::OptRes<VfxAssets> assets, eng::OptRes<terrain::TerrainShape> terrain,
    eng::Query<const eng::GlobalTransform, const eng::Camera3d, eng::Opt<const eng::RenderToImage>> cameras,
    eng::OptRes<eng::PrimaryWindow> window, eng::OptRes<eng::Assets<eng::Image>> images,
    eng::ResMut<eng::Assets<eng::Mesh>> meshes, eng::Local<EffectBatches> batches) {
    if (!assets)
        return;
    const auto camera = cameras.single();
    if (!camera)
        return;
    const auto& [view, lens, picture] = *camera;
    // The camera's picture: its image when it draws into one, else the window.
    glm::vec2 size{0.0f};
    // An image that cannot be found leaves the size at zero rather than borrowing the window's,
    // and the batches are then built without a view.
    if (picture != nullptr) {
        if (const eng::Image* image = images ? images->get(picture->image) : nullptr)
            size = glm::vec2(image->width, image->height);
    } else if (window) {
        size = glm::vec2(window->physical_size);
    }
    const std::optional<EffectView> seen = effect_view(lens.camera, view.matrix, size);
    // Ground effects hug the level's ground where it has one.
    GroundHeight ground;
    if (terrain) {
        const terrain::TerrainShape* shape = terrain.get();
        // Holds a bare pointer to the terrain resource, so the function must not be kept beyond
        // this call.
        ground = [shape](float x, float z) { return shape->height(x, z); };
    }
    // The batches keep their storage from frame to frame.
    build_effect_batches(*batches, *vfx, view.right(), view.up(), view.translation(), ground,
                         seen ? &*seen : nullptr);
    if (eng::Mesh* glow = meshes->get_mut(assets->glow_mesh))
        write_effect_mesh(std::move(batches->glow), *glow);
    if (eng::Mesh* smoke = meshes->get_mut(assets->smoke_mesh))
        write_effect_mesh(std::move(batches->smoke), *smoke);
    if (eng::Mesh* glow = meshes->get_mut(assets->glow_points_mesh))
        write_effect_mesh(std::move(batches->glow_points), *glow);
    if (eng::Mesh* smoke = meshes->get_mut(assets->smoke_points_mesh))
        write_effect_mesh(std::move(batches->smoke_points), *smoke);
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
    // The chain puts the entity update before the drawing, and waiting for transform propagation
    // gives the drawing this frame's camera matrix.
    app.add_systems(eng::PostUpdate, ENG_SYSTEM(update_effect_entities), ENG_SYSTEM(draw_vfx))
        .chain()
        .after(eng::TransformPropagateSet{});
}

} // namespace ew
