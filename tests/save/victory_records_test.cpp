/*
 * Checks what a won battle earns and what of it is stored: stars by lives kept, achievements,
 * unlocked levels, challenge entries and the stars left to spend in the codex. The pure rules are
 * tested on their own first, then record_won_battle applies them to a SaveData. Levels are
 * numbered from 0 while unlock counts start at 1, so beating level n opens n + 2 levels, up to the
 * level count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/save_data.hpp"
#include "save/victory_records.hpp"

namespace ew {
namespace {

using sim::ChallengeKind;

// Full lives give 3 stars, at least half give 2, anything less gives 1. Half is exact for odd
// maximums: 11 of 21 gives 2 because 22 reaches 21, while 10 gives 1. The last row would overflow
// 32 bits if the lives were doubled there.
TEST(StarsForLives, ByLivesKept) {
    struct Case {
        std::int32_t left, max;
        std::uint8_t stars;
    };
    for (const Case& c : std::vector<Case>{{20, 20, 3},
                                           {10, 20, 2},
                                           {9, 20, 1},
                                           {1, 1, 3},
                                           {25, 20, 3},
                                           {0, 20, 1},
                                           {11, 21, 2},
                                           {10, 21, 1},
                                           {2147483647, -5, 3}})
        EXPECT_EQ(stars_for_lives(c.left, c.max), c.stars) << c.left << " of " << c.max;
}

// The vectors are compared whole, so order matters as well as content. The final level's
// achievement depends on the campaign length: "demon_king" for 12 levels, "withered_crown" for 10.
// Difficulty 2 adds "hard_won" only when no challenge is played, whereas "flawless" is listed with
// or without one. A count of 0 must not make level 0 look like a final level.
TEST(VictoryAchievements, ListsInOrder) {
    struct Case {
        std::uint64_t level, count;
        sim::Difficulty difficulty;
        ChallengeKind challenge;
        bool flawless;
        std::vector<std::string_view> expected;
    };
    const std::vector<Case> cases = {
        {0, 12, 1, ChallengeKind::None, false, {"first_victory"}},
        {3, 12, 2, ChallengeKind::None, true, {"first_victory", "act_one", "flawless", "hard_won"}},
        {7, 12, 0, ChallengeKind::None, false, {"first_victory", "act_two"}},
        {11, 12, 1, ChallengeKind::None, false, {"first_victory", "demon_king"}},
        {9, 10, 2, ChallengeKind::IronWill, false, {"first_victory", "withered_crown", "iron_will"}},
        {9,
         10,
         2,
         ChallengeKind::IronWill,
         true,
         {"first_victory", "withered_crown", "flawless", "iron_will"}},
        {3, 4, 1, ChallengeKind::None, false, {"first_victory", "act_one"}},
        {5, 12, 2, ChallengeKind::Heroic, false, {"first_victory", "heroic"}},
        {5, 12, 0, ChallengeKind::OldGuard, false, {"first_victory", "old_guard"}},
        {0, 0, 1, ChallengeKind::None, false, {"first_victory"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(victory_achievements(c.level, c.count, c.difficulty, c.challenge, c.flawless), c.expected)
            << "level " << c.level << " of " << c.count;
}

TEST(VictoryAchievements, ElevenKnownIdsEndWithAllStars) {
    EXPECT_EQ(achievement_ids.size(), 11u);
    EXPECT_EQ(achievement_ids.front(), "first_victory");
    EXPECT_EQ(achievement_ids.back(), "all_stars");
}

// The level count is fixed at 12, so level 11 is the last one. The flags that exclude a battle
// from the records keep their defaults.
WonBattle won(std::uint64_t level, sim::Difficulty difficulty, ChallengeKind challenge, std::int32_t lives,
              std::int32_t max_lives = 20) {
    WonBattle b;
    b.level = level;
    b.level_count = 12;
    b.difficulty = difficulty;
    b.challenge = challenge;
    b.lives = lives;
    b.max_lives = max_lives;
    return b;
}

TEST(RecordWonBattle, StarsNeverGoDownAndNextLevelOpens) {
    SaveData save;
    EXPECT_TRUE(record_won_battle(save, won(0, 1, ChallengeKind::None, 20)).recorded);
    VictoryOutcome second = record_won_battle(save, won(0, 1, ChallengeKind::None, 10));
    // The second battle kept 10 of 20 lives, worth 2 stars, which stand beside the best of 3 from
    // the first.
    EXPECT_EQ(second.last, (LastVictory{3, 2}));
    EXPECT_EQ(save.level_stars(0, 1), 3);
    EXPECT_EQ(save.unlocked_levels, 2u);
    EXPECT_TRUE(save.level_beaten(0));
    EXPECT_FALSE(save.level_beaten(1));
}

TEST(RecordWonBattle, LastLevelOpensNoFurther) {
    SaveData save;
    record_won_battle(save, won(11, 1, ChallengeKind::None, 5));
    // Level 11 would open 13 levels, but the campaign has 12.
    EXPECT_EQ(save.unlocked_levels, 12u);
    EXPECT_EQ(save.achievements, (std::set<std::string>{"first_victory", "demon_king"}));
}

TEST(RecordWonBattle, ChallengeRecordsEntryNotStars) {
    SaveData save;
    VictoryOutcome out = record_won_battle(save, won(5, 2, ChallengeKind::Heroic, 9));
    EXPECT_TRUE(out.recorded);
    // 9 of 20 lives is worth 1 star, which is reported here but not stored for a challenge.
    EXPECT_EQ(out.last, (LastVictory{1, 1}));
    EXPECT_EQ(save.challenges, (std::set<std::string>{"5:heroic"}));
    EXPECT_TRUE(save.challenge_won(5, ChallengeKind::Heroic));
    EXPECT_FALSE(save.challenge_won(5, ChallengeKind::IronWill));
    EXPECT_TRUE(save.stars.empty());
    EXPECT_EQ(save.unlocked_levels, 1u);
    EXPECT_EQ(save.achievements, (std::set<std::string>{"first_victory", "heroic"}));
}

TEST(RecordWonBattle, ExcludedVictoriesOnlySetLastVictory) {
    // Each pass sets exactly one flag, showing that each is enough by itself to keep the battle
    // out of the save.
    for (int which = 0; which < 3; ++which) {
        WonBattle b = won(2, 1, ChallengeKind::None, 20);
        b.god_mode = which == 0;
        b.autopilot = which == 1;
        b.gauntlet_battle = which == 2;
        SaveData save;
        VictoryOutcome out = record_won_battle(save, b);
        EXPECT_FALSE(out.recorded) << which;
        EXPECT_EQ(out.last, (LastVictory{3, 3})) << which;
        EXPECT_EQ(save, SaveData{}) << which;
    }
}

TEST(RecordVictory, UnlockSaturatesAtTheTopOfTheRange) {
    SaveData save;
    const std::uint64_t top = ~std::uint64_t{0};
    // The level plus 2 would wrap to 0. The level count is also at the top, so its limit cannot
    // account for the expected result.
    save.record_victory(top - 1, 0, 1, top);
    EXPECT_EQ(save.unlocked_levels, top);
}

TEST(AllStars, AwardedOnceEveryLevelHasThreeSomewhere) {
    SaveData save;
    // With no levels, "every level has three" would hold trivially, so a count of 0 must be
    // refused.
    EXPECT_FALSE(award_all_stars(save, 0));
    // Level 1 qualifies through hard despite its single star on easy; level 2 has no better than
    // 2. So a count of 3 fails and a count of 2 passes.
    save.stars = {{"0:easy", 3}, {"1:hard", 3}, {"1:easy", 1}, {"2:normal", 2}};
    EXPECT_FALSE(award_all_stars(save, 3));
    EXPECT_TRUE(award_all_stars(save, 2));
    EXPECT_EQ(save.achievements.count("all_stars"), 1u);
    // False also means already held, so a caller sees the award only once.
    EXPECT_FALSE(award_all_stars(save, 2));
}

TEST(CodexStarsAvailable, EarnedLessSpentNeverBelowZero) {
    sim::GameConfig config;
    config.levels.resize(3);
    sim::CodexBranch branch;
    branch.ranks.resize(3);
    branch.ranks[0].cost = 4;
    branch.ranks[1].cost = 6;
    branch.ranks[2].cost = 100;
    config.codex.push_back(branch);

    SaveData save;
    save.stars = {{"0:easy", 3}, {"0:hard", 1}, {"1:normal", 2}, {"7:normal", 3}};
    save.challenges = {"0:heroic"};
    // Only the best result per level counts, so level 0 gives 3 and not 4; the won challenge adds
    // 1.
    EXPECT_EQ(save.codex_stars_available(config), 6u); // 3 + 2 + 1, level 7 is past the end
    // Each entry is the number of ranks bought in the branch at that index, so 1 costs 4 and
    // leaves 2 of the 6 stars.
    save.codex = {1};
    EXPECT_EQ(save.codex_stars_available(config), 2u);
    save.codex = {2}; // 10 spent
    // 6 less 10 would wrap to a huge unsigned number, so the result stops at 0.
    EXPECT_EQ(save.codex_stars_available(config), 0u);
}

} // namespace
} // namespace ew
