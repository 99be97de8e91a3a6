// The shared shape operations: tube counts and ring frame, the jittered box, the blob's sphere
// choice and the stone colouring's guards.

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "visuals/flora/flora_shapes.hpp"

using namespace ew::flora;
using glm::vec3;

namespace {

// A factor of 1 leaves the given radii unscaled, so the expected ring positions follow from the
// points and radii alone.
const RingFactor kOne = [](std::uint32_t, float) { return 1.0f; };
const RingColor kWhite = [](std::uint32_t, float) { return vec3(1.0f); };

} // namespace

// A ring has sides + 1 vertices and two neighbouring rings are joined by 2 * sides triangles; a
// tip adds one vertex and sides triangles. The last case has four rings of 10 plus a tip, 41
// vertices, and 3 * 18 + 9 = 63 triangles.
TEST(FloraTube, VertexAndTriangleCounts) {
    struct Case {
        std::vector<vec3> points;
        std::vector<float> radii;
        std::uint32_t sides;
        std::uint32_t vertices, triangles;
    };
    // A single point has no direction to sweep along and adds nothing. The third case differs from
    // the second just in its end radius: 0.001 is too thin for a tip, so one vertex and six
    // triangles fall away.
    const Case cases[] = {
        {{{0, 0, 0}}, {0.2f}, 6, 0, 0},
        {{{0, 0, 0}, {0, 1, 0}}, {0.2f, 0.1f}, 6, 2 * 7 + 1, 3 * 6},
        {{{0, 0, 0}, {0, 1, 0}}, {0.2f, 0.001f}, 6, 2 * 7, 2 * 6},
        {{{0, 0, 0}, {0, 1, 0}, {0.3f, 2, 0}, {0.5f, 3, 0.2f}}, {0.26f, 0.17f, 0.14f, 0.11f}, 9, 41, 63},
    };
    for (const Case& c : cases) {
        FloraMesh m;
        add_tube(m, c.points, c.radii, c.sides, kOne, kWhite, vec3(1.0f));
        EXPECT_EQ(m.vertex_count(), c.vertices) << c.points.size() << " points";
        EXPECT_EQ(m.indices.size(), 3u * c.triangles) << c.points.size() << " points";
    }
}

TEST(FloraTube, StraightTubeRingFrameAndTip) {
    FloraMesh m;
    const vec3 points[] = {{1, 0, 2}, {1, 1, 2}};
    const float radii[] = {0.5f, 0.25f};
    constexpr std::uint32_t kSides = 8;
    add_tube(m, points, radii, kSides, kOne, kWhite, vec3(0.2f));
    for (std::uint32_t k = 0; k < 2; ++k) {
        for (std::uint32_t j = 0; j <= kSides; ++j) {
            const float a = 2.0f * std::numbers::pi_v<float> * float(j) / float(kSides);
            // Angle 0 points along -z and a quarter turn later along -x, so the order of vertices
            // round the ring is fixed as well as their distance from the axis.
            const vec3 expected = points[k] + radii[k] * vec3(-std::sin(a), 0, -std::cos(a));
            const vec3 got = m.positions[k * (kSides + 1) + j];
            EXPECT_NEAR(got.x, expected.x, 1e-5f);
            EXPECT_NEAR(got.y, expected.y, 1e-5f);
            EXPECT_NEAR(got.z, expected.z, 1e-5f);
        }
        // The last vertex of a ring lies on its first one: the seam is a duplicate vertex, which
        // is why the ring stride is kSides + 1.
        EXPECT_NEAR(glm::distance(m.positions[k * (kSides + 1)], m.positions[k * (kSides + 1) + kSides]),
                    0.0f, 1e-6f);
    }
    const vec3 tip = m.positions.back();
    // The tip stands 0.6 of the end radius beyond the last point: 1 + 0.6 * 0.25 = 1.15.
    EXPECT_NEAR(tip.y, 1.0f + 0.6f * 0.25f, 1e-6f);
    EXPECT_EQ(m.colors.back(), vec3(0.2f));
    // Every side triangle faces away from the axis.
    for (std::size_t t = 0; t < 2 * kSides * 3; t += 3) {
        const vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        // The cross product follows the winding order, so this checks the index order and not the
        // stored normals. The side triangles come first in the index list; the bound of 48 indices
        // leaves out the tip's.
        const vec3 n = glm::cross(b - a, c - a);
        const vec3 centre = (a + b + c) / 3.0f;
        EXPECT_GE(glm::dot(n, vec3(centre.x - 1, 0, centre.z - 2)), 0.0f);
    }
}

