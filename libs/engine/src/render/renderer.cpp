/*
 * Draws scenes into the window or into render targets, and owns the GPU copies of the meshes,
 * textures and materials that scenes name by id. A frame runs through render: it picks the target
 * and output encoding, has prepare_frame turn the scene into draw lists, draws the shadow maps and
 * the main pass from them, and for an HDR camera runs the post passes that carry the picture to
 * the target. What lasts between frames sits in one RendererState; the PreparedFrame beside it is
 * refilled by each call. The GL context must be current throughout.
 */
#include "eng/render/renderer.hpp"

#include <algorithm>
#include <chrono>
#include <malloc.h>

#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include "half_resolution_layers.hpp"
#include "render_log.hpp"
#include "renderer_state.hpp"
#include "scene_passes.hpp"
#include "shaders/shader_sources.hpp"

namespace eng {

struct Renderer::Impl {
    RendererState s;
    bool time_passes = false;
    PreparedFrame frame; // refilled by every render call
};

namespace {

// Charges the time since the last mark to a pass, after the GPU has finished its work.
class PassClock {
public:
    // The opening glFinish keeps GPU work queued earlier from being charged to the first pass.
    // With timing off neither method touches GL, so CPU and GPU go on working in parallel.
    PassClock(bool on, FrameStats& stats) : on_(on), stats_(stats) {
        if (on_) {
            glFinish();
            last_ = std::chrono::steady_clock::now();
        }
    }
    void mark(RenderPass pass) {
        if (!on_)
            return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        stats_.pass_ms[static_cast<std::size_t>(pass)] +=
            std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
    }

private:
    bool on_;
    FrameStats& stats_;
    std::chrono::steady_clock::time_point last_;
};

glm::uvec2 scaled_size(glm::uvec2 size, float scale) {
    if (!(scale > 0.0f) || scale >= 1.0f)
        return size;
    const glm::vec2 scaled = glm::round(glm::vec2(size) * scale);
    return glm::max(glm::uvec2(scaled), glm::uvec2(1));
}

void write_material_ubo(MaterialRecord& m) {
    if (!m.ubo)
        m.ubo = gl::make_buffer();
    const MaterialBlock block = material_block(m.base);
    glBindBuffer(GL_UNIFORM_BUFFER, m.ubo.get());
    glBufferData(GL_UNIFORM_BUFFER, sizeof(block), &block, GL_DYNAMIC_DRAW);
}

void write_extension_ubo(MaterialRecord& m, const std::vector<std::uint8_t>& data) {
    if (!m.extension_ubo)
        m.extension_ubo = gl::make_buffer();
    glBindBuffer(GL_UNIFORM_BUFFER, m.extension_ubo.get());
    // A block needs some storage even when the extension passes no bytes.
    std::vector<std::uint8_t> padded = data;
    // Rounds up to whole 16-byte units: 20 bytes become 32 and 0 become 16. The added bytes are
    // zero, and the caller's data is left as it is.
    padded.resize(std::max<std::size_t>((data.size() + 15) / 16 * 16, 16), 0);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(padded.size()), padded.data(), GL_DYNAMIC_DRAW);
}

// Asks how the window's back buffer stores colour. create keeps the answer, which decides whether
// GL or the shaders encode to sRGB; if the query fails, the initial GL_LINEAR stands and the
// shaders do it. Framebuffer 0 stays bound.
bool default_framebuffer_is_srgb() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint encoding = GL_LINEAR;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    // Clear the error a driver may raise for the query instead of answering it.
    while (glGetError() != GL_NO_ERROR) {
    }
    return encoding == GL_SRGB;
}

// Software GL bins each frame's triangles into fresh memory and frees it when the frame is
// drawn; by default the C library hands that memory back to the system and the next frame pays
// a page fault for every page again. Keeping it costs a few tens of megabytes at most and takes
// a sixth off the frame time of a busy scene. It applies to the whole process, which is why it
// is done only where the rasteriser is the CPU.
bool software_gl() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

// The first call lets up to 1 GiB of free memory stay at the top of the heap before it is trimmed.
// The second serves requests under 32 MiB from the heap, since blocks taken with mmap go back to
// the system as soon as they are freed.
void keep_freed_memory_for_software_gl() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

