#pragma once
// The off-screen images one camera view needs at its target size, made on first use.

#include <vector>

#include <glm/vec2.hpp>

#include "gl_objects.hpp"

namespace eng {

struct ColorTarget {
    gl::Texture texture;
    gl::Framebuffer framebuffer;
    glm::uvec2 size{0};
};

struct ViewTargets {
    glm::uvec2 size{0};
    // Main pass: HDR colour, the ambient share (for occlusion) and depth.
    gl::Texture hdr;
    gl::Texture ambient;
    gl::Texture depth;
    gl::Framebuffer main;
    // Deferred lighting, made on first use: the G-buffer (four words a pixel, drawn with the
    // depth), and the HDR image with the ambient share to light into.
    gl::Texture gbuffer_words;
    gl::Framebuffer gbuffer;
    gl::Framebuffer lit;
    ColorTarget ldr; // display range, before anti-aliasing
    // Half-size surfaces: what they add (RGB) and how much of the scene shows through (A), over
    // a copy of the scene's depth.
    ColorTarget half_layer;
    gl::Texture half_depth;
    ColorTarget ao_raw;
    ColorTarget ao_blurred;
    std::vector<ColorTarget> bloom;
    std::uint32_t bloom_max_dimension = 0;
    std::uint32_t bloom_levels = 0;
    std::uint32_t bloom_first_divisor = 0;
};

// Resets everything when the size changed, then makes the main pass images.
ew::Result<ew::Unit, std::string> prepare_main_targets(ViewTargets& t, glm::uvec2 size);
// Makes the G-buffer images and framebuffers for the main targets' size, once.
ew::Result<ew::Unit, std::string> prepare_gbuffer_targets(ViewTargets& t);
ColorTarget& ensure_color_target(ColorTarget& c, glm::uvec2 size, GLenum internal_format, GLenum type);
void prepare_bloom_targets(ViewTargets& t, std::uint32_t max_dimension, std::uint32_t levels,
                           std::uint32_t first_divisor);

} // namespace eng
