// The loading cover part-way through a level's preparation, and the first battle's tutorial at
// each of its six steps with its highlight, drawn off-screen and saved for a person to look at.

#include "gl_test_context.hpp"
#include "ui_test_app.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "battle/camera_orbit.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ui/ui_plugin.hpp"
#include "state/battle_resources.hpp"
#include "state/cinematics.hpp"
#include "state/field_guide.hpp"
#include "state/level_loading.hpp"
#include "state/selection.hpp"
#include "ui/loading_screen.hpp"
#include "ui/loading_view.hpp"
#include "ui/tutorial_driver.hpp"
#include "ui/tutorial_panel.hpp"

namespace {

// The GL context, the game's window and the pixel arithmetic all use this size, so they have to
// change together.
constexpr int width = 1600;
constexpr int height = 900;

// Runs the game headless beside an off-screen GL context and renders its interface on demand.
// Without a GL display SetUp skips the test before the game is made, so game stays null; the test
// body does not run then, but TearDown still does.
struct Pictures : ::testing::Test {
    void SetUp() override {
        gl = std::make_unique<GlTestContext>(width, height);
        if (!gl->ok())
            GTEST_SKIP() << "no GL display: " << gl->why_not();
        ::setenv("EW_CAPTURE_TUTORIAL", "", 1);
        game = std::make_unique<ui_test::UiTestApp>(ew::SaveData{}, float(width), float(height));
    }
    // The variable belongs to the whole process, so it is removed here to keep it from reaching
    // tests that run later.
    void TearDown() override { ::unsetenv("EW_CAPTURE_TUTORIAL"); }
    eng::World& world() { return game->world(); }