// Bound in place of the real maps when a frame has no shadows. Its one texel holds the farthest
// depth: all 32 bits set normalise to 1.0, and under GL_LEQUAL a reference depth from 0 to 1
// passes, so everything is lit. Nearest filtering makes it complete without mipmaps.
gl::Texture make_lit_shadow_map() {
    gl::Texture t = gl::make_texture();
    glBindTexture(GL_TEXTURE_2D_ARRAY, t.get());
    const std::uint32_t far_depth = 0xFFFFFFFFu;
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, 1, 1, 1, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, &far_depth);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return t;
}

} // namespace

std::array<std::uint8_t, 4> PixelImage::at(std::uint32_t x, std::uint32_t y) const {
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. x needs its own
    // check, because an x past the edge would land in the next row; the last test covers an rgba
    // shorter than the stated size.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4u;
    if (x >= width || y >= height || i + 3 >= rgba.size())
        return {0, 0, 0, 0};
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because deleting impl_ needs Impl to be a complete type.
Renderer::~Renderer() = default;

// Builds the shared programs, textures and buffers up front, and gives an error when the context
// is too old or a program does not build. Impl is wrapped in a Renderer last, so a failure halfway
// releases what was made.
ew::Result<std::unique_ptr<Renderer>, std::string> Renderer::create(RenderQuality quality) {
    if (epoxy_gl_version() < 33)
        return ew::err(std::string("OpenGL 3.3 or newer is needed, the context offers ") +
                       std::to_string(epoxy_gl_version() / 10) + "." +
                       std::to_string(epoxy_gl_version() % 10));
    auto impl = std::make_unique<Impl>();
    RendererState& s = impl->s;
    s.quality = quality;
    s.settings = quality_settings(quality);
    const bool software = software_gl();
    // The software rasteriser's anisotropic sampler can spin for minutes on a triangle whose
    // texture coordinates do not vary (every corner on one texel), which generated meshes have
    // plenty of; it also pays for each extra tap on the CPU. There, textures filter without it.
    if (!software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &s.max_anisotropy);
    s.window_is_srgb = default_framebuffer_is_srgb();
    GLint alignment = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    if (alignment > 0)
        s.uniform_offset_alignment = static_cast<std::uint32_t>(alignment);
    if (software) {
        keep_freed_memory_for_software_gl();
        s.binning.limit(BinningThrottle::kCornersPerFence, BinningThrottle::kFencesAhead,
                        BinningThrottle::kFirstCornersPerFence);
    }
    s.fallback_2d = make_fallback_texture(TextureDimension::D2);
    s.fallback_array = make_fallback_texture(TextureDimension::D2Array);
    s.no_shadow = make_lit_shadow_map();
    s.post = EW_TRY(build_post_programs());
    // The index doubles as the flag set: bit 1 is kShadowMask and bit 2 kShadowSkinned, so 0 is
    // plain, 1 masked, 2 skinned and 3 both. draw_depth_only picks a variant by the same bits, so
    // the two must agree.
    for (std::uint32_t v = 0; v < 4; ++v) {
        const std::string skin = shaders::limit_defines() + ((v & kShadowSkinned) ? "#define SKINNED\n" : "");
        const std::string mask = (v & kShadowMask) ? "#define ALPHA_MASK\n" : "";
        gl::Program p = EW_TRY(gl::build_program(
            "shadow", skin + shaders::kFrameBlock + shaders::kSkinning + shaders::kShadowVertex,
            mask + shaders::kShadowFragment));
        glUseProgram(p.get());
        if (const GLint loc = glGetUniformLocation(p.get(), "u_joint_palettes"); loc >= 0)
            glUniform1i(loc, kUnitJointPalettes);
        glUseProgram(0);
        s.shadow_programs.variants[v] = std::move(p);
    }
    s.joint_palettes = gl::make_texture();
    s.frame_ubo = gl::make_buffer();
    glBindBuffer(GL_UNIFORM_BUFFER, s.frame_ubo.get());
    // Reserves the full size without data, because render refills it with glBufferSubData, which
    // cannot grow a buffer.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glEnable(GL_FRAMEBUFFER_SRGB);
    // Point sprites take their size from the vertex stage.
    glEnable(GL_PROGRAM_POINT_SIZE);
    // Standard materials (and every variant) compile up front in their plain form so a broken
    // driver is reported here rather than as an empty frame.
    EW_TRY(s.programs.get(0, 0));
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Replaces all settings with the level's, including those given through set_quality_settings. The
// next render picks them up; a new shadow map size makes ensure_shadow_maps rebuild the maps.
void Renderer::set_quality(RenderQuality quality) {
    impl_->s.quality = quality;
    impl_->s.settings = quality_settings(quality);
}
// Leaves the stored level as it was, so quality() may then name a level whose settings are not in
// use.
void Renderer::set_quality_settings(const QualitySettings& settings) {
    impl_->s.settings = settings;
}
const QualitySettings& Renderer::settings() const {
    return impl_->s.settings;
}
void Renderer::set_pass_timing(bool on) {
    impl_->time_passes = on;
}
RenderQuality Renderer::quality() const {
    return impl_->s.quality;
}

std::size_t Renderer::program_count() const {
    return impl_->s.programs.size();
}

std::size_t Renderer::release_unused_programs() {
    // Software GL may still be drawing the last frame on its own threads: nothing of it is
    // deleted under them.
    glFinish();
    return impl_->s.programs.release_unused();
}

// The id is taken after the upload succeeds, so a failed mesh uses none up. Meshes, textures and
// materials draw from one counter that starts at 1, which leaves 0 free to mean none.
ew::Result<MeshId, std::string> Renderer::add_mesh(const Mesh& mesh) {
    GpuMesh gpu;
    EW_TRY(upload_mesh(gpu, mesh));
    const std::uint32_t id = impl_->s.next_id++;
    impl_->s.meshes.put(id, std::move(gpu));
    return MeshId{id};
}

ew::Result<ew::Unit, std::string> Renderer::update_mesh(MeshId id, const Mesh& mesh) {
    GpuMesh* gpu = impl_->s.meshes.find(id.value);
    if (gpu == nullptr)
        return ew::err(std::string("no mesh ") + std::to_string(id.value));
    return upload_mesh(*gpu, mesh);
}

// Scenes may still name the id afterwards: prepare_frame skips instances whose mesh it cannot
// find.
void Renderer::remove_mesh(MeshId id) {
    impl_->s.meshes.erase(id.value);
}

ew::Result<TextureId, std::string> Renderer::add_texture(const TextureData& image) {
    GpuTexture t = EW_TRY(upload_texture(image, impl_->s.max_anisotropy));
    const std::uint32_t id = impl_->s.next_id++;
    impl_->s.textures.emplace(id, std::move(t));
    return TextureId{id};
}

// Materials may still name the texture; texture_or then gives the fallback.
void Renderer::remove_texture(TextureId id) {
    impl_->s.textures.erase(id.value);
}

TextureId Renderer::create_render_target(glm::uvec2 size) {
    const std::uint32_t id = impl_->s.next_id++;
    impl_->s.textures.emplace(id, make_target_texture(size));
    return TextureId{id};
}

void Renderer::resize_render_target(TextureId id, glm::uvec2 size) {
    auto it = impl_->s.textures.find(id.value);
    // Unknown ids and ordinary textures are ignored. The wanted size is clamped to 1 before the
    // comparison, so asking a 1 by 1 target for 0 by 0 does not rebuild it.
    if (it != impl_->s.textures.end() && it->second.render_target &&
        it->second.size != glm::max(size, glm::uvec2(1)))
        resize_target_texture(it->second, size);
}

glm::uvec2 Renderer::texture_size(TextureId id) const {
    auto it = impl_->s.textures.find(id.value);
    return it == impl_->s.textures.end() ? glm::uvec2(0) : it->second.size;
}

std::uint32_t Renderer::gl_texture(TextureId id) const {
    auto it = impl_->s.textures.find(id.value);
    return it == impl_->s.textures.end() ? 0u : it->second.texture.get();
}

MaterialId Renderer::add_material(const RenderMaterial& material) {
    MaterialRecord m;
    m.base = material;
    write_material_ubo(m);
    const std::uint32_t id = impl_->s.next_id++;
    impl_->s.materials.put(id, std::move(m));
    return MaterialId{id};
}

ew::Result<MaterialId, std::string> Renderer::add_extended_material(const RenderExtendedMaterial& material) {
    RendererState& s = impl_->s;
    MaterialRecord m;
    m.base = material.base;
    m.extension = s.programs.register_extension(material.extension);
    m.extension_textures = material.extension.textures;
    // Compile now so a broken shader is reported to the caller.
    EW_TRY(s.programs.get(material_features(m.base, false), m.extension));
    write_material_ubo(m);
    write_extension_ubo(m, material.extension.uniform_data);
    const std::uint32_t id = s.next_id++;
    s.materials.put(id, std::move(m));
    return MaterialId{id};
}

void Renderer::set_material(MaterialId id, const RenderMaterial& material) {
    MaterialRecord* m = impl_->s.materials.find(id.value);
    if (m == nullptr)
        return;
    m->base = material;
    // The revision is part of a masked caster's shadow key, so raising it makes a kept shadow
    // layer with the old cut-out shape stop matching.
    ++m->revision;
    write_material_ubo(*m);
}

ew::Result<ew::Unit, std::string>
Renderer::set_extension_data(MaterialId id, const std::vector<std::uint8_t>& data,
                             const std::vector<ExtensionTexture>& textures) {
    MaterialRecord* m = impl_->s.materials.find(id.value);
    if (m == nullptr || m->extension == 0)
        return ew::err(std::string("material ") + std::to_string(id.value) + " has no extension");
    // No revision is raised here: the shadow programs read the base material alone, so extension
    // data cannot change a kept layer.
    m->extension_textures = textures;
    write_extension_ubo(*m, data);
    return ew::Unit{};
}

void Renderer::remove_material(MaterialId id) {
    impl_->s.materials.erase(id.value);
}

ew::Result<FrameStats, std::string> Renderer::render(const RenderScene& scene, const CameraView& view,
                                                     glm::uvec2 window_size) {
    RendererState& s = impl_->s;
    const Camera& cam = view.camera;
    GLuint target_fbo = 0;
    glm::uvec2 size = window_size;
    bool to_window = true;
    if (cam.target.texture) {
        auto it = s.textures.find(cam.target.texture->value);
        if (it == s.textures.end() || !it->second.render_target)
            return ew::err(std::string("camera target is not a render target"));
        target_fbo = it->second.framebuffer.get();
        size = it->second.size;
        to_window = false;
    }
    FrameStats stats;
    if (size.x == 0 || size.y == 0)
        return stats; // minimised window: nothing to draw
    // Other drawing (the UI) may have switched encoding off; every pass here relies on it.
    glEnable(GL_FRAMEBUFFER_SRGB);
    // A window that stores plain bytes needs the shaders to encode; for other targets the encoding
    // is left to GL.
    const bool encode = to_window && !s.window_is_srgb;
    const OutputMode mode = cam.hdr  ? OutputMode::Hdr
                            : encode ? OutputMode::TonemapAndEncode
                                     : OutputMode::TonemapToSrgbTarget;

    // Only HDR cameras have a pass after the scene to scale it up in.
    const glm::uvec2 scene_size = cam.hdr ? scaled_size(size, s.settings.scene_scale) : size;
    // Taken from the full size rather than scene_size, so that rounding the scaled size cannot
    // stretch the picture.
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    PassClock clock(impl_->time_passes, stats);
    PreparedFrame& f = impl_->frame;
    // The last argument is the scaled height over the full one, for example 540 / 1080 = 0.5, by
    // which prepare_frame shrinks sizes on screen when it picks mesh levels. The call has to come
    // before the uniform upload, since it fills f.block.
    prepare_frame(s, f, scene, view, scene_size, aspect, mode,
                  static_cast<float>(scene_size.y) / static_cast<float>(size.y));
    stats.point_lights = static_cast<std::uint32_t>(f.block.counts.x);
    glBindBuffer(GL_UNIFORM_BUFFER, s.frame_ubo.get());
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &f.block);
    clock.mark(RenderPass::Prepare);
    s.binning.begin_frame();
    draw_shadow_maps(s, f, stats);
    clock.mark(RenderPass::Shadows);

    const Color clear = cam.clear_color.value_or(scene.clear_color);
    ViewTargets* targets = nullptr;
    if (cam.hdr) {
        // Keyed by the full target size, so cameras with equal sizes share one set of images, one
        // view after another.
        targets = &s.view_targets[{size.x, size.y}];
        EW_TRY(prepare_main_targets(*targets, scene_size));
        glBindFramebuffer(GL_FRAMEBUFFER, targets->main.get());
        // The second output takes the ambient light that the occlusion works on later. It is
        // opened under the same condition that sets kFrameAmbientOutput in prepare_frame; the two
        // must stay together, or programs and buffers disagree.
        const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0,
                                   cam.ssao ? GLenum{GL_COLOR_ATTACHMENT1} : GLenum{GL_NONE}};
        glDrawBuffers(2, buffers);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
        if (target_fbo != 0)
            glDrawBuffer(GL_COLOR_ATTACHMENT0);
    }
    glViewport(0, 0, static_cast<GLsizei>(scene_size.x), static_cast<GLsizei>(scene_size.y));
    // Masks apply to glClear as well: with depth writes left off by a blended draw, the old depth
    // would survive the clear.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (encode && !cam.hdr) {
        // A window without sRGB encoding stores these numbers unchanged, so the clear colour is
        // encoded here to match what the shaders write. HDR images hold linear light and take it
        // as it is.
        const auto e = clear.to_srgb();
        glClearColor(e[0], e[1], e[2], clear.a);
    } else {
        glClearColor(clear.r, clear.g, clear.b, clear.a);
    }
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam.hdr && cam.ssao) {
        // glClear has just put the clear colour into both outputs. The ambient image has to start
        // at zero, so that the background has no ambient share for the occlusion to take away.
        const float zero[4] = {0, 0, 0, 0};
        glClearBufferfv(GL_COLOR, 1, zero);
    }
    // The half-size layer is drawn between the opaque and the blended surfaces, laid over after.
    ew::Result<PixelRect, std::string> half_layer = PixelRect{};
    const bool deferred = targets && f.lighting && !f.gbuffer.items.empty();
    if (deferred) {
        EW_TRY(prepare_gbuffer_targets(*targets));
        for (const DrawBatch& b : f.gbuffer.batches)
            stats.deferred_instances += b.count;
        // draw_main_pass draws the gbuffer list into whatever is bound, so this has to be bound
        // now; light binds the main framebuffer again for everything after it.
        glBindFramebuffer(GL_FRAMEBUFFER, targets->gbuffer.get());
    }
    const auto light = [&] {
        light_gbuffer(*f.lighting, *targets, glm::inverse(f.block.view_proj), cam.ssao.has_value(),
                      s.post.empty_vao.get(), s.post.nearest.get());
        glBindFramebuffer(GL_FRAMEBUFFER, targets->main.get());
    };
    // The callback has no way to return an error, so a failure of the half-size layer is held in
    // half_layer and raised after the pass. Marking Opaque first charges that layer and the
    // blended surfaces to Effects.
    draw_main_pass(
        s, f, stats,
        [&] {
            clock.mark(RenderPass::Opaque);
            if (targets)
                half_layer = draw_half_resolution_layers(s, f, *targets, stats);
        },
        deferred ? std::function<void()>(light) : std::function<void()>());
    if (targets)
        lay_over_half_resolution_layers(s, *targets, EW_TRY(std::move(half_layer)), stats);
    // draw_main_pass leaves the depth test on, and the full-screen passes that follow must be
    // neither tested nor culled.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    clock.mark(RenderPass::Effects);

    if (targets) {
        const GLuint hdr = targets->hdr.get();
        OcclusionImages occlusion;
        if (cam.ssao) {
            run_ssao(s.post, *targets, f.proj, *cam.ssao,
                     ssao_sample_count(cam.ssao->quality, s.settings.ssao_sample_cap),
                     s.settings.ssao_half_resolution);
            occlusion = {targets->ambient.get(), targets->ao_blurred.texture.get(),
                         ambient_output_scale(glm::vec3(f.block.ambient))};
            clock.mark(RenderPass::AmbientOcclusion);
        }
        GLuint bloom_tex = 0;
        float bloom_mix = 0.0f;
        if (cam.bloom && cam.bloom->intensity > 0.0f) {
            prepare_bloom_targets(*targets, cam.bloom->max_mip_dimension, s.settings.bloom_mip_count,
                                  s.settings.bloom_first_divisor);
            bloom_mix = run_bloom(s.post, *targets, hdr, *cam.bloom, !s.settings.bloom_wide_filter);
            bloom_tex = targets->bloom.front().texture.get();
            clock.mark(RenderPass::Bloom);
        }
        const PassOutput final_out{target_fbo, size, encode};
        if (cam.fxaa && s.settings.anti_aliasing) {
            // Encoded by the shader into plain bytes: anti-aliasing then reads them without
            // decoding every tap.
            ColorTarget& ldr = ensure_color_target(targets->ldr, size, GL_RGBA8, GL_UNSIGNED_BYTE);
            // The composite reads the scene at scene_size and writes at the full size, so the
            // scaling happens here and the anti-aliasing works on final pixels.
            run_composite(s.post, hdr, scene_size, bloom_tex, bloom_mix, occlusion, cam,
                          PassOutput{ldr.framebuffer.get(), size, true});
            run_fxaa(s.post, ldr.texture.get(), size, final_out);
        } else if (scene_size != size) {
            // Graded at the scene's size, then scaled up: the composite costs several filtered
            // copies per pixel, and the scene has under half the target's pixels.
            ColorTarget& ldr = ensure_color_target(targets->ldr, scene_size, GL_RGBA8, GL_UNSIGNED_BYTE);
            run_composite(s.post, hdr, scene_size, bloom_tex, bloom_mix, occlusion, cam,
                          PassOutput{ldr.framebuffer.get(), scene_size, true});
            run_encoded_scale(s.post, ldr.texture.get(), final_out);
        } else {
            run_composite(s.post, hdr, scene_size, bloom_tex, bloom_mix, occlusion, cam, final_out);
        }
        glBindVertexArray(0);
        clock.mark(RenderPass::Composite);
    }
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return stats;
}

