#include "visuals/tower_models/part_catalogue.hpp"
#include "visuals/tower_models/part_shapes.hpp"

namespace ew {

std::vector<FarCopyPart> build_far_copy_parts() {
    std::vector<FarCopyPart> far;
    const std::pair<std::string_view, RingSize> rings[] = {{"trim_ring", trim_ring_size},
                                                           {"iron_band", iron_band_size},
                                                           {"lens_ring", lens_ring_size},
                                                           {"orb_ring", orb_ring_size}};
    for (const auto& [name, ring] : rings)
        far.push_back(FarCopyPart{name, far_part_torus(ring), far_torus_stray(ring)});
    far.push_back(FarCopyPart{"orb_shell", far_part_orb_shell(), far_orb_shell_stray()});
    // Icicles hang by the dozen on a frost tower, each a pixel or two wide.
    for (const auto& [name, cone] : {std::pair{"icicle", icicle_size}, std::pair{"prong", prong_size}})
        far.push_back(FarCopyPart{name, far_part_cone(cone), far_cone_stray(cone)});
    // A sharp timber's corner stands out of the chamfered one by under its largest chamfer.
    far.push_back(FarCopyPart{"hoarding", hoarding_mesh(true), 0.01f});
    far.push_back(FarCopyPart{"fluted_column", fluted_column_mesh(true), far_fluted_column_stray()});
    return far;
}

} // namespace ew
