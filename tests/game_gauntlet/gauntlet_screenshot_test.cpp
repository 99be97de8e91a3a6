// The Gauntlet panels drawn off-screen at 1600 x 900 and 1280 x 720 and saved as PNGs for a
// person to look at: the start panel, the road map mid-run, the reward, the merchant, an
// encounter and the run-over panel. The asserts check what a player would notice first: the
// panel is there, no text leaves its box and the buttons lie inside the window.

#include "gl_test_context.hpp"
#include "ui_test_app.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ui/ui_plugin.hpp"
#include "ew/run/offers.hpp"
#include "gauntlet_fixtures.hpp"
#include "ui/gauntlet/gauntlet_flow.hpp"

namespace {

using ui_test::UiTestApp;
using Kind = ew::GauntletAction::Kind;
using ew::run::Pending;

struct WindowSize {
    int width;
    int height;
};

// The size is part of the name, as in road_map_1600x900.png, so the runs at the two sizes do not
// overwrite each other. Creating a directory that already exists is no error.
std::string output_path(const std::string& name, WindowSize size) {
    const std::filesystem::path dir = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "game_gauntlet";
    std::filesystem::create_directories(dir);
    return (dir / (name + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png"))
        .string();
}

// The tests share one order: SetUp makes a GL context of the parameter's size, open() starts a
// game at that size with the overlay requested, and shoot() draws it. Button checks come after
// shoot(), when the frames that lay out the panel have run.
class GauntletScreens : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        size = GetParam();
        gl = std::make_unique<GlTestContext>(size.width, size.height);
        // A skip in SetUp keeps the test body from running, so a machine with no display reports a
        // skip and not a failure.
        if (!gl->ok())
            GTEST_SKIP() << "no GL display: " << gl->why_not();
    }

    void open(ew::SaveData save) {
        game = std::make_unique<UiTestApp>(std::move(save), static_cast<float>(size.width),
                                           static_cast<float>(size.height));
        game->world().resource<ew::GauntletRequests>().queue.push_back({Kind::OpenGauntlet, {}});
        game->frames(2);
    }

    // The picture is saved before the text check, so a panel that fails the check still has its
    // PNG. A failed ASSERT here leaves only this helper; the calling test goes on.
    void shoot(const std::string& name) {
        game->frames(3);
        gl->clear(0.20f, 0.26f, 0.18f);
        ASSERT_TRUE(eng::ui::render_ui(game->world(), {size.width, size.height}));
        ASSERT_TRUE(gl->save_png(output_path(name, size)));
        expect_tidy();
    }

    // Every shown text inside the box of the node it sits in.
    void expect_tidy() {
        auto roots = game->world().query<eng::Entity, eng::With<ew::GauntletRoot>>().entities();
        ASSERT_EQ(roots.size(), 1u);
        ASSERT_TRUE(game->shown(roots.front()));
        EXPECT_EQ(ui_test::texts_outside_their_parent(*game, roots.front()), std::vector<std::string>{});
    }

    // The box holds its left and top in x and y and its width and height in z and w. Touching the
    // edge is allowed: in a window 1280 wide, a right end of exactly 1280 passes.
    void expect_inside_window(const std::string& label) {
        const eng::Entity e = game->button_labelled(label);
        ASSERT_FALSE(e.is_null()) << label;
        const auto b = game->box(e);
        ASSERT_TRUE(b.has_value());
        EXPECT_GE(b->x, 0.0f) << label;
        EXPECT_GE(b->y, 0.0f) << label;
        EXPECT_LE(b->x + b->z, static_cast<float>(size.width)) << label;
        EXPECT_LE(b->y + b->w, static_cast<float>(size.height)) << label;
    }

    WindowSize size{};
    // Members are destroyed in reverse order, so with this one declared first the game ends while
    // its GL context still exists.
    std::unique_ptr<GlTestContext> gl;
    std::unique_ptr<UiTestApp> game;
};

ew::SaveData with_run(ew::run::RunState run) {
    ew::SaveData save;
    save.gauntlet_best = 3100;
    save.gauntlet_runs = 4;
    save.run = std::move(run);
    return save;
}

TEST_P(GauntletScreens, StartPanel) {
    ew::SaveData save;
    save.gauntlet_best = 3100;
    save.gauntlet_runs = 4;
    open(std::move(save));
    shoot("start_panel");
    expect_inside_window("Begin");
    expect_inside_window("Back");
}

TEST_P(GauntletScreens, RoadMapMidRun) {
    ew::run::RunState run = gauntlet_test::run_mid_map();
    // Put on top of the played run so the panel has these extras to lay out as well: a curse of
    // 1.15 means enemies 15% tougher, and day 20454 reads as Jan 1.
    run.relics = {ew::run::Relic::WarChest, ew::run::Relic::FieldMedic};
    run.curse = 1.15f;
    run.daily = 20454;
    open(with_run(std::move(run)));
    shoot("road_map");
    expect_inside_window("Enter Battle");
    expect_inside_window("Abandon");
}

TEST_P(GauntletScreens, Reward) {
    ew::run::RunState run = gauntlet_test::fresh_run();
    const auto& config = *gauntlet_test::shipped_config();
    run.choose_node(config, *gauntlet_test::first_floor_node(run, ew::run::NodeKind::Battle));
    run.renown = 75;
    run.lives = 17;
    run.battles_won = 1;
    // Replaces the pending battle with a reward of three different kinds of card, so three card
    // styles share one picture.
    run.pending =
        Pending{Pending::Reward{{*ew::run::tower_card(config, config.towers.back().id),
                                 *ew::run::boon_card(config, run.towers.front(), ew::run::Boon::Honed),
                                 ew::run::relic_card(ew::run::Relic::ArcaneFocus)}}};
    open(with_run(std::move(run)));
    shoot("reward");
    expect_inside_window("Skip (+10 renown)");
}

TEST_P(GauntletScreens, Merchant) {
    ew::run::RunState run = gauntlet_test::fresh_run();
    const auto& config = *gauntlet_test::shipped_config();
    run.renown = 80; // the relics at 90 are out of reach
    run.lives = 14;
    Pending::Shop shop;
    shop.offers = {*ew::run::tower_card(config, config.towers.back().id),
                   *ew::run::power_card(config, config.abilities.back().id),
                   *ew::run::boon_card(config, run.towers.front(), ew::run::Boon::Swift),
                   ew::run::relic_card(ew::run::Relic::BountyHunter),
                   ew::run::relic_card(ew::run::Relic::KindredSpirits)};
    // The marks run parallel to the offers, so the second one, the power card, is sold. With
    // healed set, mending is not usable although 80 renown would cover its price of 30.
    shop.sold = {false, true, false, false, false};
    shop.healed = true;
    run.pending = Pending{shop};
    open(with_run(std::move(run)));
    shoot("merchant");
    expect_inside_window("Leave");
}

TEST_P(GauntletScreens, Encounter) {
    ew::run::RunState run = gauntlet_test::fresh_run();
    run.pending = Pending{Pending::Event{ew::run::make_event(0)}};
    open(with_run(std::move(run)));
    shoot("encounter");
}

TEST_P(GauntletScreens, RunOver) {
    ew::run::RunState run = gauntlet_test::run_mid_map();
    run.pending = Pending{Pending::Finished{ew::run::RunOutcome::Defeat}};
    open(with_run(std::move(run)));
    shoot("run_over");
    expect_inside_window("Finish");
}

// Runs the six tests at both sizes, twelve in all. The name function gives endings such as
// 1600x900 in place of gtest's plain index; gtest accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(WindowSizes, GauntletScreens,
                         ::testing::Values(WindowSize{1600, 900}, WindowSize{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