void Renderer::clear_window(const Color& color, glm::uvec2 window_size) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(window_size.x), static_cast<GLsizei>(window_size.y));
    // The colour is linear: for an sRGB window GL does the encoding, while a plain one needs the
    // encoded values handed in.
    if (impl_->s.window_is_srgb) {
        glClearColor(color.r, color.g, color.b, color.a);
    } else {
        const auto e = color.to_srgb();
        glClearColor(e[0], e[1], e[2], color.a);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::draw_texture_to_window(TextureId id, glm::uvec2 window_size) {
    auto it = impl_->s.textures.find(id.value);
    if (it == impl_->s.textures.end() || window_size.x == 0 || window_size.y == 0)
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    run_blit(impl_->s.post, it->second.texture.get(), PassOutput{0, window_size, !impl_->s.window_is_srgb});
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::finish() {
    glFinish();
}

std::string Renderer::device_description() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

// Reads the window's back buffer or a render target into tightly packed RGBA, top row first. For
// the window the call belongs before the buffers are swapped, since the back buffer's content is
// undefined afterwards.
ew::Result<PixelImage, std::string> Renderer::read_pixels(const RenderTarget& target,
                                                          glm::uvec2 window_size) {
    glm::uvec2 size = window_size;
    GLuint fbo = 0;
    if (target.texture) {
        auto it = impl_->s.textures.find(target.texture->value);
        if (it == impl_->s.textures.end() || !it->second.render_target)
            return ew::err(std::string("only render targets and the window can be read back"));
        fbo = it->second.framebuffer.get();
        size = it->second.size;
    }
    if (size.x == 0 || size.y == 0)
        return ew::err(std::string("nothing to read: the target is empty"));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadBuffer(fbo == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    // An alignment of 8 would pad a 3-pixel row of 12 bytes to 16 and run past the end of
    // img.rgba.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    PixelImage img{size.x, size.y, std::vector<std::uint8_t>(static_cast<std::size_t>(size.x) * size.y * 4u)};
    glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4u;
    // At height 5, rows 0 and 1 trade places with rows 4 and 3, and row 2 stays.
    for (std::uint32_t y = 0; y < size.y / 2; ++y)
        std::swap_ranges(img.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         img.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         img.rgba.begin() + static_cast<std::ptrdiff_t>((size.y - 1 - y) * row));
    return img;
}

ew::Result<ew::Unit, std::string>
Renderer::save_screenshot(const std::string& path, const RenderTarget& target, glm::uvec2 window_size) {
    PixelImage img = EW_TRY(read_pixels(target, window_size));
    return write_png(path, img.width, img.height, img.rgba);
}

} // namespace eng
