// The generators give the same bytes every run: each is run twice into fresh folders on a
// small share of its work (a few sound kinds, two models, the icons) and the files are compared.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::vector<char> bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the command into a fresh folder and returns every file it wrote, by relative path.
std::vector<std::pair<std::string, std::vector<char>>>
run_into(const std::string& program, const fs::path& out, const std::string& args) {
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string cmd = "\"" + program + "\" \"" + out.string() + "\" " + args + " > /dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<std::pair<std::string, std::vector<char>>> files;
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file())
            files.emplace_back(fs::relative(e.path(), out).string(), bytes_of(e.path()));
    std::sort(files.begin(), files.end());
    return files;
}

TEST(GeneratorDeterminism, TwoRunsWriteTheSameBytes) {
    const fs::path base = fs::path(EW_TEST_OUTPUT_DIR) / "generator_determinism";
    struct Case {
        const char* name;
        std::string program;
        std::string args;
        std::size_t files;
    };
    const Case cases[] = {
        {"sfxgen", EW_SFXGEN, "--only arrow,stone_impact,ui_click,beam_ignite", 8},
        {"modelgen", EW_MODELGEN, "--only raider,spider", 2},
        {"icongen", EW_ICONGEN, std::string("\"") + EW_SOURCE_DIR + "/config.json\"", 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto first = run_into(c.program, base / c.name / "a", c.args);
        const auto second = run_into(c.program, base / c.name / "b", c.args);
        EXPECT_EQ(first.size(), c.files);
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(first[i].first, second[i].first);
            EXPECT_TRUE(first[i].second == second[i].second) << first[i].first << " differs between runs";
        }
    }
}

} // namespace
