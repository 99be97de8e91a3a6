#pragma once
// Turning a scene into instanced draws, and the two passes that draw meshes: shadow maps and
// the main pass.

#include <functional>
#include <unordered_map>
#include <vector>

#include "eng/render/camera.hpp"
#include "eng/render/draw_batching.hpp"
#include "eng/render/frustum.hpp"
#include "eng/render/render_scene.hpp"
#include "eng/render/renderer.hpp"
#include "renderer_state.hpp"

namespace eng {

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<DrawBatch> batches;
    std::uint32_t base = 0; // first record of the list in the frame's instance buffer
};

// prepare_frame's working lists for the shadow cascades, one entry per cascade, kept only for
// their storage.
struct CasterScratch {
    std::vector<Frustum> frusta;
    std::vector<Frustum> views; // the picture up to where the next cascade is read
    std::vector<CasterSetDigest> settled;
    // Still casters the kept layer already holds, and those that joined since it was drawn.
    std::vector<CasterSetDigest> still_kept;
    std::vector<std::vector<DrawItem>> joiners;
    std::vector<std::vector<std::uint64_t>> settled_keys;
    // Cascades whose view has stood still long enough to keep what stands still in them.
    std::vector<bool> steady;
};

// One render call's culled and batched draws. The renderer keeps one from call to call and
// prepare_frame refills it, so its lists keep their storage.
struct PreparedFrame {
    FrameBlock block;
    DrawList opaque;
    // Opaque surfaces lit after they are drawn (see deferred_lighting.hpp), drawn first.
    DrawList gbuffer;
    const gl::Program* lighting = nullptr; // the lighting pass's program, when gbuffer has any
    DrawList transparent;
    DrawList half_resolution;      // blended surfaces drawn at half size, after the rest
    std::vector<DrawList> casters; // one per cascade: those drawn every frame
    // Per cascade: casters that stood still, drawn only when the kept layer does not hold
    // them yet, and the digest of that set (0 when there is none).
    std::vector<DrawList> static_casters;
    std::vector<std::uint64_t> static_digest;
    // Skinned instances: where each one's joints start in the frame's palettes.
    std::unordered_map<const std::vector<glm::mat4>*, std::uint32_t> joint_bases;
    std::vector<bool> reuse_cascade; // the layer keeps last frame's map (and matrix)
    std::vector<Cascade> cascades;
    glm::mat4 proj{1.0f};
    const RenderScene* scene = nullptr;
    CasterScratch scratch;
};

// Culls, sorts and batches the scene into `f` (whatever it held before is replaced) and uploads
// the instance buffer. `size` is the image the
// scene is drawn into, `aspect` that of the target it is shown in, `render_scale` the share of
// the target's lines `size` has: lighter levels are judged by the pixels actually drawn.
void prepare_frame(RendererState& s, PreparedFrame& f, const RenderScene& scene, const CameraView& view,
                   glm::uvec2 size, float aspect, OutputMode mode, float render_scale = 1.0f);

void draw_shadow_maps(RendererState& s, const PreparedFrame& f, FrameStats& stats);

// Draws into the bound framebuffer (already cleared) at the given viewport; `after_opaque`
// runs between the opaque meshes and the blended ones (to time them apart). Surfaces lit from
// the G-buffer are drawn first, into the framebuffer `light_gbuffer` finds bound; it lights
// them and binds the main framebuffer back.
void draw_main_pass(RendererState& s, const PreparedFrame& f, FrameStats& stats,
                    const std::function<void()>& after_opaque = {},
                    const std::function<void()>& light_gbuffer = {});

// Draws a list's batches with each material's state; `blend`, when given, sets the blending
// after the material has (for lists drawn somewhere other than the scene's image).
void draw_list(RendererState& s, const DrawList& list, FrameStats& stats, void (*blend)(AlphaMode) = nullptr);

} // namespace eng