TEST(FloraJitteredBox, WithoutJitterItIsTheExactRotatedBoxWoundOutward) {
    const glm::quat rotations[] = {glm::quat(1, 0, 0, 0), rotation_z(0.4f) * rotation_x(0.05f)};
    for (const glm::quat& q : rotations) {
        FloraMesh m;
        m.push_vertex({9, 9, 9}, {0, 1, 0}, {}); // an earlier vertex: the box indexes past it
        const vec3 centre{0, 0.6f, 0};
        const vec3 size{0.12f, 0.95f, 0.11f};
        add_jittered_box(m, centre, size, q, 0.0f, 3);
        // The eight corners are shared between faces: one earlier vertex plus 8 gives 9, and six
        // faces of two triangles give 36 indices.
        ASSERT_EQ(m.vertex_count(), 9u);
        ASSERT_EQ(m.indices.size(), 36u);
        for (std::uint32_t i = 0; i < 8; ++i) {
            // The bits of the corner number choose the sides: bit 0 is x, bit 1 is y, bit 2 is z.
            // Corner 5 is (+0.06, -0.475, +0.055), half of the size on each axis.
            const vec3 local{(i & 1) ? 0.06f : -0.06f, (i & 2) ? 0.475f : -0.475f,
                             (i & 4) ? 0.055f : -0.055f};
            const vec3 expected = centre + rotate(q, local);
            EXPECT_NEAR(glm::distance(m.positions[1 + i], expected), 0.0f, 1e-6f);
        }
        for (std::size_t t = 0; t < 36; t += 3) {
            const vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                       c = m.positions[m.indices[t + 2]];
            EXPECT_GE(m.indices[t], 1u);
            // The box is convex, so an outward face has its centroid on the positive side of its
            // own normal as seen from the centre; one swapped index pair makes this negative.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f);
        }
    }
}

TEST(FloraJitteredBox, JitterOnlyPullsCornersInward) {
    FloraMesh m;
    add_jittered_box(m, {0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0), 0.2f, 11);
    for (vec3 p : m.positions) {
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(std::fabs(p[a]), 0.5f);
            // Jitter 0.2 takes at most that fraction off a half extent: 0.5 * (1 - 0.2) = 0.4.
            EXPECT_GE(std::fabs(p[a]), 0.4f);
        }
    }
}

TEST(FloraFoliageBlob, SphereChoiceByLargestRadius) {
    struct Case {
        vec3 radii;
        std::uint32_t vertices;
    };
    // The largest of the three radii decides, and 0.5 itself already takes the finer sphere. A
    // closed triangle sphere has 2V - 4 faces, so 42 vertices go with 80 triangles and 92 with
    // 180.
    const Case cases[] = {{{0.3f, 0.49f, 0.2f}, 42}, {{0.3f, 0.5f, 0.2f}, 92}, {{0.7f, 0.7f, 0.7f}, 92}};
    for (const Case& c : cases) {
        FloraMesh m;
        add_foliage_blob(m, {0, 1, 0}, c.radii, {0, 1, 0}, {1, 0.8f, 1}, {0.1f, 0.3f, 0.1f},
                         {0.5f, 0.7f, 0.2f}, 4);
        EXPECT_EQ(m.vertex_count(), c.vertices);
        EXPECT_EQ(m.indices.size(), (c.vertices == 42 ? 80u : 180u) * 3u);
        for (vec3 col : m.colors) {
            EXPECT_GE(col.g, 0.0f);
        }
    }
}

TEST(FloraStoneFaces, TooFewVerticesAndAPartialTriangleAreLeftAlone) {
    FloraMesh two;
    two.push_vertex({0, 0, 0}, {0, 1, 0}, {0.1f, 0.2f, 0.3f});
    two.push_vertex({1, 0, 0}, {0, 1, 0}, {0.1f, 0.2f, 0.3f});
    const FloraMesh before = two;
    color_stone_faces(two, vec3(0.5f), std::nullopt, 1);
    EXPECT_EQ(two.colors, before.colors);

    FloraMesh four;
    for (int i = 0; i < 4; ++i) {
        four.push_vertex({float(i), 0, float(i % 2)}, {0, 1, 0}, {7, 7, 7});
    }
    // Vertices are taken in threes: 0 to 2 form a face with one colour, while vertex 3 has no
    // partners and keeps its 7s.
    color_stone_faces(four, vec3(0.5f), vec3(0.2f, 0.4f, 0.1f), 1);
    EXPECT_NE(four.colors[0], vec3(7.0f));
    EXPECT_EQ(four.colors[0], four.colors[2]);
    EXPECT_EQ(four.colors[3], vec3(7.0f));
}

TEST(FloraStoneFaces, HighFacesTakeNoOverlay) {
    // At a centroid height of 0.3 or more the overlay's height ramp is 0: same colour as none.
    FloraMesh a;
    a.push_vertex({0, 0.5f, 0}, {0, 1, 0}, {});
    a.push_vertex({1, 0.5f, 0}, {0, 1, 0}, {});
    a.push_vertex({0, 0.5f, 1}, {0, 1, 0}, {});
    FloraMesh b = a;
    // Both calls use the same base and seed, so the overlay argument is the one difference that
    // could show.
    color_stone_faces(a, vec3(0.6f, 0.5f, 0.4f), std::nullopt, 8);
    color_stone_faces(b, vec3(0.6f, 0.5f, 0.4f), vec3(0, 1, 0), 8);
    EXPECT_EQ(a.colors, b.colors);
}