    // Draws over a plain field colour standing in for the battlefield and saves the picture.
    void shoot(const std::string& name) {
        // The order matters: the frames bring the interface up to date, the clear wipes the
        // previous picture, and only then is the interface drawn and read back. The pixels stay in
        // the fixture for pixel_at.
        game->frames(2);
        gl->clear(0.20f, 0.26f, 0.18f);
        ASSERT_TRUE(eng::ui::render_ui(world(), {width, height}));
        pixels = gl->read_pixels();
        ASSERT_TRUE(gl->save_png(ui_test::screenshot_path("game_ui", name, width, height)));
    }
    // Takes fractions of the picture from 0 up to but not including 1, and needs an earlier shoot
    // to have filled the pixels. At four bytes a pixel, (0.05, 0.05) is x 80 and y 45, so the
    // index is (45 * 1600 + 80) * 4 = 288320. Alpha is left out.
    glm::ivec3 pixel_at(float fx, float fy) const {
        const std::size_t x = std::size_t(fx * float(width));
        const std::size_t y = std::size_t(fy * float(height));
        const std::size_t i = (y * std::size_t(width) + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    // Declared before game so that it is destroyed after it: the context outlives the game.
    std::unique_ptr<GlTestContext> gl;
    std::unique_ptr<ui_test::UiTestApp> game;
    std::vector<std::uint8_t> pixels;
};

TEST_F(Pictures, LoadingCoverMidPreparation) {
    world().insert_resource(ew::LoadingView{});
    // Level 4 at 45 % progress, still active and without a failure, set by hand so that the
    // picture does not depend on how fast a real load runs.
    world().resource<ew::LevelLoading>() = ew::LevelLoading{4, 0.45f, true, std::nullopt};
    game->frames(2);
    world().resource<ew::LoadingView>().shown = 0.44f; // as if the bar had eased up to the progress
    shoot("loading_mid_preparation");
    const float shown = world().resource<const ew::LoadingView>().shown;
    EXPECT_GT(shown, 0.3f);
    EXPECT_LE(shown, 0.45f);
    // The cover hides the field everywhere.
    EXPECT_NE(pixel_at(0.05f, 0.05f), glm::ivec3(51, 66, 46));
    // The comparison colour is the clear colour of shoot in bytes: 0.20, 0.26 and 0.18 times 255
    // give 51, 66 and 46.
    EXPECT_NE(pixel_at(0.95f, 0.95f), glm::ivec3(51, 66, 46));
}

// Starts the first level and settles its load until `done` holds.
void play_first_level(ui_test::UiTestApp& game, std::function<bool()> done) {
    // The frames let the action start the level before the load is settled.
    game.perform(ew::UiAction::PlayLevel{0});
    game.frames(3);
    game.settle_load(std::move(done));
}

// Stops the load as soon as the camera flight exists, then sets its clock by hand to reach the
// moment worth picturing. The tutorial panel must be absent while the flight lasts.
TEST_F(Pictures, IntroTitleCard) {
    ::setenv("EW_CAPTURE_INTRO", "", 1);
    play_first_level(*game, [&] { return world().resource<const ew::Cinematics>().camera_path.has_value(); });
    ::unsetenv("EW_CAPTURE_INTRO");
    ASSERT_TRUE(world().resource<const ew::Cinematics>().camera_path.has_value());
    world().resource<ew::Cinematics>().elapsed = 2.0f; // the card fully faded in
    shoot("intro_title_card");
    const std::size_t panels = world().query<eng::Entity, eng::With<ew::TutorialPanel>>().count();
    EXPECT_EQ(panels, 0u) << "the tutorial waits for the flight";
    std::vector<std::string> lines;
    world().query<const eng::ui::Text, eng::With<ew::IntroTitle>>().each(
        [&](const eng::ui::Text& t) { lines.push_back(t.value); });
    EXPECT_EQ(lines, (std::vector<std::string>{"LEVEL 1", "THE KING'S ROAD"}));
}

// Walks the tutorial in order, meeting the condition of one step to reach the next. The steps
// build on each other, so the asserts stop the test at the first one that fails to advance.
TEST_F(Pictures, EveryTutorialStepWithItsHighlight) {
    play_first_level(*game,
                     [&] { return world().query<eng::Entity, eng::With<ew::TutorialPanel>>().count() > 0; });
    const auto step = [&] { return world().resource<const ew::Tutorial>().step; };
    const auto highlights = [&] {
        return world().query<eng::Entity, eng::With<ew::TutorialHighlight>>().count();
    };
    ASSERT_EQ(step(), 0);
    shoot("tutorial_step_0");

    // Step 0 is left by a moved camera once some time has passed, so both are supplied here.
    world().resource<ew::Tutorial>().timer = 1.0f;
    world().query<ew::MainCamera>().each([](ew::MainCamera& c) { c.focus.x += 2.0f; });
    game->frames(1);
    ASSERT_EQ(step(), 1);
    shoot("tutorial_step_1");
    EXPECT_EQ(highlights(), 1u) << "the first tower's card";

    const std::string first = world().resource<const ew::SimResource>().config->towers.front().id;
    world().resource<ew::SelectedBuild>().tower = first;
    game->frames(1);
    ASSERT_EQ(step(), 2);
    shoot("tutorial_step_2");

    auto& battle = world().resource<ew::SimResource>();
    bool built = false;
    // Places one tower on the first cell that is buildable and whose command succeeds. The command
    // is tried only when is_buildable holds, and both loops stop once built is true.
    for (std::uint64_t x = 0; x < battle.grid.width && !built; ++x)
        for (std::uint64_t y = 0; y < battle.grid.depth && !built; ++y)
            built = battle.grid.is_buildable({x, y}) &&
                    battle.apply_command({ew::sim::SimCommand::Build{0, {x, y}}}).ok();
    ASSERT_TRUE(built);
    world().resource<ew::SelectedBuild>().tower.reset();
    game->frames(1);
    ASSERT_EQ(step(), 3);
    shoot("tutorial_step_3");
    EXPECT_EQ(highlights(), 1u) << "the start-wave button";

    game->perform(ew::UiAction::StartWave{});
    game->frames(2);
    ASSERT_EQ(step(), 4);
    shoot("tutorial_step_4");

    // Writing the wave number directly reaches the last step without fighting through the first
    // wave.
    world().resource<ew::SimResource>().wave = 2;
    game->frames(1);
    ASSERT_EQ(step(), 5);
    shoot("tutorial_step_5");
}

} // namespace
