#pragma once
// What a spawned model draws with: its meshes as the renderer's mesh data and its materials as
// the renderer's standard material, whose textures name image assets. Spawning keeps one mesh
// and one material per source part of a file, so every copy of a model shares them.

#include <optional>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/image.hpp"
#include "eng/render/material.hpp"
#include "eng/render/mesh.hpp"
#include "eng/scene/gltf_model.hpp"

namespace eng {

// Converts a file's material. `image_for(ref, format)` gives the image asset a texture of the
// file is drawn from, read in `format` (colour textures sRGB, data textures linear); an
// invalid handle leaves that texture out.
template <typename ImageForFn>
StandardMaterial standard_material(const MaterialDesc& desc, ImageForFn&& image_for);

// The renderer's settings of a file material, without its textures.
StandardMaterial standard_material(const MaterialDesc& desc);

// A primitive as the renderer's mesh data.
Mesh mesh_from_primitive(const MeshPrimitive& primitive);

template <typename ImageForFn>
StandardMaterial standard_material(const MaterialDesc& desc, ImageForFn&& image_for) {
    StandardMaterial m = standard_material(desc);
    auto texture = [&](const std::optional<TextureRef>& ref, ImageFormat format) -> std::optional<ImageRef> {
        if (!ref)
            return std::nullopt;
        const Handle<Image> image = image_for(*ref, format);
        if (!image.valid())
            return std::nullopt;
        return ImageRef(image);
    };
    m.base_color_texture = texture(desc.base_color_texture, ImageFormat::Rgba8Srgb);
    m.emissive_texture = texture(desc.emissive_texture, ImageFormat::Rgba8Srgb);
    m.metallic_roughness_texture = texture(desc.metallic_roughness_texture, ImageFormat::Rgba8Unorm);
    m.normal_map_texture = texture(desc.normal_map_texture, ImageFormat::Rgba8Unorm);
    m.occlusion_texture = texture(desc.occlusion_texture, ImageFormat::Rgba8Unorm);
    return m;
}

} // namespace eng
