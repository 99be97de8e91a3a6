/*
 * Assembles the fixed part of a tower from named library meshes, spawned as children of the given
 * spawner. build_tower_body lays the plinth, adds the extras for the level, then picks one body by
 * the tower's id and returns the height for the weapon rig. Positions are literal numbers that
 * must agree with the meshes and with each other, so a taller body also needs a new return value.
 * Banners go through spawn_tower_banner inside a group, which lets one layout serve several places
 * and headings.
 */
#include "visuals/tower_models/tower_body.hpp"

#include <cmath>
#include <numbers>

#include "visuals/tower_models/tower_parts.hpp"

namespace ew {

namespace {

constexpr float deg = std::numbers::pi_v<float> / 180.0f;

void arcane_spire(eng::ChildSpawner& s, const TowerMeshLibrary& lib, const TowerAccents& acc,
                  std::uint32_t level) {
    spawn_part(s, lib, "spire2", lib.stone_pale, place({0, 0, 0}));
    spawn_part(s, lib, "rune_band", acc.runes, place({0, 0.36f, 0}, {}, {1.34f, 0.8f, 1.34f}));
    if (level >= 2)
        spawn_part(s, lib, "rune_band", acc.runes, place({0, 0.88f, 0}, {}, {1.16f, 0.7f, 1.16f}));
    // Each prong leans 0.4 rad outward, away from the spire's axis.
    constexpr float c = 0.14142136f, q = 0.14048043f, w = 0.98006660f;
    // Each row holds x, z and the quaternion's x and z parts. w is cos 0.2 and q is sin 0.2
    // divided by the root of two, half angles for the 0.4 rad lean, while c puts the prongs 0.2
    // from the axis. The signs make each lean axis lie square to its corner's direction: at (c, c)
    // the axis (q, 0, -q) tips +Y towards +X and +Z.
    const float corners[4][4] = {{c, c, q, -q}, {-c, c, q, q}, {-c, -c, -q, q}, {c, -c, -q, -q}};
    for (const auto& k : corners)
        spawn_part(s, lib, "prong", lib.iron, place({k[0], 1.55f, k[1]}, glm::quat(w, k[2], 0.0f, k[3])));
}

void frost_obelisk(eng::ChildSpawner& s, const TowerMeshLibrary& lib, const TowerAccents& acc,
                   std::uint32_t level) {
    spawn_part(s, lib, "obelisk2", lib.stone_pale, place({0, 0, 0}, yaw(45.0f * deg)));
    // A half turn about X points the icicles downward.
    const glm::quat hang = turn_x(std::numbers::pi_v<float>);
    for (int t = 0; t < 3; ++t) {
        const float y = obelisk_ledges[t][1];
        const float w = obelisk_ledges[t][3];
        for (int side = 0; side < 4; ++side) {
            // The extra 45° matches the turn given to the obelisk, so the rows line up with its
            // faces.
            const glm::quat around = yaw((static_cast<float>(side) * 90.0f + 45.0f) * deg);
            const int k = side + t;
            for (int u = 0; u < 3; ++u) {
                // The remainder picks one of four lengths, 0.7, 0.87, 1.03 or 1.2, and k shifts
                // the pattern from side to side and tier to tier. For side 0 of the bottom tier
                // the three icicles get 0.7, 0.87 and 1.03.
                const float e = static_cast<float>((u + 3 * k) % 4) / 3.0f * 0.5f + 0.7f;
                // The sideways shift stays inside the ledge: on the top tier, with half width
                // 0.25, it reaches at most 0.15 + 0.08 = 0.23. The drop grows with e, from 0.035
                // to 0.06, in step with the icicle's length.
                const glm::vec3 offset(static_cast<float>(u - 1) * w * 0.6f +
                                           static_cast<float>((k + u) % 3) * 0.04f,
                                       -0.05f * e, w - 0.015f);
                spawn_glow_part(s, lib, "icicle", acc.gem,
                                place(glm::vec3(0, y, 0) + around * offset, hang, {1.0f, e, 1.0f}));
            }
        }
    }
    // Level 1 gives three clusters 120° apart and level 3 gives five. Adding 2 also keeps the
    // divisor above zero at level 0.
    const float clusters = static_cast<float>(level + 2);
    for (std::uint32_t i = 0; i < level + 2; ++i) {
        const float a = static_cast<float>(i) / clusters * 2.0f * std::numbers::pi_v<float> + 0.4f;
        // The tilt about Z applies first and leans the cluster towards its local +X; yaw(-a) then
        // turns that side outward, because x uses the cosine and z the sine.
        spawn_glow_part(s, lib, "gem_cluster", acc.gem,
                        place({0.44f * std::cos(a), 0.3f, 0.44f * std::sin(a)}, yaw(-a) * turn_z(-0.3f),
                              glm::vec3(1.3f)));
    }
}

void warding_beacon(eng::ChildSpawner& s, const TowerMeshLibrary& lib, const TowerAccents& acc) {
    spawn_part(s, lib, "monolith2", lib.stone_pale, place({0, 0, 0}, yaw(45.0f * deg)));
    for (int j = 0; j < 4; ++j) {
        const float theta = (static_cast<float>(j) * 90.0f + 45.0f) * deg;
        // Here x uses the sine and z the cosine, so yaw(theta) with a positive sign turns the
        // plate's +Z outward. Swapping either convention alone would turn the plates the wrong
        // way.
        spawn_part(s, lib, "rune_plate", acc.runes,
                   place({0.255f * std::sin(theta), 1.04f, 0.255f * std::cos(theta)}, yaw(theta)));
    }
}

void default_body(eng::ChildSpawner& s, const TowerMeshLibrary& lib, std::string_view id,
                  std::uint32_t level) {
    spawn_part(s, lib, "tall_body", lib.stone_pale, place({0, 0.6f, 0}));
    spawn_part(s, lib, "roof_platform", lib.planks, place({0, 1.12f, 0}));
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.0f * deg;
        spawn_part(s, lib, "merlon", lib.stone,
                   place({0.58f * std::cos(a), 1.24f, 0.58f * std::sin(a)}, yaw(-a)));
    }
    if (level >= 2) {
        spawn_part(s, lib, "banner_bar", lib.iron, place({0, 1.02f, 0.66f}, {}, {1.0f, 1.0f, 0.5f}));
        // A banner's bar runs along its local Z, with finials at -0.19 and 0.19, so the quarter
        // turn lays it across the +Z side of the tower.
        spawn_group(s, place({0, 1.0f, 0.8f}, yaw(90.0f * deg)))
            .with_children([&](eng::ChildSpawner& banner) { spawn_tower_banner(banner, lib, id, false); });
    }
}

} // namespace

