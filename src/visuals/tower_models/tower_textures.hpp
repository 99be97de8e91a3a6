#pragma once
// The tower surfaces: texture sets read from the asset folder when present, otherwise generated,
// and the generated images of runes, veins, marble and banners. Generated images are 256 × 256,
// tile seamlessly and are the same on every call.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "eng/assets/image.hpp"
#include "eng/diagnostics/log.hpp"

namespace ew {

// One surface: a colour (sRGB) image and a tangent-space normal map (linear), their pixels
// dropped from the store once the renderer has them.
struct TextureSet {
    eng::Image diffuse;
    eng::Image normal;
};

enum class SurfaceKind : std::uint8_t { bricks, cracked_stone, wood_grain, planks, shingles, metal, wood };

TextureSet make_texture_set(SurfaceKind kind);

// Reads "textures/{folder}/{name}_diff.jpg" and "_nor.jpg" under the asset folder; a missing or
// undecodable file (or no asset folder) logs "Texture set {folder}/{name} not found; using the
// procedural one" and gives the generated set of `kind`. Never fails.
TextureSet load_texture_set(const std::optional<std::filesystem::path>& assets, std::string_view folder,
                            std::string_view name, SurfaceKind kind, const eng::Log& log);

eng::Image make_rune_texture();
eng::Image make_marble_texture();
eng::Image make_vein_texture();
// A grey disc of five spiral arms around a bright core, black outside the disc.
eng::Image make_swirl_texture();
// A cloth picture in `tint` (sRGB) with a gold hem and trim stripes.
eng::Image make_banner_texture(glm::vec3 tint);

// The texel of index i (row-major over 256 × 256) of the vein and banner images.
glm::vec3 vein_texel(std::uint32_t i);
glm::vec3 banner_texel(std::uint32_t i, glm::vec3 tint);

} // namespace ew
