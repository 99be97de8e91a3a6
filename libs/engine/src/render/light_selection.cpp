#include "eng/render/light_selection.hpp"

#include <algorithm>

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

std::uint32_t light_mask(const std::vector<PlacedPointLight>& lights,
                         const std::vector<std::uint32_t>& selected, const Sphere& bounds) {
    std::uint32_t mask = 0;
    for (std::uint32_t slot = 0; slot < selected.size() && slot < 32; ++slot) {
        const PlacedPointLight& l = lights[selected[slot]];
        const float reach = l.light.range + bounds.radius;
        const glm::vec3 d = l.position - bounds.center;
        if (glm::dot(d, d) <= reach * reach)
            mask |= 1u << slot;
    }
    return mask;
}

} // namespace eng
