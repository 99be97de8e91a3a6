#include "view_targets.hpp"

#include <algorithm>

#include <glm/common.hpp>

namespace eng {

ew::Result<ew::Unit, std::string> prepare_main_targets(ViewTargets& t, glm::uvec2 size) {
    if (t.size == size && t.main)
        return ew::Unit{};
    t = ViewTargets{};
    t.size = size;
    const auto w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Full floats: software GL converts every write to half floats the slow way, and the
    // larger images cost less than the conversion.
    t.hdr = gl::make_render_texture(GL_RGBA32F, GL_RGBA, GL_FLOAT, w, h);
    // The ambient share only ever takes the occluded part out of the image, so bytes are
    // enough once scaled into range (see ambient_output_scale), and a quarter of the bytes
    // to write in the busiest pass.
    t.ambient = gl::make_render_texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
    t.depth = gl::make_texture();
    glBindTexture(GL_TEXTURE_2D, t.depth.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.main = gl::make_framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, t.main.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.hdr.get(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, t.ambient.get(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth.get(), 0);
    auto status = gl::check_framebuffer("main pass");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status;
}

ew::Result<ew::Unit, std::string> prepare_gbuffer_targets(ViewTargets& t) {
    if (t.gbuffer)
        return ew::Unit{};
    const auto w = static_cast<int>(t.size.x), h = static_cast<int>(t.size.y);
    // Integer words: written and read as they are, with no conversion in software GL.
    t.gbuffer_words = gl::make_texture();
    glBindTexture(GL_TEXTURE_2D, t.gbuffer_words.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, w, h, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    t.gbuffer = gl::make_framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, t.gbuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.gbuffer_words.get(), 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth.get(), 0);
    auto status = gl::check_framebuffer("G-buffer");
    if (status.ok()) {
        // No depth: the lighting pass reads it.
        t.lit = gl::make_framebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, t.lit.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.hdr.get(), 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, t.ambient.get(), 0);
        status = gl::check_framebuffer("deferred lighting");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!status.ok())
        t.gbuffer = gl::Framebuffer{};
    return status;
}

ColorTarget& ensure_color_target(ColorTarget& c, glm::uvec2 size, GLenum internal_format, GLenum type) {
    if (c.framebuffer && c.size == size)
        return c;
    c.size = size;
    c.texture = gl::make_render_texture(internal_format, GL_RGBA, type, static_cast<int>(size.x),
                                        static_cast<int>(size.y));
    c.framebuffer = gl::make_framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.texture.get(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return c;
}

void prepare_bloom_targets(ViewTargets& t, std::uint32_t max_dimension, std::uint32_t levels,
                           std::uint32_t first_divisor) {
    if (t.bloom_max_dimension == max_dimension && t.bloom_levels == levels &&
        t.bloom_first_divisor == first_divisor && !t.bloom.empty())
        return;
    t.bloom.clear();
    t.bloom_max_dimension = max_dimension;
    t.bloom_levels = levels;
    t.bloom_first_divisor = first_divisor;
    // The first level is the target divided, and no side above `max_dimension`.
    const float largest = static_cast<float>(std::max(t.size.x, t.size.y));
    const float scale = std::min(1.0f / static_cast<float>(std::max(first_divisor, 2u)),
                                 static_cast<float>(std::max(max_dimension, 2u)) / largest);
    glm::uvec2 size = glm::max(glm::uvec2(glm::vec2(t.size) * scale), glm::uvec2(1));
    for (std::uint32_t i = 0; i <= levels; ++i) {
        t.bloom.emplace_back();
        ensure_color_target(t.bloom.back(), size, GL_RGBA32F, GL_FLOAT); // as the HDR image
        if (size.x <= 2 || size.y <= 2)
            break;
        size = glm::max(size / 2u, glm::uvec2(1));
    }
}

} // namespace eng
