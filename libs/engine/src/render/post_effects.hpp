#pragma once
// The full-screen passes after the main pass: occlusion, bloom, grading with tonemapping,
// anti-aliasing, and plain copies.

#include <array>
#include <map>
#include <string>

#include <glm/mat4x4.hpp>

#include "eng/render/camera.hpp"
#include "view_targets.hpp"

namespace eng {

// Software GL runs both sides of a branch, so every choice a pass makes is a compiled variant.
// First: the level read from the image, with or without the brightness threshold.
enum class BloomStage : std::uint8_t { First, FirstWithThreshold, Level };

struct PostPrograms {
    gl::VertexArray empty_vao;
    std::array<gl::Program, 2> blit; // [encode sRGB in the shader]
    // [four bilinear taps instead of thirteen][BloomStage]
    std::array<std::array<gl::Program, 3>, 2> bloom_down;
    gl::Program bloom_up;
    gl::Program ssao;
    // The same for the sample counts the qualities ask (4, 8, 16), the count compiled in.
    std::array<gl::Program, 3> ssao_fixed;
    gl::Program ssao_blur;
    gl::Program fxaa;
    // Bound over an image read texel for texel: software GL's sampler at texel centres costs
    // less than its texelFetch.
    gl::Sampler nearest;
    // Composite variants by the features a camera uses, built on first use; 0 marks one that
    // failed to build (reported once).
    std::map<std::uint32_t, gl::Program> composite;
    std::array<glm::vec3, 32> ssao_kernel{};
};

ew::Result<PostPrograms, std::string> build_post_programs();

// Where a pass writes: a framebuffer (0 = window) and its size.
struct PassOutput {
    GLuint framebuffer = 0;
    glm::uvec2 size{0};
    bool encode_srgb = false; // the shader must encode (the target stores sRGB bytes itself)
};

std::uint32_t ssao_sample_count(SsaoQuality quality, std::uint32_t cap);

// Writes the blurred occlusion into t.ao_blurred; the composite takes it out of the image.
void run_ssao(const PostPrograms& p, ViewTargets& t, const glm::mat4& proj,
              const ScreenSpaceAmbientOcclusion& s, std::uint32_t samples, bool half_resolution);

// Blend weight of bloom level `level` of `max_level`.
float bloom_blend_factor(const Bloom& bloom, std::uint32_t level, std::uint32_t max_level);

// Builds the bloom chain from `source`; returns the weight the composite blends level 0 with.
float run_bloom(const PostPrograms& p, ViewTargets& t, GLuint source, const Bloom& bloom, bool cheap);

// The main pass's ambient share and the occlusion of it (0: no occlusion to apply).
struct OcclusionImages {
    GLuint ambient = 0;
    GLuint occlusion = 0;
    float ambient_scale = 1.0f; // what the ambient share's texels are multiplied by
};

// An HDR image smaller than the output is scaled up on the way (filtered). Occlusion is taken
// out of the ambient share here rather than in a pass of its own: one image less to write.
void run_composite(PostPrograms& p, GLuint hdr, glm::uvec2 hdr_size, GLuint bloom_texture, float bloom_mix,
                   const OcclusionImages& occlusion, const Camera& camera, const PassOutput& out);

// `source` holds sRGB-encoded bytes in a plain (not sRGB) texture; the result is written to
// `out` byte for byte, whatever the target's format.
void run_fxaa(const PostPrograms& p, GLuint source, glm::uvec2 source_size, const PassOutput& out);

void run_blit(const PostPrograms& p, GLuint source, const PassOutput& out);
// Copies an image of display-range bytes, encoded already, filtered to the output's size.
void run_encoded_scale(const PostPrograms& p, GLuint source, const PassOutput& out);

} // namespace eng
