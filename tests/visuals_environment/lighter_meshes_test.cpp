// Repeated meshes get their lighter stand-ins: the glow sphere its coarse icospheres, skinned
// models shared seen copies and one rough shadow copy each, anything else nothing.

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/render/mesh_ops.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "save/save_data.hpp"
#include "visuals/environment/bar_assets.hpp"
#include "visuals/environment/lighter_meshes.hpp"
#include "visuals/meshgen/glow_materials.hpp"

namespace {

// The asset stores and settings go in before the systems that use them. The first update runs the
// Startup system, after which the glow sphere's handle can be read from GlowMaterials. Whatever a
// test spawns later gets its detail levels in PostUpdate of the next update.
struct LighterApp {
    eng::App app;
    LighterApp() {
        app.init_resource<eng::Assets<eng::Mesh>>();
        app.init_resource<eng::Assets<eng::StandardMaterial>>();
        app.insert_resource(ew::GameSettings{});
        app.add_systems(eng::Startup, ENG_SYSTEM(ew::setup_bar_assets));
        app.add_systems(eng::PostUpdate, ENG_SYSTEM(ew::give_lighter_meshes));
        app.update();
    }
    eng::World& world() { return app.world(); }
    eng::Assets<eng::Mesh>& meshes() { return world().resource<eng::Assets<eng::Mesh>>(); }
    // Dereferences without a check, so the handle has to belong to a mesh still in the store.
    const eng::Mesh& mesh(eng::Handle<eng::Mesh> h) { return *meshes().get(h); }
    // Each call adds a new mesh, so two calls give two different models of equal shape. Giving all
    // weight to joint 0 makes the ball count as skinned.
    eng::Handle<eng::Mesh> skinned_ball() {
        // Flat-shaded like the shipped figures: every corner its own vertex.
        eng::Mesh ball = eng::uv_sphere_mesh(1.0f, 96, 48);
        eng::unindex_mesh(ball);
        // Joints and weights are sized after unindexing, because that step changes the number of
        // vertices and both need one entry per vertex.
        ball.joints.assign(ball.positions.size(), glm::u16vec4(0));
        ball.weights.assign(ball.positions.size(), glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
        return meshes().add(std::move(ball));
    }
};

TEST(LighterMeshes, GlowSpheresTakeCoarserIcospheresWhileSmall) {
    LighterApp a;
    const auto glow = a.world().resource<const ew::GlowMaterials>().particle_mesh;
    const eng::Entity e = a.world().spawn(eng::Mesh3d{glow});
    a.app.update();
    const auto* levels = a.world().get<const eng::MeshDetailLevels>(e);
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->shadow.empty());
    struct Expected {
        std::size_t corners;
        float below;
    };
    // Three corners per triangle make these icospheres of 80, 180 and 320 triangles, against 720
    // in the full sphere. The size limit rises with the detail, so the coarsest is kept for the
    // smallest spheres.
    const Expected expected[] = {{240, 0.05f}, {540, 0.1f}, {960, 0.2f}};
    ASSERT_EQ(levels->seen.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a.mesh(levels->seen[i].mesh).corner_count(), expected[i].corners);
        EXPECT_EQ(levels->seen[i].below, expected[i].below);
    }
    EXPECT_EQ(a.mesh(glow).corner_count(), 2160u) << "the full sphere is untouched";
}

