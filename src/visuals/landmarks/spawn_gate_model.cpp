/*
 * Builds a spawn gate from the layout functions' data: each step fills mesh builders, stores the
 * meshes and spawns them under the root. Still pieces that share a material are mostly merged into
 * one mesh, while anything that moves is an entity of its own carrying Bob or Spin. The gate's
 * index seeds the varied shapes, so the same index gives the same gate. The context lends its mesh
 * and material stores, which must outlive the call, and the gate adds its own ring and swirl
 * materials to the latter.
 */
#include "visuals/landmarks/spawn_gate_model.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/visibility.hpp"
#include "ew/core/angles.hpp"
#include "visuals/landmarks/gate_layout.hpp"
#include "visuals/landmarks/keep_layout.hpp"
#include "visuals/landmarks/landmark_parts.hpp"
#include "visuals/tower_models/tower_model_components.hpp"

namespace ew::visuals::landmarks {

namespace {

void add_beams(MeshBuilder& b, const std::vector<BeamSpec>& beams) {
    for (const BeamSpec& beam : beams)
        b.beam(beam.from, beam.to, beam.width, beam.depth, beam.bevel);
}

// Mortar grey darkened past its own luminance: black, as are the colours made from it.
eng::Color platform_colour() {
    return eng::darker(keep_mortar_grey(), 0.15f);
}

void add_platform(eng::ChildSpawner& root, const GateContext& gate) {
    const std::uint32_t g = gate.index;
    const eng::Color c1 = platform_colour();
    // Run twice by spawn_masonry_part, so all variation has to come from the gate index.
    const auto platform = [&](MeshBuilder& b) {
        // Seeds 7g + 1 and 7g + 2 never meet between gates: gate 0 uses 1 and 2, gate 1 uses 8 and
        // 9.
        b.masonry_ring(1.25f, -0.05f, 0.17f, 2, 40, 0.1f, c1, 7 * g + 1);
        b.masonry_ring(1.02f, 0.12f, 0.1f, 1, 32, 0.08f, c1, 7 * g + 2);
        b.set_colour(eng::darker(c1, 0.1f));
        // Both points share one height, so the lathe gives a flat ring; it closes the step and
        // runs in under the upper course, whose radius is 1.02.
        const glm::vec2 ring[] = {{1.21f, 0.118f}, {0.97f, 0.118f}};
        b.lathe(ring, 32, false, false);
        const glm::vec2 floor[] = {{0.99f, 0.2f}, {0.0f, 0.2f}};
        b.lathe(floor, 32, false, false);

        const float inner[] = {0.22f, 0.58f};
        const float outer[] = {0.58f, 0.96f};
        const std::uint32_t counts[] = {9, 14};
        for (std::uint32_t m = 0; m < 2; ++m) {
            // Each band is inset by 0.012 on both edges, which leaves a joint 0.024 wide where the
            // two bands meet at radius 0.58.
            const float ri = inner[m] + 0.012f;
            const float ro = outer[m] - 0.012f;
            for (std::uint32_t c = 0; c < counts[m]; ++c) {
                const Flagstone stone = gate_flagstone(g, m, c);
                const glm::vec4 lin = c1.to_vec4();
                b.colour = glm::vec4(glm::vec3(lin) * stone.brightness, 1.0f);
                const float y = stone.height;
                // Three straight quads approximate the stone's arc: one spanning 36 degrees is cut
                // into steps of 12.
                for (int s = 0; s < 3; ++s) {
                    const float step = (stone.to_angle - stone.from_angle) / 3.0f;
                    const float p0 = stone.from_angle + static_cast<float>(s) * step;
                    const float p1 = stone.from_angle + static_cast<float>(s + 1) * step;
                    // Starting from the larger angle makes the corners run counter-clockwise seen
                    // from above, so the quad faces up; swapping p0 and p1 would turn it over.
                    b.quad(
                        {ri * std::cos(p1), y, ri * std::sin(p1)}, {ro * std::cos(p1), y, ro * std::sin(p1)},
                        {ro * std::cos(p0), y, ro * std::sin(p0)}, {ri * std::cos(p0), y, ri * std::sin(p0)});
                }
            }
        }
        // A low boss fills the middle, inside the inner band's edge at 0.232, and rises 0.028
        // above the floor.
        const glm::vec2 centre[] = {{0.205f, 0.2f}, {0.2f, 0.225f}, {0.0f, 0.228f}};
        b.lathe(centre, 16, false, false);
    };
    spawn_masonry_part(root, gate.meshes, 0.4f, platform, gate.materials.stone_pale);

    // The cracks need the glowing vein material, so they cannot join the platform mesh.
    MeshBuilder cracks(0.2f);
    add_beams(cracks, gate_cracks(g));
    spawn_mesh_part(root, gate.meshes, std::move(cracks), gate.materials.vein_stone,
                    eng::Transform::identity(), Shadow::none);
}

void add_shards_and_runes(eng::ChildSpawner& root, const GateContext& gate) {
    MeshBuilder b(0.3f);
    for (const Shard& shard : gate_shards(gate.index)) {
        // A five-sided spike sunk a little into the ground.
        MeshBuilder spike(0.3f);
        const float s = shard.size;
        // Width and height scale with the size but the sunk depth stays 0.06: at size 0.5 the
        // spike is 0.1 in radius at its base and ends at height 0.5.
        const glm::vec2 profile[] = {{0.2f * s, -0.06f}, {0.17f * s, 0.62f * s}, {0.0f, s}};
        spike.lathe(profile, 5, false, true);
        // The shard's own transform is baked in here, so all shards become one mesh and one
        // entity.
        b.append(spike, shard.at);
    }
    spawn_mesh_part(root, gate.meshes, std::move(b), gate.materials.dark_stone);

    MeshBuilder band(0.25f);
    const glm::vec2 profile[] = {{1.25f, 0.112f}, {1.08f, 0.128f}};
    band.lathe(profile, 32, false, false);
    spawn_mesh_part(root, gate.meshes, std::move(band), gate.portal_runes, eng::Transform::identity(),
                    Shadow::none);
}

void add_horns(eng::ChildSpawner& root, const GateContext& gate) {
    const std::uint32_t g = gate.index;
    for (const float side : {-1.0f, 1.0f}) {
        const auto points = curved_horn_points(side);
        MeshBuilder body(0.3f);
        // Each horn has its own seed, so the pair is not an exact mirror image: for gate 2 the
        // right horn takes 21 and the left 22.
        add_horn(body, points, 0.44f, side < 0.0f ? 10 * g + 2 : 10 * g + 1);
        spawn_mesh_part(root, gate.meshes, std::move(body), gate.materials.dark_stone);
        // The glowing inner edge follows the first nine points, shifted toward the portal.
        MeshBuilder edge(0.25f);
        // The sign of side turns the shift toward x = 0: the horn at side 1 moves its edge by
        // -0.13, the other by +0.13.
        const glm::vec3 inward(-0.13f * side, 0.0f, 0.0f);
        // Eight beams join nine points, so the curve must have at least nine: j = 7 reads
        // points[8].
        for (std::size_t j = 0; j < 8; ++j)
            edge.beam(points[j] + inward, points[j + 1] + inward, 0.035f, 0.05f, 0.008f);
        spawn_mesh_part(root, gate.meshes, std::move(edge), gate.materials.vein_stone,
                        eng::Transform::identity(), Shadow::none);
    }
}

void add_floating_stones(eng::ChildSpawner& root, const GateContext& gate) {
    MeshBuilder key(0.3f);
    key.rounded_box({0.26f, 0.3f, 0.22f}, 0.04f);
    const glm::vec3 key_at(0.0f, 2.15f, 0.0f);
    spawn_mesh_part(root, gate.meshes, std::move(key), gate.materials.dark_stone,
                    eng::Transform::from_translation(key_at))
        .insert(Bob{key_at, 0.06f, 0.5f, 0.0f}, Spin{{0.0f, 1.0f, 0.0f}, 0.25f});

    // An entity without a mesh, centred on the portal; its slow spin carries all the stones
    // around.
    root.spawn(eng::Transform::from_xyz(0.0f, gate.portal_height, 0.0f), eng::Visibility::Inherited,
               Spin{{0.0f, 1.0f, 0.0f}, 0.35f})
        .with_children([&](eng::ChildSpawner& pivot) {
            for (std::uint32_t j = 0; j < 7; ++j) {
                const OrbitStone stone = gate_orbit_stone(gate.index, j);
                MeshBuilder b(0.3f);
                b.set_colour(eng::darker(keep_mortar_grey(), 0.1f));
                b.rounded_box(glm::vec3(stone.size), 0.02f);
                // Position and Bob are relative to the pivot, so a stone bobs and tumbles by
                // itself while the pivot moves it along its circle.
                spawn_mesh_part(pivot, gate.meshes, std::move(b), gate.materials.dark_stone,
                                eng::Transform::from_translation(stone.position))
                    .insert(Bob{stone.position, 0.08f, stone.bob_speed, stone.bob_phase},
                            Spin{{0.84515f, 0.50709f, 0.16903f}, 0.8f});
            }
        });
}

void add_portal(eng::ChildSpawner& root, const GateContext& gate) {
    const float h = gate.portal_height;
    // Set 0.03 behind the first swirl so the surfaces do not coincide; scaled by 0.75, the disc of
    // radius 0.82 becomes 0.615.
    eng::Transform face = eng::Transform::from_xyz(0.0f, h, -0.03f);
    face.scale = glm::vec3(0.75f);
    root.spawn(eng::Mesh3d{gate.disc}, eng::MeshMaterial3d{gate.portal_void}, face,
               eng::Visibility::Inherited, eng::NotShadowCaster{});

    eng::Transform ring = eng::Transform::from_xyz(0.0f, h, 0.0f);
    // A quarter turn about X brings the torus axis from Y to Z, the way the portal faces.
    ring.rotation = glm::angleAxis(kPi / 2.0f, glm::vec3(1.0f, 0.0f, 0.0f)); // upright around the portal
    root.spawn(eng::Mesh3d{gate.meshes.add(eng::torus_mesh(0.03f, 0.83f, 8, 48))},
               eng::MeshMaterial3d{gate.material_store.add(portal_ring_material())}, ring,
               eng::Visibility::Inherited, eng::NotShadowCaster{});

    // Counter-rotating layers, the smallest in front.
    struct Layer {
        glm::vec3 srgb;
        float intensity;
        float spin;
        float scale;
    };
    // Smaller layers are brighter and faster, and the signs of the spins alternate; the radii come
    // to 0.82, 0.656 and 0.41.
    const Layer layers[] = {{{0.45f, 0.12f, 0.95f}, 2.5f, 0.9f, 1.0f},
                            {{0.85f, 0.3f, 1.0f}, 3.5f, -1.5f, 0.8f},
                            {{1.0f, 0.75f, 1.0f}, 5.0f, 2.4f, 0.5f}};
    for (int n = 0; n < 3; ++n) {
        const Layer& layer = layers[n];
        // Steps of 0.015 along Z keep the layers from lying in one plane and flickering against
        // each other.
        eng::Transform at = eng::Transform::from_xyz(0.0f, h, 0.015f * static_cast<float>(n));
        at.scale = glm::vec3(layer.scale);
        // All layers share the disc mesh, but each needs its own material for its tint and
        // intensity.
        root.spawn(eng::Mesh3d{gate.disc},
                   eng::MeshMaterial3d{gate.material_store.add(
                       swirl_layer_material(layer.srgb, layer.intensity, gate.swirl))},
                   at, eng::Visibility::Inherited, eng::NotShadowCaster{},
                   Spin{{0.0f, 0.0f, 1.0f}, layer.spin});
    }

    // Placed 0.6 in front of the portal, the light falls on the platform and horns; the portal
    // surfaces are unlit and do not react to it.
    spawn_flickering_light(root, {0.0f, h, 0.6f}, eng::Color::srgb(0.72f, 0.32f, 1.0f), 70000.0f, 9.0f, 0.0f);
}

} // namespace

void add_horn(MeshBuilder& builder, std::span<const glm::vec3> points, float width, std::uint32_t seed) {
    add_beams(builder, horn_beams(points, width, seed));
}

// The steps share nothing but the context and the root, so their order affects only the order of
// the children and stored assets.
void build_spawn_gate(eng::ChildSpawner& root, const GateContext& gate) {
    add_platform(root, gate);
    add_shards_and_runes(root, gate);
    add_horns(root, gate);
    add_floating_stones(root, gate);
    add_portal(root, gate);
}

} // namespace ew::visuals::landmarks
