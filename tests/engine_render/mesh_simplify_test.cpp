// The rougher copy of a mesh keeps its shape within a cell, its winding and its parts' joints.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "eng/render/mesh_ops.hpp"
#include "eng/render/mesh_simplify.hpp"
#include "eng/render/primitives.hpp"

using namespace eng;

namespace {

glm::vec3 corner(const Mesh& m, std::size_t i) {
    return m.positions[m.indexed() ? m.indices[i] : i];
}

TEST(MeshSimplify, ASphereStaysWithinACellOfItsSurfaceAndFacesOut) {
    const float radius = 1.0f;
    Mesh sphere = uv_sphere_mesh(radius, 48, 24);
    unindex_mesh(sphere); // as flat-shaded models store it: every corner its own vertex
    struct Case {
        float cell;
        std::size_t at_most; // corners
    };
    for (const auto [cell, at_most] :
         {Case{0.2f, sphere.corner_count() / 3}, Case{0.5f, sphere.corner_count() / 12}}) {
        const Mesh rough = cluster_simplify(sphere, cell);
        ASSERT_TRUE(validate_mesh(rough).ok());
        EXPECT_LE(rough.corner_count(), at_most) << "cell " << cell;
        EXPECT_GT(rough.corner_count(), 0u);
        EXPECT_TRUE(rough.tangents.empty());
        for (const glm::vec3& p : rough.positions) {
            EXPECT_LE(glm::length(p), radius + 1e-4f);
            EXPECT_GE(glm::length(p), radius - 1.8f * cell) << "cell " << cell;
        }
        int inward = 0;
        for (std::size_t i = 0; i < rough.corner_count(); i += 3) {
            const glm::vec3 a = corner(rough, i), b = corner(rough, i + 1), c = corner(rough, i + 2);
            inward += glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f ? 1 : 0;
        }
        // Merging can fold a sliver over (it then lies inside the shape); nothing else turns.
        EXPECT_LE(inward * 20, static_cast<int>(rough.corner_count() / 3)) << "cell " << cell;
    }
}

TEST(MeshSimplify, PartsOfDifferentJointsNeverMerge) {
    // Two boxes in one place (inside one cell of the coarse grid), bound to joints 3 and 5.
    Mesh parts;
    for (const std::uint16_t joint : {std::uint16_t{3}, std::uint16_t{5}}) {
        Mesh box = cuboid_mesh(glm::vec3(1.0f));
        transform_mesh(box, glm::translate(glm::mat4(1.0f), glm::vec3(5.0f)));
        box.joints.assign(box.positions.size(), glm::u16vec4(0, joint, 0, 0));
        box.weights.assign(box.positions.size(), glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
        box.tangents.clear();
        ASSERT_TRUE(merge_mesh(parts, box).ok());
    }
    const Mesh fine = cluster_simplify(parts, 0.01f);
    EXPECT_EQ(fine.corner_count(), parts.corner_count()) << "a fine grid merges only the shared corners";
    EXPECT_EQ(fine.positions.size(), 16u) << "each box's 8 corners, once per joint";
    const Mesh coarse = cluster_simplify(parts, 10.0f);
    EXPECT_EQ(coarse.corner_count(), 0u) << "each box collapses on its own";
    EXPECT_TRUE(coarse.positions.empty()) << "no vertex left over to read as a triangle";

    // One triangle whose corners, in one cell, follow three joints: it stays.
    Mesh seam;
    seam.positions = {{0.1f, 0.1f, 0.1f}, {0.2f, 0.1f, 0.1f}, {0.1f, 0.2f, 0.1f}};
    seam.joints = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}};
    seam.weights.assign(3, glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
    const Mesh kept = cluster_simplify(seam, 10.0f);
    EXPECT_EQ(kept.corner_count(), 3u);
    EXPECT_EQ(kept.positions, seam.positions);
    EXPECT_EQ(kept.joints, seam.joints);
}

TEST(MeshSimplify, NoCellOrAMalformedMeshLeavesItAsItIs) {
    const Mesh box = cuboid_mesh(glm::vec3(1.0f));
    EXPECT_EQ(cluster_simplify(box, 0.0f).positions, box.positions);
    EXPECT_EQ(cluster_simplify(box, -1.0f).indices, box.indices);
    Mesh broken = box;
    broken.indices.back() = 999;
    EXPECT_EQ(cluster_simplify(broken, 0.5f).indices, broken.indices);
}

} // namespace
