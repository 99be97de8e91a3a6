// The dressing's lighter copies: when each is seen, that a rock's copy keeps its hard facets and
// a tree's stays smooth, that every copy is lighter than the one before it and inside the full
// mesh's box (the renderer culls by the full mesh), and that no copy is made where it saves
// too little.

#include <algorithm>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "eng/assets/assets.hpp"
#include "eng/render/color.hpp"
#include "visuals/decor/prop_detail.hpp"
#include "visuals/flora/bare_tree.hpp"
#include "visuals/flora/boulder.hpp"
#include "visuals/flora/broadleaf_tree.hpp"
#include "visuals/flora/conifer.hpp"
#include "visuals/flora/grass_tuft.hpp"

namespace {

using ew::decor::DetailStep;

// The same corner points with or without an index list. It has positions only, so it also serves
// as the smallest mesh, one with nothing left to save.
eng::Mesh triangle(bool indexed) {
    eng::Mesh m;
    m.positions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    if (indexed)
        m.indices = {0, 1, 2};
    return m;
}

// A built copy's fewer faces may reach past the full mesh's by a little of its stray.
bool inside(const eng::Aabb& inner, const eng::Aabb& outer, float slack = 1e-5f) {
    // The outer box is widened by the slack on each side and compared axis by axis, so sticking
    // out along a single axis is enough to fail.
    return glm::all(glm::greaterThanEqual(inner.min, outer.min - slack)) &&
           glm::all(glm::lessThanEqual(inner.max, outer.max + slack));
}

} // namespace

TEST(PropDetail, SeenStepsKeepOneCellUnderThePixelBudget) {
    // A sphere of radius 1.5 is 3 across. Cut into 12 cells, a cell is 0.25 and the step is meant
    // for sizes below 12 / 720, about 0.017 of the view's height; 24 and 48 cells halve the cell
    // and double the bound each time.
    const std::vector<DetailStep> steps = ew::decor::seen_detail_steps(1.5f, 720.0f, 1.0f);
    ASSERT_EQ(steps.size(), 3u);
    const float across[] = {12.0f, 24.0f, 48.0f};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_FLOAT_EQ(steps[i].cell, 3.0f / across[i]);
        EXPECT_FLOAT_EQ(steps[i].below, across[i] / 720.0f);
        // At its bound the sphere is `below` × 720 lines tall: one cell spans one line.
        EXPECT_NEAR(steps[i].cell / 3.0f * steps[i].below * 720.0f, 1.0f, 1e-5f);
    }
    // Allowing two pixels a cell doubles the bound, so the same coarse copy is already used at
    // twice the size.
    EXPECT_FLOAT_EQ(ew::decor::seen_detail_steps(1.5f, 720.0f, 2.0f)[0].below, 24.0f / 720.0f);
    // A radius that is zero, negative or not a number gives no steps, and neither does a view
    // without lines, so nothing is divided by them.
    for (const float radius : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_TRUE(ew::decor::seen_detail_steps(radius, 720.0f, 1.0f).empty()) << radius;
    EXPECT_TRUE(ew::decor::seen_detail_steps(1.0f, 0.0f, 1.0f).empty());
}

