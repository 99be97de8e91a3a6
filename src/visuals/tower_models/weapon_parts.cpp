// Weapon parts: the palisade, crossbow, ballista, turret fittings, catapult, mortar and the
// alchemy vessels. Weapons with several materials are one mesh per material.

#include <glm/geometric.hpp>

#include "visuals/tower_models/part_catalogue.hpp"
#include "visuals/tower_models/part_shapes.hpp"

namespace ew {

namespace {

// Mirrors a shape across the YZ plane: the factor multiplies x offsets and also serves as the
// sideways direction of a bow limb.
constexpr float sides[] = {-1.0f, 1.0f};

// The seven palisade stakes lean by fixed patterns of -1, 0 and +1.
struct Stake {
    // The x of the foot and of the top alike, so stakes lean only forward, along Z.
    float x;
    glm::vec3 top;
    float shade;
};

// Steps through remainders to vary the stakes without random numbers, so the mesh is the same on
// every run. For k = 2, m is 0 and p is 1: x is -0.3, the top is at (-0.3, 0.95, 0.28) and the
// shade is 0.91. Over k = 0 to 6, x runs from -0.9 to 0.9 and the shade stays within 0.82 to 1.0.
Stake palisade_stake(int k) {
    const float m = static_cast<float>((5 * k) % 3 - 1);
    const float p = static_cast<float>((7 * k) % 3 - 1);
    const float x = -0.9f + 0.3f * static_cast<float>(k);
    return Stake{x, glm::vec3(x, 0.95f + 0.12f * m, 0.22f + 0.06f * p),
                 0.82f + 0.045f * static_cast<float>((11 * k) % 5)};
}

// Wood and iron gather in separate builders because each becomes a mesh with its own material.
// Within the wood, colour is set on the builder before the shapes it applies to, so the order of
// set_srgb and shape calls matters.
void add_palisade(PartCatalogue& catalogue) {
    MeshBuilder wood(0.5f);
    MeshBuilder iron(0.5f);
    for (int k = 0; k < 7; ++k) {
        const Stake stake = palisade_stake(k);
        set_srgb(wood, 0.62f * stake.shade, 0.5f * stake.shade, 0.38f * stake.shade);
        wood.beam({stake.x, -0.1f, 0.0f}, stake.top, 0.13f, 0.13f, 0.02f);
        // The dark tip colour replaces the stake's shade, which is why the shade is set again at
        // the start of each turn of the loop.
        set_srgb(wood, 0.2f, 0.15f, 0.12f);
        // The tip follows the stake's lean measured from its axis point at height 0.
        const glm::vec3 u = glm::normalize(glm::vec3(0.0f, stake.top.y, stake.top.z));
        // Begins 0.02 inside the stake's top, so no gap shows at the joint, and ends 0.22 beyond
        // it.
        add_bipyramid(wood, stake.top - 0.02f * u, stake.top + 0.22f * u, 0.08f, 4);
        // Scaling the top's z by 0.33 moves the iron forward with the lean: for k = 2 it sits at z
        // = 0.092.
        add_box(iron, {0.16f, 0.05f, 0.16f}, 0.01f, {stake.x, 0.32f, 0.33f * stake.top.z});
    }
    set_srgb(wood, 0.42f, 0.33f, 0.25f);
    // The upper rail lies further forward than the lower one, 0.17 against 0.1, because the stakes
    // lean toward +Z as they rise.
    wood.beam({-1.0f, 0.3f, 0.1f}, {1.0f, 0.3f, 0.1f}, 0.1f, 0.12f, 0.02f);
    wood.beam({-1.0f, 0.62f, 0.17f}, {1.0f, 0.62f, 0.17f}, 0.1f, 0.12f, 0.02f);
    set_srgb(wood, 0.55f, 0.47f, 0.33f);
    // The blocks share x with the outermost stakes and height and depth with the two rails, so
    // they cover the crossings; moving a rail means moving its pair.
    for (const float x : {-0.9f, 0.9f}) {
        add_box(wood, {0.17f, 0.09f, 0.17f}, 0.03f, {x, 0.3f, 0.1f});
        add_box(wood, {0.17f, 0.09f, 0.17f}, 0.03f, {x, 0.62f, 0.17f});
    }
    add_built(catalogue, "palisade_wood", std::move(wood));
    add_built(catalogue, "palisade_iron", std::move(iron));
}

// The three meshes are modelled about one origin with the front toward +Z. spawn_crossbow places
// them with one transform, so a shift in one builder alone would pull the weapon apart.
void add_crossbow(PartCatalogue& catalogue) {
    MeshBuilder wood(0.5f);
    wood.beam({0.0f, 0.15f, -0.3f}, {0.0f, 0.15f, 0.47f}, 0.09f, 0.09f, 0.015f);
    wood.beam({0.0f, 0.12f, -0.4f}, {0.0f, 0.13f, -0.2f}, 0.12f, 0.15f, 0.02f);
    wood.beam({0.0f, 0.14f, -0.1f}, {0.0f, 0.04f, -0.15f}, 0.05f, 0.06f, 0.01f);

    MeshBuilder iron(0.5f);
    MeshBuilder string(0.5f);
    add_box(iron, {0.13f, 0.08f, 0.07f}, 0.012f, {0.0f, 0.16f, 0.44f});
    for (const float s : sides) {
        // Each limb starts beside the front block at x = ±0.05, heads outward and bends back
        // toward -Z.
        const auto limb = collect_curve_points({0.05f * s, 0.16f, 0.44f}, {s, 0.0f, 0.0f}, 0.43f,
                                               {0.0f, 0.0f, -1.0f}, 0.15f, 6);
        iron.tube(limb, 0.05f, 0.036f, 0.55f);
        iron.beam({0.05f * s, 0.16f, 0.47f}, {0.0f, 0.16f, 0.56f}, 0.018f, 0.018f, 0.004f);
        // The string starts at the limb's last point and so follows a change to its curve. Both
        // halves meet at (0, 0.18, 0.12), where the small iron box below is centred.
        string.beam(limb.back(), {0.0f, 0.18f, 0.12f}, 0.013f, 0.013f, 0.003f);
    }
    iron.beam({0.0f, 0.1f, 0.03f}, {0.0f, 0.05f, 0.0f}, 0.016f, 0.02f, 0.004f);
    add_box(iron, {0.05f, 0.04f, 0.05f}, 0.008f, {0.0f, 0.18f, 0.12f});
    add_built(catalogue, "xbow_wood", std::move(wood));
    add_built(catalogue, "xbow_iron", std::move(iron));
    add_built(catalogue, "xbow_string", std::move(string));
}

// Built like the crossbow as wood, iron and string about a shared origin, for spawn_ballista to
// place together.
void add_ballista(PartCatalogue& catalogue) {
    MeshBuilder wood(0.5f);
    wood.beam({0.0f, 0.0f, -0.45f}, {0.0f, 0.0f, 0.55f}, 0.14f, 0.12f, 0.02f);
    wood.beam({-0.27f, 0.03f, 0.45f}, {0.27f, 0.03f, 0.45f}, 0.1f, 0.16f, 0.02f);
    for (const float s : sides) {
        const float m = 0.2f * s;
        wood.beam({m, -0.1f, 0.45f}, {m, 0.2f, 0.45f}, 0.1f, 0.1f, 0.015f);
        // The handles start at x = ±0.12, just inside the ends of the winch drum, which reaches
        // ±0.13 once it is turned.
        wood.beam({0.12f * s, 0.0f, -0.4f}, {m, 0.1f, -0.4f}, 0.025f, 0.025f, 0.005f);
    }
    // A lathe shape stands along Y, so the drum is made in its own builder and then turned to lie
    // along X. It must be appended before the wood is moved into the catalogue.
    MeshBuilder winch(0.5f);
    add_lathe(winch, {{0.07f, -0.13f}, {0.07f, 0.13f}}, 12, Caps::both);
    eng::Transform across = eng::Transform::from_xyz(0.0f, 0.0f, -0.4f);
    across.rotation = glm::quat(0.70710677f, 0.0f, 0.0f, 0.70710677f); // a quarter turn about Z
    wood.append(winch, across);

    MeshBuilder iron(0.5f);
    MeshBuilder string(0.5f);
    iron.beam({0.0f, 0.07f, -0.3f}, {0.0f, 0.07f, 0.5f}, 0.045f, 0.02f, 0.005f);
    for (const float s : sides) {
        const float m = 0.2f * s;
        // These plates and the next pair are wider than the 0.1 posts and share their x and z, so
        // they show as bands near the foot and the head.
        add_box(iron, {0.125f, 0.035f, 0.125f}, 0.008f, {m, -0.05f, 0.45f});
        add_box(iron, {0.125f, 0.035f, 0.125f}, 0.008f, {m, 0.15f, 0.45f});
        // Starts at x = ±0.25, outside the posts at ±0.2, and at the height and depth of the
        // cross-beam.
        const auto limb = collect_curve_points({0.25f * s, 0.03f, 0.45f}, {s, 0.0f, 0.0f}, 0.42f,
                                               {0.0f, 0.0f, -1.0f}, 0.2f, 6);
        iron.tube(limb, 0.075f, 0.06f, 0.6f);
        string.beam(limb.back(), {0.0f, 0.08f, -0.05f}, 0.02f, 0.02f, 0.004f);
    }
    add_box(iron, {0.06f, 0.05f, 0.06f}, 0.01f, {0.0f, 0.08f, -0.05f});
    add_built(catalogue, "bal_wood", std::move(wood));
    add_built(catalogue, "bal_iron", std::move(iron));
    add_built(catalogue, "bal_string", std::move(string));
}

} // namespace

// The rigs find parts by these strings, and required_part_mesh aborts on an unknown one, so a
// rename must be made on both sides. Lathe profiles list radius and height pairs; a point of
// radius 0 brings the surface to the axis.
void add_weapon_parts(PartCatalogue& c) {
    add_palisade(c);
    add_crossbow(c);
    add_ballista(c);
    add_built(
        c, "swivel",
        lathe_part(0.5f, {{0.3f, -0.04f}, {0.3f, 0.015f}, {0.27f, 0.04f}, {0.0f, 0.04f}}, 16, Caps::both));
    add_built(c, "scope",
              lathe_part(0.3f,
                         {{0.035f, -0.16f},
                          {0.045f, -0.13f},
                          {0.03f, -0.1f},
                          {0.03f, 0.1f},
                          {0.045f, 0.13f},
                          {0.035f, 0.16f}},
                         12, Caps::both));
    add_built(c, "shield_plate", box_part(0.5f, {0.7f, 0.3f, 0.05f}, 0.015f));
    CatapultFrame frame = build_catapult_frame();
    add_mesh(c, "cat_frame", std::move(frame.wood));
    add_mesh(c, "cat_frame_iron", std::move(frame.iron));
    add_built(c, "cat_platform", box_part(0.5f, {0.8f, 0.08f, 1.0f}, 0.015f));
    add_built(c, "cat_upright", box_part(0.5f, {0.08f, 0.5f, 0.08f}, 0.015f));
    add_mesh(c, "cat_axle", part_cylinder(0.04f, 0.36f));
    add_built(c, "cat_arm", box_part(0.5f, {0.08f, 0.08f, 1.1f}, 0.015f));
    // The profile climbs the outside to the rim at 0.05, then comes back down inside to a floor at
    // -0.02, which leaves a hollow for the ball.
    add_built(c, "cat_bucket",
              lathe_part(0.4f,
                         {{0.1f, -0.05f}, {0.15f, 0.05f}, {0.12f, 0.05f}, {0.08f, -0.02f}, {0.0f, -0.02f}},
                         14, Caps::both));
    add_result(c, "cat_ball", part_icosphere(0.12f, 2));
    add_built(c, "cat_weight", box_part(0.5f, {0.3f, 0.3f, 0.3f}, 0.03f));
    add_mesh(c, "cat_wheel", part_cylinder(0.18f, 0.03f, 12));
    add_built(c, "mortar_drum",
              lathe_part(0.8f, {{0.58f, -0.3f}, {0.62f, -0.22f}, {0.58f, 0.22f}, {0.52f, 0.3f}, {0.0f, 0.3f}},
                         8, Caps::both));
    // After the lip at 0.31 the profile turns back into the bore and ends at 0.16. The rig sets
    // its vial at 0.2 along the barrel, between that floor and the lip.
    add_built(c, "mortar_barrel",
              lathe_part(0.4f,
                         {{0.17f, -0.32f},
                          {0.2f, -0.27f},
                          {0.18f, -0.2f},
                          {0.15f, 0.12f},
                          {0.2f, 0.2f},
                          {0.23f, 0.3f},
                          {0.19f, 0.31f},
                          {0.12f, 0.16f},
                          {0.0f, 0.16f}},
                         14, Caps::both));
    add_built(c, "vat",
              lathe_part(0.4f,
                         {{0.0f, -0.26f},
                          {0.2f, -0.22f},
                          {0.25f, -0.02f},
                          {0.21f, 0.16f},
                          {0.09f, 0.24f},
                          {0.09f, 0.32f},
                          {0.0f, 0.32f}},
                         16, Caps::both));
    // pipe_transform stretches this mesh along Y by the distance to span, so changing the 0.5
    // would change the reach of each pipe.
    add_mesh(c, "pipe", part_cylinder(0.028f, 0.5f, 8));
    add_built(
        c, "tank",
        lathe_part(
            0.4f,
            {{0.0f, -0.2f}, {0.12f, -0.2f}, {0.13f, -0.16f}, {0.13f, 0.16f}, {0.12f, 0.2f}, {0.0f, 0.2f}}, 12,
            Caps::both));
    add_mesh(c, "quiver", part_cylinder(0.08f, 0.2f));
}

} // namespace ew
