/*
 * Checks how owned codex ranks and a chosen challenge turn one GameConfig into another before a
 * battle. The bonuses of the owned ranks are first summed for each branch; branches that name
 * towers then change just those towers, while branches that name none act on the whole
 * configuration. The challenge is laid over that result. The owned counts are matched to the
 * branches by position, and the input configuration is left as it was.
 */
#include <gtest/gtest.h>

#include <limits>

#include "fixtures.hpp"

namespace ew::sim {
namespace {

using namespace testing;

CodexRank rank(CodexBonus bonus) {
    return CodexRank{"rank", "", 1, bonus};
}

// An empty tower list makes the branch global. The shared id does no harm here, because owned
// counts go by position in the codex.
CodexBranch branch(std::vector<std::string> towers, std::vector<CodexBonus> ranks) {
    CodexBranch b;
    b.id = "branch";
    b.towers = std::move(towers);
    for (const CodexBonus& r : ranks)
        b.ranks.push_back(rank(r));
    return b;
}

// The other fields keep their defaults, which add nothing, so a test sees the damage bonus alone.
CodexBonus damage(float d) {
    CodexBonus b;
    b.damage = d;
    return b;
}

GameConfig tuning_config() {
    GameConfig c = basic_config();
    // The names "catapults" and "Frost_obelisk" are near misses of two others, there to prove that
    // names are matched whole and with their letter case.
    c.towers = {make_tower("arbalest", 100, 3.0f, 1.0f, 10.0f),
                make_tower("catapult", 100, 4.0f, 0.5f, 40.0f), make_tower("catapults", 100),
                make_tower("Frost_obelisk", 100), make_tower("frost_obelisk", 100)};
    c.towers[1].splash_radius = 2.0f;
    c.abilities = {
        AbilityConfig{
            "meteor", "", "", 40.0f, AbilityEffect{AbilityEffect::Meteor{100.0f, 2.5f, 0.8f}}, 0, {}},
        AbilityConfig{"rush", "", "", 60.0f, AbilityEffect{AbilityEffect::GoldRush{1.5f, 10.0f}}, 3, {}},
        AbilityConfig{"strike", "", "", 30.0f, AbilityEffect{AbilityEffect::HolyStrike{3, 80.0f}}, 0, {}},
        AbilityConfig{"wall", "", "", 30.0f, AbilityEffect{AbilityEffect::Barricade{200.0f, 8.0f}}, 0, {}}};
    // Level 0 keeps the default challenge tuning and level 1 gets its own, so each challenge can
    // be checked with and without a level's override.
    c.levels.push_back(c.levels[0]);
    c.levels[1].challenges = ChallengeTuning{1.5f, 25, 40, false, false, false};
    c.levels[1].enemy_hp_mult = 1.2f;
    return c;
}

TEST(CodexTuning, NothingOwnedAndNoChallengeChangesNothing) {
    GameConfig c = tuning_config();
    c.codex = {branch({}, {damage(0.5f)}), branch({"catapult"}, {damage(0.5f)})};
    // An empty owned list and explicit zeros mean the same thing, and the whole configuration must
    // come back equal.
    EXPECT_EQ(c.with_codex_and_challenge({}, ChallengeKind::None), c);
    EXPECT_EQ(c.with_codex_and_challenge({0, 0}, ChallengeKind::None), c);
}

TEST(CodexTuning, TowerLimitedBranchesTouchOnlyTheirTowers) {
    GameConfig c = tuning_config();
    CodexBonus lives;
    lives.lives = 3;
    lives.damage = 0.15f;
    c.codex = {branch({"catapult", "nonesuch"}, {damage(0.1f), lives, damage(9.0f)})};
    GameConfig tuned = c.with_codex_and_challenge({2}, ChallengeKind::None);
    // Two owned ranks give 0.1 + 0.15 = 0.25; the third, worth 9.0, is not owned. The unknown
    // tower name is passed over.
    EXPECT_FLOAT_EQ(tuned.towers[1].damage, 40.0f * 1.25f);
    for (std::size_t i : {0u, 2u, 3u, 4u})
        EXPECT_EQ(tuned.towers[i], c.towers[i]) << i;
    EXPECT_EQ(tuned.difficulties, c.difficulties); // a limited branch's lives do nothing
    EXPECT_EQ(tuned.abilities, c.abilities);
}

TEST(CodexTuning, BranchAndGlobalFactorsBothApply) {
    GameConfig c = tuning_config();
    CodexBonus all;
    all.damage = 0.1f;
    all.range = 0.2f;
    all.fire_rate = 0.5f;
    all.splash = 1.0f;
    all.starting_gold = 25;
    all.lives = 2;
    c.codex = {branch({"catapult"}, {damage(0.5f)}), branch({}, {all, all})};
    // The second branch has two ranks, so owning 5 counts as 2, and the 7 has no branch to belong
    // to and is ignored.
    GameConfig tuned = c.with_codex_and_challenge({1, 5, 7}, ChallengeKind::None);
    const TowerConfig& cat = tuned.towers[1];
    // Ranks add up within a branch, but the branch and global factors multiply: 40 x 1.5 x 1.2 =
    // 72, where one common sum would give 68. The comparison is exact, so the order of the float
    // operations matters too.
    EXPECT_EQ(cat.damage, 40.0f * 1.5f * (1.0f + (0.1f + 0.1f)));
    EXPECT_EQ(cat.range, 4.0f * (1.0f + (0.2f + 0.2f)));
    EXPECT_EQ(cat.fire_rate, 0.5f * 2.0f);
    EXPECT_EQ(cat.splash_radius, 2.0f * 3.0f);
    EXPECT_EQ(tuned.towers[0].splash_radius, 0.0f); // no splash stays no splash
    EXPECT_EQ(tuned.difficulties.easy.starting_gold, c.difficulties.easy.starting_gold + 50);
    EXPECT_EQ(tuned.difficulties.hard.lives, c.difficulties.hard.lives + 4);
}

TEST(CodexTuning, CooldownFloorAndAbilityPower) {
    GameConfig c = tuning_config();
    CodexBonus a, b;
    a.ability_cooldown = 0.5f;
    a.ability_power = 0.2f;
    b.ability_cooldown = 0.4f;
    c.codex = {branch({}, {a}), branch({}, {b}), branch({"arbalest"}, {b})};
    GameConfig tuned = c.with_codex_and_challenge({1, 1, 1}, ChallengeKind::None);
    // The global branches take off 0.5 + 0.4 = 0.9, but at least 0.3 of a cooldown remains: 40
    // becomes 12, not 4.
    EXPECT_EQ(tuned.abilities[0].cooldown, 40.0f * 0.3f); // 0.1 would be below the floor
    const auto& meteor = std::get<AbilityEffect::Meteor>(tuned.abilities[0].effect.value);
    // Power scales one field of each effect: damage for meteor and strike, duration for the gold
    // rush, health for the barricade. The radius, delay and multiplier stay as they were.
    EXPECT_EQ(meteor.damage, 100.0f * 1.2f);
    EXPECT_EQ(meteor.radius, 2.5f);
    EXPECT_EQ(meteor.delay, 0.8f);
    const auto& rush = std::get<AbilityEffect::GoldRush>(tuned.abilities[1].effect.value);
    EXPECT_EQ(rush.duration, 10.0f * 1.2f);
    EXPECT_EQ(rush.mult, 1.5f);
    EXPECT_EQ(std::get<AbilityEffect::HolyStrike>(tuned.abilities[2].effect.value).damage, 80.0f * 1.2f);
    EXPECT_EQ(std::get<AbilityEffect::Barricade>(tuned.abilities[3].effect.value).health, 200.0f * 1.2f);
}

TEST(CodexTuning, SumsPerBranch) {
    std::vector<CodexBranch> codex = {branch({}, {damage(0.1f), damage(0.2f)}), branch({"x"}, {}),
                                      branch({}, {damage(1.0f)})};
    CodexBonus gold;
    gold.starting_gold = std::numeric_limits<std::int32_t>::max();
    codex.push_back(branch({}, {gold, gold}));
    auto sums = sum_codex_bonuses(codex, {9, 3});
    // There is one sum for each codex branch, however short the owned list is. Owning 9 of two
    // ranks again counts as both.
    ASSERT_EQ(sums.size(), 4u);
    EXPECT_EQ(sums[0].damage, 0.1f + 0.2f);
    EXPECT_EQ(sums[1], CodexBonus{});
    EXPECT_EQ(sums[2], CodexBonus{});                                       // past the owned list
    // Twice 2147483647 is 4294967294, which is -2 in 32 signed bits.
    EXPECT_EQ(sum_codex_bonuses(codex, {0, 0, 0, 2})[3].starting_gold, -2); // wraps
}

TEST(Challenges, IronWill) {
    GameConfig c = tuning_config();
    CodexBonus lives;
    lives.lives = 3;
    c.codex = {branch({}, {lives})};
    GameConfig tuned = c.with_codex_and_challenge({1}, ChallengeKind::IronWill);
    // The challenge comes after the codex, so the three extra lives do not survive it.
    EXPECT_EQ(tuned.difficulties.easy.lives, 1);
    EXPECT_EQ(tuned.difficulties.normal.lives, 1);
    EXPECT_EQ(tuned.difficulties.hard.lives, 1);
    EXPECT_EQ(tuned.levels[0].bonus_gold, 0);
    EXPECT_EQ(tuned.levels[1].bonus_gold, 25);
}

TEST(Challenges, Heroic) {
    GameConfig c = tuning_config();
    GameConfig tuned = c.with_codex_and_challenge({}, ChallengeKind::Heroic);
    EXPECT_EQ(tuned.difficulties.normal.enemy_speed_mult, 1.1f);
    // A level without its own tuning gets the default factor of 1.4; level 1 multiplies its own
    // 1.2 by its tuned 1.5, giving 1.8.
    EXPECT_EQ(tuned.levels[0].enemy_hp_mult, 1.4f);
    EXPECT_FLOAT_EQ(*tuned.levels[1].enemy_hp_mult, 1.8f);
}

TEST(Challenges, OldGuard) {
    GameConfig c = tuning_config();
    c.towers[0].unlock_level = 2;
    GameConfig tuned = c.with_codex_and_challenge({}, ChallengeKind::OldGuard);
    // The largest unlock level stands for a lock that no level reached can open.
    const auto locked = std::numeric_limits<std::uint64_t>::max();
    // A kept tower keeps its own unlock level, so the challenge does not open it early.
    EXPECT_EQ(tuned.towers[0].unlock_level, 2u);
    EXPECT_EQ(tuned.towers[1].unlock_level, 0u);
    EXPECT_EQ(tuned.towers[2].unlock_level, locked); // "catapults" only begins like a kept tower
    EXPECT_EQ(tuned.towers[3].unlock_level, locked); // letter case differs
    EXPECT_EQ(tuned.towers[4].unlock_level, 0u);
    for (const auto& a : tuned.abilities)
        EXPECT_EQ(a.unlock_level, locked);
    // Asking for the meteor by name does not bring it back, since its unlock level is now out of
    // reach.
    EXPECT_TRUE(tuned.battle_abilities(5, {"meteor"}, 3).empty());
    EXPECT_EQ(tuned.levels[1].bonus_gold, 40);
    EXPECT_EQ(c.towers[2].unlock_level, 0u); // the input is untouched
}

} // namespace
} // namespace ew::sim
