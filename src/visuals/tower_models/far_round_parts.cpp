/*
 * Builds the far copies of the four rings and the orb shell, each under its full part's name and
 * with the greatest stray of its outline, taking ring sizes from the constants the full parts use.
 */
#include "visuals/tower_models/part_catalogue.hpp"
#include "visuals/tower_models/part_shapes.hpp"

namespace ew {

std::vector<FarRoundPart> build_far_round_parts() {
    std::vector<FarRoundPart> far;
    const std::pair<std::string_view, RingSize> rings[] = {{"trim_ring", trim_ring_size},
                                                           {"iron_band", iron_band_size},
                                                           {"lens_ring", lens_ring_size},
                                                           {"orb_ring", orb_ring_size}};
    for (const auto& [name, ring] : rings)
        far.push_back(FarRoundPart{name, far_part_torus(ring), far_torus_stray(ring)});
    far.push_back(FarRoundPart{"orb_shell", far_part_orb_shell(), far_orb_shell_stray()});
    return far;
}

} // namespace ew
