// The battle HUD drawn off-screen at 1600 x 900 and 1280 x 720 and saved as PNGs for a person to
// look at: a battle under way with a tower selected, and a boss on the field. The asserts check
// that no text sticks out of the box it sits in and the panels stay inside the window.

#include "gl_test_context.hpp"
#include "ui_test_app.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "battle/sim_bridge.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ui/ui_plugin.hpp"
#include "state/battle_resources.hpp"
#include "state/selection.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/hud_root.hpp"
#include "ui/theme.hpp"

namespace {

using ui_test::UiTestApp;

// Puts a battle into a chosen state at each window size, draws the HUD through a GL context and
// saves the picture. SetUp opens the context, starts the game and enters the level; a test then
// changes resources or performs actions and calls shoot, which runs frames, renders, writes the
// PNG and walks the tree with untidy. The same size feeds the context, the layout, the file name
// and the window check.
struct WindowSize {
    int width;
    int height;
};

// The size is part of the name, as in battle_boss_1280x720.png, so the runs at different sizes do
// not overwrite each other. The folder is created when missing.
std::string output_path(const std::string& name, WindowSize size) {
    const std::filesystem::path dir = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "game_hud";
    std::filesystem::create_directories(dir);
    return (dir / (name + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png"))
        .string();
}

// Shown texts whose box leaves their parent's box, and shown panels leaving the window.
std::vector<std::string> untidy(UiTestApp& game, eng::Entity root, WindowSize size) {
    std::vector<std::string> out;
    // A std::function, since the lambda has to call itself by name.
    std::function<void(eng::Entity)> walk = [&](eng::Entity e) {
        // A hidden node ends the walk for its whole subtree, so nothing below it is reported.
        if (!game.shown(e))
            return;
        const eng::Entity parent = eng::parent_of(game.world(), e);
        const auto b = game.box(e);
        if (game.world().get<eng::ui::Text>(e) != nullptr && !parent.is_null()) {
            const auto p = game.box(parent);
            // A box holds left, top, width and height in x, y, z and w. One unit of slack absorbs
            // rounding: in a parent spanning 100 to 300, a text ending at 300.8 passes and one
            // ending at 301.5 is listed. Texts of zero width are skipped.
            if (b && p && b->z > 0.0f &&
                (b->x < p->x - 1.0f || b->y < p->y - 1.0f || b->x + b->z > p->x + p->z + 1.0f ||
                 b->y + b->w > p->y + p->w + 1.0f))
                out.push_back("outside its box: " + ui_test::text_of(game.world(), e));
        }
        // Panels get half a unit of slack on the right and bottom edges but none on the left and
        // top.
        if (b && b->z > 0.0f && game.world().has<ew::BlocksWorldInput>(e) &&
            (b->x < 0.0f || b->y < 0.0f || b->x + b->z > float(size.width) + 0.5f ||
             b->y + b->w > float(size.height) + 0.5f))
            out.push_back("panel outside the window");
        for (eng::Entity c : eng::children_of(game.world(), e))
            walk(c);
    };
    walk(root);
    return out;
}

// Gives the null entity both when no entity carries the marker and when several do.
template <class Marker>
eng::Entity the(UiTestApp& game) {
    auto all = game.world().query<eng::Entity, eng::With<Marker>>().entities();
    return all.size() == 1 ? all.front() : eng::Entity::null();
}

class HudScreens : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        size = GetParam();
        gl = std::make_unique<GlTestContext>(size.width, size.height);
        // Skipping here also skips the test body, so game is never used while still null.
        if (!gl->ok())
            GTEST_SKIP() << "no GL display: " << gl->why_not();
        // Level 2 offers three towers; a fresh save opens only the first level.
        ew::SaveData save;
        // Three open levels are indexes 0 to 2, which makes PlayLevel{2} the last one open.
        save.unlocked_levels = 3;
        game = std::make_unique<UiTestApp>(std::move(save), static_cast<float>(size.width),
                                           static_cast<float>(size.height));
        game->perform(ew::UiAction::PlayLevel{2});
        game->frames(2);
        ASSERT_EQ(game->world().resource<const ew::LevelState>().level, 2u);
    }

    // The ASSERTs leave only this helper, so the caller carries on with its own checks after a
    // failure.
    void shoot(const std::string& name) {
        game->frames(3);
        gl->clear(0.20f, 0.26f, 0.18f);
        ASSERT_TRUE(eng::ui::render_ui(game->world(), {size.width, size.height}));
        ASSERT_TRUE(gl->save_png(output_path(name, size)));
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the offending texts.
        EXPECT_EQ(untidy(*game, the<ew::HudRoot>(*game), size), std::vector<std::string>{});
    }

    void select_a_tower() {
        auto& battle = game->world().resource<ew::SimResource>();
        // Gold is raised first, so that price is not what makes the battle refuse a cell.
        battle.gold = 5000;
        for (std::uint64_t y = 0; y < 40; ++y)
            for (std::uint64_t x = 0; x < 40; ++x) {
                const auto r =
                    battle.apply_command(ew::sim::SimCommand{ew::sim::SimCommand::Build{0, {x, y}}});
                if (r.kind == ew::sim::CommandResult::Kind::DoneWithId) {
                    // The tower's entity is looked up by its battle id only after these frames,
                    // which give the game time to create it.
                    game->frames(2);
                    game->world().resource<ew::SelectedEntity>().entity =
                        game->world().resource<ew::SimEntities>().towers.at(r.id);
                    return;
                }
            }
        ADD_FAILURE() << "no cell takes a tower";
    }

    WindowSize size{};
    // Members are destroyed in reverse order, so the game goes before the GL context it was
    // created under.
    std::unique_ptr<GlTestContext> gl;
    std::unique_ptr<UiTestApp> game;
};

TEST_P(HudScreens, MidWaveWithATowerSelected) {
    select_a_tower();
    game->perform(ew::UiAction::StartWave{});
    game->frames(30);
    const auto first = game->world().resource<const ew::ConfigResource>().config->towers.front().id;
    // Set after the wave has run, so the picture has a chosen build card and a selected tower
    // together.
    game->world().resource<ew::SelectedBuild>().tower = first;
    shoot("battle_tower_selected");
    EXPECT_TRUE(game->shown(the<ew::TowerPanel>(*game)));
}

TEST_P(HudScreens, BranchChoicesAndACardTooltip) {
    select_a_tower();
    game->frames(1);
    game->perform(ew::UiAction::UpgradeTower{});
    game->frames(2);
    const auto& config = *game->world().resource<const ew::ConfigResource>().config;
    eng::Entity card = eng::Entity::null();
    game->world().query<eng::Entity, const ew::BuildCard>().each([&](eng::Entity e, const ew::BuildCard& c) {
        if (c.id == config.towers[1].id)
            card = e;
    });
    const auto box = game->box(card);
    // Also catches a card that was not found, before its box is read.
    ASSERT_TRUE(box.has_value());
    // The pointer goes to the card's centre; the frames run by shoot then bring up the tooltip.
    game->world().resource<eng::ui::UiPointer>().position = {box->x + box->z / 2.0f, box->y + box->w / 2.0f};
    shoot("battle_branches_tooltip");
    EXPECT_TRUE(game->shown(the<ew::BranchChoice>(*game)));
    EXPECT_TRUE(game->shown(the<ew::Tooltip>(*game)));
}

TEST_P(HudScreens, BossWave) {
    auto& battle = game->world().resource<ew::SimResource>();
    const auto& config = *battle.config;
    std::optional<std::uint64_t> boss;
    for (std::uint64_t i = 0; i < config.enemies.size() && !boss; ++i)
        if (config.enemies[i].boss)
            boss = i;
    if (!boss)
        GTEST_SKIP() << "the configuration has no boss";
    game->perform(ew::UiAction::StartWave{});
    game->frames(2);
    // The boss is put straight into the battle's list instead of waiting for its wave. 1300 of
    // 2000 health is 65 percent, and the shield and phase give the bar more to show.
    ew::sim::SimEnemy e;
    e.id = 999999;
    e.enemy_type = *boss;
    e.max_health = 2000.0f;
    e.health = 1300.0f;
    e.shield = 400.0f;
    e.boss_phase = 1;
    battle.enemies.push_back(e);
    game->frames(1);
    // The bar is drawn from the battle's list; the frame is drawn before the battle steps again.
    shoot("battle_boss");
    EXPECT_TRUE(game->shown(the<ew::BossBar>(*game)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudScreens, ::testing::Values(WindowSize{1600, 900}, WindowSize{1280, 720}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, which
                             // "1600x900" satisfies.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
