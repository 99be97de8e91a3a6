// Balance of the shipped campaign, played headless: every level is won at normal difficulty by
// the simple build script beside these tests, won under the Old Guard challenge by a script that
// builds only the three towers that challenge allows, and lost when nothing is built. A change of
// the numbers in config.json that breaks one of these needs a look at the level, not just the test.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>

#include "battle_harness.hpp"
#include "build_script.hpp"
#include "shipped_data.hpp"

namespace ew::sim::balance {
namespace {

constexpr Difficulty normal = 1;
constexpr std::uint64_t campaign_levels = 16;

std::string describe(const BattleReport& report) {
    std::ostringstream out;
    out << "outcome " << static_cast<int>(report.outcome) << ", lives " << report.lives << "/"
        << report.max_lives << ", " << report.waves_started << " waves started, " << report.seconds << " s, "
        << report.actions_done << " actions done; lives lost by wave:";
    for (const std::int32_t lost : report.lives_lost_by_wave)
        out << ' ' << lost;
    for (const std::string& error : report.script_errors)
        out << "\n  " << error;
    return out.str();
}

class LevelBalance : public ::testing::TestWithParam<std::uint64_t> {
protected:
    void SetUp() override {
        std::string error;
        config = shipped_config(&error);
        ASSERT_NE(config, nullptr) << "config.json does not load: " << error;
        ASSERT_EQ(config->levels.size(), campaign_levels);
    }

    std::vector<ScriptAction> script(bool old_guard) const {
        const std::string name = build_script_name(GetParam(), old_guard);
        const std::string text = build_script_text(name);
        EXPECT_FALSE(text.empty()) << "no build script " << name;
        auto parsed = parse_build_script(text);
        EXPECT_TRUE(parsed.ok()) << name << ": " << (parsed.ok() ? "" : parsed.error());
        return parsed.ok() ? std::move(parsed).value() : std::vector<ScriptAction>{};
    }

    std::shared_ptr<const GameConfig> config;
};

TEST_P(LevelBalance, WonAtNormalWithItsBuildScript) {
    const auto actions = script(false);
    ASSERT_FALSE(actions.empty());
    const BattleReport report = play_level(config, GetParam(), normal, actions);
    EXPECT_TRUE(report.script_errors.empty()) << describe(report);
    EXPECT_EQ(report.outcome, BattleOutcome::Victory) << describe(report);
}

TEST_P(LevelBalance, WonUnderTheOldGuardByItsThreeTowersAlone) {
    const auto offered = config->level_challenges(GetParam());
    if (std::find(offered.begin(), offered.end(), ChallengeKind::OldGuard) == offered.end())
        GTEST_SKIP() << "this level does not offer the Old Guard";
    const auto actions = script(true);
    ASSERT_FALSE(actions.empty());
    const auto tuned =
        std::make_shared<const GameConfig>(config->with_codex_and_challenge({}, ChallengeKind::OldGuard));
    const BattleReport report = play_level(tuned, GetParam(), normal, actions);
    EXPECT_TRUE(report.script_errors.empty()) << describe(report);
    EXPECT_EQ(report.outcome, BattleOutcome::Victory) << describe(report);
}

TEST_P(LevelBalance, LostWithoutTowers) {
    const BattleReport report = play_level(config, GetParam(), normal, {});
    EXPECT_EQ(report.outcome, BattleOutcome::Defeat) << describe(report);
}

std::string level_name(const ::testing::TestParamInfo<std::uint64_t>& info) {
    return "Level" + std::to_string(info.param + 1);
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelBalance, ::testing::Range<std::uint64_t>(0, campaign_levels),
                         level_name);

// Every level at easy and hard with its build script (normal is played above): the battle is
// decided inside the time limit, the script never asks for something the battle cannot do, and
// what normal wins, easy wins too. Played here as well as by the soak of the real game, because
// this program also runs under the sanitizers.
class DifficultySweep : public ::testing::TestWithParam<std::tuple<std::uint64_t, Difficulty>> {};

TEST_P(DifficultySweep, EasyAndHardDecidedWithoutScriptErrors) {
    const auto [level, difficulty] = GetParam();
    std::string error;
    const auto config = shipped_config(&error);
    ASSERT_NE(config, nullptr) << error;
    auto parsed = parse_build_script(build_script_text(build_script_name(level, false)));
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const BattleReport report = play_level(config, level, difficulty, parsed.value());
    EXPECT_NE(report.outcome, BattleOutcome::Running) << describe(report);
    EXPECT_TRUE(report.script_errors.empty()) << describe(report);
    if (difficulty == 0)
        EXPECT_EQ(report.outcome, BattleOutcome::Victory) << describe(report);
}

std::string
level_and_difficulty(const ::testing::TestParamInfo<std::tuple<std::uint64_t, Difficulty>>& info) {
    static const char* const names[] = {"Easy", "Normal", "Hard"};
    return "Level" + std::to_string(std::get<0>(info.param) + 1) + names[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Campaign, DifficultySweep,
                         ::testing::Combine(::testing::Range<std::uint64_t>(0, campaign_levels),
                                            ::testing::Values(Difficulty{0}, Difficulty{2})),
                         level_and_difficulty);

} // namespace
} // namespace ew::sim::balance
