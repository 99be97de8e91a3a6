// The plant and rock builders: same arguments give the same bytes, counts, and the worked
// heights and colours each shape promises.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "flora_test_colours.hpp"
#include "visuals/flora/bare_tree.hpp"
#include "visuals/flora/boulder.hpp"
#include "visuals/flora/broadleaf_tree.hpp"
#include "visuals/flora/conifer.hpp"
#include "visuals/flora/decor_meshes.hpp"
#include "visuals/flora/flora_random.hpp"
#include "visuals/flora/grass_tuft.hpp"
#include "visuals/flora/shrub.hpp"

using namespace ew::flora;
using eng::Color;
using glm::vec3;

namespace {

const Color kGreen = Color::srgb(0.3f, 0.55f, 0.25f);
const Color kPale = Color::srgb(0.8f, 0.85f, 0.6f);
const Color kStone = Color::srgb(0.6f, 0.58f, 0.55f);

// Compares bits rather than values: 0.0 and -0.0 differ, and a NaN equals an identical NaN. The
// size test comes first so that memcmp never reads past the shorter vector. T must have no
// padding, whose bytes could differ between equal elements.
template <class T>
bool same_bytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

bool same_mesh(const eng::Mesh& a, const eng::Mesh& b) {
    return same_bytes(a.positions, b.positions) && same_bytes(a.normals, b.normals) &&
           same_bytes(a.uv0, b.uv0) && same_bytes(a.colors, b.colors) && same_bytes(a.indices, b.indices);
}

vec3 rgb(glm::vec4 c) {
    return {c.r, c.g, c.b};
}

// Binds a builder's colours so that the seed is the one input left to vary, which lets a single
// loop test builders with different signatures.
struct Builder {
    std::string name;
    std::function<eng::Mesh(std::uint32_t)> build;
};

// Built on the first call and shared afterwards. Builders with an optional top colour are listed
// with and without it, so both paths run through the same checks.
const std::vector<Builder>& builders() {
    static const std::vector<Builder> all = {
        {"grass", [](std::uint32_t s) { return grass_tuft_mesh(kGreen, kPale, s); }},
        {"broadleaf", [](std::uint32_t s) { return broadleaf_tree_mesh(kGreen, s); }},
        {"conifer", [](std::uint32_t s) { return conifer_mesh(kGreen, kPale, s); }},
        {"boulder", [](std::uint32_t s) { return boulder_mesh(kStone, std::nullopt, s); }},
        {"mossy boulder", [](std::uint32_t s) { return boulder_mesh(kStone, kGreen, s); }},
        {"shrub", [](std::uint32_t s) { return shrub_mesh(kGreen, s); }},
        {"cloud", [](std::uint32_t s) { return cloud_puff_mesh(s); }},
        {"gravestone", [](std::uint32_t s) { return gravestone_mesh(kStone, s); }},
        {"grave cross", [](std::uint32_t s) { return grave_cross_mesh(kStone, s); }},
        {"spires", [](std::uint32_t s) { return rock_spires_mesh(kStone, s); }},
        {"column", [](std::uint32_t s) { return ruined_column_mesh(kStone, std::nullopt, s); }},
        {"mossy column", [](std::uint32_t s) { return ruined_column_mesh(kStone, kGreen, s); }},
        {"bare tree", [](std::uint32_t s) { return bare_tree_mesh(kStone, s); }},
        {"cactus", [](std::uint32_t s) { return cactus_mesh(kGreen, s); }},
        {"layered rock", [](std::uint32_t s) { return layered_rock_mesh(kStone, kPale, s); }},
    };
    return all;
}

} // namespace

TEST(PlantBuilders, SameSeedSameBytesOtherSeedOtherMeshAndMeshesAreWellFormed) {
    for (const Builder& b : builders()) {
        for (std::uint32_t seed : {0u, 1u, 2u, 3u, 20u}) {
            const eng::Mesh m = b.build(seed);
            EXPECT_TRUE(same_mesh(m, b.build(seed))) << b.name << " " << seed;
            // Neighbouring seeds must already give different meshes, not just distant ones. A
            // builder that ignored its seed would fail here.
            EXPECT_FALSE(same_mesh(m, b.build(seed + 1))) << b.name << " " << seed;
            // The attribute arrays run in parallel, one entry per vertex, and an index addresses
            // the same slot in each of them.
            ASSERT_EQ(m.normals.size(), m.positions.size());
            ASSERT_EQ(m.colors.size(), m.positions.size());
            ASSERT_EQ(m.uv0.size(), m.positions.size());
            EXPECT_EQ(m.indices.size() % 3, 0u);
            for (std::uint32_t i : m.indices) {
                ASSERT_LT(i, m.positions.size()) << b.name;
            }
            for (glm::vec4 c : m.colors) {
                EXPECT_EQ(c.a, 1.0f);
                EXPECT_TRUE(std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b)) << b.name;
            }
        }
    }
}

