/*
 * Gives the mesh generation tests their shared helpers: vector comparisons with a tolerance, the
 * extent of a point list, and a check that a mesh builder's lists agree with each other. The
 * comparisons are macros so that a failure is reported at the caller's line.
 */
#pragma once
// Comparisons of generated geometry against worked values.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "visuals/meshgen/mesh_builder.hpp"

inline constexpr float kTol = 1e-4f;

// The do-while makes the body one statement that is usable after an unbraced if. The arguments are
// evaluated once for each axis, so they should have no side effects.
#define EXPECT_VEC2_NEAR(a, b, tol)                                                                          \
    do {                                                                                                     \
        EXPECT_NEAR((a).x, (b).x, tol);                                                                      \
        EXPECT_NEAR((a).y, (b).y, tol);                                                                      \
    } while (0)
#define EXPECT_VEC3_NEAR(a, b, tol)                                                                          \
    do {                                                                                                     \
        EXPECT_NEAR((a).x, (b).x, tol);                                                                      \
        EXPECT_NEAR((a).y, (b).y, tol);                                                                      \
        EXPECT_NEAR((a).z, (b).z, tol);                                                                      \
    } while (0)
#define EXPECT_VEC4_NEAR(a, b, tol)                                                                          \
    do {                                                                                                     \
        EXPECT_VEC3_NEAR(a, b, tol);                                                                         \
        EXPECT_NEAR((a).w, (b).w, tol);                                                                      \
    } while (0)

// Starts inside out, so the first point sets both corners. An empty range leaves min above max.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};
};

inline Bounds bounds_of(const std::vector<glm::vec3>& points, std::size_t first = 0,
                        std::size_t count = static_cast<std::size_t>(-1)) {
    Bounds b;
    // Comparing i - first with count avoids the overflow that first + count would have with the
    // default, the largest size_t. With first 2 and count 3 it visits 2, 3 and 4.
    for (std::size_t i = first; i < points.size() && i - first < count; ++i) {
        b.min = glm::min(b.min, points[i]);
        b.max = glm::max(b.max, points[i]);
    }
    return b;
}

// The builder's lists all hold one entry per vertex and every index names a vertex.
inline void expect_consistent(const ew::MeshBuilder& b) {
    EXPECT_EQ(b.normals.size(), b.positions.size());
    EXPECT_EQ(b.uvs.size(), b.positions.size());
    EXPECT_EQ(b.colours.size(), b.positions.size());
    EXPECT_EQ(b.indices.size() % 3, 0u);
    // ASSERT leaves the function at the first bad index, so a broken mesh does not flood the log.
    for (std::uint32_t i : b.indices)
        ASSERT_LT(i, b.positions.size());
}
