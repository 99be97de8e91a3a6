// Lathe, disc, tube and chain links against their worked values.

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "geometry_checks.hpp"

using ew::MeshBuilder;
using glm::vec2;
using glm::vec3;

TEST(Lathe, StraightWallWithTopCapHasSeamVerticesUvsAndFanIndices) {
    MeshBuilder b(2.0f);
    const vec2 profile[] = {{1, 0}, {1, 2}};
    b.lathe(profile, 4, true, false);
    expect_consistent(b);
    ASSERT_EQ(b.positions.size(), 16u); // 5 pairs, then a disc of centre + 5 rim vertices
    // At scale 2 and radius 1, u is the arc length θ / 2, so it runs from 0 to π. The first and
    // last pairs share a position but need different u values, hence 5 pairs for 4 segments.
    const float us[] = {0.0f, 0.7853982f, 1.5707964f, 2.3561945f, 3.1415927f};
    for (int i = 0; i < 5; ++i) {
        const float theta = static_cast<float>(i) / 4.0f * 6.2831855f;
        for (int k = 0; k < 2; ++k) {
            const std::size_t v = 2 * i + k;
            EXPECT_VEC3_NEAR(b.normals[v], vec3(std::cos(theta), 0, std::sin(theta)), 1e-6f);
            EXPECT_VEC2_NEAR(b.uvs[v], vec2(us[i], k == 0 ? 0.0f : 1.0f), 1e-6f);
        }
    }
    EXPECT_VEC3_NEAR(b.positions[10], vec3(0, 2, 0), 0.0f);
    EXPECT_VEC3_NEAR(b.normals[10], vec3(0, 1, 0), 0.0f);
    const std::vector<std::uint32_t> first(b.indices.begin(), b.indices.begin() + 6);
    EXPECT_EQ(first, (std::vector<std::uint32_t>{0, 1, 3, 0, 3, 2}));
    const std::vector<std::uint32_t> cap(b.indices.end() - 12, b.indices.end());
    // The rim runs from +X towards +Z, which is clockwise seen from above. Each triangle therefore
    // takes the later rim vertex first, so that the cap faces up.
    EXPECT_EQ(cap, (std::vector<std::uint32_t>{10, 12, 11, 10, 13, 12, 10, 14, 13, 10, 15, 14}));
}

TEST(Lathe, SlopedBandsFaceOutwardsAndVRunsAlongTheProfile) {
    MeshBuilder b(1.0f);
    const vec2 profile[] = {{1, 0}, {0.5f, 1}, {0, 2}};
    b.lathe(profile, 3, false, false);
    // Each band has its own 2 * (3 + 1) = 8 vertices. Nothing is shared between bands, so each
    // keeps its own slope in its normals and the second starts at index 8.
    ASSERT_EQ(b.positions.size(), 16u);
    // The profile step is (-0.5, 1) with length 1.118034. Its outward perpendicular (1, 0.5)
    // divided by that length gives (0.894, 0.447).
    EXPECT_VEC3_NEAR(b.normals[0], vec3(0.8944272f, 0.4472136f, 0), 1e-6f);
    EXPECT_NEAR(b.uvs[0].y, 0.0f, 1e-6f);
    EXPECT_NEAR(b.uvs[1].y, 1.118034f, 1e-6f);
    EXPECT_NEAR(b.uvs[8].y, 1.118034f, 1e-6f); // the second band starts where the first ended
    EXPECT_NEAR(b.uvs[9].y, 2.236068f, 1e-6f);

    // A repeated point is a band of no length: it faces outwards and moves v on by nothing.
    MeshBuilder z(1.0f);
    const vec2 repeated[] = {{1, 0}, {1, 0}, {1, 1}};
    z.lathe(repeated, 4, false, false);
    EXPECT_VEC3_NEAR(z.normals[0], vec3(1, 0, 0), 1e-6f);
    // With 4 segments a band has 10 vertices, so indices 10 and 11 are the first pair of the
    // second band.
    EXPECT_NEAR(z.uvs[10].y, 0.0f, 1e-6f);
    EXPECT_NEAR(z.uvs[11].y, 1.0f, 1e-6f);
}

