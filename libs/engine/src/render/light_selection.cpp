#include "eng/render/light_selection.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace eng {

std::vector<std::uint32_t> select_point_lights(const std::vector<PlacedPointLight>& lights, glm::vec3 viewer,
                                               std::uint32_t max_lights) {
    std::vector<std::pair<float, std::uint32_t>> order;
    order.reserve(lights.size());
    for (std::uint32_t i = 0; i < lights.size(); ++i) {
        const PointLight& l = lights[i].light;
        if (l.intensity <= 0.0f || l.range <= 0.0f)
            continue;
        const glm::vec3 d = lights[i].position - viewer;
        order.emplace_back(glm::dot(d, d), i);
    }
    std::sort(order.begin(), order.end());
    if (order.size() > max_lights)
        order.resize(max_lights);
    std::vector<std::uint32_t> out;
    out.reserve(order.size());
    for (const auto& entry : order)
        out.push_back(entry.second);
    return out;
}

void LightList::push(std::uint32_t s) {
    if (count >= kMaxLightsPerTile)
        return;
    packed[count / 6] |= (s & 31u) << (5 * (count % 6));
    ++count;
}

namespace {

struct NdcBounds {
    glm::vec2 lo{1e30f};
    glm::vec2 hi{-1e30f};
};

bool is_plain_perspective(const glm::mat4& p) {
    return p[0][1] == 0.0f && p[1][0] == 0.0f && p[0][3] == 0.0f && p[1][3] == 0.0f && p[3][0] == 0.0f &&
           p[3][1] == 0.0f && p[3][3] == 0.0f && p[2][3] != 0.0f;
}

NdcBounds sphere_ndc_bounds(glm::vec3 c, float r, const glm::mat4& proj) {
    NdcBounds b;
    if (!is_plain_perspective(proj)) {
        // Any other projection: the projected corners of the sphere's box hold it.
        for (float dx : {-r, r})
            for (float dy : {-r, r})
                for (float dz : {-r, r}) {
                    const glm::vec4 clip = proj * glm::vec4(c + glm::vec3(dx, dy, dz), 1.0f);
                    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
                    b.lo = glm::min(b.lo, ndc);
                    b.hi = glm::max(b.hi, ndc);
                }
        return b;
    }
    // Through the eye, two lines touch the sphere in the plane of each screen axis and the
    // view direction; the screen edges of the sphere are where they meet it. The box's
    // corners reach well past that (about 1.7 times as far off a diagonal), and every tile
    // a light wrongly lists costs each of its pixels the whole light.
    for (int axis = 0; axis < 2; ++axis) {
        const glm::vec2 ctr(c[axis], c.z);
        const float d2 = glm::dot(ctr, ctr);
        const float t = std::sqrt(std::max(d2 - r * r, 0.0f));
        const glm::vec2 across(-ctr.y, ctr.x);
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec2 touch = (t * ctr + side * r * across) * (t / d2);
            const float ndc = (proj[axis][axis] * touch.x + proj[2][axis] * touch.y) / (proj[2][3] * touch.y);
            b.lo[axis] = std::min(b.lo[axis], ndc);
            b.hi[axis] = std::max(b.hi[axis], ndc);
        }
    }
    return b;
}

} // namespace

LightTiles build_light_tiles(const std::vector<PlacedPointLight>& lights,
                             const std::vector<std::uint32_t>& selected, const glm::mat4& view,
                             const glm::mat4& proj, float near, glm::uvec2 size) {
    LightTiles t;
    t.columns = (size.x + kLightTileSize - 1) / kLightTileSize;
    t.rows = (size.y + kLightTileSize - 1) / kLightTileSize;
    t.lists.resize(static_cast<std::size_t>(t.columns) * t.rows);
    if (t.lists.empty())
        return t;
    for (std::uint32_t slot = 0; slot < selected.size() && slot < 32; ++slot) {
        const PlacedPointLight& l = lights[selected[slot]];
        const glm::vec3 c = glm::vec3(view * glm::vec4(l.position, 1.0f));
        const float r = l.light.range;
        glm::vec2 lo(0.0f), hi(static_cast<float>(size.x), static_cast<float>(size.y));
        if (c.z - r > -near)
            continue; // wholly behind the near plane
        if (c.z + r < -near) {
            const NdcBounds b = sphere_ndc_bounds(c, r, proj);
            if (b.hi.x < -1.0f || b.hi.y < -1.0f || b.lo.x > 1.0f || b.lo.y > 1.0f)
                continue;
            // A pixel of margin against rounding: a tile missed would cut the light off.
            lo = (glm::clamp(b.lo, -1.0f, 1.0f) * 0.5f + 0.5f) * glm::vec2(size) - 1.0f;
            hi = (glm::clamp(b.hi, -1.0f, 1.0f) * 0.5f + 0.5f) * glm::vec2(size) + 1.0f;
        }
        const auto tile = [](float px, std::uint32_t count) {
            const auto i = static_cast<std::int64_t>(px) / static_cast<std::int64_t>(kLightTileSize);
            return static_cast<std::uint32_t>(
                std::clamp<std::int64_t>(i, 0, static_cast<std::int64_t>(count) - 1));
        };
        for (std::uint32_t y = tile(lo.y, t.rows); y <= tile(hi.y, t.rows); ++y)
            for (std::uint32_t x = tile(lo.x, t.columns); x <= tile(hi.x, t.columns); ++x)
                t.lists[static_cast<std::size_t>(y) * t.columns + x].push(slot);
    }
    return t;
}

} // namespace eng
