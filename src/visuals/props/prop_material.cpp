/*
 * Loads the colour and normal textures of the props at start-up and builds a solid and a two-sided
 * material from them. Both materials share the same images, shader and uniform values and differ
 * only in their base part. PropMaterials is inserted last, so finding that resource means the
 * textures were loaded and both handles are set. A separate step requests the prop and terrain
 * shaders and keeps their handles in a resource.
 */
#include "visuals/props/prop_material.hpp"

#include <cstring>

#include "eng/app/app.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/assets/assets.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/world.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"
#include "visuals/terrain/terrain_material.hpp"

namespace ew {

std::vector<std::uint8_t> pack_prop_uniforms(const PropUniforms& u) {
    std::vector<std::uint8_t> bytes(prop_uniform_bytes);
    // The block is four floats of 4 bytes, which makes the 16 of prop_uniform_bytes; a change to
    // params must change that constant too, or the copy is cut short or reads past the array.
    std::memcpy(bytes.data(), u.params.data(), prop_uniform_bytes);
    return bytes;
}

std::vector<std::string> collect_prop_texture_paths(std::span<const std::string_view> names,
                                                    std::string_view kind) {
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (std::string_view name : names)
        paths.push_back(std::string(name) + "_" + std::string(kind) + ".jpg");
    return paths;
}

eng::StandardMaterial prop_base_material(bool two_sided) {
    eng::StandardMaterial m;
    m.base_color = eng::Color::white();
    m.perceptual_roughness = 0.9f;
    m.metallic = 0.0f;
    m.reflectance = 0.5f;
    m.double_sided = two_sided;
    m.cull_mode = two_sided ? eng::FaceCull::None : eng::FaceCull::Back;
    return m;
}

eng::Handle<eng::ExtendedMaterial> prop_material_for(const PropMaterials& materials, PropSurface surface) {
    // Any kind other than 0 takes the two-sided material, so new kinds need no change here.
    return surface.kind == 0 ? materials.solid : materials.two_sided;
}

void load_prop_textures_from(eng::World& world, const PixelReader& read) {
    // Both kinds are tried even when the first fails, so one warning covers every missing file.
    auto color = load_array_texture(read, collect_prop_texture_paths(prop_layer_names, "diff"), true);
    auto normal = load_array_texture(read, collect_prop_texture_paths(prop_layer_names, "nor"), false);
    if (!color || !normal) {
        eng::log_warn(world, prop_textures_missing);
        return;
    }
    auto& images = world.resource<eng::Assets<eng::TextureData>>();
    const auto color_image = images.add(std::move(*color));
    const auto normal_image = images.add(std::move(*normal));
    // Without an asset server the handle stays as default-constructed, and the materials are still
    // made and published.
    eng::Handle<eng::ShaderSource> shader;
    if (const auto* server = world.get_resource<const eng::AssetServer>())
        shader = server->load<eng::ShaderSource>(prop_shader_path);
    auto& materials = world.resource<eng::Assets<eng::ExtendedMaterial>>();
    // Each call adds a separate material asset; the image and shader handles are captured, so both
    // materials refer to the same textures.
    const auto make = [&](bool two_sided) {
        eng::ExtendedMaterial m;
        m.base = prop_base_material(two_sided);
        m.fragment_shader = shader;
        m.uniform_data = pack_prop_uniforms(PropUniforms{});
        m.textures = {eng::ExtensionImage{101, eng::TextureDimension::D2Array, eng::ImageRef(color_image)},
                      eng::ExtensionImage{103, eng::TextureDimension::D2Array, eng::ImageRef(normal_image)}};
        return materials.add(std::move(m));
    };
    const auto solid = make(false);
    const auto two_sided = make(true);
    world.insert_resource(PropMaterials{solid, two_sided});
}

void load_prop_textures(eng::World& world) {
    load_prop_textures_from(world, texture_reader(world));
}

void add_prop_texture_loading(eng::App& app) {
    app.add_systems(eng::Startup, ENG_SYSTEM(load_prop_textures));
}

void add_custom_material_shaders(eng::App& app) {
    const auto* server = app.world().get_resource<const eng::AssetServer>();
    // Without an asset server no CustomMaterialShaders resource is inserted, so its readers must
    // allow for its absence.
    if (server == nullptr)
        return;
    CustomMaterialShaders shaders;
    shaders.prop = server->load<eng::ShaderSource>(prop_shader_path);
    shaders.terrain = server->load<eng::ShaderSource>(terrain_shader_path);
    app.insert_resource(shaders);
}

} // namespace ew
