// The look code of every tower type and branch, and of the names it does not know.

#include <gtest/gtest.h>

#include "visuals/tower_models/tower_visual_variant.hpp"

namespace {

// Codes run in threes: each tower's base is a multiple of 3 and its two branches follow, as with
// skyhunter 12, flak 13 and dragonslayer 14. A branch the tower does not own falls back to that
// tower's base, so catapult with "Firestorm" gives 3. An unknown tower gives 0 whatever its
// branch, the same code as arbalest without one.
TEST(TowerVisualVariant, CodesPerTowerAndBranch) {
    struct Case {
        const char* tower;
        const char* branch; // null: no branch
        int code;
    };
    const Case cases[] = {
        {"arbalest", nullptr, 0},
        {"arbalest", "marksman", 1},
        {"arbalest", "repeater", 2},
        {"catapult", nullptr, 3},
        {"catapult", "firestorm", 4},
        {"catapult", "crusher", 5},
        {"frost_obelisk", nullptr, 6},
        {"frost_obelisk", "glacier", 7},
        {"frost_obelisk", "frostbite", 8},
        {"arcane_spire", nullptr, 9},
        {"arcane_spire", "chain_lightning", 10},
        {"arcane_spire", "void_lance", 11},
        {"skyhunter", nullptr, 12},
        {"skyhunter", "flak", 13},
        {"skyhunter", "dragonslayer", 14},
        {"plague_mortar", nullptr, 15},
        {"plague_mortar", "rot", 16},
        {"plague_mortar", "acid", 17},
        {"sun_lens", nullptr, 18},
        {"sun_lens", "prism", 19},
        {"sun_lens", "solar_flare", 20},
        {"warding_beacon", nullptr, 21},
        {"warding_beacon", "grimarch", 22},
        {"warding_beacon", "seer", 23},
        // Another tower's branch, a near-miss spelling and an unknown tower.
        {"arbalest", "firestorm", 0},
        {"catapult", "Firestorm", 3},
        {"sun_lens", "", 18},
        {"ballista", "marksman", 0},
        {"", nullptr, 0},
        {"Arbalest", nullptr, 0},
    };
    for (const Case& c : cases) {
        // Null has to become nullopt here, because building a string_view from a null pointer is
        // undefined. The message below tests for null again for the same reason.
        const std::optional<std::string_view> branch =
            c.branch != nullptr ? std::optional<std::string_view>(c.branch) : std::nullopt;
        EXPECT_EQ(ew::tower_visual_variant(c.tower, branch), c.code)
            << c.tower << " / " << (c.branch != nullptr ? c.branch : "none");
    }
}

} // namespace
