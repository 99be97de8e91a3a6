/*
 * Packs scene data into the plain blocks and records that the shaders read. Materials and
 * instances are converted one at a time, while the lights and shadows of a frame go into a shared
 * FrameBlock. fill_lights must run before fill_shadows, because it writes the sun colour's w as 0
 * and fill_shadows then raises it to 1.
 */
#include "frame_data.hpp"

#include <algorithm>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace eng {

MaterialBlock material_block(const RenderMaterial& m) {
    MaterialBlock b{};
    b.base_color = m.base_color.to_vec4();
    b.emissive = m.emissive.to_vec4();
    b.params = glm::vec4(std::clamp(m.perceptual_roughness, 0.089f, 1.0f), std::clamp(m.metallic, 0.0f, 1.0f),
                         std::clamp(m.reflectance, 0.0f, 1.0f), m.alpha_cutoff);
    // Switches travel as 0 or 1 in float lanes beside the exposure weight.
    b.params2 = glm::vec4(m.emissive_exposure_weight, m.flip_normal_map_y ? 1.0f : 0.0f,
                          m.double_sided ? 1.0f : 0.0f, m.fog_enabled ? 1.0f : 0.0f);
    // glm is column-major: uv_transform[c][r].
    b.uv_row0 = glm::vec4(m.uv_transform[0][0], m.uv_transform[1][0], m.uv_transform[2][0], 0.0f);
    // Only the top two rows are kept, enough for an affine transform of (u, v, 1).
    b.uv_row1 = glm::vec4(m.uv_transform[0][1], m.uv_transform[1][1], m.uv_transform[2][1], 0.0f);
    return b;
}

glm::vec3 sun_travel_direction(const glm::mat4& world_from_local) {
    const glm::vec3 d = glm::mat3(world_from_local) * glm::vec3(0.0f, 0.0f, -1.0f);
    const float len = glm::length(d);
    // A matrix that collapses the axis to zero length gives straight down rather than a division
    // by zero.
    return len > 0.0f ? d / len : glm::vec3(0.0f, -1.0f, 0.0f);
}

float ambient_output_scale(glm::vec3 exposed_ambient) {
    // Ambient (0.1, 0.2, 0.05) gives 0.4, so a response of 2 on the largest channel writes 0.2 × 2
    // / 0.4 = 1. The 0 in the list keeps the scale from going negative.
    return 2.0f * std::max({exposed_ambient.r, exposed_ambient.g, exposed_ambient.b, 0.0f});
}

// `selected` holds indices into scene.point_lights, which must be in range. Without a sun, the
// block's sun fields keep what they held.
void fill_lights(FrameBlock& block, LightSlots& slots, const RenderScene& scene,
                 const std::vector<std::uint32_t>& selected) {
    const float exposure = camera_exposure();
    if (scene.sun) {
        const DirectionalLight& s = scene.sun->light;
        // Negated, so it points from the surface towards the sun.
        block.sun_dir = glm::vec4(-sun_travel_direction(scene.sun->world_from_local), 1.0f);
        block.sun_color =
            glm::vec4(glm::vec3(s.color.r, s.color.g, s.color.b) * s.illuminance * exposure, 0.0f);
    }
    const AmbientLight& a = scene.ambient;
    const glm::vec3 ambient = glm::vec3(a.color.r, a.color.g, a.color.b) * a.brightness * exposure;
    const float scale = ambient_output_scale(ambient);
    // Stores the inverse of the scale, with 0 standing for no ambient light.
    block.ambient = glm::vec4(ambient, scale > 0.0f ? 1.0f / scale : 0.0f);
    // Lights past kMaxPointLights are dropped from the end of the selection, so its order decides
    // which ones stay.
    const int count = std::min(static_cast<int>(selected.size()), kMaxPointLights);
    block.counts.x = count;
    // Lumens spread over the whole sphere give the luminous intensity in candela.
    constexpr float kInvFourPi = 0.0795774715f;
    // Light i fills texels 2i and 2i + 1, so light 3 takes 6 and 7.
    for (int i = 0; i < count; ++i) {
        const PlacedPointLight& p = scene.point_lights[selected[static_cast<std::size_t>(i)]];
        // Selection skips lights without range, so the inverse is finite.
        slots.texels[static_cast<std::size_t>(2 * i)] =
            glm::vec4(p.position, 1.0f / (p.light.range * p.light.range));
        const glm::vec3 c(p.light.color.r, p.light.color.g, p.light.color.b);
        slots.texels[static_cast<std::size_t>(2 * i + 1)] =
            glm::vec4(c * p.light.intensity * kInvFourPi * exposure, p.light.radius);
    }
}

void fill_shadows(FrameBlock& block, const DirectionalLight& sun, const std::vector<Cascade>& cascades,
                  std::uint32_t map_size, std::uint32_t filter_taps) {
    const int n = std::min(static_cast<int>(cascades.size()), kMaxCascades);
    // Without cascades the block is left as it was, with w at 0 from fill_lights when there is a
    // sun.
    if (n == 0)
        return;
    block.sun_color.w = 1.0f;
    for (int i = 0; i < n; ++i) {
        block.cascade_matrices[i] = cascades[static_cast<std::size_t>(i)].light_view_proj;
        // One vector component per cascade, which limits kMaxCascades to 4 here.
        block.cascade_far[i] = cascades[static_cast<std::size_t>(i)].far;
        block.cascade_texel[i] = cascades[static_cast<std::size_t>(i)].texel_world_size;
    }
    // The last value is the size of one shadow map texel in texture coordinates, 1/2048 for a map
    // of 2048.
    block.shadow_params = glm::vec4(sun.shadow_depth_bias, sun.shadow_normal_bias, static_cast<float>(n),
                                    1.0f / static_cast<float>(std::max(map_size, 1u)));
    block.counts.w = static_cast<int>(filter_taps);
}

InstanceRecord instance_record(const MeshInstance& instance) {
    InstanceRecord r{};
    std::memcpy(r.model, glm::value_ptr(instance.world_from_local), sizeof(r.model));
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // scales a normal's x by 0.5.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(instance.world_from_local)));
    // Each column takes four floats, the fourth being padding, so column c starts at c × 4.
    for (int c = 0; c < 3; ++c) {
        r.normal[c * 4 + 0] = n[c][0];
        r.normal[c * 4 + 1] = n[c][1];
        r.normal[c * 4 + 2] = n[c][2];
        r.normal[c * 4 + 3] = 0.0f;
    }
    r.flags = instance.receives_shadows ? 1u : 0u;
    return r;
}

} // namespace eng
