// Mesh operations: transform, merge, un-index, normals, validation.

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "eng/render/mesh_ops.hpp"
#include "eng/render/primitives.hpp"

using namespace eng;

namespace {

// Each test builds a small mesh, runs one operation from mesh_ops on it and compares the result
// with values worked out by hand. The base is one counter-clockwise triangle in the z = 0 plane
// with normals along +Z, which the tests copy and then alter. Results that can fail are checked
// through ok(), and a refused merge must leave its target as it was.
Mesh triangle() {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    m.indices = {0, 1, 2};
    return m;
}

} // namespace

TEST(MeshOps, TransformMovesPositionsAndTurnsNormals) {
    Mesh m = triangle();
    m.tangents = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    const glm::mat4 t =
        glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {1, 2, 3}), 1.5707963f, {0, 1, 0}), {2, 1, 1});
    // The matrix is T * R * S, so the scale acts first: vertex 1 goes (1,0,0), (2,0,0), (0,0,-2),
    // (1,2,1).
    transform_mesh(m, t);
    EXPECT_NEAR(m.positions[1].x, 1.0f, 1e-5f);
    EXPECT_NEAR(m.positions[1].z, 1.0f, 1e-5f); // (2,0,0) turned about Y lands on -Z, then moved by +3
    EXPECT_NEAR(m.normals[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(m.normals[0]), 1.0f, 1e-5f);
    // The quarter turn takes +X to -Z. The length stays 1, although the x scale of 2 would stretch
    // an unnormalised tangent to -2.
    EXPECT_NEAR(m.tangents[0].z, -1.0f, 1e-5f);
}

TEST(MeshOps, MirrorKeepsTrianglesFacingTheirNormals) {
    Mesh m = triangle();
    m.tangents = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    transform_mesh(m, glm::scale(glm::mat4(1.0f), {1, 1, -1}));
    const glm::vec3 face = glm::cross(m.positions[m.indices[1]] - m.positions[m.indices[0]],
                                      m.positions[m.indices[2]] - m.positions[m.indices[0]]);
    // The triangle lies in z = 0, so the mirror leaves its positions alone while its normal turns
    // to -Z. With the old corner order the cross product would still point to +Z and the dot
    // product would be -1, so the order has to be reversed.
    EXPECT_GT(glm::dot(face, m.normals[0]), 0.0f);
    EXPECT_EQ(m.tangents[0].w, -1.0f);
}

TEST(MeshOps, MergeOffsetsIndicesAndRefusesMismatchedAttributes) {
    Mesh a = triangle();
    ASSERT_TRUE(merge_mesh(a, triangle()).ok());
    EXPECT_EQ(a.positions.size(), 6u);
    EXPECT_EQ(a.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));

    Mesh unindexed = triangle();
    unindexed.indices.clear();
    // A source without indices still gets them, because the target is indexed: its three corners
    // become 6, 7 and 8.
    ASSERT_TRUE(merge_mesh(a, unindexed).ok());
    EXPECT_EQ(a.indices.size(), 9u);
    EXPECT_EQ(a.indices.back(), 8u);

    Mesh coloured = triangle();
    coloured.colors.assign(3, glm::vec4(1));
    const std::size_t before = a.positions.size();
    EXPECT_FALSE(merge_mesh(a, coloured).ok());
    EXPECT_EQ(a.positions.size(), before) << "a refused merge changes nothing";

    Mesh empty;
    // A mesh without vertices has no attributes to conflict with, so it takes over the source's
    // colours.
    ASSERT_TRUE(merge_mesh(empty, coloured).ok());
    EXPECT_EQ(empty.colors.size(), 3u);
}

TEST(MeshOps, UnindexThenFlatNormals) {
    Mesh m = cuboid_mesh({1, 1, 1});
    EXPECT_FALSE(compute_flat_normals(m).ok()) << "needs an un-indexed mesh";
    unindex_mesh(m);
    EXPECT_TRUE(m.indices.empty());
    EXPECT_EQ(m.positions.size(), 36u);
    EXPECT_EQ(m.uv0.size(), 36u);
    // Scramble the normals; flat normals restore the face normals of the box.
    for (glm::vec3& n : m.normals)
        n = {0, 1, 0};
    ASSERT_TRUE(compute_flat_normals(m).ok());
    for (std::size_t i = 0; i < m.positions.size(); i += 3) {
        const glm::vec3 centre = (m.positions[i] + m.positions[i + 1] + m.positions[i + 2]) / 3.0f;
        // The box is centred on the origin, so a triangle's centre also points outwards. A normal
        // left at the scrambled +Y would give -0.5 on the bottom face.
        EXPECT_GT(glm::dot(m.normals[i], centre), 0.0f);
        EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-5f);
    }
}

TEST(MeshOps, SmoothNormalsAverageSharedVertices) {
    Mesh m;
    // Two triangles folded along the shared edge 0-1 at a right angle.
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    m.indices = {0, 1, 2, 0, 3, 1};
    compute_smooth_normals(m);
    // The faces point to +Z and +Y with equal areas and equal angles at vertex 0, so their sum
    // (0,1,1) normalises to 0.7071. Vertex 2 belongs to the first face alone and keeps +Z.
    EXPECT_NEAR(m.normals[0].y, 0.70710677f, 1e-5f);
    EXPECT_NEAR(m.normals[0].z, 0.70710677f, 1e-5f);
    EXPECT_NEAR(m.normals[2].z, 1.0f, 1e-5f);
}

TEST(MeshOps, ValidationCatchesMalformedMeshes) {
    struct Case {
        const char* name;
        void (*spoil)(Mesh&);
    };
    const Case cases[] = {
        {"index out of range", [](Mesh& m) { m.indices[2] = 3; }},
        {"short normal list", [](Mesh& m) { m.normals.pop_back(); }},
        {"corner count not a multiple of three", [](Mesh& m) { m.indices.push_back(0); }},
        {"uv list too long", [](Mesh& m) { m.uv0.assign(4, glm::vec2(0)); }},
    };
    // The unspoilt triangle must pass first, so that each failure below comes from its one change.
    EXPECT_TRUE(validate_mesh(triangle()).ok());
    for (const Case& c : cases) {
        Mesh m = triangle();
        c.spoil(m);
        EXPECT_FALSE(validate_mesh(m).ok()) << c.name;
    }
}