TEST(GrassTuft, CountsRootsHeightsAndColourRamp) {
    const vec3 base = linear_rgb_of(kGreen);
    const vec3 tip = linear_rgb_of(kPale);
    for (std::uint32_t seed : {0u, 1u, 2u}) {
        const eng::Mesh m = grass_tuft_mesh(kGreen, kPale, seed);
        // Eleven blades of six vertices make 66. A blade has three levels of two vertices, joined
        // by two quads: 4 triangles, so 11 * 12 = 132 indices.
        ASSERT_EQ(m.positions.size(), 66u);
        ASSERT_EQ(m.indices.size(), 132u) << "each blade in one winding";
        for (std::uint32_t b = 0; b < 11; ++b) {
            const std::size_t v = b * 6;
            // The first two vertices of a blade are its bottom edge, so their midpoint is the
            // root, which stays on the ground within 0.04 of the origin.
            const vec3 root = (m.positions[v] + m.positions[v + 1]) * 0.5f;
            EXPECT_LE(glm::length(root), 0.04f + 1e-6f);
            EXPECT_EQ(root.y, 0.0f);
            const float top = m.positions[v + 4].y;
            EXPECT_GE(top, 0.18f);
            EXPECT_LE(top, 0.34f + 1e-6f);
            // Brightness rises with height: the base colour at 0.72, an even mix of both colours
            // at 0.86, then the tip colour undimmed. Vertex v + 2k is the first of level k.
            const vec3 expected[] = {base * 0.72f, (0.5f * base + 0.5f * tip) * 0.86f, tip};
            for (int k = 0; k < 3; ++k) {
                const vec3 c = rgb(m.colors[v + 2 * k]);
                EXPECT_NEAR(glm::distance(c, expected[k]), 0.0f, 1e-6f) << "level " << k;
            }
        }
    }
}

TEST(BroadleafTree, TrunkBranchesAndBlobCounts) {
    for (std::uint32_t seed : {0u, 1u, 5u, 77u}) {
        const eng::Mesh m = broadleaf_tree_mesh(kGreen, seed);
        // The trunk is the 41-vertex, 63-triangle tube of four rings of ten plus a tip. Each
        // branch has three rings of seven plus a tip: 22 vertices and 2 * 12 + 6 = 30 triangles.
        // One blob is fine whatever the seed, with 92 vertices and 180 triangles.
        std::size_t vertices = 41 + 3 * 22 + 92;
        std::size_t triangles = 63 + 3 * 30 + 180;
        for (std::uint32_t j = 0; j < 11; ++j) {
            // Repeats the builder's radius draw, which runs from 0.36 to 0.52, to predict the
            // sphere: a draw below 0.875 stays under the 0.5 limit and gives the coarse one. The
            // salt and the numbers have to match the builder's or the totals drift apart.
            const bool coarse = 0.36f + 0.16f * flora_unit(seed, j, 0xe281b1e2u) < 0.5f;
            vertices += coarse ? 42 : 92;
            triangles += coarse ? 80 : 180;
        }
        EXPECT_EQ(m.positions.size(), vertices) << seed;
        EXPECT_EQ(m.indices.size(), 3 * triangles) << seed;
        // The trunk starts below the ground; its top ring stands at 1.05, leaning at most 0.1.
        EXPECT_NEAR(m.positions[0].y, -0.05f, 1e-6f);
        // Vertices 30 to 39 are the trunk's fourth ring. It is tilted with the lean, so its
        // vertices are not level and need this wider tolerance.
        for (std::uint32_t j = 30; j < 40; ++j) {
            EXPECT_NEAR(m.positions[j].y, 1.05f, 0.11f * 0.11f + 1e-3f);
        }
        const float lean_x = 0.2f * (flora_unit(seed, 0, 0xcdf3c0c0u) - 0.5f);
        const float lean_z = 0.2f * (flora_unit(seed, 0, 0x43cf9e59u) - 0.5f);
        EXPECT_LE(std::fabs(lean_x), 0.1f);
        const vec3 tip = m.positions[40];
        // The trunk's end direction covers 0.6 of the lean over a height of 0.5. The tip lies
        // 0.066 along it, which is 0.6 of an end radius of 0.11, as in the straight tube test.
        const vec3 dir = glm::normalize(vec3(0.6f * lean_x, 0.5f, 0.6f * lean_z));
        EXPECT_NEAR(glm::distance(tip, vec3(lean_x, 1.05f, lean_z) + 0.066f * dir), 0.0f, 1e-5f);
    }
}

