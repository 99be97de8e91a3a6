/*
 * Follows startup from a configuration file to a first battle: loading the file, building level
 * zero from a save, and settling the working and asset folders. The battle tests take their
 * configuration from fixture(), while the broken files are written on the spot. The last test
 * changes the working folder and environment of the whole process, so it runs in a class whose
 * SetUp and TearDown bracket it.
 */
#include "startup/startup_data.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../save/temp_folder.hpp"

namespace {

const std::string startup_fixture_config =
    std::string(EW_SOURCE_DIR) + "/tests/game_shell/fixtures/config.json";

std::shared_ptr<const ew::sim::GameConfig> fixture() {
    auto config = ew::load_game_config(startup_fixture_config);
    EXPECT_TRUE(config.ok()) << (config.ok() ? "" : config.error());
    // A failed load yields an empty configuration, not null, so callers may dereference the
    // result; the EXPECT above has already failed the test by then.
    return config.ok() ? config.value() : std::make_shared<const ew::sim::GameConfig>();
}

TEST(StartupData, FirstBattleIsLevelZeroAtTheSavesDifficultyWithItsCodexRanks) {
    const auto config = fixture();
    ew::SaveData save;
    save.difficulty = 2;
    save.codex = {1, 1};
    auto first = ew::build_first_battle(config, save);
    ASSERT_TRUE(first.ok()) << first.error();
    const ew::sim::Sim& battle = first->battle;
    EXPECT_EQ(battle.level, 0u);
    EXPECT_EQ(battle.difficulty, 2);
    EXPECT_EQ(battle.config, first->tuned_config);
    EXPECT_EQ(*first->tuned_config, config->with_codex_and_challenge({1, 1}, ew::sim::ChallengeKind::None));
    EXPECT_EQ(first->codex, save.codex);

    // The ranks really reach the battle: the treasury rank raises the starting gold.
    auto untuned = ew::sim::Sim::create(config, 0, 2);
    ASSERT_TRUE(untuned.ok());
    // Both battles are level 0 at difficulty 2, so the 25 gold can only come from the codex ranks.
    EXPECT_EQ(battle.gold, untuned->gold + 25);
}

TEST(StartupData, ConfigurationWithoutLevelsStopsWithAMessage) {
    // fixture() hands out a const configuration, so the levels are cleared in a copy.
    auto empty = std::make_shared<ew::sim::GameConfig>(*fixture());
    empty->levels.clear();
    auto first = ew::build_first_battle(empty, ew::SaveData{});
    ASSERT_FALSE(first.ok());
    EXPECT_EQ(first.error(), "Failed to start: config.json holds no levels to play");
}

TEST(StartupData, UnreadableOrBrokenConfigurationNamesTheError) {
    ew::test::TempFolder tmp;
    const struct {
        const char* name;
        const char* bytes; // nullptr: no file
    } cases[] = {{"missing", nullptr}, {"broken", "{\"player\": "}, {"wrong type", "[1, 2]"}};
    for (const auto& c : cases) {
        const auto path = tmp.path() / (std::string(c.name) + ".json");
        if (c.bytes)
            ew::test::put_file(path, c.bytes);
        auto config = ew::load_game_config(path.string());
        ASSERT_FALSE(config.ok()) << c.name;
        EXPECT_TRUE(config.error().starts_with("Failed to load config.json: ")) << config.error();
        // Strictly longer than the prefix means that some cause follows it.
        EXPECT_GT(config.error().size(), std::string("Failed to load config.json: ").size()) << c.name;
    }
}

// Run from a temporary folder with the asset root named relative to it; the working folder and
// the variables are put back afterwards.
class StartupFromFolder : public ::testing::Test {
protected:
    ew::test::TempFolder tmp;
    // Read while the fixture is constructed, before SetUp moves into tmp. TearDown runs before the
    // members are destroyed, so the process has left the folder by the time tmp goes.
    std::filesystem::path old_dir = std::filesystem::current_path();

    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", (tmp.path() / "home").c_str(), 1);
        for (const char* name : {"EW_WINDOW", "EW_WINDOW_SCALE", "EW_BENCH", "EW_CAPTURE_DIR"})
            ::unsetenv(name);
        std::filesystem::current_path(tmp.path());
    }
    void TearDown() override {
        std::filesystem::current_path(old_dir);
        ::unsetenv("EW_ASSET_ROOT");
    }
};

TEST_F(StartupFromFolder, RelativeAssetRootIsResolvedBeforeEnteringIt) {
    const std::filesystem::path root = tmp.path() / "data";
    ew::test::put_file(root / "config.json", ew::test::file_bytes(startup_fixture_config));
    std::filesystem::create_directories(root / "assets");
    ::setenv("EW_ASSET_ROOT", "data", 1);

    auto data = ew::prepare_startup();
    ASSERT_TRUE(data.ok()) << data.error();
    EXPECT_EQ(std::filesystem::current_path(), root);
    // Had the relative "data" been kept after entering it, it would now mean data/data; the
    // absolute path shows it was resolved first.
    EXPECT_EQ(data->asset_folder, (root / "assets").string());
    EXPECT_FALSE(data->config->levels.empty());
}

} // namespace
