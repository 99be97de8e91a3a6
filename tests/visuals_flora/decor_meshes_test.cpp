// Counts and worked heights and colours of the rocks, grave markers, ruins, clouds, bare trees
// and cacti. Same-seed determinism of all of them is in the plant builders' table.

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "flora_test_colours.hpp"
#include "visuals/flora/bare_tree.hpp"
#include "visuals/flora/decor_meshes.hpp"
#include "visuals/flora/flora_random.hpp"

using namespace ew::flora;
using eng::Color;
using glm::vec3;

namespace {

const Color kDecorStone = Color::srgb(0.69f, 0.66f, 0.6f);
const Color kMoss = Color::srgb(0.31f, 0.42f, 0.2f);

// Starts inside out, so the first vertex sets both ends. A mesh without vertices keeps min above
// max and fails the height checks.
struct Span {
    float min = 1e9f, max = -1e9f;
};
Span y_span(const eng::Mesh& m) {
    Span s;
    for (vec3 p : m.positions) {
        s.min = std::min(s.min, p.y), s.max = std::max(s.max, p.y);
    }
    return s;
}

// Reads the vertices three at a time in storage order, so it holds only for meshes that share no
// vertices between triangles. The ASSERT leaves just this helper; the caller's loop goes on.
void expect_one_colour_per_triangle(const eng::Mesh& m) {
    ASSERT_EQ(m.positions.size() % 3, 0u);
    for (std::size_t v = 0; v < m.positions.size(); v += 3) {
        EXPECT_EQ(m.colors[v], m.colors[v + 1]);
        EXPECT_EQ(m.colors[v], m.colors[v + 2]);
    }
}

} // namespace

TEST(FacetedDecor, FinishedVertexCountsAndOneColourPerFace) {
    for (std::uint32_t seed : {0u, 11u, 12u, 13u, 14u, 15u}) {
        const struct {
            const char* name;
            eng::Mesh mesh;
            // The same count must hold for every seed: the seed may move corners but not add or
            // drop faces. As many indices as vertices means no corner is shared, which one colour
            // per face requires. The gravestone, for example, has 192 / 3 = 64 triangles.
            std::size_t vertices;
        } cases[] = {
            {"gravestone", gravestone_mesh(kDecorStone, seed), 192},
            {"grave cross", grave_cross_mesh(kDecorStone, seed), 108},
            {"spires", rock_spires_mesh(kDecorStone, seed), 648},
            {"column", ruined_column_mesh(kDecorStone, kMoss, seed), 1548},
            {"layered rock", layered_rock_mesh(kDecorStone, kMoss, seed), 756},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(c.mesh.positions.size(), c.vertices) << c.name << " " << seed;
            EXPECT_EQ(c.mesh.indices.size(), c.vertices) << c.name;
            expect_one_colour_per_triangle(c.mesh);
        }
    }
}

TEST(RockSpires, TallestTipAndGroundStart) {
    for (std::uint32_t seed : {4u, 5u, 6u}) {
        const Span s = y_span(rock_spires_mesh(kDecorStone, seed));
        // The highest point is the same for every seed, so anything placed on or above the spires
        // can rely on 1.4.
        EXPECT_NEAR(s.max, 1.4f, 1e-5f);
        EXPECT_NEAR(s.min, -0.1f, 1e-6f);
    }
}

