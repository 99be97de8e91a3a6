/*
 * Builds the scenery around the board once the ground has been baked. While an EnvironmentBuild
 * exists, one system copies its details into a SceneryRequest, and the other reports the progress.
 * When the build is gone, the request left behind tells the second system what to build, and it
 * then ends the loading. Both wait for the TowerMeshLibrary.
 */
#include "visuals/environment/environment_build.hpp"
#include "visuals/environment/level_scenery.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battle/map_layout.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/render/tangents.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/environment/backdrop_ring.hpp"
#include "visuals/environment/environment_animation.hpp"
#include "visuals/environment/level_fx_setup.hpp"
#include "visuals/environment/level_theme.hpp"
#include "visuals/environment/sky_dome.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"
#include "visuals/textures/texture_sets.hpp"
#include "visuals/tower_models/tower_mesh_library.hpp"

namespace ew {

namespace {

// The look's generated images, built with the level (each look needs its own few).
LiquidImages make_liquid_images(eng::World& world, std::uint8_t look) {
    auto* images = world.get_resource<eng::Assets<eng::TextureData>>();
    LiquidImages out;
    if (images == nullptr)
        return out;
    auto& listed = scenery_assets(world).texture_data;
    switch (look) {
    case 1: {
        textures::TextureSet lava = textures::make_lava_texture_set();
        out.color = add_listed(*images, listed, std::move(lava.diffuse));
        out.normal = add_listed(*images, listed, std::move(lava.normal));
        break;
    }
    case 2:
        out.color = add_listed(*images, listed, textures::make_cloud_texture());
        break;
    default:
        out.normal = add_listed(*images, listed, textures::make_water_normal_map());
        break;
    }
    return out;
}

void spawn_liquid_surface(eng::World& world, const terrain::LiquidLook& liquid, float hx, float hz) {
    eng::Mesh plane = liquid_plane(hx, hz);
    const LiquidPlacement placed = liquid_placement(liquid.look);
    const LiquidImages images = make_liquid_images(world, liquid.look);
    AssetList& listed = scenery_assets(world);
    const auto mesh = add_listed(world.resource<eng::Assets<eng::Mesh>>(), listed.meshes, std::move(plane));
    const auto material = add_listed(world.resource<eng::Assets<eng::StandardMaterial>>(), listed.materials,
                                     liquid_material(liquid, hx, hz, images));
    // LiquidSurface lets drift_liquid_surfaces find the plane and move its texture.
    world.spawn(eng::Mesh3d{mesh}, eng::MeshMaterial3d{material},
                eng::Transform::from_xyz(0.0f, placed.height, 0.0f), eng::NotShadowCaster{},
                LiquidSurface{placed.drift}, MapTile{});
}

void build_scenery(eng::World& world, const SceneryRequest& request) {
    const terrain::ThemePalette palette = terrain::theme_palette(request.theme);
    const float hx = request.shape.half_width;
    const float hz = request.shape.half_depth;
    // The last level's entities went when it was left; their assets go now.
    release_level_scenery(world);
    world.insert_resource(request.shape);
    if (palette.liquid)
        spawn_liquid_surface(world, *palette.liquid, hx, hz);
    spawn_sky_dome(world);
    if (request.theme != "sky")
        spawn_backdrop_ring(world, hx, hz, palette, request.theme);
    const sim::GameConfig* config = environment_config(world);
    const auto* grid = world.get_resource<const MapGrid>();
    // Without a config, a grid or an entry for this level, the scenery stands without level
    // effects.
    if (config != nullptr && request.level < config->levels.size() && grid != nullptr) {
        // Copied because build_level_fx gets the whole world to change while it still reads the
        // board.
        const MapGrid board = *grid;
        world.insert_resource(
            build_level_fx(world, config->levels[request.level], board, palette, request.theme));
    }
}

} // namespace

float loading_progress(std::uint32_t counter) {
    // Maps a count of 0 to 0.02, 500 to 0.46 and 1000 to 0.90; larger counts aren't held back.
    return static_cast<float>(counter) * 0.88f / 1000.0f + 0.02f;
}

// The values are drift, height and tile size. Cloud lies well below the board's level, the others
// just above zero.
LiquidPlacement liquid_placement(std::uint8_t look) {
    switch (look) {
    case 1:
        return {{0.004f, 0.002f}, 0.08f, 14.0f};
    case 2:
        return {{0.006f, 0.002f}, -2.4f, 14.0f};
    default:
        return {{0.012f, 0.007f}, 0.08f, 6.0f};
    }
}

// Reaches 39 units past the board on each side, so hx 20 gives a width of 118. Normal maps need
// the tangents; failing to make them ends the program.
eng::Mesh liquid_plane(float hx, float hz) {
    eng::Mesh plane = eng::plane_mesh(glm::vec2(2.0f * (hx + 39.0f), 2.0f * (hz + 39.0f)));
    if (!eng::generate_tangents(plane).ok()) {
        std::fprintf(stderr, "plane tangents\n");
        std::abort();
    }
    return plane;
}

eng::StandardMaterial liquid_material(const terrain::LiquidLook& liquid, float hx, float hz,
                                      const LiquidImages& images) {
    const LiquidPlacement placed = liquid_placement(liquid.look);
    eng::StandardMaterial m;
    const eng::Color colour =
        eng::Color::srgb(liquid.color.r, liquid.color.g, liquid.color.b, liquid.color.a);
    m.metallic = 0.0f;
    m.cull_mode = eng::FaceCull::Back;
    m.fog_enabled = true;
    switch (liquid.look) {
    case 1: // lava: its glow, not the palette, gives the colour
        m.base_color = eng::Color::white();
        if (images.color) {
            m.base_color_texture = eng::ImageRef(*images.color);
            m.emissive_texture = eng::ImageRef(*images.color);
            m.emissive = eng::Color::linear(4.0f, 1.6f, 0.5f);
        } else {
            // The glow is meant to be darkened by the lava's colour image, mostly dark crust;
            // without that image a quarter of it stands in for the image's mean, or the whole
            // sea would burn pale peach.
            m.emissive = eng::Color::linear(4.0f * 0.25f, 1.6f * 0.25f, 0.5f * 0.25f);
        }
        if (images.normal)
            m.normal_map_texture = eng::ImageRef(*images.normal);
        m.perceptual_roughness = 0.6f;
        m.reflectance = 0.5f;
        m.alpha_mode = eng::AlphaMode::Opaque;
        break;
    case 2: // cloud
        m.base_color = colour;
        if (images.color)
            m.base_color_texture = eng::ImageRef(*images.color);
        m.perceptual_roughness = 1.0f;
        m.reflectance = 0.0f;
        m.alpha_mode = eng::AlphaMode::Blend;
        break;
    default: // water
        m.base_color = colour;
        if (images.normal)
            m.normal_map_texture = eng::ImageRef(*images.normal);
        m.perceptual_roughness = 0.06f;
        m.reflectance = 0.6f;
        m.alpha_mode = eng::AlphaMode::Blend;
        break;
    }
    m.uv_transform = glm::mat3(1.0f);
    // Repeats the texture once per tile length: a width of 118 gives about 19.7 repeats of water
    // at 6 units, or 8.4 of lava at 14. The 39 must match liquid_plane, or the tiles change size.
    m.uv_transform[0][0] = 2.0f * (hx + 39.0f) / placed.tile;
    m.uv_transform[1][1] = 2.0f * (hz + 39.0f) / placed.tile;
    return m;
}

void track_environment_build(eng::World& world) {
    const auto* build = world.get_resource<const EnvironmentBuild>();
    if (build == nullptr || !world.has_resource<TowerMeshLibrary>())
        return;
    const auto* request = world.get_resource<const SceneryRequest>();
    // The progress counter tells builds apart: a new one replaces the request, while the same one
    // leaves it alone.
    if (request == nullptr || request->progress != build->progress)
        world.insert_resource(SceneryRequest{build->shape, build->level, build->theme, build->progress});
}

void finish_environment_build(eng::World& world) {
    const auto* request = world.get_resource<const SceneryRequest>();
    if (request == nullptr || !world.has_resource<TowerMeshLibrary>())
        return;
    auto* loading = world.get_resource<LevelLoading>();
    if (world.has_resource<EnvironmentBuild>()) {
        // Counted once, after the bake's own systems have shown theirs.
        if (loading != nullptr)
            loading->progress = loading_progress(request->progress->load());
        return;
    }
    // Copied first, since removing the resource leaves the pointer invalid. With the request gone,
    // the scenery is built just once.
    const SceneryRequest done = *request;
    world.remove_resource<SceneryRequest>();
    // On failure the loading stays active and no scenery is made.
    if (loading != nullptr && loading->failure)
        return; // the ground could not be made; the loading state says why
    build_scenery(world, done);
    if (loading != nullptr) {
        loading->progress = scenery_built_progress;
        // Cleared only after the scenery stands, so loading doesn't end on a half-built level.
        loading->active = false;
    }
}

void add_environment_build(eng::App& app) {
    // Running between the bake's start and finish records a build even if it begins and ends
    // within one update.
    app.add_systems(eng::Update, ENG_SYSTEM(track_environment_build))
        .after(start_terrain_bake)
        .before(finish_terrain_bake);
    // Running after the bake's finish lets the scenery follow in the same update that ends the
    // build.
    app.add_systems(eng::Update, ENG_SYSTEM(finish_environment_build)).after(finish_terrain_bake);
}

} // namespace ew