TEST(BroadleafTree, ConsecutiveSeedsTurnTheBranchesByOneRadian) {
    const auto branch_end = [](std::uint32_t seed) {
        const eng::Mesh m = broadleaf_tree_mesh(kGreen, seed);
        const float lean_x = 0.2f * (flora_unit(seed, 0, 0xcdf3c0c0u) - 0.5f);
        const float lean_z = 0.2f * (flora_unit(seed, 0, 0x43cf9e59u) - 0.5f);
        // Branch 0's centre line ends at its last ring's centre: the mean of its ring vertices.
        vec3 sum(0.0f);
        // Branch 0 starts after the 41 trunk vertices and its last ring after two rings of seven.
        // Only six of that ring's seven vertices are summed, because the seventh repeats the first
        // and would pull the mean toward the seam.
        for (std::uint32_t j = 0; j < 6; ++j) {
            sum += m.positions[41 + 14 + j];
        }
        const vec3 c = sum / 6.0f;
        // The lean differs between seeds, so its share of the offset is removed before the angle
        // is taken; otherwise the turn would mix the branch's heading with the trunk's tilt.
        return std::atan2(c.z - 1.4f * lean_z, c.x - 1.4f * lean_x);
    };
    for (std::uint32_t seed : {3u, 10u}) {
        float turn = branch_end(seed + 1) - branch_end(seed);
        // Brings the difference into -pi to pi. When the branch crosses the cut of atan2, a turn
        // of 1 would otherwise read as 1 - 2 * pi, about -5.28.
        turn = std::remainder(turn, 2.0f * 3.14159265f);
        EXPECT_NEAR(turn, 1.0f, 1e-3f) << seed;
    }
}

TEST(Conifer, CountsAndWorkedHeights) {
    for (std::uint32_t seed : {0u, 4u, 9u}) {
        const eng::Mesh m = conifer_mesh(kGreen, kPale, seed);
        // The trunk has three rings of eight plus a tip, 25 vertices, with 28 side and 7 tip
        // triangles. Seven tiers of 20 follow: apex, underside centre and 18 rim points, joined by
        // 36 triangles each.
        ASSERT_EQ(m.positions.size(), 25u + 140u);
        ASSERT_EQ(m.indices.size(), 3u * (28u + 7u + 252u));
        const float h = 2.5f + 0.5f * flora_unit(seed, 0, 0xe5664512u);
        EXPECT_GE(h, 2.5f);
        EXPECT_LE(h, 3.0f);
        // For h = 2.75 the trunk tip is at 2.218 and the top apex at 2.7. Tier k starts at vertex
        // 25 + 20k, with its apex first.
        EXPECT_NEAR(m.positions[24].y, 0.8f * h + 0.018f, 1e-5f);  // trunk tip, inside the canopy
        EXPECT_NEAR(m.positions[25].y, 1.07f, 1e-6f);              // bottom tier apex
        EXPECT_NEAR(m.positions[26].y, 0.55f, 1e-6f);              // bottom tier underside
        EXPECT_NEAR(m.positions[25 + 6 * 20].y, h - 0.05f, 1e-5f); // top tier apex
        // Top tier rim: radius 0.14, points up to 0.3 wider by the jitter.
        for (std::uint32_t i = 0; i < 18; ++i) {
            const vec3 p = m.positions[25 + 6 * 20 + 2 + i];
            const float r = std::hypot(p.x, p.z);
            // Even rim points are the long ones and odd points reach 0.7 as far, giving a star
            // outline. With the jitter factor of 0.85 to 1.15, long points lie at 0.119 to 0.161
            // and short ones at 0.0833 to 0.1127.
            const float spike = i % 2 == 0 ? 1.0f : 0.7f;
            EXPECT_GE(r, spike * 0.14f * 0.85f - 1e-6f);
            EXPECT_LE(r, spike * 0.14f * 1.15f + 1e-6f);
        }
    }
}

