#pragma once
// Owning wrappers of GL object names; each deletes its object when destroyed.

#include <string>
#include <utility>

#include <epoxy/gl.h>

#include "ew/core/result.hpp"

namespace eng::gl {

template <void (*Delete)(GLuint)>
class Name {
public:
    Name() = default;
    explicit Name(GLuint id) : id_(id) {}
    ~Name() { reset(); }
    Name(Name&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Name& operator=(Name&& o) noexcept {
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;
    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_ != 0)
            Delete(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

void delete_buffer(GLuint id);
void delete_texture(GLuint id);
void delete_framebuffer(GLuint id);
void delete_renderbuffer(GLuint id);
void delete_vertex_array(GLuint id);
void delete_program(GLuint id);
void delete_sampler(GLuint id);

using Buffer = Name<delete_buffer>;
using Texture = Name<delete_texture>;
using Framebuffer = Name<delete_framebuffer>;
using Renderbuffer = Name<delete_renderbuffer>;
using VertexArray = Name<delete_vertex_array>;
using Program = Name<delete_program>;
using Sampler = Name<delete_sampler>;

Buffer make_buffer();
Texture make_texture();
Framebuffer make_framebuffer();
Renderbuffer make_renderbuffer();
VertexArray make_vertex_array();
// A sampler object that filters to the nearest texel and clamps at the edges.
Sampler make_nearest_sampler();

// Compiles and links a vertex and fragment source (each without a version line) into a
// program; the error names the stage and carries the driver's log.
ew::Result<Program, std::string> build_program(const std::string& name, const std::string& vertex,
                                               const std::string& fragment);

// A colour texture of the given internal format with linear filtering and clamped edges.
Texture make_render_texture(GLenum internal_format, GLenum format, GLenum type, int width, int height);

// Fails with a message naming the incomplete framebuffer.
ew::Result<ew::Unit, std::string> check_framebuffer(const char* what);

} // namespace eng::gl
