// Tower bodies and weapon rigs: what each type spawns at each level and branch, and the muzzles.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "fixture.hpp"
#include "visuals/tower_models/tower_body.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/tower_models/weapon_rig.hpp"

namespace {

using ew::testing::tower_library;

// Holds the world together with what was built in it, because the entity ids in root mean
// something only in that world. build_body fills height and build_rig fills muzzles; the other
// field keeps its empty default, so a test reads only the one that goes with its builder.
struct Built {
    eng::World world;
    eng::Entity root;
    float height = 0.0f;
    std::vector<glm::vec3> muzzles;
};

// The parts are queued on a command buffer as children of root, and the height is returned through
// the lambda's capture. Use one fresh Built per call: a second call would overwrite root and leave
// the first tower's parts in the same world, where world-wide queries would count them too.
void build_body(Built& b, const char* id, std::uint32_t level) {
    b.root = b.world.spawn(eng::Transform::identity());
    eng::Commands commands = b.world.commands();
    commands.entity(b.root).with_children(
        [&](eng::ChildSpawner& s) { b.height = ew::build_tower_body(s, tower_library(), id, level); });
    // Queued spawns reach the world at the flush; before it the tests would find no children under
    // root.
    b.world.flush();
}

// Same scheme as build_body, but the weapon rig also takes the branch, and what comes back is the
// list of muzzle points in the rig's own space, since root sits at identity.
void build_rig(Built& b, const char* id, std::uint32_t level, std::optional<std::uint64_t> branch) {
    b.root = b.world.spawn(eng::Transform::identity());
    eng::Commands commands = b.world.commands();
    commands.entity(b.root).with_children([&](eng::ChildSpawner& s) {
        b.muzzles = ew::build_weapon_rig(s, tower_library(), id, level, branch);
    });
    // Needed before a test queries Ammo or Spin or asks for children, as in build_body.
    b.world.flush();
}

// Levels outside 1 to 3 are held to the nearest end: arbalest at 0 has the 4 children of level 1,
// and at 7 the 15 of level 3. An id the builder does not know gets the same height and count as
// skyhunter at level 1. The height depends on the type and not on the level, so a rig placed on
// top need not move on an upgrade.
TEST(TowerBody, RigHeightsAndChildCountsPerTypeAndLevel) {
    struct Case {
        const char* id;
        std::uint32_t level;
        float height;
        std::size_t children; // direct children
    };
    // Level 2 adds eight corner parts, level 3 a ring and two banners (three more children).
    const Case cases[] = {
        {"arbalest", 1, 0.98f, 4},       {"arbalest", 2, 0.98f, 12},      {"arbalest", 3, 0.98f, 15},
        {"arbalest", 0, 0.98f, 4},       {"arbalest", 7, 0.98f, 15},      {"catapult", 1, 0.52f, 2},
        {"sun_lens", 1, 1.4f, 4},        {"arcane_spire", 1, 1.72f, 7},   {"arcane_spire", 2, 1.72f, 16},
        {"plague_mortar", 1, 0.68f, 3},  {"frost_obelisk", 1, 1.88f, 41}, {"frost_obelisk", 2, 1.88f, 50},
        {"frost_obelisk", 3, 1.88f, 54}, {"warding_beacon", 1, 1.62f, 6}, {"skyhunter", 1, 1.22f, 11},
        {"skyhunter", 2, 1.22f, 21},     {"unknown", 1, 1.22f, 11},
    };
    // A new world for each case keeps the counts apart, and the id and level in the message tell
    // which row failed, since EXPECT lets the loop go on.
    for (const Case& c : cases) {
        Built b;
        build_body(b, c.id, c.level);
        EXPECT_FLOAT_EQ(b.height, c.height) << c.id << " " << c.level;
        EXPECT_EQ(eng::children_of(b.world, b.root).size(), c.children) << c.id << " " << c.level;
    }
}

// Children are found by index, so the spawn order inside the body builder matters here. For
// arbalest at level 3 the plinth is 0, the corners 1 to 8, the ring 9 and the banners 10 and 11,
// which leaves three more of the fifteen. A part added ahead of the banners shifts these numbers.
TEST(TowerBody, BannersHoldSixPartsWithPoleAndFiveWithout) {
    Built b;
    build_body(b, "arbalest", 3);
    const auto& kids = eng::children_of(b.world, b.root);
    // Plinth, eight corners, ring, then the two banners.
    EXPECT_EQ(eng::children_of(b.world, kids[10]).size(), 6u);
    EXPECT_EQ(eng::children_of(b.world, kids[11]).size(), 6u);
    EXPECT_EQ(b.world.get<eng::Transform>(kids[10])->translation, glm::vec3(-0.8f, 0.82f, 0.0f));
    Built d;
    build_body(d, "skyhunter", 2);
    // In skyhunter's body at level 2 the banner is spawned last, so back() finds it without
    // counting the 21 children. This is the kind without a pole, hence five parts and not six.
    const eng::Entity banner = eng::children_of(d.world, d.root).back();
    EXPECT_EQ(eng::children_of(d.world, banner).size(), 5u);
    EXPECT_EQ(d.world.get<eng::Transform>(banner)->translation, glm::vec3(0.0f, 1.0f, 0.8f));
}

// Pins a few computed positions of the frost body by child index: the first two icicles at 2 and
// 3, and a cluster at 38, third from the end of the 41 children at level 1. A change to the spawn
// order or to the spacing formula shows up here.
TEST(TowerBody, FrostIciclesAndClustersSitOnTheLedges) {
    Built b;
    build_body(b, "frost_obelisk", 1);
    const auto& kids = eng::children_of(b.world, b.root);
    const eng::Transform first = *b.world.get<eng::Transform>(kids[2]);
    EXPECT_NEAR(first.translation.x, 0.0969f, 1e-4f);
    EXPECT_NEAR(first.translation.y, 0.455f, 1e-4f);
    EXPECT_NEAR(first.translation.z, 0.4193f, 1e-4f);
    EXPECT_NEAR(first.scale.y, 0.7f, 1e-6f);
    // The longer icicle hangs lower. Both expected pairs fit y = 0.49 - 0.05 * scale.y: 0.49 -
    // 0.05 * 0.7 = 0.455 and 0.49 - 0.05 * 0.8667 = 0.4467, so their upper ends stay level while
    // the length varies.
    const eng::Transform second = *b.world.get<eng::Transform>(kids[3]);
    EXPECT_NEAR(second.translation.x, 0.2864f, 1e-4f);
    EXPECT_NEAR(second.translation.y, 0.4467f, 1e-4f);
    EXPECT_NEAR(second.translation.z, 0.2298f, 1e-4f);
    EXPECT_NEAR(second.scale.y, 0.8667f, 1e-4f);
    EXPECT_TRUE(b.world.get<eng::NotShadowCaster>(kids[2]) != nullptr);
    // The expected x and z lie 0.44 from the tower's axis: 0.4053 squared plus 0.1713 squared is
    // about 0.1936.
    const eng::Transform cluster = *b.world.get<eng::Transform>(kids[38]);
    EXPECT_NEAR(cluster.translation.x, 0.4053f, 1e-4f);
    EXPECT_NEAR(cluster.translation.z, 0.1713f, 1e-4f);
}

// Below level 3 the branch is ignored, so level 2 with branch 0 is still the base look. From level
// 3 on only branch 0 gives the first look; branch 1, an unknown 2 and no branch at all fall to the
// second.
TEST(WeaponRig, LookFlagMatrix) {
    using ew::RigLook;
    struct Case {
        std::uint32_t level;
        std::optional<std::uint64_t> branch;
        RigLook look;
    };
    const Case cases[] = {{1, std::nullopt, RigLook::base}, {2, 0, RigLook::base},
                          {3, 0, RigLook::first_branch},    {3, 1, RigLook::second_branch},
                          {3, 2, RigLook::second_branch},   {3, std::nullopt, RigLook::second_branch},
                          {4, 0, RigLook::first_branch}};
    for (const Case& c : cases)
        EXPECT_EQ(ew::rig_look(c.level, c.branch), c.look) << c.level;
}

// Muzzles are compared by index, so their order counts as well as their place: arbalest's second
// branch lists left, right, then centre. The base looks differ by level too, with one arbalest
// muzzle at level 1 and two at level 2.
TEST(WeaponRig, MuzzlesPerTypeLevelAndBranch) {
    struct Case {
        const char* id;
        std::uint32_t level;
        std::optional<std::uint64_t> branch;
        std::vector<glm::vec3> muzzles;
    };
    const Case cases[] = {
        {"arbalest", 1, std::nullopt, {{0, 0.21f, 0.52f}}},
        {"arbalest", 2, std::nullopt, {{-0.16f, 0.21f, 0.52f}, {0.16f, 0.21f, 0.52f}}},
        {"arbalest", 3, 1, {{-0.24f, 0.21f, 0.52f}, {0.24f, 0.21f, 0.52f}, {0, 0.21f, 0.52f}}},
        {"arbalest", 3, 0, {{0, 0.252f, 0.884f}}},
        {"catapult", 1, std::nullopt, {{0, 1.1f, 0.25f}}},
        {"catapult", 3, 1, {{0, 1.1f, 0.25f}}},
        {"plague_mortar", 1, std::nullopt, {{0, 0.5195067f, 0.3044916f}}},
        {"skyhunter", 1, std::nullopt, {{0, 0.5388618f, 0.7206374f}}},
        {"skyhunter", 3, 0, {{-0.22f, 0.5388618f, 0.7206374f}, {0.22f, 0.5388618f, 0.7206374f}}},
        {"skyhunter", 3, 1, {{0, 0.6465204f, 0.9368286f}}},
    };
    for (const Case& c : cases) {
        Built b;
        build_rig(b, c.id, c.level, c.branch);
        // Has to be an ASSERT: the loop below indexes b.muzzles by the expected length and would
        // read past the end of a shorter list.
        ASSERT_EQ(b.muzzles.size(), c.muzzles.size()) << c.id << " " << c.level;
        for (std::size_t i = 0; i < c.muzzles.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(b.muzzles[i][k], c.muzzles[i][k], 2e-6f) << c.id << " " << c.level << " " << i;
    }
}

// Covers each shipped type with the four looks a player can reach. It asks only for at least one
// muzzle and one part, so a new tower type is checked here even before it has exact rows above.
TEST(WeaponRig, EveryTypeAndLookHasMuzzlesAndParts) {
    for (const char* id : ew::testing::shipped_towers)
        for (const auto& [level, branch] :
             std::vector<std::pair<std::uint32_t, std::optional<std::uint64_t>>>{
                 {1, std::nullopt}, {2, std::nullopt}, {3, 0}, {3, 1}}) {
            Built b;
            build_rig(b, id, level, branch);
            EXPECT_FALSE(b.muzzles.empty()) << id;
            EXPECT_GT(eng::children_of(b.world, b.root).size(), 0u) << id;
        }
}

TEST(WeaponRig, ArbalestBoltsCarryTheirSlotsInSpawnOrder) {
    Built b;
    build_rig(b, "arbalest", 3, 1);
    std::vector<std::uint64_t> slots;
    b.world.query<const ew::Ammo>().each([&](const ew::Ammo& a) { slots.push_back(a.slot); });
    // Sorted first, so the test does not lean on the order in which the query visits entities.
    // What it proves is that the three bolts hold slots 0, 1 and 2 with no gap and no repeat, one
    // for each muzzle of this look.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<std::uint64_t>{0, 1, 2}));
}

TEST(WeaponRig, ShardAndRingCountsFollowTheLook) {
    // The frost ring holds level + 1 shards, four more for the first branch.
    struct Case {
        const char* id;
        std::uint32_t level;
        std::optional<std::uint64_t> branch;
        std::size_t spinners; // every part with Spin
    };
    // The sums keep the fixed spinners apart from those that vary. Frost at level 3 with the first
    // branch has 3 + 1 + 4 = 8 shards beside two fixed parts, ten in all; the spire has two fixed
    // parts plus three or one by branch.
    const Case cases[] = {
        {"frost_obelisk", 1, std::nullopt, 1 + 1 + 2},
        {"frost_obelisk", 2, std::nullopt, 1 + 1 + 3},
        {"frost_obelisk", 3, 0, 1 + 1 + 8},
        {"frost_obelisk", 3, 1, 1 + 1 + 4},
        {"arcane_spire", 3, 0, 2 + 3},
        {"arcane_spire", 3, 1, 2 + 1},
    };
    for (const Case& c : cases) {
        Built b;
        build_rig(b, c.id, c.level, c.branch);
        EXPECT_EQ(b.world.query<const ew::Spin>().count(), c.spinners) << c.id << " " << c.level;
    }
}

// A pipe is a unit part along y: the rotation takes y onto the line between the two points, the
// distance goes into scale.y (2 here) and the thickness into x and z (1.5).
TEST(WeaponRig, PipeTurnsUpOntoItsDirection) {
    const eng::Transform t = ew::pipe_transform({0, 0, 0}, {0, 0, 2}, 1.5f);
    const glm::vec3 up = t.rotation * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.z, 1.0f, 1e-6f);
    EXPECT_EQ(t.scale, glm::vec3(1.5f, 2.0f, 1.5f));
    // Equal ends give no direction to normalize, so the rotation must stay upright and not turn
    // into NaN.
    const eng::Transform same = ew::pipe_transform({1, 1, 1}, {1, 1, 1}, 1.0f);
    EXPECT_NEAR((same.rotation * glm::vec3(0, 1, 0)).y, 1.0f, 1e-6f);
}

} // namespace

