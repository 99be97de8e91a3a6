#pragma once
// Tileable surface textures: a colour map and a matching tangent-space normal map per surface,
// read from optional files under the asset folder's "textures" or, when a file is missing,
// generated from the surface's texel function. Also the generated single images and the
// machinery every generated texture shares.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "eng/diagnostics/log.hpp"
#include "eng/render/image.hpp"
#include "visuals/terrain/texture_arrays.hpp"
#include "visuals/textures/surface_texels.hpp"

namespace ew::textures {

struct TextureSet {
    eng::TextureData diffuse; // sRGB
    eng::TextureData normal;  // linear, n × 0.5 + 0.5
};

// Four bytes per triple: round(clamp(c, 0, 1) × 255), halves away from zero, then alpha 255.
std::vector<std::uint8_t> pack_rgba8(std::span<const Rgb> texels);

// Normals of a 256 × 256 height field (central differences wrapping at the edges, scaled by
// the strength), encoded n × 0.5 + 0.5.
std::vector<Rgb> height_to_normal_map(std::span<const SurfaceTexel> texels, float strength);

// A repeating 2-D image with its full mip chain (averaged normals renormalised when linear),
// dropped from the store once the renderer has it.
eng::TextureData texture_image(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> bytes,
                               bool srgb);

// One image file under "textures", or none; says nothing.
std::optional<eng::TextureData> load_texture_file(const PixelReader& read, const std::string& path,
                                                  bool srgb);

// A generated set: the texel function over every texel in index order, its normals at the
// strength.
TextureSet generate_texture_set(TexelFunction texel, float strength);

// "{dir}/{name}_diff.jpg" and "_nor.jpg"; both or neither: otherwise logs "Texture set
// {dir}/{name} not found; using the procedural one" and generates the set.
TextureSet load_texture_set(const PixelReader& read, std::string_view dir, std::string_view name,
                            TexelFunction fallback, float strength, const eng::Log& log);

TextureSet load_texture_set_bricks(const PixelReader& read, std::string_view dir, std::string_view name,
                                   const eng::Log& log);
TextureSet load_texture_set_cracked_stone(const PixelReader& read, std::string_view dir,
                                          std::string_view name, const eng::Log& log);
TextureSet load_texture_set_wood_grain(const PixelReader& read, std::string_view dir, std::string_view name,
                                       const eng::Log& log);
TextureSet load_texture_set_planks(const PixelReader& read, std::string_view dir, std::string_view name,
                                   const eng::Log& log);
TextureSet load_texture_set_shingles(const PixelReader& read, std::string_view dir, std::string_view name,
                                     const eng::Log& log);

TextureSet make_wood_texture_set();
TextureSet make_metal_texture_set();
TextureSet make_lava_texture_set();
eng::TextureData make_water_normal_map();
eng::TextureData make_marble_texture();
eng::TextureData make_banner_texture(Rgb colour);
eng::TextureData make_vein_texture();
eng::TextureData make_swirl_texture();
eng::TextureData make_rune_texture();
eng::TextureData make_cloud_texture();

} // namespace ew::textures
