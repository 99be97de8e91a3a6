/*
 * Assembles a keep as child entities of one root, with the gate side on +Z. The helpers gather
 * geometry in MeshBuilders and move these into spawn calls that share the context's mesh store and
 * materials. Roof tips and brazier mouths are a second result, appended to the context's point
 * lists while the parts are built. Heights are chained by hand, so one part's top is the next
 * one's base: the mound ends at 0.2, where the walls, gatehouse and donjon begin.
 */
#include "visuals/landmarks/keep_model.hpp"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ew/core/angles.hpp"
#include "visuals/landmarks/keep_layout.hpp"
#include "visuals/landmarks/landmark_components.hpp"
#include "visuals/landmarks/landmark_parts.hpp"
#include "visuals/meshgen/hanging_banner.hpp"

namespace ew::visuals::landmarks {

namespace {
constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};

glm::quat yaw(float angle) {
    return glm::angleAxis(angle, up);
}

// A chamfered box of this builder's colour appended at `at`, optionally turned.
void add_box(MeshBuilder& b, glm::vec3 size, float bevel, glm::vec3 at,
             glm::quat turn = glm::quat(1, 0, 0, 0)) {
    // The box is shaped in a scratch builder so that the turn and offset apply to it alone and not
    // to what b already holds.
    MeshBuilder box = b.scratch();
    box.rounded_box(size, bevel);
    b.append(box, eng::Transform{at, turn, glm::vec3(1.0f)});
}

void add_mound(eng::ChildSpawner& root, const KeepContext& keep) {
    MeshBuilder b(0.4f);
    b.set_colour(keep_mortar_grey());
    // The profile begins a little below y = 0 and ends at 0.2, the height the walls stand on.
    const glm::vec2 profile[] = {{1.38f, -0.05f}, {1.34f, 0.08f}, {1.22f, 0.16f}, {1.18f, 0.2f}};
    b.lathe(profile, 10, false, true);
    for (std::uint32_t k = 0; k < keep_boulder_count; ++k) {
        const KeepBoulder boulder = keep_boulder(k);
        MeshBuilder stone = b.scratch();
        // The darkening runs from 0.05 to 0.15, so some boulders come out black. Each has its own
        // scratch builder and grey, yet all end up in the mound's single mesh.
        stone.set_colour(eng::darker(keep_mortar_grey(), boulder.darkening));
        stone.rounded_box(boulder.size, 0.04f);
        b.append(stone, boulder.at);
    }
    spawn_mesh_part(root, keep.meshes, std::move(b), keep.materials.stone_pale);
}

void add_curtain_wall(eng::ChildSpawner& root, const KeepContext& keep) {
    const float s = keep.half_width;
    const float w = keep.wall_height;
    const float h = 0.2f + w / 2.0f; // the wall's centre height
    const float t = w + 0.2f;        // its crest
    // The inner end lies at s − front = 0.42 for any s, so the opening stays 0.84 wide and s must
    // exceed 0.42. With s = 1 the right-hand piece is 0.58 long, centred on 0.71, and spans 0.42
    // to 1.
    const float front = s - 0.42f;   // each wall beside the gate opening
    const eng::Color grey = keep_stone_grey();
    const auto wall = [&](MeshBuilder& b) {
        b.masonry_block({2.0f * s, w, 0.16f}, {0.0f, h, -s}, 7, 0.13f, grey, 11);
        b.masonry_block({0.16f, w, 2.0f * s}, {-s, h, 0.0f}, 7, 0.13f, grey, 13);
        b.masonry_block({0.16f, w, 2.0f * s}, {s, h, 0.0f}, 7, 0.13f, grey, 17);
        b.masonry_block({front, w, 0.16f}, {-(s - front / 2.0f), h, s}, 7, 0.13f, grey, 19);
        b.masonry_block({front, w, 0.16f}, {s - front / 2.0f, h, s}, 7, 0.13f, grey, 23);
        // The front wall carries no crenellations.
        b.chain_links({-s, t, -s}, {s, t, -s}, 0.13f, {0.08f, 0.08f, 0.15f});
        b.chain_links({-s, t, -s}, {-s, t, s}, 0.13f, {0.15f, 0.08f, 0.08f});
        b.chain_links({s, t, -s}, {s, t, s}, 0.13f, {0.15f, 0.08f, 0.08f});
    };
    spawn_masonry_part(root, keep.meshes, 0.3f, wall, keep.materials.stone_pale);
}

void add_corner_towers(eng::ChildSpawner& root, const KeepContext& keep) {
    const float s = keep.half_width;
    const std::array<glm::vec2, 4> corners = {{{-s, -s}, {s, -s}, {-s, s}, {s, s}}};
    // Seeds 40 to 43 here, 90 to 93 for the turrets and 120 for the top tower stay apart, so no
    // two towers of a keep share one.
    for (std::uint32_t k = 0; k < corners.size(); ++k) {
        const glm::vec2 c = corners[k];
        keep.spire_points.push_back(build_round_tower(root, keep.meshes, keep.materials, {c.x, 0.2f, c.y},
                                                      0.22f, 1.0f, 0.5f, 40 + k));
        // Points from the keep's axis through the corner, so the half width must not be zero:
        // normalising a zero vector gives NaN. The window sits 0.235 along it from the tower's
        // axis, just outside the radius of 0.22.
        const glm::vec3 out = glm::normalize(glm::vec3(c.x, 0.0f, c.y));
        add_lit_window(root, keep.meshes, keep.materials, glm::vec3(c.x, 0.82f, c.y) + 0.235f * out, out,
                       0.035f, 0.11f);
    }
}

// The gate towers, door and ironwork have fixed z values, while the arch and its lintel follow the
// half width. Changing half_width therefore moves the walls and arch only, and the fixed numbers
// have to be adjusted with it.
void add_gatehouse(eng::ChildSpawner& root, const KeepContext& keep) {
    const float s = keep.half_width;
    const float sides[] = {-0.4f, 0.4f};
    for (std::uint32_t k = 0; k < 2; ++k) {
        const float x0 = sides[k];
        const auto side = [&](MeshBuilder& b) {
            // Each block spans y 0.2 to 1.12 and, on its side, x 0.25 to 0.55, which covers the
            // curtain wall's end at 0.42. Its front lies at z = 1.14, so the window centre at
            // 1.145 is just outside it.
            b.masonry_block({0.3f, 0.92f, 0.32f}, {x0, 0.66f, 0.98f}, 10, 0.1f, keep_stone_grey(), 60 + k);
            b.chain_links({x0 - 0.13f, 1.12f, 1.12f}, {x0 + 0.13f, 1.12f, 1.12f}, 0.065f,
                          {0.05f, 0.08f, 0.06f});
        };
        spawn_masonry_part(root, keep.meshes, 0.3f, side, keep.materials.stone_pale);
        add_lit_window(root, keep.meshes, keep.materials, {x0, 0.86f, 1.145f}, {0.0f, 0.0f, 1.0f}, 0.03f,
                       0.1f);
    }

    MeshBuilder arch(0.3f);
    arch.set_colour(eng::darker(keep_stone_grey(), 0.05f));
    // Half an ellipse from x = 0.29 over to −0.29. The ten points k = 0 to 9 make nine beams,
    // springing from y 0.7 and peaking at about 0.9.
    auto arch_point = [&](int k) {
        const float a = static_cast<float>(k) * kPi / 9.0f;
        return glm::vec3(0.29f * std::cos(a), 0.7f + 0.203f * std::sin(a), s + 0.12f);
    };
    for (int k = 0; k < 9; ++k)
        arch.beam(arch_point(k), arch_point(k + 1), 0.09f, 0.1f, 0.012f);
    add_box(arch, {0.62f, 0.1f, 0.2f}, 0.015f, {0.0f, 1.06f, s + 0.06f});
    spawn_mesh_part(root, keep.meshes, std::move(arch), keep.materials.stone_pale);

    MeshBuilder door(0.25f);
    // On each side of the centre the planks are 0.07 wide at a pitch of 0.075, leaving gaps of
    // 0.005. Their feet are at 0.2.
    for (const float x : {-0.0775f, -0.1525f, -0.2275f, 0.0775f, 0.1525f, 0.2275f})
        add_box(door, {0.07f, 0.5f, 0.04f}, 0.006f, {x, 0.45f, 0.97f});
    spawn_mesh_part(root, keep.meshes, std::move(door), keep.materials.planks);

    // Two bands across the door and the raised portcullis above it.
    MeshBuilder iron(0.25f);
    // The bands reach z = 1.01, which is 0.02 in front of the planks, and their backs are sunk
    // into the wood.
    for (const float y : {0.32f, 0.58f})
        add_box(iron, {0.46f, 0.03f, 0.05f}, 0.004f, {0.0f, y, 0.985f});
    for (const float x : {-0.21f, -0.126f, -0.042f, 0.042f, 0.126f, 0.21f})
        add_box(iron, {0.018f, 0.36f, 0.018f}, 0.003f, {x, 0.82f, 1.06f});
    for (const float y : {0.68f, 0.82f, 0.96f})
        add_box(iron, {0.46f, 0.018f, 0.018f}, 0.003f, {0.0f, y, 1.06f});
    spawn_mesh_part(root, keep.meshes, std::move(iron), keep.materials.iron);
}

void add_donjon(eng::ChildSpawner& root, const KeepContext& keep) {
    const auto donjon = [](MeshBuilder& b) {
        // The block runs from y 0.2 to 1.75 and the slab on it ends at 1.81. Both the
        // crenellations and the top tower start at that 1.81, so a change of height must be
        // carried through to them.
        b.masonry_block({0.86f, 1.55f, 0.86f}, {0.0f, 0.975f, -0.28f}, 17, 0.12f, keep_stone_grey(), 80);
        b.set_colour(eng::darker(keep_stone_grey(), 0.08f));
        add_box(b, {0.94f, 0.06f, 0.94f}, 0.01f, {0.0f, 1.78f, -0.28f});
        const float y = 1.81f;
        // The four runs lie 0.02 outside the block's faces, on the slab, which overhangs by 0.04.
        b.chain_links({-0.43f, y, -0.73f}, {0.43f, y, -0.73f}, 0.1f, {0.07f, 0.09f, 0.06f});
        b.chain_links({-0.43f, y, 0.17f}, {0.43f, y, 0.17f}, 0.1f, {0.07f, 0.09f, 0.06f});
        b.chain_links({-0.45f, y, -0.71f}, {-0.45f, y, 0.15f}, 0.1f, {0.06f, 0.09f, 0.07f});
        b.chain_links({0.45f, y, -0.71f}, {0.45f, y, 0.15f}, 0.1f, {0.06f, 0.09f, 0.07f});
    };
    spawn_masonry_part(root, keep.meshes, 0.3f, donjon, keep.materials.stone_pale);

    struct Window {
        glm::vec3 centre;
        glm::vec3 facing;
    };
    constexpr glm::vec3 front{0, 0, 1}, right{1, 0, 0}, left{-1, 0, 0};
    // The block's faces are at x = ±0.43 and z = 0.15, so each window centre is 0.045 outside its
    // face. The back, toward −Z, has none.
    const Window windows[] = {
        {{-0.2f, 0.82f, 0.195f}, front},  {{0.2f, 0.82f, 0.195f}, front},   {{-0.2f, 1.32f, 0.195f}, front},
        {{0.2f, 1.32f, 0.195f}, front},   {{0.475f, 0.82f, -0.08f}, right}, {{0.475f, 0.82f, -0.48f}, right},
        {{0.475f, 1.32f, -0.08f}, right}, {{0.475f, 1.32f, -0.48f}, right}, {{-0.475f, 0.82f, -0.48f}, left},
        {{-0.475f, 0.82f, -0.08f}, left}, {{-0.475f, 1.32f, -0.48f}, left}, {{-0.475f, 1.32f, -0.08f}, left},
    };
    for (const Window& w : windows)
        add_lit_window(root, keep.meshes, keep.materials, w.centre, w.facing, 0.08f, 0.17f);

    const BannerMaterials cloth{keep.materials.iron, keep.materials.banner};
    spawn_hanging_banner(root, keep.meshes, cloth, {0.0f, 1.67f, 0.2f}, 0.24f, 0.78f);
    spawn_hanging_banner(root, keep.meshes, cloth, {-0.4f, 1.06f, 1.15f}, 0.15f, 0.4f);
    spawn_hanging_banner(root, keep.meshes, cloth, {0.4f, 1.06f, 1.15f}, 0.15f, 0.4f);

    const std::array<glm::vec2, 4> turrets = {
        {{-0.45f, -0.73f}, {0.45f, -0.73f}, {-0.45f, 0.17f}, {0.45f, 0.17f}}};
    for (std::uint32_t k = 0; k < turrets.size(); ++k) {
        const glm::vec3 base(turrets[k].x, 1.43f, turrets[k].y);
        MeshBuilder corbel(0.3f);
        corbel.set_colour(eng::darker(keep_stone_grey(), 0.1f));
        // The corbel widens from a point at height 1.25 to radius 0.13 at the turret's base,
        // closing the underside that hangs past the donjon's corner. The last radius must match
        // the one passed to build_round_tower.
        const glm::vec2 profile[] = {{0.0f, -0.18f}, {0.06f, -0.12f}, {0.13f, 0.0f}};
        corbel.lathe(profile, 10, false, false);
        spawn_mesh_part(root, keep.meshes, std::move(corbel), keep.materials.stone_pale,
                        eng::Transform::from_translation(base));
        keep.spire_points.push_back(
            build_round_tower(root, keep.meshes, keep.materials, base, 0.13f, 0.4f, 0.34f, 90 + k));
    }
}

void add_top_tower_and_pennant(eng::ChildSpawner& root, const KeepContext& keep) {
    // The tower stands on the slab, on the donjon's axis, and its tip comes to 1.81 + 0.72 + 0.08
    // + 0.7 = 3.31.
    const glm::vec3 tip =
        build_round_tower(root, keep.meshes, keep.materials, {0.0f, 1.81f, -0.28f}, 0.27f, 0.72f, 0.7f, 120);
    keep.spire_points.push_back(tip);
    add_lit_window(root, keep.meshes, keep.materials, {0.0f, 2.23f, 0.005f}, {0.0f, 0.0f, 1.0f}, 0.05f,
                   0.12f);

    // Starting 0.05 inside the roof leaves no gap at the tip. The pole then reaches up to 4.08.
    const glm::vec3 pole_base = tip - glm::vec3(0.0f, 0.05f, 0.0f);
    MeshBuilder pole(0.2f);
    const glm::vec2 profile[] = {{0.016f, 0.0f}, {0.013f, 0.82f}};
    pole.lathe(profile, 8, true, true);
    spawn_mesh_part(root, keep.meshes, std::move(pole), keep.materials.wood,
                    eng::Transform::from_translation(pole_base));

    // Eight strips so the cut of the free end follows the edge.
    MeshBuilder cloth(1.0f);
    // The cut begins at x = 0.462, inside strip 5 (0.4125 to 0.495), so that strip's lower edge
    // already slopes. x = 0 lies on the pole, which makes the entity's origin the hinge the cloth
    // swings on.
    for (int j = 0; j < 8; ++j) {
        const float x0 = 0.66f * static_cast<float>(j) / 8.0f;
        const float x1 = 0.66f * static_cast<float>(j + 1) / 8.0f;
        cloth.quad({x0, pennant_edge(x0), 0.0f}, {x1, pennant_edge(x1), 0.0f}, {x1, 0.0f, 0.0f},
                   {x0, 0.0f, 0.0f});
    }
    // animate_landmark_lights replaces this entity's rotation on every run, so a rotation set here
    // would not last. The cloth hangs from 4.04 down to 3.64, above the finial's top at 3.49.
    spawn_mesh_part(root, keep.meshes, std::move(cloth), keep.materials.banner,
                    eng::Transform::from_translation(pole_base + glm::vec3(0.0f, 0.78f, 0.0f)), Shadow::none)
        .insert(Sway{0.0f});
}

void add_braziers_and_lights(eng::ChildSpawner& root, const KeepContext& keep) {
    const float z = 1.31f;
    const float sides[] = {-0.67f, 0.67f};
    for (std::uint32_t k = 0; k < 2; ++k) {
        const float x = sides[k];
        const auto plinth = [&](MeshBuilder& b) {
            // The plinth's top, 0.36 + 0.16 = 0.52, is where the bowl is placed. The bowl's rim is
            // then at 0.65 and the brazier point 0.01 above it.
            b.masonry_block({0.14f, 0.32f, 0.14f}, {x, 0.36f, z}, 3, 0.14f, keep_stone_grey(), 140 + k);
        };
        spawn_masonry_part(root, keep.meshes, 0.3f, plinth, keep.materials.stone_pale);
        MeshBuilder bowl(0.2f);
        // The last point steps in from 0.13 to 0.11 at the same height, which gives the rim a flat
        // lip.
        const glm::vec2 profile[] = {{0.03f, 0.0f}, {0.1f, 0.06f}, {0.13f, 0.13f}, {0.11f, 0.13f}};
        bowl.lathe(profile, 12, true, false);
        spawn_mesh_part(root, keep.meshes, std::move(bowl), keep.materials.iron,
                        eng::Transform::from_xyz(x, 0.52f, z));
        keep.brazier_points.push_back({x, 0.66f, z});
        // copysign gives −1.7 on the left and 1.7 on the right, so the two lights do not get the
        // same value.
        spawn_flickering_light(root, {x, 0.8f, z}, torch_orange(), 9000.0f, 3.5f, std::copysign(1.7f, x));
    }
    spawn_flickering_light(root, {0.0f, 1.1f, 0.42f}, torch_orange(), 14000.0f, 4.0f, 0.4f);
}

} // namespace

