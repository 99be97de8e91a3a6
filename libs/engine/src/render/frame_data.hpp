#pragma once
// The std140 blocks the shaders read, and filling them from plain scene data.

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "eng/render/material.hpp"
#include "eng/render/render_scene.hpp"
#include "eng/render/shadow_cascades.hpp"
#include "gpu_mesh.hpp"

namespace eng {

inline constexpr int kMaxPointLights = 32;
inline constexpr int kMaxCascades = 4;

struct FrameBlock {
    glm::mat4 view{1.0f};
    glm::mat4 proj{1.0f};
    glm::mat4 view_proj{1.0f};
    glm::vec4 camera_pos{0.0f};
    glm::vec4 sun_dir{0.0f};
    glm::vec4 sun_color{0.0f};
    glm::vec4 ambient{0.0f};
    glm::vec4 fog_color{0.0f};
    glm::vec4 fog_sun_color{0.0f};
    glm::vec4 fog_params{0.0f};
    glm::mat4 cascade_matrices[kMaxCascades];
    glm::vec4 cascade_far{0.0f};
    glm::vec4 cascade_texel{0.0f};
    glm::vec4 shadow_params{0.0f};
    glm::ivec4 counts{0};
    glm::vec4 globals{0.0f}; // x: the scene's time in seconds
};

// The frame's point lights, two texels per slot: position and 1 / range², then exposed
// intensity (candela) and radius. Fragments read a light by an index from their tile's list;
// from a uniform block each value would be fetched lane by lane, a texture lookup brings a
// whole texel at once.
struct LightSlots {
    std::array<glm::vec4, 2 * kMaxPointLights> texels{};
};

// How the main pass writes colour.
enum class OutputMode : int { Hdr = 0, TonemapToSrgbTarget = 1, TonemapAndEncode = 2 };

struct MaterialBlock {
    glm::vec4 base_color;
    glm::vec4 emissive;
    glm::vec4 params;
    glm::vec4 params2;
    glm::vec4 uv_row0;
    glm::vec4 uv_row1;
};

MaterialBlock material_block(const RenderMaterial& m);

// Direction the sun's light travels (its local -Z in world space).
glm::vec3 sun_travel_direction(const glm::mat4& world_from_local);

// The ambient share a pixel writes for ambient occlusion is the exposed ambient light times
// the surface's response to it (diffuse and ambient specular, at most 2); written divided by
// this scale it stays within the byte image's range. 0 without ambient light.
float ambient_output_scale(glm::vec3 exposed_ambient);

void fill_lights(FrameBlock& block, LightSlots& slots, const RenderScene& scene,
                 const std::vector<std::uint32_t>& selected_lights);
void fill_shadows(FrameBlock& block, const DirectionalLight& sun, const std::vector<Cascade>& cascades,
                  std::uint32_t map_size, std::uint32_t filter_taps);

InstanceRecord instance_record(const MeshInstance& instance);

} // namespace eng
