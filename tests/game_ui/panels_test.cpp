// The loading screen and the tutorial panel as built, before anything drives them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "state/level_loading.hpp"
#include "ui/loading_screen.hpp"
#include "ui/loading_view.hpp"
#include "ui/tutorial_driver.hpp"
#include "ui/tutorial_panel.hpp"
#include "ui_test_app.hpp"

namespace {

// A level's preparation shows the cover with the level's lines, moves the bar and the status,
// and hides it once the work is done and the bar has lingered at full.
TEST(LoadingScreen, ShowsALevelsPreparationAndHidesAfterIt) {
    ui_test::UiTestApp game;
    eng::World& world = game.world();
    // Starts the bar from a default view, so the bounds on shown below depend on the progress set
    // in the next line.
    world.insert_resource(ew::LoadingView{});
    world.resource<ew::LevelLoading>() = ew::LevelLoading{5, 0.5f, true, std::nullopt};
    game.frames(3);
    const eng::Entity root = world.query<eng::Entity, eng::With<ew::LoadingRoot>>().entities().at(0);
    EXPECT_TRUE(game.shown(root));
    // The marker value is passed only for its type, which decltype puts into the query. With no
    // match the result stays empty, and with several the last text wins, so an empty string alone
    // does not prove that the entity exists.
    const auto line = [&](auto marker) {
        std::string out;
        world.query<const eng::ui::Text, eng::With<decltype(marker)>>().each(
            [&](const eng::ui::Text& t) { out = t.value; });
        return out;
    };
    // The level index counts from zero and the numeral from one: index 5 above reads as VI.
    EXPECT_EQ(line(ew::LoadingAct{}), "Act II  \u00b7  The Cursed Lands  \u00b7  VI");
    EXPECT_FALSE(line(ew::LoadingTitle{}).empty());
    EXPECT_EQ(line(ew::LoadingTitle{}).find(": "), std::string::npos) << "the part after the last \": \"";
    // No frame runs between here and the width check, so the status text and the fill are both
    // compared with the same value of shown.
    const ew::LoadingView& view = world.resource<const ew::LoadingView>();
    // After three frames the bar has moved but may still trail the reported progress, so the test
    // sets bounds, above 0 and at most 0.5, instead of an exact share.
    EXPECT_GT(view.shown, 0.0f);
    EXPECT_LE(view.shown, 0.5f);
    EXPECT_EQ(line(ew::LoadingStatus{}), ew::loading_status_text(view.shown));
    const auto fill = world.query<eng::Entity, eng::With<ew::LoadingFill>>().entities().at(0);
    // The fill's width is the shown share of the full width: at a share of 0.5 it would be half of
    // loading_fill_full_width.
    EXPECT_EQ(world.get<eng::ui::Node>(fill)->width, eng::ui::px(ew::loading_fill_full_width * view.shown));
    world.query<const eng::ui::BackgroundGradient, eng::With<ew::LoadingGlow>>().each(
        [](const eng::ui::BackgroundGradient& g) { EXPECT_EQ(g.gradients.size(), 1u); });

    // Ending the work does not hide the cover by itself: the bar first has to run from at most 0.5
    // up to full and linger there, so the loop below keeps drawing frames until visible drops.
    world.resource<ew::LevelLoading>().active = false;
    // The limit of 400 passes at 5 ms each gives the cover at least two seconds to go, and keeps a
    // cover that never hides from hanging the test.
    for (int i = 0; i < 400 && world.resource<const ew::LoadingView>().visible; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        game.frames(1);
    }
    EXPECT_FALSE(world.resource<const ew::LoadingView>().visible);
    EXPECT_FALSE(game.shown(root));
    // The hidden cover keeps its last status, and 100% there shows that the bar was filled before
    // the cover went away, not dropped halfway.
    EXPECT_EQ(line(ew::LoadingStatus{}), "The horde gathers\u2026   100%");
}

TEST(LoadingScreen, StartsHiddenEmptyAndWithoutGlow) {
    ui_test::UiTestApp game;
    eng::World& world = game.world();
    const auto roots = world.query<eng::Entity, eng::With<ew::LoadingRoot>>().entities();
    // An assert, not an expect, because roots[0] is read next and an empty list must stop the test
    // here.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_FALSE(game.shown(roots[0]));
    EXPECT_EQ(world.get<eng::ui::GlobalZIndex>(roots[0])->value, 1000);
    // The query's lambda checks nothing when no entity matches. Counting the visits makes sure
    // that the act, title, twist and status lines are there as well as empty.
    int texts = 0;
    world
        .query<const eng::ui::Text, eng::Or<eng::With<ew::LoadingAct>, eng::With<ew::LoadingTitle>,
                                            eng::With<ew::LoadingTwist>, eng::With<ew::LoadingStatus>>>()
        .each([&](const eng::ui::Text& t) {
            EXPECT_EQ(t.value, "");
            ++texts;
        });
    EXPECT_EQ(texts, 4);
    const auto fills = world.query<const eng::ui::Node, eng::With<ew::LoadingFill>>().entities();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(world.get<eng::ui::Node>(fills[0])->width, eng::ui::px(0.0f));
    world.query<const eng::ui::BackgroundGradient, eng::With<ew::LoadingGlow>>().each(
        [](const eng::ui::BackgroundGradient& g) { EXPECT_TRUE(g.gradients.empty()); });
    // The track's inner width is the full fill's.
    const eng::Entity track = eng::parent_of(world, fills[0]);
    // Takes the padding and the border off the track's outer width on both sides. Doubling the
    // left values relies on the right side having the same ones; if the track becomes lopsided,
    // this sum must change too.
    const eng::ui::Node& t = *world.get<eng::ui::Node>(track);
    EXPECT_FLOAT_EQ(t.width.value - 2 * t.padding.left.value - 2 * t.border.left.value,
                    ew::loading_fill_full_width);
}

TEST(TutorialPanel, EachStepHasItsTextAndLaterStepsTheLast) {
    EXPECT_STREQ(ew::tutorial_step_text(1), "Choose a tower: click the Arbalest below, or press 1.");
    EXPECT_STREQ(ew::tutorial_step_text(3), "When you are ready, start the first wave.");
    // Compares only the first 27 characters, the full length of the quoted opening, so the rest of
    // this step's text can change freely. A change to the opening needs a new count.
    EXPECT_EQ(std::strncmp(ew::tutorial_step_text(5), "Press B for the field guide", 27), 0);
    // Step 5 is the last with a text of its own. The next number, 6, and the largest a
    // std::uint8_t holds, 255, both fall back to it.
    EXPECT_STREQ(ew::tutorial_step_text(6), ew::tutorial_step_text(5));
    EXPECT_STREQ(ew::tutorial_step_text(255), ew::tutorial_step_text(5));
    // Compares neighbours from 0 and 1 up to 4 and 5. It must stop there, since 5 and 6 share one
    // text.
    for (std::uint8_t step = 0; step < 5; ++step)
        EXPECT_STRNE(ew::tutorial_step_text(step), ew::tutorial_step_text(step + 1));
}

// A long step wraps inside the panel, and the skip button keeps its size and skips.
TEST(TutorialPanel, LongTextWrapsAndSkipWorks) {
    ui_test::UiTestApp game;
    // The tutorial driver would take down a panel shown outside the first battle; this looks at
    // the panel alone.
    game.world().remove_resource<ew::Tutorial>();
    const ew::UiAssets& fonts = game.world().resource<const ew::UiAssets>();
    const eng::Entity root = ew::spawn_tutorial_panel(game.world(), 5, fonts);
    // The boxes read below come from layout, so frames have to run after the panel is spawned.
    game.frames(2);
    // The tree is root, then panel, then the text as child 0 and the skip button as child 1; the
    // indices below depend on that order.
    const eng::Entity panel = eng::children_of(game.world(), root).at(0);
    const auto kids = eng::children_of(game.world(), panel);
    const auto panel_box = game.box(panel);
    const auto text_box = game.box(kids.at(0));
    const auto skip_box = game.box(kids.at(1));
    ASSERT_TRUE(panel_box && text_box && skip_box);
    // In a box x and y are the top left corner, z is the width and w the height. The extra 0.5
    // allows for rounding to pixels.
    EXPECT_LE(panel_box->z, 560.0f + 0.5f);
    EXPECT_GT(text_box->w, 30.0f); // more than one line
    EXPECT_LE(skip_box->x + skip_box->z, panel_box->x + panel_box->z);
    EXPECT_EQ(ui_test::texts_under(game.world(), kids.at(1)), std::vector<std::string>{"Skip tutorial"});
    // The skip has to reach the save even though the Tutorial resource was removed above.
    game.click(kids.at(1));
    EXPECT_TRUE(game.world().resource<const ew::SaveData>().tutorial_done);
}

} // namespace
