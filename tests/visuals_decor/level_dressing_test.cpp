// Dressing a level in a world: what each prop carries, the shadow setting, clouds on sky
// levels, pads on pools, the same dressing for the same level, and the assets of one level
// dropped when the next is dressed.

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "battle/map_layout.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/mesh_detail.hpp"
#include "eng/render/render_components.hpp"
#include "eng/transform/transform.hpp"
#include "ew/sim/config/game_config.hpp"
#include "state/battle_resources.hpp"
#include "state/nature_prop.hpp"
#include "state/sway.hpp"
#include "visuals/decor/level_dressing.hpp"
#include "visuals/props/prop_surface.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"
#include "visuals/tower_models/tower_model_components.hpp"

namespace {

using ew::terrain::TerrainShape;

// 12 × 8 cells of 1.5: a road along row 2, blocked cells at (4, 5), (5, 5) and (9, 6).
TerrainShape shape_with(std::uint8_t liquid) {
    // The board is 18 by 12 units, so x runs from -9 to 9 and z from -6 to 6. The liquid number
    // goes straight to the shape: the pool test passes 1 and the chasm test 2.
    ew::terrain::TerrainGrid g;
    g.width = 12;
    g.depth = 8;
    g.cell_size = 1.5f;
    g.kinds.assign(12, std::vector<std::uint8_t>(8, 0));
    for (std::uint64_t x = 0; x < 12; ++x)
        g.kinds[x][2] = 1;
    g.kinds[4][5] = g.kinds[5][5] = g.kinds[9][6] = 4;
    // The middle of row 2 is 2.5 * 1.5 - 6 = -2.25, and the path runs from -8.25 to 8.25, the
    // centres of the first and last columns.
    const float z = 2.5f * 1.5f - 6.0f;
    g.paths = {{{-9.0f + 0.75f, 0.3f, z}, {9.0f - 0.75f, 0.3f, z}}};
    return TerrainShape::from_grid(g, liquid).value();
}

// A bare world with just the two asset stores that the dressing adds to. Each test builds its own,
// so asset counts start from zero and never mix between tests or between shadow settings.
struct DressWorld {
    eng::World world;
    DressWorld() {
        world.init_resource<eng::Assets<eng::Mesh>>();
        world.init_resource<eng::Assets<eng::StandardMaterial>>();
    }
    std::size_t meshes() { return world.resource<const eng::Assets<eng::Mesh>>().size(); }
    // The meshes the props are drawn with at full size, besides their lighter copies.
    std::size_t full_meshes() {
        // The LevelDressing resource lists the assets one dressing made, so this can be called
        // only after something has been dressed. The check also demands that each stored mesh is
        // on one of the two lists; a mesh on neither would not be found when the next level drops
        // the old assets.
        const auto& listed = world.resource<const ew::LevelDressing>();
        EXPECT_EQ(listed.assets.meshes.size() + listed.lighter.meshes.size(), meshes());
        return listed.assets.meshes.size();
    }
    std::size_t materials() { return world.resource<const eng::Assets<eng::StandardMaterial>>().size(); }
};

// One drawn prop as plain values. Comparison is exact and includes the asset ids, so two worlds
// match only if they also created their meshes and materials in the same order.
struct Piece {
    glm::vec3 at;
    glm::quat turn;
    glm::vec3 scale;
    eng::AssetId mesh, material;
    friend bool operator==(const Piece&, const Piece&) = default;
};

// The list keeps the order of the query, so comparing two of them also compares the order in which
// the pieces are met.
std::vector<Piece> pieces(eng::World& world) {
    std::vector<Piece> out;
    world.query<const eng::Transform, const eng::Mesh3d, const eng::MeshMaterial3d>().each(
        [&](const eng::Transform& t, const eng::Mesh3d& m, const eng::MeshMaterial3d& mat) {
            out.push_back({t.translation, t.rotation, t.scale, m.mesh.id, mat.material.id});
        });
    return out;
}

} // namespace

