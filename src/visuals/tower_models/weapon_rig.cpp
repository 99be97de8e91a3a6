/*
 * Assembles the moving weapon on top of a tower and reports where its shots leave. The entry point
 * resolves accents and look, then passes the spawner to the builder for the tower id. Builders
 * spawn parts as children in rig space, with +Z as the front, and attach the components that mark
 * motion, charge and ammunition. They return muzzle points in the same space; where ammunition
 * carries slot numbers, slot i belongs to muzzle i, so both must be added in the same order.
 */
#include "visuals/tower_models/weapon_rig.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ew/core/angles.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/tower_models/tower_parts.hpp"

namespace ew {

namespace {
using Muzzles = std::vector<glm::vec3>;

// Divides a full turn into n equal steps: k = 1 of 4 gives a quarter turn. n must not be 0, and k
// stops at n - 1 because k = n would land on the first place again.
float ring_angle(int k, int n) {
    return static_cast<float>(k) / static_cast<float>(n) * 2.0f * kPi;
}

// A crystal's glowing heart, a child of the crystal part.
void spawn_crystal_core(eng::EntityCommands crystal, const TowerMeshLibrary& lib, const TowerAccents& acc) {
    // As a child the core takes on the crystal's scale and motion. Under an obelisk crystal of
    // size 0.95 its x scale becomes 0.95 × 0.75 = 0.7125.
    crystal.with_children([&](eng::ChildSpawner& s) {
        spawn_glow_part(s, lib, "orb_core", acc.core, place({0, 0, 0}, {}, {0.75f, 1.9f, 0.75f}));
    });
}

// Everything is placed about the origin; the caller's group supplies offset, tilt and size. The
// spear's position goes into both its transform and its Ammo, and the two must agree.
void spawn_ballista(eng::ChildSpawner& s, const TowerMeshLibrary& lib, std::uint64_t slot) {
    spawn_part(s, lib, "bal_wood", lib.wood, place({0, 0, 0}));
    spawn_part(s, lib, "bal_iron", lib.iron, place({0, 0, 0}));
    spawn_part(s, lib, "bal_string", lib.cream, place({0, 0, 0}));
    const glm::vec3 spear(0.0f, 0.09f, 0.2f);
    spawn_part(s, lib, "proj_spear", lib.steel, place(spear)).insert(Ammo{slot, spear});
}

Muzzles arbalest(eng::ChildSpawner& s, const TowerMeshLibrary& lib, std::uint32_t level, RigLook look) {
    spawn_part(s, lib, "swivel", lib.iron, place({0, 0, 0}));
    if (look == RigLook::first_branch) {
        // The group's stretch applies to the whole crossbow, so the muzzle is scaled by hand to
        // match: 0.21 × 1.2 = 0.252 high and 0.52 × 1.7 = 0.884 forward. Changing the scale means
        // changing the returned point.
        spawn_group(s, place({0, 0, 0}, {}, {1.2f, 1.2f, 1.7f})).with_children([&](eng::ChildSpawner& g) {
            spawn_crossbow(g, lib, 0.0f, 0);
        });
        spawn_part(s, lib, "scope", lib.gold, place({0, 0.31f, -0.05f}, turn_x(kPi / 2.0f)));
        return {{0.0f, 0.252f, 0.884f}};
    }
    if (look == RigLook::second_branch) {
        // The order sets the slots: 0 is left at -0.24, 1 is right at 0.24 and 2 is the middle.
        // Crossbow and muzzle are added in one pass to keep them paired.
        const float xs[] = {-0.24f, 0.24f, 0.0f};
        Muzzles muzzles;
        for (std::uint64_t slot = 0; slot < 3; ++slot) {
            spawn_crossbow(s, lib, xs[slot], slot);
            muzzles.push_back({xs[slot], 0.21f, 0.52f});
        }
        spawn_part(s, lib, "shield_plate", lib.iron, place({0, 0.08f, 0.62f}));
        return muzzles;
    }
    // The base look has one crossbow below level 2 and a pair at level 2.
    if (level < 2) {
        spawn_crossbow(s, lib, 0.0f, 0);
        return {{0.0f, 0.21f, 0.52f}};
    }
    spawn_crossbow(s, lib, -0.16f, 0);
    spawn_crossbow(s, lib, 0.16f, 1);
    return {{-0.16f, 0.21f, 0.52f}, {0.16f, 0.21f, 0.52f}};
}

Muzzles catapult(eng::ChildSpawner& s, const TowerMeshLibrary& lib, std::uint32_t level, RigLook look) {
    spawn_part(s, lib, "cat_frame", lib.wood, place({0, 0, 0}));
    spawn_part(s, lib, "cat_frame_iron", lib.iron, place({0, 0, 0}));
    // Each row holds x, z and lean. On each side the rear upright leans forward and the front one
    // back, so their tops draw together under the axle.
    const float uprights[4][3] = {
        {-0.32f, -0.12f, 0.25f}, {-0.32f, 0.12f, -0.25f}, {0.32f, -0.12f, 0.25f}, {0.32f, 0.12f, -0.25f}};
    for (const auto& u : uprights)
        spawn_part(s, lib, "cat_upright", lib.wood, place({u[0], 0.3f, u[1]}, turn_x(u[2])));
    // The cylinder stands along Y, and a quarter turn about Z lays it across the frame.
    spawn_part(s, lib, "cat_axle", lib.iron, place({0, 0.52f, 0}, turn_z(kPi / 2.0f)));
    // The group sits at the axle's height, so turning it swings the arm about the axle. Its own
    // rotation starts level because the resting tilt is given to the parts inside.
    spawn_group(s, place({0, 0.52f, 0})).insert(ThrowArm{}).with_children([&](eng::ChildSpawner& arm) {
        // The arm rests tilted back; the cup and the weight follow its tilt.
        const glm::quat q = turn_x(-0.45f);
        spawn_part(arm, lib, "cat_arm", lib.wood, place({0, 0, 0}, q));
        // Rotating the offset keeps the cup on the tilted arm: (0, 0.06, -0.55) becomes about (0,
        // -0.185, -0.521), low and behind the axle. The weight goes through the same turn and ends
        // up high in front.
        const glm::vec3 bucket = q * glm::vec3(0.0f, 0.06f, -0.55f);
        spawn_part(arm, lib, "cat_bucket", lib.iron, place(bucket));
        const MaterialHandle ball = look == RigLook::first_branch    ? lib.ember
                                    : look == RigLook::second_branch ? lib.iron
                                                                     : lib.stone_dark;
        const float size = look == RigLook::second_branch ? 1.5f : 1.0f;
        // The ball's centre is 0.1 above the cup's, so at size 1 its 0.12 radius reaches down to
        // -0.02, the height of the cup's inner floor.
        spawn_part(arm, lib, "cat_ball", ball,
                   place(bucket + glm::vec3(0.0f, 0.1f, 0.0f), {}, glm::vec3(size)))
            .insert(ArmBall{});
        spawn_part(arm, lib, "cat_weight", lib.iron, place(q * glm::vec3(0.0f, -0.12f, 0.5f)));
    });
    if (level >= 2) {
        const float wheels[4][2] = {{-0.44f, -0.36f}, {-0.44f, 0.36f}, {0.44f, -0.36f}, {0.44f, 0.36f}};
        for (const auto& w : wheels)
            spawn_part(s, lib, "cat_wheel", lib.wood, place({w[0], 0.1f, w[1]}, turn_z(kPi / 2.0f)));
    }
    // The shot leaves from above and ahead of the axle, not from the cup's resting place.
    return {{0.0f, 1.1f, 0.25f}};
}

Muzzles frost_obelisk(eng::ChildSpawner& s, const TowerMeshLibrary& lib, const TowerAccents& acc,
                      std::uint32_t level, RigLook look) {
    // Level 3 on the second branch gives 0.8 + 0.45 + 0.35 = 1.6. The same size goes into the
    // transform and into Charge, so they agree at the start.
    const float size =
        0.8f + 0.15f * static_cast<float>(level) + (look == RigLook::second_branch ? 0.35f : 0.0f);
    eng::EntityCommands crystal =
        spawn_glow_part(s, lib, "gem_crystal", acc.gem, place({0, 0, 0}, {}, glm::vec3(size)));
    crystal.insert(Spin{{0, 1, 0}, 0.8f}, Bob{{0, 0, 0}, 0.08f, 1.3f, 0.0f}, Charge{glm::vec3(size), 0.0f});
    spawn_crystal_core(crystal, lib, acc);
    const bool wide = look == RigLook::first_branch;
    // One shard more than the level, and four more on the first branch: level 2 has 3 and a
    // first-branch level 3 has 8. The wider radius of 0.75 makes room for the larger ring.
    const int n = static_cast<int>(level) + 1 + (wide ? 4 : 0);
    const float r = wide ? 0.75f : 0.5f;
    // The ring is a sibling of the crystal, not its child, so it turns the opposite way and keeps
    // clear of the crystal's bobbing and scale.
    spawn_group(s, place({0, 0, 0}))
        .insert(Spin{{0, 1, 0}, -1.6f})
        .with_children([&](eng::ChildSpawner& ring) {
            for (int k = 0; k < n; ++k) {
                const float a = ring_angle(k, n);
                spawn_glow_part(ring, lib, "gem_shard", acc.gem,
                                place({r * std::cos(a), 0.05f, r * std::sin(a)}, {}, glm::vec3(1.4f)))
                    .insert(Spin{{0.28734788f, 0.95782626f, 0.0f}, 2.0f});
            }
        });
    return {{0.0f, 0.0f, 0.25f}};
}

Muzzles arcane_spire(eng::ChildSpawner& s, const TowerMeshLibrary& lib, const TowerAccents& acc,
                     std::uint32_t level, RigLook look) {
    const float size =
        0.9f + 0.12f * static_cast<float>(level) + (look == RigLook::second_branch ? 0.45f : 0.0f);
    // Core and shells hang under one group, so a single Bob and a single Charge move them together
    // while each shell keeps its own spin.
    spawn_group(s, place({0, 0, 0}, {}, glm::vec3(size)))
        .insert(Bob{{0, 0, 0}, 0.1f, 1.0f, 0.0f}, Charge{glm::vec3(size), 0.0f})
        .with_children([&](eng::ChildSpawner& orb) {
            spawn_glow_part(orb, lib, "orb_core", acc.core, place({0, 0, 0}));
            spawn_part(orb, lib, "orb_shell", acc.lens, place({0, 0, 0}, turn_x(0.4f)))
                .insert(Spin{{0, 1, 0}, 1.1f});
            spawn_part(orb, lib, "orb_shell", acc.lens, place({0, 0, 0}, turn_z(0.9f), glm::vec3(0.82f)))
                .insert(Spin{{0, 1, 0}, -1.7f});
        });
    // The cap at 3 also keeps k inside the axes array, whatever the level. The second branch has a
    // single ring.
    const int rings = look == RigLook::second_branch ? 1 : static_cast<int>(std::min(level, 3u));
    // Unit vectors; 0.70710677 is one over the square root of two, for the axis halfway between X
    // and Z.
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 0, 1}, {0.70710677f, 0, 0.70710677f}};
    // The rings lie outside the orb's group, so they do not bob with it and need the size applied
    // here. Each is turned a further 1.1 radians and spins 0.4 faster than the one before.
    for (int k = 0; k < rings; ++k)
        spawn_part(s, lib, "orb_ring", lib.gold,
                   place({0, 0, 0}, yaw(1.1f * static_cast<float>(k)), {size, 0.6f * size, size}))
            .insert(Spin{axes[k], 1.2f + 0.4f * static_cast<float>(k)});
    return {{0.0f, 0.0f, 0.2f}};
}

