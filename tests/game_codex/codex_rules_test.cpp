// The Codex's arithmetic and requests on a small configuration: two branches of two and three
// ranks, two levels.

#include <gtest/gtest.h>

#include "ew_sim/fixtures.hpp"
#include "ui/codex/codex_rules.hpp"

namespace {

using Ranks = std::vector<std::uint8_t>;

// Builds a small Codex configuration and a save with a known number of stars, then checks the star
// count, the requests and the standing of single ranks against them. A save holds one owned-rank
// count per branch, in branch order, and ranks are bought from the first upwards. What is spent is
// therefore the sum of a branch's first costs, and the tests work out every expected value from
// that.
ew::sim::CodexBranch branch(std::string id, std::vector<std::uint32_t> costs) {
    ew::sim::CodexBranch b;
    b.id = b.name = std::move(id);
    b.color_hex = "#B58CFF";
    for (std::uint32_t cost : costs) {
        ew::sim::CodexRank r;
        r.name = "rank";
        r.cost = cost;
        b.ranks.push_back(r);
    }
    return b;
}

ew::sim::GameConfig codex_config() {
    ew::sim::GameConfig c = ew::sim::testing::basic_config();
    c.levels.push_back(c.levels.front());
    // Owning everything costs 2 + 3 + 4 = 9 for tactics and 1 + 5 = 6 for masonry, 15 in all.
    c.codex = {branch("tactics", {2, 3, 4}), branch("masonry", {1, 5})};
    return c;
}

// Level 0 at best 3 stars, level 1 at 1, a level past the configuration's end at 3 (not
// counted), and two challenges won: 6 stars earned.
ew::SaveData six_stars(Ranks codex = {}) {
    ew::SaveData save;
    save.record_victory(0, 1, 2, 3);
    // A second victory on level 0 raises its best from 2 to 3 instead of adding to it. The total
    // is 3 + 1 from the levels plus 2 challenges.
    save.record_victory(0, 2, 3, 3);
    save.record_victory(1, 0, 1, 3);
    save.record_victory(2, 1, 3, 3);
    save.challenges = {"0:iron_will", "1:heroic"};
    save.codex = std::move(codex);
    return save;
}

TEST(CodexStarsTest, EarnedSpentAndLeft) {
    const ew::sim::GameConfig config = codex_config();
    struct Case {
        const char* name;
        ew::SaveData save;
        ew::CodexStars stars;
    };
    // The three numbers are stars to spend, earned and spent. With {1} the first tactics rank
    // costs 2 and leaves 4. With {9} the count is capped at three ranks, so 9 are spent; as that
    // is more than 6, none are left.
    const Case cases[] = {
        {"nothing earned", ew::SaveData{}, {0, 0, 0}},
        {"nothing spent", six_stars(), {6, 6, 0}},
        {"a short list counts the missing branch as none", six_stars({1}), {4, 6, 2}},
        {"both branches", six_stars({1, 1}), {3, 6, 3}},
        {"entries past the branches are ignored", six_stars({0, 1, 200, 7}), {5, 6, 1}},
        {"a count past the ranks counts every rank once", six_stars({9}), {0, 6, 9}},
        {"more spent than earned leaves none, not a wrapped count", six_stars({3, 2}), {0, 6, 15}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::codex_stars(config, c.save), c.stars) << c.name;
}

TEST(CodexRequestTest, BuyAndRefund) {
    const ew::sim::GameConfig config = codex_config();
    using Kind = ew::CodexAction::Kind;
    struct Case {
        const char* name;
        Ranks before;
        ew::CodexAction request;
        Ranks after;
        bool save_changed;
    };
    // The save always has 6 stars earned, so the counts before the request decide what is left:
    // {2, 0} has spent 2 + 3 and leaves 1, while {1, 1} has spent 2 + 1 and leaves 3. A refused
    // purchase must leave the list exactly as it was, without even filling it up to the branch
    // count.
    const Case cases[] = {
        {"the first purchase fills the list to the branch count", {}, {Kind::Buy, 1}, {0, 1}, true},
        {"the next rank in order", {1, 0}, {Kind::Buy, 0}, {2, 0}, true},
        {"a branch past the list", {}, {Kind::Buy, 2}, {}, false},
        {"a fully owned branch", {0, 2}, {Kind::Buy, 1}, {0, 2}, false},
        {"a count past the ranks owns the branch", {0, 7}, {Kind::Buy, 1}, {0, 7}, false},
        {"too dear: rank III costs 4 with 1 left", {2, 0}, {Kind::Buy, 0}, {2, 0}, false},
        {"exactly affordable: rank II costs 3 with 3 left", {1, 1}, {Kind::Buy, 0}, {2, 1}, true},
        {"entries past the branches stay until a refund", {0, 0, 5}, {Kind::Buy, 1}, {0, 1, 5}, true},
        {"a refund empties the list", {2, 1, 5}, {Kind::RefundAll}, {}, true},
        {"a refund of nothing still counts as a change", {}, {Kind::RefundAll}, {}, true},
    };
    for (const Case& c : cases) {
        // Each case gets a new save and screen, so no purchase carries over to the next.
        ew::SaveData save = six_stars(c.before);
        ew::UiScreen screen;
        const ew::CodexChange changed = ew::apply_codex_request(c.request, config, screen, save);
        EXPECT_EQ(save.codex, c.after) << c.name;
        // This flag tells the caller that the save was changed. A refund sets it even when the
        // list was empty already.
        EXPECT_EQ(changed.save, c.save_changed) << c.name;
        EXPECT_FALSE(changed.screen) << c.name;
    }
    // After a refund every star is back.
    ew::SaveData save = six_stars({2, 1});
    ew::UiScreen screen;
    ew::apply_codex_request({Kind::RefundAll}, config, screen, save);
    EXPECT_EQ(ew::codex_stars(config, save).to_spend, ew::codex_stars(config, save).earned);
}

TEST(CodexRequestTest, OpenAndCloseChangeOnlyTheScreen) {
    const ew::sim::GameConfig config = codex_config();
    ew::SaveData save = six_stars();
    ew::UiScreen screen;
    EXPECT_TRUE(ew::apply_codex_request({ew::CodexAction::Kind::Open}, config, screen, save).screen);
    EXPECT_TRUE(screen.codex_open);
    // Uses the screen that was just opened, so closing has something to change.
    const ew::CodexChange closed =
        ew::apply_codex_request({ew::CodexAction::Kind::Close}, config, screen, save);
    EXPECT_TRUE(closed.screen);
    EXPECT_FALSE(closed.save);
    EXPECT_FALSE(screen.codex_open);
}

TEST(CodexRanksTest, StandingAndNumerals) {
    using S = ew::RankStanding;
    struct Case {
        std::size_t rank;
        std::uint8_t owned;
        std::uint32_t to_spend, cost;
        S standing;
    };
    // Ranks count from 0, so a rank below the owned count is owned and the one equal to it is
    // next. Only that next rank is compared with the stars, and an exact match is enough: 5 of 5
    // is affordable, 4 of 5 is not. A rank further on stays Later even with 99 stars.
    const Case cases[] = {
        {0, 1, 0, 5, S::Owned},  {1, 1, 5, 5, S::Affordable}, {1, 1, 4, 5, S::Unaffordable},
        {2, 1, 99, 1, S::Later}, {0, 0, 0, 0, S::Affordable},
    };
    // The unary plus in the message prints the 8-bit count as a number instead of a character.
    for (const Case& c : cases)
        EXPECT_EQ(ew::rank_standing(c.rank, c.owned, c.to_spend, c.cost), c.standing)
            << c.rank << " of " << +c.owned;
    // The index starts at 0, so 0 gives "I". Past the fifth rank the result is a question mark,
    // not a read beyond a table.
    const char* numerals[] = {"I", "II", "III", "IV", "V", "?", "?"};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(ew::rank_numeral(i), numerals[i]) << i;
}

} // namespace