TEST(LevelDressing, GroundCoverCarriesItsSurfaceWindAndNoShadow) {
    DressWorld w;
    const TerrainShape shape = shape_with(0);
    ew::scatter_ground_cover(w.world, shape, ew::terrain::theme_palette("frost"), "frost", 3,
                             ew::GameSettings{});
    int grass = 0, pebbles = 0, extras = 0;
    // A component lookup gives a null pointer when the entity lacks it, so the checks below test
    // presence and absence through the pointers.
    w.world.query<eng::Entity, const eng::Transform>().each([&](eng::Entity e, const eng::Transform&) {
        EXPECT_TRUE(w.world.get<ew::MapTile>(e));
        EXPECT_TRUE(w.world.get<eng::NotShadowCaster>(e));
        // The shadow setting works through NatureProp, so cover must not carry it; otherwise
        // turning shadows on could give grass and pebbles a shadow.
        EXPECT_FALSE(w.world.get<ew::NatureProp>(e));
        const auto* surface = w.world.get<ew::PropSurface>(e);
        const auto* wind = w.world.get<ew::Sway>(e);
        // The three sorts are told apart by their surface: extras have none, kind 1 is grass here
        // and the rest are pebbles. Only grass sways.
        if (surface == nullptr) {
            ++extras;
            EXPECT_EQ(wind, nullptr);
        } else if (surface->kind == 1) {
            ++grass;
            // Inside a lambda an assert leaves just that call, so the query goes on with the next
            // entity after a failure here.
            ASSERT_NE(wind, nullptr);
            EXPECT_EQ(wind->amplitude, 0.22f);
        } else {
            ++pebbles;
            EXPECT_EQ(wind, nullptr);
        }
    });
    EXPECT_GT(grass, pebbles);
    EXPECT_GT(pebbles, 0);
    EXPECT_GT(extras, 0);
    // However many pieces are placed, they share these five meshes; the lighter copies are counted
    // apart by full_meshes.
    EXPECT_EQ(w.full_meshes(), 5u) << "one pebble, three grass tufts, one extra";
    EXPECT_EQ(w.materials(), 2u);
}

TEST(LevelDressing, NaturePropsCastShadowsOnlyWhenTheSettingSaysSo) {
    // Both settings are tried in a fresh world each time, so nothing from the first dressing can
    // hide a fault in the second.
    for (bool shadows : {true, false}) {
        DressWorld w;
        ew::GameSettings settings;
        settings.nature_shadows_enabled = shadows;
        // The swamp suits this test because it has trees, which follow the setting, beside reeds
        // and mushrooms, which ignore it.
        ew::scatter_decor_props(w.world, shape_with(1), ew::terrain::theme_palette("swamp"), "swamp", 2,
                                settings);
        int nature = 0, reeds_or_glow = 0;
        // Only copies on nature props are added up. The total must be above zero with shadows off
        // as well, because the copies have to be ready when the setting is switched on later.
        std::size_t shadow_copies = 0;
        w.world.query<eng::Entity, const eng::Transform>().each([&](eng::Entity e, const eng::Transform&) {
            EXPECT_TRUE(w.world.get<ew::MapTile>(e));
            const bool is_nature = w.world.get<ew::NatureProp>(e) != nullptr;
            const bool casts = w.world.get<eng::NotShadowCaster>(e) == nullptr;
            // Nature props keep theirs while shadows are off, for the setting to turn them on.
            if (const auto* levels = w.world.get<eng::MeshDetailLevels>(e); levels && !is_nature)
                EXPECT_TRUE(levels->shadow.empty()) << "a shadow copy of a prop that never casts";
            else if (levels)
                shadow_copies += levels->shadow.size();
            // A nature prop casts exactly when the setting is on: with shadows off it still
            // carries NatureProp but has NotShadowCaster added.
            if (is_nature) {
                ++nature;
                EXPECT_EQ(casts, shadows);
            } else {
                ++reeds_or_glow;
                EXPECT_FALSE(casts) << "reeds and mushrooms never cast shadows";
            }
        });
        EXPECT_GT(nature, 0);
        EXPECT_GT(reeds_or_glow, 0);
        EXPECT_GT(shadow_copies, 0u) << "the swamp's trees cast with rough copies";
    }
}

