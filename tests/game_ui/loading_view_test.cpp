/*
 * Steps the loading cover's state by hand with made-up progress and frame times, so no window or
 * game is needed. While a preparation runs, step_loading_view eases the bar towards its progress;
 * once it ends, the bar runs to full, lingers and hides. step_failed_loading takes over when a
 * preparation fails, holding the reason for a fixed time before it reports that the level should
 * be left. Both change the same LoadingView and return true on the frame that ends the cover. The
 * remaining tests pin the texts written on it.
 */
#include "ui/loading_view.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ew {
namespace {

TEST(LoadingView, EasesTowardsTheProgressAndNeverBack) {
    LoadingView v;
    EXPECT_FALSE(step_loading_view(v, false, 0.5f, 1.0f / 60.0f));
    EXPECT_FALSE(v.visible) << "no preparation: nothing happens";

    step_loading_view(v, true, 0.5f, 1.0f / 60.0f);
    EXPECT_TRUE(v.visible);
    // The bar closes seven times the frame time of the gap: 7 / 60 is about 0.117, so the first
    // frame reaches 0.058 and the second about 0.110.
    const float k = 7.0f / 60.0f;
    EXPECT_FLOAT_EQ(v.shown, k * 0.5f) << "about 0.06 of full in the first frame";
    const float first = v.shown;
    step_loading_view(v, true, 0.5f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(v.shown, first + k * (0.5f - first)) << "the same fraction of the remaining gap";

    const float before = v.shown;
    step_loading_view(v, true, 0.01f, 1.0f / 60.0f);
    EXPECT_EQ(v.shown, before) << "a lower progress never moves the bar back";
    step_loading_view(v, true, NAN, 1.0f / 60.0f);
    EXPECT_EQ(v.shown, before) << "a progress that is not a number changes nothing";
}

// A two-second frame is cut to 0.1 s, and 7 * 0.1 of the gap to 1 is 0.7. Uncut, the factor would
// be 14 and overshoot.
TEST(LoadingView, ALongFrameEasesAsATenthOfASecond) {
    LoadingView v;
    step_loading_view(v, true, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(v.shown, 0.7f);
}

TEST(LoadingView, RunsToFullThenLingersBeforeHiding) {
    LoadingView v;
    step_loading_view(v, true, 0.4f, 1.0f / 60.0f);
    float lingered_from = -1.0f;
    float t = 0.0f;
    bool hidden = false;
    // The bound of 600 frames, ten seconds, keeps a cover that never hides from hanging the test.
    for (int frame = 0; frame < 600 && !hidden; ++frame) {
        hidden = step_loading_view(v, false, 0.4f, 1.0f / 60.0f);
        t += 1.0f / 60.0f;
        if (lingered_from < 0.0f && v.shown > 0.995f)
            lingered_from = t;
    }
    ASSERT_TRUE(hidden);
    EXPECT_GT(v.shown, 0.995f);
    EXPECT_EQ(loading_status_text(v.shown), "The horde gathers\u2026   100%");
    // The linger is timed from the first frame above 0.995, with two frames of slack for the
    // stepping.
    EXPECT_NEAR(t - lingered_from, 0.35f, 2.0f / 60.0f);

    // A new preparation while still shown continues from the bar; once hidden it starts over.
    LoadingView w{0, 0.8f, 0.0f, true};
    step_loading_view(w, true, 0.1f, 1.0f / 60.0f);
    EXPECT_EQ(w.shown, 0.8f);
    EXPECT_EQ(w.level, std::optional<std::uint64_t>{0});
    // Hiding by hand makes the next preparation a new one: the bar starts from zero and the level
    // is forgotten.
    w.visible = false;
    step_loading_view(w, true, 0.1f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(w.shown, 0.1f * 7.0f / 60.0f);
    EXPECT_FALSE(w.level.has_value());
}

// The wording changes at 0.3, 0.7 and 0.92, and the boundary value itself already belongs to the
// later text.
TEST(LoadingView, StatusWordsAndPercent) {
    EXPECT_EQ(loading_status_text(0.0f), "Raising the land\u2026   0%");
    EXPECT_EQ(loading_status_text(0.29f), "Raising the land\u2026   29%");
    EXPECT_EQ(loading_status_text(0.3f), "Carving the paths\u2026   30%");
    EXPECT_EQ(loading_status_text(0.7f), "Painting the wilds\u2026   70%");
    EXPECT_EQ(loading_status_text(0.92f), "The horde gathers\u2026   92%");
    EXPECT_EQ(loading_status_text(0.125f), "Raising the land\u2026   12%") << "a half rounds to even";
}

TEST(LoadingView, ActAndTitleLines) {
    EXPECT_EQ(campaign_act_line(0), "Act I  \u00b7  The Borderlands  \u00b7  I");
    EXPECT_EQ(campaign_act_line(5), "Act II  \u00b7  The Cursed Lands  \u00b7  VI");
    EXPECT_EQ(campaign_act_line(11), "Act III  \u00b7  Into the Void  \u00b7  XII");
    EXPECT_EQ(campaign_act_line(15), "Act IV  \u00b7  The Withered Crown  \u00b7  XVI");
    // Past the sixteenth level there is no act, title or numeral, so only the separators remain.
    EXPECT_EQ(campaign_act_line(16), "  \u00b7    \u00b7  ");
    // Gauntlet floors count from level 1000, so 1002 is floor 3.
    EXPECT_EQ(gauntlet_act_line(1002), "The Gauntlet  \u00b7  FLOOR 3");
    // The title is what follows the last separator, so both the act and the region are dropped.
    EXPECT_EQ(loading_title("Act II: The Marsh: Sunken Road"), "Sunken Road");
    EXPECT_EQ(loading_title("Sunken Road"), "Sunken Road");
}

} // namespace
} // namespace ew

namespace ew {
namespace {

TEST(LoadingView, AFailedPreparationHoldsItsReasonThenLeavesOnce) {
    LoadingView v{3, 0.4f, 0.0f, true};
    float t = 0.0f;
    bool left = false;
    int frames = 0;
    while (!left && frames < 1000) {
        left = step_failed_loading(v, false, true, 0.05f);
        t += 0.05f;
        ++frames;
        if (!left) {
            EXPECT_TRUE(v.visible);
        }
    }
    ASSERT_TRUE(left);
    // The hold can overrun by at most about one 0.05 s step, hence the tolerance.
    EXPECT_NEAR(t, loading_failure_hold, 0.051f);
    EXPECT_FALSE(v.visible);
    EXPECT_FALSE(step_failed_loading(v, false, true, 1.0f)) << "the same failure leaves once";
    EXPECT_FALSE(v.visible);

    // A new preparation re-arms it; a long frame counts as a tenth of a second.
    step_failed_loading(v, true, false, 0.016f);
    EXPECT_FALSE(step_failed_loading(v, false, true, 30.0f));
    EXPECT_FLOAT_EQ(v.failed_for, 0.1f);
    LoadingView fine;
    EXPECT_FALSE(step_failed_loading(fine, false, false, 0.1f));
    EXPECT_FALSE(fine.visible) << "no failure, nothing shown";
    EXPECT_EQ(loading_failure_text("no ground"), "This level could not be prepared: no ground");
}

} // namespace
} // namespace ew