TEST(RuinedColumn, ShaftRingsAndHeights) {
    // A first ring beyond the last one gives an empty list. Otherwise both ends count, so 0 to 6
    // yields seven rings.
    EXPECT_TRUE(collect_trunk_offsets(1.0f, 3, 2).empty());
    EXPECT_TRUE(collect_trunk_radii(3, 2).empty());
    const auto radii = collect_trunk_radii(0, 6);
    ASSERT_EQ(radii.size(), 7u);
    EXPECT_EQ(radii[0], 0.27f);
    EXPECT_NEAR(radii[6], 0.2f, 1e-6f);
    const auto rings = collect_trunk_offsets(1.2f, 0, 6);
    ASSERT_EQ(rings.size(), 7u);
    EXPECT_EQ(rings[0].y, 0.18f);
    // The rings start at 0.18 and span the given height: 0.18 + 1.2 = 1.38.
    EXPECT_NEAR(rings[6].y, 1.38f, 1e-6f);
    for (std::uint32_t seed : {14u, 15u, 16u}) {
        // Passing no moss colour is allowed and must leave the heights within the same bounds.
        const Span s = y_span(ruined_column_mesh(kDecorStone, std::nullopt, seed));
        // The broken rim stays within 0.17 of a top ring at 1.08 to 1.98.
        EXPECT_LE(s.max, 1.98f + 0.17f + 1e-5f);
        EXPECT_GE(s.max, 1.08f - 0.17f);
        EXPECT_NEAR(s.min, -0.02f, 0.026f); // the plinth's foot, pulled in by its jitter
    }
}

TEST(LayeredRock, BaseAndTopHeights) {
    for (std::uint32_t seed : {1u, 2u, 3u, 40u}) {
        const Span s = y_span(layered_rock_mesh(kDecorStone, kMoss, seed));
        EXPECT_NEAR(s.min, -0.1f, 1e-6f);
        EXPECT_GE(s.max, 1.46f - 1e-5f);
        EXPECT_LE(s.max, 2.3f + 1e-5f);
    }
}

TEST(CloudPuff, BlobCountsAndCappedColours) {
    for (std::uint32_t seed : {20u, 21u, 22u}) {
        const eng::Mesh m = cloud_puff_mesh(seed);
        std::size_t vertices = 0;
        // Repeats the builder's size draw for each of the nine blobs, because the vertex count
        // depends on it. The arguments of flora_unit must stay equal to the builder's, or the
        // expected count drifts from the mesh.
        for (std::uint32_t b = 0; b < 9; ++b) {
            const float l = 0.4f + 0.3f * flora_unit(seed, b, 0xb32c8bc2u);
            // Small blobs use the coarser sphere: l = 0.41 gives 0.492 and 42 vertices, l = 0.42
            // gives 0.504 and 92. These are the sizes of ico_sphere(1) and ico_sphere(2).
            vertices += 1.2f * l < 0.5f ? 42 : 92;
        }
        EXPECT_EQ(m.positions.size(), vertices);
        for (glm::vec4 c : m.colors) {
            EXPECT_LE(std::max({c.r, c.g, c.b}), 0.92f);
        }
    }
}

TEST(BareTree, FlareRadiiAndDrawCountOfATwig) {
    const eng::Mesh m = bare_tree_mesh(kDecorStone, 7);
    // The flare is two rings of eight vertices, starting at index 0 and 8, and a cap at 16: 17 in
    // all, which the bounds in the next test count on.
    EXPECT_NEAR(glm::length(glm::vec2(m.positions[0].x, m.positions[0].z)), 0.3f, 1e-6f);
    EXPECT_NEAR(glm::length(glm::vec2(m.positions[8].x, m.positions[8].z)), 0.15f, 1e-6f);
    EXPECT_EQ(m.positions[16], vec3(0.0f, 0.21f, 0.0f)); // the flare cap

    // A twig of depth 0: twelve draws, five-sided rings and its cone.
    FloraMesh twig;
    // Two generators start from the same seed; equal states afterwards mean the twig took exactly
    // twelve draws. One draw more or less would change every branch grown later from the same
    // generator.
    Wyrand g{123};
    grow_branch(twig, g, {0, 0, 0}, {0, 1, 0}, 1.0f, 0.1f, 0, vec3(1.0f));
    Wyrand expected{123};
    for (int i = 0; i < 12; ++i) {
        expected.next_unit();
    }
    EXPECT_EQ(g.state, expected.state);
    // Each five-sided ring stores six vertices, the first one repeated to close it. Five rings and
    // the cone's tip make 31.
    EXPECT_EQ(twig.vertex_count(), 5u * 6u + 1u);
    // A depth-2 branch has seven-sided rings: at least 1 + 2 + 4 branches.
    FloraMesh limb;
    grow_branch(limb, g, {0, 0, 0}, {0, 1, 0}, 1.0f, 0.1f, 2, vec3(1.0f));
    // Counts five rings per branch and leaves out the cones: 40 for the limb, 80 for two children
    // with seven sides and 120 for four twigs with five sides, so at least 240.
    EXPECT_GE(limb.vertex_count(), 5u * 8u + 2u * 5u * 8u + 4u * 5u * 6u);
}

