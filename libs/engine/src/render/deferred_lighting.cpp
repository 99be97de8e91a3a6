#include "deferred_lighting.hpp"

#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "program_cache.hpp"
#include "render_log.hpp"
#include "shaders/flat_values.hpp"
#include "shaders/shader_sources.hpp"

namespace eng {

namespace {

// Where the lighting pass reads the G-buffer; the main pass's material units are free then.
enum GbufferUnit : GLint { kGbufferDepthUnit = 0, kGbufferWordsUnit = 1 };

void bind_sampler_names(GLuint program) {
    const std::pair<const char*, GLint> samplers[] = {
        {"u_depth", kGbufferDepthUnit},     {"u_gbuffer", kGbufferWordsUnit}, {"u_shadow_map", kUnitShadow},
        {"u_light_tiles", kUnitLightTiles}, {"u_light_data", kUnitLightData},
    };
    glUseProgram(program);
    for (const auto& [name, unit] : samplers)
        if (const GLint loc = glGetUniformLocation(program, name); loc >= 0)
            glUniform1i(loc, unit);
    if (const GLuint index = glGetUniformBlockIndex(program, "Frame"); index != GL_INVALID_INDEX)
        glUniformBlockBinding(program, index, kBlockFrame);
    glUseProgram(0);
}

// What the lighting reads of the frame, the same at every pixel.
constexpr shaders::FlatValue kFrameValues[] = {
    {"mat4", "u_view"},
    {"vec4", "u_camera_pos"},
    {"vec4", "u_sun_dir"},
    {"vec4", "u_sun_color"},
    {"vec4", "u_ambient"},
    {"vec4", "u_fog_color"},
    {"vec4", "u_fog_sun_color"},
    {"vec4", "u_fog_params"},
    {"mat4", "u_cascade_matrices", "CASCADE_COUNT"},
    {"vec4", "u_cascade_far"},
    {"vec4", "u_cascade_texel"},
    {"vec4", "u_shadow_params"},
    {"ivec4", "u_counts"},
    {"mat4", "u_world_from_clip"},
};

ew::Result<gl::Program, std::string> build_lighting(const std::string& defines, const std::string& body) {
    const std::string uniforms = defines + shaders::kFrameBlock + "uniform mat4 u_world_from_clip;\n";
    // Flat inputs first; should the driver have too few of them for the cascades asked, the
    // fragments read the frame's block as every other program does.
    auto flat =
        gl::build_program("deferred lighting", shaders::fullscreen_vertex_handing_on(uniforms, kFrameValues),
                          defines + shaders::flat_value_inputs(kFrameValues) + body);
    if (flat.ok())
        return flat;
    render_warning("deferred lighting: reading the frame's block at every pixel, flat inputs failed: " +
                   flat.error());
    return gl::build_program("deferred lighting", shaders::kFullscreenVertex, uniforms + body);
}

} // namespace

bool lit_from_gbuffer(const RenderMaterial& material, const GpuMesh& mesh) {
    return !material.unlit && mesh.topology == MeshTopology::Triangles &&
           (material.alpha_mode == AlphaMode::Opaque || material.alpha_mode == AlphaMode::Mask);
}

std::uint32_t gbuffer_emission_feature(const RenderMaterial& material, std::uint32_t extension) {
    // An extension's shader may add a glow of its own to the input (light playing on water).
    const Color& e = material.emissive;
    return extension != 0 || material.emissive_texture || e.r > 0.0f || e.g > 0.0f || e.b > 0.0f ? kFeatEmits
                                                                                                 : 0u;
}

std::uint32_t whole_fog_exponent(float exponent) {
    return exponent >= 1.0f && exponent <= 64.0f && std::floor(exponent) == exponent
               ? static_cast<std::uint32_t>(exponent)
               : 0u;
}

std::string whole_power_function(std::uint32_t n) {
    // The product of x, x², x⁴... that n's bits pick.
    std::string body = "float fog_sun_power(float x) {\n    float s = x;\n";
    bool started = false;
    for (std::uint32_t bit = 0; (n >> bit) != 0; ++bit) {
        if (bit != 0)
            body += "    s *= s;\n";
        if ((n >> bit & 1u) != 0) {
            body += started ? "    r *= s;\n" : "    float r = s;\n";
            started = true;
        }
    }
    return body + "    return r;\n}\n";
}

const gl::Program* lighting_program(DeferredPrograms& programs, std::uint32_t frame_features,
                                    std::uint32_t exponent) {
    const auto key = std::make_pair(frame_features, exponent);
    auto it = programs.by_features.find(key);
    if (it == programs.by_features.end()) {
        // Software GL raises to a power with a logarithm and an exponential, several times the
        // cost of the few products a whole exponent takes, at every pixel.
        const std::string power =
            exponent != 0 ? "#define FOG_SUN_POWER\n" + whole_power_function(exponent) : std::string();
        const std::string body = shaders::kColorFunctions + std::string(shaders::kSurfaceVaryings) + power +
                                 shaders::kSurfaceTerms + shaders::kStandardFragmentPrelude +
                                 shaders::kDeferredLightingMain;
        auto built = build_lighting(
            feature_defines(frame_features) + "#define DEFERRED_LIGHTING\n#define SURFACE_VARYING\n", body);
        if (!built.ok())
            render_warning(built.error());
        it = programs.by_features.emplace(key, built.ok() ? std::move(built).value() : gl::Program{}).first;
        if (it->second)
            bind_sampler_names(it->second.get());
    }
    return it->second ? &it->second : nullptr;
}

void light_gbuffer(const gl::Program& program, const ViewTargets& t, const glm::mat4& world_from_clip,
                   bool ambient_output, GLuint empty_vao, GLuint nearest_sampler) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.lit.get());
    const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0,
                               ambient_output ? GLenum{GL_COLOR_ATTACHMENT1} : GLenum{GL_NONE}};
    glDrawBuffers(2, buffers);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glUseProgram(program.get());
    glUniformMatrix4fv(glGetUniformLocation(program.get(), "u_world_from_clip"), 1, GL_FALSE,
                       glm::value_ptr(world_from_clip));
    const std::pair<GLint, GLuint> inputs[] = {{kGbufferDepthUnit, t.depth.get()},
                                               {kGbufferWordsUnit, t.gbuffer_words.get()}};
    // Read texel for texel: through the nearest-texel sampler, which software GL runs faster
    // than texelFetch.
    for (const auto& [unit, texture] : inputs) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindSampler(static_cast<GLuint>(unit), nearest_sampler);
    }
    glBindVertexArray(empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    for (const auto& [unit, texture] : inputs)
        glBindSampler(static_cast<GLuint>(unit), 0);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace eng
