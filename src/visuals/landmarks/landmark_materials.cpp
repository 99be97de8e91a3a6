/*
 * Builds the material values for the landmarks' own surfaces; each function returns a plain value
 * that the caller must add to a material store to get a handle. Lit surfaces glow through their
 * emissive colour, while the unlit portal pieces put their brightness straight into the base
 * colour. Values above 1 are deliberate in both cases and are given in linear space, where scaling
 * keeps the hue.
 */
#include "visuals/landmarks/landmark_materials.hpp"

#include "eng/render/color.hpp"

namespace ew::visuals::landmarks {

namespace {

// The violet of the gate's glow, scaled on all four lanes (the renderer ignores emissive alpha).
eng::Color violet_glow(float strength) {
    // The channels are already linear after srgb(), so they can be multiplied directly: at
    // strength 2.2 the blue channel, 1.0, becomes 2.2.
    const eng::Color c = eng::Color::srgb(0.72f, 0.32f, 1.0f);
    return eng::Color::linear(c.r * strength, c.g * strength, c.b * strength, c.a * strength);
}

// A dark surface whose pattern (as both its colour and its glow) shines violet.
eng::StandardMaterial violet_pattern(eng::Color base, eng::Handle<eng::Image> pattern, float strength) {
    eng::StandardMaterial m;
    m.base_color = base;
    m.base_color_texture = eng::ImageRef(pattern);
    m.emissive = violet_glow(strength);
    // The same image masks the glow, so its black areas stay dark and its bright lines shine.
    m.emissive_texture = eng::ImageRef(pattern);
    return m;
}

// For flat pieces without a modelled back: with culling on they would vanish when seen from
// behind.
void see_through_both_sides(eng::StandardMaterial& m) {
    m.double_sided = true;
    m.cull_mode = eng::FaceCull::None;
}

} // namespace

eng::StandardMaterial roof_material(eng::Handle<eng::Image> diffuse, eng::Handle<eng::Image> normal) {
    eng::StandardMaterial m;
    m.base_color = eng::Color::srgb(0.3f, 0.34f, 0.44f);
    m.base_color_texture = eng::ImageRef(diffuse);
    m.normal_map_texture = eng::ImageRef(normal);
    m.perceptual_roughness = 0.62f;
    m.reflectance = 0.35f;
    return m;
}

eng::StandardMaterial window_glow_material() {
    eng::StandardMaterial m;
    m.base_color = eng::Color::srgb(1.0f, 0.7f, 0.35f);
    // Red is strongest at 9.0 and blue weakest at 1.4, which keeps the light warm although all
    // three exceed 1.
    m.emissive = eng::Color::linear(9.0f, 4.6f, 1.4f);
    return m;
}

eng::StandardMaterial banner_material(eng::Handle<eng::Image> banner) {
    eng::StandardMaterial m;
    m.base_color_texture = eng::ImageRef(banner);
    m.perceptual_roughness = 0.9f;
    see_through_both_sides(m);
    return m;
}

eng::StandardMaterial dark_stone_material() {
    eng::StandardMaterial m;
    m.base_color = eng::Color::srgb(0.09f, 0.07f, 0.11f);
    m.perceptual_roughness = 0.22f;
    m.metallic = 0.1f;
    m.reflectance = 0.6f;
    return m;
}

eng::StandardMaterial vein_stone_material(eng::Handle<eng::Image> vein) {
    eng::StandardMaterial m = violet_pattern(eng::Color::srgb(0.12f, 0.08f, 0.16f), vein, 2.2f);
    m.perceptual_roughness = 0.35f;
    return m;
}

eng::StandardMaterial portal_void_material() {
    eng::StandardMaterial m;
    // Alpha 0.8 with blending lets a fifth of the scene behind show through.
    m.base_color = eng::Color::srgb(0.03f, 0.0f, 0.06f, 0.8f);
    m.alpha_mode = eng::AlphaMode::Blend;
    m.unlit = true;
    see_through_both_sides(m);
    return m;
}

eng::StandardMaterial portal_runes_material(eng::Handle<eng::Image> runes) {
    return violet_pattern(eng::Color::srgb(0.1f, 0.05f, 0.14f), runes, 3.0f);
}

eng::StandardMaterial portal_ring_material() {
    eng::StandardMaterial m;
    m.base_color = eng::Color::linear(3.0f, 1.1f, 6.5f, 1.0f);
    m.unlit = true;
    return m;
}

eng::StandardMaterial swirl_layer_material(glm::vec3 srgb, float intensity, eng::Handle<eng::Image> swirl) {
    const eng::Color c = eng::Color::srgb(srgb.r, srgb.g, srgb.b);
    eng::StandardMaterial m;
    // The tint is scaled after its conversion to linear: a blue of 1.0 at intensity 5.0 gives 5.0.
    m.base_color = eng::Color::linear(c.r * intensity, c.g * intensity, c.b * intensity, 1.0f);
    m.base_color_texture = eng::ImageRef(swirl);
    // Additive blending makes black parts of the swirl invisible, so stacked layers brighten one
    // another and hide nothing.
    m.alpha_mode = eng::AlphaMode::Add;
    m.unlit = true;
    see_through_both_sides(m);
    return m;
}

} // namespace ew::visuals::landmarks
