// The Codex panel with a few ranks bought, drawn off-screen at 1600 x 900 and 1280 x 720 and
// saved for a person to look at. The asserts check that the panel stays inside the window and
// its texts inside their boxes.

#include "gl_test_context.hpp"
#include "ui_test_app.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ui/ui_components.hpp"
#include "eng/ui/ui_plugin.hpp"
#include "ui/codex/codex_panel.hpp"

namespace {

struct WindowSize {
    int width;
    int height;
};

// Nineteen stars (six levels at three, one challenge), nine spent: two Tactics ranks, one of
// War Chest and one of Spellcraft.
ew::SaveData save_with_ranks() {
    ew::SaveData save;
    save.unlocked_levels = 7;
    for (std::uint64_t level = 0; level < 6; ++level)
        save.record_victory(level, 1, 3, 16);
    save.challenges.insert("0:iron_will");
    save.codex = {2, 1, 0, 1};
    return save;
}

class CodexShot : public ::testing::TestWithParam<WindowSize> {};

TEST_P(CodexShot, PanelWithRanksBought) {
    const WindowSize size = GetParam();
    GlTestContext gl(size.width, size.height);
    if (!gl.ok())
        GTEST_SKIP() << "no GL display: " << gl.why_not();
    ui_test::UiTestApp game(save_with_ranks(), static_cast<float>(size.width),
                            static_cast<float>(size.height));
    game.perform(ew::UiAction::LevelSelect{});
    game.frames(1);
    game.world().resource<ew::UiScreen>().codex_open = true; // what the level select's button asks
    game.frames(4);
    gl.clear(0.20f, 0.26f, 0.18f);
    ASSERT_TRUE(eng::ui::render_ui(game.world(), {size.width, size.height}));
    const std::filesystem::path dir = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "game_codex";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(gl.save_png(
        (dir / ("codex_panel_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png"))
            .string()));

    const auto panels = game.world().query<eng::Entity, eng::With<ew::CodexPanel>>().entities();
    ASSERT_EQ(panels.size(), 1u);
    const auto box = game.box(panels.front());
    ASSERT_TRUE(box.has_value());
    EXPECT_GE(box->x, 0.0f);
    EXPECT_GE(box->y, 0.0f);
    EXPECT_LE(box->x + box->z, static_cast<float>(size.width));
    EXPECT_LE(box->y + box->w, static_cast<float>(size.height));
    // Every text inside the box of the node it sits in.
    std::vector<std::string> outside;
    std::function<void(eng::Entity)> walk = [&](eng::Entity e) {
        const eng::Entity parent = eng::parent_of(game.world(), e);
        if (game.world().get<eng::ui::Text>(e) != nullptr && !parent.is_null()) {
            const auto b = game.box(e);
            const auto p = game.box(parent);
            if (b && p && b->z > 0.0f &&
                (b->x < p->x - 1.0f || b->y < p->y - 1.0f || b->x + b->z > p->x + p->z + 1.0f ||
                 b->y + b->w > p->y + p->w + 1.0f))
                outside.push_back(ui_test::text_of(game.world(), e));
        }
        for (eng::Entity c : eng::children_of(game.world(), e))
            walk(c);
    };
    walk(panels.front());
    EXPECT_EQ(outside, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sizes, CodexShot, ::testing::Values(WindowSize{1600, 900}, WindowSize{1280, 720}));

} // namespace
