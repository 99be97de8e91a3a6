#pragma once
// The forward renderer: owns GPU meshes, textures, materials and render targets, and draws a
// RenderScene through a camera. Needs a current GL 3.3 core context (see Window).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "eng/render/camera.hpp"
#include "eng/render/handles.hpp"
#include "eng/render/image.hpp"
#include "eng/render/material.hpp"
#include "eng/render/material_extension.hpp"
#include "eng/render/mesh.hpp"
#include "eng/render/render_quality.hpp"
#include "eng/render/render_scene.hpp"
#include "ew/core/result.hpp"

namespace eng {

// The steps of one camera's frame, for timing them apart.
enum class RenderPass : std::uint8_t {
    Prepare,          // culling, batching and uploads
    Shadows,          // the sun's cascades
    Opaque,           // the scene's opaque and masked meshes
    Effects,          // then its transparent and additive ones
    AmbientOcclusion, // with its blur
    Bloom,
    Composite, // grading, tonemapping, anti-aliasing and scaling to the target
};
inline constexpr std::size_t kRenderPassCount = 7;

struct FrameStats {
    std::uint32_t draw_calls = 0;
    std::uint32_t instances = 0;
    std::uint32_t shadow_draw_calls = 0;
    std::uint32_t point_lights = 0;
    // Triangle corners (or points) handed to GL, instances counted: what software GL shades
    // and sets up on one thread.
    std::uint64_t corners = 0;
    std::uint64_t shadow_corners = 0;
    // Instances drawn into the G-buffer and lit after (QualitySettings::deferred_lighting).
    std::uint32_t deferred_instances = 0;
    // Milliseconds per pass, filled only while pass timing is on.
    std::array<double, kRenderPassCount> pass_ms{};
};

// Pixels read back from a target: rows top first, RGBA8 as stored (sRGB-encoded).
struct PixelImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
    std::array<std::uint8_t, 4> at(std::uint32_t x, std::uint32_t y) const;
};

class Renderer {
public:
    static ew::Result<std::unique_ptr<Renderer>, std::string> create(RenderQuality quality);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void set_quality(RenderQuality quality);
    // Replaces the settings the quality chose, to weigh one setting against the rest.
    void set_quality_settings(const QualitySettings& settings);
    const QualitySettings& settings() const;
    // Waits for the GPU after every pass to time each one apart (FrameStats::pass_ms). The
    // waits serialise the work, so the frame gets slower: for profiling only.
    void set_pass_timing(bool on);
    RenderQuality quality() const;

    // Main-pass shader programs alive: one per combination of material and frame features
    // drawn so far, less those released.
    std::size_t program_count() const;
    // Deletes the main-pass programs that nothing has drawn with since the last call, and
    // returns how many went: a game calls it when it changes scene, so the looks of scenes that
    // are gone stop holding compiled code (they are built again if they come back).
    std::size_t release_unused_programs();

    ew::Result<MeshId, std::string> add_mesh(const Mesh& mesh);
    // Replaces all attributes and indices; dynamic meshes reuse their buffers when they fit.
    ew::Result<ew::Unit, std::string> update_mesh(MeshId id, const Mesh& mesh);
    void remove_mesh(MeshId id);

    ew::Result<TextureId, std::string> add_texture(const TextureData& image);
    void remove_texture(TextureId id);

    // An 8-bit sRGB RGBA texture a camera can draw into, sampled with linear filtering.
    TextureId create_render_target(glm::uvec2 size);
    // New size, contents discarded. Sizes are raised to at least 1 × 1.
    void resize_render_target(TextureId id, glm::uvec2 size);
    glm::uvec2 texture_size(TextureId id) const;
    // The GL texture name, for other engine parts that draw the texture (the UI).
    std::uint32_t gl_texture(TextureId id) const;

    MaterialId add_material(const RenderMaterial& material);
    // Compiles the extension's shader; a compile error is returned, not drawn.
    ew::Result<MaterialId, std::string> add_extended_material(const RenderExtendedMaterial& material);
    void set_material(MaterialId id, const RenderMaterial& material);
    // Replaces the extension's uniform bytes and textures (the shader stays).
    ew::Result<ew::Unit, std::string> set_extension_data(MaterialId id,
                                                         const std::vector<std::uint8_t>& uniform_data,
                                                         const std::vector<ExtensionTexture>& textures);
    void remove_material(MaterialId id);

    // Draws the scene through the camera into the camera's target; `window_size` is the
    // window's physical size, used when the target is the window.
    ew::Result<FrameStats, std::string> render(const RenderScene& scene, const CameraView& view,
                                               glm::uvec2 window_size);

    // Clears the window to a colour (what a frame without cameras shows).
    void clear_window(const Color& color, glm::uvec2 window_size);
    // Stretches a texture over the whole window, e.g. a scene drawn at a reduced render scale.
    void draw_texture_to_window(TextureId id, glm::uvec2 window_size);

    // The GL driver's renderer and version strings.
    std::string device_description() const;

    // Waits until the GPU has finished everything asked of it (for measurements).
    void finish();

    ew::Result<PixelImage, std::string> read_pixels(const RenderTarget& target, glm::uvec2 window_size);
    ew::Result<ew::Unit, std::string> save_screenshot(const std::string& path, const RenderTarget& target,
                                                      glm::uvec2 window_size);

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
