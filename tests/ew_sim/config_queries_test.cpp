/*
 * Checks the questions that battle code can ask of a config once it is in memory: group sizes,
 * health ramps, available abilities, codex cost, challenges and lookups by id. Each test fills in
 * only the fields its query reads and calls it directly, with no JSON involved. Most of the cases
 * sit at the limits, such as empty lists, indexes past the end, negative factors and values that
 * overflow.
 */
#include <gtest/gtest.h>

#include <limits>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using testing::group;

// The two halves tell the rounding rule apart: rounding to even would turn 2.5 into 2, while 3 is
// expected. The huge factor must stop at the largest count.
TEST(ConfigQueries, GroupCountAppliesTheMix) {
    struct Case {
        std::uint64_t count;
        std::optional<float> factor;
        std::uint64_t sends;
    };
    const Case cases[] = {
        {5, 0.5f, 3}, // 2.5 rounds up
        {3, 0.5f, 2}, // 1.5 rounds up
        {4, 0.1f, 1}, // 0.4 gives 0, raised to 1
        {0, 2.0f, 1}, // any mix entry sends at least one
        {0, {}, 0},   // no entry: unchanged
        {7, {}, 7},
        {5, -1.0f, 1}, // a negative factor saturates at 0, raised to 1
        {10, 1e30f, std::numeric_limits<std::uint64_t>::max()},
    };
    for (const auto& c : cases) {
        LevelConfig level;
        if (c.factor)
            level.mix["grunt"] = *c.factor;
        // An entry for another enemy must not affect grunt, and it keeps the mix from being empty
        // in the cases without a factor.
        level.mix["other"] = 9.0f;
        EXPECT_EQ(level.group_count(group("grunt", c.count, 1.0f)), c.sends) << c.count;
    }
}

