// The sound table: fixed rows that other parts of the game write by number.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/sfx_request.hpp"

namespace {

using ew::SfxKind;

// Checks the sound table in two ways: rules that hold for every row, and exact values for chosen
// rows. A kind's enum value is its row number, so the table's order, its length and the enum have
// to change together. Inserting a kind in the middle shifts all later numbers and fails the second
// test.
TEST(SoundTable, HasThirtySevenUniquelyNamedRowsInOrder) {
    const auto& table = ew::sfx_table();
    ASSERT_EQ(table.size(), 37u);
    std::set<std::string> names;
    for (const ew::SfxSpec& row : table) {
        // The set drops duplicates, so a final size of 37 proves that no two rows share a name.
        names.insert(std::string(row.name));
        EXPECT_GE(row.variants, 1u) << row.name;
        EXPECT_GE(row.limit, 1u) << row.name;
        EXPECT_GE(row.jitter, 0.0f) << row.name;
        EXPECT_LT(row.jitter, 1.0f) << row.name;
    }
    EXPECT_EQ(names.size(), 37u);
    // Numbers start at 0, so the last of 37 rows is 36.
    EXPECT_EQ(static_cast<int>(SfxKind::war_horn), 36);
}

TEST(SoundTable, RowsOtherPartsWriteByNumber) {
    struct Case {
        int number;
        SfxKind kind;
        const char* name;
        std::uint32_t variants, limit;
        float volume, jitter;
    };
    const Case cases[] = {
        {0, SfxKind::arrow, "arrow", 3, 3, 0.32f, 0.05f},
        {6, SfxKind::stone_impact, "stone_impact", 3, 2, 0.5f, 0.05f},
        {12, SfxKind::build, "build", 2, 2, 0.7f, 0.03f},
        {13, SfxKind::upgrade, "upgrade", 1, 1, 0.65f, 0.0f},
        {14, SfxKind::sell, "sell", 2, 1, 0.6f, 0.03f},
        {15, SfxKind::ui_click, "ui_click", 1, 3, 0.45f, 0.04f},
        {19, SfxKind::victory, "victory", 1, 1, 0.8f, 0.0f},
        {20, SfxKind::defeat, "defeat", 1, 1, 0.8f, 0.0f},
        {30, SfxKind::beam_ignite, "beam_ignite", 1, 2, 0.4f, 0.05f},
        {34, SfxKind::holy_strike, "holy_strike", 2, 3, 0.6f, 0.04f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.kind), c.number) << c.name;
        // The lookup goes through the kind, so a row in the wrong place shows up as a wrong name
        // or wrong values, even when the enum number is right.
        const ew::SfxSpec& row = ew::sfx_spec(c.kind);
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(row.variants, c.variants) << c.name;
        EXPECT_EQ(row.limit, c.limit) << c.name;
        EXPECT_EQ(row.volume, c.volume) << c.name;
        EXPECT_EQ(row.jitter, c.jitter) << c.name;
    }
}

} // namespace
