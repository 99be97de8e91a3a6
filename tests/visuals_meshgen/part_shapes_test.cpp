// The recurring part shapes: crystals, bipyramids, curves, the stepped obelisk.

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "geometry_checks.hpp"
#include "visuals/tower_models/part_shapes.hpp"

using ew::MeshBuilder;
using glm::vec3;

TEST(PartShapes, ShortestRotationTurnsFromOntoTo) {
    struct Case {
        const char* name;
        vec3 from, to;
    };
    // Opposite vectors have a zero cross product and so give no axis to turn about. They are tried
    // along both Y and X because a substitute axis parallel to `from` would leave the vector where
    // it is. All inputs have unit length.
    const Case cases[] = {
        {"same", {0, 1, 0}, {0, 1, 0}},
        {"quarter", {0, 1, 0}, {1, 0, 0}},
        {"opposite", {0, 1, 0}, {0, -1, 0}},
        {"opposite along x", {1, 0, 0}, {-1, 0, 0}},
        {"slanted", {0, 0, 1}, glm::normalize(vec3(0.6f, 1, 0.2f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_VEC3_NEAR(ew::shortest_rotation(c.from, c.to) * c.from, c.to, 1e-5f);
    }
}

TEST(PartShapes, CrystalSpansItsTipsAndRepeatsForTheSameSeed) {
    MeshBuilder a(0.35f);
    ew::add_crystal(a, {0, 0, 0}, {0, 1, 0}, 0.17f, 0.42f, 0.22f, 1);
    expect_consistent(a);
    EXPECT_EQ(a.positions.size(), 6u * 4u + 12u * 3u); // 6 side quads, 12 tip triangles
    const Bounds b = bounds_of(a.positions);
    // The crystal is centred on the origin. Its rings lie at ±0.42 / 2 = ±0.21, the top tip a
    // further 0.22 up at 0.43 and the bottom tip half of that, 0.11, down at -0.32.
    EXPECT_NEAR(b.min.y, -0.32f, 1e-6f);
    EXPECT_NEAR(b.max.y, 0.43f, 1e-6f);
    for (const vec3& p : a.positions) {
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        // The height test leaves out the two tips, which lie on the axis. Ring points vary in
        // radius from 0.82 to 1.18 times 0.17, or 0.1394 to 0.2006.
        if (std::abs(std::abs(p.y) - 0.21f) < 1e-6f) { // a ring point
            EXPECT_GE(r, 0.82f * 0.17f - 1e-6f);
            EXPECT_LE(r, 1.18f * 0.17f + 1e-6f);
        }
    }
    MeshBuilder again(0.35f);
    ew::add_crystal(again, {0, 0, 0}, {0, 1, 0}, 0.17f, 0.42f, 0.22f, 1);
    EXPECT_EQ(again.positions, a.positions);
    MeshBuilder other(0.35f);
    ew::add_crystal(other, {0, 0, 0}, {0, 1, 0}, 0.17f, 0.42f, 0.22f, 2);
    // A different seed must change the shape; otherwise the repeat above would also pass with no
    // variation at all.
    EXPECT_NE(other.positions, a.positions);
}

TEST(PartShapes, BipyramidRingSitsAQuarterAlongWithCornersOnTheDiagonals) {
    MeshBuilder b(0.5f);
    ew::add_bipyramid(b, {0, 0, 0.18f}, {0, 0, 0.32f}, 0.035f, 4);
    // Four sides give 4 triangles towards each end, and each has its own 3 vertices for flat
    // shading.
    ASSERT_EQ(b.positions.size(), 8u * 3u);
    const float d = 0.035f * 0.70710678f;
    // The first triangle runs ring[0], ring[1], tip.
    EXPECT_VEC3_NEAR(b.positions[0], vec3(d, d, 0.215f), 1e-6f);
    EXPECT_VEC3_NEAR(b.positions[1], vec3(-d, d, 0.215f), 1e-6f);
    EXPECT_VEC3_NEAR(b.positions[2], vec3(0, 0, 0.32f), 1e-6f);
    // Every face points away from the axis.
    for (std::size_t i = 0; i < b.positions.size(); i += 3) {
        const vec3 centre = (b.positions[i] + b.positions[i + 1] + b.positions[i + 2]) / 3.0f;
        // The ring's centre is inside the solid, so the direction from it to a triangle's centroid
        // points outwards.
        EXPECT_GT(glm::dot(b.normals[i], centre - vec3(0, 0, 0.215f)), 0.0f) << "triangle " << i / 3;
    }
}

TEST(PartShapes, CurvePointsIncludeBothEnds) {
    const auto points =
        ew::collect_curve_points({0.05f, 0.16f, 0.44f}, {1, 0, 0}, 0.43f, {0, 0, -1}, 0.15f, 6);
    // Six segments have seven points, as both ends are included.
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(points.front(), vec3(0.05f, 0.16f, 0.44f));
    EXPECT_VEC3_NEAR(points.back(), vec3(0.48f, 0.16f, 0.29f), 1e-6f); // the crossbow's limb tip
    // Point 3 of 6 is at t = 0.5. The run along X is linear, 0.43 * 0.5 = 0.215, while the bend
    // grows with the square of t, 0.15 * 0.25 = 0.0375.
    EXPECT_VEC3_NEAR(points[3], vec3(0.05f + 0.215f, 0.16f, 0.44f - 0.0375f), 1e-6f);
}

TEST(PartShapes, SteppedObeliskLedgesTopEachTier) {
    const ew::SteppedObelisk obelisk = ew::build_stepped_obelisk(eng::Color::srgb(0.62f, 0.74f, 0.92f));
    const glm::vec4 ledges[] = {{0, 0.49f, 0, 0.38f}, {0, 1.08f, 0, 0.3f}, {0, 1.57f, 0, 0.25f}};
    for (int i = 0; i < 3; ++i)
        EXPECT_VEC4_NEAR(obelisk.ledges[i], ledges[i], 1e-6f);
    const Bounds b = bounds_of(obelisk.mesh.positions);
    EXPECT_NEAR(b.max.y, 1.72f, 1e-5f); // the cap's tip
    // One tangent per vertex shows that the tangent step worked, since into_mesh leaves the list
    // empty when it fails.
    EXPECT_EQ(obelisk.mesh.tangents.size(), obelisk.mesh.positions.size());
}

TEST(PartShapes, FailedIcosphereIsAnErrorValue) {
    auto sphere = ew::part_icosphere(1.0f, 200);
    // A refused subdivision comes back as a result to be tested, not as an exception. The error
    // text is read only once the result is known to have failed.
    ASSERT_FALSE(sphere.ok());
    EXPECT_EQ(sphere.error().rfind("icosphere", 0), 0u) << sphere.error();
    EXPECT_TRUE(ew::part_icosphere(0.12f, 2).ok());
}
