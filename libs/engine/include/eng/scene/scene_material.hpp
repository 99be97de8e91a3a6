#pragma once
// What a spawned model draws with: its meshes as the renderer's mesh data and its materials as
// the renderer's standard material plus the images the textures come from. The renderer side
// turns the images into texture ids when it draws; the material cache keeps one material per
// source material of a file, so every copy of a model shares it.

#include <cstdint>
#include <optional>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/image.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "eng/scene/gltf_model.hpp"

namespace eng {

struct MaterialTexture {
    Handle<Image> image;
    ImageSampler sampler; // as the file asks for this use of the image
    std::uint32_t uv_set = 0;
};

struct SceneMaterial {
    StandardMaterial material; // factors and switches; its texture ids are left unset
    std::optional<MaterialTexture> base_color_texture;
    std::optional<MaterialTexture> emissive_texture;
    std::optional<MaterialTexture> metallic_roughness_texture;
    std::optional<MaterialTexture> normal_map_texture;
    std::optional<MaterialTexture> occlusion_texture;
};

// On each entity of a spawned primitive.
struct SceneMesh {
    Handle<Mesh> mesh;
    Handle<SceneMaterial> material;
};

// Converts a file's material; `image_handle(index)` gives the handle of the file's image.
template <typename ImageHandleFn>
SceneMaterial scene_material(const MaterialDesc& desc, ImageHandleFn&& image_handle);

// The renderer's settings of a file material (everything but the textures).
StandardMaterial standard_material(const MaterialDesc& desc);

// A primitive as the renderer's mesh data.
Mesh mesh_from_primitive(const MeshPrimitive& primitive);

template <typename ImageHandleFn>
SceneMaterial scene_material(const MaterialDesc& desc, ImageHandleFn&& image_handle) {
    SceneMaterial m;
    m.material = standard_material(desc);
    auto texture = [&](const std::optional<TextureRef>& ref) -> std::optional<MaterialTexture> {
        if (!ref)
            return std::nullopt;
        Handle<Image> image = image_handle(ref->image);
        if (!image.valid())
            return std::nullopt;
        return MaterialTexture{image, ref->sampler, ref->uv_set};
    };
    m.base_color_texture = texture(desc.base_color_texture);
    m.emissive_texture = texture(desc.emissive_texture);
    m.metallic_roughness_texture = texture(desc.metallic_roughness_texture);
    m.normal_map_texture = texture(desc.normal_map_texture);
    m.occlusion_texture = texture(desc.occlusion_texture);
    return m;
}

} // namespace eng
