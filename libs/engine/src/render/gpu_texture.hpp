#pragma once
// Textures on the GPU: uploaded images, and render targets that also own a framebuffer.

#include <string>

#include <glm/vec2.hpp>

#include "eng/render/image.hpp"
#include "gl_objects.hpp"

namespace eng {

struct GpuTexture {
    gl::Texture texture;
    GLenum target = GL_TEXTURE_2D; // or GL_TEXTURE_2D_ARRAY
    glm::uvec2 size{0};
    std::uint32_t layers = 1;
    // Render targets only: the framebuffer drawing into `texture` with a depth buffer.
    bool render_target = false;
    gl::Framebuffer framebuffer;
    gl::Renderbuffer depth;
};

ew::Result<GpuTexture, std::string> upload_texture(const TextureData& image, float max_anisotropy);

GpuTexture make_target_texture(glm::uvec2 size);
void resize_target_texture(GpuTexture& texture, glm::uvec2 size);

// A white 1 × 1 texture of each kind, bound wherever a material has no texture.
GpuTexture make_fallback_texture(TextureDimension dimension);

} // namespace eng
