#include "eng/render/light_selection.hpp"

#include <algorithm>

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
            // In front of the camera: bound the projected corners of the sphere's box.
            glm::vec2 nmin(1e30f), nmax(-1e30f);
            for (float dx : {-r, r})
                for (float dy : {-r, r})
                    for (float dz : {-r, r}) {
                        const glm::vec4 clip = proj * glm::vec4(c + glm::vec3(dx, dy, dz), 1.0f);
                        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
                        nmin = glm::min(nmin, ndc);
                        nmax = glm::max(nmax, ndc);
                    }
            if (nmax.x < -1.0f || nmax.y < -1.0f || nmin.x > 1.0f || nmin.y > 1.0f)
                continue;
            lo = (glm::clamp(nmin, -1.0f, 1.0f) * 0.5f + 0.5f) * glm::vec2(size);
            hi = (glm::clamp(nmax, -1.0f, 1.0f) * 0.5f + 0.5f) * glm::vec2(size);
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
