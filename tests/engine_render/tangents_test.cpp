// Tangents follow the direction of increasing u and carry the handedness of the uv mapping.

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "eng/render/mesh_ops.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/tangents.hpp"

using namespace eng;

TEST(Tangents, PlaneTangentFollowsU) {
    // The same vertex count is required first because a tangent belongs to a vertex, and later
    // code pairs the two arrays by index.
    Mesh m = plane_mesh({2, 2}, 1);
    ASSERT_TRUE(generate_tangents(m).ok());
    ASSERT_EQ(m.tangents.size(), m.positions.size());
    for (const glm::vec4& t : m.tangents) {
        EXPECT_NEAR(t.x, 1.0f, 1e-5f);
        // The zero tolerance makes this an exact check: w must be 1 or -1, nothing near them.
        EXPECT_NEAR(std::abs(t.w), 1.0f, 0.0f);
    }
    // The plane's v runs along +Z, which is the bitangent's direction cross(n, t) only when
    // the mapping is mirrored: +Y × +X = -Z.
    EXPECT_EQ(m.tangents[0].w, -1.0f);
}

TEST(Tangents, MirroredUvFlipsHandedness) {
    Mesh m = plane_mesh({2, 2});
    Mesh mirrored = m;
    // Turning v into 1 - v reverses v and leaves u alone, so only the sign in w should change.
    for (glm::vec2& uv : mirrored.uv0)
        uv.y = 1.0f - uv.y;
    ASSERT_TRUE(generate_tangents(m).ok());
    ASSERT_TRUE(generate_tangents(mirrored).ok());
    EXPECT_EQ(m.tangents[0].w, -mirrored.tangents[0].w);
}

TEST(Tangents, SphereTangentsAreUnitAndPerpendicular) {
    Mesh m = uv_sphere_mesh(1.0f, 16, 8);
    ASSERT_TRUE(generate_tangents(m).ok());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        // Building a vec3 from the vec4 drops w, so the length and the dot product see the
        // direction alone.
        const glm::vec3 t(m.tangents[i]);
        EXPECT_NEAR(glm::length(t), 1.0f, 1e-4f) << i;
        EXPECT_NEAR(glm::dot(t, m.normals[i]), 0.0f, 1e-4f) << i;
    }
}

TEST(Tangents, DegenerateUvsStillGivePerpendicularTangents) {
    Mesh m = cuboid_mesh({1, 1, 1});
    // With one uv at every vertex, no edge shows which way u grows, so the direction must come
    // from the normal alone.
    for (glm::vec2& uv : m.uv0)
        uv = glm::vec2(0.5f);
    ASSERT_TRUE(generate_tangents(m).ok());
    for (std::size_t i = 0; i < m.positions.size(); ++i)
        EXPECT_NEAR(glm::dot(glm::vec3(m.tangents[i]), m.normals[i]), 0.0f, 1e-5f);
}

TEST(Tangents, MissingInputsAreErrors) {
    // Each mesh starts whole and is spoilt in one way, so a failed check points at one missing
    // rejection.
    Mesh no_uv = cuboid_mesh({1, 1, 1});
    no_uv.uv0.clear();
    EXPECT_FALSE(generate_tangents(no_uv).ok());
    Mesh no_normals = cuboid_mesh({1, 1, 1});
    no_normals.normals.clear();
    EXPECT_FALSE(generate_tangents(no_normals).ok());
    Mesh bad = cuboid_mesh({1, 1, 1});
    bad.indices[0] = 999;
    EXPECT_FALSE(generate_tangents(bad).ok());
}
