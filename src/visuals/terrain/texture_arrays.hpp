#pragma once
// Layered (2-D array) textures stacked from image files under the asset folder's "textures",
// each layer with its own full mip chain computed here so nothing is generated on the frame
// loop. A set is all or nothing: one missing or odd file and the whole set is none.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/render/image.hpp"

namespace ew {

// 8-bit RGBA pixels, four bytes each, rows top first.
struct RgbaPixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bytes;
};

// Reads a relative path ("terrain/moon_01_diff.jpg") in sRGB or linear colour space; none when
// the file is missing or does not decode to four bytes per pixel.
using PixelReader = std::function<std::optional<RgbaPixels>(const std::string& path, bool srgb)>;

// `assets` is the asset folder; files are read from its "textures" folder.
std::optional<RgbaPixels> read_texture_pixels(const std::filesystem::path& assets, const std::string& path,
                                              bool srgb);
PixelReader texture_file_reader(std::filesystem::path assets);

// Repeats in u and v (clamped across layers), filters linearly with mips up to `anisotropy`.
eng::ImageSampler repeating_sampler(float anisotropy);
// The detail arrays' sampler: repeating with up to 16× anisotropy.
eng::ImageSampler array_sampler();

// One array texture, a layer per image in order; none without images or when their sizes
// differ. Linear arrays (normals, ARM) average their mips as unit normals.
std::optional<eng::TextureData> make_array_texture(const std::vector<RgbaPixels>& images, bool srgb);

// Reads `paths` in order, stopping at the first that fails, and stacks them.
std::optional<eng::TextureData> load_array_texture(const PixelReader& read,
                                                   const std::vector<std::string>& paths, bool srgb);

// Layer 0 ground, 1 road, 2 rock.
struct TerrainTextureArrays {
    eng::TextureData color;  // "diff", sRGB
    eng::TextureData normal; // "nor", linear
    eng::TextureData arm;    // "arm", linear
};

// "terrain/{set}_{kind}.jpg" for the theme's three sets and the kinds diff, nor and arm.
std::optional<TerrainTextureArrays> load_terrain_texture_arrays(std::string_view theme,
                                                                const PixelReader& read);

} // namespace ew
