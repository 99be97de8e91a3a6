// The keep and gate builders: what they spawn under their root, and the level build that places
// them. Meshes and materials go into stand-alone stores; nothing is drawn.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "eng/ecs/command_queue.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/mesh_detail.hpp"
#include "eng/render/render_components.hpp"
#include "visuals/landmarks/build_landmarks.hpp"
#include "visuals/landmarks/keep_model.hpp"
#include "visuals/landmarks/landmark_assets.hpp"
#include "visuals/landmarks/landmark_components.hpp"
#include "visuals/landmarks/spawn_gate_model.hpp"
#include "visuals/tower_models/tower_model_components.hpp"

namespace ew::visuals::landmarks {
namespace {

// An absolute tolerance in model units, wide enough for float rounding in sums of offsets but far
// below the spacing of the parts.
constexpr float kModelTol = 1e-5f;

// Compares each axis on its own, so a failure names the axis that is off. Callers pass a wider eps
// where the expected value was itself rounded to a few decimals.
void expect_near_model(glm::vec3 got, glm::vec3 want, float eps = kModelTol) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// Each test gets a fresh world and fresh asset stores, filled with blank materials. Tests spawn
// through build_under_root, then find the parts by component with the helpers below and compare
// handles against `shared` to see which material a part was given.
class LandmarkModels : public ::testing::Test {
protected:
    LandmarkModels() {
        // Each call adds a separate entry, so two slots filled by it hold different handles.
        // Comparing handles can then tell roof from stone although the materials have equal
        // contents.
        auto plain = [&] { return materials.add(eng::StandardMaterial{}); };
        library.stone_pale = plain();
        library.wood = plain();
        library.planks = plain();
        library.iron = plain();
        library.gold = plain();
        library.vein_image = images.add(eng::Image{});
        // Five slots reuse the library's handles and five get new materials, so the store starts
        // with 5 + 5 = 10 entries. ALevelWithoutPathsGetsNoLandmarks counts on that number.
        shared = LandmarkMaterials{library.stone_pale, plain(), library.wood, library.planks, library.iron,
                                   library.gold,       plain(), plain(),      plain(),        plain()};
    }

    // Runs `build` with commands on a fresh root and applies them.
    template <class F>
    eng::Entity build_under_root(F&& build) {
        // Spawns are only recorded in the queue until apply runs, so it must run before a test
        // looks at the world. The id is given out at spawn time and names the finished root
        // afterwards.
        eng::CommandQueue queue;
        eng::Commands commands(world, queue);
        eng::EntityCommands root = commands.spawn(eng::Transform::identity());
        root.with_children([&](eng::ChildSpawner& children) { build(children); });
        queue.apply(world);
        return root.id();
    }

    // Walks depth first and lists a parent before its own children, siblings in child order. The
    // root itself is left out. Tests that index into the result depend on this order, and so on
    // the order in which the builders spawn their parts.
    std::vector<eng::Entity> descendants(eng::Entity e) const {
        std::vector<eng::Entity> out;
        for (const eng::Entity c : eng::children_of(world, e)) {
            out.push_back(c);
            for (const eng::Entity d : descendants(c))
                out.push_back(d);
        }
        return out;
    }

    // Filters the depth-first list without reordering it, so index 0 is the first matching part in
    // the tree. A component on the root is not found, since the root is not among its descendants.
    template <class T>
    std::vector<eng::Entity> with(eng::Entity root) const {
        std::vector<eng::Entity> out;
        for (const eng::Entity e : descendants(root))
            if (world.get<const T>(e) != nullptr)
                out.push_back(e);
        return out;
    }

    // The entity must have a Transform, because the pointer is dereferenced unchecked. The value
    // is relative to the parent, not to the world.
    const eng::Transform& at(eng::Entity e) const { return *world.get<const eng::Transform>(e); }

