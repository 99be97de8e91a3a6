/*
 * Loads image files and stacks them into layered textures for the terrain. A reader function turns
 * a path into raw pixels, the stacking step checks that the images agree in size and appends a mip
 * chain for each, and the theme loader does this once per kind of map. Failure travels upward as
 * an empty optional, so a caller gets a complete set or nothing. Passing the reader in keeps the
 * stacking independent of where the pixels come from.
 */
#include "visuals/terrain/texture_arrays.hpp"

#include <fstream>
#include <iterator>

#include "eng/assets/image.hpp"
#include "ew/terrain/mip_chain.hpp"
#include "visuals/terrain/terrain_layers.hpp"

namespace ew {

std::optional<RgbaPixels> read_texture_pixels(const std::filesystem::path& assets, const std::string& path,
                                              bool srgb) {
    std::ifstream file(assets / "textures" / path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    eng::ImageDecodeSettings settings;
    settings.srgb = srgb;
    auto decoded = eng::decode_image(bytes, settings);
    if (!decoded.ok())
        return std::nullopt;
    eng::Image image = std::move(decoded).value();
    // Later code computes sizes from width and height, so the buffer must hold exactly four bytes
    // per pixel. Widening to size_t first keeps the product from wrapping at 32 bits.
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != std::size_t{image.width} * image.height * 4)
        return std::nullopt;
    return RgbaPixels{image.width, image.height, std::move(image.pixels)};
}

PixelReader texture_file_reader(std::filesystem::path assets) {
    // The reader owns its copy of the folder path, so it can outlive the caller's.
    return [assets = std::move(assets)](const std::string& path, bool srgb) {
        return read_texture_pixels(assets, path, srgb);
    };
}

eng::ImageSampler repeating_sampler(float anisotropy) {
    eng::ImageSampler s;
    s.address_u = eng::AddressMode::Repeat;
    s.address_v = eng::AddressMode::Repeat;
    s.address_w = eng::AddressMode::ClampToEdge;
    s.anisotropy = anisotropy;
    s.lod_min = 0.0f;
    // A side held in 32 bits has at most 32 mip levels, so this limit cuts none off.
    s.lod_max = 32.0f;
    return s;
}

eng::ImageSampler array_sampler() {
    return repeating_sampler(16.0f);
}

std::optional<eng::TextureData> make_array_texture(const std::vector<RgbaPixels>& images, bool srgb) {
    if (images.empty())
        return std::nullopt;
    const std::uint32_t w = images.front().width;
    const std::uint32_t h = images.front().height;
    // Layers of one array share their dimensions, so images are neither resized nor padded to fit.
    for (const RgbaPixels& img : images)
        if (img.width != w || img.height != h || img.bytes.size() != std::size_t{w} * h * 4)
            return std::nullopt;
    eng::TextureData out;
    out.width = w;
    out.height = h;
    out.layers = static_cast<std::uint32_t>(images.size());
    out.format = srgb ? eng::ImageFormat::Rgba8Srgb : eng::ImageFormat::Rgba8Unorm;
    out.dimension = eng::TextureDimension::D2Array;
    out.sampler = array_sampler();
    for (const RgbaPixels& img : images) {
        terrain::MipChain chain = terrain::build_mip_chain(
            w, h, img.bytes, srgb ? terrain::MipTexels::Colour : terrain::MipTexels::Normal);
        // Each pass sets the same count, because the layers have equal sizes.
        out.mip_levels = chain.levels;
        // Data is ordered by layer, then by mip: the whole chain of layer 0 comes before the first
        // level of layer 1.
        out.data.insert(out.data.end(), chain.bytes.begin(), chain.bytes.end());
    }
    return out;
}

std::optional<eng::TextureData> load_array_texture(const PixelReader& read,
                                                   const std::vector<std::string>& paths, bool srgb) {
    std::vector<RgbaPixels> images;
    images.reserve(paths.size());
    for (const std::string& path : paths) {
        auto pixels = read(path, srgb);
        if (!pixels)
            return std::nullopt;
        images.push_back(std::move(*pixels));
    }
    return make_array_texture(images, srgb);
}

std::optional<TerrainTextureArrays> load_terrain_texture_arrays(std::string_view theme,
                                                                const PixelReader& read) {
    const TerrainLayers layers = terrain_layers_for_theme(theme);
    // The order here fixes the layer numbers, and it is the same for all three kinds, so one layer
    // index picks matching colour, normal and arm texels.
    const std::string names[] = {layers.ground_set, layers.road_set, layers.rock_set};
    const auto one_kind = [&](const char* kind, bool srgb) {
        std::vector<std::string> paths;
        for (const std::string& name : names)
            paths.push_back("terrain/" + name + "_" + kind + ".jpg");
        return load_array_texture(read, paths, srgb);
    };
    // The kinds load one after another, and the first failure skips the rest.
    auto color = one_kind("diff", true);
    if (!color)
        return std::nullopt;
    auto normal = one_kind("nor", false);
    if (!normal)
        return std::nullopt;
    auto arm = one_kind("arm", false);
    if (!arm)
        return std::nullopt;
    return TerrainTextureArrays{std::move(*color), std::move(*normal), std::move(*arm)};
}

} // namespace ew
