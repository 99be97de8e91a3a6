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

// Whether a sphere in front of the eye (centre `c`, radius `r`, in view space) is met by a
// ray through the part of a plain perspective's view between the NDC bounds `lo` and `hi`.
// A box around the sphere's outline lists the tiles at its corners too, which the sphere
// misses (a fifth of the box for a round outline), and each of their pixels would pay for the
// light. The rays through the rectangle cross the plane z = -1 in a rectangle; those meeting
// the sphere cross it in a convex region, where (c · q)² >= |q|² (|c|² - r²). The two meet
// when the sphere's centre is seen within the rectangle or an edge passes through the region.
bool sphere_meets_ndc_rect(glm::vec3 c, float r, const glm::mat4& proj, glm::vec2 lo, glm::vec2 hi) {
    // NDC to the plane z = -1: ndc = (scale p - shift) / -k, with w = k z.
    const float k = proj[2][3];
    glm::vec2 q_lo, q_hi;
    for (int axis = 0; axis < 2; ++axis) {
        const float a = (proj[2][axis] - k * lo[axis]) / proj[axis][axis];
        const float b = (proj[2][axis] - k * hi[axis]) / proj[axis][axis];
        q_lo[axis] = std::min(a, b);
        q_hi[axis] = std::max(a, b);
    }
    const glm::vec2 seen = glm::vec2(c) / -c.z;
    if (seen.x >= q_lo.x && seen.x <= q_hi.x && seen.y >= q_lo.y && seen.y <= q_hi.y)
        return true;
    const float outside = glm::dot(c, c) - r * r; // > 0: the eye is outside the sphere
    // A little slack against rounding: a tile missed would cut the light off.
    const float slack = 1e-4f * glm::dot(c, c);
    const glm::vec3 corners[4] = {
        {q_lo.x, q_lo.y, -1.0f}, {q_hi.x, q_lo.y, -1.0f}, {q_hi.x, q_hi.y, -1.0f}, {q_lo.x, q_hi.y, -1.0f}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 q0 = corners[i], e = corners[(i + 1) % 4] - q0;
        // f(t) = A t² + B t + C along the edge q0 + t e, for t in [0, 1].
        const float a0 = glm::dot(c, q0), a1 = glm::dot(c, e);
        const float A = a1 * a1 - glm::dot(e, e) * outside;
        const float B = 2.0f * (a0 * a1 - glm::dot(q0, e) * outside);
        const float C = a0 * a0 - glm::dot(q0, q0) * outside;
        float best = std::max(C, A + B + C);
        if (A < 0.0f) {
            const float t = -B / (2.0f * A);
            if (t > 0.0f && t < 1.0f)
                best = std::max(best, (A * t + B) * t + C);
        }
        if (best >= -slack)
            return true;
    }
    return false;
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
        const bool in_front = c.z + r < -near;
        const bool by_planes = in_front && is_plain_perspective(proj) && proj[2][3] < 0.0f;
        if (in_front) {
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
        // A tile's NDC bounds, a pixel wider on each side against rounding.
        const auto ndc = [size](std::uint32_t x, std::uint32_t y) {
            const glm::vec2 px(static_cast<float>(x * kLightTileSize),
                               static_cast<float>(y * kLightTileSize));
            return px / glm::vec2(size) * 2.0f - 1.0f;
        };
        const glm::vec2 pixel = 2.0f / glm::vec2(size);
        for (std::uint32_t y = tile(lo.y, t.rows); y <= tile(hi.y, t.rows); ++y)
            for (std::uint32_t x = tile(lo.x, t.columns); x <= tile(hi.x, t.columns); ++x)
                if (!by_planes ||
                    sphere_meets_ndc_rect(c, r, proj, ndc(x, y) - pixel, ndc(x + 1, y + 1) + pixel))
                    t.lists[static_cast<std::size_t>(y) * t.columns + x].push(slot);
    }
    return t;
}

} // namespace eng
