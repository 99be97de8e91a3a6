/*
 * Produces finished textures with mip chains, either from image files or from the procedural texel
 * functions. Generated surfaces are evaluated over the whole grid once, and that single pass
 * supplies both the colour image and the normal map derived from the heights. File and generated
 * pixels then go through the same image builder, so they share sampler and mip handling. The named
 * functions at the end only pair a texel function with its normal strength.
 */
#include "visuals/textures/texture_sets.hpp"

#include <algorithm>
#include <cmath>

#include "ew/terrain/mip_chain.hpp"

namespace ew::textures {

namespace {

constexpr std::uint32_t kTexels = texture_side * texture_side;

// A template, so that it accepts plain functions as well as the banner's lambda, which captures a
// colour and could not become a function pointer.
template <class Texel>
eng::TextureData colour_image(Texel texel) {
    std::vector<Rgb> texels(kTexels);
    for (std::uint32_t i = 0; i < kTexels; ++i)
        texels[i] = texel(texel_u(i), texel_v(i));
    return texture_image(texture_side, texture_side, pack_rgba8(texels), true);
}

std::vector<SurfaceTexel> surface(TexelFunction texel) {
    std::vector<SurfaceTexel> texels(kTexels);
    for (std::uint32_t i = 0; i < kTexels; ++i)
        texels[i] = texel(texel_u(i), texel_v(i));
    return texels;
}

} // namespace

std::vector<std::uint8_t> pack_rgba8(std::span<const Rgb> texels) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(texels.size() * 4);
    for (const Rgb& t : texels) {
        // Texel functions may exceed 1, and converting an out-of-range float to a byte is
        // undefined, so the clamp has to come first. 1.02 becomes 255, and 0.5 gives 127.5, which
        // rounds to 128.
        for (float c : t)
            bytes.push_back(static_cast<std::uint8_t>(std::round(std::clamp(c, 0.0f, 1.0f) * 255.0f)));
        bytes.push_back(255);
    }
    return bytes;
}

// Turns height differences between neighbours into surface directions. The input must be a full
// texture_side square in row order, because the loops ignore the span's own size.
std::vector<Rgb> height_to_normal_map(std::span<const SurfaceTexel> texels, float strength) {
    constexpr std::uint32_t n = texture_side;
    // The modulo wraps neighbours around the border, so the normals tile along with the heights.
    // Adding n - 1 steps one back without going below zero: from column 0 it reaches 255.
    const auto h = [&](std::uint32_t c, std::uint32_t r) { return texels[(r % n) * n + (c % n)].height; };
    std::vector<Rgb> out(texels.size());
    for (std::uint32_t r = 0; r < n; ++r) {
        for (std::uint32_t c = 0; c < n; ++c) {
            const float dx = h(c + 1, r) - h(c + n - 1, r);
            const float dy = h(c, r + 1) - h(c, r + n - 1);
            const float nx = -strength * dx;
            const float ny = -strength * dy;
            // Scales (nx, ny, 1) to unit length; each component is then moved from -1..1 to 0..1.
            // Flat ground gives (0.5, 0.5, 1). With strength 2 and dx = 0.5, nx = -1 and k is
            // about 0.707, so x is stored as about 0.146 and z as 0.854.
            const float k = 1.0f / std::sqrt(ny * ny + nx * nx + 1.0f);
            out[r * n + c] = {nx * k * 0.5f + 0.5f, ny * k * 0.5f + 0.5f, k * 0.5f + 0.5f};
        }
    }
    return out;
}

eng::TextureData texture_image(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> bytes,
                               bool srgb) {
    // The srgb flag decides two things together, how smaller levels are averaged and which format
    // is set, so a normal map must be passed with false.
    terrain::MipChain chain = terrain::build_mip_chain(
        width, height, bytes, srgb ? terrain::MipTexels::Colour : terrain::MipTexels::Normal);
    eng::TextureData t;
    t.width = width;
    t.height = height;
    t.mip_levels = chain.levels;
    t.format = srgb ? eng::ImageFormat::Rgba8Srgb : eng::ImageFormat::Rgba8Unorm;
    t.dimension = eng::TextureDimension::D2;
    t.sampler = repeating_sampler(8.0f);
    t.data = std::move(chain.bytes);
    t.keep_data_after_upload = false; // only materials sample it
    return t;
}