    eng::World world;
    eng::Assets<eng::Mesh> meshes;
    eng::Assets<eng::StandardMaterial> materials;
    eng::Assets<eng::Image> images;
    TowerMeshLibrary library;
    LandmarkMaterials shared;
};

// The order of the spires is part of the check: four at the corners, plus or minus the 0.95 passed
// in, then four set 0.45 either side of a centre at z -0.28 (giving -0.73 and 0.17), and last the
// one on that centre.
TEST_F(LandmarkModels, KeepFillsItsSpireAndBrazierPoints) {
    std::vector<glm::vec3> spires, braziers;
    build_under_root([&](eng::ChildSpawner& c) {
        build_keep(c, KeepContext{meshes, shared, 0.95f, 0.62f, spires, braziers});
    });
    const std::vector<glm::vec3> want_spires = {
        {-0.95f, 1.78f, -0.95f}, {0.95f, 1.78f, -0.95f},  {-0.95f, 1.78f, 0.95f},
        {0.95f, 1.78f, 0.95f},   {-0.45f, 2.25f, -0.73f}, {0.45f, 2.25f, -0.73f},
        {-0.45f, 2.25f, 0.17f},  {0.45f, 2.25f, 0.17f},   {0.0f, 3.31f, -0.28f}};
    ASSERT_EQ(spires.size(), want_spires.size());
    for (std::size_t i = 0; i < spires.size(); ++i)
        expect_near_model(spires[i], want_spires[i]);
    ASSERT_EQ(braziers.size(), 2u);
    expect_near_model(braziers[0], {-0.67f, 0.66f, 1.31f});
    expect_near_model(braziers[1], {0.67f, 0.66f, 1.31f});
}

TEST_F(LandmarkModels, KeepLightsFlickerAndItsPennantSways) {
    std::vector<glm::vec3> spires, braziers;
    const eng::Entity root = build_under_root([&](eng::ChildSpawner& c) {
        build_keep(c, KeepContext{meshes, shared, 0.95f, 0.62f, spires, braziers});
    });
    struct Light {
        glm::vec3 at;
        float intensity, range, phase;
    };
    // Listed in spawn order, the two braziers before the light on the centre line. Each brazier
    // light stands 0.14 above its brazier point (0.66 + 0.14 = 0.8), and their phases have
    // opposite signs so that the pair does not flicker in step.
    const Light want[] = {{{-0.67f, 0.8f, 1.31f}, 9000.0f, 3.5f, -1.7f},
                          {{0.67f, 0.8f, 1.31f}, 9000.0f, 3.5f, 1.7f},
                          {{0.0f, 1.1f, 0.42f}, 14000.0f, 4.0f, 0.4f}};
    const std::vector<eng::Entity> lights = with<Flicker>(root);
    ASSERT_EQ(lights.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The search was by Flicker, which does not prove that a PointLight sits on the same
        // entity.
        const auto* light = world.get<const eng::PointLight>(lights[i]);
        ASSERT_NE(light, nullptr);
        expect_near_model(at(lights[i]).translation, want[i].at);
        EXPECT_EQ(light->intensity, want[i].intensity);
        EXPECT_EQ(light->range, want[i].range);
        // The flicker's base must equal the light's starting intensity, otherwise the brightness
        // would vary around a different level from the one the light was built with.
        EXPECT_EQ(world.get<const Flicker>(lights[i])->base_intensity, want[i].intensity);
        EXPECT_EQ(world.get<const Flicker>(lights[i])->phase, want[i].phase);
        EXPECT_EQ(light->color, eng::Color::srgb(1.0f, 0.62f, 0.28f));
        EXPECT_FALSE(light->shadows_enabled);
        EXPECT_EQ(light->radius, 0.0f);
    }
    const std::vector<eng::Entity> pennants = with<Sway>(root);
    ASSERT_EQ(pennants.size(), 1u);
    expect_near_model(at(pennants[0]).translation, {0.0f, 4.04f, -0.28f});
    EXPECT_NE(world.get<const eng::NotShadowCaster>(pennants[0]), nullptr);
    EXPECT_EQ(world.get<const eng::MeshMaterial3d>(pennants[0])->material, shared.banner);
    // The cloth faces +Z and hangs 0.4 below the pole's tip, cut up to 0.26 at its free end.
    const eng::Mesh* cloth = meshes.get(world.get<const eng::Mesh3d>(pennants[0])->mesh);
    ASSERT_NE(cloth, nullptr);
    for (const glm::vec3& n : cloth->normals)
        expect_near_model(n, {0.0f, 0.0f, 1.0f});
    // Starting from 0 works because the cloth hangs below its own origin, so its lowest point is
    // negative.
    float lowest = 0.0f;
    for (const glm::vec3& p : cloth->positions)
        lowest = std::min(lowest, p.y);
    EXPECT_NEAR(lowest, -0.4f, kModelTol);
}

TEST_F(LandmarkModels, RoundTowerRoofAndFinialSitAboveItsCrown) {
    const glm::vec3 base(1.0f, 0.2f, -2.0f);
    glm::vec3 tip;
    const eng::Entity root = build_under_root([&](eng::ChildSpawner& c) {
        // With a height of 1.0 and a roof of 0.5, the tip comes out at 1.0 + 0.08 + 0.5 = 1.58
        // above the base: the roof starts 0.08 over the given height, and the finial's origin sits
        // 0.02 under the tip.
        tip = build_round_tower(c, meshes, shared, base, 0.22f, 1.0f, 0.5f, 40);
    });
    expect_near_model(tip, base + glm::vec3(0.0f, 1.58f, 0.0f));
    const std::vector<eng::Entity> parts = descendants(root);
    ASSERT_EQ(parts.size(), 3u); // masonry, roof, finial
    const glm::vec3 want[] = {base, base + glm::vec3(0, 1.08f, 0), base + glm::vec3(0, 1.56f, 0)};
    const LandmarkMaterial used[] = {shared.stone_pale, shared.roof, shared.gold};
    for (std::size_t i = 0; i < 3; ++i) {
        expect_near_model(at(parts[i]).translation, want[i]);
        EXPECT_EQ(world.get<const eng::MeshMaterial3d>(parts[i])->material, used[i]);
    }
    // The first merlon stands on the +X side, 1.12 radii out, a quarter turn round.
    const eng::Mesh* masonry = meshes.get(world.get<const eng::Mesh3d>(parts[0])->mesh);
    ASSERT_NE(masonry, nullptr);
    // Positions are local to the masonry part, whose origin is the tower's base, so the offset of
    // `base` plays no role. The height filter drops the wall below the merlons. The radius gives
    // 0.22 * 1.12 = 0.2464, and half the depth brings the outer face to 0.2714.
    float farthest = 0.0f;
    for (const glm::vec3& p : masonry->positions)
        if (p.y > 1.1f)
            farthest = std::max(farthest, p.x);
    EXPECT_NEAR(farthest, 0.2464f + 0.025f, 1e-4f); // its half depth (0.05) lies along X
}

// Every part that carries detail levels is checked against its own full mesh, so a copy made from
// some other part's box would fail on the bounds. The keep and the gate are built under separate
// roots to be counted apart.
TEST_F(LandmarkModels, MasonryPartsShowAndCastASharpStonedCopyOfTheirOwnBox) {
    std::vector<glm::vec3> spires, braziers;
    const eng::Entity keep = build_under_root([&](eng::ChildSpawner& c) {
        build_keep(c, KeepContext{meshes, shared, 0.95f, 0.62f, spires, braziers});
    });
    // An empty mesh will do for the disc, because the gate parts examined here are those with
    // detail levels.
    const auto disc = meshes.add(eng::Mesh{});
    const eng::Entity gate = build_under_root([&](eng::ChildSpawner& c) {
        build_spawn_gate(c, GateContext{materials.add(portal_void_material()), 0, meshes, shared,
                                        materials.add(eng::StandardMaterial{}), 1.05f, disc, materials,
                                        images.add(eng::Image{})});
    });
    struct Case {
        eng::Entity root;
        std::size_t parts; // the curtain wall, two gatehouse sides, the donjon, 9 towers, 2 plinths
    };
    // The keep's count adds up as 1 + 2 + 1 + 9 + 2 = 15. A masonry part spawned without its
    // levels would go unseen by the loop below, and this count is what catches it.
    for (const Case c : {Case{keep, 15}, Case{gate, 1}}) {
        const std::vector<eng::Entity> parts = with<eng::MeshDetailLevels>(c.root);
        EXPECT_EQ(parts.size(), c.parts);
        for (const eng::Entity part : parts) {
            const auto& levels = *world.get<const eng::MeshDetailLevels>(part);
            ASSERT_EQ(levels.seen.size(), 1u);
            ASSERT_EQ(levels.shadow.size(), 1u);
            // One sharp mesh serves both lists, so the shadow has the same outline as the stones
            // shown at that level.
            EXPECT_EQ(levels.shadow[0].mesh, levels.seen[0].mesh);
            // No finite share reaches an infinite threshold, so the sharp copy casts the shadow
            // even while the full mesh is on view.
            EXPECT_TRUE(std::isinf(levels.shadow[0].below));
            const eng::Mesh& full = *meshes.get(world.get<const eng::Mesh3d>(part)->mesh);
            const eng::Mesh& sharp = *meshes.get(levels.seen[0].mesh);
            // Exact equality holds because the threshold comes from the same function applied to
            // the same full mesh.
            EXPECT_EQ(levels.seen[0].below, sharp_stone_share(full));
            // Asks for at most four fifths of the corners, in whole numbers to avoid a rounded
            // division: a full mesh of 1000 corners allows a sharp one of 800.
            EXPECT_LE(sharp.corner_count() * 5, full.corner_count() * 4);
            // A sharp stone's corner stands out of its chamfered one by less than the chamfer.
            const eng::Aabb a = eng::compute_aabb(full), b = eng::compute_aabb(sharp);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(a.min[k], b.min[k], 0.012f);
                EXPECT_NEAR(a.max[k], b.max[k], 0.012f);
            }
        }
    }
}

// The portal centre is the 1.05 passed in the context: the light, the swirl layers and the stones'
// pivot all stand at that height. The disc, swirl and rune assets are blanks, since their contents
// are not examined.
TEST_F(LandmarkModels, GatePortalLayersStoneAndLight) {
    const auto disc = meshes.add(eng::Mesh{});
    const auto swirl = images.add(eng::Image{});
    const auto portal_void = materials.add(portal_void_material());
    const auto runes = materials.add(eng::StandardMaterial{});
    const eng::Entity root = build_under_root([&](eng::ChildSpawner& c) {
        build_spawn_gate(c,
                         GateContext{portal_void, 0, meshes, shared, runes, 1.05f, disc, materials, swirl});
    });

    const std::vector<eng::Entity> lights = with<Flicker>(root);
    ASSERT_EQ(lights.size(), 1u);
    expect_near_model(at(lights[0]).translation, {0.0f, 1.05f, 0.6f});
    EXPECT_EQ(world.get<const eng::PointLight>(lights[0])->intensity, 70000.0f);
    EXPECT_EQ(world.get<const eng::PointLight>(lights[0])->range, 9.0f);
    EXPECT_EQ(world.get<const Flicker>(lights[0])->phase, 0.0f);

    // The swirl layers spin about the portal's axis, counter-rotating, the smallest in front.
    struct Layer {
        float rate, scale, z;
        glm::vec3 colour;
    };
    // Each layer lies 0.015 in front of the one before, which keeps the flat discs from sharing a
    // plane. The colours are rounded to five decimals, hence the wider tolerance used for them.
    const Layer want[] = {{0.9f, 1.0f, 0.0f, {0.42661f, 0.03353f, 2.22501f}},
                          {-1.5f, 0.8f, 0.015f, {2.42225f, 0.25634f, 3.5f}},
                          {2.4f, 0.5f, 0.03f, {5.0f, 2.61261f, 5.0f}}};
    std::vector<eng::Entity> layers;
    // Spin is also used by the pivot of the floating stones, so the axis picks out the layers. The
    // vectors are compared exactly, which needs the builder to store a plain (0, 0, 1).
    for (const eng::Entity e : with<Spin>(root))
        if (world.get<const Spin>(e)->axis == glm::vec3(0, 0, 1))
            layers.push_back(e);
    ASSERT_EQ(layers.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(world.get<const Spin>(layers[n])->rate, want[n].rate);
        EXPECT_EQ(at(layers[n]).scale, glm::vec3(want[n].scale));
        expect_near_model(at(layers[n]).translation, {0.0f, 1.05f, want[n].z});
        // All layers draw the one disc mesh that was passed in, and their sizes come from the
        // transform scale alone.
        EXPECT_EQ(world.get<const eng::Mesh3d>(layers[n])->mesh, disc);
        const eng::StandardMaterial* m =
            materials.get(world.get<const eng::MeshMaterial3d>(layers[n])->material);
        ASSERT_NE(m, nullptr);
        expect_near_model({m->base_color.r, m->base_color.g, m->base_color.b}, want[n].colour, 1e-4f);
        EXPECT_EQ(m->alpha_mode, eng::AlphaMode::Add);
        EXPECT_TRUE(m->unlit);
        EXPECT_EQ(m->cull_mode, eng::FaceCull::None);
    }

    // The keystone floats over the horns; seven stones bob around a spinning pivot.
    const std::vector<eng::Entity> bobbing = with<Bob>(root);
    // One keystone plus seven stones makes eight. The keystone must be spawned before the stones
    // for index 0 to find it.
    ASSERT_EQ(bobbing.size(), 8u);
    EXPECT_EQ(world.get<const Bob>(bobbing[0])->base, glm::vec3(0.0f, 2.15f, 0.0f));
    // Any stone leads to the pivot through its parent. Turning that one entity carries all seven
    // stones round, while each bobs about a base given relative to the pivot.
    const eng::Entity pivot = eng::parent_of(world, bobbing[1]);
    EXPECT_EQ(at(pivot).translation, glm::vec3(0.0f, 1.05f, 0.0f));
    EXPECT_EQ(world.get<const Spin>(pivot)->rate, 0.35f);
    EXPECT_EQ(eng::children_of(world, pivot).size(), 7u);
    // Relative to the pivot at 1.05, so the first stone rests at a height of 1.05 - 0.11445 =
    // 0.93555 in the gate's own space.
    expect_near_model(world.get<const Bob>(bobbing[1])->base, {1.34527f, -0.11445f, 0.0f}, 5e-5f);

    // Glowing and see-through parts cast no shadow; the stone does.
    std::size_t shadowless = 0;
    // Each comparison adds 0 or 1, so this counts the drawn parts marked as casting no shadow. The
    // expected sum is 9, and a new glowing part has to be added to it.
    for (const eng::Entity e : with<eng::Mesh3d>(root))
        shadowless += world.get<const eng::NotShadowCaster>(e) != nullptr;
    EXPECT_EQ(shadowless, 1u + 1u + 2u + 1u + 1u + 3u); // cracks, runes, horn edges, void, ring, swirls
}

// The path ends, (-5, 3) and (2, 6) in x and z, lie far enough apart to count as two. The points
// sit at y 0.3, unlike the 0.18 ground passed to the build, so a landmark placed at path height
// would be noticed.
MapGrid two_paths() {
    MapGrid grid;
    grid.paths = {{{-4.0f, 0.3f, 0.0f}, {0.0f, 0.3f, 0.0f}, {0.0f, 0.3f, 3.0f}, {-5.0f, 0.3f, 3.0f}},
                  {{-4.0f, 0.3f, 0.4f}, {-4.0f, 0.3f, 6.0f}, {2.0f, 0.3f, 6.0f}}};
    return grid;
}

// Covers the way from path points to placed roots: the yaw of each root, its height on the ground,
// and the effect points that must be given in world space rather than in the model's own.
TEST_F(LandmarkModels, LevelBuildPlacesGatesAndKeepsOnTheGround) {
    eng::CommandQueue queue;
    eng::Commands commands(world, queue);
    build_landmarks(commands, LandmarkStores{meshes, materials, images}, library, two_paths(), 0.18f, {});
    queue.apply(world);

    // The two paths share a start (0.4 apart) and end apart: one gate, two keeps.
    const auto gates =
        world.query<eng::Entity, const GateFx, const eng::Transform, const MapTile>().entities();
    const auto keeps =
        world.query<eng::Entity, const KeepFx, const eng::Transform, const MapTile>().entities();
    ASSERT_EQ(gates.size(), 1u);
    ASSERT_EQ(keeps.size(), 2u);

    const GateFx& gate = *world.get<const GateFx>(gates[0]);
    // The effect centre stands 1.05 over the ground, 0.18 + 1.05 = 1.23, while the root itself
    // sits at 0.18.
    expect_near_model(gate.centre, {-4.0f, 1.23f, 0.0f});
    expect_near_model(gate.direction, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(gate.pulse, 0.0f);
    expect_near_model(at(gates[0]).translation, {-4.0f, 0.18f, 0.0f});
    // The portal's front (+Z) turns onto the path's first segment (+X).
    expect_near_model(at(gates[0]).rotation * glm::vec3(0, 0, 1), {1.0f, 0.0f, 0.0f});

    // The first keep's path arrives heading −X: its gate side faces +X, back toward the enemies.
    const eng::Transform& keep = at(keeps[0]);
    expect_near_model(keep.translation, {-5.0f, 0.18f, 3.0f});
    expect_near_model(keep.rotation * glm::vec3(0, 0, 1), {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(glm::angle(keep.rotation), std::numbers::pi_v<float> / 2.0f, 1e-6f);
    const KeepFx& fx = *world.get<const KeepFx>(keeps[0]);
    EXPECT_NEAR(fx.centre.y, 1.38f, kModelTol);
    // The local centre lies 0.2 behind the keep's origin. The quarter turn maps local +Z to world
    // +X, so -0.2 in z becomes -0.2 in x.
    expect_near_model(fx.centre, {-5.0f - 0.2f, 1.38f, 3.0f});
    ASSERT_EQ(fx.spire_points.size(), 9u);
    ASSERT_EQ(fx.brazier_points.size(), 2u);
    // Keep-local (0, 3.31, −0.28) in the world: turned a quarter round, on the ground.
    expect_near_model(fx.spire_points[8], {-5.0f - 0.28f, 3.49f, 3.0f});
    // The local point (-0.67, 0.66, 1.31) shows both halves of the turn: z 1.31 becomes x +1.31,
    // and x -0.67 becomes z +0.67. The ground lifts the height to 0.66 + 0.18 = 0.84.
    expect_near_model(fx.brazier_points[0], {-5.0f + 1.31f, 0.84f, 3.0f + 0.67f});
    EXPECT_FALSE(eng::children_of(world, keeps[0]).empty());
    EXPECT_FALSE(eng::children_of(world, gates[0]).empty());
}

TEST_F(LandmarkModels, ALevelWithoutPathsGetsNoLandmarks) {
    eng::CommandQueue queue;
    eng::Commands commands(world, queue);
    MapGrid grid;
    // A path of a single point has no segment and so no direction to face, and it gets neither a
    // gate nor a keep.
    grid.paths = {{{1.0f, 0.3f, 1.0f}}};
    build_landmarks(commands, LandmarkStores{meshes, materials, images}, library, grid, 0.18f, {});
    queue.apply(world);
    // Gate and keep roots both carry MapTile, so a count of zero rules out either kind.
    EXPECT_EQ(world.query<const MapTile>().count(), 0u);
    EXPECT_EQ(materials.size(), 10u); // only the fixture's own: none made for the landmarks
}

} // namespace
} // namespace ew::visuals::landmarks

namespace ew::visuals::landmarks {
namespace {

// A level build through the world's own stores, as the game runs it.
TEST(LevelLandmarks, AnEarlierLevelsAssetsAreGivenBackOnceItsLandmarksAreGone) {
    eng::World world;
    auto& meshes = world.insert_resource(eng::Assets<eng::Mesh>{});
    auto& materials = world.insert_resource(eng::Assets<eng::StandardMaterial>{});
    auto& images = world.insert_resource(eng::Assets<eng::Image>{});
    TowerMeshLibrary library;
    // Walks over the addresses of the slots so that the new handles are written into the library
    // itself.
    for (auto* slot : {&library.stone_pale, &library.wood, &library.planks, &library.iron, &library.gold})
        *slot = materials.add(eng::StandardMaterial{});
    library.vein_image = images.add(eng::Image{});
    // The build reads the library and the grid from the world, so both must be inserted before the
    // first call. The local `library` is still needed for the handle checks at the end.
    world.insert_resource(library);
    world.insert_resource(two_paths());

    build_level_landmarks(world);
    const std::size_t level_meshes = meshes.size();
    const std::size_t level_materials = materials.size();
    const std::size_t level_images = images.size();
    ASSERT_EQ(world.resource<const LandmarkAssets>().roots.size(), 3u);
    // Guards the comparisons below, which would also hold if the build had made no meshes.
    EXPECT_GT(level_meshes, 100u);

    // Rebuilt while the old landmarks still stand: nothing is taken from under them.
    build_level_landmarks(world);
    EXPECT_EQ(world.resource<const LandmarkAssets>().roots.size(), 6u);
    EXPECT_EQ(meshes.size(), 2 * level_meshes);

    // Once the board is cleared, the next build gives all of them back and keeps the library's.
    for (const eng::Entity root : world.resource<const LandmarkAssets>().roots)
        eng::despawn_recursive(world, root);
    // The store held two levels' worth of meshes; both are released and one is added, so the count
    // returns to a single level. Without the release it would stand at three.
    build_level_landmarks(world);
    EXPECT_EQ(world.resource<const LandmarkAssets>().roots.size(), 3u);
    EXPECT_EQ(meshes.size(), level_meshes);
    EXPECT_EQ(materials.size(), level_materials);
    EXPECT_EQ(images.size(), level_images);
    // The landmarks use these handles too, but they belong to the library and must outlive any
    // level.
    for (const auto& kept : {library.stone_pale, library.wood, library.planks, library.iron, library.gold})
        EXPECT_TRUE(materials.contains(kept));
    EXPECT_TRUE(images.contains(library.vein_image));
}

} // namespace
} // namespace ew::visuals::landmarks