// A bare tree leans by about a degree: its shadow would move by under a texel, so a still twin
// at rest casts it (the renderer keeps a still shadow) while the tree itself sways and casts
// nothing. A conifer leans further and casts its own swaying shadow.
TEST(LevelDressing, PropsSwayingTooLittleForTheirShadowCastFromAStillTwin) {
    for (bool shadows : {true, false}) {
        // The setting is added to each failure message of this pass, since both passes run the
        // same checks.
        SCOPED_TRACE(shadows);
        DressWorld w;
        ew::GameSettings settings;
        settings.nature_shadows_enabled = shadows;
        ew::scatter_decor_props(w.world, shape_with(0), ew::terrain::theme_palette("graveyard"), "graveyard",
                                2, settings);
        struct Placed {
            eng::Transform at;
            eng::AssetId mesh;
        };
        // Still twins and the barely swaying trees are gathered apart and paired after the query,
        // because a twin and its tree may turn up in either order.
        std::vector<Placed> twins;
        std::vector<Placed> still_swayers;
        int swaying_casters = 0;
        w.world.query<eng::Entity, const eng::Transform, const eng::Mesh3d>().each(
            [&](eng::Entity e, const eng::Transform& at, const eng::Mesh3d& m) {
                const bool casts = w.world.get<eng::NotShadowCaster>(e) == nullptr;
                const bool nature = w.world.get<ew::NatureProp>(e) != nullptr;
                // The twin is tested first and leaves early, since it has no Sway and would
                // otherwise be skipped as a prop that stands still. It takes over the tree's part
                // in the shadow setting: it carries NatureProp and casts when the setting says so.
                if (w.world.get<eng::ShadowCasterOnly>(e)) {
                    EXPECT_TRUE(nature) << "the shadow setting reaches the twin";
                    EXPECT_EQ(casts, shadows);
                    EXPECT_EQ(w.world.get<ew::Sway>(e), nullptr);
                    twins.push_back({at, m.mesh.id});
                    return;
                }
                const auto* sway = w.world.get<ew::Sway>(e);
                // Written as a negation, so an amplitude that is not a number is skipped along
                // with zero and below.
                if (sway == nullptr || !(sway->amplitude > 0.0f))
                    return;
                // An amplitude of 0.025 is the border: up to and including it a twin casts the
                // shadow, above it the prop casts its own. The swaying tree must then give up
                // NotShadowCaster's absence, NatureProp and its shadow copies together, or one
                // tree would throw two shadows.
                if (sway->amplitude <= 0.025f) {
                    EXPECT_FALSE(casts);
                    EXPECT_FALSE(nature) << "the setting must not give the swaying tree a shadow too";
                    if (const auto* levels = w.world.get<eng::MeshDetailLevels>(e))
                        EXPECT_TRUE(levels->shadow.empty());
                    // The tree's own rotation may already include some sway, so the rest rotation
                    // is put in its place before it is compared with the twin.
                    eng::Transform rest = at;
                    rest.rotation = sway->rest_rotation;
                    still_swayers.push_back({rest, m.mesh.id});
                } else {
                    EXPECT_TRUE(nature);
                    EXPECT_EQ(casts, shadows);
                    ++swaying_casters;
                }
            });
        // Both this and the conifer count guard against a pass in which one of the two cases never
        // came up.
        ASSERT_GT(twins.size(), 0u) << "the graveyard's bare trees";
        EXPECT_GT(swaying_casters, 0) << "the graveyard's conifers";
        // Equal counts with a match for each tree leave no tree without a twin and no twin left
        // over.
        ASSERT_EQ(twins.size(), still_swayers.size());
        for (const Placed& tree : still_swayers) {
            // Trees of one variant share a mesh, so the place is needed to tell them apart. Exact
            // equality works only if the twin is spawned from the same translation, not one
            // computed again.
            const auto twin = std::find_if(twins.begin(), twins.end(), [&](const Placed& t) {
                return t.mesh == tree.mesh && t.at.translation == tree.at.translation;
            });
            // The search must have succeeded before the twin is read through.
            ASSERT_NE(twin, twins.end());
            EXPECT_EQ(twin->at.rotation, tree.at.rotation) << "the twin stands at the tree's rest";
            EXPECT_EQ(twin->at.scale, tree.at.scale);
        }
    }
}

