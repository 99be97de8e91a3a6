// The decoration band around the board: the kinds of each theme, where props may stand, the
// draws each candidate takes and the same band for the same level.

#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "visuals/decor/decor_props.hpp"

using namespace ew::decor;

namespace {

// The ground tilts along x and z, so the height a prop should have depends on where it stands: at
// (10, -5) it is 0.3 + 0.01 * 5 = 0.35. A prop set at one fixed height would fail.
DecorBoard board_of(float hx, float hz, std::vector<glm::vec2> anchors = {}) {
    DecorBoard b;
    b.half_x = hx;
    b.half_z = hz;
    b.anchors = std::move(anchors);
    b.height = [](float x, float z) { return 0.3f + 0.01f * (x + z); };
    return b;
}

// The sum starts from 0.0f because std::accumulate adds in the type of its start value; a plain 0
// would cut the fractions off at each step.
float total_weight(const std::vector<DecorKind>& kinds) {
    return std::accumulate(kinds.begin(), kinds.end(), 0.0f,
                           [](float s, const DecorKind& k) { return s + k.weight; });
}

} // namespace

TEST(DecorKinds, EachThemeHasItsKindsAndUnknownNamesTakeTheDefault) {
    // Names are matched with their case: "Sky" is not "sky" and gets the same 4 kinds and weight
    // 8.0 as "verdant". The weights are relative shares and do not add up to 1.
    const struct {
        const char* theme;
        std::size_t kinds;
        float weight;
    } cases[] = {{"sky", 5, 7.0f},     {"storm", 4, 7.5f},   {"graveyard", 5, 7.25f}, {"hell", 4, 6.0f},
                 {"sunken", 5, 6.9f},  {"frost", 3, 5.5f},   {"void", 3, 5.7f},       {"desert", 3, 6.5f},
                 {"volcano", 3, 5.8f}, {"swamp", 5, 8.3f},   {"canyon", 5, 6.9f},     {"crystal", 3, 5.5f},
                 {"ruins", 5, 7.4f},   {"verdant", 4, 8.0f}, {"Sky", 4, 8.0f}};
    for (const auto& c : cases) {
        const auto kinds = decor_kinds(c.theme);
        EXPECT_EQ(kinds.size(), c.kinds) << c.theme;
        EXPECT_NEAR(total_weight(kinds), c.weight, 1e-5f) << c.theme;
    }
    EXPECT_EQ(decor_kinds("verdant").front().entry, "conifer_23452A");
    // Position 2 matters beyond this test: the floating test below picks the void's floating
    // crystals by kind index 2, so reordering the void kinds breaks it as well.
    const auto void_kinds = decor_kinds("void");
    EXPECT_TRUE(void_kinds[2].glow && void_kinds[2].floating && !void_kinds[2].nature);
    const auto swamp = decor_kinds("swamp");
    EXPECT_EQ(swamp[2].source, DecorSource::reeds);
    EXPECT_FALSE(swamp[2].nature);
    EXPECT_EQ(swamp[2].wind, 0.09f);
    EXPECT_EQ(swamp[2].variant_count(), 1u);
    EXPECT_EQ(swamp[0].variant_count(), 3u);
}