Muzzles plague_mortar(eng::ChildSpawner& s, const TowerMeshLibrary& lib, const TowerAccents& acc,
                      std::uint32_t level, RigLook look) {
    spawn_part(s, lib, "swivel", lib.iron, place({0, 0, 0}));
    const eng::Transform barrel = place({0, 0.3f, 0.1f}, turn_x(0.75f));
    // Maps a point in barrel space to rig space, so vial, pipe ends and muzzle follow any change
    // to the barrel's placement. It leaves out scale, which holds while the barrel is at unit
    // scale. The muzzle at 0.3 along the barrel comes out near (0, 0.52, 0.304).
    const auto on_barrel = [&](glm::vec3 p) { return barrel.translation + barrel.rotation * p; };
    spawn_part(s, lib, "mortar_barrel", lib.bronze, barrel);
    const glm::vec3 vial = on_barrel({0.0f, 0.2f, 0.0f});
    spawn_part(s, lib, "proj_vial", acc.core, place(vial, barrel.rotation)).insert(Ammo{0, vial});
    for (const float side : {-1.0f, 1.0f}) {
        // The left vat comes first, so leaving the loop here drops only the right one, along with
        // its ring and pipe.
        if (side > 0.0f && level < 2)
            break;
        const float x = 0.32f * side;
        spawn_glow_part(s, lib, "vat", lib.plague_glass, place({x, 0.3f, -0.18f}))
            .with_children([&](eng::ChildSpawner& vat) {
                spawn_glow_part(vat, lib, "orb_core", acc.core,
                                place({0, -0.06f, 0}, {}, {1.1f, 0.8f, 1.1f}));
            });
        spawn_part(s, lib, "trim_ring", lib.iron, place({x, 0.32f, -0.18f}, {}, glm::vec3(0.3f)));
        // Both ends are sunk into their neighbours: the vat's top is at 0.62, and 0.12 from the
        // barrel's axis is inside its outer wall, about 0.17 there.
        spawn_pipe(s, lib, lib.bronze, {x, 0.6f, -0.18f}, on_barrel({0.12f * side, -0.1f, 0.0f}), 1.0f);
    }
    if (look == RigLook::first_branch) {
        const glm::vec3 puddles[] = {
            {-0.4f, 0.05f, 0.3f}, {0.1f, 0.05f, -0.42f}, {0.42f, 0.05f, 0.05f}, {-0.15f, 0.05f, 0.4f}};
        for (const glm::vec3& p : puddles)
            spawn_glow_part(s, lib, "orb_core", acc.gem, place(p, {}, {1.3f, 0.55f, 1.3f}));
    }
    if (look == RigLook::second_branch) {
        spawn_part(s, lib, "tank", lib.bronze, place({-0.45f, 0.2f, 0.25f}));
        spawn_part(s, lib, "tank", lib.bronze, place({0.45f, 0.2f, 0.25f}));
    }
    return {on_barrel({0.0f, 0.3f, 0.0f})};
}

