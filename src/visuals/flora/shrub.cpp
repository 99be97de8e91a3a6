/*
 * Builds a bush from six overlapping leaf blobs, one raised in the middle and five in a ring, all
 * in the same two leaf colours.
 */
#include "visuals/flora/shrub.hpp"

#include <cmath>
#include <numbers>

#include "visuals/flora/flora_colour.hpp"
#include "visuals/flora/flora_random.hpp"
#include "visuals/flora/flora_shapes.hpp"

namespace ew::flora {

eng::Mesh shrub_mesh(eng::Color colour, std::uint32_t seed) {
    const glm::vec3 shadow = linear_rgb(colour);
    // A paler, yellower version of the leaves; linear and left unclamped.
    const glm::vec3 light =
        1.3f * glm::vec3(0.6f * shadow.r + 0.2f, 0.6f * shadow.g + 0.24f, 0.6f * shadow.b + 0.08f);
    const float turn = static_cast<float>(seed);
    FloraMesh mesh;
    for (std::uint32_t d = 0; d < 6; ++d) {
        glm::vec3 centre{0.0f, 0.38f, 0.0f};
        if (d > 0) {
            // The five outer blobs stand 60 degrees apart, and turn rotates the whole ring by seed
            // radians.
            const float alpha = 2.0f * std::numbers::pi_v<float> * static_cast<float>(d) / 6.0f + turn;
            centre = {0.32f * std::cos(alpha), 0.28f, 0.32f * std::sin(alpha)};
        }
        const float h = 0.24f + 0.1f * flora_unit(seed, d, 0x69a28ea7u);
        // Each blob gets the same crown ellipsoid, so the shading runs across the bush as a whole
        // instead of restarting on each blob.
        add_foliage_blob(mesh, centre, {h, 0.8f * h, h}, {0.0f, 0.28f, 0.0f}, {0.62f, 0.38f, 0.62f}, shadow,
                         light, seed * 17u + d);
    }
    return finish_flora_mesh(std::move(mesh));
}

} // namespace ew::flora