TEST(ConfigQueries, WaveHealthRamp) {
    auto level_with = [](std::optional<float> ramp, std::size_t waves) {
        LevelConfig l;
        l.hp_ramp = ramp;
        l.waves.resize(waves);
        return l;
    };
    LevelConfig five = level_with(0.3f, 5);
    const float want[] = {0.7f, 0.85f, 1.0f, 1.15f, 1.3f};
    for (std::uint64_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(five.wave_hp_mult(i), want[i]) << i;
    EXPECT_FLOAT_EQ(five.wave_hp_mult(40), 1.3f); // past the last wave
    EXPECT_FLOAT_EQ(level_with(0.3f, 1).wave_hp_mult(0), 0.7f);
    EXPECT_FLOAT_EQ(level_with(0.3f, 0).wave_hp_mult(0), 0.7f);
    EXPECT_FLOAT_EQ(level_with(1.5f, 5).wave_hp_mult(0), 1.0f - 0.9f);
    EXPECT_EQ(level_with(-0.5f, 5).wave_hp_mult(0), 1.0f);
    EXPECT_EQ(level_with({}, 5).wave_hp_mult(3), 1.0f);
}

TEST(ConfigQueries, BattleAbilities) {
    GameConfig c;
    auto ability = [](std::string id, std::uint64_t unlock) {
        AbilityConfig a;
        a.id = std::move(id);
        a.unlock_level = unlock;
        return a;
    };
    c.abilities = {ability("A", 1), ability("B", 1), ability("C", 5), ability("D", 1),
                   ability("E", std::numeric_limits<std::uint64_t>::max())};
    using V = std::vector<std::uint64_t>;
    // Picks are served first, free slots go to other unlocked abilities in config order, and the
    // result is in config order too. With two slots, D takes one and A the other, giving 0 and 3.
    // C is still locked at 3, so picking it changes nothing. When picks outnumber slots, config
    // order decides, so B beats D.
    EXPECT_EQ(c.battle_abilities(3, {"D"}, 3), (V{0, 1, 3}));
    EXPECT_EQ(c.battle_abilities(3, {"D"}, 2), (V{0, 3}));
    EXPECT_EQ(c.battle_abilities(3, {"C"}, 3), (V{0, 1, 3}));
    EXPECT_EQ(c.battle_abilities(3, {"D", "D", "B"}, 1), (V{1}));
    EXPECT_EQ(c.battle_abilities(3, {"D"}, 0), V{});
    EXPECT_EQ(c.battle_abilities(0, {"A"}, 3), V{});
    EXPECT_EQ(c.battle_abilities(std::numeric_limits<std::uint64_t>::max() - 1, {}, 9), (V{0, 1, 2, 3}));
}

TEST(ConfigQueries, CodexSpent) {
    GameConfig c;
    auto branch = [](std::vector<std::uint32_t> costs) {
        CodexBranch b;
        for (auto cost : costs)
            b.ranks.push_back(CodexRank{"r", "d", cost, {}});
        return b;
    };
    c.codex = {branch({1, 2, 3}), branch({10, 20, 30, 40})};
    // The first branch adds 1 + 2, and 9 exceeds the second's four ranks, so all of them count,
    // for 100.
    EXPECT_EQ(c.codex_spent({2, 9}), 3u + 100u);
    EXPECT_EQ(c.codex_spent({}), 0u);
    // Entries beyond the two branches are ignored, which leaves the 10 from the second.
    EXPECT_EQ(c.codex_spent({0, 1, 5, 5}), 10u);
    c.codex = {branch({0xFFFFFFFFu, 2})};
    EXPECT_EQ(c.codex_spent({2}), 1u); // wraps
}

// A level index past the end, like a level without tuning, falls back to the defaults. The gold
// sentence appears only for a positive amount, so -5 adds nothing.
TEST(ConfigQueries, LevelChallengesAndTheirTexts) {
    GameConfig c;
    c.levels.resize(2);
    c.levels[0].challenges = ChallengeTuning{};
    c.levels[0].challenges->no_heroic = true;
    c.levels[0].challenges->iron_will_gold = 25;
    c.levels[0].challenges->heroic_hp = 1.25f;
    using K = std::vector<ChallengeKind>;
    EXPECT_EQ(c.level_challenges(0), (K{ChallengeKind::IronWill, ChallengeKind::OldGuard}));
    EXPECT_EQ(c.level_challenges(9),
              (K{ChallengeKind::IronWill, ChallengeKind::Heroic, ChallengeKind::OldGuard}));

    EXPECT_EQ(challenge_description(ChallengeKind::IronWill, c, 0),
              "A single life: one enemy through the gate and the keep falls. +25 starting gold.");
    EXPECT_EQ(challenge_description(ChallengeKind::IronWill, c, 1),
              "A single life: one enemy through the gate and the keep falls.");
    EXPECT_EQ(challenge_description(ChallengeKind::Heroic, c, 0),
              "Enemies have 25% more health and march 10% faster.");
    EXPECT_EQ(challenge_description(ChallengeKind::Heroic, c, 1),
              "Enemies have 40% more health and march 10% faster.");
    c.levels[1].challenges = ChallengeTuning{};
    c.levels[1].challenges->heroic_hp = 2.0f;
    c.levels[1].challenges->old_guard_gold = -5;
    EXPECT_EQ(challenge_description(ChallengeKind::Heroic, c, 1),
              "Enemies have 100% more health and march 10% faster.");
    EXPECT_EQ(challenge_description(ChallengeKind::OldGuard, c, 1),
              "Only the Arbalest, Catapult and Frost Obelisk. No abilities.");
}

// Ids must match in full and in case. A miss is a null pointer from the record lookups and an
// empty optional from the index lookups.
TEST(ConfigQueries, LookupsAreExactAndTakeTheFirstMatch) {
    GameConfig c;
    c.towers = {testing::make_tower("catapult", 10), testing::make_tower("arbalest"),
                testing::make_tower("catapult", 20)};
    c.enemies = {testing::make_enemy("grunt")};
    ASSERT_NE(c.tower("catapult"), nullptr);
    EXPECT_EQ(c.tower("catapult")->cost, 10);
    EXPECT_EQ(c.tower("Catapult"), nullptr);
    EXPECT_EQ(c.tower_index("arbalest"), 1u);
    EXPECT_EQ(c.enemy_index("grunt"), 0u);
    EXPECT_EQ(c.enemy_index("grunts"), std::nullopt);
    EXPECT_EQ(c.enemy("gru"), nullptr);
}

} // namespace
} // namespace ew::sim
