// Opening and closing the field guide: the page it opens on, toggling, and the game clock it
// pauses and resumes only when it paused it itself.

#include <gtest/gtest.h>

#include "ui/guide/guide_requests.hpp"

namespace {

using ew::GuidePage;
using ew::GuideRequest;

// Runs the guide's open, close and show rules on a plain state view, without a game. Each request
// is handed over with the state, whether play is on and the level's entry list, and the tests read
// the fields it changed in place. One rule ties them together: closing resumes the clock only if
// the guide paused it, which paused_by_guide remembers. The last test checks the scroll arithmetic
// on its own.
const GuideRequest kOpen{GuideRequest::Open{}};
const GuideRequest kClose{GuideRequest::Close{}};

// An Open that names an enemy. Unlike kOpen, it does not toggle: while the guide is open it
// switches the page.
GuideRequest open_on(std::uint64_t enemy) {
    return GuideRequest{GuideRequest::Open{enemy}};
}

GuideRequest show(GuidePage page) {
    return GuideRequest{GuideRequest::Show{page}};
}

GuidePage enemy(std::uint64_t i) {
    return GuidePage{GuidePage::Enemy{i}};
}

// Only the enemy index is filled in, because the request rules are tested on which enemies are
// listed and which comes first.
std::vector<ew::GuideEntry> entries(std::initializer_list<std::uint64_t> enemies) {
    std::vector<ew::GuideEntry> out;
    for (auto e : enemies)
        out.push_back(ew::GuideEntry{{}, {}, e, false});
    return out;
}

TEST(GuideRequests, OpenPausesAndASecondOpenClosesAndResumes) {
    ew::GuideStateView s;
    const auto list = entries({4, 2});
    ew::handle_guide_request(s, kOpen, true, list);
    EXPECT_TRUE(s.guide.open);
    EXPECT_TRUE(s.guide.paused_by_guide);
    EXPECT_TRUE(s.clock_paused);
    EXPECT_TRUE(s.guide.dirty);
    EXPECT_EQ(s.guide.page, enemy(4)); // the first entry when no page was chosen
    ew::handle_guide_request(s, kOpen, true, list);
    EXPECT_FALSE(s.guide.open);
    EXPECT_FALSE(s.clock_paused);
    EXPECT_FALSE(s.guide.paused_by_guide);
    // The page survives closing; a page no longer in the list falls back to the first entry.
    s.guide.page = enemy(2);
    ew::handle_guide_request(s, kOpen, true, list);
    EXPECT_EQ(s.guide.page, enemy(2));
    ew::handle_guide_request(s, kClose, true, list);
    // Enemy 9 is not in the list {4, 2}, so the next opening must replace it with 4.
    s.guide.page = enemy(9);
    ew::handle_guide_request(s, kOpen, true, list);
    EXPECT_EQ(s.guide.page, enemy(4));
}

TEST(GuideRequests, OpensOnlyInPlay) {
    ew::GuideStateView s;
    ew::handle_guide_request(s, kOpen, false, entries({1}));
    ew::handle_guide_request(s, open_on(1), false, entries({1}));
    EXPECT_FALSE(s.guide.open);
    EXPECT_FALSE(s.clock_paused);
    // A refused Open leaves no trace, not even the page that was asked for.
    EXPECT_FALSE(s.guide.page.has_value());
}

TEST(GuideRequests, AnAlreadyPausedClockStaysPausedAfterClosing) {
    ew::GuideStateView s;
    s.clock_paused = true;
    ew::handle_guide_request(s, kOpen, true, entries({1}));
    EXPECT_TRUE(s.guide.open);
    // The flag stays false because the clock was already stopped, and that is what tells Close to
    // leave it alone.
    EXPECT_FALSE(s.guide.paused_by_guide);
    ew::handle_guide_request(s, kClose, true, entries({1}));
    EXPECT_FALSE(s.guide.open);
    EXPECT_TRUE(s.clock_paused);
}

TEST(GuideRequests, ClosingForThePauseScreenLeavesTheClockPaused) {
    struct Case {
        const char* name;
        ew::GuideCloseReason reason;
        bool clock_paused_after;
    };
    // In all three cases the guide itself paused the clock. Only PausedPlay keeps it stopped,
    // because the pause screen takes the pause over.
    const Case cases[] = {
        {"asked", ew::GuideCloseReason::Asked, false},
        {"left play for the result screen", ew::GuideCloseReason::LeftPlay, false},
        {"paused (window focus lost)", ew::GuideCloseReason::PausedPlay, true},
    };
    for (const Case& c : cases) {
        ew::GuideStateView s;
        ew::handle_guide_request(s, kOpen, true, entries({1}));
        ew::close_guide(s, c.reason);
        EXPECT_FALSE(s.guide.open) << c.name;
        // Cleared even when the clock stays stopped; a leftover flag would claim a pause that now
        // belongs to another screen.
        EXPECT_FALSE(s.guide.paused_by_guide) << c.name;
        EXPECT_EQ(s.clock_paused, c.clock_paused_after) << c.name;
    }
}

TEST(GuideRequests, EnemyOpenSwitchesPagesAndShowChangesOnlyWhatDiffers) {
    ew::GuideStateView s;
    const auto list = entries({1, 3});
    ew::handle_guide_request(s, kOpen, true, list);
    // Reset by hand, so that a true value further down can only come from the request under test.
    s.guide.dirty = false;
    // An enemy button while open switches to its page without closing, even for an enemy the
    // level does not list.
    ew::handle_guide_request(s, open_on(3), true, list);
    EXPECT_TRUE(s.guide.open);
    EXPECT_EQ(s.guide.page, enemy(3));
    EXPECT_TRUE(s.guide.dirty);
    // The list holds only 1 and 3, yet 7 is kept: the fallback to the first entry belongs to a
    // plain Open.
    ew::handle_guide_request(s, open_on(7), true, list);
    EXPECT_EQ(s.guide.page, enemy(7));
    s.guide.dirty = false;
    // Showing the page already on display must not mark the guide dirty.
    ew::handle_guide_request(s, show(enemy(7)), true, list);
    EXPECT_FALSE(s.guide.dirty);
    ew::handle_guide_request(s, show(GuidePage{GuidePage::Synergies{}}), true, list);
    EXPECT_TRUE(s.guide.dirty);
    // While closed, Show only chooses the page of the next opening.
    ew::handle_guide_request(s, kClose, true, list);
    ew::handle_guide_request(s, show(GuidePage{GuidePage::Symbols{}}), true, list);
    EXPECT_FALSE(s.guide.open);
    ew::handle_guide_request(s, kOpen, true, list);
    // The symbols page is not an enemy entry, so the check against the list must not replace it on
    // opening.
    EXPECT_EQ(s.guide.page, GuidePage{GuidePage::Symbols{}});
}

TEST(GuideRequests, EmptyListLeavesNoPage) {
    ew::GuideStateView s;
    ew::handle_guide_request(s, kOpen, true, {});
    EXPECT_TRUE(s.guide.open);
    // There is no first entry to fall back on, so an open guide can have no page and readers must
    // allow for that.
    EXPECT_FALSE(s.guide.page.has_value());
    // A closed guide ignores Close.
    ew::GuideStateView closed;
    // A pause the guide did not make; Close on a closed guide must not lift it.
    closed.clock_paused = true;
    ew::handle_guide_request(closed, kClose, true, {});
    EXPECT_TRUE(closed.clock_paused);
}

TEST(GuideScroll, OffsetStaysWithinTheContent) {
    struct Case {
        const char* name;
        float offset, delta, content, node, inverse_scale, expected;
    };
    // The new offset is the old one minus the delta, held between 0 and (content - node) x scale.
    // So 100 - 48 = 52, 390 + 48 = 438 stops at 400, and at a scale of 0.5 the end is 200. Content
    // shorter than its node gives a negative end, which counts as 0.
    const Case cases[] = {
        {"one line down", 0.0f, -48.0f, 800.0f, 400.0f, 1.0f, 48.0f},
        {"one line up", 100.0f, 48.0f, 800.0f, 400.0f, 1.0f, 52.0f},
        {"never above the top", 20.0f, 48.0f, 800.0f, 400.0f, 1.0f, 0.0f},
        {"never past the end", 390.0f, -48.0f, 800.0f, 400.0f, 1.0f, 400.0f},
        {"physical overflow in logical px", 0.0f, -1000.0f, 800.0f, 400.0f, 0.5f, 200.0f},
        {"content that fits", 0.0f, -48.0f, 300.0f, 400.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ew::guide_scroll_offset(c.offset, c.delta, c.content, c.node, c.inverse_scale),
                        c.expected)
            << c.name;
}

} // namespace