// The call order fixes the order of the point lists: four corner spires, four turrets, then the
// top tower, and two brazier points with the left one first. Points are appended and nothing is
// cleared here, so lists reused for another keep hold both sets.
void build_keep(eng::ChildSpawner& root, const KeepContext& keep) {
    add_mound(root, keep);
    add_curtain_wall(root, keep);
    add_corner_towers(root, keep);
    add_gatehouse(root, keep);
    add_donjon(root, keep);
    add_top_tower_and_pennant(root, keep);
    add_braziers_and_lights(root, keep);
}

// The parts are modelled around the tower's own axis and moved when spawned, so base is the centre
// of the tower's foot. The seed reaches only the masonry ring. The returned point is the tip of
// the roof, and the finial rises 0.18 above it.
glm::vec3 build_round_tower(eng::ChildSpawner& root, eng::Assets<eng::Mesh>& meshes,
                            const LandmarkMaterials& materials, glm::vec3 base, float radius, float height,
                            float roof_height, std::uint32_t seed) {
    const float e = radius;
    const float h = height;
    const float r = roof_height;
    const RingCounts counts = round_tower_counts(h, e);
    const auto masonry = [&](MeshBuilder& b) {
        b.masonry_ring(e, 0.0f, h, counts.courses, counts.stones, 0.06f, keep_stone_grey(), seed);
        b.set_colour(eng::darker(keep_stone_grey(), 0.08f));
        // The crown starts 0.02 below the wall's top, so the two overlap, and ends at h + 0.1,
        // exactly where the eight small boxes have their undersides.
        const glm::vec2 crown[] = {{e, h - 0.02f}, {1.18f * e, h + 0.06f}, {1.18f * e, h + 0.1f}};
        b.lathe(crown, 16, false, false);
        b.set_colour(keep_stone_grey());
        for (int j = 0; j < 8; ++j) {
            // A yaw of π/2 − phi turns +Z to (cos phi, 0, sin phi), so each box shows its 0.07
            // width outward and its 0.05 depth runs along the radius.
            const float phi = static_cast<float>(j) / 8.0f * kTwoPi;
            add_box(b, {0.07f, 0.09f, 0.05f}, 0.015f,
                    {1.12f * e * std::cos(phi), h + 0.145f, 1.12f * e * std::sin(phi)},
                    yaw(kPi / 2.0f - phi));
        }
    };
    spawn_masonry_part(root, meshes, 0.3f, masonry, materials.stone_pale,
                       eng::Transform::from_translation(base));

    // The eave overhangs the crown.
    MeshBuilder roof(0.35f);
    // The eave's radius is 1.12 × 1.16, about 1.3 times the tower's, against 1.18 for the crown.
    // Placed at h + 0.08, the roof starts 0.02 below the crown's top.
    const float g = 1.16f * e;
    const glm::vec2 cone[] = {
        {1.12f * g, 0.0f}, {1.02f * g, 0.08f * r}, {0.72f * g, 0.3f * r}, {0.36f * g, 0.62f * r}, {0.0f, r}};
    roof.lathe(cone, 16, false, true);
    spawn_mesh_part(root, meshes, std::move(roof), materials.roof,
                    eng::Transform::from_translation(base + glm::vec3(0.0f, h + 0.08f, 0.0f)));

    MeshBuilder finial(0.2f);
    const glm::vec2 spike[] = {{0.022f, 0.0f}, {0.035f, 0.05f}, {0.012f, 0.1f}, {0.0f, 0.2f}};
    finial.lathe(spike, 8, true, false);
    spawn_mesh_part(root, meshes, std::move(finial), materials.gold,
                    eng::Transform::from_translation(base + glm::vec3(0.0f, h + 0.08f + r - 0.02f, 0.0f)));
    // For a corner tower this gives 0.2 + 1.0 + 0.08 + 0.5 = 1.78.
    return base + glm::vec3(0.0f, h + 0.08f + r, 0.0f);
}