TEST(BareTree, BranchCountStaysWithinItsBounds) {
    for (std::uint32_t seed : {0u, 7u, 8u, 100u}) {
        const eng::Mesh m = bare_tree_mesh(kDecorStone, seed);
        // Flare 17 vertices; each branch at least 5 rings of 6 vertices and at most 5 of 8 plus a cone.
        const std::size_t branches_min = 15, branches_max = 40;
        // The bounds come to 17 + 15 * 30 = 467 and 17 + 40 * 41 = 1657 vertices.
        EXPECT_GE(m.positions.size(), 17 + branches_min * 30);
        EXPECT_LE(m.positions.size(), 17 + branches_max * 41);
    }
}

TEST(Cactus, RibsArmsAndCounts) {
    // Mesh colours are linear, so the sRGB moss colour has to be converted before it is compared.
    const vec3 c = linear_rgb_of(kMoss);
    for (std::uint32_t seed : {0u, 1u, 2u, 3u, 4u}) {
        const eng::Mesh m = cactus_mesh(kMoss, seed);
        // Makes the builder's own choice between one arm and two, so the arguments and the 0.4
        // must match it. One arm gives 154 + 79 = 233 vertices and 404 triangles, two give 312 and
        // 536.
        const std::size_t arms = flora_unit(seed, 0, 0xa327444au) > 0.4f ? 2 : 1;
        EXPECT_EQ(m.positions.size(), 154u + arms * 79u) << seed;
        EXPECT_EQ(m.indices.size(), 3u * (272u + arms * 132u)) << seed;
        // Ring 0: the crest at the full radius; vertex 1 (an eighth of pi) lies partway into a
        // groove, which is 0.86 of the radius and colour factor 0.55 at its middle.
        const float groove = 0.5f - 0.5f * std::cos(10.0f * std::numbers::pi_v<float> / 8.0f);
        EXPECT_NEAR(glm::length(glm::vec2(m.positions[0].x, m.positions[0].z)), 0.17f, 1e-6f);
        EXPECT_NEAR(glm::distance(vec3(m.colors[0]), c * 0.9f * 0.85f), 0.0f, 1e-6f);
        // Here groove is 0.5 + 0.354 = 0.854, so the radius shrinks to about 0.88 of 0.17, or
        // 0.150, and the colour factor before the common 0.85 is about 0.60.
        EXPECT_NEAR(glm::length(glm::vec2(m.positions[1].x, m.positions[1].z)),
                    0.17f * (1.0f - 0.14f * groove), 1e-6f);
        EXPECT_NEAR(glm::distance(vec3(m.colors[1]), c * (0.55f + 0.35f * (1.0f - groove)) * 0.85f), 0.0f,
                    1e-6f);
        // A ring has 16 sides and 17 vertices, the last closing it, so 8 * 17 is the start of the
        // ninth ring. Nine rings and one tip make the body's 154 vertices.
        EXPECT_NEAR(glm::length(glm::vec2(m.positions[8 * 17].x, m.positions[8 * 17].z)),
                    0.17f * std::sqrt(0.15f), 1e-6f);
    }
}
