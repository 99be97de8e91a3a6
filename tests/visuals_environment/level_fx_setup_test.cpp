// The level's special spots: where graves stand, how patches lie over their cells, the patch
// texture, and the record the ambience animates.

#include <cmath>

#include <gtest/gtest.h>

#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "environment_fixtures.hpp"
#include "ew/terrain/theme_palette.hpp"
#include "visuals/environment/level_fx_setup.hpp"

namespace {

using ew::GraveSpot;
using ew::sim::Cell;

// Builds a group of three that rises part-way along a path. A path of nullopt names no path at
// all, which the grave cases expect to be expanded to every path of the map.
ew::sim::WaveEnemyGroup rising(std::optional<std::uint64_t> path, float spawn_at) {
    ew::sim::WaveEnemyGroup g;
    g.enemy_id = "grunt";
    g.count = 3;
    g.path = path;
    g.spawn_at = spawn_at;
    return g;
}

// Each inner list becomes one wave, in the given order, so {{a}, {b}} is two waves of one group
// and {{a, b}} is one wave of two. The parameter is taken by value because its groups are moved
// out.
ew::sim::LevelConfig level_of(std::vector<std::vector<ew::sim::WaveEnemyGroup>> waves) {
    ew::sim::LevelConfig level;
    for (auto& groups : waves) {
        ew::sim::WaveConfig wave;
        wave.groups = std::move(groups);
        level.waves.push_back(wave);
    }
    return level;
}

TEST(GraveSpots, GroupsRisingMidPathGiveOneGraveEachAndCloseOnesShareIt) {
    // Path and spawn_at keep their defaults here, so this group stands for one that walks in from
    // the start.
    ew::sim::WaveEnemyGroup from_start;
    from_start.enemy_id = "grunt";
    struct Case {
        const char* name;
        ew::sim::LevelConfig level;
        std::size_t paths;
        // Compared as a whole vector, so the order of the graves matters as well as their number.
        std::vector<GraveSpot> spots;
    };
    // 0.5 and 0.505 are 0.005 apart and merge, even across two waves, and the first fraction is
    // the one kept. 0.52 is 0.02 away and gets its own grave. Path 9 of two is pulled back to
    // index 1; with no paths there is no last index to pull back to, so the result has to be
    // empty.
    const Case cases[] = {
        {"0.5 and 0.505 on one path share a grave",
         level_of({{rising(0, 0.5f)}, {rising(0, 0.505f)}}),
         1,
         {{0, 0.5f}}},
        {"0.5 and 0.52 get two", level_of({{rising(0, 0.5f), rising(0, 0.52f)}}), 1, {{0, 0.5f}, {0, 0.52f}}},
        {"the same fraction on two paths gets two",
         level_of({{rising(0, 0.5f), rising(1, 0.5f)}}),
         2,
         {{0, 0.5f}, {1, 0.5f}}},
        {"a path beyond the last uses the last", level_of({{rising(9, 0.3f)}}), 2, {{1, 0.3f}}},
        {"no path: every path in turn",
         level_of({{rising(std::nullopt, 0.4f)}}),
         3,
         {{0, 0.4f}, {1, 0.4f}, {2, 0.4f}}},
        {"groups from the start have no grave", level_of({{from_start}}), 1, {}},
        {"a map without paths has no graves, whatever the groups name",
         level_of({{rising(0, 0.5f), rising(std::nullopt, 0.2f)}}),
         0,
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::grave_spots(c.level, c.paths), c.spots) << c.name;
}

// The path runs 4 along x and then 3 along z, 7 in total, so each distance below can be checked by
// hand.
TEST(PathWalk, FindsThePointAndTheDirectionOfItsSegment) {
    const std::vector<glm::vec3> path = {{0, 0.3f, 0}, {4, 0.3f, 0}, {4, 0.3f, 3}};
    EXPECT_FLOAT_EQ(ew::path_length(path), 7.0f);
    struct Case {
        float d;
        glm::vec3 point;
        glm::vec3 direction;
    };
    // At 5.0 the first segment uses up 4 and the remaining 1 is walked along z, giving (4, 0.3,
    // 1). At 4.0 the direction is still +x, because the walk moves on only once a segment is
    // exceeded.
    const Case cases[] = {
        {0.0f, {0, 0.3f, 0}, {1, 0, 0}},
        {2.5f, {2.5f, 0.3f, 0}, {1, 0, 0}},
        {4.0f, {4, 0.3f, 0}, {1, 0, 0}}, // the end of a segment still belongs to it
        {5.0f, {4, 0.3f, 1}, {0, 0, 1}},
        {9.0f, {4, 0.3f, 3}, {0, 0, 1}}, // past the end: the last point, the last segment's way
    };
    for (const Case& c : cases) {
        const ew::PathPoint at = ew::point_along_path(path, c.d);
        EXPECT_NEAR(glm::distance(at.point, c.point), 0.0f, 1e-5f) << c.d;
        EXPECT_NEAR(glm::distance(at.direction, c.direction), 0.0f, 1e-5f) << c.d;
    }
    // A repeated point is a segment of length 0: the walk stops there, heading +x.
    const ew::PathPoint stuck = ew::point_along_path({{1, 0.3f, 1}, {1, 0.3f, 1}, {3, 0.3f, 1}}, 0.0f);
    EXPECT_EQ(stuck.point, glm::vec3(1, 0.3f, 1));
    // A segment of length 0 has no direction of its own and normalising it would divide by zero,
    // so +x stands in and callers still get a unit vector.
    EXPECT_EQ(stuck.direction, glm::vec3(1, 0, 0));
    // No points gives the origin and a single point gives that point at any distance. Neither has
    // a segment to walk.
    EXPECT_EQ(ew::point_along_path({}, 3.0f).point, glm::vec3(0.0f));
    EXPECT_EQ(ew::point_along_path({{1, 2, 3}}, 3.0f).point, glm::vec3(1, 2, 3));
    EXPECT_EQ(ew::point_along_path({{1, 2, 3}}, 3.0f).direction, glm::vec3(1, 0, 0));
}

// The sideways offset is 0.22 times the second argument: 2 gives 0.44 and 1 gives 0.22. Heading +z
// moves the grave to -x and heading +x moves it to +z, which is the right-hand side of the path
// both times.
TEST(GravePlacement, StandsBesideThePathTurnedAlongIt) {
    const eng::Transform t = ew::grave_transform({{2.0f, 0.3f, 1.0f}, {0.0f, 0.0f, 1.0f}}, 2.0f);
    EXPECT_NEAR(t.translation.x, 2.0f - 0.44f, 1e-6f);
    // The path point is at 0.3, so the grave stands 0.11 below it.
    EXPECT_FLOAT_EQ(t.translation.y, 0.19f);
    EXPECT_FLOAT_EQ(t.translation.z, 1.0f);
    EXPECT_FLOAT_EQ(t.scale.x, 0.84f);
    const eng::Transform along_x = ew::grave_transform({{0, 0.3f, 0}, {1, 0, 0}}, 1.0f);
    // The grave's local +z axis is turned onto the path's direction.
    EXPECT_NEAR(glm::distance(along_x.rotation * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(along_x.translation.z, 0.22f, 1e-6f);
}

// Six times the vertices of one cuboid means the boxes are joined without sharing corners. The
// colour checks use the first and last vertex, so they depend on the pit being added first and the
// slab last.
TEST(GraveModel, SixColouredBoxesInOneMesh) {
    const eng::Mesh grave = ew::grave_mesh();
    EXPECT_EQ(grave.positions.size(), 6u * eng::cuboid_mesh(glm::vec3(1.0f)).positions.size());
    EXPECT_EQ(grave.colors.size(), grave.positions.size());
    // The pit is near black; the slab is the lightest stone.
    EXPECT_LT(grave.colors.front().r, 0.01f);
    EXPECT_GT(grave.colors.back().r, eng::Color::srgb(0.42f, 0.41f, 0.4f).r);
}

TEST(Lightness, MovesOklabLightnessAndKeepsTheHue) {
    const eng::Color stone = eng::Color::srgb(0.42f, 0.41f, 0.4f);
    const eng::Color same = ew::shift_lightness(stone, 0.0f);
    // The colour goes to OKLab and back even for a shift of 0, so it is compared with a tolerance.
    EXPECT_NEAR(same.r, stone.r, 1e-5f);
    EXPECT_NEAR(same.b, stone.b, 1e-5f);
    const eng::Color darker = ew::shift_lightness(stone, -0.04f);
    EXPECT_LT(darker.g, stone.g);
    EXPECT_GT(darker.r / darker.b, 1.0f) << "still a warm grey";
    // OKLab lightness runs from 0 to 1, so a shift of -2 lands below black from any starting
    // colour. The result has to stop at 0 and not turn into negative channels.
    const eng::Color black = ew::shift_lightness(stone, -2.0f);
    EXPECT_NEAR(black.r, 0.0f, 1e-6f);
}

TEST(PatchQuads, FollowThePathAndShrinkAtJunctions) {
    // A road along row 1 and a road down column 3, meeting at (3, 1).
    ew::MapGrid grid = ew::testing::board(6, 4, 2.0f, {{{0, 1}, {5, 1}}, {{3, 0}, {3, 3}}});
    // Cells are indexed [x][z], so this loop marks row 1 and the next marks column 3. Both write
    // (3, 1), the junction.
    for (std::uint64_t x = 0; x < 6; ++x)
        grid.cells[x][1] = 1;
    for (std::uint64_t z = 0; z < 4; ++z)
        grid.cells[3][z] = 1;
    struct Case {
        const char* name;
        Cell cell;
        bool along_x;
        // The cell size is 2, so 1.0 along the path matches half a cell and neighbouring patches
        // meet, while 0.85 across leaves a margin at the sides. The junction takes 0.8 both ways
        // because there is no single direction to follow.
        float half_along;
        float half_across;
    };
    const Case cases[] = {
        {"on the east-west road", {1, 1}, true, 1.0f, 0.85f},
        {"on the north-south road", {3, 3}, false, 1.0f, 0.85f},
        {"at the junction: square", {3, 1}, false, 0.8f, 0.8f},
        {"beside the grid's edge counts as no path", {0, 1}, true, 1.0f, 0.85f},
    };
    for (const Case& c : cases) {
        const ew::PatchQuad q = ew::patch_quad(grid, c.cell);
        EXPECT_EQ(q.along_x, c.along_x) << c.name;
        EXPECT_FLOAT_EQ(q.half_along, c.half_along) << c.name;
        EXPECT_FLOAT_EQ(q.half_across, c.half_across) << c.name;
        for (const glm::vec3& corner : q.corners)
            EXPECT_FLOAT_EQ(corner.y, 0.192f);
    }
    // Along x the texture's v runs with x, half a repeat per cell.
    const ew::PatchQuad a = ew::patch_quad(grid, {1, 1});
    const ew::PatchQuad b = ew::patch_quad(grid, {2, 1});
    // One cell covers half a repeat and the next cell starts half a repeat further on, so the end
    // of patch a has the same v as the start of patch b and the pattern runs on without a seam.
    EXPECT_NEAR(b.uv[0].y - a.uv[0].y, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(a.uv[2].y - a.uv[0].y, 0.5f);
}

// u runs across the patch and v along the path. Element 3 of a texel is its alpha, so 0 at u = 0
// lets the patch fade into the ground.
TEST(PatchTexture, FadesAtBothLongEdgesAndWrapsAlongThePath) {
    for (bool slow : {true, false}) {
        EXPECT_EQ(ew::patch_texel(0.0f, 0.3f, slow)[3], 0) << "edge of the patch";
        EXPECT_GT(ew::patch_texel(0.5f, 0.3f, slow)[3], 150) << "middle of the patch";
        EXPECT_EQ(ew::patch_texel(0.5f, 0.0f, slow), ew::patch_texel(0.5f, 1.0f, slow)) << "v wraps";
    }
    const eng::Image image = ew::patch_texture(true);
    EXPECT_EQ(image.pixels.size(), 128u * 128u * 4u);
    // v grows past 1 along a road and therefore has to repeat. u is clamped so that filtering at
    // one long edge does not pick up texels from the opposite one.
    EXPECT_EQ(image.sampler.address_v, eng::AddressMode::Repeat);
    EXPECT_EQ(image.sampler.address_u, eng::AddressMode::ClampToEdge);
    EXPECT_EQ(image.sampler.mipmap_filter, eng::FilterMode::Nearest);
}

TEST(FloodColour, ThemesWithoutALiquidGetMurkyTeal) {
    EXPECT_EQ(ew::flood_colour(ew::terrain::theme_palette("verdant")),
              eng::Color::srgb(0.12f, 0.33f, 0.35f, 0.82f));
    // This theme has a liquid of its own, which is why the optional may be dereferenced on the
    // next line.
    const auto sunken = ew::terrain::theme_palette("sunken");
    EXPECT_FLOAT_EQ(ew::flood_colour(sunken).a, sunken.liquid->color.a);
}

// Registers the three asset stores the build may add to. No frame is run: the tests call
// build_level_fx directly on the world.
struct FxApp {
    eng::App app;
    FxApp() {
        app.init_resource<eng::Assets<eng::Mesh>>();
        app.init_resource<eng::Assets<eng::StandardMaterial>>();
        app.init_resource<eng::Assets<eng::Image>>();
    }
    eng::World& world() { return app.world(); }
};

TEST(LevelFxBuild, ListsShrinesPatchesGravesAndTheFlood) {
    FxApp a;
    ew::MapGrid grid = ew::testing::board(8, 6, 1.5f, {{{0, 2}, {7, 2}}});
    grid.shrines = {{1, 1}, {5, 4}};
    ew::sim::LevelConfig level = level_of({{rising(0, 1.0f)}});
    ew::sim::LevelModifier shrines;
    shrines.waves = {3}; // later waves only: the spots are listed all the same
    shrines.kind.value = ew::sim::ModifierKind::Shrines{1.5f, 1.2f};
    ew::sim::LevelModifier bog;
    // The speed factor decides the kind of patch: 0.5 is slow, 1.4 is not. Patches are listed in
    // modifier order, two bog cells and then the ice cell, so indices 0 and 2 below are one of
    // each.
    bog.kind.value = ew::sim::ModifierKind::Terrain{{{2, 2}, {3, 2}}, 0.5f};
    ew::sim::LevelModifier ice;
    ice.kind.value = ew::sim::ModifierKind::Terrain{{{5, 2}}, 1.4f};
    ew::sim::LevelModifier flood;
    flood.kind.value = ew::sim::ModifierKind::Flood{{{{1, 1}}}};
    level.modifiers = {shrines, bog, ice, flood};
    const ew::terrain::ThemePalette palette = ew::terrain::theme_palette("swamp");
    const ew::LevelFx fx = ew::build_level_fx(a.world(), level, grid, palette, "swamp");

    EXPECT_EQ(fx.theme, "swamp");
    EXPECT_FLOAT_EQ(fx.cell_size, 1.5f);
    EXPECT_FLOAT_EQ(fx.color.a, 1.0f);
    ASSERT_EQ(fx.shrine_fx.size(), 2u);
    EXPECT_EQ(fx.shrine_fx[1].x, 5u);
    EXPECT_FLOAT_EQ(fx.shrine_fx[1].position.y, 0.3f);
    ASSERT_EQ(fx.patch_fx.size(), 3u);
    EXPECT_TRUE(fx.patch_fx[0].slow);
    EXPECT_FALSE(fx.patch_fx[2].slow);
    ASSERT_EQ(fx.grave_fx.size(), 1u);
    const float length = ew::path_length(grid.paths[0]);
    // A fraction of 1.0 would put the grave on the very end of the path, so the distance is
    // expected to stop short of it.
    EXPECT_NEAR(fx.grave_fx[0].distance, 0.95f * length, 1e-5f) << "spawn_at 1.0 stands at 95 %";
    EXPECT_FLOAT_EQ(fx.grave_fx[0].position.y, 0.19f);
    EXPECT_TRUE(fx.flood_mesh.has_value());
    EXPECT_TRUE(fx.flood_material.has_value());
    EXPECT_TRUE(fx.tiles.empty());
    // Two patch entities (one per terrain modifier) and one grave, all of the level.
    EXPECT_EQ((a.world().query<eng::Entity, eng::With<ew::MapTile>>().count()), 3u);
    // Two of the three entities cast no shadow, matching the two patch entities. The three patch
    // cells need only two entities because cells of one modifier share a mesh.
    EXPECT_EQ((a.world().query<eng::Entity, eng::With<eng::NotShadowCaster>>().count()), 2u);
}

TEST(LevelFxBuild, AMapWithoutPathsBuildsNoGraveAndDoesNotFail) {
    FxApp a;
    const ew::MapGrid grid = ew::testing::board(4, 4, 1.0f);
    // One group names path 2 and the other names none. Both have to end up without a grave, since
    // there is no path to index or to loop over.
    const ew::sim::LevelConfig level = level_of({{rising(2, 0.5f), rising(std::nullopt, 0.5f)}});
    const ew::LevelFx fx =
        ew::build_level_fx(a.world(), level, grid, ew::terrain::theme_palette("ruins"), "ruins");
    EXPECT_TRUE(fx.grave_fx.empty());
    // This level has no flood modifier, so the optional handle stays unset.
    EXPECT_FALSE(fx.flood_mesh.has_value());
    EXPECT_EQ((a.world().query<eng::Entity, eng::With<ew::MapTile>>().count()), 0u);
}

} // namespace
