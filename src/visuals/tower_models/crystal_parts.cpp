// The magical parts: gem crystals and clusters, icicles, orbs with their shells, rings and
// prongs, and the lens column with its lens and mirrors.

#include "visuals/tower_models/part_catalogue.hpp"
#include "visuals/tower_models/part_shapes.hpp"

namespace ew {

// Each part has its own builder because add_built moves it away; using one again for the next part
// would start from a moved-from object.
void add_crystal_parts(PartCatalogue& c) {
    MeshBuilder gem(0.35f);
    add_crystal(gem, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.17f, 0.42f, 0.22f, 1);
    add_built(c, "gem_crystal", std::move(gem));
    MeshBuilder shard(0.2f);
    add_crystal(shard, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.045f, 0.1f, 0.07f, 2);
    add_built(c, "gem_shard", std::move(shard));
    MeshBuilder cluster(0.2f);
    // Three crystals go into one builder and become a single mesh. The two side ones lean the way
    // they are offset from the middle, so the cluster spreads outwards.
    add_crystal(cluster, {0.0f, 0.08f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.06f, 0.16f, 0.08f, 3);
    add_crystal(cluster, {0.06f, 0.04f, 0.03f}, {0.6f, 1.0f, 0.2f}, 0.04f, 0.1f, 0.06f, 4);
    add_crystal(cluster, {-0.05f, 0.03f, -0.04f}, {-0.5f, 1.0f, -0.4f}, 0.035f, 0.08f, 0.05f, 5);
    add_built(c, "gem_cluster", std::move(cluster));
    add_mesh(c, "icicle", part_cone(icicle_size));
    // The icosphere can fail to build, so it goes through add_result, which records the reason and
    // leaves the part out.
    add_result(c, "orb_core", part_icosphere(0.1f, 3));
    add_built(c, "lens_column",
              lathe_part(0.8f,
                         {{0.36f, -0.6f},
                          {0.36f, -0.52f},
                          {0.27f, -0.46f},
                          {0.22f, 0.38f},
                          {0.27f, 0.44f},
                          {0.31f, 0.54f},
                          {0.0f, 0.54f}},
                         12, Caps::both));
    // The ring, cone and shell parts have far copies built from the same size constants or shell
    // helper family, so change a size at its constant and not here.
    add_mesh(c, "lens_ring", part_torus(lens_ring_size));
    add_result(c, "lens", part_icosphere(0.36f, 3));
    add_built(c, "mirror", box_part(0.4f, {0.2f, 0.13f, 0.025f}, 0.008f));
    add_mesh(c, "orb_shell", part_orb_shell());
    add_mesh(c, "prong", part_cone(prong_size));
    add_mesh(c, "orb_ring", part_torus(orb_ring_size));
}

} // namespace ew