TEST(PropDetail, AMeshIsFacetedWhenNoCornerSharesAVertex) {
    // The quad has four vertices for six corners: 0 and 2 are each used by both triangles, so its
    // shading can be smooth across the shared edge.
    eng::Mesh quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    eng::Mesh out_of_range = triangle(true);
    // Index 7 lies past the three vertices. The answer must be a plain no, without reading outside
    // the mesh.
    out_of_range.indices = {0, 1, 7};
    const struct {
        const char* name;
        eng::Mesh mesh;
        bool faceted;
    } cases[] = {
        {"unindexed", triangle(false), true},
        {"indexed, one vertex per corner", triangle(true), true},
        {"shared corners", quad, false},
        {"index out of range", out_of_range, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ew::decor::faceted(c.mesh), c.faceted) << c.name;
}

TEST(PropDetail, ARocksCopyKeepsItsFacetsAndATreesStaysSmooth) {
    const eng::Mesh rock = ew::flora::boulder_mesh(eng::Color::srgb(0.5f, 0.5f, 0.5f), std::nullopt, 3);
    const eng::Mesh tree = ew::flora::broadleaf_tree_mesh(eng::Color::srgb(0.3f, 0.5f, 0.2f), 2);
    // The rest of the test rests on these two starting points, so they are asserted first.
    ASSERT_TRUE(ew::decor::faceted(rock));
    ASSERT_FALSE(ew::decor::faceted(tree));

    const eng::Mesh rough_rock = ew::decor::lighter_copy(rock, 0.12f);
    // An empty copy would also be lighter and would skip the loop below, so it is ruled out here.
    ASSERT_GT(rough_rock.corner_count(), 0u);
    EXPECT_LT(rough_rock.corner_count(), rock.corner_count());
    EXPECT_TRUE(ew::decor::faceted(rough_rock));
    ASSERT_EQ(rough_rock.colors.size(), rough_rock.positions.size());
    ASSERT_EQ(rough_rock.uv0.size(), rough_rock.positions.size());
    for (std::size_t t = 0; t + 2 < rough_rock.indices.size(); t += 3) {
        const auto& p = rough_rock.positions;
        const std::uint32_t a = rough_rock.indices[t], b = rough_rock.indices[t + 1],
                            c = rough_rock.indices[t + 2];
        // The normal is worked out again from the corners in index order. A dot product of 1 means
        // the stored normal is the flat one and the winding was kept; a triangle turned over would
        // give -1.
        const glm::vec3 face = glm::normalize(glm::cross(p[b] - p[a], p[c] - p[a]));
        for (const std::uint32_t v : {a, b, c}) {
            EXPECT_NEAR(glm::dot(rough_rock.normals[v], face), 1.0f, 1e-4f) << "triangle " << t / 3;
            EXPECT_EQ(rough_rock.colors[v], rough_rock.colors[a]) << "one colour a face";
        }
    }

    const eng::Mesh rough_tree = ew::decor::lighter_copy(tree, 0.1f);
    EXPECT_LT(rough_tree.corner_count(), tree.corner_count());
    EXPECT_FALSE(ew::decor::faceted(rough_tree)) << "leaves keep their smooth shading";
}

TEST(PropDetail, LevelsGetLighterAsThePropShrinksAndStayInsideItsBox) {
    const eng::Color bark = eng::Color::srgb(0.2f, 0.18f, 0.15f);
    // The broadleaf tree gets copies by merging alone, while the bare tree also hands in a copy
    // built with fewer sides and the error that goes with it.
    const struct {
        const char* name;
        eng::Mesh mesh;
        std::optional<ew::decor::BuiltCopy> built;
    } props[] = {
        {"broadleaf tree", ew::flora::broadleaf_tree_mesh(eng::Color::srgb(0.3f, 0.5f, 0.2f), 1),
         std::nullopt},
        {"bare tree", ew::flora::bare_tree_mesh(bark, 2),
         ew::decor::BuiltCopy{ew::flora::bare_tree_mesh(bark, 2, ew::flora::bare_tree_far_sides),
                              ew::flora::bare_tree_far_error}},
    };
    for (const auto& prop : props) {
        eng::Assets<eng::Mesh> store;
        std::vector<eng::Handle<eng::Mesh>> listed;
        const eng::MeshDetailLevels levels =
            ew::decor::prop_detail_levels(prop.mesh, true, store, listed, prop.built);
        ASSERT_FALSE(levels.seen.empty()) << prop.name;
        ASSERT_EQ(levels.shadow.size(), 1u) << prop.name;
        // Each mesh put in the store is on the list as well, so the owner of the list can drop
        // them later.
        EXPECT_EQ(store.size(), listed.size()) << prop.name << ": the full mesh is the caller's to add";
        const eng::Aabb box = eng::compute_aabb(prop.mesh);
        // Merged copies may pass the box by rounding only. With a built copy the room is a quarter
        // of its error.
        const float slack = prop.built ? prop.built->error / 4.0f : 1e-5f;
        // The search for ever lighter copies starts at the full mesh, so even the finest copy has
        // to beat it.
        std::size_t heavier = prop.mesh.corner_count();
        float above = std::numeric_limits<float>::infinity();
        // A sorted copy is used, so the test does not depend on the order in which the levels are
        // returned.
        std::vector<eng::MeshDetail> by_size = levels.seen;
        std::sort(by_size.begin(), by_size.end(),
                  [](const auto& a, const auto& b) { return a.below > b.below; });
        // Finest (largest bound) first: each lighter than the last, for a smaller prop.
        for (const eng::MeshDetail& level : by_size) {
            const eng::Mesh* copy = store.get(level.mesh);
            ASSERT_NE(copy, nullptr);
            EXPECT_LT(copy->corner_count(), heavier) << prop.name;
            EXPECT_LT(level.below, above) << prop.name;
            EXPECT_TRUE(inside(eng::compute_aabb(*copy), box, slack)) << prop.name;
            heavier = copy->corner_count();
            above = level.below;
        }
        const eng::Mesh* shadow = store.get(levels.shadow[0].mesh);
        ASSERT_NE(shadow, nullptr);
        // An infinite bound means the shadow copy is used at any size, not just for small props.
        EXPECT_EQ(levels.shadow[0].below, std::numeric_limits<float>::infinity());
        // In whole numbers this asks for less than 80 percent of the corners: a mesh with 1000
        // needs a shadow copy below 800.
        EXPECT_LT(shadow->corner_count() * 5, prop.mesh.corner_count() * 4) << prop.name;
        EXPECT_TRUE(inside(eng::compute_aabb(*shadow), box, slack)) << prop.name;
    }
}

TEST(PropDetail, ABareTreesTwigsSurviveInItsBuiltCopyWhereMergingWouldDropThem) {
    const eng::Color bark = eng::Color::srgb(0.2f, 0.18f, 0.15f);
    const eng::Mesh full = ew::flora::bare_tree_mesh(bark, 4);
    eng::Assets<eng::Mesh> store;
    std::vector<eng::Handle<eng::Mesh>> listed;
    // Without a built copy, merging may lose thin twigs. Each copy that is kept must hold at least
    // 90 percent of the full surface area, so copies that thin the tree out further must not be
    // offered.
    const eng::MeshDetailLevels merged_only = ew::decor::prop_detail_levels(full, true, store, listed);
    for (const auto* set : {&merged_only.seen, &merged_only.shadow})
        for (const eng::MeshDetail& level : *set)
            EXPECT_GE(ew::decor::surface_area(*store.get(level.mesh)), 0.9f * ew::decor::surface_area(full));

    const eng::Mesh far = ew::flora::bare_tree_mesh(bark, 4, ew::flora::bare_tree_far_sides);
    // The built copy needs less than 60 percent of the corners: below 600 for a tree of 1000.
    EXPECT_LT(far.corner_count() * 10, full.corner_count() * 6);
    EXPECT_TRUE(
        inside(eng::compute_aabb(far), eng::compute_aabb(full), ew::flora::bare_tree_far_error / 4.0f))
        << "the same branches with fewer faces";
    const eng::MeshDetailLevels levels = ew::decor::prop_detail_levels(
        full, true, store, listed, ew::decor::BuiltCopy{far, ew::flora::bare_tree_far_error});
    const eng::Aabb box = eng::compute_aabb(full);
    // The prop's size is taken as the sphere around its box, so the radius is half the diagonal.
    const float radius = glm::length(box.max - box.min) / 2.0f;
    const float below = ew::decor::built_copy_below(radius, ew::flora::bare_tree_far_error);
    // The expected bound comes down to radius / 18, as 3 * radius is divided by 0.075 * 720 = 54.
    // A tree of radius 1.8 switches at 0.1 of the view's height.
    EXPECT_NEAR(below, 2.0f * radius * 1.5f / (0.075f * 720.0f), 1e-6f);
    // The level is found by an exact match of the bound, so prop_detail_levels must arrive at the
    // very same float from the same radius and error.
    const auto built = std::find_if(levels.seen.begin(), levels.seen.end(),
                                    [&](const eng::MeshDetail& l) { return l.below == below; });
    ASSERT_NE(built, levels.seen.end());
    EXPECT_EQ(store.get(built->mesh)->corner_count(), far.corner_count());
    for (const eng::MeshDetail& level : levels.seen)
        EXPECT_LE(level.below, below) << "no copy finer than the built one";
    ASSERT_EQ(levels.shadow.size(), 1u);
    // The shadow may use the built copy itself or something lighter, but nothing heavier.
    EXPECT_LE(store.get(levels.shadow[0].mesh)->corner_count(), far.corner_count());
}

TEST(PropDetail, NoCopyWhereItSavesTooLittleOrThePropCastsNothing) {
    eng::Assets<eng::Mesh> store;
    std::vector<eng::Handle<eng::Mesh>> listed;
    // A single triangle cannot lose a corner and still be drawn, so both lists must stay empty and
    // nothing goes into the store.
    const eng::MeshDetailLevels bare = ew::decor::prop_detail_levels(triangle(true), true, store, listed);
    EXPECT_TRUE(bare.seen.empty());
    EXPECT_TRUE(bare.shadow.empty());

    const eng::Mesh grass =
        ew::flora::grass_tuft_mesh(eng::Color::srgb(0.2f, 0.4f, 0.1f), eng::Color::srgb(0.5f, 0.7f, 0.3f), 1);
    const eng::MeshDetailLevels tuft = ew::decor::prop_detail_levels(grass, false, store, listed);
    EXPECT_TRUE(tuft.shadow.empty()) << "ground cover casts no shadow";
    // The triangle added nothing before, so the stored meshes, the listed handles and the tuft's
    // seen levels must agree in number; a copy that was made and then turned down must not stay
    // behind.
    EXPECT_EQ(store.size(), listed.size());
    EXPECT_EQ(listed.size(), tuft.seen.size());
}