// Mixing a colour with itself returns it at any ratio, so the random mix drops out and the
// brightness factors can be checked exactly.
TEST(Conifer, EqualDeepAndLightColoursLeaveOnlyTheBrightnessFactors) {
    const eng::Mesh m = conifer_mesh(kGreen, kGreen, 2);
    const vec3 deep = linear_rgb_of(kGreen);
    for (std::uint32_t k = 0; k < 7; ++k) {
        // Runs from 0 at the bottom tier to 1 at the top. Apex brightness thus climbs from 0.7 to
        // 0.8, while the underside stays at 0.28 in each tier.
        const float t = float(k) / 6.0f;
        const std::size_t tier = 25 + 20 * k;
        EXPECT_NEAR(glm::distance(rgb(m.colors[tier]), (0.7f + 0.1f * t) * deep), 0.0f, 1e-6f);
        EXPECT_NEAR(glm::distance(rgb(m.colors[tier + 1]), 0.28f * deep), 0.0f, 1e-6f);
        EXPECT_NEAR(glm::distance(rgb(m.colors[tier + 2]), (0.87f + 0.1f * t) * deep), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(rgb(m.colors[tier + 3]), (0.7325f + 0.1f * t) * deep), 0.0f, 1e-5f);
    }
}

TEST(Boulder, FacetsFootprintAndShadeRange) {
    const vec3 base = linear_rgb_of(kStone);
    for (std::uint32_t seed : {1u, 2u, 3u, 50u, 999u}) {
        const eng::Mesh m = boulder_mesh(kStone, std::nullopt, seed);
        // Faces share no vertices, so 540 is 180 triangles of three, and a face can carry its own
        // flat colour.
        ASSERT_EQ(m.positions.size(), 540u);
        const float sy = 0.7f + 0.25f * flora_unit(seed, 0, 0x212520edu);
        float min_x = 1e9f, max_x = -1e9f, min_z = 1e9f, max_z = -1e9f;
        for (vec3 p : m.positions) {
            // The vertical scale lies between 0.7 and 0.95, so the lowest allowed point is between
            // -0.0425 and -0.08625, a little under the ground.
            EXPECT_GE(p.y, 0.08f - 0.175f * sy - 1e-6f);
            min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
            min_z = std::min(min_z, p.z), max_z = std::max(max_z, p.z);
        }
        EXPECT_GT(max_x - min_x, max_z - min_z) << seed;
        for (std::size_t v = 0; v < m.colors.size(); v += 3) {
            EXPECT_EQ(m.colors[v], m.colors[v + 2]);
            // Without a top colour a face is the base times one shade, so the ratio of the red
            // channels recovers that shade.
            const float shade = m.colors[v].r / base.r;
            EXPECT_GE(shade, 0.504f - 1e-5f);
            EXPECT_LE(shade, 1.176f + 1e-5f);
        }
    }
}

TEST(Boulder, TopColourOnlyOnUpwardFaces) {
    const eng::Mesh bare = boulder_mesh(kStone, std::nullopt, 6);
    const eng::Mesh snowy = boulder_mesh(kStone, Color::srgb(0.95f, 0.97f, 1.0f), 6);
    ASSERT_EQ(bare.positions.size(), snowy.positions.size());
    bool some_covered = false;
    for (std::size_t v = 0; v < bare.positions.size(); v += 3) {
        // The same seed gives both boulders the same facets, so vertices can be compared one to
        // one. Faces at or below 0.55, about 57 degrees or more from straight up, keep their exact
        // colour; steeper limits are not tested, and at least one face above it has to change.
        if (bare.normals[v].y <= 0.55f) {
            EXPECT_EQ(bare.colors[v], snowy.colors[v]);
        } else if (bare.colors[v] != snowy.colors[v]) {
            some_covered = true;
        }
    }
    EXPECT_TRUE(some_covered);
}

TEST(Shrub, SixCoarseBlobsOnTheirCircle) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const eng::Mesh m = shrub_mesh(kGreen, seed);
        ASSERT_EQ(m.positions.size(), 6u * 42u);
        ASSERT_EQ(m.indices.size(), 6u * 80u * 3u);
    }
    // A black shrub's lit leaves come from the fixed part of the light colour alone.
    const eng::Mesh black = shrub_mesh(Color::black(), 4);
    float max_g = 0.0f;
    for (glm::vec4 c : black.colors) {
        // The fixed red part is 0.26; with the three largest factors it reaches about 0.3617. The
        // green check after the loop keeps an all-black mesh from passing.
        EXPECT_LE(c.r, 0.26f * 1.12f * 1.08f * 1.15f + 1e-5f);
        max_g = std::max(max_g, c.g);
    }
    EXPECT_GT(max_g, 0.0f);
}
