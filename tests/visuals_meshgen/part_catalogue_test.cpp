// The part catalogue: every name present once, and the worked counts and points of the parts.

#include <cmath>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "eng/render/mesh_ops.hpp"
#include "geometry_checks.hpp"
#include "visuals/tower_models/part_catalogue.hpp"

namespace {

constexpr std::size_t kBox = 96;

class PartCatalogueTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite. The tests share that one
    // catalogue, so they should only read it.
    static void SetUpTestSuite() { catalogue() = ew::build_part_catalogue(); }

    // The function-local static is created on first use and lives until the program ends, so
    // references to its parts stay valid from one test to the next.
    static ew::PartCatalogue& catalogue() {
        static ew::PartCatalogue c;
        return c;
    }

    static const eng::Mesh& part(std::string_view name) {
        for (const ew::NamedMesh& p : catalogue().parts) {
            if (p.name == name)
                return p.mesh;
        }
        // ADD_FAILURE records the failure without leaving the function, which still has to return
        // a reference. The empty mesh is static so that this reference does not dangle.
        ADD_FAILURE() << "no part " << name;
        static const eng::Mesh none;
        return none;
    }
};

} // namespace

TEST_F(PartCatalogueTest, EveryNamedPartIsBuiltOnceAndIsAWellFormedMesh) {
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(catalogue().failures.empty()) << catalogue().failures.front();
    // The keys are views of the names held by the shared catalogue, which outlives this map.
    std::map<std::string_view, int> seen;
    for (const ew::NamedMesh& p : catalogue().parts) {
        ++seen[p.name];
        EXPECT_TRUE(eng::validate_mesh(p.mesh).ok()) << p.name;
        EXPECT_FALSE(p.mesh.positions.empty()) << p.name;
    }
    EXPECT_EQ(catalogue().parts.size(), 76u);
    // A name with no part is inserted by operator[] with a count of 0 and so fails with its own
    // name in the message.
    for (const std::string_view name : ew::tower_part_names)
        EXPECT_EQ(seen[name], 1) << name;
    // The list itself must hold 76 different names. Together with 76 parts and one part per name,
    // this also rules out a part whose name is not in the list.
    EXPECT_EQ(std::set<std::string_view>(ew::tower_part_names.begin(), ew::tower_part_names.end()).size(),
              76u);
}

TEST_F(PartCatalogueTest, EnginePrimitivesCarryNoVertexColoursAndBuiltPartsDo) {
    const std::set<std::string_view> primitives = {
        "cat_axle",  "cat_ball",  "cat_wheel",  "pipe",     "quiver",    "trim_ring", "finial",
        "iron_band", "rune_band", "icicle",     "orb_core", "lens_ring", "lens",      "orb_shell",
        "prong",     "orb_ring",  "proj_stone", "proj_orb", "banner",    "emblem"};
    // The check works both ways: a listed part must have no colours and any other part must have
    // some. A new part without vertex colours has to be added to the set.
    for (const ew::NamedMesh& p : catalogue().parts)
        EXPECT_EQ(p.mesh.colors.empty(), primitives.contains(p.name)) << p.name;
}

TEST_F(PartCatalogueTest, CountsOfTheWorkedParts) {
    struct Case {
        const char* name;
        std::size_t vertices;
        std::size_t corners;
    };
    // A bipyramid of n sides is 2n triangles; a lathe band of N segments 2(N + 1) vertices and a
    // disc N + 2.
    const Case cases[] = {
        // 7 stakes, 7 four-sided tips, 2 rails, 4 lashings
        {"palisade_wood", 7 * kBox + 7 * 24 + 2 * kBox + 4 * kBox, 13 * 132 + 7 * 24},
        {"palisade_iron", 7 * kBox, 7 * 132},
        {"xbow_string", 2 * kBox, 2 * 132},
        {"banner", 117, 192 * 3},
        {"emblem", 8, 12},
        // 10 joists, 10 braces, 24 planks, 10 posts; a floor of 3 bands and a start disc; a rail of 3 bands
        {"hoarding", 54 * kBox + 3 * 42 + 22 + 3 * 42, 54 * 132 + 3 * 120 + 60 + 3 * 120},
        {"proj_shard", 30, 30},
        {"gem_crystal", 60, 72},
    };
    for (const Case& c : cases) {
        const eng::Mesh& m = part(c.name);
        EXPECT_EQ(m.positions.size(), c.vertices) << c.name;
        EXPECT_EQ(m.corner_count(), c.corners) << c.name;
    }
}