TEST(Lathe, UStretchesAlongTheWidestRadiusOfAtLeastOneCentimetre) {
    struct Case {
        const char* name;
        std::vector<vec2> profile;
        float widest;
    };
    // One radius sets u for the whole profile, which keeps the vertical texture lines together
    // from band to band. The 0.01 floor stops u from collapsing on very thin shapes, and a NaN
    // radius takes no part in the maximum.
    const Case cases[] = {
        {"widest point", {{0.5f, 0}, {2, 1}, {1, 2}}, 2.0f},
        {"thin stays at 0.01", {{0.001f, 0}, {0.002f, 1}}, 0.01f},
        {"NaN radius ignored", {{std::nanf(""), 0}, {0.3f, 1}}, 0.3f},
    };
    for (const Case& c : cases) {
        MeshBuilder b(1.0f);
        b.lathe(c.profile, 4, false, false);
        // The seam vertex of the first band is at θ = 2π.
        EXPECT_NEAR(b.uvs[8].x, 6.2831855f * c.widest, 1e-5f) << c.name;
    }
    // A single point with both caps: just the two discs.
    MeshBuilder one(1.0f);
    const vec2 point[] = {{0.5f, 1}};
    one.lathe(point, 6, true, true);
    // A single point makes no band, which leaves two discs of 6 + 2 = 8 vertices each.
    EXPECT_EQ(one.positions.size(), 16u);
    EXPECT_EQ(one.normals[0], vec3(0, -1, 0)); // the start disc comes first
    EXPECT_EQ(one.normals[8], vec3(0, 1, 0));
    MeshBuilder none(1.0f);
    // An empty profile has no end points to cap, so nothing is added even with both caps asked
    // for.
    none.lathe({}, 6, true, true);
    EXPECT_TRUE(none.positions.empty());
}

TEST(Disc, TinyRadiiAddNothingAndTheWindingFollowsTheFacing) {
    struct Case {
        const char* name;
        float radius;
        std::size_t vertices;
    };
    // The limit belongs to the empty side: exactly 0.0001 adds nothing. Just above it come the
    // centre, 8 rim vertices and the repeated seam vertex, 10 in all.
    const Case cases[] = {{"at the limit", 0.0001f, 0}, {"just above", 0.00011f, 10}, {"zero", 0.0f, 0}};
    for (const Case& c : cases) {
        MeshBuilder b(1.0f);
        b.disc(8, c.radius, 0.0f, true);
        EXPECT_EQ(b.positions.size(), c.vertices) << c.name;
    }
    for (const bool up : {true, false}) {
        MeshBuilder b(1.0f);
        b.disc(6, 1.0f, 0.5f, up);
        expect_consistent(b);
        ASSERT_EQ(b.indices.size(), 18u);
        for (std::size_t t = 0; t < b.indices.size(); t += 3) {
            const vec3 a = b.positions[b.indices[t]];
            // This normal comes from the index order, not the stored normals, so it catches a disc
            // whose triangles are wound the wrong way.
            const vec3 n = glm::cross(b.positions[b.indices[t + 1]] - a, b.positions[b.indices[t + 2]] - a);
            EXPECT_GT(n.y * (up ? 1.0f : -1.0f), 0.0f) << (up ? "up" : "down");
        }
    }
}

