/*
 * Draws a UiDrawList with OpenGL 3.3 as instanced quads, one draw call per non-empty batch. create
 * compiles the shared vertex shader and a program covering every quad kind; narrower programs are
 * built on demand by draw and cached in Gl, as are glyph atlas textures. draw uploads all
 * instances to one buffer, then binds textures, attributes and program for each batch. Everything
 * here needs a current GL context, except destruction and release_image, which check for one.
 */
#include "eng/ui/ui_renderer.hpp"

#include "ui_shader.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <unordered_map>
#include <vector>

namespace eng::ui {

namespace {

// On success the caller owns the shader; on failure it is deleted here and the driver's log
// becomes the error.
ew::Result<GLuint, std::string> compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        glDeleteShader(s);
        return ew::err(std::string("UI shader does not compile: ") + log);
    }
    return s;
}

// A program for one set of quad kinds: the shader compiled with only their branches.
struct KindProgram {
    // Zero marks a set that failed to build, which program_for checks.
    GLuint program = 0;
    GLint viewport_uniform = -1;
};

// The #version line has to come before any other directive, so the source is assembled here with
// KINDS right after it. For kinds = 5 the shader sees "#define KINDS 5".
ew::Result<KindProgram, std::string> build_kind_program(GLuint vertex, std::uint32_t kinds) {
    const std::string fragment_source =
        "#version 330 core\n#define KINDS " + std::to_string(kinds) + "\n" + shader::kFragment;
    auto fs = compile(GL_FRAGMENT_SHADER, fragment_source.c_str());
    if (!fs) {
        return ew::err(fs.error());
    }
    KindProgram k;
    k.program = glCreateProgram();
    glAttachShader(k.program, vertex);
    glAttachShader(k.program, *fs);
    glLinkProgram(k.program);
    // The vertex shader is detached but kept, since later programs link against it too. The
    // fragment shader belongs to this program alone; its deletion takes effect when the program
    // goes.
    glDetachShader(k.program, vertex);
    glDeleteShader(*fs);
    GLint linked = 0;
    glGetProgramiv(k.program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = {};
        glGetProgramInfoLog(k.program, sizeof(log), nullptr, log);
        glDeleteProgram(k.program);
        return ew::err(std::string("UI shader does not link: ") + log);
    }
    // The sampler units are stored in the program and need setting once. They must match draw,
    // which binds images to unit 0 and atlases to unit 1.
    glUseProgram(k.program);
    glUniform1i(glGetUniformLocation(k.program, "u_image"), 0);
    glUniform1i(glGetUniformLocation(k.program, "u_atlas"), 1);
    k.viewport_uniform = glGetUniformLocation(k.program, "u_viewport");
    glUseProgram(0);
    return k;
}

} // namespace

struct UiRenderer::Gl {
    GLuint vertex_shader = 0;
    // By set of quad kinds (see shader_kinds); built when a batch first asks for the set.
    std::unordered_map<std::uint32_t, KindProgram> programs;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizeiptr vbo_capacity = 0;
    GLuint white = 0;
    struct AtlasTexture {
        GLuint texture = 0;
        // Starts at a value no atlas is expected to have reached, so that the first comparison
        // leads to an upload.
        std::uint32_t version = 0xFFFFFFFFu;
        int height = 0;
    };
    std::unordered_map<std::uint32_t, AtlasTexture> atlases;

    ~Gl() {
        // At exit the window (and its context) may already be gone; the driver frees
        // everything with the context then.
        if (!SDL_GL_GetCurrentContext()) {
            return;
        }
        for (auto& [id, a] : atlases) {
            glDeleteTextures(1, &a.texture);
        }
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        for (auto& [kinds, k] : programs) {
            glDeleteProgram(k.program);
        }
        glDeleteShader(vertex_shader);
    }

    // The program for a batch's kinds. Should a smaller set fail to build, the one for every
    // kind (built with the renderer) draws it instead.
    const KindProgram& program_for(std::uint32_t kinds) {
        auto it = programs.find(kinds);
        if (it == programs.end()) {
            auto built = build_kind_program(vertex_shader, kinds);
            // A failed set is stored with program 0, so it is not compiled again on each draw.
            // References into an unordered_map survive later insertions, so returning one is fine.
            it = programs.emplace(kinds, built ? *built : KindProgram{}).first;
        }
        return it->second.program != 0 ? it->second : programs.at(kAllQuadKinds);
    }

