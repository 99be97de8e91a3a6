/*
 * Makes glowing materials and shares repeated ones. A request becomes an integer key, the cache is
 * searched for it, and only a miss fills in new settings, stores the material and records its
 * handle. The uncached route uses the same settings but adds a new material on each call.
 */
#include "visuals/meshgen/glow_materials.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace ew {

namespace {

std::uint32_t srgb_byte(float channel) {
    // Rounds before clamping: 0.5 gives 127.5 and so 128, while a channel above 1 ends at 255 and
    // cannot spill into its neighbour's byte in the packed key.
    return static_cast<std::uint32_t>(std::clamp(std::round(channel * 255.0f), 0.0f, 255.0f));
}

} // namespace

GlowKey glow_key(eng::Color colour, float intensity) {
    const std::array<float, 4> s = colour.to_srgb();
    const std::uint32_t packed =
        srgb_byte(s[0]) | (srgb_byte(s[1]) << 8) | (srgb_byte(s[2]) << 16) | (srgb_byte(s[3]) << 24);
    return GlowKey{packed, std::bit_cast<std::uint32_t>(intensity)};
}

eng::StandardMaterial glow_settings(eng::Color colour, float intensity, float roughness) {
    eng::StandardMaterial m;
    m.base_color = colour;
    m.emissive = eng::Color::linear(colour.r * intensity, colour.g * intensity, colour.b * intensity,
                                    colour.a * intensity);
    m.perceptual_roughness = roughness;
    m.metallic = 0.0f;
    m.reflectance = 0.5f;
    m.emissive_exposure_weight = 0.0f;
    return m;
}

eng::Handle<eng::StandardMaterial> glow_material(GlowMaterials& glows,
                                                 eng::Assets<eng::StandardMaterial>& materials,
                                                 eng::Color colour, float intensity) {
    const GlowKey key = glow_key(colour, intensity);
    if (auto it = glows.cache.find(key); it != glows.cache.end())
        return it->second;
    const auto handle = materials.add(glow_settings(colour, intensity, 0.1f));
    // Later colours that round to the same bytes get this first caller's exact colour.
    glows.cache.emplace(key, handle);
    return handle;
}

eng::Handle<eng::StandardMaterial> emissive_material(eng::Assets<eng::StandardMaterial>& materials,
                                                     eng::Color colour) {
    return materials.add(glow_settings(colour, 1.5f, 0.5f));
}

} // namespace ew
