// The build-script reader: a script with a mistake must fail loudly, never play a different build.

#include <gtest/gtest.h>

#include "build_script.hpp"

namespace ew::sim::balance {
namespace {

TEST(BuildScript, ReadsEveryActionAndSkipsCommentsAndBlankLines) {
    const auto parsed = parse_build_script("# a level\n\nbuild arbalest 4 5\nupgrade 1\n"
                                           "  branch 1 marksman\ntarget 1 strongest\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const auto& a = parsed.value();
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].kind, ActionKind::Build);
    EXPECT_EQ(a[0].id, "arbalest");
    EXPECT_EQ(a[0].cell, (Cell{4, 5}));
    EXPECT_EQ(a[0].line, 3u);
    EXPECT_EQ(a[1].kind, ActionKind::Upgrade);
    EXPECT_EQ(a[1].tower, 1u);
    EXPECT_EQ(a[2].kind, ActionKind::Branch);
    EXPECT_EQ(a[2].id, "marksman");
    EXPECT_EQ(a[3].kind, ActionKind::Target);
    EXPECT_EQ(a[3].mode, TargetMode::Strongest);
}

TEST(BuildScript, RefusesMalformedLinesNamingTheLine) {
    const char* bad[] = {
        "build arbalest 4",     // a cell needs two numbers
        "build arbalest 4 5 6", // and no more
        "build arbalest -1 5",  // cells are not negative
        "upgrade",              // which tower
        "upgrade 0",            // towers count from 1
        "branch 1",             // which branch
        "target 1 weakest",     // no such mode
        "sell 1",               // no such action
    };
    for (const char* line : bad) {
        const auto parsed = parse_build_script(std::string("build arbalest 1 1\n") + line + "\n");
        ASSERT_FALSE(parsed.ok()) << line;
        EXPECT_NE(parsed.error().find("line 2"), std::string::npos) << parsed.error();
    }
}

} // namespace
} // namespace ew::sim::balance