std::optional<eng::TextureData> load_texture_file(const PixelReader& read, const std::string& path,
                                                  bool srgb) {
    auto pixels = read(path, srgb);
    if (!pixels)
        return std::nullopt;
    return texture_image(pixels->width, pixels->height, std::move(pixels->bytes), srgb);
}

TextureSet generate_texture_set(TexelFunction texel, float strength) {
    // Kept as floats until both images are made, so the normals come from unrounded heights.
    const std::vector<SurfaceTexel> texels = surface(texel);
    std::vector<Rgb> colours(texels.size());
    std::transform(texels.begin(), texels.end(), colours.begin(), [](const SurfaceTexel& t) {
        return Rgb{t.r, t.g, t.b};
    });
    return TextureSet{
        texture_image(texture_side, texture_side, pack_rgba8(colours), true),
        texture_image(texture_side, texture_side, pack_rgba8(height_to_normal_map(texels, strength)), false)};
}

TextureSet load_texture_set(const PixelReader& read, std::string_view dir, std::string_view name,
                            TexelFunction fallback, float strength, const eng::Log& log) {
    const std::string base = std::string(dir) + "/" + std::string(name);
    auto diffuse = load_texture_file(read, base + "_diff.jpg", true);
    auto normal = load_texture_file(read, base + "_nor.jpg", false);
    // Both files must load. If either fails, both images are generated, so a file's colours are
    // never paired with the normals of a different pattern.
    if (diffuse && normal)
        return TextureSet{std::move(*diffuse), std::move(*normal)};
    // The reader reports unreadable and undecodable files the same way as missing ones, so this
    // message covers them too.
    log.warn("Texture set " + base + " not found; using the procedural one");
    return generate_texture_set(fallback, strength);
}

TextureSet load_texture_set_bricks(const PixelReader& read, std::string_view dir, std::string_view name,
                                   const eng::Log& log) {
    // The strength affects just the generated fallback, not a normal map read from a file; the
    // same goes for the four loaders below.
    return load_texture_set(read, dir, name, bricks_texel, 3.0f, log);
}
TextureSet load_texture_set_cracked_stone(const PixelReader& read, std::string_view dir,
                                          std::string_view name, const eng::Log& log) {
    return load_texture_set(read, dir, name, cracked_stone_texel, 2.2f, log);
}
TextureSet load_texture_set_wood_grain(const PixelReader& read, std::string_view dir, std::string_view name,
                                       const eng::Log& log) {
    return load_texture_set(read, dir, name, wood_grain_texel, 1.6f, log);
}
TextureSet load_texture_set_planks(const PixelReader& read, std::string_view dir, std::string_view name,
                                   const eng::Log& log) {
    return load_texture_set(read, dir, name, planks_texel, 2.0f, log);
}
TextureSet load_texture_set_shingles(const PixelReader& read, std::string_view dir, std::string_view name,
                                     const eng::Log& log) {
    return load_texture_set(read, dir, name, shingles_texel, 2.2f, log);
}

TextureSet make_wood_texture_set() {
    return generate_texture_set(light_wood_texel, 0.5f);
}
TextureSet make_metal_texture_set() {
    return generate_texture_set(metal_texel, 2.5f);
}
TextureSet make_lava_texture_set() {
    return generate_texture_set(lava_texel, 2.4f);
}
eng::TextureData make_water_normal_map() {
    // The colour image is built as well and thrown away.
    return generate_texture_set(water_texel, 1.4f).normal;
}
eng::TextureData make_marble_texture() {
    return colour_image(marble_texel);
}
eng::TextureData make_banner_texture(Rgb colour) {
    // The colour is captured by value, one generated image per banner colour.
    return colour_image([colour](float u, float v) { return banner_cloth_texel(u, v, colour); });
}
eng::TextureData make_vein_texture() {
    return colour_image(vein_texel);
}
eng::TextureData make_swirl_texture() {
    return colour_image(swirl_texel);
}
eng::TextureData make_rune_texture() {
    return colour_image(rune_texel);
}
eng::TextureData make_cloud_texture() {
    return colour_image(cloud_texel);
}

} // namespace ew::textures
