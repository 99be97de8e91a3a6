#pragma once
// The menu screens outside the battle HUD, built once at start-up and then only shown or
// hidden: the vignette, main menu, level select, credits, settings, pause and result overlays.

#include <cstdint>
#include <string>

#include "eng/ecs/entity.hpp"
#include "eng/ecs/system_param.hpp"
#include "save/save_data.hpp"
#include "state/game_state.hpp"
#include "ui/theme.hpp"

namespace ew {

struct MainMenuRoot {};
struct LevelSelectRoot {};
struct LevelSelectContent {};
struct CreditsRoot {};
// The credits text's scrolling box: the text moves inside it, the Back button never does.
struct CreditsScroll {};
struct SettingsRoot {};
struct PauseRoot {};
struct ResultRoot {};
struct ResultContent {};
// UI shown only outside a Gauntlet run.
struct NotInRun {};

// Which setting a value text shows.
enum class SettingKind : std::uint8_t {
    ShowFps = 0,
    ProjectileLights = 1,
    MusicVolume = 2,
    EffectsVolume = 3,
    GraphicsQuality = 4,
    Shadows = 5,
    Resolution = 6,
    FullScreen = 7,
    ColourBlind = 8,
};

struct SettingValue {
    SettingKind kind = SettingKind::ShowFps;
};

// "On"/"Off", "High"/"Low", a volume or scale as a whole percentage, "Off" for no volume and
// "Auto" for the automatic render scale.
std::string setting_value_text(SettingKind kind, const GameSettings& settings);

enum class MenuPanel : std::uint8_t { MainMenu, LevelSelect, Credits, Settings, Pause, Result, Hud };

// Whether the panel shows in this game state and menu screen.
bool menu_panel_shown(MenuPanel panel, GameState state, const UiScreen& screen);

// A themed button `width` px wide with the label in the heading font.
eng::Entity spawn_menu_button(eng::World& world, eng::Entity parent, UiAction action, ButtonKind kind,
                              const std::string& label, const UiAssets& fonts, float width);
// A settings row: the label on the left, a value button on the right that performs `action`.
eng::Entity spawn_settings_row(eng::World& world, eng::Entity parent, const UiAssets& fonts,
                               const std::string& label, UiAction action, SettingKind kind);

// The whole credits text: the typefaces, music, sounds and icons with their authors and licences.
const std::string& credits_text();

// Start-up, after the UI assets: spawns every menu screen, hidden.
void build_menu_overlay(eng::World& world);
// Shows and hides the screens when the game state or the menu screen changed (and on its first run).
void sync_menu_panels(eng::World& world, eng::Local<bool> ran);
// Writes every setting's value text when the settings changed (and on its first run).
void update_setting_values(eng::World& world, eng::Local<bool> ran);
// The mouse wheel over the credits moves their text.
void scroll_credits(eng::World& world);

} // namespace ew