Muzzles sun_lens(eng::ChildSpawner& s, const TowerMeshLibrary& lib, const TowerAccents& acc,
                 std::uint32_t level, RigLook look) {
    spawn_part(s, lib, "swivel", lib.gold, place({0, 0, 0}, {}, glm::vec3(0.8f)));
    // Ring, lens and the spinning mirrors share the height 0.42. The core sits behind the lens and
    // the muzzle in front of it, so these depths and heights should move together.
    spawn_part(s, lib, "lens_ring", lib.gold, place({0, 0.42f, 0.05f}, turn_x(kPi / 2.0f)));
    spawn_glow_part(s, lib, "lens", acc.gem, place({0, 0.42f, 0.05f}, {}, {1.0f, 1.0f, 0.22f}));
    spawn_glow_part(s, lib, "orb_core", acc.core, place({0, 0.42f, -0.15f}, {}, glm::vec3(1.3f)))
        .insert(Charge{glm::vec3(1.3f), 0.0f});
    spawn_pipe(s, lib, lib.gold, {-0.2f, 0, 0}, {-0.42f, 0.42f, 0.05f}, 1.6f);
    spawn_pipe(s, lib, lib.gold, {0.2f, 0, 0}, {0.42f, 0.42f, 0.05f}, 1.6f);
    const int n = level < 2 ? 2 : 4;
    // The mirrors circle in the XY plane, so the group spins about Z and has to be centred on the
    // optical axis.
    spawn_group(s, place({0, 0.42f, -0.15f}))
        .insert(Spin{{0, 0, 1}, 0.9f})
        .with_children([&](eng::ChildSpawner& g) {
            for (int k = 0; k < n; ++k) {
                const float a = ring_angle(k, n);
                spawn_part(g, lib, "mirror", lib.gold,
                           place({0.62f * std::cos(a), 0.62f * std::sin(a), 0}, turn_z(a)));
            }
        });
    if (look == RigLook::first_branch) {
        // An equilateral triangle of radius 0.3 about the lens centre at height 0.42: the lower
        // two are 0.15 below it and 0.3 × cos 30° = 0.2598 to each side.
        const glm::vec3 shards[] = {{0, 0.72f, 0.27f}, {-0.2598f, 0.27f, 0.27f}, {0.2598f, 0.27f, 0.27f}};
        for (const glm::vec3& p : shards)
            spawn_glow_part(s, lib, "gem_shard", acc.gem, place(p, {}, glm::vec3(1.8f)));
    }
    if (look == RigLook::second_branch) {
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * kPi / 4.0f;
            // Taking a quarter turn off the angle points the prong's +Y outward: at a = 0 it is
            // turned onto +X.
            spawn_part(s, lib, "prong", lib.gold,
                       place({0.62f * std::cos(a), 0.42f + 0.62f * std::sin(a), -0.05f},
                             turn_z(a - kPi / 2.0f), glm::vec3(0.6f)));
        }
    }
    return {{0.0f, 0.42f, 0.17f}};
}

