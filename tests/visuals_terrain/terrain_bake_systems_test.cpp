// The background bake as the frame loop sees it: which request wins, that the loop never waits
// for an abandoned bake, that failures reach LevelLoading and that an earlier level's ground
// and its maps are gone once a new level is up.

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "battle/map_layout.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/render_components.hpp"
#include "ew/sim/config/game_config.hpp"
#include "state/battle_resources.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"
#include "visuals/terrain/terrain_material.hpp"

namespace {

using namespace std::chrono_literals;

// A game whose levels have the given map themes.
std::shared_ptr<const ew::sim::GameConfig> themed_levels(std::vector<std::string> themes) {
    auto config = std::make_shared<ew::sim::GameConfig>();
    for (const std::string& theme : themes) {
        ew::sim::LevelConfig level;
        level.map.theme = theme;
        config->levels.push_back(level);
    }
    return config;
}

// A 2 × 2 board of unit cells with a road through row 1: the smallest ground worth baking.
ew::MapGrid small_board() {
    ew::MapGrid b;
    b.width = b.depth = 2;
    b.cell_size = 1.0f;
    b.cells = {{0, 1}, {0, 1}};
    b.paths = {{{-0.5f, 0.3f, 0.5f}, {0.5f, 0.3f, 0.5f}}};
    return b;
}

struct BakeApp {
    eng::App app;
    explicit BakeApp(std::vector<std::string> themes, ew::PixelReader read = nullptr) {
        app.init_resource<eng::Assets<eng::Mesh>>();
        app.init_resource<eng::Assets<eng::TextureData>>();
        app.init_resource<eng::Assets<eng::ExtendedMaterial>>();
        app.insert_resource(ew::ConfigResource{themed_levels(std::move(themes))});
        app.insert_resource(small_board());
        app.insert_resource(ew::TerrainTextureSource{
            read ? read : [](const std::string&, bool) { return std::optional<ew::RgbaPixels>{}; }});
        ew::add_terrain_bake(app);
    }
    eng::World& world() { return app.world(); }
    void request(std::uint64_t level) { world().spawn(ew::PendingEnvironment{level}, ew::MapTile{}); }
    const ew::LevelLoading& loading() { return world().resource<const ew::LevelLoading>(); }
    // Frames until no bake is in flight; false when it takes implausibly long.
    bool run_until_built() {
        for (int i = 0; i < 6000; ++i) {
            app.update();
            if (!world().has_resource<ew::EnvironmentBuild>())
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    void clear_level() {
        for (eng::Entity e : world().query<eng::Entity, eng::With<ew::MapTile>>().entities())
            world().despawn(e);
    }
};

TEST(TerrainBakeRequests, LevelIndexIsClampedToTheLastLevel) {
    struct Case {
        std::uint64_t level;
        std::size_t count;
        std::uint64_t want;
    };
    for (const Case& c : {Case{99, 12, 11}, Case{3, 12, 3}, Case{11, 12, 11}, Case{5, 0, 0}})
        EXPECT_EQ(ew::clamp_level_request(c.level, c.count), c.want) << c.level << " of " << c.count;

    BakeApp bake({"verdant", "frost"});
    bake.request(99);
    bake.app.update();
    const auto* build = bake.world().get_resource<ew::EnvironmentBuild>();
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->level, 1u);
    EXPECT_EQ(build->theme, "frost");
    EXPECT_EQ(bake.loading().level, 1u);
    EXPECT_TRUE(bake.loading().active);
    EXPECT_GE(bake.loading().progress, 0.02f);
    ASSERT_TRUE(bake.run_until_built());
    EXPECT_FALSE(bake.loading().active);
    EXPECT_EQ(bake.loading().progress, 1.0f);
    EXPECT_EQ(bake.world().query<const ew::TerrainGround>().count(), 1u);
}

TEST(TerrainBakeRequests, WithoutABoardTheRequestIsDroppedAndNothingStarts) {
    BakeApp bake({"verdant"});
    bake.world().insert_resource(ew::MapGrid{});
    bake.request(0);
    bake.app.update();
    EXPECT_EQ(bake.world().query<const ew::PendingEnvironment>().count(), 0u);
    EXPECT_FALSE(bake.world().has_resource<ew::EnvironmentBuild>());
    EXPECT_FALSE(bake.loading().active);
    EXPECT_EQ(bake.loading().progress, 0.0f);
}

TEST(TerrainBakeRequests, TwoRequestsInOneFrameLeaveOneBakeAndItsLoadingState) {
    BakeApp bake({"verdant", "frost"});
    bake.request(0);
    bake.request(1);
    bake.app.update();
    const auto* build = bake.world().get_resource<ew::EnvironmentBuild>();
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(bake.loading().level, build->level);
    const std::uint64_t winner = build->level;
    ASSERT_TRUE(bake.run_until_built());
    EXPECT_EQ(bake.loading().level, winner);
    EXPECT_EQ(bake.world().query<const ew::TerrainGround>().count(), 1u);
}

// The first bake is held inside its file reads until the test lets it go; the frame loop must
// keep running and the newer level must be built meanwhile.
TEST(TerrainBakeRequests, AReplacedBakeNeverHoldsUpTheFrameLoopAndTheLastRequestWins) {
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    ew::PixelReader read = [&](const std::string& path, bool) -> std::optional<ew::RgbaPixels> {
        if (path.find("burned_ground_01") != std::string::npos) {
            held = true;
            while (!release)
                std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    };
    BakeApp bake({"hell", "frost"}, read);
    bake.request(0);
    int frames = 0;
    while (!held && frames < 20000) {
        bake.app.update();
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(held.load());
    bake.request(1);
    // Every one of these frames ends although the first bake cannot finish.
    int frames_while_held = 0;
    ASSERT_TRUE([&] {
        for (int i = 0; i < 6000; ++i) {
            bake.app.update();
            ++frames_while_held;
            if (!bake.world().has_resource<ew::EnvironmentBuild>())
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }());
    EXPECT_TRUE(held.load());
    EXPECT_FALSE(release.load());
    EXPECT_GT(frames_while_held, 0);
    EXPECT_EQ(bake.loading().level, 1u);
    release = true;
    for (int i = 0; i < 20; ++i)
        bake.app.update();
    // Frost does not glow; hell would have.
    EXPECT_EQ(bake.world().query<const ew::TerrainGlow>().count(), 0u);
    EXPECT_EQ(bake.world().query<const ew::TerrainGround>().count(), 1u);
    EXPECT_EQ(bake.loading().level, 1u);
}

TEST(TerrainBakeRequests, AFailedBakeReachesTheLoadingState) {
    ew::PixelReader read = [](const std::string&, bool) -> std::optional<ew::RgbaPixels> {
        throw std::runtime_error("the texture disk went away");
    };
    BakeApp bake({"verdant"}, read);
    bake.request(0);
    ASSERT_TRUE(bake.run_until_built());
    ASSERT_TRUE(bake.loading().failure.has_value());
    EXPECT_NE(bake.loading().failure->find("the texture disk went away"), std::string::npos);
    EXPECT_FALSE(bake.loading().active);
    EXPECT_EQ(bake.world().query<const ew::TerrainGround>().count(), 0u);
}

TEST(TerrainBakeRequests, LeavingALevelFreesItsGroundAndMaps) {
    BakeApp bake({"verdant", "hell", "verdant"});
    const auto& textures = bake.world().resource<const eng::Assets<eng::TextureData>>();
    const auto& meshes = bake.world().resource<const eng::Assets<eng::Mesh>>();
    const auto& materials = bake.world().resource<const eng::Assets<eng::ExtendedMaterial>>();
    // Colour and normal maps; hell adds its glow map.
    const std::size_t want[] = {2, 3, 2};
    for (std::uint64_t level = 0; level < 3; ++level) {
        bake.clear_level();
        bake.request(level);
        ASSERT_TRUE(bake.run_until_built()) << level;
        EXPECT_EQ(textures.size(), want[level]) << "level " << level;
        // The ground's pieces and their coarse copies, nothing of the levels before.
        const auto& live = bake.world().resource<const ew::LiveTerrain>();
        EXPECT_GT(live.piece_meshes.size(), 0u);
        EXPECT_EQ(meshes.size(), 1u + live.piece_meshes.size()) << "level " << level;
        EXPECT_EQ(bake.world().query<const ew::TerrainPiece>().count(), live.pieces.size());
        EXPECT_EQ(materials.size(), 1u) << "level " << level;
    }
    bake.clear_level();
    bake.app.update();
    EXPECT_EQ(textures.size(), 0u);
    EXPECT_EQ(meshes.size(), 0u);
    EXPECT_EQ(materials.size(), 0u);
}

} // namespace
