/*
 * Derives the tower materials from a few colours and images. surface_material fills in the common
 * fields, and accent_materials starts each accent from it and then sets glow, blending or culling
 * on top. The accent colour is treated as linear throughout; only banner_tint converts to sRGB.
 */
#include "visuals/tower_models/tower_materials.hpp"

namespace ew {

namespace {

// Alpha is scaled along with the colour, so the gem and lens base colours are built separately
// with an alpha of their own.
eng::Color scaled(eng::Color c, float k) {
    return eng::Color::linear(c.r * k, c.g * k, c.b * k, c.a * k);
}

eng::Color plus(eng::Color a, eng::Color b) {
    return eng::Color::linear(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
}

} // namespace

eng::StandardMaterial surface_material(eng::Color base, const TextureSetHandles* set, float roughness,
                                       float metallic, float reflectance) {
    eng::StandardMaterial m;
    m.base_color = base;
    // A null set leaves the material with plain colour and no normal map. The pointer is used only
    // during the call.
    if (set != nullptr) {
        m.base_color_texture = eng::ImageRef(set->diffuse);
        m.normal_map_texture = eng::ImageRef(set->normal);
    }
    m.perceptual_roughness = roughness;
    m.metallic = metallic;
    m.reflectance = reflectance;
    return m;
}

AccentMaterials accent_materials(eng::Color c, const AccentImages& images) {
    AccentMaterials a;
    // The colour is held linear already; the alpha lanes are set where a recipe asks.
    a.gem = surface_material(eng::Color::linear(c.r, c.g, c.b, 0.72f), nullptr, 0.06f, 0.0f, 0.9f);
    a.gem.emissive = scaled(c, 2.4f);
    a.gem.emissive_texture = eng::ImageRef(images.vein);
    a.gem.alpha_mode = eng::AlphaMode::Blend;

    // The added grey keeps a channel that is 0 in the accent colour from staying black: it becomes
    // 0.25 here and 1.5 in the glow.
    a.core = surface_material(plus(scaled(c, 2.2f), eng::Color::linear(0.25f, 0.25f, 0.25f, 1.0f)), nullptr,
                              0.5f, 0.0f);
    a.core.emissive = plus(scaled(c, 7.0f), eng::Color::linear(1.5f, 1.5f, 1.5f, 1.0f));
    a.core.unlit = true;

    a.lens = surface_material(eng::Color::linear(c.r, c.g, c.b, 0.5f), nullptr, 0.12f, 0.0f);
    a.lens.emissive = scaled(c, 2.6f);
    a.lens.emissive_texture = eng::ImageRef(images.marble);
    a.lens.alpha_mode = eng::AlphaMode::Blend;

    a.emblem = surface_material(eng::Color::srgb(0.95f, 0.75f, 0.35f), nullptr, 0.35f, 1.0f);
    // Without a valid icon the emblem stays plain gold.
    if (images.icon.valid())
        a.emblem.base_color_texture = eng::ImageRef(images.icon);
    a.emblem.alpha_mode = eng::AlphaMode::Mask;
    a.emblem.alpha_cutoff = 0.5f;
    a.emblem.cull_mode = eng::FaceCull::None;
    a.emblem.double_sided = true;

    // The base colour multiplies the texture, so white shows the banner image unchanged.
    a.banner = surface_material(eng::Color::white(), nullptr, 0.95f, 0.0f);
    a.banner.base_color_texture = eng::ImageRef(images.banner);
    a.banner.cull_mode = eng::FaceCull::None;
    a.banner.double_sided = true;

    a.runes = surface_material(eng::Color::srgb(0.35f, 0.33f, 0.33f), &images.bricks, 0.9f, 0.0f);
    a.runes.emissive = scaled(c, 6.0f);
    a.runes.emissive_texture = eng::ImageRef(images.rune);
    return a;
}

// Darkening happens before the conversion, and alpha is dropped.
glm::vec3 banner_tint(eng::Color c) {
    const std::array<float, 4> s = eng::darker(c, 0.12f).to_srgb();
    return glm::vec3(s[0], s[1], s[2]);
}

} // namespace ew
