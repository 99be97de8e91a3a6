#pragma once
// The standard metallic-roughness material.

#include <cstdint>
#include <optional>

#include <glm/mat3x3.hpp>

#include "eng/render/color.hpp"
#include "eng/render/handles.hpp"
#include "eng/render/image_ref.hpp"

namespace eng {

// Opaque and Mask write depth; Blend and Add are drawn after them, far to near, without
// writing depth. Add sums the colour (scaled by alpha) onto what is behind.
enum class AlphaMode : std::uint8_t { Opaque, Mask, Blend, Add };

enum class FaceCull : std::uint8_t { Back, Front, None };

// `Tex` is how textures are referred to: renderer ids for the renderer itself, image assets
// for materials kept in an asset store.
template <class Tex>
struct BasicStandardMaterial {
    Color base_color = Color::white();     // linear, components above 1 allowed
    std::optional<Tex> base_color_texture; // sRGB
    // Linear emitted radiance added after lighting. By default it is not scaled by the camera
    // exposure, so a value of 1 shows as full brightness and values above 1 bloom.
    Color emissive = Color::black();
    std::optional<Tex> emissive_texture;
    float emissive_exposure_weight = 0.0f; // 1: emissive is scaled like light
    float perceptual_roughness = 0.5f;
    float metallic = 0.0f;
    std::optional<Tex> metallic_roughness_texture; // linear: G roughness, B metallic
    // Specular strength of dielectrics: F0 = 0.16 × reflectance².
    float reflectance = 0.5f;
    std::optional<Tex> normal_map_texture; // linear, tangent space
    bool flip_normal_map_y = false;
    std::optional<Tex> occlusion_texture; // linear, R channel
    AlphaMode alpha_mode = AlphaMode::Opaque;
    float alpha_cutoff = 0.5f; // Mask only
    bool unlit = false;
    FaceCull cull_mode = FaceCull::Back;
    // Lights both faces: back faces use the flipped normal.
    bool double_sided = false;
    bool fog_enabled = true;
    // Pulls the surface towards the camera in depth (positive = nearer), in depth-buffer units.
    float depth_bias = 0.0f;
    // Blended surfaces (Blend, Add) seen by HDR cameras: drawn into an image of half the
    // scene's width and height, depth-tested against the scene, and laid over it after every
    // other surface. Software GL pays for every covered pixel of every layer; soft surfaces drawn
    // many layers deep (smoke, glows) lose little at half size.
    bool half_resolution = false;
    // Applied to uv0 before every texture lookup (scale, rotation, offset as a 2-D affine map).
    glm::mat3 uv_transform{1.0f};
};

using StandardMaterial = BasicStandardMaterial<ImageRef>;
using RenderMaterial = BasicStandardMaterial<TextureId>;

// The same material with every texture reference passed through `map` (a function from
// `const From&` to `std::optional<To>`); all other settings are copied.
template <class To, class From, class F>
BasicStandardMaterial<To> map_textures(const BasicStandardMaterial<From>& in, F&& map) {
    auto one = [&](const std::optional<From>& t) -> std::optional<To> {
        return t ? std::optional<To>(map(*t)) : std::nullopt;
    };
    BasicStandardMaterial<To> out;
    out.base_color = in.base_color;
    out.base_color_texture = one(in.base_color_texture);
    out.emissive = in.emissive;
    out.emissive_texture = one(in.emissive_texture);
    out.emissive_exposure_weight = in.emissive_exposure_weight;
    out.perceptual_roughness = in.perceptual_roughness;
    out.metallic = in.metallic;
    out.metallic_roughness_texture = one(in.metallic_roughness_texture);
    out.reflectance = in.reflectance;
    out.normal_map_texture = one(in.normal_map_texture);
    out.flip_normal_map_y = in.flip_normal_map_y;
    out.occlusion_texture = one(in.occlusion_texture);
    out.alpha_mode = in.alpha_mode;
    out.alpha_cutoff = in.alpha_cutoff;
    out.unlit = in.unlit;
    out.cull_mode = in.cull_mode;
    out.double_sided = in.double_sided;
    out.fog_enabled = in.fog_enabled;
    out.depth_bias = in.depth_bias;
    out.half_resolution = in.half_resolution;
    out.uv_transform = in.uv_transform;
    return out;
}

} // namespace eng