TEST_F(PartCatalogueTest, BannerClothHangsWithANotchedEdgeAndTheEmblemReadsFromBothSides) {
    const eng::Mesh& cloth = part("banner");
    // With 9 vertices to a row, this is the middle of row 12, the last one. It hangs to -0.41
    // while the side at column 0 reaches -0.52, and that difference is the notch. The x value is
    // the cloth's ripple, at most 0.02 either way.
    EXPECT_VEC3_NEAR(cloth.positions[9 * 12 + 4], glm::vec3(0.02f * std::sin(6.5f), -0.41f, 0.0f), 1e-6f);
    EXPECT_VEC3_NEAR(cloth.positions[9 * 12 + 0], glm::vec3(0.02f * std::sin(3.0f), -0.52f, -0.15f), 1e-6f);
    EXPECT_EQ(cloth.normals.size(), 117u);
    // Moving down a row adds 9 to the index, so the first cell is 0, 9, 10 and 0, 10, 1.
    EXPECT_EQ(std::vector<std::uint32_t>(cloth.indices.begin(), cloth.indices.begin() + 6),
              (std::vector<std::uint32_t>{0, 9, 10, 0, 10, 1}));

    const eng::Mesh& emblem = part("emblem");
    // Vertices 0 to 3 are the side that faces +X and 4 to 7 the side that faces -X. Each side
    // needs its own normals and uvs, so they share no vertices.
    EXPECT_EQ(emblem.normals[0], glm::vec3(1, 0, 0));
    EXPECT_EQ(emblem.normals[4], glm::vec3(-1, 0, 0));
    EXPECT_EQ(emblem.uv0[1], glm::vec2(1, 0));
    EXPECT_EQ(emblem.uv0[5], glm::vec2(0, 0)); // mirrored on the back
    EXPECT_VEC3_NEAR(emblem.positions[5], glm::vec3(-0.014f, 0.075f, -0.075f), 0.0f);
}

TEST_F(PartCatalogueTest, SpireCorniceAndProjectileExtents) {
    // The middle tier's cornice tops out at T + 0.045 with T = 1.12.
    bool cornice = false;
    // One vertex at height 1.165 and radius 0.42 is enough; the search does not depend on where
    // the cornice lies in the vertex list.
    for (const glm::vec3& p : part("spire2").positions) {
        if (std::abs(p.y - 1.165f) < 1e-5f && std::abs(std::hypot(p.x, p.z) - 0.42f) < 1e-4f)
            cornice = true;
    }
    EXPECT_TRUE(cornice);

    const Bounds bolt = bounds_of(part("proj_bolt").positions);
    EXPECT_NEAR(bolt.min.z, -0.28f, 1e-5f);
    EXPECT_NEAR(bolt.max.z, 0.32f, 1e-5f);

    const eng::Mesh& stone = part("proj_stone");
    EXPECT_FALSE(stone.indexed()); // hard facets: every triangle has its own corners
    for (const glm::vec3& p : stone.positions) {
        // The facets are uneven, so only the range is fixed: 0.72 to 1.22 times the radius 0.18,
        // or 0.1296 to 0.2196.
        ASSERT_GE(glm::length(p), 0.72f * 0.18f - 1e-5f);
        ASSERT_LE(glm::length(p), 1.22f * 0.18f + 1e-5f);
    }
}

TEST_F(PartCatalogueTest, RebuildingGivesTheSameJitter) {
    const ew::PartCatalogue again = ew::build_part_catalogue();
    // The loop indexes both lists together, so equal sizes must be established first.
    ASSERT_EQ(again.parts.size(), catalogue().parts.size());
    // Positions are compared exactly: a second build may not differ even by rounding.
    for (std::size_t i = 0; i < again.parts.size(); ++i)
        EXPECT_EQ(again.parts[i].mesh.positions, catalogue().parts[i].mesh.positions) << again.parts[i].name;
}
