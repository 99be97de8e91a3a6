#include "eng/render/mesh_detail.hpp"

#include <cmath>
#include <limits>

namespace eng {

float projected_height_share(float radius, float depth, float fov_y) {
    if (depth <= radius)
        return std::numeric_limits<float>::max();
    return radius / (depth * std::tan(0.5f * fov_y));
}

MeshId pick_mesh_detail(MeshId full, const SceneMeshDetail* first, std::size_t count, float share) {
    const SceneMeshDetail* chosen = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const SceneMeshDetail& level = first[i];
        // The tightest bound still above the share is the lightest level meant for it.
        if (share < level.below && (chosen == nullptr || level.below < chosen->below))
            chosen = &level;
    }
    return chosen ? chosen->mesh : full;
}

} // namespace eng
