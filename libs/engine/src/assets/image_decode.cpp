/*
 * Decodes an image held in memory into an Image with four 8-bit channels per pixel, whatever the
 * source has. Failures come back as text.
 */
#include <climits>

#include <stb_image.h>

#include "eng/assets/image.hpp"

namespace eng {

ew::Result<Image, std::string> decode_image(std::span<const std::uint8_t> bytes,
                                            const ImageDecodeSettings& settings) {
    if (bytes.empty())
        return ew::err(std::string("the image data is empty"));
    // The decoder takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return ew::err(std::string("the image data is too large"));
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (data == nullptr) {
        const char* reason = stbi_failure_reason();
        return ew::err(std::string("the image cannot be decoded (") + (reason ? reason : "unknown reason") +
                       ")");
    }
    Image image;
    image.width = static_cast<std::uint32_t>(w);
    image.height = static_cast<std::uint32_t>(h);
    // Only the format label changes; the pixel bytes are the same either way.
    image.format = settings.srgb ? ImageFormat::Rgba8Srgb : ImageFormat::Rgba8Unorm;
    image.sampler = settings.sampler;
    // Widened before multiplying, so a large image does not overflow int. A 2 by 3 image takes 24
    // bytes.
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}

} // namespace eng
