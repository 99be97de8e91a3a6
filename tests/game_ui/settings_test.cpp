// The settings panel: the value texts, the steps of the cycling settings, the loadout toggle
// and a change made with the mouse showing and reaching the save at once.

#include <gtest/gtest.h>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "ui/menu_overlay.hpp"
#include "ui/ui_actions.hpp"
#include "ui/window_mode.hpp"
#include "ui_test_app.hpp"

namespace {

using ew::SettingKind;

TEST(SettingValues, TextsForEveryKind) {
    ew::GameSettings on;
    on.show_fps = true;
    // This flag is stored the other way round from its label: false means that projectile lights
    // read On.
    on.disable_bullet_lights = false;
    on.music_volume = 0.75f;
    on.sfx_volume = 0.8f;
    on.high_graphics = true;
    on.nature_shadows_enabled = true;
    on.render_scale = 0.85f;
    on.fullscreen = true;
    on.color_blind = true;
    ew::GameSettings off;
    off.show_fps = false;
    off.disable_bullet_lights = true;
    off.music_volume = 0.0f;
    // A volume of zero or below reads Off, so a negative value from a save never shows as a
    // negative percentage.
    off.sfx_volume = -0.5f;
    off.high_graphics = false;
    off.nature_shadows_enabled = false;
    // Zero means Auto for the render scale, where the same number means Off for a volume.
    off.render_scale = 0.0f;
    off.fullscreen = false;
    off.color_blind = false;
    struct Case {
        SettingKind kind;
        const char* when_on;
        const char* when_off;
    };
    const Case cases[] = {
        {SettingKind::ShowFps, "On", "Off"},           {SettingKind::ProjectileLights, "On", "Off"},
        {SettingKind::MusicVolume, "75%", "Off"},      {SettingKind::EffectsVolume, "80%", "Off"},
        {SettingKind::GraphicsQuality, "High", "Low"}, {SettingKind::Shadows, "On", "Off"},
        {SettingKind::Resolution, "85%", "Auto"},      {SettingKind::FullScreen, "On", "Off"},
        {SettingKind::ColourBlind, "On", "Off"},
    };
    // Both texts are checked for each kind, and the number printed on a failure is the kind's enum
    // value.
    for (const Case& c : cases) {
        EXPECT_EQ(ew::setting_value_text(c.kind, on), c.when_on) << static_cast<int>(c.kind);
        EXPECT_EQ(ew::setting_value_text(c.kind, off), c.when_off) << static_cast<int>(c.kind);
    }
    ew::GameSettings odd;
    odd.music_volume = 0.005f; // above zero: a percentage, even when it rounds to none
    odd.render_scale = 0.7f;
    EXPECT_EQ(ew::setting_value_text(SettingKind::MusicVolume, odd), "0%");
    EXPECT_EQ(ew::setting_value_text(SettingKind::Resolution, odd), "70%");
}

TEST(SettingSteps, VolumeCyclesInQuartersAndWraps) {
    struct Case {
        float from;
        float to;
    };
    // The first three are the plain cycle, which wraps from full to silent. Values between the
    // quarters count as the nearest one before the step: 0.8 is taken as 0.75 and goes to 1.0,
    // while 0.125, halfway, counts as 0.25 and goes to 0.5. A value above the range, 2.0, wraps to
    // 0.
    const Case cases[] = {{0.75f, 1.0f}, {1.0f, 0.0f},   {0.0f, 0.25f},
                          {0.8f, 1.0f},  {0.125f, 0.5f}, {2.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ew::next_volume(c.from), c.to) << c.from;
}

TEST(SettingSteps, RenderScaleCyclesThroughItsSteps) {
    struct Case {
        float from;
        float to;
    };
    // The cycle runs 0 (Auto), 1.0, 0.85, 0.7, 0.5 and back to 0. A value close to a step counts
    // as that step, so 0.855 goes on to 0.7. One that matches none, such as 0.6 or -1.0, starts
    // again at 1.0.
    const Case cases[] = {{0.0f, 1.0f}, {1.0f, 0.85f}, {0.85f, 0.7f},  {0.7f, 0.5f},
                          {0.5f, 0.0f}, {0.6f, 1.0f},  {0.855f, 0.7f}, {-1.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ew::next_render_scale(c.from), c.to) << c.from;
}

TEST(Loadout, TogglesAndMakesRoomByDroppingTheUnavailableFirst) {
    ew::sim::GameConfig config;
    auto ability = [](const char* id, std::uint64_t unlock) {
        ew::sim::AbilityConfig a;
        a.id = id;
        a.unlock_level = unlock;
        return a;
    };
    // Only war_horn has to be unlocked: it is locked for the cases with 1 unlocked and open for
    // the one with 6.
    config.abilities = {ability("meteor", 0), ability("blizzard", 0), ability("barricade", 0),
                        ability("time_rift", 0), ability("war_horn", 5)};
    struct Case {
        const char* name;
        std::vector<std::string> before;
        const char* toggled;
        std::uint64_t unlocked;
        std::vector<std::string> after;
    };
    // A loadout holds three. When it is full, the first entry that is unknown or still locked
    // makes room, and only if there is none does the first entry go. The others keep their order
    // and the new one joins at the end.
    const Case cases[] = {
        {"present: removed", {"meteor", "blizzard"}, "meteor", 1, {"blizzard"}},
        {"room left: appended", {"meteor"}, "blizzard", 1, {"meteor", "blizzard"}},
        {"full: the first goes",
         {"meteor", "blizzard", "barricade"},
         "time_rift",
         1,
         {"blizzard", "barricade", "time_rift"}},
        {"full: an unknown id goes first",
         {"meteor", "gone", "barricade"},
         "time_rift",
         1,
         {"meteor", "barricade", "time_rift"}},
        {"full: a locked one goes first",
         {"meteor", "blizzard", "war_horn"},
         "time_rift",
         1,
         {"meteor", "blizzard", "time_rift"}},
        {"full: unlocked later, the first goes",
         {"meteor", "blizzard", "war_horn"},
         "time_rift",
         6,
         {"blizzard", "war_horn", "time_rift"}},
    };
    for (const Case& c : cases) {
        // A copy, because toggle_loadout edits the list in place and the cases are const.
        std::vector<std::string> loadout = c.before;
        ew::toggle_loadout(loadout, c.toggled, config, c.unlocked);
        EXPECT_EQ(loadout, c.after) << c.name;
    }
}

// A value button pressed with the mouse changes the setting, its text and the save in the
// frames that follow, and every other value keeps its text.
TEST(SettingsPanel, ClickChangesTheValueAtOnceAndReachesTheSave) {
    ui_test::UiTestApp game;
    game.perform(ew::UiAction::OpenSettings{});
    // Lets the panel open and its value texts be filled before they are read.
    game.frames(2);
    std::vector<std::pair<ew::SettingKind, std::string>> texts;
    // Looks the text up by its setting on every call, so the checks after the click see the new
    // value. It returns an empty string when no value of that kind exists.
    auto value_text = [&](ew::SettingKind kind) {
        std::string out;
        game.world().query<const eng::ui::Text, const ew::SettingValue>().each(
            [&](const eng::ui::Text& t, const ew::SettingValue& v) {
                if (v.kind == kind)
                    out = t.value;
            });
        return out;
    };
    EXPECT_EQ(value_text(SettingKind::MusicVolume), "75%");
    EXPECT_EQ(value_text(SettingKind::ShowFps), "Off");
    // The value button is the second child of the row that holds the label.
    eng::Entity music_button = eng::Entity::null();
    // The SettingValue sits on the text, but the button to press is its parent.
    game.world().query<eng::Entity, const ew::SettingValue>().each(
        [&](eng::Entity e, const ew::SettingValue& v) {
            if (v.kind == SettingKind::MusicVolume)
                music_button = eng::parent_of(game.world(), e);
        });
    ASSERT_FALSE(music_button.is_null());
    game.click(music_button);
    // One step of the volume cycle, from 0.75 to 1.0.
    EXPECT_FLOAT_EQ(game.world().resource<const ew::GameSettings>().music_volume, 1.0f);
    EXPECT_EQ(value_text(SettingKind::MusicVolume), "100%");
    EXPECT_EQ(value_text(SettingKind::ShowFps), "Off");
    // The save carries its own settings beside the GameSettings resource, so the change has to be
    // checked in both.
    EXPECT_FLOAT_EQ(game.world().resource<const ew::SaveData>().settings.music_volume, 1.0f);
}

TEST(SettingsPanel, ToggleActionsFlipTheirFlags) {
    ui_test::UiTestApp game;
    // A copy, not a reference: a reference would follow the changes, and each comparison below
    // would be of a value with itself.
    const ew::GameSettings before = game.world().resource<const ew::GameSettings>();
    game.perform(ew::UiAction::ToggleShowFps{});
    game.perform(ew::UiAction::ToggleProjectileLights{});
    game.perform(ew::UiAction::ToggleFullscreen{});
    game.perform(ew::UiAction::ToggleColourBlind{});
    game.perform(ew::UiAction::ToggleGraphicsQuality{});
    game.perform(ew::UiAction::ToggleShadows{});
    game.perform(ew::UiAction::CycleEffectsVolume{});
    game.perform(ew::UiAction::CycleRenderScale{});
    const ew::GameSettings& after = game.world().resource<const ew::GameSettings>();
    EXPECT_NE(after.show_fps, before.show_fps);
    EXPECT_NE(after.disable_bullet_lights, before.disable_bullet_lights);
    EXPECT_NE(after.fullscreen, before.fullscreen);
    EXPECT_NE(after.color_blind, before.color_blind);
    EXPECT_NE(after.high_graphics, before.high_graphics);
    EXPECT_NE(after.nature_shadows_enabled, before.nature_shadows_enabled);
    // The two cycled settings have known results: 1.0 follows the 0.75 step for the volume, and
    // follows Auto for the render scale.
    EXPECT_FLOAT_EQ(after.sfx_volume, 1.0f);
    EXPECT_FLOAT_EQ(after.render_scale, 1.0f);
}

} // namespace

namespace {

// Headless there is no window: the test gives the game one to steer.
TEST(WindowModeSetting, FollowsFullScreenAndIgnoresOtherSettings) {
    ew::SaveData save;
    // Set before the app is built from this save, so that full screen is already the setting when
    // the window arrives.
    save.settings.fullscreen = true;
    ui_test::UiTestApp game(save);
    game.world().insert_resource(eng::PrimaryWindow{});
    // Reads the window anew on each call, so every check sees the mode left by the latest frame.
    auto mode = [&] { return game.world().resource<const eng::PrimaryWindow>().mode; };
    // Changes a setting that has nothing to do with the window; the mode must still be the full
    // screen asked for by the save.
    game.perform(ew::UiAction::CycleMusicVolume{});
    game.frames(1);
    EXPECT_EQ(mode(), eng::WindowMode::BorderlessFullscreen);
    game.perform(ew::UiAction::ToggleFullscreen{});
    game.frames(1);
    EXPECT_EQ(mode(), eng::WindowMode::Windowed);
    // A window the platform put into full screen follows the setting again at its next change.
    game.world().resource<eng::PrimaryWindow>().mode = eng::WindowMode::BorderlessFullscreen;
    // The music volume is again the setting that changes, yet the window goes back to Windowed,
    // because the full-screen setting has been off since the toggle above.
    game.perform(ew::UiAction::CycleMusicVolume{});
    game.frames(1);
    EXPECT_EQ(mode(), eng::WindowMode::Windowed);
    EXPECT_EQ(ew::wanted_window_mode(game.world().resource<const ew::GameSettings>()),
              eng::WindowMode::Windowed);
}

} // namespace
