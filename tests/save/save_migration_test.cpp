/*
 * Checks how saves from an older campaign are brought to campaign 2, and how the unlock count is
 * reconciled with the stars. Most tests go through parse_save, which migrates as part of parsing;
 * the unlock table calls migrate_campaign directly. Stars move to new level numbers first, and the
 * count ends as the larger of the converted stored count and what the best starred level opens.
 */
#include <gtest/gtest.h>

#include "save/save_codec.hpp"
#include "save/save_migration.hpp"

namespace ew {
namespace {

using Stars = std::map<std::string, std::uint8_t>;

// A failed parse is reported without stopping the test, and a default save is returned so that the
// caller's checks can still run.
SaveData migrated_from(std::string_view text) {
    auto r = parse_save(text);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().to_string());
    return r.ok() ? std::move(r).value() : SaveData{};
}

TEST(Migration, EmptyObjectIsAnOldCampaignWithNothingInIt) {
    SaveData save = migrated_from("{}");
    EXPECT_EQ(save.campaign, 2u);
    EXPECT_EQ(save.unlocked_levels, 1u);
}

TEST(Migration, CurrentCampaignOpensPastTheBestLevel) {
    SaveData save = migrated_from(R"({"campaign": 2, "unlocked_levels": 3, "stars": {"5:easy": 2}})");
    EXPECT_EQ(save.stars, (Stars{{"5:easy", 2}}));
    // Stars on level 5 open level 6 as well, and levels 0 to 6 make a count of 7, above the stored
    // 3.
    EXPECT_EQ(save.unlocked_levels, 7u);
}

TEST(Migration, CurrentCampaignKeepsTheLargerUnlockCount) {
    struct Case {
        const char* text;
        std::uint64_t unlocked;
    };
    const Case cases[] = {
        {R"({"campaign": 2, "unlocked_levels": 9, "stars": {"2:easy": 1}})", 9}, // stored count is larger
        {R"({"campaign": 2, "unlocked_levels": 4, "stars": {"2:easy": 1}})", 4}, // the two agree
        {R"({"campaign": 2, "unlocked_levels": 3, "stars": {"2:easy": 1}})", 4}, // the stars open more
    };
    for (const Case& c : cases)
        EXPECT_EQ(migrated_from(c.text).unlocked_levels, c.unlocked) << c.text;
}

TEST(Migration, OldCampaignMovesStarsToTheirNewLevels) {
    SaveData save = migrated_from(R"({"campaign": 1, "unlocked_levels": 3, "stars": {
        "0:easy": 3, "2:hard": 2, "5:normal": 1, "6:easy": 3, "x:easy": 2, "easy": 1}})");
    // Old levels 0, 2 and 5 become 0, 3 and 10. Level 6 is past the old campaign, "x" is no number
    // and "easy" has no colon, so those three are dropped.
    EXPECT_EQ(save.stars, (Stars{{"0:easy", 3}, {"3:hard", 2}, {"10:normal", 1}}));
    EXPECT_EQ(save.unlocked_levels, 12u); // 3 old open gave 4, then the level-10 stars open 12
    EXPECT_EQ(save.campaign, 2u);
}

TEST(Migration, OldLevelNumbersFollowTheNumberRules) {
    SaveData save =
        migrated_from(R"({"stars": {"+2:hard": 1, "-1:easy": 2, "+:easy": 3, ":easy": 3, "02:x:y": 1}})");
    // A leading plus or zero is accepted, a minus or missing digits are not. Only the first colon
    // splits the key, so "x:y" survives whole.
    EXPECT_EQ(save.stars, (Stars{{"3:hard", 1}, {"3:x:y", 1}}));
}

TEST(Migration, OldUnlockTable) {
    // The last open old level is moved and counted again: 3 open ends at old level 2, now level 3,
    // giving 4. Zero counts as 1, and anything above 6 as 6.
    const std::pair<std::uint64_t, std::uint64_t> table[] = {{0, 1}, {1, 1}, {2, 2},  {3, 4},
                                                             {4, 6}, {5, 8}, {6, 11}, {1000, 11}};
    for (const auto& [old_open, new_open] : table) {
        SaveData save;
        save.campaign = 0;
        save.unlocked_levels = old_open;
        migrate_campaign(save);
        EXPECT_EQ(save.unlocked_levels, new_open) << old_open;
    }
}

TEST(Migration, HugeLevelKeysSaturateTheUnlockCount) {
    SaveData save = migrated_from(R"({"campaign": 2, "stars": {"18446744073709551615:easy": 1}})");
    // Adding 2 to this level number would wrap to 1 in 64 bits, so the count must stop at the
    // maximum.
    EXPECT_EQ(save.unlocked_levels, UINT64_MAX);
    // A number past 64 bits is no level number at all.
    save = migrated_from(R"({"campaign": 2, "stars": {"18446744073709551616:easy": 1}})");
    EXPECT_EQ(save.unlocked_levels, 1u);
}

TEST(Migration, OldFormSaveParsesAndIsWrittenCurrent) {
    SaveData save = migrated_from(R"({"unlocked_levels": 2, "stars": {"1:normal": 3}})");
    EXPECT_EQ(save.campaign, 2u);
    EXPECT_EQ(save.stars, (Stars{{"1:normal", 3}}));
    EXPECT_EQ(save.unlocked_levels, 3u);
    EXPECT_EQ(migrated_from(encode_save(save)), save);
}

} // namespace
} // namespace ew
