// Full-screen passes read their uniforms through flat inputs the vertex stage fills: which
// declarations move, that a pass draws the same either way, and that the renderer's busiest
// passes do get their values that way on this driver.

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "deferred_lighting.hpp"
#include "gl_fixture.hpp"
#include "gl_objects.hpp"
#include "post_effects.hpp"
#include "program_cache.hpp"
#include "shaders/flat_values.hpp"
#include "shaders/shader_sources.hpp"

using namespace eng;

TEST(HandOnUniforms, MovesSingleDeclarationsOutsideConditionals) {
    struct Case {
        const char* line;
        bool moves;
        const char* type = "";
        const char* name = "";
        const char* count = "";
    };
    // An empty count means the value is not an array. The type and name are left empty where
    // nothing moves, as they are not compared then.
    const Case cases[] = {
        {"uniform float u_mix;", true, "float", "u_mix"},
        {"  uniform vec4 u_rows[3];  // three rows", true, "vec4", "u_rows", "3"},
        {"uniform mat4 u_cascades[CASCADE_COUNT];", true, "mat4", "u_cascades", "CASCADE_COUNT"},
        {"uniform ivec4 u_counts;", true, "ivec4", "u_counts"},
        {"uniform sampler2D u_source;", false},
        {"uniform usampler2D u_words;", false},
        {"uniform bool u_flag;", false},           // not a type a stage may output
        {"uniform float u_a, u_b;", false},        // two at once
        {"uniform vec3 u_bad[];", false},          // no length
        {"uniform vec3 u_odd[3x];", false},        // neither a number nor a name
        {"// uniform float u_commented;", false},  // a comment
        {"float u_local = 1.0;", false},           // not a uniform
        {"layout(std140) uniform Frame {", false}, // a block
    };
    for (const Case& c : cases) {
        // The line under test sits between a define and main, so the checks can tell whether the
        // text around it survives.
        const std::string source = std::string("#define A 1\n") + c.line + "\nvoid main() {}\n";
        const shaders::HandedOn h = shaders::hand_on_uniforms(source);
        ASSERT_EQ(h.values.size(), c.moves ? 1u : 0u) << c.line;
        if (!c.moves) {
            // With nothing to move, the source must come back unchanged, character for character.
            EXPECT_EQ(h.fragment, source) << c.line;
            EXPECT_TRUE(h.uniforms.empty()) << c.line;
            continue;
        }
        EXPECT_EQ(h.values[0].type, c.type) << c.line;
        EXPECT_EQ(h.values[0].name, c.name) << c.line;
        EXPECT_EQ(h.values[0].count, c.count) << c.line;
        // The declaration was the only place the word stood, so its absence shows that the line
        // was replaced and not merely added to.
        EXPECT_EQ(h.fragment.find("uniform"), std::string::npos) << h.fragment;
        EXPECT_NE(h.fragment.find(std::string("flat in ") + c.type + " flat_" + c.name), std::string::npos)
            << h.fragment;
        // The define lets the shader body keep its old names: a use of u_mix becomes flat_u_mix
        // when the shader is preprocessed, with no rewriting of the code itself.
        EXPECT_NE(h.fragment.find(std::string("#define ") + c.name + " flat_" + c.name), std::string::npos);
        EXPECT_EQ(h.fragment.find("#define A 1\n"), 0u) << "what comes before stays first";
        EXPECT_NE(h.uniforms.find(std::string(c.name)), std::string::npos);
    }
}

TEST(HandOnUniforms, LeavesDeclarationsInConditionalBlocks) {
    // u_kernel is a constant in one branch and a uniform in the other, so which one exists is
    // settled only by the preprocessor. Such lines stay put, while u_after shows that moving
    // resumes once the blocks are closed.
    const std::string source = "uniform float u_top;\n"
                               "#ifdef KERNEL\n"
                               "const vec3 u_kernel[2] = vec3[2](vec3(0.0), vec3(1.0));\n"
                               "#else\n"
                               "uniform vec3 u_kernel[32];\n"
                               "#endif\n"
                               "#if defined(X) && X > 1\n"
                               "uniform float u_inner;\n"
                               "#endif\n"
                               "uniform vec2 u_after;\n";
    const shaders::HandedOn h = shaders::hand_on_uniforms(source);
    ASSERT_EQ(h.values.size(), 2u);
    EXPECT_EQ(h.values[0].name, "u_top");
    EXPECT_EQ(h.values[1].name, "u_after");
    EXPECT_NE(h.fragment.find("uniform vec3 u_kernel[32];"), std::string::npos);
    EXPECT_NE(h.fragment.find("uniform float u_inner;"), std::string::npos);
}

namespace {

// Covers a scalar, a vector array, a matrix, an integer and a scalar array. u_rows is also indexed
// by another uniform, so the array has to work with an index not known when the shader is
// compiled.
constexpr const char* kProbeFragment = R"GLSL(
in vec2 v_uv;
out vec4 out_color;
uniform float u_scale;
uniform vec4 u_rows[3];
uniform mat3 u_turn;   // a matrix
uniform int u_pick;
uniform float u_weights[2];
void main() {
    vec3 c = u_turn * u_rows[u_pick].xyz * u_scale;
    out_color = vec4(c * u_weights[0] + vec3(v_uv, 0.5) * u_weights[1], u_rows[2].w);
}
)GLSL";