// Parts are recognised by mesh handle, so the body has to use the library's own handles and not
// copies of the meshes. Each match must carry exactly one far level, the library's far part of the
// same name, and no separate shadow levels.
TEST(TowerBody, MasonryAndRoundPartsCarryTheirFarCopyAndOtherPartsNone) {
    Built b;
    build_body(b, "arcane_spire", 1);
    const ew::TowerMeshLibrary& lib = tower_library();
    // The spire's masonry and its four cone prongs have far copies; the rune band has none.
    const std::pair<eng::Handle<eng::Mesh>, std::string_view> with_copies[] = {
        {lib.mesh("spire2").value(), "spire2"}, {lib.mesh("prong").value(), "prong"}};
    int with_levels = 0;
    for (const eng::Entity part : eng::children_of(b.world, b.root)) {
        const auto* mesh = b.world.get<const eng::Mesh3d>(part);
        const auto* levels = b.world.get<const eng::MeshDetailLevels>(part);
        const auto copy = std::find_if(std::begin(with_copies), std::end(with_copies), [&](const auto& c) {
            return mesh != nullptr && c.first == mesh->mesh;
        });
        if (copy == std::end(with_copies)) {
            EXPECT_EQ(levels, nullptr);
            continue;
        }
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->seen.size(), 1u);
        EXPECT_EQ(levels->seen[0].mesh, lib.far_parts.at(copy->second).mesh);
        EXPECT_TRUE(levels->shadow.empty());
        ++with_levels;
    }
    // One masonry part and four prongs. Without this count the test would pass even if no handle
    // matched, as the loop would then only check parts that carry no levels.
    EXPECT_EQ(with_levels, 5);
}
