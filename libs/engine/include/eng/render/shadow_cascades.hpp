#pragma once
// Splitting the view into shadow cascades and fitting a light-space box to each.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "eng/render/camera.hpp"
#include "eng/render/frustum.hpp"
#include "eng/render/lights.hpp"

namespace eng {

struct CascadeRange {
    float near = 0.0f; // view distance where the cascade starts (overlapping the previous one)
    float far = 0.0f;  // and where it ends
};

// The first cascade ends at `first_cascade_far_bound`, the last at `maximum_distance`, those
// between on a geometric progression; each cascade after the first starts `overlap_proportion`
// of the previous one's far bound earlier. The count is clamped to 1..4.
std::vector<CascadeRange> cascade_ranges(const CascadeShadowConfig& config);

struct Cascade {
    glm::mat4 light_view_proj{1.0f};
    float far = 0.0f;
    float texel_world_size = 0.0f; // world size of one shadow-map texel
};

// Fits each cascade's slice of the camera frustum with a bounding sphere (stable under camera
// rotation), its centre snapped to a grid of whole texels (stable under camera motion, and the
// same matrix while the camera moves less than a grid step). `light_dir` points from the
// light into the scene; casters up to `caster_reach` behind the slice towards the light are kept.
std::vector<Cascade> fit_cascades(const CascadeShadowConfig& config, const CameraView& view, float aspect,
                                  glm::vec3 light_dir, std::uint32_t map_size, float caster_reach);

// Where a caster's shadow can fall, for leaving it out of cascades nothing on screen reads.
struct ShadowReach {
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, -1.0f};   // the view's unit forward axis
    glm::vec3 light_dir{0.0f, -1.0f, 0.0f}; // unit, from the light into the scene
    float lowest_receiver_y = 0.0f;         // no surface that takes shadows lies lower
};

// Whether any point the caster can darken lies further than `view_depth` along the view's
// forward axis (where a pixel reads the next cascade). The shadow runs from the caster, grown
// by `margin` for filtering and biases, along the light down to the lowest receiver; with a
// light that never descends it may run anywhere.
bool shadow_reaches_beyond(const Sphere& caster, float margin, const ShadowReach& reach, float view_depth);

// Whether the caster's shadow, run the same way, can fall inside `view` (the camera's frustum,
// or a slice of it): a cascade's box is fitted around a sphere holding its slice, so it takes
// in casters well to the side of the picture whose shadows nothing on screen reads.
bool shadow_meets_view(const Sphere& caster, float margin, const ShadowReach& reach, const Frustum& view);

// The camera's frustum with its far plane moved to `view_depth` along the view's forward axis:
// what a cascade ending there serves.
Frustum frustum_ending_at(const Frustum& view, const ShadowReach& reach, float view_depth);

} // namespace eng
