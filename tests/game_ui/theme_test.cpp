// The theme kit's rules: the UI scale, the panel and button bundles, the button looks by
// pointer state, icon lookups and icon file paths.

#include <gtest/gtest.h>

#include "eng/app/state.hpp"
#include "eng/ecs/world.hpp"
#include "ui/icon_files.hpp"
#include "ui/theme.hpp"
#include "ui/theme_colors.hpp"
#include "ui/theme_systems.hpp"
#include "ui/ui_scale.hpp"
#include "ui_test_app.hpp"

namespace {

using eng::ui::Interaction;
using eng::ui::px;

// The scale is the smaller of width / 1600 and height / 900, held between 0.45 and 2.5. For 640 x
// 360 both ratios are 0.4, so the floor raises the result to 0.45; 8000 x 4500 gives 5 and is cut
// to 2.5; 800 x 1200 gives 0.5 against about 1.33, so the width decides.
TEST(UiScale, FollowsTheSmallerRatioWithinItsLimits) {
    struct Case {
        const char* name;
        float width;
        float height;
        float scale;
    };
    const Case cases[] = {
        {"reference", 1600.0f, 900.0f, 1.0f},
        {"wide window limited by its height", 3200.0f, 900.0f, 1.0f},
        {"small window clamped to the floor", 640.0f, 360.0f, 0.45f},
        {"huge window clamped to the ceiling", 8000.0f, 4500.0f, 2.5f},
        {"1280 x 720", 1280.0f, 720.0f, 0.8f},
        {"tall window limited by its width", 800.0f, 1200.0f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ew::ui_scale_for(c.width, c.height), c.scale) << c.name;
}

TEST(UiScale, SystemKeepsTheScaleForAMinimisedWindowAndReadsTheScaleFactor) {
    ui_test::UiTestApp game;
    // Looks the resource up again on every call, so each check reads the value left by the latest
    // frame.
    auto scale = [&] { return game.world().resource<const eng::ui::UiScale>().value; };
    game.resize(1280.0f, 720.0f);
    game.frames(1);
    EXPECT_FLOAT_EQ(scale(), 0.8f);
    // A window of zero size must leave the stored 0.8 as it was. The ratio rule with its floor
    // would give 0.45 here, so this check tells a kept scale from a recomputed one.
    game.resize(0.0f, 0.0f);
    game.frames(1);
    EXPECT_FLOAT_EQ(scale(), 0.8f);
    // 3200 x 1800 physical pixels at a factor of 2 are the reference's logical size.
    game.world().resource<eng::ui::UiWindow>() = eng::ui::UiWindow{{3200.0f, 1800.0f}, 2.0f};
    game.frames(1);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST(ThemeBundles, BorderIsKeptWhenSetAndGivenWhenAllSidesAreZero) {
    eng::ui::Node one_side;
    // One side that is not zero is enough to count as a border of the caller's own: the bundles
    // must then keep the node's border whole and not fill in the other three sides.
    one_side.border.left = px(2.0f);
    EXPECT_EQ(ew::panel_style(one_side).node.border, one_side.border);
    EXPECT_EQ(ew::button_bundle(ew::UiAction::Quit{}, ew::ButtonKind::Primary, one_side).node.border,
              one_side.border);

    const eng::ui::UiRect thin = eng::ui::UiRect::all(px(1.5f));
    EXPECT_EQ(ew::panel_style({}).node.border, thin);
    EXPECT_EQ(ew::button_bundle(ew::UiAction::Quit{}, ew::ButtonKind::Secondary, {}).node.border, thin);
    // Plain is the exception to the default border: a node with no border stays without one, where
    // Secondary gets 1.5 px on each side.
    EXPECT_EQ(ew::button_bundle(ew::UiAction::Quit{}, ew::ButtonKind::Plain, {}).node.border,
              eng::ui::UiRect{});
}

TEST(ThemeBundles, CornersAreAlwaysReplacedAndContentsCentredOnlyWhereLeftAlone) {
    eng::ui::Node n;
    // Only justify_content is set, so one node covers both rules: the caller's SpaceBetween
    // survives, while the untouched align_items becomes Center. A caller who wants the default
    // alignment therefore can't ask for it just by leaving the field alone.
    n.justify_content = eng::ui::JustifyContent::SpaceBetween;
    const ew::ButtonBundle b = ew::button_bundle(ew::UiAction::Quit{}, ew::ButtonKind::Primary, n);
    EXPECT_EQ(b.radius.top_left, px(6.0f));
    EXPECT_EQ(b.radius.bottom_right, px(6.0f));
    EXPECT_EQ(b.node.justify_content, eng::ui::JustifyContent::SpaceBetween);
    EXPECT_EQ(b.node.align_items, eng::ui::AlignItems::Center);
    EXPECT_EQ(ew::panel_style({}).radius.top_right, px(8.0f));
    EXPECT_TRUE(b.action.is<ew::UiAction::Quit>());
}

TEST(ButtonLook, ByKindPointerStateAndDisabled) {
    using ew::ButtonKind;
    const ew::ButtonColors primary = ew::button_base_colors(ButtonKind::Primary);
    const ew::ButtonColors plain = ew::button_base_colors(ButtonKind::Plain);

    // Without a pointer on it an enabled button shows its base colours unchanged, which makes them
    // the yardstick for the pressed and hovered looks below.
    const ew::ButtonLook rest = ew::button_look(ButtonKind::Primary, Interaction::None, false);
    EXPECT_EQ(rest.colors, primary);
    EXPECT_FLOAT_EQ(rest.scale, 1.0f);

    // Pressing turns the gradient over.
    const ew::ButtonLook pressed = ew::button_look(ButtonKind::Primary, Interaction::Pressed, false);
    EXPECT_EQ(pressed.colors.top, primary.bottom);
    // The old top colour moves to the bottom and is darkened on the way, so a plain swap of the
    // two colours would fail here. Only the red channel is compared, and the base top must have
    // some red left to lose.
    EXPECT_LT(pressed.colors.bottom.r, primary.top.r);
    EXPECT_EQ(pressed.colors.border, primary.border);
    EXPECT_FLOAT_EQ(pressed.scale, 0.97f);

    const ew::ButtonLook hovered = ew::button_look(ButtonKind::Primary, Interaction::Hovered, false);
    EXPECT_GT(hovered.colors.top.r, primary.top.r);
    EXPECT_FLOAT_EQ(hovered.scale, 1.04f);

    // A plain button shows its background on hover; its border stays transparent.
    const ew::ButtonLook plain_hover = ew::button_look(ButtonKind::Plain, Interaction::Hovered, false);
    EXPECT_FLOAT_EQ(plain_hover.colors.top.a, 1.0f);
    EXPECT_FLOAT_EQ(plain_hover.colors.bottom.a, 1.0f);
    EXPECT_FLOAT_EQ(plain_hover.colors.border.a, 0.0f);
    EXPECT_FLOAT_EQ(plain.top.a, 0.0f);

    // Disabled wins over each pointer state: the colours are the shared disabled set, not a shade
    // of the kind's own, and the scale stays at 1 even where an enabled button would grow to 1.04
    // or shrink to 0.97.
    for (Interaction i : {Interaction::None, Interaction::Hovered, Interaction::Pressed}) {
        const ew::ButtonLook disabled = ew::button_look(ButtonKind::Secondary, i, true);
        EXPECT_EQ(disabled.colors, ew::disabled_button_colors());
        EXPECT_FLOAT_EQ(disabled.scale, 1.0f);
    }
}

TEST(ButtonLook, LightnessShiftsKeepAlphaAndStopAtWhiteAndBlack) {
    const eng::ui::Color c{0.4f, 0.2f, 0.1f, 0.3f};
    EXPECT_FLOAT_EQ(ew::shift_lightness(c, 0.1f).a, 0.3f);
    // A shift of 5 is far beyond the range, so it must stop at white rather than wrap round or
    // leave 0 to 1. The small tolerance allows for rounding in the arithmetic.
    const eng::ui::Color white = ew::shift_lightness(c, 5.0f);
    EXPECT_NEAR(white.r, 1.0f, 1e-5f);
    EXPECT_NEAR(white.b, 1.0f, 1e-5f);
    const eng::ui::Color black = ew::shift_lightness(c, -5.0f);
    EXPECT_NEAR(black.g, 0.0f, 1e-5f);
    // A zero shift is compared exactly: it has to hand back the same colour, with no rounding
    // drift.
    EXPECT_EQ(ew::shift_lightness(c, 0.0f), c);
}

// The styling system on the assembled game: a disabled button keeps its disabled look while
// hovered, and gets its kind's look back once enabled even when the pointer does not move.
TEST(ButtonStyling, DisabledAndEnabledAgain) {
    ui_test::UiTestApp game;
    const eng::Entity quit = game.button_labelled("Quit");
    ASSERT_FALSE(quit.is_null());
    // The top side of the border stands for the whole look, since the disabled and the enabled
    // colours are told apart by it. The lambda reads the component afresh after each frame.
    auto border = [&] { return game.world().get<eng::ui::BorderColor>(quit)->top; };
    game.world().insert(quit, ew::Disabled{});
    game.frames(1);
    EXPECT_EQ(border(), ew::disabled_button_colors().border);
    // Written straight onto the entity in place of moving a pointer. Disabled is still there, so
    // neither the border nor the hover scale may react.
    game.world().insert(quit, Interaction::Hovered);
    game.frames(1);
    EXPECT_EQ(border(), ew::disabled_button_colors().border);
    EXPECT_FLOAT_EQ(game.world().get<ew::HoverScale>(quit)->value, 1.0f);
    // Removing the component is the only change made before this frame, so the styling has to
    // answer to the removal itself and not just to a new Interaction value.
    game.world().remove<ew::Disabled>(quit);
    game.frames(1);
    EXPECT_EQ(border(), ew::button_base_colors(ew::ButtonKind::Secondary).border);
}

TEST(HoverEasing, MovesByTheRealFrameAndLeavesNearTargetsAlone) {
    // After 1/36 s half of the gap is covered: from 1.0 towards 1.04 the gap is 0.04, so the
    // result is 1.02.
    EXPECT_FLOAT_EQ(ew::eased_hover_scale(1.0f, 1.04f, 1.0f / 36.0f), 1.02f);
    EXPECT_FLOAT_EQ(ew::eased_hover_scale(1.0f, 1.04f, 1.0f), 1.04f); // a long frame lands on it
    // Only 0.0005 is left to go, which counts as close enough: the value comes back untouched even
    // though half a second would have carried it much nearer.
    EXPECT_FLOAT_EQ(ew::eased_hover_scale(1.0395f, 1.04f, 0.5f), 1.0395f);
}

TEST(Icons, MissingNamesGiveTheFallback) {
    ew::UiAssets assets;
    // The two ids differ, so the number that comes back shows whether the lookup found the entry
    // (9) or fell back (7). An empty name is treated as one more missing name.
    assets.fallback_icon = eng::Handle<eng::Image>{eng::AssetId{7}};
    assets.icons["tower_arbalest"] = eng::Handle<eng::Image>{eng::AssetId{9}};
    EXPECT_EQ(ew::icon(assets, "tower_arbalest").id.value, 9u);
    EXPECT_EQ(ew::icon(assets, "tower_nonesuch").id.value, 7u);
    EXPECT_EQ(ew::icon(assets, "").id.value, 7u);
}

TEST(Icons, FilePathsStayInTheIconFolder) {
    struct Case {
        const char* name;
        const char* path; // null: refused
    };
    const Case cases[] = {
        {"star", "icons/star.png"},
        {"tower_arbalest", "icons/tower_arbalest.png"},
        {"tower_..", "icons/tower_...png"}, // no separator: still a file in the folder
        {"tower_../../config", nullptr},
        {"ability_..\\secret", nullptr},
        {"/etc/passwd", nullptr},
        {"..", nullptr},
        {".", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto path = ew::icon_file_path(c.name);
        // A null path in the table means the name must be refused. For the others, value_or puts
        // the word "refused" into the failure message instead of reading an empty optional.
        if (c.path == nullptr)
            EXPECT_FALSE(path.has_value()) << c.name;
        else
            EXPECT_EQ(path.value_or("refused"), c.path) << c.name;
    }
    // The length is given because a view made from the bare literal would stop at the zero byte
    // and see just "a". The full three characters must be refused.
    EXPECT_FALSE(ew::icon_file_path(std::string_view("a\0b", 3)).has_value());
}

TEST(Icons, NamesFollowTheConfigurationAfterTheFixedOnes) {
    ew::sim::GameConfig config;
    config.towers.resize(1);
    config.towers[0].id = "arbalest";
    config.enemies.resize(1);
    config.enemies[0].id = "../ghoul";
    config.abilities.resize(1);
    config.abilities[0].id = "meteor";
    const auto names = ew::icon_names(config);
    // There are 40 fixed names at indices 0 to 39, then one each for the tower, the enemy and the
    // ability: 40 + 3 = 43. Adding a fixed name shifts each index checked below.
    ASSERT_EQ(names.size(), 43u);
    EXPECT_EQ(names.front(), "lives");
    EXPECT_EQ(names[39], "challenge");
    EXPECT_EQ(names[40], "tower_arbalest");
    EXPECT_EQ(names[41], "enemy_../ghoul");
    EXPECT_EQ(names[42], "ability_meteor");
    // The list passes a bad id through with its prefix; it is the path step that turns it down,
    // because of the slash.
    EXPECT_FALSE(ew::icon_file_path(names[41]).has_value());
}

TEST(Icons, FallbackImageIsASoftShapeWithClearCorners) {
    const eng::Image image = ew::fallback_icon_image();
    ASSERT_EQ(image.width, 32u);
    ASSERT_EQ(image.pixels.size(), 32u * 32u * 4u);
    // Pixels are stored row by row with four bytes each and alpha last. For (16, 16) that is (16 *
    // 32 + 16) * 4 + 3 = 2115.
    auto alpha = [&](int x, int y) { return image.pixels[(static_cast<std::size_t>(y) * 32 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(16, 16), 255);
}

} // namespace

#include <filesystem>

#include "eng/app/app.hpp"
#include "eng/assets/asset_plugin.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/render/image.hpp"
#include "state/battle_resources.hpp"

namespace {

// An icon folder holding only "star.png": the missing icons, already on screen or asked for
// later, end up as the fallback image and the present one keeps its own.
TEST(Icons, MissingFilesAreSwappedForTheFallback) {
    const std::filesystem::path folder =
        std::filesystem::path(EW_TEST_OUTPUT_DIR) / "game_ui" / "icon_folder_fixture";
    // Clears what an earlier run left behind, since a stray file in the folder could make a
    // missing icon load after all.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "icons");
    // A 2 x 2 image at four bytes a pixel needs exactly 16 bytes.
    ASSERT_TRUE(
        eng::write_png((folder / "icons" / "star.png").string(), 2, 2, std::vector<std::uint8_t>(16, 200))
            .ok());
    eng::App app;
    app.add_plugins(eng::CorePlugins{}, eng::AssetPlugin{folder});
    auto config = std::make_shared<ew::sim::GameConfig>();
    config->towers.resize(1);
    config->towers[0].id = "../escape";
    app.insert_resource(ew::ConfigResource{config});
    app.add_systems(eng::Update, ENG_SYSTEM(ew::settle_missing_icons));
    eng::World& world = app.world();
    ew::load_ui_assets(world);
    const ew::UiAssets& assets = world.resource<const ew::UiAssets>();
    EXPECT_EQ(assets.icons.count("tower_../escape"), 0u); // refused, never asked of the loader
    // Spawned before the loader has been waited for, so this image holds the handle of a file that
    // will turn out to be missing and has to be swapped while on screen.
    const eng::Entity lock =
        ew::spawn_icon(world, eng::Entity::null(), assets, "lock", 20.0f, ew::ui_colors::muted);
    const eng::Entity star =
        ew::spawn_icon(world, eng::Entity::null(), assets, "star", 20.0f, ew::ui_colors::gold);
    // Remembered before the frames run, to show later that settling the missing icons left the
    // good one alone.
    const auto star_handle = world.get<eng::ui::UiImage>(star)->image;
    // Each round lets the loader finish its work and then runs a frame so that the systems can act
    // on the outcome. Several rounds leave room for steps that take effect a frame later.
    for (int i = 0; i < 4; ++i) {
        world.resource<const eng::AssetServer>().wait_idle();
        app.update();
    }
    const ew::UiAssets& settled = world.resource<const ew::UiAssets>();
    EXPECT_EQ(world.get<eng::ui::UiImage>(lock)->image, settled.fallback_icon);
    // The swap replaces the image only; the tint given at spawning stays.
    EXPECT_EQ(world.get<eng::ui::UiImage>(lock)->color, ew::ui_colors::muted);
    EXPECT_EQ(world.get<eng::ui::UiImage>(star)->image, star_handle);
    EXPECT_NE(star_handle, settled.fallback_icon);
    EXPECT_EQ(ew::icon(settled, "trophy"), settled.fallback_icon);
    // Comparing handles would pass even with nothing behind them, so this makes sure the fallback
    // image really is stored.
    EXPECT_NE(world.resource<const eng::Assets<eng::Image>>().get(settled.fallback_icon), nullptr);
}

} // namespace
