// Repeated meshes get their lighter stand-ins: the glow sphere its coarse icospheres, skinned
// models one shared rough shadow copy each, anything else nothing.

#include <cmath>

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
    const eng::Mesh& mesh(eng::Handle<eng::Mesh> h) { return *meshes().get(h); }
    eng::Handle<eng::Mesh> skinned_ball() {
        // Flat-shaded like the shipped figures: every corner its own vertex.
        eng::Mesh ball = eng::uv_sphere_mesh(1.0f, 96, 48);
        eng::unindex_mesh(ball);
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
    EXPECT_EQ(a.world().get<const eng::MeshDetailLevels>(other), nullptr);
    EXPECT_TRUE(one->seen.empty()) << "the model itself shows whole";
    ASSERT_EQ(one->shadow.size(), 1u);
    EXPECT_TRUE(std::isinf(one->shadow[0].below));
    EXPECT_EQ(one->shadow[0].mesh, two->shadow[0].mesh);
    const eng::Mesh& rough = a.mesh(one->shadow[0].mesh);
    EXPECT_LT(rough.corner_count(), a.mesh(model).corner_count() / 2);
    EXPECT_FALSE(rough.joints.empty()) << "the copy bends with the model";
}

TEST(LighterMeshes, AnEntityGivenAnotherMeshDropsTheOldLevels) {
    LighterApp a;
    const auto glow = a.world().resource<const ew::GlowMaterials>().particle_mesh;
    const eng::Entity e = a.world().spawn(eng::Mesh3d{glow});
    a.app.update();
    ASSERT_NE(a.world().get<const eng::MeshDetailLevels>(e), nullptr);
    a.world().get<eng::Mesh3d>(e)->mesh = a.meshes().add(eng::cuboid_mesh(glm::vec3(1.0f)));
    a.app.update();
    EXPECT_EQ(a.world().get<const eng::MeshDetailLevels>(e), nullptr);
    a.world().get<eng::Mesh3d>(e)->mesh = a.skinned_ball();
    a.app.update();
    const auto* levels = a.world().get<const eng::MeshDetailLevels>(e);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->shadow.size(), 1u);
}

TEST(LighterMeshes, LevelsSomeoneElseGaveAreLeftAlone) {
    LighterApp a;
    const auto part = a.meshes().add(eng::cuboid_mesh(glm::vec3(1.0f)));
    const auto far = a.meshes().add(eng::cuboid_mesh(glm::vec3(1.0f)));
    const eng::Entity e = a.world().spawn(eng::Mesh3d{part}, eng::MeshDetailLevels{{{far, 0.1f}}, {}});
    a.app.update();
    const auto* levels = a.world().get<const eng::MeshDetailLevels>(e);
    ASSERT_NE(levels, nullptr) << "a tower part's far copy stays";
    EXPECT_EQ(levels->seen.front().mesh, far);
}

} // namespace
