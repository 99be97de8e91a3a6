// The hanging banner's bar and cloth.

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "geometry_checks.hpp"
#include "visuals/meshgen/hanging_banner.hpp"

TEST(HangingBanner, BarOverhangsAndTheClothTipHangsBelow) {
    const glm::vec3 anchor(1.0f, 2.0f, 3.0f);
    const ew::HangingBannerMeshes banner = ew::hanging_banner_meshes(anchor, 0.4f, 0.6f);
    const Bounds bar = bounds_of(banner.bar.positions);
    EXPECT_NEAR(bar.max.x - bar.min.x, 0.46f, 1e-5f);
    EXPECT_NEAR((bar.max.y + bar.min.y) / 2.0f, 2.0f, 1e-5f);
    EXPECT_EQ(banner.bar.tangents.size(), banner.bar.positions.size());

    const eng::Mesh& cloth = banner.cloth;
    ASSERT_EQ(cloth.positions.size(), 5u);
    EXPECT_VEC3_NEAR(cloth.positions[4], glm::vec3(0, -0.78f, 0), 1e-6f);
    EXPECT_NEAR(banner.cloth_at.translation.y + cloth.positions[4].y - anchor.y, -0.792f, 1e-5f);
    EXPECT_VEC2_NEAR(cloth.uv0[4], glm::vec2(0.5f, 1.0f), 0.0f);
    EXPECT_VEC2_NEAR(cloth.uv0[2], glm::vec2(1.0f, 0.6f / 0.78f), 1e-6f);
    EXPECT_TRUE(cloth.colors.empty());
    EXPECT_TRUE(cloth.tangents.empty());
    ASSERT_EQ(cloth.indices.size(), 9u);
    for (std::size_t t = 0; t < 9; t += 3) {
        const glm::vec3 a = cloth.positions[cloth.indices[t]];
        const glm::vec3 n =
            glm::cross(cloth.positions[cloth.indices[t + 1]] - a, cloth.positions[cloth.indices[t + 2]] - a);
        EXPECT_GT(n.z, 0.0f) << "triangle " << t / 3 << " faces +Z";
    }
}