Muzzles warding_beacon(eng::ChildSpawner& s, const TowerMeshLibrary& lib, const TowerAccents& acc,
                       std::uint32_t level, RigLook look) {
    eng::EntityCommands crystal =
        spawn_glow_part(s, lib, "gem_crystal", acc.gem, place({0, 0.32f, 0}, {}, glm::vec3(0.75f)));
    // Bob is given the crystal's own position, 0.32 up, so the two have to be changed together.
    crystal.insert(Spin{{0, 1, 0}, 0.7f}, Bob{{0, 0.32f, 0}, 0.06f, 0.9f, 0.0f},
                   Charge{glm::vec3(0.75f), 0.0f});
    spawn_crystal_core(crystal, lib, acc);
    // Level 1 has 3 stones, level 2 has 4, and level 3 has 6 on the first branch and 4 on the
    // second.
    const int n = 4 + (look == RigLook::first_branch ? 2 : 0) - (level < 2 ? 1 : 0);
    spawn_group(s, place({0, -0.55f, 0}))
        .insert(Spin{{0, 1, 0}, 0.6f})
        .with_children([&](eng::ChildSpawner& g) {
            for (int k = 0; k < n; ++k) {
                const float a = ring_angle(k, n);
                // The height follows twice the angle: with 3 stones they sit at 0, -0.069 and
                // 0.069, while 4 stones all lie level. The turn by -a points each stone's local +X
                // outward.
                spawn_part(
                    g, lib, "runestone", acc.runes,
                    place({0.52f * std::cos(a), 0.08f * std::sin(2.0f * a), 0.52f * std::sin(a)}, yaw(-a)));
            }
        });
    if (look == RigLook::second_branch)
        spawn_glow_part(s, lib, "orb_shell", acc.lens, place({0, 0.74f, 0}, {}, glm::vec3(0.8f)))
            .insert(Spin{{0, 1, 0}, 1.4f});
    if (level >= 3)
        spawn_part(s, lib, "trim_ring", lib.gold, place({0, -0.08f, 0}, {}, glm::vec3(0.4f)));
    return {{0.0f, 0.32f, 0.0f}};
}