TEST(LevelDressing, SkyChasmsHangBobbingCloudsAndOtherChasmsStayBare) {
    DressWorld w;
    // The shape has three blocked cells, which is why at most three clouds are allowed below.
    ew::scatter_flora(w.world, shape_with(2), ew::terrain::theme_palette("sky"), "sky", 0);
    int clouds = 0;
    w.world.query<eng::Entity, const eng::Transform>().each([&](eng::Entity e, const eng::Transform& t) {
        ++clouds;
        const auto* bob = w.world.get<ew::Bob>(e);
        ASSERT_NE(bob, nullptr);
        // The bob moves around its base, so a base that differed from the placed point would make
        // the cloud jump when the motion starts.
        EXPECT_EQ(bob->base, t.translation);
        EXPECT_EQ(bob->amplitude, 0.2f);
        // The clouds hang down in the chasm, more than 1.5 below zero height, and not over the
        // board.
        EXPECT_LT(t.translation.y, -1.5f);
        EXPECT_TRUE(w.world.get<eng::NotShadowCaster>(e));
    });
    EXPECT_LE(clouds, 3);
    // The same shape and level number with another theme must spawn nothing, so the clouds depend
    // on the theme and not on the chasm alone.
    DressWorld bare;
    ew::scatter_flora(bare.world, shape_with(2), ew::terrain::theme_palette("storm"), "storm", 0);
    EXPECT_EQ(bare.world.query<const eng::Transform>().count(), 0u);
}

TEST(LevelDressing, SwampPoolsFloatPadsAndRingTheRest) {
    DressWorld w;
    const TerrainShape shape = shape_with(1);
    ew::scatter_flora(w.world, shape, ew::terrain::theme_palette("swamp"), "swamp", 4);
    // A fixed total, 3 * 3 = 9, means each blocked cell gets its full set whatever is drawn.
    EXPECT_EQ(w.world.query<const eng::Transform>().count(), 9u) << "three pieces on each of three cells";
    w.world.query<const eng::Transform, const ew::PropSurface>().each(
        [&](const eng::Transform& t, const ew::PropSurface& s) {
            // Pads lie at one fixed height, 0.09, whatever the ground does beneath them. The
            // pieces around the pool follow the ground at their own spot and are sunk 0.04.
            if (s.kind == 1)
                EXPECT_EQ(t.translation.y, 0.09f);
            else
                EXPECT_FLOAT_EQ(t.translation.y, shape.height(t.translation.x, t.translation.z) - 0.04f);
        });
    // Nine pieces share three full meshes and one material.
    EXPECT_EQ(w.full_meshes(), 3u);
    EXPECT_EQ(w.materials(), 1u);
}

