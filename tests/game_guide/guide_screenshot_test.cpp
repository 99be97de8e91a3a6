// The field guide drawn off-screen and saved as PNGs for a person to look at: an enemy page and
// the synergy page, at 1600 x 900 and 1280 x 720. The asserts check that no text leaves its box.

#include "gl_test_context.hpp"
#include "ui_test_app.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/input/input_state.hpp"
#include "eng/ui/ui_plugin.hpp"
#include "state/battle_resources.hpp"
#include "state/field_guide.hpp"
#include "ui/guide/field_guide_plugin.hpp"
#include "ui/guide/guide_entries.hpp"

namespace {

using ui_test::UiTestApp;

// Draws the guide in a real GL context at each window size, saves the picture and checks that
// shown texts stay inside the panel. The fixture makes the context, then a game on its sixth
// level; each test opens the guide, clicks to its page, confirms that page and hands over to
// shoot(). That order matters, since shoot() draws whatever page is current. Without a GL display
// the tests are skipped.
struct WindowSize {
    int width;
    int height;
};

// Shown texts whose box leaves the guide panel.
std::vector<std::string> outside_panel(UiTestApp& game, eng::Entity panel) {
    std::vector<std::string> out;
    const auto p = game.box(panel);
    // A std::function, because the lambda has to call itself by name to go down the tree.
    std::function<void(eng::Entity)> walk = [&](eng::Entity e) {
        // A hidden entity ends its whole branch, so texts below it are not reported.
        if (!game.shown(e))
            return;
        const auto b = game.box(e);
        // Boxes hold left, top, width and height in x, y, z, w. One pixel of slack absorbs
        // rounding: in a panel from 100 to 500, a text ending at 501 passes and one ending at 502
        // is reported. Texts of zero width are passed over.
        if (game.world().get<eng::ui::Text>(e) != nullptr && b && p && b->z > 0.0f &&
            (b->x < p->x - 1.0f || b->x + b->z > p->x + p->z + 1.0f || b->y + b->w > p->y + p->w + 1.0f))
            out.push_back(ui_test::text_of(game.world(), e));
        for (eng::Entity c : eng::children_of(game.world(), e))
            walk(c);
    };
    walk(panel);
    return out;
}

class GuideScreens : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        size = GetParam();
        gl = std::make_unique<GlTestContext>(size.width, size.height);
        // A skip in SetUp also keeps the test body from running, which matters because game is
        // still null at this point.
        if (!gl->ok())
            GTEST_SKIP() << "no GL display: " << gl->why_not();
        ew::SaveData save;
        // Level index 5 is the sixth level, so six must be unlocked.
        save.unlocked_levels = 6;
        // The one discovered synergy is what makes the tab label read 1/ in the synergy test.
        save.discovered_synergies = {"shatter"};
        game = std::make_unique<UiTestApp>(std::move(save), static_cast<float>(size.width),
                                           static_cast<float>(size.height));
        game->perform(ew::UiAction::PlayLevel{5});
        game->frames(2);
    }

    // Opens the guide with its key, as a player does.
    void open_guide() {
        game->world().insert_resource(eng::InputState{});
        game->world().resource<eng::InputState>().keys.press(eng::KeyCode::KeyB);
        game->frames(1);
        game->world().resource<eng::InputState>().keys.release(eng::KeyCode::KeyB);
        game->world().resource<eng::InputState>().keys.clear_just();
        game->frames(1);
    }

    void shoot(const std::string& name) {
        game->frames(3);
        gl->clear(0.20f, 0.26f, 0.18f);
        // An ASSERT here returns from shoot() only, not from the test, so shoot() is kept as each
        // test's last call.
        ASSERT_TRUE(eng::ui::render_ui(game->world(), {size.width, size.height}));
        ASSERT_TRUE(gl->save_png(ui_test::screenshot_path("game_guide", name, size.width, size.height)));
        const auto panels = game->world().query<eng::Entity, eng::With<ew::GuidePanel>>().entities();
        ASSERT_EQ(panels.size(), 1u);
        // Comparing with an empty list makes a failure print the texts that stick out.
        EXPECT_EQ(outside_panel(*game, panels.front()), std::vector<std::string>{});
    }

    WindowSize size{};
    // Declared before the game so that it is destroyed after it: members go in reverse order, and
    // the context outlives the game.
    std::unique_ptr<GlTestContext> gl;
    std::unique_ptr<UiTestApp> game;
};

TEST_P(GuideScreens, EnemyPage) {
    const auto& config = *game->world().resource<const ew::ConfigResource>().config;
    const auto entries = ew::build_guide_entries(config, 5);
    ASSERT_FALSE(entries.empty());
    // The entry with the most traits, so the page is full.
    std::uint64_t enemy = entries.front().enemy;
    // A later match replaces an earlier one, so the last boss or death spawner wins; with neither,
    // the first entry stays.
    for (const auto& e : entries)
        if (config.enemies[e.enemy].boss || config.enemies[e.enemy].on_death_spawn)
            enemy = e.enemy;
    open_guide();
    game->click(game->button_labelled(config.enemies[enemy].name));
    // Stops here if the click missed, rather than saving a picture of the wrong page.
    ASSERT_EQ(game->world().resource<const ew::FieldGuide>().page,
              (ew::GuidePage{ew::GuidePage::Enemy{enemy}}));
    ASSERT_TRUE(game->world().resource<const ew::FieldGuide>().open);
    shoot("guide_enemy_page");
}

TEST_P(GuideScreens, SynergyPage) {
    open_guide();
    const auto& config = *game->world().resource<const ew::ConfigResource>().config;
    game->click(game->button_labelled("Tower synergies  1/" + std::to_string(config.synergies.size())));
    ASSERT_EQ(game->world().resource<const ew::FieldGuide>().page,
              (ew::GuidePage{ew::GuidePage::Synergies{}}));
    ASSERT_TRUE(game->world().resource<const ew::FieldGuide>().open);
    shoot("guide_synergy_page");
}

INSTANTIATE_TEST_SUITE_P(Sizes, GuideScreens, ::testing::Values(WindowSize{1600, 900}, WindowSize{1280, 720}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // 1600x900 with a plain x.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