Muzzles ballistas(eng::ChildSpawner& s, const TowerMeshLibrary& lib, std::uint32_t level, RigLook look) {
    spawn_part(s, lib, "swivel", lib.iron, place({0, 0, 0}, {}, {0.8f, 1.5f, 0.8f}));
    const float size = look == RigLook::second_branch ? 1.3f : 1.0f;
    const std::vector<float> offsets =
        look == RigLook::first_branch ? std::vector<float>{-0.22f, 0.22f} : std::vector<float>{0.0f};
    // A negative turn about X raises the front, so the spears aim upward.
    const glm::quat tilt = turn_x(-0.35f);
    Muzzles muzzles;
    for (std::uint64_t slot = 0; slot < offsets.size(); ++slot) {
        const eng::Transform mount = place({offsets[slot], 0.18f, 0}, tilt, glm::vec3(size));
        spawn_group(s, mount).with_children([&](eng::ChildSpawner& g) { spawn_ballista(g, lib, slot); });
        // Repeats by hand what the mount does to its children: scale, then tilt, then offset. At
        // size 1 and offset 0 the point comes out near (0, 0.539, 0.721).
        muzzles.push_back(mount.translation + tilt * glm::vec3(0.0f, 0.09f * size, 0.8f * size));
    }
    if (level >= 2) {
        spawn_part(s, lib, "quiver", lib.wood, place({-0.3f, 0.2f, -0.3f}));
        spawn_part(s, lib, "quiver", lib.wood, place({0.3f, 0.2f, -0.3f}));
    }
    if (level >= 3)
        spawn_part(s, lib, "trim_ring", lib.gold, place({0, -0.02f, 0}, {}, glm::vec3(0.45f)));
    return muzzles;
}

} // namespace

