#include "eng/render/shadow_cascades.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

// The snapping grid's step in texels: a 32nd of the map's width, at most 32 texels. The box
// then grows by at most an eighth of its size.
constexpr float kSnapShare = 32.0f;
constexpr float kMaxSnapTexels = 32.0f;

} // namespace

std::vector<CascadeRange> cascade_ranges(const CascadeShadowConfig& c) {
    const std::uint32_t n = std::clamp(c.num_cascades, 1u, 4u);
    const float max_d = std::max(c.maximum_distance, c.minimum_distance + 1e-3f);
    const float first =
        n == 1 ? max_d : std::clamp(c.first_cascade_far_bound, c.minimum_distance + 1e-3f, max_d);
    std::vector<CascadeRange> out(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const float t = n == 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(n - 1);
        out[i].far = i + 1 == n ? max_d : first * std::pow(max_d / first, t);
        out[i].near = i == 0 ? c.minimum_distance
                             : out[i - 1].far * (1.0f - std::clamp(c.overlap_proportion, 0.0f, 1.0f));
    }
    return out;
}

std::vector<Cascade> fit_cascades(const CascadeShadowConfig& config, const CameraView& view, float aspect,
                                  glm::vec3 light_dir, std::uint32_t map_size, float caster_reach) {
    const glm::vec3 dir = glm::normalize(light_dir);
    const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float tan_y = std::tan(view.camera.projection.fov_y * 0.5f);
    const float tan_x = tan_y * aspect;
    const float size = static_cast<float>(std::max(map_size, 1u));
    std::vector<Cascade> out;
    for (const CascadeRange& r : cascade_ranges(config)) {
        // Slice corners in view space (looking along -Z), then world space.
        std::array<glm::vec3, 8> corners;
        int k = 0;
        for (float d : {r.near, r.far})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    corners[k++] =
                        glm::vec3(view.world_from_view * glm::vec4(sx * tan_x * d, sy * tan_y * d, -d, 1.0f));
        glm::vec3 center(0.0f);
        for (const glm::vec3& p : corners)
            center += p;
        center /= 8.0f;
        float radius = 0.0f;
        for (const glm::vec3& p : corners)
            radius = std::max(radius, glm::length(p - center));
        radius = std::ceil(radius * 16.0f) / 16.0f;
        // The centre stands on a grid of `snap` texels, so a slowly moving camera keeps the
        // same matrix for many frames and the shadow map need not be redrawn meanwhile. The
        // box grows so the slice fits wherever the grid puts the centre (at most a grid
        // diagonal away); the step is a whole number of texels, so the map does not shimmer.
        const float snap = std::clamp(std::floor(size / kSnapShare), 1.0f, kMaxSnapTexels);
        radius /= 1.0f - 2.0f * snap * std::sqrt(3.0f) / size;
        const float texel = 2.0f * radius / size;
        const float step = snap * texel;

        const glm::mat4 light_view0 = glm::lookAt(glm::vec3(0.0f), dir, up);
        glm::vec3 lc = glm::vec3(light_view0 * glm::vec4(center, 1.0f));
        lc = glm::floor(lc / step) * step;
        const glm::vec3 snapped = glm::vec3(glm::inverse(light_view0) * glm::vec4(lc, 1.0f));

        const float back = radius + caster_reach;
        const glm::mat4 light_view = glm::lookAt(snapped - dir * back, snapped, up);
        const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
        out.push_back(Cascade{proj * light_view, r.far, texel});
    }
    return out;
}

bool shadow_reaches_beyond(const Sphere& caster, float margin, const ShadowReach& reach, float view_depth) {
    const float r = caster.radius + margin;
    float deepest = glm::dot(caster.center - reach.eye, reach.forward) + r;
    const float along = glm::dot(reach.light_dir, reach.forward);
    if (along > 0.0f) {
        // The shadow moves away from the viewer as it falls: it stops at the lowest receiver.
        if (!(reach.light_dir.y < 0.0f))
            return true;
        const float drop = std::max(caster.center.y + r - reach.lowest_receiver_y, 0.0f);
        deepest += drop / -reach.light_dir.y * along;
    }
    return deepest > view_depth;
}

bool shadow_meets_view(const Sphere& caster, float margin, const ShadowReach& reach, const Frustum& view) {
    if (!(reach.light_dir.y < 0.0f))
        return true;
    const float r = caster.radius + margin;
    // Every point the caster can darken lies within r of the segment from its centre to where
    // the top of its sphere meets the lowest receiver.
    const float drop = std::max(caster.center.y + r - reach.lowest_receiver_y, 0.0f);
    const glm::vec3 a = caster.center;
    const glm::vec3 b = caster.center + reach.light_dir * (drop / -reach.light_dir.y);
    for (const glm::vec4& p : view.planes) {
        const glm::vec3 n(p);
        if (glm::dot(n, a) + p.w < -r && glm::dot(n, b) + p.w < -r)
            return false;
    }
    return true;
}

Frustum frustum_ending_at(const Frustum& view, const ShadowReach& reach, float view_depth) {
    Frustum f = view;
    // The far plane is the last one frustum_from_matrix makes.
    f.planes[5] = glm::vec4(-reach.forward, view_depth + glm::dot(reach.forward, reach.eye));
    return f;
}

} // namespace eng