TEST(LighterMeshes, SkinnedModelsShareOneRoughShadowCopyAndOthersGetNone) {
    LighterApp a;
    const auto model = a.skinned_ball();
    const auto plain = a.meshes().add(eng::cuboid_mesh(glm::vec3(1.0f)));
    const eng::Entity first = a.world().spawn(eng::Mesh3d{model});
    const eng::Entity second = a.world().spawn(eng::Mesh3d{model});
    const eng::Entity other = a.world().spawn(eng::Mesh3d{plain});
    a.app.update();
    const auto* one = a.world().get<const eng::MeshDetailLevels>(first);
    const auto* two = a.world().get<const eng::MeshDetailLevels>(second);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // The cuboid has no joints and is not the glow sphere, so it gets no component at all, not an
    // empty one.
    EXPECT_EQ(a.world().get<const eng::MeshDetailLevels>(other), nullptr);
    ASSERT_FALSE(one->seen.empty());
    EXPECT_EQ(one->seen.front().mesh, two->seen.front().mesh) << "copies are made once per mesh";
    // Holds the corner count of the previous level and starts with the model's own, so the loop
    // proves that every copy is lighter than the one before it.
    std::size_t finer = a.mesh(model).corner_count();
    for (const eng::MeshDetail& level : one->seen) {
        const eng::Mesh& copy = a.mesh(level.mesh);
        EXPECT_LT(copy.corner_count(), finer);
        EXPECT_FALSE(copy.joints.empty()) << "a seen copy bends with the model";
        finer = copy.corner_count();
    }
    // The renderer bounds a figure by its wider skinned sphere: each copy switches in where the
    // figure itself is as small as the copy was made for.
    const std::vector<ew::SeenCopy> made = ew::seen_copies(a.mesh(model));
    ASSERT_EQ(one->seen.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_FLOAT_EQ(one->seen[i].below, made[i].below * eng::kSkinnedBoundsScale);
    ASSERT_FALSE(one->shadow.empty());
    // An infinite limit means the rough copy applies at any size: the full model is not needed for
    // casting shadows.
    EXPECT_TRUE(std::isinf(one->shadow[0].below));
    // Equal handles, so the two entities share one rough mesh in the store.
    EXPECT_EQ(one->shadow[0].mesh, two->shadow[0].mesh);
    const eng::Mesh& rough = a.mesh(one->shadow[0].mesh);
    EXPECT_LT(rough.corner_count(), a.mesh(model).corner_count() / 2);
    // Smaller still, the figure casts with whichever seen copy is lighter than the rough one.
    ASSERT_GE(one->shadow.size(), 2u);
    for (std::size_t i = 1; i < one->shadow.size(); ++i)
        EXPECT_LT(a.mesh(one->shadow[i].mesh).corner_count(), rough.corner_count());
    // The same handle as the smallest seen copy. Small shadows reuse a mesh that already exists
    // and cost no extra one.
    EXPECT_EQ(one->shadow.back().mesh, one->seen.back().mesh);
    EXPECT_FALSE(rough.joints.empty()) << "the copy bends with the model";
}

// A cube of side 2 whose faces are fine grids, its corners unshared: the sharp edges and
// corners are where clustering pulls the outline in.
eng::Mesh fine_cube(int n) {
    // Six faces of n × n squares with two triangles each give 36 n² corners, 82944 for n = 48.
    // That is dense enough for several copies to be worth making.
    eng::Mesh cube;
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-1.0f, 1.0f})
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    // Turns grid steps into a point on the face: the face's axis stays at side and
                    // the other two run from -1 at step 0 to 1 at step n.
                    auto at = [&](int u, int v) {
                        glm::vec3 p(0.0f);
                        p[axis] = side;
                        p[(axis + 1) % 3] = -1.0f + 2.0f * static_cast<float>(u) / static_cast<float>(n);
                        p[(axis + 2) % 3] = -1.0f + 2.0f * static_cast<float>(v) / static_cast<float>(n);
                        return p;
                    };
                    for (const glm::vec3& p :
                         {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
                        cube.positions.push_back(p);
                }
    // One and the same normal everywhere is enough here, because the outline test measures
    // positions and corner counts only.
    cube.normals.assign(cube.positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    return cube;
}

TEST(LighterMeshes, SeenCopiesKeepTheOutlineWithinHalfAPixelWhereTheySwitchIn) {
    // A shape seen at the share a copy switches in at spans share × 720 pixels across the sphere
    // around its box: every corner of the copy must lie within half a pixel of the surface there.
    struct Shape {
        const char* name;
        eng::Mesh mesh;
        // A plain function pointer is enough, since the lambdas below capture nothing. It returns
        // how far a point lies from the true surface.
        float (*off_surface)(glm::vec3);
        // Both shapes fill a box of side 2, whose diagonal is 2√3, about 3.46. This is the
        // diameter of the sphere around the box.
        float diagonal;
    };
    eng::Mesh ball = eng::uv_sphere_mesh(1.0f, 96, 48);
    eng::unindex_mesh(ball);
    const Shape shapes[] = {
        {"ball", std::move(ball), [](glm::vec3 p) { return std::abs(glm::length(p) - 1.0f); },
         2.0f * std::sqrt(3.0f)},
        {"cube", fine_cube(48),
         [](glm::vec3 p) {
             // Distance from a point inside the cube to the nearest face: (0.98, 0.5, 0) gives
             // 0.02. Corners cut off by clustering show up here.
             return 1.0f - std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
         },
         2.0f * std::sqrt(3.0f)},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::vector<ew::SeenCopy> copies = ew::seen_copies(shape.mesh);
        ASSERT_GE(copies.size(), 3u);
        std::size_t finer = shape.mesh.corner_count();
        // Starts at 1, so even the finest copy must wait until the shape fills less than the whole
        // view.
        float above = 1.0f;
        for (const ew::SeenCopy& copy : copies) {
            SCOPED_TRACE(copy.below);
            EXPECT_LT(copy.below, above) << "finest first";
            // Whole-number form of "at most 80 % of the previous one": after 1000 corners the next
            // copy may have 800.
            EXPECT_LE(copy.mesh.corner_count() * 5, finer * 4) << "each saves a fifth at least";
            // Example: a copy for shares below 0.1 is seen at 72 pixels over 3.46 units, about
            // 20.8 pixels per unit, so half a pixel allows an error of about 0.024 units.
            const float pixels_per_unit = copy.below * 720.0f / shape.diagonal;
            float worst = 0.0f;
            for (const glm::vec3& p : copy.mesh.positions)
                worst = std::max(worst, shape.off_surface(p) * pixels_per_unit);
            EXPECT_LT(worst, 0.5f);
            above = copy.below;
            finer = copy.mesh.corner_count();
        }
        EXPECT_LT(finer * 10, shape.mesh.corner_count()) << "the smallest is far lighter";
    }
}

// A cuboid has too few corners for a copy to save anything, and an empty mesh has none. Both have
// to return an empty list without failing.
TEST(LighterMeshes, MeshesTooLightToGainGetNoSeenCopies) {
    const std::vector<ew::SeenCopy> none[] = {ew::seen_copies(eng::cuboid_mesh(glm::vec3(1.0f))),
                                              ew::seen_copies(eng::Mesh{})};
    for (const auto& copies : none)
        EXPECT_TRUE(copies.empty());
}

TEST(LighterMeshes, AnEntityGivenAnotherMeshDropsTheOldLevels) {
    LighterApp a;
    const auto glow = a.world().resource<const ew::GlowMaterials>().particle_mesh;
    const eng::Entity e = a.world().spawn(eng::Mesh3d{glow});
    a.app.update();
    ASSERT_NE(a.world().get<const eng::MeshDetailLevels>(e), nullptr);
    // The entity stays and only its mesh handle changes, so levels from the last frame would show
    // the old sphere at small sizes if they were not removed.
    a.world().get<eng::Mesh3d>(e)->mesh = a.meshes().add(eng::cuboid_mesh(glm::vec3(1.0f)));
    a.app.update();
    EXPECT_EQ(a.world().get<const eng::MeshDetailLevels>(e), nullptr);
    a.world().get<eng::Mesh3d>(e)->mesh = a.skinned_ball();
    a.app.update();
    const auto* levels = a.world().get<const eng::MeshDetailLevels>(e);
    ASSERT_NE(levels, nullptr);
    // A filled shadow list tells the figure's levels from the glow sphere's, whose shadow list is
    // empty.
    EXPECT_FALSE(levels->shadow.empty());
    a.world().get<eng::Mesh3d>(e)->mesh = a.meshes().add(eng::cuboid_mesh(glm::vec3(1.0f)));
    a.app.update();
    EXPECT_EQ(a.world().get<const eng::MeshDetailLevels>(e), nullptr) << "nor a figure's copies";
}

TEST(LighterMeshes, LevelsSomeoneElseGaveAreLeftAlone) {
    LighterApp a;
    const auto part = a.meshes().add(eng::cuboid_mesh(glm::vec3(1.0f)));
    const auto far = a.meshes().add(eng::cuboid_mesh(glm::vec3(1.0f)));
    // The cuboid would get no levels from the system, and the test above shows levels being
    // dropped from such a mesh. The system has to tell the levels it gave from those that came
    // with the entity.
    const eng::Entity e = a.world().spawn(eng::Mesh3d{part}, eng::MeshDetailLevels{{{far, 0.1f}}, {}});
    a.app.update();
    const auto* levels = a.world().get<const eng::MeshDetailLevels>(e);
    ASSERT_NE(levels, nullptr) << "a tower part's far copy stays";
    EXPECT_EQ(levels->seen.front().mesh, far);
}

} // namespace