// Branches show only from level 3. From there index 0 gives the first look, while another index,
// or no branch at all, gives the second.
RigLook rig_look(std::uint32_t level, std::optional<std::uint64_t> branch) {
    if (level < 3)
        return RigLook::base;
    return branch == std::optional<std::uint64_t>(0) ? RigLook::first_branch : RigLook::second_branch;
}

// x shifts the three meshes and the bolt together, so a caller can line up several crossbows. The
// bolt's position is also stored in its Ammo.
void spawn_crossbow(eng::ChildSpawner& s, const TowerMeshLibrary& lib, float x, std::uint64_t slot) {
    spawn_part(s, lib, "xbow_wood", lib.wood, place({x, 0, 0}));
    spawn_part(s, lib, "xbow_iron", lib.iron, place({x, 0, 0}));
    spawn_part(s, lib, "xbow_string", lib.cream, place({x, 0, 0}));
    const glm::vec3 bolt(x, 0.21f, 0.22f);
    spawn_part(s, lib, "proj_bolt", lib.steel, place(bolt)).insert(Ammo{slot, bolt});
}

eng::Transform pipe_transform(glm::vec3 from, glm::vec3 to, float thickness) {
    const float length = glm::length(to - from);
    // Coinciding ends give a length of 0 and an infinite inverse; the check then falls back to +Y,
    // so no invalid direction reaches the rotation, and the pipe has zero length.
    const float inverse = 1.0f / length;
    const glm::vec3 d = std::isfinite(inverse) && inverse > 0.0f ? (to - from) * inverse : glm::vec3(0, 1, 0);
    // The shortest turn of +Y onto d; straight down needs a half turn about any level axis.
    const float c = d.y;
    // For d = (0, 0, 1) this is (1, 1, 0, 0) normalised, a quarter turn about X that takes +Y to
    // +Z. Near straight down all four terms approach 0 and could not be normalised, hence the
    // fixed half turn.
    const glm::quat turn = c < -0.999999f ? glm::quat(0.0f, 1.0f, 0.0f, 0.0f)
                                          : glm::normalize(glm::quat(1.0f + c, d.z, 0.0f, -d.x));
    // Centred between the ends because the mesh extends both ways from its origin; thickness
    // widens only the cross-section.
    return place((from + to) * 0.5f, turn, {thickness, length, thickness});
}

void spawn_pipe(eng::ChildSpawner& s, const TowerMeshLibrary& lib, MaterialHandle material, glm::vec3 from,
                glm::vec3 to, float thickness) {
    spawn_part(s, lib, "pipe", material, pipe_transform(from, to, thickness));
}

// The points returned are in rig space, so the caller has to apply the rig's transform to them. An
// id not listed here gets the ballista rig, with no error.
std::vector<glm::vec3> build_weapon_rig(eng::ChildSpawner& s, const TowerMeshLibrary& lib,
                                        std::string_view id, std::uint32_t level,
                                        std::optional<std::uint64_t> branch) {
    const TowerAccents& acc = accents_for(lib, id);
    const RigLook look = rig_look(level, branch);
    if (id == "arbalest")
        return arbalest(s, lib, level, look);
    if (id == "catapult")
        return catapult(s, lib, level, look);
    if (id == "frost_obelisk")
        return frost_obelisk(s, lib, acc, level, look);
    if (id == "arcane_spire")
        return arcane_spire(s, lib, acc, level, look);
    if (id == "plague_mortar")
        return plague_mortar(s, lib, acc, level, look);
    if (id == "sun_lens")
        return sun_lens(s, lib, acc, level, look);
    if (id == "warding_beacon")
        return warding_beacon(s, lib, acc, level, look);
    return ballistas(s, lib, level, look);
}

} // namespace ew
