/*
 * Checks that the look code of a tower changes only for a branch of its own, spelled exactly. A
 * table of tower, optional branch and wanted code goes through tower_visual_variant row by row; a
 * branch that does not fit leaves the tower's base code, and an unknown tower gives 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "visuals/tower_models/tower_visual_variant.hpp"

namespace ew {
namespace {

TEST(TowerVisualVariant, OnlyItsOwnBranchesExactlySpelled) {
    struct Case {
        std::string_view tower;
        std::optional<std::string_view> branch;
        int want;
    };
    // "acid" shows the pairing: 17 under plague_mortar, but 3, the base code, under catapult.
    const Case cases[] = {
        {"arbalest", std::nullopt, 0},
        {"arbalest", "marksman", 1},
        {"arbalest", "Marksman", 0}, // case counts
        {"arbalest", "repeater", 2},
        {"catapult", "crusher", 5},
        {"catapult", "acid", 3}, // another tower's branch
        {"catapult", "rot", 3},
        {"frost_obelisk", "glacier", 7},
        {"arcane_spire", "void_lance", 11},
        {"skyhunter", "flak", 13},
        {"plague_mortar", "acid", 17},
        {"sun_lens", "solar_flare", 20},
        {"warding_beacon", std::nullopt, 21},
        {"warding_beacon", "seer", 23},
        {"ballista", std::nullopt, 0},
        {"ballista", "marksman", 0},
        {"", std::nullopt, 0},
        {"arbalest ", "marksman", 0}, // no trimming
    };
    for (const Case& c : cases)
        EXPECT_EQ(tower_visual_variant(c.tower, c.branch), c.want)
            << c.tower << " / " << (c.branch ? *c.branch : "none");
}

} // namespace
} // namespace ew