    // Binds to whichever texture unit is active, so draw selects unit 1 before calling it.
    GLuint atlas_texture(const text::FontLibrary& fonts, std::uint32_t id) {
        const text::GlyphAtlas& src = fonts.atlas(id);
        AtlasTexture& a = atlases[id];
        if (a.texture == 0) {
            glGenTextures(1, &a.texture);
            glBindTexture(GL_TEXTURE_2D, a.texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        // Any version change uploads the whole atlas again, which also covers a change of size.
        if (a.version != src.version) {
            glBindTexture(GL_TEXTURE_2D, a.texture);
            // Atlas rows are tightly packed single bytes. With the default alignment of 4, a row 5
            // wide would be read as 8 bytes and the glyphs would shear.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, src.width, src.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         src.pixels.data());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            a.version = src.version;
            a.height = src.height;
        }
        return a.texture;
    }
};

// Either returns a renderer that is ready to draw or an error text.
ew::Result<std::unique_ptr<UiRenderer>, std::string> UiRenderer::create() {
    if (epoxy_gl_version() < 33) {
        return ew::err(std::string("the UI needs OpenGL 3.3"));
    }
    auto vs = compile(GL_VERTEX_SHADER, shader::kVertex);
    if (!vs) {
        return ew::err(vs.error());
    }
    std::unique_ptr<UiRenderer> r(new UiRenderer());
    r->gl_ = std::make_unique<Gl>();
    Gl& g = *r->gl_;
    // Handed to Gl at once, so its destructor frees the shader if a later step fails.
    g.vertex_shader = *vs;
    // Every kind at once: a broken shader is reported here rather than as a missing panel.
    auto all = build_kind_program(g.vertex_shader, kAllQuadKinds);
    if (!all) {
        return ew::err(all.error());
    }
    g.programs.emplace(kAllQuadKinds, *all);

    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // An instance is read as 13 vec4 attributes at byte offsets 0 to 192. The divisor of 1
    // advances them per quad instead of per vertex. This count must match the loop in draw and the
    // layout of UiInstance.
    for (GLuint i = 0; i < 13; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    // A single white pixel stands in wherever a batch has no image or atlas, so the samplers
    // always have a texture.
    g.white = r->upload_image(1, 1, white);
    return r;
}

// Defined here because destroying gl_ needs the complete Gl type, which this file provides.
UiRenderer::~UiRenderer() = default;

// Takes tightly packed RGBA rows and returns 0 for an empty size or null pixels. The caller keeps
// the texture and gives it back through release_image.
std::uint32_t UiRenderer::upload_image(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        return 0;
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return t;
}

// Ignores 0, and the shared white texture, which other batches still rely on.
void UiRenderer::release_image(std::uint32_t texture) {
    if (texture != 0 && texture != gl_->white && SDL_GL_GetCurrentContext()) {
        GLuint t = texture;
        glDeleteTextures(1, &t);
    }
}

// Leaves depth test, culling, scissor and sRGB writes disabled and the viewport changed; a caller
// that needs them otherwise must set them again.
void UiRenderer::draw(const UiDrawList& list, const text::FontLibrary& fonts, glm::ivec2 target) {
    draw_calls_ = 0;
    if (list.instances.empty() || target.x <= 0 || target.y <= 0) {
        return;
    }
    Gl& g = *gl_;
    glViewport(0, 0, target.x, target.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // UI colours are already sRGB-encoded: write them as they are.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_BLEND);
    // Expects colours already multiplied by alpha. Half-transparent red (0.5, 0, 0, 0.5) over
    // white gives (1, 0.5, 0.5).
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const auto bytes = static_cast<GLsizeiptr>(list.instances.size() * sizeof(UiInstance));
    if (bytes > g.vbo_capacity) {
        // Growing by half again leaves room for a slightly larger next frame: 1000 bytes reserve
        // 1500.
        g.vbo_capacity = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, g.vbo_capacity, nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the previous frame.
        glBufferData(GL_ARRAY_BUFFER, g.vbo_capacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.instances.data());

    // A rendered image is an sRGB texture holding encoded bytes; read undecoded, it shows as
    // drawn, like every other UI colour. The setting is put back after the UI is drawn.
    const bool skip_decode = !rendered_.empty() && epoxy_has_gl_extension("GL_EXT_texture_sRGB_decode");
    auto set_decode = [&](GLint mode) {
        glActiveTexture(GL_TEXTURE0);
        for (std::uint32_t t : rendered_) {
            glBindTexture(GL_TEXTURE_2D, t);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SRGB_DECODE_EXT, mode);
        }
    };
    if (skip_decode) {
        set_decode(GL_SKIP_DECODE_EXT);
    }
    GLuint bound = 0;
    for (const UiBatch& b : list.batches) {
        if (b.count == 0) {
            continue;
        }
        glActiveTexture(GL_TEXTURE0);
        // 0 and kAnyTexture both mean that the batch samples no particular image.
        glBindTexture(GL_TEXTURE_2D, b.texture != 0 && b.texture != kAnyTexture ? b.texture : g.white);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, b.atlas != kNoAtlas && b.atlas < fonts.atlas_count()
                                         ? g.atlas_texture(fonts, b.atlas)
                                         : g.white);
        // GL 3.3 has no base instance: point the attributes at the batch's first instance.
        const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(UiInstance);
        // Attribute 2 of a batch with first = 3 starts at 3 * sizeof(UiInstance) + 32.
        for (GLuint i = 0; i < 13; ++i) {
            glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(UiInstance),
                                  reinterpret_cast<const void*>(base + i * 16));
        }
        const KindProgram& k = g.program_for(shader_kinds(batch_kinds(list, b)));
        // Batches that share a program in a row skip the switch. The viewport belongs to the
        // program, so it is set after each switch.
        if (k.program != bound) {
            glUseProgram(k.program);
            glUniform2f(k.viewport_uniform, static_cast<float>(target.x), static_cast<float>(target.y));
            bound = k.program;
        }
        // Six vertices make the two triangles of a quad. All attributes are per instance, so the
        // vertex shader has to tell the corners apart by vertex index.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(b.count));
        ++draw_calls_;
    }
    if (skip_decode) {
        set_decode(GL_DECODE_EXT);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}

} // namespace eng::ui
