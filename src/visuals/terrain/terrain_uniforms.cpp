/*
 * Turns a theme's palette and layer settings into the values the terrain shader reads. Colours
 * pass from sRGB to linear here, optional effects become zeros or a 0/1 switch, and the filled
 * struct is then flattened to bytes for upload.
 */
#include "visuals/terrain/terrain_uniforms.hpp"

#include <cstring>

#include "eng/render/color.hpp"

namespace ew {

Vec4f linear_rgb1(const Srgba& c) {
    // The colour's own alpha is dropped.
    return {eng::srgb_to_linear(c.r), eng::srgb_to_linear(c.g), eng::srgb_to_linear(c.b), 1.0f};
}

Vec4f terrain_emissive(const terrain::ThemePalette& palette) {
    if (!palette.glow)
        return {0.0f, 0.0f, 0.0f, 1.0f};
    const Srgba& g = *palette.glow;
    // Alpha is scaled but not converted, as it is not an sRGB-encoded value.
    return {eng::srgb_to_linear(g.r) * 3.0f, eng::srgb_to_linear(g.g) * 3.0f, eng::srgb_to_linear(g.b) * 3.0f,
            g.a * 3.0f};
}

TerrainUniforms terrain_uniforms(const terrain::ThemePalette& palette, const TerrainLayers& layers,
                                 bool has_textures) {
    TerrainUniforms u;
    u.params = {palette.terrain_param, palette.caustics ? palette.caustics->strength : 0.0f,
                palette.glow ? 1.0f : 0.0f, 0.035f};
    if (palette.caustics)
        u.caustic_color = linear_rgb1(palette.caustics->color);
    u.rock = linear_rgb1(palette.rock);
    u.surface = {has_textures ? 1.0f : 0.0f, 0.3f, 0.0f, 0.0f};
    const auto tint = [](const std::array<float, 3>& t, float scale) {
        return Vec4f{t[0], t[1], t[2], scale};
    };
    u.tint_ground = tint(layers.tint_ground, layers.scale_ground);
    u.tint_road = tint(layers.tint_road, layers.scale_road);
    u.tint_rock = tint(layers.tint_rock, layers.scale_rock);
    return u;
}

std::vector<std::uint8_t> pack_terrain_uniforms(const TerrainUniforms& u) {
    // This list alone decides the byte layout, 16 bytes per vector: rock starts at 32 and
    // tint_ground at 64. A vector added here needs terrain_uniform_bytes raised by 16, or the copy
    // below runs past the buffer.
    const Vec4f* order[] = {&u.params,      &u.caustic_color, &u.rock,     &u.surface,
                            &u.tint_ground, &u.tint_road,     &u.tint_rock};
    std::vector<std::uint8_t> bytes(terrain_uniform_bytes);
    std::size_t at = 0;
    for (const Vec4f* v : order) {
        std::memcpy(bytes.data() + at, v->data(), sizeof(Vec4f));
        at += sizeof(Vec4f);
    }
    return bytes;
}

} // namespace ew
