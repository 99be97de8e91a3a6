/*
 * Checks how the game picks the folder that holds its config and assets. Most cases build a small
 * tree in a temporary folder, pass in an executable path, a working folder and an override
 * variable, and compare the chosen root. The inputs are handed over as plain values, so neither
 * the real environment nor the real executable plays a part. The remaining tests take the pieces
 * singly: what counts as game data, which ancestors are tried, and how the final path is turned
 * into text.
 */
#include "startup/asset_root.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../save/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using ew::test::put_file;
using ew::test::TempFolder;

// A layout under a temporary folder: entries ending in '/' are folders, others files.
void build_layout(const fs::path& base, const std::vector<std::string>& entries) {
    // Entries are made in the order given, and a file may come before any entry for its folder, as
    // here/config.json does, so put_file has to create missing parents.
    for (const std::string& e : entries) {
        if (e.ends_with('/'))
            fs::create_directories(base / e);
        else
            put_file(base / e, "{}");
    }
}

// An input left as nullopt is not passed on at all, which is how a case describes an executable or
// working folder that could not be determined.
struct RootCase {
    const char* name;
    std::vector<std::string> layout;
    std::optional<std::string> exe;     // relative to the temporary folder
    std::optional<std::string> cwd;     // relative to the temporary folder
    std::optional<std::string> env_var; // relative to the temporary folder
    std::string want;                   // relative to the temporary folder; "<empty>" for the empty path
};

TEST(AssetRoot, FollowsTheSearchOrder) {
    // Taken together, the cases fix this order: a bundle's Resources folder, the variable, a
    // working folder with data, the executable's folder and then its ancestors from the nearest
    // up, and last the working folder even without data. A new rule needs a case where it competes
    // with its neighbours, as each of these sets one source against another.
    const RootCase cases[] = {
        {"working folder with data wins over the executable's",
         {"here/config.json", "here/assets/", "bin/config.json", "bin/assets/"},
         "bin/game",
         "here",
         std::nullopt,
         "here"},
        {"data beside the executable",
         {"elsewhere/", "bin/config.json", "bin/assets/"},
         "bin/game",
         "elsewhere",
         std::nullopt,
         "bin"},
        {"nearest ancestor of the executable",
         {"elsewhere/", "pkg/config.json", "pkg/assets/", "config.json", "assets/", "pkg/bin/deep/"},
         "pkg/bin/deep/game",
         "elsewhere",
         std::nullopt,
         "pkg"},
        {"no data anywhere: the working folder",
         {"elsewhere/", "bin/"},
         "bin/game",
         "elsewhere",
         std::nullopt,
         "elsewhere"},
        {"the variable is taken without a check",
         {"here/config.json", "here/assets/", "empty/"},
         "bin/game",
         "here",
         "empty",
         "empty"},
        {"a folder named config.json is no game data",
         {"here/config.json/", "here/assets/", "bin/config.json", "bin/assets/"},
         "bin/game",
         "here",
         std::nullopt,
         "bin"},
        {"config.json without an assets folder is no game data",
         {"here/config.json", "bin/config.json", "bin/assets/"},
         "bin/game",
         "here",
         std::nullopt,
         "bin"},
        {"inside a bundle: its Resources folder, before the variable",
         {"App/Contents/MacOS/", "App/Contents/Resources/", "here/config.json", "here/assets/"},
         "App/Contents/MacOS/game",
         "here",
         "here",
         "App/Contents/Resources"},
        {"a MacOS folder without Resources is no bundle",
         {"App/Contents/MacOS/", "here/"},
         "App/Contents/MacOS/game",
         "here",
         std::nullopt,
         "here"},
        {"the bundle folder name is case-sensitive",
         {"App/Contents/macos/", "App/Contents/Resources/", "here/"},
         "App/Contents/macos/game",
         "here",
         std::nullopt,
         "here"},
        {"no executable path: the working folder", {"here/"}, std::nullopt, "here", std::nullopt, "here"},
    };
    for (const RootCase& c : cases) {
        // Each case gets its own folder, so data left by one layout cannot satisfy the search of
        // the next.
        TempFolder tmp;
        build_layout(tmp.path(), c.layout);
        ew::AssetRootInputs in;
        // The executable is only a path here: no layout creates the file, so the search must not
        // require it to exist.
        if (c.exe)
            in.executable = tmp.path() / *c.exe;
        if (c.cwd)
            in.working_dir = tmp.path() / *c.cwd;
        if (c.env_var)
            in.root_variable = (tmp.path() / *c.env_var).string();
        // Path equality compares spelling, not the folder on disk. A root returned with symbolic
        // links resolved would fail wherever the temporary folder is itself reached through a
        // link.
        EXPECT_EQ(ew::asset_root(in), tmp.path() / c.want) << c.name;
    }
}

TEST(AssetRoot, UnreadableWorkingFolderStandsAsTheEmptyPath) {
    ew::AssetRootInputs in; // neither executable nor working folder could be read
    EXPECT_EQ(ew::asset_root(in), fs::path());
}

TEST(AssetRoot, LinkedConfigCountsAsAFile) {
    TempFolder tmp;
    build_layout(tmp.path(), {"real/config.json", "game/assets/"});
    // The link is followed to its target, so a config kept elsewhere still makes this folder
    // valid. The dangling case below has its assets folder too, which leaves the missing target as
    // the only reason for refusal.
    fs::create_symlink(tmp.path() / "real/config.json", tmp.path() / "game/config.json");
    EXPECT_TRUE(ew::has_game_data(tmp.path() / "game"));
    fs::create_directories(tmp.path() / "dangling/assets");
    fs::create_symlink(tmp.path() / "missing.json", tmp.path() / "dangling/config.json");
    EXPECT_FALSE(ew::has_game_data(tmp.path() / "dangling"));
}

TEST(AssetRoot, CandidatesRunFromTheExecutablesFolderToTheRoot) {
    // The executable's own name is dropped first, then one part at a time. The root appears once
    // and ends the list; since the parent of "/" is "/" again, a walk without that stop would
    // never finish.
    const std::vector<fs::path> want = {"/opt/ember/bin", "/opt/ember", "/opt", "/"};
    EXPECT_EQ(ew::collect_asset_root_candidates("/opt/ember/bin/emberwall"), want);
}

TEST(AssetRoot, ConfigPathJoinsTheRootAndReplacesBadBytes) {
    ew::AssetRootInputs in;
    in.root_variable = "/games/ember";
    EXPECT_EQ(ew::config_path(in, "config.json"), "/games/ember/config.json");
    // The byte FF can never occur in UTF-8, so it becomes the replacement character U+FFFD, which
    // is EF BF BD in UTF-8. In these literals the escape ends only because r is no hex digit; a
    // name starting with a to f would be swallowed into it.
    EXPECT_EQ(ew::path_text(fs::path("/games/\xFFroot")), "/games/\xEF\xBF\xBDroot");
}

} // namespace
