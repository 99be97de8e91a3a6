/*
 * Builds the fixed assets that effects are drawn with and puts them in the world. One shared atlas
 * feeds two unlit materials, blended and additive, and four mesh entities use them, a quad mesh
 * and a point mesh for each. Those meshes start as placeholders, and the handles kept in VfxAssets
 * are the way to reach them later. The debris shapes are generated here once, with one material
 * each for stone, ice and wood.
 */
#include "visuals/vfx/vfx_assets.hpp"

#include <cstdio>
#include <cstdlib>

#include "eng/render/mesh_ops.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/global_transform.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/meshgen/mesh_builder.hpp"
#include "visuals/vfx/effect_atlas.hpp"
#include "visuals/vfx/sprite_batch.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

eng::StandardMaterial effect_layer_material(eng::ImageRef atlas, bool blended) {
    eng::StandardMaterial m;
    // White leaves the tint to the colours that the batches carry per vertex.
    m.base_color = eng::Color::linear(1.0f, 1.0f, 1.0f, 1.0f);
    m.base_color_texture = atlas;
    m.alpha_mode = blended ? eng::AlphaMode::Blend : eng::AlphaMode::Add;
    m.unlit = true;
    m.fog_enabled = false;
    // Ribbons and ground quads can turn either side to the camera, so neither side is culled.
    m.cull_mode = eng::FaceCull::None;
    m.depth_bias = blended ? blended_layer_depth_bias : additive_layer_depth_bias;
    // Smoke is many layers of large soft puffs: software GL pays per covered pixel, and at half
    // size they look the same. Glows stay sharp: sparks are a few pixels across, and cheap.
    m.half_resolution = blended;
    return m;
}

eng::Mesh chunk_debris_mesh() {
    auto sphere = eng::icosphere_mesh(1.0f, 1);
    if (!sphere) {
        std::fputs("icosphere\n", stderr);
        std::abort();
    }
    eng::Mesh mesh = std::move(*sphere);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        glm::vec3& p = mesh.positions[i];
        // The seed cycles through 3, 4 and 5 with the vertex index, so neighbours in the list
        // sample different noise.
        const float n =
            value_fbm(3.0f * p.x + 7.0f, 5.0f * p.y + 3.0f * p.z, static_cast<std::uint32_t>(i % 3) + 3u, 2);
        // Noise of 0.5 gives d = 0.95, so that vertex sits at 0.95 of its old distance sideways
        // and 0.76 vertically.
        const float d = 0.5f * n + 0.7f;
        p = glm::vec3(d * p.x, 0.8f * d * p.y, d * p.z);
    }
    // Splitting comes after the displacement: vertices split earlier would have their own indices,
    // hence other seeds, and facets would tear apart at their corners. Flat normals then need the
    // unshared corners.
    eng::unindex_mesh(mesh);
    (void)eng::compute_flat_normals(mesh);
    return mesh;
}

eng::Mesh shard_debris_mesh() {
    // Four sectors and two stacks leave just the two poles and four equator points.
    return eng::uv_sphere_mesh(1.0f, 4, 2);
}

eng::Mesh splinter_debris_mesh() {
    MeshBuilder builder(0.5f);
    builder.colour = glm::vec4(1.0f);
    // Four times as long along z as it is wide.
    builder.rounded_box(glm::vec3(0.25f, 0.25f, 1.0f), 0.05f);
    return std::move(builder).into_mesh();
}

void setup_vfx_assets(eng::World& world) {
    auto* textures = world.get_resource<eng::Assets<eng::TextureData>>();
    auto* images = world.get_resource<eng::Assets<eng::Image>>();
    auto* meshes = world.get_resource<eng::Assets<eng::Mesh>>();
    auto* materials = world.get_resource<eng::Assets<eng::StandardMaterial>>();
    // Either atlas store will do, but without meshes or materials nothing is added, and neither
    // VfxAssets nor Vfx is set up by this call.
    if ((textures == nullptr && images == nullptr) || meshes == nullptr || materials == nullptr)
        return;
    // With mips where the renderer takes them; a world with images only (no renderer) gets the
    // bare atlas.
    const eng::ImageRef atlas = textures != nullptr
                                    ? eng::ImageRef(textures->add(effect_atlas_texture(build_effect_atlas())))
                                    : eng::ImageRef(images->add(build_effect_atlas()));
    VfxAssets assets;
    assets.glow_mesh = meshes->add(placeholder_effect_mesh());
    assets.smoke_mesh = meshes->add(placeholder_effect_mesh());
    assets.glow_points_mesh = meshes->add(placeholder_effect_mesh());
    assets.smoke_points_mesh = meshes->add(placeholder_effect_mesh());
    const auto blended = materials->add(effect_layer_material(atlas, true));
    const auto additive = materials->add(effect_layer_material(atlas, false));
    const std::pair<eng::Handle<eng::Mesh>, eng::Handle<eng::StandardMaterial>> layers[] = {
        {assets.smoke_points_mesh, blended},
        {assets.smoke_mesh, blended},
        {assets.glow_points_mesh, additive},
        {assets.glow_mesh, additive},
    };
    // The batches hold world-space positions, so these entities must stay at the identity
    // transform or every effect would shift with them.
    for (const auto& [mesh, material] : layers)
        world.spawn(eng::Mesh3d{mesh}, eng::MeshMaterial3d{material}, eng::Transform::identity(),
                    eng::GlobalTransform{}, eng::NotShadowCaster{}, eng::NotShadowReceiver{});
    assets.chunk_mesh = meshes->add(chunk_debris_mesh());
    assets.shard_mesh = meshes->add(shard_debris_mesh());
    assets.splinter_mesh = meshes->add(splinter_debris_mesh());
    eng::StandardMaterial stone;
    stone.base_color = eng::Color::srgb(0.36f, 0.33f, 0.30f, 1.0f);
    stone.perceptual_roughness = 0.95f;
    assets.stone_material = materials->add(stone);
    eng::StandardMaterial ice;
    ice.base_color = eng::Color::srgb(0.75f, 0.93f, 1.0f, 0.85f);
    ice.emissive = eng::Color::linear(0.4f, 1.2f, 1.8f);
    ice.perceptual_roughness = 0.1f;
    ice.alpha_mode = eng::AlphaMode::Blend;
    assets.ice_material = materials->add(ice);
    eng::StandardMaterial wood;
    wood.base_color = eng::Color::srgb(0.45f, 0.32f, 0.20f, 1.0f);
    wood.perceptual_roughness = 0.9f;
    assets.wood_material = materials->add(wood);
    // Inserted only once every handle is filled in; the atlas and layer materials are not in it,
    // as the layer entities refer to them.
    world.insert_resource(assets);
    world.init_resource<Vfx>();
}

} // namespace ew