// What a level change does: the figures of the level left are gone, so are their copies; a model
// still shown keeps its copies, and one shown again gets them made anew.
TEST(LighterMeshes, CopiesOfModelsNothingShowsAreGivenBack) {
    LighterApp a;
    const auto gone = a.skinned_ball();
    const auto kept = a.skinned_ball();
    // Counted after both models are in the store, so any growth from here on is copies alone.
    const std::size_t before = a.meshes().size();
    const eng::Entity leaving = a.world().spawn(eng::Mesh3d{gone});
    const eng::Entity staying = a.world().spawn(eng::Mesh3d{kept});
    a.app.update();
    // Copied by value, because despawning the entity takes its component away.
    const eng::MeshDetailLevels gone_levels = *a.world().get<const eng::MeshDetailLevels>(leaving);
    const eng::MeshDetailLevels kept_levels = *a.world().get<const eng::MeshDetailLevels>(staying);
    const std::size_t copies = a.meshes().size() - before;
    ASSERT_GT(copies, 2u);
    a.world().despawn(leaving);
    // The test still holds handles to the copies in gone_levels, so the release has to remove the
    // meshes from the store even though handles to them exist.
    ew::release_unshown_copies(a.world());
    for (const eng::MeshDetail& level : gone_levels.seen)
        EXPECT_FALSE(a.meshes().contains(level.mesh));
    // Only the first shadow level is checked: it is the rough copy, while the later ones reuse
    // seen copies.
    EXPECT_FALSE(a.meshes().contains(gone_levels.shadow.front().mesh));
    for (const auto* list : {&kept_levels.seen, &kept_levels.shadow})
        for (const eng::MeshDetail& level : *list)
            EXPECT_TRUE(a.meshes().contains(level.mesh)) << "a shown figure keeps its copies";
    // Both balls have the same shape and so the same number of copies. Releasing one model's
    // copies removes exactly half.
    EXPECT_EQ(a.meshes().size(), before + copies / 2);

    // Only the copies were released. The model itself is still in the store, so its handle can be
    // shown again.
    const eng::Entity back = a.world().spawn(eng::Mesh3d{gone});
    a.app.update();
    const auto* again = a.world().get<const eng::MeshDetailLevels>(back);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->seen.size(), gone_levels.seen.size());
    EXPECT_TRUE(a.meshes().contains(again->seen.front().mesh));
    // The total is back to where it was, so the copies were made once more without leaving extras
    // behind.
    EXPECT_EQ(a.meshes().size(), before + copies);
}