TEST(LevelDressing, TheSameLevelIsDressedTheSameAndLevelChangesKeepNoOldAssets) {
    const TerrainShape shape = shape_with(0);
    // Two separate worlds are dressed alike, so a match cannot come from state that one dressing
    // left in its world for the next.
    DressWorld a, b;
    ew::dress_level(a.world, shape, "ruins", 6);
    ew::dress_level(b.world, shape, "ruins", 6);
    const auto first = pieces(a.world);
    EXPECT_EQ(first, pieces(b.world));
    // The counts after the first dressing are the mark that each later one must come back to.
    const std::size_t meshes = a.meshes();
    const std::size_t materials = a.materials();
    // Props of a kind share their mesh and material: a few hundred pieces in a few dozen batches.
    std::set<std::pair<eng::AssetId, eng::AssetId>> batches;
    for (const Piece& p : first)
        batches.insert({p.mesh, p.material});
    // More than 100 pieces in fewer than 30 batches means over three pieces a batch on average; a
    // mesh or material made for each prop would push the number of batches up to the number of
    // pieces.
    EXPECT_GT(first.size(), 100u);
    EXPECT_LT(batches.size(), 30u);
    // Each round clears the map's entities and dresses the same level again. If old assets stayed,
    // 20 meshes would have grown to 80 after three rounds. Despawning the entities alone does not
    // show this, as the dressing is what has to release its lists.
    for (int level = 0; level < 3; ++level) {
        for (eng::Entity e : a.world.query<eng::Entity, eng::With<ew::MapTile>>().entities())
            a.world.despawn(e);
        ew::dress_level(a.world, shape, "ruins", 6);
    }
    EXPECT_EQ(a.meshes(), meshes);
    EXPECT_EQ(a.materials(), materials);
}

TEST(LevelDressing, ABakedGroundIsDressedOnceFromItsShapeAndLevel) {
    eng::App app;
    app.init_resource<eng::Assets<eng::Mesh>>();
    app.init_resource<eng::Assets<eng::TextureData>>();
    app.init_resource<eng::Assets<eng::ExtendedMaterial>>();
    app.init_resource<eng::Assets<eng::StandardMaterial>>();
    // Only level 1 is given the graveyard theme, and the entity spawned below asks for level 1, so
    // finding that theme on the ground proves the level number was carried through the bake.
    auto config = std::make_shared<ew::sim::GameConfig>();
    config->levels.resize(2);
    config->levels[1].map.theme = "graveyard";
    app.insert_resource(ew::ConfigResource{config});
    ew::MapGrid board;
    board.width = board.depth = 3;
    board.cell_size = 1.0f;
    // Outer entries are x and inner ones z: the road is the middle row and the one blocked cell is
    // x = 0, z = 2. The path at z = 0 runs along the middle of that row.
    board.cells = {{0, 1, 4}, {0, 1, 0}, {0, 1, 0}};
    board.paths = {{{-1.0f, 0.3f, 0.0f}, {1.0f, 0.3f, 0.0f}}};
    app.insert_resource(board);
    // The source reports no picture for any texture, so the bake has to manage without image files
    // and the test needs none on disk.
    app.insert_resource(
        ew::TerrainTextureSource{[](const std::string&, bool) { return std::optional<ew::RgbaPixels>{}; }});
    ew::add_terrain_bake(app);
    ew::add_level_dressing(app);
    app.world().spawn(ew::PendingEnvironment{1}, ew::MapTile{});
    // The ground is not ready after one update, so the loop keeps updating until GroundLevel
    // appears. The cap of 6000 rounds with 2 ms sleeps gives up after at least 12 seconds instead
    // of hanging.
    for (int i = 0; i < 6000 && !app.world().has_resource<ew::GroundLevel>(); ++i) {
        app.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(app.world().has_resource<ew::GroundLevel>());
    EXPECT_EQ(app.world().resource<const ew::GroundLevel>().theme, "graveyard");
    // One more update gives the dressing its turn in case it ran before GroundLevel was inserted
    // in the last one.
    app.update();
    const auto dressed = [&] {
        return app.world().query<eng::Entity, eng::With<ew::PropSurface>>().entities().size();
    };
    const std::size_t props = dressed();
    EXPECT_GT(props, 3u) << "grave markers on the blocked cell and decor around the board";
    // GroundLevel stays in place during these updates, so dressing again on each of them would
    // raise the count of props.
    for (int i = 0; i < 3; ++i)
        app.update();
    EXPECT_EQ(dressed(), props) << "dressed once";
}
