/*
 * Builds the full-screen shader programs and runs them as passes: ambient occlusion, bloom,
 * composite, anti-aliasing and plain copies. build_post_programs comes first and needs a current
 * GL context; its result is passed to every run, and composite variants are added to it on first
 * use. A pass binds its output, program and textures and draws one triangle. Bloom's result feeds
 * the composite: its first level is the image and its return value the strength. Passes leave
 * their framebuffer, viewport and program bound, and apart from bloom's upsampling they rely on
 * blending being off already.
 */
#include "post_effects.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include <glm/common.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "render_log.hpp"
#include "shaders/flat_values.hpp"
#include "shaders/shader_sources.hpp"

namespace eng {
namespace {

ew::Result<gl::Program, std::string> fullscreen(const char* name, const char* fragment,
                                                const std::string& defines = {}) {
    // The defines lead, so both the shared colour functions and the fragment see them.
    const std::string source = defines + shaders::kColorFunctions + fragment;
    // The uniforms come in flat (see flat_values.hpp); should the driver have too few flat
    // inputs for them, the fragments read the uniforms.
    const shaders::HandedOn handed = shaders::hand_on_uniforms(source);
    if (!handed.values.empty()) {
        auto flat = gl::build_program(
            name, shaders::fullscreen_vertex_handing_on(defines + handed.uniforms, handed.values),
            handed.fragment);
        if (flat.ok())
            return flat;
        render_warning(std::string(name) +
                       ": reading uniforms at every pixel, flat inputs failed: " + flat.error());
    }
    // Reached when there is nothing to hand on or the flat build failed; an error from here goes
    // to the caller.
    return gl::build_program(name, shaders::kFullscreenVertex, source);
}

// Gives -1 for a uniform the linked program doesn't use. GL ignores writes to -1, so passes can
// set the same uniforms on every variant.
GLint loc(const gl::Program& p, const char* name) {
    return glGetUniformLocation(p.get(), name);
}

// Covers the whole target and clears nothing: the triangle overwrites every pixel, and bloom's
// upsampling needs the old contents to blend with.
void bind_output(const PassOutput& out) {
    glBindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(out.size.x), static_cast<GLsizei>(out.size.y));
}

// No attributes are read, but core-profile GL still refuses to draw without a vertex array bound.
void draw_fullscreen(const PostPrograms& p) {
    glBindVertexArray(p.empty_vao.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Leaves `unit` active, so a pass that ends on a higher unit goes back to unit 0 for code that
// binds without choosing one.
void bind_texture(GLint unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

// A fixed hemisphere kernel, denser near the centre: nearby geometry matters most.
std::array<glm::vec3, 32> make_kernel() {
    std::array<glm::vec3, 32> k{};
    // A fixed seed, so each run gets the same kernel and the occlusion pattern doesn't change
    // between starts.
    std::uint32_t state = 0x9E3779B9u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the result stays below 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (std::size_t i = 0; i < k.size(); ++i) {
        // z is at least 0.1, which keeps samples on one side of the surface and the vector from
        // having zero length when normalised.
        glm::vec3 v(next() * 2.0f - 1.0f, next() * 2.0f - 1.0f, next() * 0.9f + 0.1f);
        v = glm::normalize(v) * next();
        // The length limit grows with the square of the index: 0.1 at i = 0, 0.325 at 16, about
        // 0.94 at 31. A smaller sample count takes the front of the array and so the closest
        // samples.
        const float t = static_cast<float>(i) / static_cast<float>(k.size());
        k[i] = v * (0.1f + 0.9f * t * t);
    }
    return k;
}

// GLSL constructors of the vectors, each float written so that it reads back as the same bits.
std::string glsl_vectors(std::span<const glm::vec3> vectors) {
    std::string s;
    char buffer[96];
    for (const glm::vec3& v : vectors) {
        // Whole values print without a decimal point, which the vec3 constructor accepts. Three
        // numbers of at most 15 characters fit the buffer with room to spare.
        std::snprintf(buffer, sizeof buffer, "%svec3(%.9g, %.9g, %.9g)", s.empty() ? "" : ", ",
                      static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
        s += buffer;
    }
    return s;
}

} // namespace

// Compiles everything but the composite, whose variants depend on the camera. The first program
// that fails ends the build with its error.
ew::Result<PostPrograms, std::string> build_post_programs() {
    PostPrograms p;
    p.empty_vao = gl::make_vertex_array();
    p.blit[0] = EW_TRY(fullscreen("blit", shaders::kBlitFragment));
    p.blit[1] = EW_TRY(fullscreen("blit", shaders::kBlitFragment, "#define ENCODE_SRGB\n"));
    // run_bloom indexes the programs by BloomStage, so this order has to follow that enum: first
    // level, first level with threshold, later levels.
    const char* const stage_defines[3] = {"#define FIRST\n", "#define FIRST\n#define THRESHOLD\n", ""};
    for (std::size_t taps = 0; taps < 2; ++taps)
        for (std::size_t stage = 0; stage < 3; ++stage)
            p.bloom_down[taps][stage] =
                EW_TRY(fullscreen("bloom downsample", shaders::kBloomDownsampleFragment,
                                  std::string(stage_defines[stage]) + (taps ? "#define FOUR_TAPS\n" : "")));
    p.bloom_up = EW_TRY(fullscreen("bloom upsample", shaders::kBloomUpsampleFragment));
    // Must be filled before the fixed-count programs below, which get its values written into
    // their source.
    p.ssao_kernel = make_kernel();
    p.ssao = EW_TRY(fullscreen("ambient occlusion", shaders::kSsaoFragment));
    for (std::size_t i = 0; i < p.ssao_fixed.size(); ++i) {
        // 4, 8 and 16 samples; run_ssao picks the slots by the same counts.
        const std::size_t count = std::size_t{4} << i;
        p.ssao_fixed[i] =
            EW_TRY(fullscreen("ambient occlusion", shaders::kSsaoFragment,
                              "#define SAMPLE_COUNT " + std::to_string(count) + "\n#define KERNEL " +
                                  glsl_vectors(std::span(p.ssao_kernel).first(count)) + "\n"));
    }
    p.ssao_blur = EW_TRY(fullscreen("ambient occlusion blur", shaders::kSsaoBlurFragment));
    p.fxaa = EW_TRY(fullscreen("anti-aliasing", shaders::kFxaaFragment));
    p.nearest = gl::make_nearest_sampler();
    // Sampler units are stored in the program, so setting them once here lasts. Each of these
    // reads its single texture from unit 0.
    std::vector<std::pair<const gl::Program*, const char*>> samplers = {
        {&p.bloom_up, "u_source"},
        {&p.ssao, "u_depth"},
        {&p.ssao_blur, "u_source"},
        {&p.fxaa, "u_source"},
    };
    for (const gl::Program& a : p.ssao_fixed)
        samplers.emplace_back(&a, "u_depth");
    for (const gl::Program& b : p.blit)
        samplers.emplace_back(&b, "u_source");
    for (const auto& by_stage : p.bloom_down)
        for (const gl::Program& b : by_stage)
            samplers.emplace_back(&b, "u_source");
    for (const auto& [prog, name] : samplers) {
        glUseProgram(prog->get());
        glUniform1i(loc(*prog, name), 0);
    }
    glUseProgram(0);
    return p;
}

// The cap wins over the quality: High with a cap of 12 gives 12, and a cap of 0 still gives 1. 32
// is the size of the kernel.
std::uint32_t ssao_sample_count(SsaoQuality quality, std::uint32_t cap) {
    std::uint32_t n = 8;
    switch (quality) {
    case SsaoQuality::Low:
        n = 4;
        break;
    case SsaoQuality::Medium:
        n = 8;
        break;
    case SsaoQuality::High:
        n = 16;
        break;
    case SsaoQuality::Ultra:
        n = 32;
        break;
    }
    return std::clamp(std::min(n, cap), 1u, 32u);
}

void run_ssao(const PostPrograms& p, ViewTargets& t, const glm::mat4& proj,
              const ScreenSpaceAmbientOcclusion& s, std::uint32_t samples, bool half_resolution) {
    // Halving a side of 1 would give 0, which is no valid image, hence the floor.
    const glm::uvec2 ao_size = half_resolution ? glm::max(t.size / 2u, glm::uvec2(1)) : t.size;
    // Four bytes a texel though one is read: software GL filters images of four bytes in code
    // of its own, a one-byte image through its general sampler at several times the cost of a
    // tap, and the blur filters nine taps of these a pixel, the composite one.
    ensure_color_target(t.ao_raw, ao_size, GL_RGBA8, GL_UNSIGNED_BYTE);
    ensure_color_target(t.ao_blurred, ao_size, GL_RGBA8, GL_UNSIGNED_BYTE);

    bind_output({t.ao_raw.framebuffer.get(), ao_size, false});
    // The usual counts have programs with the count and kernel compiled in; others, such as 32 or
    // a capped 12, take the general one that reads them from uniforms.
    const gl::Program& ssao = samples == 4    ? p.ssao_fixed[0]
                              : samples == 8  ? p.ssao_fixed[1]
                              : samples == 16 ? p.ssao_fixed[2]
                                              : p.ssao;
    glUseProgram(ssao.get());
    glUniformMatrix4fv(loc(ssao, "u_inv_proj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(proj)));
    glUniformMatrix4fv(loc(ssao, "u_proj_m"), 1, GL_FALSE, glm::value_ptr(proj));
    glUniform1i(loc(ssao, "u_samples"), static_cast<GLint>(samples));
    glUniform1f(loc(ssao, "u_radius"), 0.75f);
    glUniform1f(loc(ssao, "u_thickness"), std::max(s.constant_object_thickness, 0.01f));
    glUniform3fv(loc(ssao, "u_kernel"), 32, glm::value_ptr(p.ssao_kernel[0]));
    bind_texture(0, t.depth.get());
    draw_fullscreen(p);

    // The blur goes to a second image, since sampling a texture while drawing into it is
    // undefined.
    bind_output({t.ao_blurred.framebuffer.get(), ao_size, false});
    glUseProgram(p.ssao_blur.get());
    // One texel of the occlusion image, not of the scene, as the blur steps between the former's
    // texels.
    glUniform2f(loc(p.ssao_blur, "u_texel"), 1.0f / static_cast<float>(ao_size.x),
                1.0f / static_cast<float>(ao_size.y));
    bind_texture(0, t.ao_raw.texture.get());
    draw_fullscreen(p);

    glActiveTexture(GL_TEXTURE0);
}

float bloom_blend_factor(const Bloom& b, std::uint32_t level, std::uint32_t max_level) {
    const float lf = max_level == 0 ? 0.0f : static_cast<float>(level) / static_cast<float>(max_level);
    // Lower frequencies (smaller levels) get up to `low_frequency_boost` more weight; the
    // curvature says how quickly the boost sets in.
    const float curvature = std::clamp(b.low_frequency_boost_curvature, 0.0f, 0.999f);
    const float boost = (1.0f - std::pow(1.0f - lf, 1.0f / (1.0f - curvature))) * b.low_frequency_boost;
    const float hp = std::max(b.high_pass_frequency, 1e-4f);
    // Full weight up to `hp`, then a linear fade that reaches zero at twice that: with 0.25, a
    // level at 0.375 of the range keeps half.
    const float high_pass = 1.0f - std::clamp((lf - hp) / hp, 0.0f, 1.0f);
    const float i = std::clamp(b.intensity, 0.0f, 1.0f);
    return std::clamp((i + boost * i * (1.0f - i)) * high_pass, 0.0f, 1.0f);
}

// Shrinks the scene level by level, then blends back up from the smallest into level 0. Returns
// the strength with which the composite should mix in level 0; 0 means there are no levels, and
// run_composite then leaves bloom out.
float run_bloom(const PostPrograms& p, ViewTargets& t, GLuint source, const Bloom& bloom, bool cheap) {
    const std::size_t n = t.bloom.size();
    if (n == 0)
        return 0.0f;
    const float threshold = std::max(bloom.prefilter_threshold, 0.0f);
    // Half the width of the soft transition around the threshold. Threshold 1 with softness 0.5
    // gives a knee of 0.5 and the uniform (1, 0.5, 1, 0.5); at softness 0 the floor on the divisor
    // prevents a division by zero.
    const float knee = threshold * std::clamp(bloom.prefilter_threshold_softness, 0.0f, 1.0f);
    GLuint from = source;
    glm::uvec2 from_size = t.size;
    for (std::size_t i = 0; i < n; ++i) {
        const BloomStage stage = i > 0              ? BloomStage::Level
                                 : threshold > 0.0f ? BloomStage::FirstWithThreshold
                                                    : BloomStage::First;
        const gl::Program& prog = p.bloom_down[cheap ? 1 : 0][static_cast<std::size_t>(stage)];
        glUseProgram(prog.get());
        if (stage == BloomStage::FirstWithThreshold)
            glUniform4f(loc(prog, "u_threshold"), threshold, threshold - knee, 2.0f * knee,
                        0.25f / std::max(knee, 1e-5f));
        bind_output({t.bloom[i].framebuffer.get(), t.bloom[i].size, false});
        glUniform2f(loc(prog, "u_texel"), 1.0f / static_cast<float>(from_size.x),
                    1.0f / static_cast<float>(from_size.y));
        bind_texture(0, from);
        draw_fullscreen(p);
        // The level just written is the next one's source, and its size sets the texel step.
        from = t.bloom[i].texture.get();
        from_size = t.bloom[i].size;
    }
    glUseProgram(p.bloom_up.get());
    glEnable(GL_BLEND);
    // Result = upsampled * f + existing * (1 - f), with f from the blend colour. This mixes rather
    // than adds, so stacking levels doesn't pile up brightness.
    glBlendFunc(GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR);
    const auto max_level = static_cast<std::uint32_t>(n - 1);
    // Runs from smallest to largest so that each level already holds everything below it when it
    // is passed on. With a single level nothing runs and level 0 stays as downsampled.
    for (std::size_t i = n - 1; i > 0; --i) {
        const float f = bloom_blend_factor(bloom, static_cast<std::uint32_t>(i), max_level);
        glBlendColor(f, f, f, f);
        bind_output({t.bloom[i - 1].framebuffer.get(), t.bloom[i - 1].size, false});
        glUniform2f(loc(p.bloom_up, "u_radius"), bloom.scale.x / static_cast<float>(t.bloom[i].size.x),
                    bloom.scale.y / static_cast<float>(t.bloom[i].size.y));
        bind_texture(0, t.bloom[i].texture.get());
        draw_fullscreen(p);
    }
    glDisable(GL_BLEND);
    return bloom_blend_factor(bloom, 0, max_level);
}

namespace {

// Bits that name a composite variant and serve as its cache key. kCompSectionFirst is a shift, not
// a mask: the three sections fill bits 4 to 15, so the highlights' contrast is bit 4 + 8 + 1 = 13,
// and occlusion follows at 16.
enum CompositeFeature : std::uint32_t {
    kCompBloom = 1u << 0,
    kCompEncode = 1u << 1,
    kCompNeutral = 1u << 2,
    kCompSections = 1u << 3,
    kCompSectionFirst = 4, // four bits per section from here: saturation, contrast, gain and lift, gamma
    kCompOcclusion = 1u << 16,
};

std::array<const ColorGradingSection*, 3> grading_sections(const ColorGrading& g) {
    return {&g.shadows, &g.midtones, &g.highlights};
}

// Exact comparison is intended: a value slightly off neutral still has to be graded.
bool neutral_section(const ColorGradingSection& s) {
    return s.saturation == 1.0f && s.contrast == 1.0f && s.gamma == 1.0f && s.gain == 1.0f && s.lift == 0.0f;
}

std::string composite_defines(std::uint32_t features) {
    std::string d;
    if (features & kCompBloom)
        d += "#define BLOOM\n";
    if (features & kCompEncode)
        d += "#define ENCODE_SRGB\n";
    if (features & kCompNeutral)
        d += "#define NEUTRAL\n";
    if (features & kCompSections)
        d += "#define SECTIONS\n";
    if (features & kCompOcclusion)
        d += "#define OCCLUSION\n";
    // In the order of the four feature bits; _SCALE covers gain and lift together. All twelve are
    // always defined, as true or false, so the shader can use them as constant conditions.
    const char* const steps[] = {"_SATURATION ", "_CONTRAST ", "_SCALE ", "_GAMMA "};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::uint32_t bits = features >> (kCompSectionFirst + 4 * i);
        for (std::uint32_t k = 0; k < 4; ++k)
            d += "#define SECTION" + std::to_string(i) + steps[k] + ((bits >> k & 1u) ? "true" : "false") +
                 "\n";
    }
    return d;
}

// Exposure, white balance and hue rotation are all linear in the colour: one matrix.
glm::mat3 color_matrix(const ColorGradingGlobal& g) {
    // Exposure counts in stops: 1 doubles the colour. Later steps multiply from the left and so
    // act after it.
    glm::mat3 m(std::exp2(g.exposure));
    if (g.temperature != 0.0f || g.tint != 0.0f) {
        // A small linear approximation: warm raises red and lowers blue, tint trades green.
        const glm::vec3 scale = glm::max(
            glm::vec3(1.0f + 0.1f * g.temperature, 1.0f - 0.1f * g.tint, 1.0f - 0.1f * g.temperature),
            glm::vec3(0.0f));
        m = glm::mat3(scale.x, 0, 0, 0, scale.y, 0, 0, 0, scale.z) * m;
    }
    if (g.hue != 0.0f) {
        // Rotation about the grey axis.
        const glm::vec3 k(0.57735027f);
        const float c = std::cos(g.hue), s = std::sin(g.hue);
        const glm::mat3 cross_k(0.0f, k.z, -k.y, -k.z, 0.0f, k.x, k.y, -k.x, 0.0f);
        // Rodrigues' rotation formula with the angle in radians; GLM takes the matrix column by
        // column. Greys stay put, and a third of a turn carries pure red to pure green.
        m = (glm::mat3(c) + cross_k * s + glm::outerProduct(k, k) * (1.0f - c)) * m;
    }
    return m;
}

// Builds a variant on first use. A failed build is stored as an empty program, so it is warned
// about once and not compiled again every frame; callers then get null.
const gl::Program* composite_program(PostPrograms& p, std::uint32_t features) {
    auto it = p.composite.find(features);
    if (it == p.composite.end()) {
        auto built = fullscreen("composite", shaders::kCompositeFragment, composite_defines(features));
        if (!built.ok())
            render_warning(built.error());
        it = p.composite.emplace(features, built.ok() ? std::move(built).value() : gl::Program{}).first;
        if (it->second) {
            // Replaces the current program, so the caller selects its own afterwards. The units
            // match the textures bound in run_composite.
            glUseProgram(it->second.get());
            glUniform1i(loc(it->second, "u_hdr"), 0);
            glUniform1i(loc(it->second, "u_bloom"), 1);
            glUniform1i(loc(it->second, "u_ambient"), 2);
            glUniform1i(loc(it->second, "u_ao"), 3);
        }
    }
    return it->second ? &it->second : nullptr;
}

// The composite's variant for a camera: which grading steps are not neutral, and the output.
std::uint32_t composite_features(const Camera& camera, bool bloom, bool occlusion, bool encode_srgb) {
    std::uint32_t f = occlusion ? kCompOcclusion : 0u;
    if (bloom)
        f |= kCompBloom;
    if (encode_srgb)
        f |= kCompEncode;
    if (camera.tonemapping == Tonemapping::Neutral)
        f |= kCompNeutral;
    const ColorGrading& g = camera.color_grading;
    const auto sections = grading_sections(g);
    // With neutral sections the weights only matter if they fail to add up to one, which they
    // do when the mid-tone range is narrower than the blend around its ends.
    const bool weights_sum_to_one =
        g.global.midtones_range_start + 0.1f <= g.global.midtones_range_end - 0.1f;
    bool all_neutral = weights_sum_to_one;
    for (int i = 0; i < 3; ++i) {
        const ColorGradingSection& section = *sections[i];
        all_neutral = all_neutral && neutral_section(section);
        // A section's neutral steps are compiled out: the three sections are graded at every
        // pixel, however little of it each holds.
        const bool steps[] = {section.saturation != 1.0f, section.contrast != 1.0f,
                              section.gain != 1.0f || section.lift != 0.0f, section.gamma != 1.0f};
        // Mid-tones with a gain of 1.2 are i = 1, k = 2, which sets bit 4 + 4 + 2 = 10.
        for (std::uint32_t k = 0; k < 4; ++k)
            if (steps[k])
                f |= 1u << (kCompSectionFirst + 4 * i + k);
    }
    if (!all_neutral)
        f |= kCompSections;
    return f;
}

} // namespace

// Combines the HDR scene with bloom, occlusion and colour grading into `out`. Missing inputs are
// left out by choosing a variant without them, not by binding substitutes. If that variant failed
// to build, `out` keeps its contents.
void run_composite(PostPrograms& p, GLuint hdr, glm::uvec2 hdr_size, GLuint bloom_texture, float bloom_mix,
                   const OcclusionImages& occlusion, const Camera& camera, const PassOutput& out) {
    const bool bloom = bloom_texture != 0 && bloom_mix > 0.0f;
    // Both images are needed; with only one, occlusion is skipped.
    const bool occluded = occlusion.ambient != 0 && occlusion.occlusion != 0;
    const gl::Program* prog =
        composite_program(p, composite_features(camera, bloom, occluded, out.encode_srgb));
    if (!prog)
        return;
    bind_output(out);
    glUseProgram(prog->get());
    const ColorGrading& g = camera.color_grading;
    glUniform1f(loc(*prog, "u_bloom_mix"), bloom_mix);
    glUniformMatrix3fv(loc(*prog, "u_color_matrix"), 1, GL_FALSE, glm::value_ptr(color_matrix(g.global)));
    glUniform4f(loc(*prog, "u_global2"), g.global.post_saturation, g.global.midtones_range_start,
                g.global.midtones_range_end, 0.0f);
    const auto sections = grading_sections(g);
    float s[12], lift[3];
    for (int i = 0; i < 3; ++i) {
        // Packed as saturation, contrast, gamma, gain, which isn't the order of the feature bits;
        // lift travels separately.
        s[i * 4 + 0] = sections[i]->saturation;
        s[i * 4 + 1] = sections[i]->contrast;
        s[i * 4 + 2] = sections[i]->gamma;
        s[i * 4 + 3] = sections[i]->gain;
        lift[i] = sections[i]->lift;
    }
    glUniform4fv(loc(*prog, "u_sections"), 3, s);
    glUniform1fv(loc(*prog, "u_section_lift"), 3, lift);
    bind_texture(0, hdr);
    bind_texture(1, bloom_texture);
    if (occluded) {
        glUniform1f(loc(*prog, "u_ambient_scale"), occlusion.ambient_scale);
        bind_texture(2, occlusion.ambient);
        bind_texture(3, occlusion.occlusion);
    }
    // Same size as the output: the HDR image and the ambient share are read one texel a pixel.
    const bool same_size = hdr_size == out.size;
    if (same_size) {
        // A sampler object overrides the texture's own filtering. Bloom and occlusion on units 1
        // and 3 may be smaller than the output and keep theirs.
        glBindSampler(0, p.nearest.get());
        glBindSampler(2, p.nearest.get());
    }
    draw_fullscreen(p);
    if (same_size) {
        // Sampler bindings outlast the draw and would force nearest filtering on later textures in
        // these units.
        glBindSampler(0, 0);
        glBindSampler(2, 0);
    }
    glActiveTexture(GL_TEXTURE0);
}

// Doesn't consult out.encode_srgb. Framebuffer encoding is switched back on at the end whatever it
// was before, so callers have to expect it on.
void run_fxaa(const PostPrograms& p, GLuint source, glm::uvec2 source_size, const PassOutput& out) {
    bind_output(out);
    glUseProgram(p.fxaa.get());
    glUniform2f(loc(p.fxaa, "u_texel"), 1.0f / static_cast<float>(source_size.x),
                1.0f / static_cast<float>(source_size.y));
    bind_texture(0, source);
    // The source is encoded already: no second encoding on the way out.
    glDisable(GL_FRAMEBUFFER_SRGB);
    draw_fullscreen(p);
    glEnable(GL_FRAMEBUFFER_SRGB);
}

void run_blit(const PostPrograms& p, GLuint source, const PassOutput& out) {
    bind_output(out);
    // Program 1 encodes to sRGB in the shader; program 0 writes the colour as sampled and leaves
    // encoding to the framebuffer state.
    glUseProgram(p.blit[out.encode_srgb ? 1 : 0].get());
    bind_texture(0, source);
    draw_fullscreen(p);
}

// Unlike run_blit, for a source that already holds encoded colour: it uses the plain program
// whatever out.encode_srgb says, and also leaves framebuffer encoding on.
void run_encoded_scale(const PostPrograms& p, GLuint source, const PassOutput& out) {
    bind_output(out);
    glUseProgram(p.blit[0].get());
    bind_texture(0, source);
    // The bytes go out as they are: no second encoding.
    glDisable(GL_FRAMEBUFFER_SRGB);
    draw_fullscreen(p);
    glEnable(GL_FRAMEBUFFER_SRGB);
}

} // namespace eng
