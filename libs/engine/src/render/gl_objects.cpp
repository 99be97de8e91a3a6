/*
 * Creates and deletes GL objects behind the move-only Name wrappers, and builds programs, render
 * textures and framebuffer checks on top of them. A make function asks GL for a name and hands it
 * straight to a wrapper, whose destructor calls the matching delete function. Program building
 * passes both sources through compile, with shader objects held by a local guard, so an early
 * error return releases what was created. These calls act on the current GL context and change its
 * bindings.
 */
#include "gl_objects.hpp"

#include <vector>

namespace eng::gl {

// GL's own call takes a count and a pointer; this shape, shared by the delete functions here, is
// what Name accepts as its template argument.
void delete_buffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
void delete_texture(GLuint id) {
    glDeleteTextures(1, &id);
}
void delete_framebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
void delete_renderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}
void delete_vertex_array(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
void delete_sampler(GLuint id) {
    glDeleteSamplers(1, &id);
}
void delete_program(GLuint id) {
    glDeleteProgram(id);
}

Buffer make_buffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}
Texture make_texture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return Texture(id);
}
Framebuffer make_framebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return Framebuffer(id);
}
Renderbuffer make_renderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return Renderbuffer(id);
}
VertexArray make_vertex_array() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}

// A sampler object bound to a texture unit overrides the filter and wrap settings stored in the
// texture itself.
Sampler make_nearest_sampler() {
    GLuint id = 0;
    glGenSamplers(1, &id);
    glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(id, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(id, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return Sampler(id);
}

namespace {

// Deletes the shader on scope exit. GL only marks a shader that is still attached, and frees it
// once the program goes too.
struct Shader {
    GLuint id = 0;
    ~Shader() {
        if (id)
            glDeleteShader(id);
    }
};

// The id goes into the caller's holder before compiling, so the holder frees the shader on failure
// as well.
ew::Result<GLuint, std::string> compile(GLenum stage, const std::string& name, const std::string& source,
                                        Shader& holder) {
    const std::string full = "#version 330 core\n" + source;
    holder.id = glCreateShader(stage);
    const char* text = full.c_str();
    glShaderSource(holder.id, 1, &text, nullptr);
    glCompileShader(holder.id);
    GLint ok = 0;
    glGetShaderiv(holder.id, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(holder.id, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(holder.id, len, nullptr, log.data());
        return ew::err(name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                       " shader: " + log.data());
    }
    return holder.id;
}

} // namespace

ew::Result<Program, std::string> build_program(const std::string& name, const std::string& vertex,
                                               const std::string& fragment) {
    Shader vs, fs;
    EW_TRY(compile(GL_VERTEX_SHADER, name, vertex, vs));
    EW_TRY(compile(GL_FRAGMENT_SHADER, name, fragment, fs));
    Program program(glCreateProgram());
    glAttachShader(program.get(), vs.id);
    glAttachShader(program.get(), fs.id);
    // Output bindings take effect at link time, so this must come before glLinkProgram.
    glBindFragDataLocation(program.get(), 0, "out_color");
    glLinkProgram(program.get());
    GLint ok = 0;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program.get(), GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
        glGetProgramInfoLog(program.get(), len, nullptr, log.data());
        return ew::err(name + " link: " + log.data());
    }
    return program;
}

// Allocates storage without contents and leaves the new texture bound to GL_TEXTURE_2D. It has one
// level, so the minifying filter must be one that needs no mipmaps.
Texture make_render_texture(GLenum internal_format, GLenum format, GLenum type, int width, int height) {
    Texture t = make_texture();
    glBindTexture(GL_TEXTURE_2D, t.get());
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal_format), width, height, 0, format, type,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Checks whatever is bound to GL_FRAMEBUFFER, so the caller binds first. The status is printed in
// decimal: GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, 0x8CD6, reads as 36054.
ew::Result<ew::Unit, std::string> check_framebuffer(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        return ew::err(std::string(what) + " framebuffer is incomplete (status " + std::to_string(status) +
                       ")");
    return ew::Unit{};
}

} // namespace eng::gl
