/*
 * Uploads images as 2D or array textures, and makes render targets that pair a colour texture with
 * a depth renderbuffer and a framebuffer. An upload validates the image, walks its layers and mip
 * levels in the order the bytes are stored, then copies the image's sampler settings onto the
 * texture. Render targets go through the resize function for their first allocation as well, so
 * creation and resizing share one path. Uploading and resizing both change GL bindings, and reset
 * some of them to zero at the end.
 */
#include "gpu_texture.hpp"

#include <algorithm>

#include <glm/common.hpp>

namespace eng {
namespace {

// ClampToEdge leaves the switch, so a value outside the enum also clamps.
GLint wrap(AddressMode m) {
    switch (m) {
    case AddressMode::Repeat:
        return GL_REPEAT;
    case AddressMode::MirrorRepeat:
        return GL_MIRRORED_REPEAT;
    case AddressMode::ClampToEdge:
        break;
    }
    return GL_CLAMP_TO_EDGE;
}

// GL folds two choices into one constant: filtering within a level and between levels. Linear
// within and nearest between gives GL_LINEAR_MIPMAP_NEAREST. A single-level image ignores the
// mipmap choice.
GLint min_filter(const ImageSampler& s, bool mipmapped) {
    const bool lin = s.min_filter == FilterMode::Linear;
    if (!mipmapped)
        return lin ? GL_LINEAR : GL_NEAREST;
    if (s.mipmap_filter == FilterMode::Linear)
        return lin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return lin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
}

// The GL internal format, and the layout of the bytes handed over.
struct UploadFormat {
    GLint internal;
    GLenum pixels;
};

// The sRGB format makes GL convert texels to linear when sampled; the bytes handed over have the
// same RGBA layout either way.
UploadFormat upload_format(ImageFormat f) {
    switch (f) {
    case ImageFormat::Rgba8Srgb:
        return {GL_SRGB8_ALPHA8, GL_RGBA};
    case ImageFormat::Rg8Unorm:
        return {GL_RG8, GL_RG};
    case ImageFormat::Rgba8Unorm:
        break;
    }
    return {GL_RGBA8, GL_RGBA};
}

} // namespace

ew::Result<GpuTexture, std::string> upload_texture(const TextureData& image, float max_anisotropy) {
    EW_TRY(validate_texture(image));
    GpuTexture out;
    out.texture = gl::make_texture();
    out.size = glm::uvec2(image.width, image.height);
    out.layers = image.layers;
    out.target = image.dimension == TextureDimension::D2Array ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
    const auto [internal, pixels] = upload_format(image.format);
    const std::size_t texel = texel_bytes(image.format);
    glBindTexture(out.target, out.texture.get());
    // Rows are tightly packed. GL's default alignment of 4 would misread a two-byte format 3
    // texels wide, taking 8 bytes per row instead of 6. This setting is context-wide and stays at
    // 1 afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::size_t layer_bytes =
        mip_chain_bytes(image.width, image.height, image.mip_levels, static_cast<std::uint32_t>(texel));
    if (out.target == GL_TEXTURE_2D_ARRAY) {
        // Array levels need storage for all their layers before single layers can be filled with
        // glTexSubImage3D.
        for (std::uint32_t l = 0; l < image.mip_levels; ++l)
            glTexImage3D(GL_TEXTURE_2D_ARRAY, static_cast<GLint>(l), internal,
                         static_cast<GLsizei>(std::max(image.width >> l, 1u)),
                         static_cast<GLsizei>(std::max(image.height >> l, 1u)),
                         static_cast<GLsizei>(image.layers), 0, pixels, GL_UNSIGNED_BYTE, nullptr);
    }
    // Data is layer-major (each layer's whole chain), GL wants one upload per level.
    for (std::uint32_t layer = 0; layer < image.layers; ++layer) {
        // A 4 x 4 RGBA image with three levels takes 64 + 16 + 4 = 84 bytes per layer, so layer 1
        // starts at byte 84.
        std::size_t offset = layer * layer_bytes;
        for (std::uint32_t l = 0; l < image.mip_levels; ++l) {
            // Each level halves the size, rounding down but never below 1: an 8 x 2 image has a 2
            // x 1 level 2.
            const auto w = static_cast<GLsizei>(std::max(image.width >> l, 1u));
            const auto h = static_cast<GLsizei>(std::max(image.height >> l, 1u));
            const std::uint8_t* src = image.data.data() + offset;
            if (out.target == GL_TEXTURE_2D)
                glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l), internal, w, h, 0, pixels,
                             GL_UNSIGNED_BYTE, src);
            else
                glTexSubImage3D(GL_TEXTURE_2D_ARRAY, static_cast<GLint>(l), 0, 0, static_cast<GLint>(layer),
                                w, h, 1, pixels, GL_UNSIGNED_BYTE, src);
            offset += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * texel;
        }
    }
    const ImageSampler& s = image.sampler;
    const bool mipmapped = image.mip_levels > 1;
    glTexParameteri(out.target, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this limit GL expects a chain down to 1 x 1, and a shorter one would be incomplete
    // under a mipmap filter.
    glTexParameteri(out.target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(image.mip_levels - 1));
    glTexParameteri(out.target, GL_TEXTURE_WRAP_S, wrap(s.address_u));
    glTexParameteri(out.target, GL_TEXTURE_WRAP_T, wrap(s.address_v));
    glTexParameteri(out.target, GL_TEXTURE_WRAP_R, wrap(s.address_w));
    glTexParameteri(out.target, GL_TEXTURE_MAG_FILTER,
                    s.mag_filter == FilterMode::Linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(out.target, GL_TEXTURE_MIN_FILTER, min_filter(s, mipmapped));
    glTexParameterf(out.target, GL_TEXTURE_MIN_LOD, s.lod_min);
    glTexParameterf(out.target, GL_TEXTURE_MAX_LOD, s.lod_max);
    // The image's request is capped at the caller's limit: 16 with a limit of 8 sets 8. A limit of
    // 1 or less skips the call.
    if (max_anisotropy > 1.0f && s.anisotropy > 1.0f)
        glTexParameterf(out.target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(s.anisotropy, max_anisotropy));
    glBindTexture(out.target, 0);
    return out;
}

GpuTexture make_target_texture(glm::uvec2 size) {
    GpuTexture t;
    t.render_target = true;
    // The framebuffer and renderbuffer names must exist before the resize, which binds them; later
    // resizes keep both and replace only the colour texture.
    t.framebuffer = gl::make_framebuffer();
    t.depth = gl::make_renderbuffer();
    resize_target_texture(t, size);
    return t;
}

void resize_target_texture(GpuTexture& t, glm::uvec2 size) {
    // A zero dimension, as from a collapsed view, becomes 1 so that the attachments can still be
    // complete.
    size = glm::max(size, glm::uvec2(1));
    t.size = size;
    // Assigning deletes the old texture, so its GL name must not be kept across a resize, and the
    // new one has to be attached below.
    t.texture = gl::make_render_texture(GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, static_cast<int>(size.x),
                                        static_cast<int>(size.y));
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(size.x),
                          static_cast<GLsizei>(size.y));
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture.get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth.get());
    // Leaves the default framebuffer bound, not the one bound before the call, so callers in the
    // middle of a pass must bind theirs again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GpuTexture make_fallback_texture(TextureDimension dimension) {
    TextureData img;
    img.width = img.height = 1;
    img.format = ImageFormat::Rgba8Unorm;
    img.dimension = dimension;
    // Exactly one RGBA texel.
    img.data = {255, 255, 255, 255};
    img.sampler.address_u = img.sampler.address_v = AddressMode::Repeat;
    // value() counts on this image passing validation, so changes to the fields above must keep it
    // valid. The texture owns GL names and cannot be copied, hence the move.
    return std::move(upload_texture(img, 1.0f).value());
}

} // namespace eng
