#pragma once
// What the renderer owns between frames.

#include <map>
#include <unordered_map>
#include <vector>

#include "binning_throttle.hpp"
#include "deferred_lighting.hpp"
#include "eng/render/render_quality.hpp"
#include "flat_u64_map.hpp"
#include "frame_data.hpp"
#include "gpu_mesh.hpp"
#include "gpu_texture.hpp"
#include "id_slots.hpp"
#include "post_effects.hpp"
#include "program_cache.hpp"
#include "shadow_caster_cache.hpp"
#include "view_targets.hpp"

namespace eng {

struct MaterialRecord {
    RenderMaterial base;
    std::uint32_t extension = 0; // program-cache key, 0 for the plain standard material
    std::vector<ExtensionTexture> extension_textures;
    gl::Buffer ubo;
    gl::Buffer extension_ubo;
    std::uint32_t revision = 0; // bumped by every change, for the kept shadow layers
};

struct ShadowMaps {
    gl::Texture depth_array; // one layer per cascade
    gl::Framebuffer framebuffer;
    std::uint32_t size = 0;
    std::uint32_t layers = 0;
    // What each layer holds now, for reusing far cascades between redraws.
    std::vector<Cascade> drawn;
    std::uint64_t frames = 0;
    std::uint32_t target = 0; // the render target the maps were last drawn for

    // Casters that stood still, kept per cascade (see shadow_caster_cache.hpp).
    gl::Texture static_array;
    gl::Framebuffer static_framebuffer;
    std::vector<std::uint64_t> static_digest; // what each kept layer holds, 0 nothing
    // Per layer: the kept layer's digest when the live layer is a plain copy of it, else 0.
    std::vector<std::uint64_t> live_digest;
    std::vector<MatrixAge> matrix_ages; // per layer
    // Per layer: the keys of the casters the kept layer was drawn with (a set: values unused).
    std::vector<FlatU64Map<bool>> kept_keys;
    CasterSettling ages;
};

// Indexed by kShadowMask | kShadowSkinned bits.
struct ShadowPrograms {
    gl::Program variants[4];
};
inline constexpr std::uint32_t kShadowMask = 1;
inline constexpr std::uint32_t kShadowSkinned = 2;
inline constexpr std::uint32_t kShadowTwoSided = 4; // a draw flag, not a program variant

// Texels a row of the joint palettes (four per matrix); the shaders assume it.
inline constexpr std::size_t kJointTexelsPerRow = 1024;

struct RendererState {
    RenderQuality quality = RenderQuality::Medium;
    QualitySettings settings;
    float max_anisotropy = 1.0f;
    std::uint32_t uniform_offset_alignment = 256; // where a bound uniform range may start
    bool window_is_srgb = false;

    std::uint32_t next_id = 1;
    IdSlots<GpuMesh> meshes;
    std::unordered_map<std::uint32_t, GpuTexture> textures;
    IdSlots<MaterialRecord> materials;
    GpuTexture fallback_2d;
    GpuTexture fallback_array;

    ProgramCache programs;
    PostPrograms post;
    ShadowPrograms shadow_programs;
    DeferredPrograms deferred;
    ShadowMaps shadows;
    gl::Texture no_shadow; // a 1 × 1 lit depth array for frames without shadows

    gl::Texture light_tiles; // per screen tile: light count and slots
    gl::Texture light_data;  // the frame's LightSlots
    glm::uvec2 light_tiles_size{0};
    glm::uvec2 light_data_size{0};
    gl::Buffer frame_ubo;
    // The frame's joint matrices, one skinned instance after another, as RGBA32F texels.
    gl::Texture joint_palettes;
    std::size_t joint_palette_rows = 0; // rows the texture has room for
    std::vector<glm::mat4> joint_scratch;
    gl::Buffer instance_buffer;
    std::map<std::pair<std::uint32_t, std::uint32_t>, ViewTargets> view_targets;
    BinningThrottle binning; // on for software GL
    std::vector<InstanceRecord> instance_scratch;
};

} // namespace eng
