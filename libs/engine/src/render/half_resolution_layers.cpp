#include "half_resolution_layers.hpp"

#include <glm/common.hpp>

#include "eng/render/screen_rect.hpp"

namespace eng {
namespace {

// The layer holds what its surfaces add to the scene (RGB) and the share of the scene still
// showing through them (A, from 1). Blending into it this way gives, once laid over, exactly
// what drawing the same surfaces in the same order onto the scene gives.
void blend_into_layer(AlphaMode mode) {
    if (mode == AlphaMode::Add)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
}

ew::Result<ew::Unit, std::string> prepare_half_layer(ViewTargets& t) {
    const glm::uvec2 size = glm::max(t.size / 2u, glm::uvec2(1));
    if (t.half_layer.framebuffer && t.half_layer.size == size)
        return ew::Unit{};
    // Full floats, as the scene's image: colours above 1 must reach the bloom.
    ensure_color_target(t.half_layer, size, GL_RGBA32F, GL_FLOAT);
    t.half_depth = gl::make_texture();
    glBindTexture(GL_TEXTURE_2D, t.half_depth.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(size.x),
                 static_cast<GLsizei>(size.y), 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, t.half_layer.framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.half_depth.get(), 0);
    return gl::check_framebuffer("half-size layer");
}

// Where the layer's surfaces can be, in the scene's pixels.
PixelRect layer_rect(const RendererState& s, const PreparedFrame& f, glm::uvec2 size) {
    PixelRect r;
    for (const DrawItem& item : f.half_resolution.items) {
        const MeshInstance& inst = f.scene->meshes[item.instance];
        // Skinned vertices follow their joints: the mesh's own box does not hold them.
        if (inst.joints != nullptr)
            return PixelRect{glm::ivec2(0), glm::ivec2(size)};
        r = united(r, projected_pixel_rect(s.meshes.at(item.mesh.value).bounds,
                                           f.block.view_proj * inst.world_from_local, size));
    }
    return r;
}

void scissor(const PixelRect& r) {
    glScissor(r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y);
}

} // namespace

ew::Result<PixelRect, std::string> draw_half_resolution_layers(RendererState& s, const PreparedFrame& f,
                                                               ViewTargets& t, FrameStats& stats) {
    if (f.half_resolution.batches.empty())
        return PixelRect{};
    // All the work stays within where the surfaces can be: laid over, the layer reaches two
    // pixels beyond them (its texels are two pixels wide and filtered), and it is cleared one
    // texel beyond that, so the filter never reads texels of an earlier frame.
    const PixelRect over = widened(layer_rect(s, f, t.size), 2, 2, t.size);
    if (over.empty())
        return PixelRect{};
    GLint ambient_output = GL_NONE;
    glGetIntegerv(GL_DRAW_BUFFER1, &ambient_output);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (auto ready = prepare_half_layer(t); !ready.ok()) {
        // The main pass goes on into the scene all the same.
        glBindFramebuffer(GL_FRAMEBUFFER, t.main.get());
        return ew::err(std::move(ready).error());
    }
    const glm::uvec2 half = t.half_layer.size;
    const auto full_w = static_cast<GLint>(t.size.x), full_h = static_cast<GLint>(t.size.y);
    const PixelRect inside = widened(PixelRect{over.min / 2, (over.max + 1) / 2}, 1, 1, half);
    glEnable(GL_SCISSOR_TEST);
    scissor(inside);
    // The scene's depth, one texel of every 2 x 2: the layer's surfaces stay behind what stands
    // in front of them.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.main.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.half_layer.framebuffer.get());
    glBlitFramebuffer(0, 0, full_w, full_h, 0, 0, static_cast<GLint>(half.x), static_cast<GLint>(half.y),
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, t.half_layer.framebuffer.get());
    glViewport(0, 0, static_cast<GLsizei>(half.x), static_cast<GLsizei>(half.y));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    draw_list(s, f.half_resolution, stats, blend_into_layer);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);

    // Back to the scene, where the main pass goes on.
    glBindFramebuffer(GL_FRAMEBUFFER, t.main.get());
    const GLenum outputs[2] = {GL_COLOR_ATTACHMENT0, static_cast<GLenum>(ambient_output)};
    glDrawBuffers(2, outputs);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return over;
}

void lay_over_half_resolution_layers(RendererState& s, ViewTargets& t, const PixelRect& over,
                                     FrameStats& stats) {
    if (over.empty())
        return;
    // Laid over: scene × share showing through + what the layer adds; the scene's alpha kept.
    GLint ambient_output = GL_NONE;
    glGetIntegerv(GL_DRAW_BUFFER1, &ambient_output);
    glBindFramebuffer(GL_FRAMEBUFFER, t.main.get());
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, static_cast<GLsizei>(t.size.x), static_cast<GLsizei>(t.size.y));
    glEnable(GL_SCISSOR_TEST);
    scissor(over);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_SRC_ALPHA, GL_ZERO, GL_ONE);
    // The alpha it keeps is left unwritten too: software GL then blends three channels, not four.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glUseProgram(s.post.blit[0].get());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.half_layer.texture.get());
    glBindVertexArray(s.post.empty_vao.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    const GLenum outputs[2] = {GL_COLOR_ATTACHMENT0, static_cast<GLenum>(ambient_output)};
    glDrawBuffers(2, outputs);
    ++stats.draw_calls;
}

} // namespace eng
