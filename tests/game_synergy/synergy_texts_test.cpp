// The synergy words: the placement hint's lines and the tower panel's lines.

#include <gtest/gtest.h>

#include "synergy_fixture.hpp"
#include "ui/synergy/synergy_texts.hpp"

namespace {

using ew::sim::SynergyMatch;

// The hint walks the matches in order and writes a line for each synergy index the first time it
// meets it, by name if its id is in the discovered set. With only "shatter" known, indices 1, 0, 1
// give the unknown line, then Shatter, and the second 1 adds nothing.
TEST(SynergyHintLines, EachSynergyOnceDiscoveredByName) {
    const ew::sim::GameConfig config = synergy_test::linking_config();
    struct Case {
        const char* name;
        std::vector<SynergyMatch> matches;
        std::set<std::string> discovered;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no partners", {}, {}, {}},
        {"two partners of one synergy list it once",
         {{0, 1, true}, {0, 2, true}},
         {"shatter"},
         {"+ Shatter"}},
        {"undiscovered", {{0, 1, true}}, {}, {"+ Unknown synergy"}},
        {"in match order, each known or not",
         {{1, 3, false}, {0, 1, true}, {1, 4, false}},
         {"shatter"},
         {"+ Unknown synergy", "+ Shatter"}},
        {"an index past the list is skipped", {{7, 1, true}}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::synergy_hint_lines(c.matches, config, c.discovered), c.lines) << c.name;
}

TEST(SynergyPanelLines, ReceivedFirstThenGiven) {
    ew::sim::Sim battle = synergy_test::linking_battle();
    // Arbalest and catapult side by side: each receives one synergy from the other.
    const std::uint32_t bolt = ew::sim::testing::build(battle, 0, {3, 5});
    const std::uint32_t stone = ew::sim::testing::build(battle, 1, {4, 5});
    // The panel reads its received lines from the tower's synergy_links, so these must be up to
    // date before the text is built.
    battle.recompute_synergies();
    const ew::sim::SimTower& arbalest = *battle.tower_by_id(bolt);
    ASSERT_FALSE(arbalest.synergy_links.empty());
    EXPECT_EQ(ew::synergy_panel_lines(battle, arbalest),
              (std::vector<std::string>{"Volley (from catapult): Bolts follow the stones.",
                                        "Gives Shatter to catapult"}));
    // A partner gone while its link is still listed: the brackets hold only "from".
    battle.towers.erase(battle.towers.begin() + 1);
    // The links are not recomputed after the erase, so the arbalest still lists Volley but its
    // partner's name can't be found. The "Gives" line disappears because it depends on the
    // catapult being on the board.
    EXPECT_EQ(ew::synergy_panel_lines(battle, *battle.tower_by_id(bolt)),
              (std::vector<std::string>{"Volley (from ): Bolts follow the stones."}));
    (void)stone;
    // The line break goes between entries only, with none at the end, and an empty list gives an
    // empty string.
    EXPECT_EQ(ew::joined_lines({"a", "b", "c"}), "a\nb\nc");
    EXPECT_EQ(ew::joined_lines({}), "");
}

} // namespace