void add_lit_window(eng::ChildSpawner& root, eng::Assets<eng::Mesh>& meshes,
                    const LandmarkMaterials& materials, glm::vec3 centre, glm::vec3 facing, float width,
                    float height) {
    // Turns +Z toward facing: (1, 0, 0) gives π/2 and (0, 0, 1) gives 0. Facing should be a level
    // unit vector, since its y is ignored here and its length scales the pane's offset.
    const glm::quat turn = yaw(std::atan2(facing.x, facing.z));
    MeshBuilder frame(0.3f);
    frame.set_colour(keep_mortar_grey());
    frame.rounded_box({width + 0.05f, height + 0.05f, 0.03f}, 0.008f);
    spawn_mesh_part(root, meshes, std::move(frame), materials.stone_pale,
                    eng::Transform{centre, turn, glm::vec3(1.0f)});
    MeshBuilder pane(0.3f);
    // The pane is 0.005 thicker than the frame and shifted out by 0.004, so its front stands
    // 0.0065 proud and the two faces never coincide. The frame shows as a rim of 0.025 on each
    // side.
    pane.rounded_box({width, height, 0.035f}, 0.004f);
    spawn_mesh_part(root, meshes, std::move(pane), materials.glow,
                    eng::Transform{centre + 0.004f * facing, turn, glm::vec3(1.0f)}, Shadow::none);
}

} // namespace ew::visuals::landmarks