// Sets the same values by name whichever stage reads them, since uniforms belong to the linked
// program, and returns RGBA floats starting from the bottom left pixel. The float target matters:
// red comes out negative, which a normalised format would clamp to 0.
std::vector<float> draw_probe(const gl::Program& program) {
    constexpr int kSize = 8;
    gl::Texture target = gl::make_render_texture(GL_RGBA32F, GL_RGBA, GL_FLOAT, kSize, kSize);
    gl::Framebuffer fbo = gl::make_framebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.get(), 0);
    glViewport(0, 0, kSize, kSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // glUniform calls write to the program in use, so this has to come before them.
    glUseProgram(program.get());
    const GLuint p = program.get();
    glUniform1f(glGetUniformLocation(p, "u_scale"), 1.5f);
    const float rows[12] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.1f, 1.3f, 0.25f};
    glUniform4fv(glGetUniformLocation(p, "u_rows"), 3, rows);
    // Given column by column, as GL_FALSE says: x goes to y, y to -x, and z is doubled. Row 1,
    // (0.5, 0.6, 0.7), becomes (-0.6, 0.5, 1.4).
    const float turn[9] = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f};
    glUniformMatrix3fv(glGetUniformLocation(p, "u_turn"), 1, GL_FALSE, turn);
    glUniform1i(glGetUniformLocation(p, "u_pick"), 1);
    const float weights[2] = {0.75f, 0.125f};
    glUniform1fv(glGetUniformLocation(p, "u_weights"), 2, weights);
    // No vertex attributes are set up, yet a core profile still refuses to draw without a vertex
    // array bound.
    const gl::VertexArray vao = gl::make_vertex_array();
    glBindVertexArray(vao.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::vector<float> pixels(std::size_t{kSize} * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_FLOAT, pixels.data());
    // The context is shared with the other tests, so the bindings are cleared. The viewport and
    // the disabled depth test and blending stay as set here.
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

// Whether the program's fragments read the uniform, or only its vertex stage does.
bool fragment_reads(GLuint program, const char* uniform) {
    const GLuint index = glGetProgramResourceIndex(program, GL_UNIFORM, uniform);
    // A uniform that no stage uses may be dropped by the driver and then has no index. Without
    // this check a misspelt or dropped name could pass for one the fragments do not read.
    EXPECT_NE(index, GL_INVALID_INDEX) << uniform;
    const GLenum props[2] = {GL_REFERENCED_BY_VERTEX_SHADER, GL_REFERENCED_BY_FRAGMENT_SHADER};
    GLint values[2] = {0, 0};
    glGetProgramResourceiv(program, GL_UNIFORM, index, 2, props, 2, nullptr, values);
    EXPECT_TRUE(values[0] != 0 || values[1] != 0) << uniform << " is read somewhere";
    // The values come back in the order of props, so the second is the fragment stage.
    return values[1] != 0;
}

} // namespace

TEST_F(GlTest, FullScreenPassDrawsTheSameWithItsUniformsComingInFlat) {
    const shaders::HandedOn h = shaders::hand_on_uniforms(kProbeFragment);
    ASSERT_EQ(h.values.size(), 5u);
    // The vertex source and the fragment must come from the same call, because the flat outputs of
    // one have to match the inputs of the other for the program to link.
    auto flat =
        gl::build_program("probe", shaders::fullscreen_vertex_handing_on(h.uniforms, h.values), h.fragment);
    ASSERT_TRUE(flat.ok()) << flat.error();
    auto plain = gl::build_program("probe", shaders::kFullscreenVertex, kProbeFragment);
    ASSERT_TRUE(plain.ok()) << plain.error();
    // Shows that the two programs really differ in where they read the uniform; otherwise equal
    // pictures would prove nothing.
    EXPECT_FALSE(fragment_reads(flat.value().get(), "u_rows[0]"));
    EXPECT_TRUE(fragment_reads(plain.value().get(), "u_rows[0]"));

    const std::vector<float> a = draw_probe(flat.value());
    const std::vector<float> b = draw_probe(plain.value());
    ASSERT_EQ(a.size(), b.size());
    // The picked row (0.5, 0.6, 0.7) turned and scaled, then weighed with the coordinates.
    EXPECT_FLOAT_EQ(b[0], -0.6f * 1.5f * 0.75f + (1.0f / 16.0f) * 0.125f);
    EXPECT_FLOAT_EQ(b[3], 0.25f);
    // Compared exactly: flat inputs are not interpolated, so each pixel should get the very values
    // that were set.
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "value " << i;
}

TEST_F(GlTest, BusiestPassesTakeTheirValuesFlatOnThisDriver) {
    auto post = build_post_programs();
    ASSERT_TRUE(post.ok()) << post.error();
    EXPECT_FALSE(fragment_reads(post.value().ssao_fixed[1].get(), "u_proj_m"));
    EXPECT_FALSE(fragment_reads(post.value().ssao_blur.get(), "u_texel"));
    EXPECT_FALSE(fragment_reads(post.value().bloom_up.get(), "u_radius"));

    DeferredPrograms lighting;
    // The uniforms asked about below must be in use under these features, or fragment_reads fails
    // on the missing index. The last term puts a 1 in the cascade field.
    const std::uint32_t features = kFrameSun | kFrameShadows | kFrameFog | kFramePointLights |
                                   kFrameAmbientOutput | (1u << kFrameCascadeShift);
    const gl::Program* program = lighting_program(lighting, features, 20);
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(fragment_reads(program->get(), "u_world_from_clip"));
    EXPECT_FALSE(fragment_reads(program->get(), "u_sun_dir"));
    EXPECT_FALSE(fragment_reads(program->get(), "u_cascade_matrices[0]"));
}
