// The hanging banner's bar and cloth.

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "geometry_checks.hpp"
#include "visuals/meshgen/hanging_banner.hpp"

// The bar reaches 0.03 past the 0.4 wide cloth on each side, which makes 0.46. Its mesh is built
// around the anchor, whereas the cloth is built around its own origin and placed by cloth_at.
TEST(HangingBanner, BarOverhangsAndTheClothTipHangsBelow) {
    const glm::vec3 anchor(1.0f, 2.0f, 3.0f);
    const ew::HangingBannerMeshes banner = ew::hanging_banner_meshes(anchor, 0.4f, 0.6f);
    const Bounds bar = bounds_of(banner.bar.positions);
    EXPECT_NEAR(bar.max.x - bar.min.x, 0.46f, 1e-5f);
    EXPECT_NEAR((bar.max.y + bar.min.y) / 2.0f, 2.0f, 1e-5f);
    EXPECT_EQ(banner.bar.tangents.size(), banner.bar.positions.size());

    const eng::Mesh& cloth = banner.cloth;
    // Four corners and a tip in the middle. The tip hangs at 1.3 times the given height, 0.6 * 1.3
    // = 0.78.
    ASSERT_EQ(cloth.positions.size(), 5u);
    EXPECT_VEC3_NEAR(cloth.positions[4], glm::vec3(0, -0.78f, 0), 1e-6f);
    // The cloth starts 0.012 below the anchor, so the tip ends 0.012 + 0.78 = 0.792 under it.
    EXPECT_NEAR(banner.cloth_at.translation.y + cloth.positions[4].y - anchor.y, -0.792f, 1e-5f);
    EXPECT_VEC2_NEAR(cloth.uv0[4], glm::vec2(0.5f, 1.0f), 0.0f);
    // The texture runs over the full length down to the tip, so the side corners at 0.6 get v =
    // 0.6 / 0.78, about 0.769, and not 1.
    EXPECT_VEC2_NEAR(cloth.uv0[2], glm::vec2(1.0f, 0.6f / 0.78f), 1e-6f);
    EXPECT_TRUE(cloth.colors.empty());
    EXPECT_TRUE(cloth.tangents.empty());
    // Three triangles cover the five-sided outline.
    ASSERT_EQ(cloth.indices.size(), 9u);
    for (std::size_t t = 0; t < 9; t += 3) {
        const glm::vec3 a = cloth.positions[cloth.indices[t]];
        // The cross product of two edges points toward the side from which the corners run
        // counter-clockwise, so a positive z means that the triangle is wound to face +Z.
        const glm::vec3 n =
            glm::cross(cloth.positions[cloth.indices[t + 1]] - a, cloth.positions[cloth.indices[t + 2]] - a);
        EXPECT_GT(n.z, 0.0f) << "triangle " << t / 3 << " faces +Z";
    }
}

// The two children land under the caller's entity with the caller's materials: the bar at the
// parent's origin (its mesh is already placed at the anchor), the cloth just below the anchor.
TEST(HangingBanner, SpawnsBarAndClothAsChildrenWithTheirMaterials) {
    eng::World world;
    eng::Assets<eng::Mesh> meshes;
    eng::Assets<eng::StandardMaterial> materials;
    const ew::BannerMaterials set{materials.add(eng::StandardMaterial{}),
                                  materials.add(eng::StandardMaterial{})};
    const eng::Entity parent = world.spawn(eng::Transform::identity());
    eng::Commands commands = world.commands();
    commands.entity(parent).with_children([&](eng::ChildSpawner& children) {
        ew::spawn_hanging_banner(children, meshes, set, {1.0f, 2.0f, 3.0f}, 0.4f, 0.6f);
    });
    // The spawns wait in the world's command queue, and the parent has no children to read until
    // the flush.
    world.flush();

    const eng::Children* kids = world.get<eng::Children>(parent);
    ASSERT_NE(kids, nullptr);
    ASSERT_EQ(kids->entities.size(), 2u);
    // The bar must be spawned first, as the children are told apart by their order.
    const eng::Entity bar = kids->entities[0];
    const eng::Entity cloth = kids->entities[1];
    EXPECT_EQ(world.get<eng::MeshMaterial3d>(bar)->material, set.bar);
    EXPECT_EQ(world.get<eng::MeshMaterial3d>(cloth)->material, set.cloth);
    EXPECT_EQ(world.get<eng::Transform>(bar)->translation, glm::vec3(0.0f));
    EXPECT_VEC3_NEAR(world.get<eng::Transform>(cloth)->translation, glm::vec3(1.0f, 1.988f, 3.0f), 1e-6f);
    const eng::Mesh* cloth_mesh = meshes.get(world.get<eng::Mesh3d>(cloth)->mesh);
    ASSERT_NE(cloth_mesh, nullptr);
    EXPECT_EQ(cloth_mesh->positions.size(), 5u);
    const eng::Mesh* bar_mesh = meshes.get(world.get<eng::Mesh3d>(bar)->mesh);
    ASSERT_NE(bar_mesh, nullptr);
    // With its transform at zero, the mesh itself has to carry the anchor: the left end lies half
    // of 0.46 away from x = 1.
    EXPECT_NEAR(bounds_of(bar_mesh->positions).min.x, 1.0f - 0.23f, 1e-5f);
}
