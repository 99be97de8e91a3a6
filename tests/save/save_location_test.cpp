/*
 * Checks which folder is chosen for saves from given environment values, and how the names of the
 * files in it are built. The environment is passed in as a struct, so the process's own variables
 * play no part, and the results are compared as paths without placing any files.
 */
#include <gtest/gtest.h>

#include "save/save_location.hpp"

namespace ew {
namespace {

namespace fs = std::filesystem;

TEST(SaveFolder, FollowsTheDesktopConfigurationHome) {
    struct Case {
        // nullopt means unset and "" means set but empty; for either variable both count as having
        // no value.
        std::optional<std::string> config_home, home;
        std::optional<fs::path> expected;
    };
    const std::vector<Case> cases = {
        {"/cfg", "/home/p", fs::path("/cfg/emberwall")},
        {std::nullopt, "/home/p", fs::path("/home/p/.config/emberwall")},
        {"", "/home/p", fs::path("/home/p/.config/emberwall")},
        {"relative/cfg", "/home/p", fs::path("/home/p/.config/emberwall")}, // relative homes are ignored
        {"/cfg", std::nullopt, fs::path("/cfg/emberwall")},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SaveEnvironment env{c.config_home, c.home, false};
        EXPECT_EQ(save_folder(env), c.expected)
            << c.config_home.value_or("<unset>") << " " << c.home.value_or("<unset>");
    }
}

TEST(WithSuffix, AppendsToTheFileName) {
    EXPECT_EQ(with_suffix("/a/save.json", ".bak"), fs::path("/a/save.json.bak"));
    EXPECT_EQ(with_suffix("save.json", ".tmp"), fs::path("save.json.tmp"));
    // A path ending in a slash has an empty file name, so the suffix becomes the whole name inside
    // that folder instead of changing the folder's name.
    EXPECT_EQ(with_suffix("/a/", ".bak"), fs::path("/a/.bak"));
    EXPECT_EQ(with_suffix("/", ".bak"), fs::path("/.bak"));
    EXPECT_EQ(with_suffix("", ".bak"), fs::path(".bak"));
}

TEST(SavePaths, SiblingsOfSaveJson) {
    SavePaths p = save_paths("/x/emberwall");
    EXPECT_EQ(p.save, fs::path("/x/emberwall/save.json"));
    EXPECT_EQ(p.tmp, fs::path("/x/emberwall/save.json.tmp"));
    EXPECT_EQ(p.bak, fs::path("/x/emberwall/save.json.bak"));
    EXPECT_EQ(p.corrupt, fs::path("/x/emberwall/save.json.corrupt"));
    EXPECT_EQ(p.bak_tmp, fs::path("/x/emberwall/save.json.bak.tmp"));
}

} // namespace
} // namespace ew
