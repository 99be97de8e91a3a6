// Every menu screen drawn off-screen at 1600 x 900 and 1280 x 720 and saved as a PNG for a
// person to look at. The asserts check what a player would see first: the screen is there, and
// no text sticks out of the box it sits in.

#include "gl_test_context.hpp"
#include "ui_test_app.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ui/ui_plugin.hpp"
#include "save/victory_records.hpp"
#include "ui/banners.hpp"
#include "ui/menu_overlay.hpp"
#include "ui/result_screen.hpp"
#include "ui/tutorial_panel.hpp"

namespace {

using ui_test::UiTestApp;

struct WindowSize {
    int width;
    int height;
};

// A campaign under way: six levels open, a few with stars, one challenge won.
ew::SaveData campaign_save() {
    ew::SaveData save;
    save.unlocked_levels = 6;
    save.record_victory(0, 1, 3, 16);
    save.record_victory(1, 1, 2, 16);
    save.record_victory(4, 0, 1, 16);
    save.challenges.insert("0:iron_will");
    return save;
}

std::string output_path(const std::string& name, WindowSize size) {
    const std::filesystem::path dir = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "game_ui";
    std::filesystem::create_directories(dir);
    return (dir / (name + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png"))
        .string();
}

template <class Marker>
eng::Entity the(UiTestApp& game) {
    auto all = game.world().query<eng::Entity, eng::With<Marker>>().entities();
    return all.size() == 1 ? all.front() : eng::Entity::null();
}

class Screens : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        size = GetParam();
        gl = std::make_unique<GlTestContext>(size.width, size.height);
        if (!gl->ok())
            GTEST_SKIP() << "no GL display: " << gl->why_not();
        game = std::make_unique<UiTestApp>(campaign_save(), static_cast<float>(size.width),
                                           static_cast<float>(size.height));
    }

    // Draws over a plain field colour standing in for the battlefield, saves the picture and
    // returns the pixel at the given share of the window.
    void shoot(const std::string& name) {
        game->frames(3);
        gl->clear(0.20f, 0.26f, 0.18f);
        ASSERT_TRUE(eng::ui::render_ui(game->world(), {size.width, size.height}));
        pixels = gl->read_pixels();
        ASSERT_TRUE(gl->save_png(output_path(name, size)));
    }

    glm::ivec3 pixel_at(float fx, float fy) const {
        const int x = static_cast<int>(fx * static_cast<float>(size.width));
        const int y = static_cast<int>(fy * static_cast<float>(size.height));
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    // Every shown text inside its box, and the entity inside the window.
    template <class Marker>
    void expect_tidy() {
        const eng::Entity root = the<Marker>(*game);
        ASSERT_FALSE(root.is_null());
        EXPECT_TRUE(game->shown(root));
        EXPECT_EQ(ui_test::texts_outside_their_parent(*game, root), std::vector<std::string>{});
    }

    void expect_inside_window(eng::Entity e) {
        const auto b = game->box(e);
        ASSERT_TRUE(b.has_value());
        EXPECT_GT(b->z, 0.0f);
        EXPECT_GE(b->x, 0.0f);
        EXPECT_GE(b->y, 0.0f);
        EXPECT_LE(b->x + b->z, static_cast<float>(size.width));
        EXPECT_LE(b->y + b->w, static_cast<float>(size.height));
    }

    WindowSize size{};
    std::unique_ptr<GlTestContext> gl;
    std::unique_ptr<UiTestApp> game;
    std::vector<std::uint8_t> pixels;
};

TEST_P(Screens, MainMenu) {
    shoot("main_menu");
    expect_tidy<ew::MainMenuRoot>();
    // The left side is darkened by the menu's backdrop, the right side shows the field.
    EXPECT_LT(pixel_at(0.02f, 0.5f).g, pixel_at(0.9f, 0.5f).g);
    expect_inside_window(game->button_labelled("Quit"));
}

TEST_P(Screens, LevelSelect) {
    game->perform(ew::UiAction::LevelSelect{});
    shoot("level_select");
    expect_tidy<ew::LevelSelectRoot>();
    expect_inside_window(game->button_labelled("Back"));
}

TEST_P(Screens, Settings) {
    game->perform(ew::UiAction::OpenSettings{});
    shoot("settings");
    expect_tidy<ew::SettingsRoot>();
    expect_inside_window(game->button_labelled("Done"));
}

TEST_P(Screens, Credits) {
    game->perform(ew::UiAction::Credits{});
    shoot("credits");
    expect_tidy<ew::CreditsRoot>();
    expect_inside_window(game->button_labelled("Back"));
}

TEST_P(Screens, Pause) {
    game->perform(ew::UiAction::PlayLevel{0});
    game->frames(2);
    game->perform(ew::UiAction::Pause{});
    shoot("pause");
    expect_tidy<ew::PauseRoot>();
    expect_inside_window(game->button_labelled("Main Menu"));
}

TEST_P(Screens, Victory) {
    game->perform(ew::UiAction::PlayLevel{1});
    game->frames(2);
    game->world().resource<ew::LastVictory>().stars = 2;
    game->set_state(ew::GameState::Victory);
    shoot("victory");
    expect_tidy<ew::ResultRoot>();
    expect_inside_window(game->button_labelled("Level Select"));
}

TEST_P(Screens, Defeat) {
    game->perform(ew::UiAction::PlayLevel{2});
    game->frames(2);
    game->set_state(ew::GameState::GameOver);
    shoot("defeat");
    expect_tidy<ew::ResultRoot>();
    expect_inside_window(game->button_labelled("Try on Easy"));
}

TEST_P(Screens, WaveBannerAndTutorial) {
    game->perform(ew::UiAction::PlayLevel{0});
    game->frames(2);
    const ew::UiAssets& fonts = game->world().resource<const ew::UiAssets>();
    const ew::BannerSpec wave = ew::wave_banner(2, 12);
    const eng::Entity banner = ew::spawn_banner(game->world(), fonts, wave.small_text, wave.big_text,
                                                wave.big_color, wave.seconds, wave.big_first);
    game->world().get<ew::Banner>(banner)->elapsed = 0.5f; // fully faded in
    ew::spawn_tutorial_panel(game->world(), 4, fonts);
    shoot("banner_tutorial");
    EXPECT_EQ(ui_test::texts_outside_their_parent(*game, banner), std::vector<std::string>{});
    // The root spans the window and breathes with its scale; its lines must stay on screen.
    for (eng::Entity line : eng::children_of(game->world(), banner))
        expect_inside_window(line);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, Screens,
                         ::testing::Values(WindowSize{1600, 900}, WindowSize{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A small or oddly shaped window still shows the credits' Back button inside the panel.
class SmallCredits : public Screens {};

TEST_P(SmallCredits, BackButtonStaysReachable) {
    game->perform(ew::UiAction::Credits{});
    shoot("credits");
    const eng::Entity back = game->button_labelled("Back");
    expect_inside_window(back);
    game->click(back);
    EXPECT_EQ(game->world().resource<const ew::UiScreen>().screen, ew::MenuScreen::MainMenu);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SmallCredits,
                         ::testing::Values(WindowSize{640, 360}, WindowSize{1600, 500},
                                           WindowSize{800, 1200}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
