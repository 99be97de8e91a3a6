/*
 * Builds a cloud from nine overlapping foliage blobs shaded against one shared flattened
 * ellipsoid, then brightens the finished vertex colours and converts the mesh.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "visuals/flora/decor_meshes.hpp"
#include "visuals/flora/flora_random.hpp"
#include "visuals/flora/flora_shapes.hpp"

namespace ew::flora {

eng::Mesh cloud_puff_mesh(std::uint32_t seed) {
    FloraMesh mesh;
    for (std::uint32_t b = 0; b < 9; ++b) {
        const float q = 2.0f * std::numbers::pi_v<float> * flora_unit(seed, b, 0x28fa9cbu);
        const float r = 0.3f + 0.8f * flora_unit(seed, b, 0x21ecc32u);
        const float y = 0.3f * (flora_unit(seed, b, 0x99682bd7u) - 0.3f);
        const float l = 0.4f + 0.3f * flora_unit(seed, b, 0xb32c8bc2u);
        // The step of 13 exceeds the nine blobs, so clouds with consecutive seeds share no blob
        // seed.
        add_foliage_blob(mesh, {1.3f * r * std::cos(q), y, 0.7f * r * std::sin(q)}, {1.2f * l, 0.75f * l, l},
                         {0.0f, 0.0f, 0.0f}, {1.6f, 0.6f, 1.0f}, {0.46f, 0.5f, 0.62f}, {0.86f, 0.87f, 0.9f},
                         13u * seed + b);
    }
    // Brightened but capped, so a cloud never glares white.
    for (glm::vec3& c : mesh.colors) {
        for (int i = 0; i < 3; ++i) {
            // A channel reaches the cap at 0.8, since 1.15 * 0.8 is 0.92.
            c[i] = std::min(1.15f * c[i], 0.92f);
        }
    }
    return finish_flora_mesh(std::move(mesh));
}

} // namespace ew::flora