// All positions are relative to the group the caller made, so move or turn a banner there. The
// pole hangs below the finial at z = -0.19, not under the middle.
void spawn_tower_banner(eng::ChildSpawner& s, const TowerMeshLibrary& lib, std::string_view tower_id,
                        bool with_pole) {
    const TowerAccents& acc = accents_for(lib, tower_id);
    spawn_part(s, lib, "banner_bar", lib.iron, place({0, 0.02f, 0}));
    spawn_part(s, lib, "finial", lib.gold, place({0, 0.02f, -0.19f}));
    spawn_part(s, lib, "finial", lib.gold, place({0, 0.02f, 0.19f}));
    spawn_part(s, lib, "banner", acc.banner, place({0, 0, 0}));
    spawn_part(s, lib, "emblem", acc.emblem, place({0, -0.2f, 0}));
    if (with_pole)
        spawn_part(s, lib, "banner_pole", lib.wood, place({0, -0.33f, -0.19f}));
}

float build_tower_body(eng::ChildSpawner& s, const TowerMeshLibrary& lib, std::string_view id,
                       std::uint32_t level) {
    const TowerAccents& acc = accents_for(lib, id);
    spawn_part(s, lib, "plinth", lib.stone_dark, place({0, -0.05f, 0}, yaw(22.5f * deg)));
    // The level tests build on each other: level 3 gets the corner posts as well as its own ring
    // and banners. They come before the choice of body, so every tower type receives them.
    if (level >= 2) {
        const float corners[4][2] = {{0.56f, 0.56f}, {-0.56f, 0.56f}, {0.56f, -0.56f}, {-0.56f, -0.56f}};
        for (const auto& c : corners) {
            spawn_part(s, lib, "corner_block", lib.stone, place({c[0], 0, c[1]}));
            spawn_part(s, lib, "corner_cap", lib.stone_dark, place({c[0], 0.22f, c[1]}));
        }
    }
    if (level >= 3) {
        spawn_part(s, lib, "trim_ring", lib.gold, place({0, 0.1f, 0}));
        for (const float x : {-0.8f, 0.8f})
            spawn_group(s, place({x, 0.82f, 0})).with_children([&](eng::ChildSpawner& banner) {
                spawn_tower_banner(banner, lib, id, true);
            });
    }
    if (id == "arbalest") {
        spawn_part(s, lib, "arb_tower", lib.stone_pale, place({0, 0.48f, 0}));
        spawn_part(s, lib, "hoarding", lib.wood, place({0, 0.88f, 0}));
        spawn_part(s, lib, "door", lib.planks, place({0, 0.08f, 0}));
        return 0.98f;
    }
    if (id == "catapult") {
        spawn_part(s, lib, "stone_block", lib.stone_pale, place({0, 0.3f, 0}));
        return 0.52f;
    }
    if (id == "sun_lens") {
        spawn_part(s, lib, "fluted_column", lib.wood_polished, place({0, 0, 0}));
        spawn_part(s, lib, "trim_ring", lib.gold, place({0, 0.3f, 0}, {}, glm::vec3(0.42f)));
        spawn_part(s, lib, "trim_ring", lib.gold, place({0, 1.16f, 0}, {}, glm::vec3(0.38f)));
        return 1.4f;
    }
    if (id == "arcane_spire") {
        arcane_spire(s, lib, acc, level);
        return 1.72f;
    }
    if (id == "plague_mortar") {
        spawn_part(s, lib, "mortar_body", lib.stone_pale, place({0, 0.36f, 0}));
        spawn_part(s, lib, "roof_platform", lib.stone_dark, place({0, 0.66f, 0}));
        return 0.68f;
    }
    if (id == "frost_obelisk") {
        frost_obelisk(s, lib, acc, level);
        return 1.88f;
    }
    if (id == "warding_beacon") {
        warding_beacon(s, lib, acc);
        return 1.62f;
    }
    // An id that matches none of the names above ends here and still gets a complete body with a
    // matching rig height.
    default_body(s, lib, id, level);
    return 1.22f;
}

} // namespace ew