TEST(Tube, SegmentsOverlapAndTaperLinearly) {
    MeshBuilder b(1.0f);
    const vec3 points[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
    b.tube(points, 0.3f, 0.6f, 0.5f);
    ASSERT_EQ(b.positions.size(), 3u * 96u);
    // Each segment keeps one cross-section, taken at its start: 1 - 0.5 * i / 3. The last one
    // therefore stays at 0.6667 and does not reach the end factor of 0.5.
    const float factors[] = {1.0f, 0.8333333f, 0.6666667f};
    for (int i = 0; i < 3; ++i) {
        const Bounds seg = bounds_of(b.positions, 96 * i, 96);
        EXPECT_NEAR(seg.max.x - seg.min.x, 0.3f * factors[i], 1e-5f) << "segment " << i;
        EXPECT_NEAR(seg.max.y - seg.min.y, 0.6f * factors[i], 1e-5f) << "segment " << i;
        // Each segment reaches 0.01 past both of its points, so neighbours overlap by 0.02 and a
        // bend does not open a gap between them.
        EXPECT_NEAR(seg.min.z, static_cast<float>(i) - 0.01f, 1e-5f) << "segment " << i;
        EXPECT_NEAR(seg.max.z, static_cast<float>(i) + 1.01f, 1e-5f) << "segment " << i;
    }

    // Two identical points: one short beam along X.
    MeshBuilder same(1.0f);
    const vec3 twice[] = {{1, 1, 1}, {1, 1, 1}};
    // With no distance between the points, only the two 0.01 extensions remain, which gives the
    // length of 0.02. The direction falls back to X.
    same.tube(twice, 0.1f, 0.1f, 1.0f);
    ASSERT_EQ(same.positions.size(), 96u);
    const Bounds stub = bounds_of(same.positions);
    EXPECT_NEAR(stub.max.x - stub.min.x, 0.02f, 1e-5f);

    MeshBuilder lone(1.0f);
    const vec3 single[] = {{0, 0, 0}};
    // A single point has no segment to draw.
    lone.tube(single, 0.1f, 0.1f, 1.0f);
    EXPECT_TRUE(lone.positions.empty());
}

TEST(ChainLinks, LinksSitOnEveryOtherSlotInStoneGrey) {
    struct Case {
        const char* name;
        vec3 to;
        float spacing;
        std::vector<float> centres_x;
    };
    // The line is split into whole slots fitted to its length, with a link at slots 0, 2, 4 and so
    // on. A length of 2.2 at spacing 1 makes two slots of 1.1, so the second link lands on the end
    // at 2.2. Three slots of 1 have links at 0 and 2 only.
    const Case cases[] = {
        {"six slots", {3, 0, 0}, 0.5f, {0, 1, 2, 3}},
        {"two slots, the last at the end", {2.2f, 0, 0}, 1.0f, {0, 2.2f}},
        {"shorter than a slot", {0.3f, 0, 0}, 1.0f, {0}},
        {"odd slot count stops short", {3, 0, 0}, 1.0f, {0, 2}},
    };
    for (const Case& c : cases) {
        MeshBuilder b(1.0f);
        b.colour = glm::vec4(1, 0, 0, 1); // not used by the links
        b.chain_links({0, 0, 0}, c.to, c.spacing, {0.2f, 0.1f, 0.4f});
        ASSERT_EQ(b.positions.size(), 96u * c.centres_x.size()) << c.name;
        for (std::size_t k = 0; k < c.centres_x.size(); ++k) {
            const Bounds link = bounds_of(b.positions, 96 * k, 96);
            EXPECT_NEAR((link.min.x + link.max.x) / 2.0f, c.centres_x[k], 1e-5f) << c.name;
            EXPECT_NEAR(link.max.x - link.min.x, 0.4f, 1e-5f)
                << c.name; // the link's length lies along the line
            EXPECT_NEAR(link.max.z - link.min.z, 0.2f, 1e-5f) << c.name;
            // The link rests on the line and is not centred on it: y runs from 0 to its height of
            // 0.1.
            EXPECT_NEAR(link.min.y, 0.0f, 1e-5f) << c.name;
            EXPECT_NEAR(link.max.y, 0.1f, 1e-5f) << c.name;
        }
        // The builder's colour was set to red above, so this shows that the links bring their own.
        for (const glm::vec4& colour : b.colours)
            ASSERT_TRUE(glm::all(
                glm::lessThan(glm::abs(colour - glm::vec4(0.2738f, 0.2685f, 0.2530f, 1)), glm::vec4(1e-4f))))
                << c.name;
    }
}
