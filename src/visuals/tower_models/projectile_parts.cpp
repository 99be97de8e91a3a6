// The projectile meshes; every projectile points along +Z.

#include "eng/render/mesh_ops.hpp"
#include "ew/terrain/value_noise.hpp"
#include "visuals/tower_models/part_catalogue.hpp"
#include "visuals/tower_models/part_shapes.hpp"

namespace ew {

namespace {

// A lumpy, hard-faceted boulder: each vertex pushed in or out by three octaves of noise.
ew::Result<eng::Mesh, std::string> rough_stone() {
    auto sphere = part_icosphere(0.18f, 2);
    if (!sphere.ok())
        return sphere;
    eng::Mesh m = std::move(sphere).value();
    for (glm::vec3& p : m.positions) {
        // The noise takes two coordinates, so y and z are folded into one. The result depends on
        // position alone, so vertices at the same point move together and the surface stays
        // closed.
        const float a = 9.0f * p.x + 3.0f;
        const float b = 9.0f * p.y + 7.0f * p.z;
        float n = 0.0f;
        float octave = 1.0f;
        float weight = 0.5f;
        for (std::uint32_t k = 0; k < 3; ++k) {
            n += terrain::value_noise(octave * a, octave * b, 65536, 131 * k + 5) * weight;
            octave *= 2.0f;
            weight *= 0.5f;
        }
        // The three weights add up to 0.875, and dividing by that restores the range of a single
        // noise sample. Noise from 0 to 1 scales a vertex by 0.72 to 1.22.
        p *= 0.72f + 0.5f * (n / 0.875f);
    }
    m.tangents.clear();
    // Splitting shared vertices gives each triangle its own three, which flat normals need. It
    // comes after the displacement, so the normals describe the moved surface.
    eng::unindex_mesh(m);
    if (auto flat = eng::compute_flat_normals(m); !flat.ok())
        return ew::err("flat normals " + flat.error());
    return m;
}

} // namespace

void add_projectile_parts(PartCatalogue& c) {
    MeshBuilder bolt(0.5f);
    set_srgb(bolt, 0.5f, 0.36f, 0.22f);
    bolt.beam({0.0f, 0.0f, -0.28f}, {0.0f, 0.0f, 0.2f}, 0.032f, 0.032f, 0.006f);
    set_srgb(bolt, 0.55f, 0.56f, 0.6f);
    // The head starts inside the shaft, which ends at z = 0.2, and is widest at 0.215, so the
    // joint is covered. The spear does the same with 0.35 and 0.37.
    add_bipyramid(bolt, {0.0f, 0.0f, 0.18f}, {0.0f, 0.0f, 0.32f}, 0.035f, 4);
    set_srgb(bolt, 0.35f, 0.08f, 0.06f);
    add_box(bolt, {0.006f, 0.075f, 0.12f}, 0.002f, {0.0f, 0.0f, -0.21f});
    add_box(bolt, {0.075f, 0.006f, 0.12f}, 0.002f, {0.0f, 0.0f, -0.21f});
    add_built(c, "proj_bolt", std::move(bolt));

    add_result(c, "proj_stone", rough_stone());

    MeshBuilder shard(0.5f);
    // The widest ring sits at z = -0.1625, which leaves the long taper facing forward.
    add_bipyramid(shard, {0.0f, 0.0f, -0.3f}, {0.0f, 0.0f, 0.25f}, 0.07f, 5);
    add_built(c, "proj_shard", std::move(shard));

    add_result(c, "proj_orb", part_icosphere(0.13f, 2));

    MeshBuilder spear(0.5f);
    set_srgb(spear, 0.42f, 0.3f, 0.19f);
    spear.beam({0.0f, 0.0f, -0.45f}, {0.0f, 0.0f, 0.35f}, 0.055f, 0.055f, 0.01f);
    set_srgb(spear, 0.5f, 0.5f, 0.54f);
    add_bipyramid(spear, {0.0f, 0.0f, 0.3f}, {0.0f, 0.0f, 0.58f}, 0.07f, 4);
    set_srgb(spear, 0.3f, 0.3f, 0.33f);
    add_box(spear, {0.08f, 0.08f, 0.05f}, 0.01f, {0.0f, 0.0f, -0.4f});
    add_built(c, "proj_spear", std::move(spear));

    // The profile begins and ends at radius 0, so the outline closes on the axis at both ends.
    add_built(c, "proj_vial",
              lathe_part(0.3f,
                         {{0.0f, -0.1f},
                          {0.075f, -0.08f},
                          {0.085f, 0.0f},
                          {0.065f, 0.05f},
                          {0.028f, 0.085f},
                          {0.028f, 0.14f},
                          {0.0f, 0.14f}},
                         10, Caps::both));
}

} // namespace ew
