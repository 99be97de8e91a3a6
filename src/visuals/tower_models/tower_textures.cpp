/*
 * Produces the images that tower materials use, either from files or from the procedural texel
 * functions. Loading picks a pixel reader from the optional asset folder, hands it to the loader
 * for the surface kind, and converts the resulting texture data into engine images. The generating
 * functions skip the reader but end in the same conversion, so size trimming and pixel lifetime
 * are decided in one place. Nothing is cached here: each call builds its images anew.
 */
#include "visuals/tower_models/tower_textures.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "visuals/terrain/texture_arrays.hpp"
#include "visuals/textures/surface_texels.hpp"
#include "visuals/textures/texture_sets.hpp"

namespace ew {

namespace {

// The tower and landmark materials hold image assets: keep the generated texture's full-size
// level with its repeating sampler.
eng::Image to_image(eng::TextureData texture) {
    eng::Image image{texture.width, texture.height, texture.format, {}, texture.sampler};
    // Four bytes per texel, so a 256 × 256 level takes 262144 bytes. The cast comes first so that
    // the product is computed in size_t.
    const std::size_t bytes = static_cast<std::size_t>(texture.width) * texture.height * 4;
    // The minimum keeps resize from growing the data with zero bytes when it is shorter than a
    // full level.
    texture.data.resize(std::min(bytes, texture.data.size()));
    texture.data.shrink_to_fit(); // the smaller levels dropped above would otherwise stay held
    image.pixels = std::move(texture.data);
    image.keep_pixels_after_upload = false;
    return image;
}

// Takes the set by value and moves both halves out, so the pixel buffers are handed on and not
// copied.
TextureSet to_images(textures::TextureSet set) {
    return TextureSet{to_image(std::move(set.diffuse)), to_image(std::move(set.normal))};
}

PixelReader reader_for(const std::optional<std::filesystem::path>& assets) {
    if (assets)
        return texture_file_reader(*assets);
    // With no asset folder each read yields nothing, which the loaders treat like a missing file,
    // so generation needs no separate path.
    return [](const std::string&, bool) { return std::optional<RgbaPixels>{}; };
}

// Metal and wood have no files to read: for them the reader, folder, name and log go unused and
// the result is generated. Wood leaves the switch for the final return, which also serves a value
// outside the enumeration.
textures::TextureSet loaded_set(const PixelReader& read, std::string_view folder, std::string_view name,
                                SurfaceKind kind, const eng::Log& log) {
    switch (kind) {
    case SurfaceKind::bricks:
        return textures::load_texture_set_bricks(read, folder, name, log);
    case SurfaceKind::cracked_stone:
        return textures::load_texture_set_cracked_stone(read, folder, name, log);
    case SurfaceKind::wood_grain:
        return textures::load_texture_set_wood_grain(read, folder, name, log);
    case SurfaceKind::planks:
        return textures::load_texture_set_planks(read, folder, name, log);
    case SurfaceKind::shingles:
        return textures::load_texture_set_shingles(read, folder, name, log);
    case SurfaceKind::metal:
        return textures::make_metal_texture_set();
    case SurfaceKind::wood:
        break;
    }
    return textures::make_wood_texture_set();
}

} // namespace

// The direct route to generated surfaces, with no reader and no log. A new kind needs a case here
// and in loaded_set, or it silently becomes wood in both.
TextureSet make_texture_set(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::bricks:
        return to_images(textures::generate_texture_set(textures::bricks_texel, 3.0f));
    case SurfaceKind::cracked_stone:
        return to_images(textures::generate_texture_set(textures::cracked_stone_texel, 2.2f));
    case SurfaceKind::wood_grain:
        return to_images(textures::generate_texture_set(textures::wood_grain_texel, 1.6f));
    case SurfaceKind::planks:
        return to_images(textures::generate_texture_set(textures::planks_texel, 2.0f));
    case SurfaceKind::shingles:
        return to_images(textures::generate_texture_set(textures::shingles_texel, 2.2f));
    case SurfaceKind::metal:
        return to_images(textures::make_metal_texture_set());
    case SurfaceKind::wood:
        break;
    }
    return to_images(textures::make_wood_texture_set());
}

TextureSet load_texture_set(const std::optional<std::filesystem::path>& assets, std::string_view folder,
                            std::string_view name, SurfaceKind kind, const eng::Log& log) {
    return to_images(loaded_set(reader_for(assets), folder, name, kind, log));
}

// Index 257 is column 1 of row 1, as a row holds 256 texels. The inner call must stay qualified,
// because this function has the same name.
glm::vec3 vein_texel(std::uint32_t i) {
    const textures::Rgb c = textures::vein_texel(textures::texel_u(i), textures::texel_v(i));
    return {c[0], c[1], c[2]};
}

glm::vec3 banner_texel(std::uint32_t i, glm::vec3 tint) {
    const textures::Rgb c =
        textures::banner_cloth_texel(textures::texel_u(i), textures::texel_v(i), {tint.r, tint.g, tint.b});
    return {c[0], c[1], c[2]};
}

eng::Image make_vein_texture() {
    return to_image(textures::make_vein_texture());
}

eng::Image make_banner_texture(glm::vec3 tint) {
    return to_image(textures::make_banner_texture({tint.r, tint.g, tint.b}));
}

eng::Image make_marble_texture() {
    return to_image(textures::make_marble_texture());
}

eng::Image make_swirl_texture() {
    return to_image(textures::make_swirl_texture());
}

eng::Image make_rune_texture() {
    return to_image(textures::make_rune_texture());
}

} // namespace ew