TEST(DecorPlacement, PropsKeepOffTheBoardAndTheRoadEndsAndStayInTheBand) {
    // Both anchors lie half a unit outside the board's edge at x = ±6, so the 3.2 kept clear
    // around them reaches well into the band where props would otherwise stand.
    const std::vector<glm::vec2> anchors = {{-6.5f, 0.0f}, {6.5f, 1.0f}};
    const DecorBoard board = board_of(6.0f, 4.0f, anchors);
    const auto kinds = decor_kinds("graveyard");
    const auto props = place_decor(kinds, board, 3, true);
    // The checks sit inside a loop, so without a minimum count an empty band would pass them.
    ASSERT_GT(props.size(), 50u);
    for (const DecorPlacement& p : props) {
        // Together dx and dz give the distance from the prop to the board's rectangle, each being
        // 0 while the prop is within that side's span. A prop at (8, 5) gives 2 and 1, so about
        // 2.24; one at (3, 4.5) gives 0 and 0.5 and fails; one on the board gives 0.
        const float dx = std::max(std::abs(p.translation.x) - 6.0f, 0.0f);
        const float dz = std::max(std::abs(p.translation.z) - 4.0f, 0.0f);
        EXPECT_GE(std::sqrt(dx * dx + dz * dz), 0.9f);
        for (const glm::vec2 a : anchors)
            EXPECT_GE(std::hypot(p.translation.x - a.x, p.translation.z - a.y), 3.2f);
        // The outer limit comes to 14.15 from the centre along x.
        EXPECT_LE(std::abs(p.translation.x), 6.0f + 7.4f + 0.75f);
        EXPECT_LT(p.kind, kinds.size());
        EXPECT_LT(p.variant, kinds[p.kind].variant_count());
        const DecorKind& k = kinds[p.kind];
        EXPECT_GE(p.scale, k.scale_min);
        EXPECT_LE(p.scale, k.scale_max);
        // Wind is present exactly when the kind has some, and its strength varies by a fifth
        // either way: a kind with 0.09 gives 0.072 to 0.108.
        EXPECT_EQ(p.wind.has_value(), k.wind > 0.0f);
        if (p.wind) {
            EXPECT_GE(p.wind->x, k.wind * 0.8f);
            EXPECT_LE(p.wind->x, k.wind * 1.2f);
        }
        // Props are sunk 0.05 below the ground at their own spot.
        EXPECT_FLOAT_EQ(p.translation.y, board.height(p.translation.x, p.translation.z) - 0.05f);
    }
}

TEST(DecorPlacement, VoidCrystalsFloatBetweenOneAndTwoUnitsUpAndBob) {
    const DecorBoard board = board_of(5.0f, 5.0f);
    const auto kinds = decor_kinds("void");
    int floating = 0;
    for (const DecorPlacement& p : place_decor(kinds, board, 11, true)) {
        const float ground = board.height(p.translation.x, p.translation.z);
        if (p.kind == 2) {
            ++floating;
            // The limits are the one to two units of lift less the 0.05 that props are sunk, with
            // a little room for rounding because the ground height is subtracted again here.
            EXPECT_GE(p.translation.y - ground, 0.95f - 1e-5f);
            EXPECT_LE(p.translation.y - ground, 1.95f + 1e-5f);
            // This has to be an assert, since the next lines read through the optional.
            ASSERT_TRUE(p.bob.has_value());
            EXPECT_GE(p.bob->x, 0.25f);
            EXPECT_LE(p.bob->x, 0.45f);
        } else {
            EXPECT_FALSE(p.bob.has_value());
        }
    }
    // The band's kinds are drawn, so this makes sure the floating branch above was reached at all.
    EXPECT_GT(floating, 0);
}

TEST(DecorPlacement, TheSameLevelGivesTheSameBandAndLowGraphicsThinsIt) {
    const DecorBoard board = board_of(7.0f, 5.0f, {{-7.5f, 0.0f}});
    const auto kinds = decor_kinds("ruins");
    const auto a = place_decor(kinds, board, 5, true);
    const auto b = place_decor(kinds, board, 5, true);
    // The loop indexes b by the size of a, so the sizes must agree before it starts.
    ASSERT_EQ(a.size(), b.size());
    // Exact equality is meant: the same kinds, board and level number must repeat each draw bit
    // for bit, so anything random from outside these inputs would show here.
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].translation, b[i].translation);
        EXPECT_EQ(a[i].rotation, b[i].rotation);
        EXPECT_EQ(a[i].scale, b[i].scale);
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].variant, b[i].variant);
    }
    const auto other = place_decor(kinds, board, 6, true);
    EXPECT_NE(other.front().translation, a.front().translation);
    // Low graphics keeps between 30 and 60 percent: of 100 props, 31 to 59 may remain. The lower
    // bound catches a setting that strips the band nearly bare.
    const auto low = place_decor(kinds, board, 5, false);
    EXPECT_LT(low.size(), a.size() * 0.6);
    EXPECT_GT(low.size(), a.size() * 0.3);
    // Yaw is a turn about +y only.
    for (const DecorPlacement& p : a) {
        EXPECT_EQ(p.rotation.x, 0.0f);
        EXPECT_EQ(p.rotation.z, 0.0f);
    }
}
