/*
 * Spawns the menu panels once, hidden, and afterwards only switches them on and off. Each root
 * carries a marker component; sync_menu_panels asks menu_panel_shown about each panel, using the
 * game state and UiScreen, and show_marked applies the answer to the root's display. Buttons carry
 * a UiAction and do no work here. The setting values are text nodes tagged with SettingValue,
 * which update_setting_values refreshes from GameSettings, and scroll_credits moves the credits
 * text by the mouse wheel. The level select and result panels start as empty containers.
 */
#include "ui/menu_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/input/input_state.hpp"
#include "ui/hud_root.hpp"
#include "ui/theme_colors.hpp"

namespace ew {

using eng::ui::Node;
using eng::ui::percent;
using eng::ui::px;
using eng::ui::UiRect;

namespace {

std::string on_off(bool on) {
    return on ? "On" : "Off";
}

// Takes a fraction and rounds to a whole number: 0.75 gives "75%".
std::string whole_percent(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f%%", static_cast<double>(v) * 100.0);
    return buf;
}

} // namespace

std::string setting_value_text(SettingKind kind, const GameSettings& s) {
    switch (kind) {
    case SettingKind::ShowFps:
        return on_off(s.show_fps);
    case SettingKind::ProjectileLights:
        // The setting is stored as a "disable" flag, so it is turned round for display.
        return on_off(!s.disable_bullet_lights);
    case SettingKind::MusicVolume:
        // Zero and below read "Off" instead of "0%"; the effects volume follows the same rule.
        return s.music_volume <= 0.0f ? "Off" : whole_percent(s.music_volume);
    case SettingKind::EffectsVolume:
        return s.sfx_volume <= 0.0f ? "Off" : whole_percent(s.sfx_volume);
    case SettingKind::GraphicsQuality:
        return s.high_graphics ? "High" : "Low";
    case SettingKind::Shadows:
        return on_off(s.nature_shadows_enabled);
    case SettingKind::Resolution:
        // A scale of zero or less stands for automatic and is not a size, so it is never printed
        // as a percentage.
        return s.render_scale <= 0.0f ? "Auto" : whole_percent(s.render_scale);
    case SettingKind::FullScreen:
        return on_off(s.fullscreen);
    case SettingKind::ColourBlind:
        return on_off(s.color_blind);
    }
    // Reached only by a value outside the listed kinds. With no default label, the compiler can
    // warn when a new kind is left out of the switch.
    return "";
}

// The one rule for what is on screen, kept free of the world so that it depends on its arguments
// alone. Open settings hide the main menu, the level select and the pause panel, and these return
// by themselves when the settings close, because `screen` and the state were not changed.
bool menu_panel_shown(MenuPanel panel, GameState state, const UiScreen& ui) {
    const bool menu = state == GameState::MainMenu;
    switch (panel) {
    case MenuPanel::MainMenu:
        return menu && ui.screen == MenuScreen::MainMenu && !ui.settings_open;
    case MenuPanel::LevelSelect:
        return menu && ui.screen == MenuScreen::LevelSelect && !ui.settings_open;
    case MenuPanel::Credits:
        return menu && ui.screen == MenuScreen::Credits;
    case MenuPanel::Settings:
        // Does not look at the game state, so the same panel serves the main menu and a paused
        // battle.
        return ui.settings_open;
    case MenuPanel::Pause:
        return state == GameState::Paused && !ui.settings_open;
    case MenuPanel::Result:
        return state == GameState::GameOver || state == GameState::Victory;
    case MenuPanel::Hud:
        // True in every state but the main menu, so the HUD also stays displayed behind the pause
        // and result panels.
        return !menu;
    }
    return false;
}

// Returns the button, not its label, so callers can add tags to it or change its node. The width
// is fixed in pixels and the height follows from the label and the 12 px padding.
eng::Entity spawn_menu_button(eng::World& world, eng::Entity parent, UiAction action, ButtonKind kind,
                              const std::string& label, const UiAssets& fonts, float width) {
    Node node;
    node.width = px(width);
    node.padding = UiRect::axes(px(20.0f), px(12.0f));
    const eng::Entity button = spawn_button(world, parent, button_bundle(std::move(action), kind, node));
    spawn_text(world, button, label, {fonts.heading_font, 20.0f, ui_colors::cream});
    return button;
}

// Lays out a label on the left and a value button on the right, and returns the row. `action` is
// what a press asks for and `kind` is what the button displays; the two are not checked against
// each other, so a new row must pass a matching pair.
eng::Entity spawn_settings_row(eng::World& world, eng::Entity parent, const UiAssets& fonts,
                               const std::string& label, UiAction action, SettingKind kind) {
    Node row;
    row.width = percent(100.0f);
    row.justify_content = eng::ui::JustifyContent::SpaceBetween;
    row.align_items = eng::ui::AlignItems::Center;
    const eng::Entity e = spawn_node(world, parent, row);
    spawn_text(world, e, label, {fonts.body_font, 17.0f, ui_colors::cream});
    Node value;
    value.width = px(110.0f);
    value.padding = UiRect::axes(px(10.0f), px(8.0f));
    const eng::Entity button =
        spawn_button(world, e, button_bundle(std::move(action), ButtonKind::Secondary, value));
    // Left empty here. The SettingValue tag lets update_setting_values find this text and write
    // the current value on its first run.
    const eng::Entity text = spawn_text(world, button, "", {fonts.bold_font, 15.0f, ui_colors::gold});
    world.insert(text, SettingValue{kind});
    return e;
}

namespace {

// The common overlay form: full screen, dimming what is behind it, catching the pointer,
// centring its one child; hidden until the panel system shows it.
template <class Marker>
eng::Entity spawn_overlay(eng::World& world, int z) {
    Node n = full_screen_node();
    n.justify_content = eng::ui::JustifyContent::Center;
    n.align_items = eng::ui::AlignItems::Center;
    n.display = eng::ui::Display::None;
    return world.spawn(n, eng::ui::BackgroundColor{ui_colors::overlay_dim}, eng::ui::Interaction::None,
                       BlocksWorldInput{}, eng::ui::GlobalZIndex{z}, Marker{});
}

Node column_panel(float width, float padding, float gap) {
    Node n;
    n.width = px(width);
    n.padding = UiRect::all(px(padding));
    n.row_gap = px(gap);
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.align_items = eng::ui::AlignItems::Center;
    return n;
}

eng::ui::ColorStop stop(eng::ui::Color c, float at) {
    return {c, percent(at), 0.5f};
}

// Darkens the edges of the whole window, from clear at 55 % of the radius to 42 % opacity at the
// rim. It has no marker, so sync_menu_panels leaves it displayed in every state; the z of -20
// keeps it below the panels and the pointer passes through it.
void spawn_vignette(eng::World& world) {
    eng::ui::Gradient g;
    g.kind = eng::ui::Gradient::Kind::Radial;
    g.radial.stops = {stop(eng::ui::kTransparent, 55.0f), stop({0.02f, 0.01f, 0.0f, 0.42f}, 100.0f)};
    world.spawn(full_screen_node(), eng::ui::BackgroundGradient{{g}}, eng::ui::GlobalZIndex{-20},
                eng::ui::Pickable::pass_through());
}

void spawn_main_menu(eng::World& world, const UiAssets& fonts) {
    // Unlike the other panels this is no centred overlay: it is a column held to the left edge, 55
    // % of the window wide, over a backdrop that fades from nearly opaque to clear.
    Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    n.left = n.top = n.bottom = px(0.0f);
    n.width = percent(55.0f);
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.justify_content = eng::ui::JustifyContent::Center;
    n.padding.left = px(80.0f);
    n.row_gap = px(14.0f);
    n.display = eng::ui::Display::None;
    eng::ui::Gradient g;
    g.linear.angle = 3.14159265f / 2.0f;
    g.linear.stops = {{{0.02f, 0.015f, 0.01f, 0.9f}, eng::ui::auto_val(), 0.5f},
                      {{0.02f, 0.015f, 0.01f, 0.0f}, eng::ui::auto_val(), 0.5f}};
    const eng::Entity root = world.spawn(n, eng::ui::BackgroundGradient{{g}}, eng::ui::Interaction::None,
                                         BlocksWorldInput{}, MainMenuRoot{});
    spawn_text(world, root, "MOR", {fonts.title_font, 76.0f, ui_colors::gold, true});
    const eng::Entity lower =
        spawn_text(world, root, "VANE", {fonts.title_font, 76.0f, ui_colors::cream, true});
    // Pulls the second half of the title up against the first. Together with the 14 px row gap,
    // the two text boxes overlap by 10 px.
    world.get<Node>(lower)->margin.top = px(-24.0f);
    Node spacer;
    // An empty node still has the row gap on both sides, so title and buttons stand 14 + 24 + 14 =
    // 52 px apart.
    spacer.height = px(24.0f);
    spawn_node(world, root, spacer);
    spawn_menu_button(world, root, UiAction::LevelSelect{}, ButtonKind::Primary, "Campaign", fonts, 280.0f);
    spawn_menu_button(world, root, UiAction::Gauntlet{GauntletAction{GauntletAction::Kind::OpenGauntlet, {}}},
                      ButtonKind::Primary, "The Gauntlet", fonts, 280.0f);
    spawn_menu_button(world, root, UiAction::OpenSettings{}, ButtonKind::Secondary, "Settings", fonts,
                      280.0f);
    spawn_menu_button(world, root, UiAction::Credits{}, ButtonKind::Secondary, "Credits", fonts, 280.0f);
    spawn_menu_button(world, root, UiAction::Quit{}, ButtonKind::Secondary, "Quit", fonts, 280.0f);
}

void spawn_level_select(eng::World& world) {
    // Only the root and an empty column are made here. The cards are spawned under the node tagged
    // LevelSelectContent, whose children can be replaced without touching the overlay.
    const eng::Entity root = spawn_overlay<LevelSelectRoot>(world, 10);
    Node content;
    content.flex_direction = eng::ui::FlexDirection::Column;
    content.align_items = eng::ui::AlignItems::Center;
    content.row_gap = px(10.0f);
    world.insert(spawn_node(world, root, content), LevelSelectContent{});
}

void spawn_credits(eng::World& world, const UiAssets& fonts) {
    const eng::Entity root = spawn_overlay<CreditsRoot>(world, 10);
    Node panel = column_panel(620.0f, 28.0f, 16.0f);
    // The cap is what forces the children to share the height. The title and the Back button
    // refuse to shrink, so the credits frame between them gives way.
    panel.max_height = percent(85.0f);
    panel.overflow.y = eng::ui::OverflowAxis::Clip;
    const eng::Entity p = spawn_panel(world, root, panel);
    const eng::Entity title = spawn_text(world, p, "Credits", {fonts.heading_font, 32.0f, ui_colors::gold});
    world.get<Node>(title)->flex_shrink = 0.0f;
    // The text takes what height is left and scrolls inside it, so the Back button below stays
    // in the panel at every window size. A fade over the box's lower edge shows there is more.
    Node frame;
    frame.width = percent(100.0f);
    frame.flex_direction = eng::ui::FlexDirection::Column;
    // A flex item is not normally squeezed below the height of its content. A minimum of zero
    // lifts that limit; the frame and the scroll box inside it both need it, or the long text
    // would push the Back button out of the panel.
    frame.min_height = px(0.0f);
    const eng::Entity framed = spawn_node(world, p, frame);
    Node scroll;
    scroll.width = percent(100.0f);
    scroll.flex_direction = eng::ui::FlexDirection::Column;
    scroll.min_height = px(0.0f);
    scroll.padding.bottom = px(18.0f);
    scroll.overflow = eng::ui::Overflow::scroll_y();
    const eng::Entity box = spawn_node(world, framed, scroll);
    // scroll_credits matches on these components together: the offset it moves, the interaction
    // that tells it the pointer is over the box, and the marker. Without any one of them the text
    // would stay still.
    world.insert(box, eng::ui::ScrollPosition{}, eng::ui::Interaction::None, CreditsScroll{});
    const eng::Entity text =
        spawn_text(world, box, credits_text(),
                   {fonts.body_font, 13.0f, ui_colors::muted, false, eng::text::Justify::Center});
    // The text has to keep its full height. If it shrank to fit the box, there would be no
    // overflow to scroll through.
    world.get<Node>(text)->flex_shrink = 0.0f;
    Node fade;
    fade.position_type = eng::ui::PositionType::Absolute;
    fade.left = fade.right = fade.bottom = px(0.0f);
    fade.height = px(28.0f);
    // A child of the frame and not of the scroll box, so it stays at the lower edge while the text
    // moves beneath it. The pointer passes through it, which keeps the box hovered there too.
    world.insert(
        spawn_node(world, framed, fade),
        vertical_gradient(ui_colors::with_alpha(ui_colors::panel_bottom, 0.0f), ui_colors::panel_bottom),
        eng::ui::Pickable::pass_through());
    const eng::Entity back =
        spawn_menu_button(world, p, UiAction::MainMenu{}, ButtonKind::Secondary, "Back", fonts, 200.0f);
    world.get<Node>(back)->flex_shrink = 0.0f;
}

void spawn_settings(eng::World& world, const UiAssets& fonts) {
    // Sits at 20, above the overlays at 10. The credits and result panels are not hidden when the
    // settings open, so the order matters there.
    const eng::Entity root = spawn_overlay<SettingsRoot>(world, 20);
    const eng::Entity p = spawn_panel(world, root, column_panel(460.0f, 28.0f, 16.0f));
    Node header;
    header.align_items = eng::ui::AlignItems::Center;
    header.column_gap = px(10.0f);
    const eng::Entity h = spawn_node(world, p, header);
    spawn_icon(world, h, fonts, "settings", 28.0f, ui_colors::gold);
    spawn_text(world, h, "Settings", {fonts.heading_font, 30.0f, ui_colors::gold});
    spawn_settings_row(world, p, fonts, "Graphics quality", UiAction::ToggleGraphicsQuality{},
                       SettingKind::GraphicsQuality);
    spawn_settings_row(world, p, fonts, "Shadows", UiAction::ToggleShadows{}, SettingKind::Shadows);
    spawn_settings_row(world, p, fonts, "Full screen", UiAction::ToggleFullscreen{}, SettingKind::FullScreen);
    spawn_settings_row(world, p, fonts, "Resolution", UiAction::CycleRenderScale{}, SettingKind::Resolution);
    spawn_settings_row(world, p, fonts, "Colour-blind mode", UiAction::ToggleColourBlind{},
                       SettingKind::ColourBlind);
    spawn_settings_row(world, p, fonts, "Projectile lights", UiAction::ToggleProjectileLights{},
                       SettingKind::ProjectileLights);
    spawn_settings_row(world, p, fonts, "Music volume", UiAction::CycleMusicVolume{},
                       SettingKind::MusicVolume);
    spawn_settings_row(world, p, fonts, "Effects volume", UiAction::CycleEffectsVolume{},
                       SettingKind::EffectsVolume);
    spawn_settings_row(world, p, fonts, "Show FPS", UiAction::ToggleShowFps{}, SettingKind::ShowFps);
    spawn_menu_button(world, p, UiAction::CloseSettings{}, ButtonKind::Primary, "Done", fonts, 200.0f);
}

void spawn_pause(eng::World& world, const UiAssets& fonts) {
    const eng::Entity root = spawn_overlay<PauseRoot>(world, 10);
    const eng::Entity p = spawn_panel(world, root, column_panel(360.0f, 28.0f, 12.0f));
    spawn_text(world, p, "Paused", {fonts.heading_font, 34.0f, ui_colors::gold});
    Node spacer;
    spacer.height = px(6.0f);
    spawn_node(world, p, spacer);
    spawn_menu_button(world, p, UiAction::Resume{}, ButtonKind::Primary, "Resume", fonts, 260.0f);
    // Restart Level and Level Select carry the NotInRun tag; Resume, Settings and Main Menu do
    // not. The tag goes on the button entity, so the label inside goes with it.
    world.insert(spawn_menu_button(world, p, UiAction::RestartLevel{}, ButtonKind::Secondary, "Restart Level",
                                   fonts, 260.0f),
                 NotInRun{});
    spawn_menu_button(world, p, UiAction::OpenSettings{}, ButtonKind::Secondary, "Settings", fonts, 260.0f);
    world.insert(spawn_menu_button(world, p, UiAction::LevelSelect{}, ButtonKind::Secondary, "Level Select",
                                   fonts, 260.0f),
                 NotInRun{});
    spawn_menu_button(world, p, UiAction::MainMenu{}, ButtonKind::Secondary, "Main Menu", fonts, 260.0f);
}

void spawn_result(eng::World& world) {
    const eng::Entity root = spawn_overlay<ResultRoot>(world, 10);
    // Here the panel itself is the tagged container, so whatever fills it is laid out by this
    // column with its 14 px gaps.
    world.insert(spawn_panel(world, root, column_panel(460.0f, 30.0f, 14.0f)), ResultContent{});
}

// Applies one answer to each node with the marker. The current value is read through get() and the
// node is written only when it differs, so a panel that keeps its state is not touched. With no
// such node, nothing happens.
template <class Marker>
void show_marked(eng::World& world, bool shown) {
    const eng::ui::Display want = shown ? eng::ui::Display::Flex : eng::ui::Display::None;
    world.query<eng::Mut<Node>, eng::With<Marker>>().each([&](eng::Mut<Node> node) {
        if (node.get().display != want)
            node->display = want;
    });
}

} // namespace

// Meant to run once, with UiAssets already in place: a second call would spawn a second set of
// panels, and the markers would then match both. The HUD root is not among the panels made here,
// although sync_menu_panels switches it as well.
void build_menu_overlay(eng::World& world) {
    const UiAssets& fonts = world.resource<const UiAssets>();
    spawn_vignette(world);
    spawn_main_menu(world, fonts);
    spawn_level_select(world);
    spawn_credits(world, fonts);
    spawn_settings(world, fonts);
    spawn_pause(world, fonts);
    spawn_result(world);
}

void sync_menu_panels(eng::World& world, eng::Local<bool> ran) {
    // The answers depend on these two resources alone, so there is nothing to do while both are
    // unchanged.
    const bool changed =
        world.resource_changed<eng::State<GameState>>() || world.resource_changed<UiScreen>();
    // `ran` forces the first pass even if neither resource reports a change. The panels are
    // spawned hidden, and without that pass none might appear until the player changed something.
    if (*ran && !changed)
        return;
    *ran = true;
    const GameState state = world.resource<const eng::State<GameState>>().current;
    const UiScreen& ui = world.resource<const UiScreen>();
    show_marked<MainMenuRoot>(world, menu_panel_shown(MenuPanel::MainMenu, state, ui));
    show_marked<LevelSelectRoot>(world, menu_panel_shown(MenuPanel::LevelSelect, state, ui));
    show_marked<CreditsRoot>(world, menu_panel_shown(MenuPanel::Credits, state, ui));
    show_marked<SettingsRoot>(world, menu_panel_shown(MenuPanel::Settings, state, ui));
    show_marked<PauseRoot>(world, menu_panel_shown(MenuPanel::Pause, state, ui));
    show_marked<ResultRoot>(world, menu_panel_shown(MenuPanel::Result, state, ui));
    show_marked<HudRoot>(world, menu_panel_shown(MenuPanel::Hud, state, ui));
}

void update_setting_values(eng::World& world, eng::Local<bool> ran) {
    // The first pass always runs, because the value texts are spawned empty; later passes wait for
    // a change to the settings.
    if (*ran && !world.resource_changed<GameSettings>())
        return;
    *ran = true;
    const GameSettings& settings = world.resource<const GameSettings>();
    world.query<eng::Mut<eng::ui::Text>, const SettingValue>().each(
        [&](eng::Mut<eng::ui::Text> text, const SettingValue& value) {
            std::string next = setting_value_text(value.kind, settings);
            // One changed setting brings every row through here, so the comparison keeps the other
            // texts from being written again.
            if (text.get().value != next)
                text->value = std::move(next);
        });
}

void scroll_credits(eng::World& world) {
    const auto* input = world.get_resource<const eng::InputState>();
    if (input == nullptr || input->scroll.delta.y == 0.0f)
        return;
    // Wheels that report lines move 40 px a line; devices that report pixels are followed exactly.
    const float lines = input->scroll.unit == eng::MouseScrollUnit::Line ? 40.0f : 1.0f;
    world
        .query<eng::Mut<eng::ui::ScrollPosition>, const eng::ui::ComputedNode, const eng::ui::Interaction,
               eng::With<CreditsScroll>>()
        .each([&](eng::Mut<eng::ui::ScrollPosition> scroll, const eng::ui::ComputedNode& computed,
                  const eng::ui::Interaction& interaction) {
            // The wheel counts only while the pointer is on the box, hovering or pressing.
            if (interaction == eng::ui::Interaction::None)
                return;
            // The computed sizes are scaled back to the units of the scroll offset. Content of
            // 1800 in a box of 600 with an inverse scale of 0.5 leaves 600 to scroll.
            const float overflow =
                (computed.content_size.y - computed.size.y) * computed.inverse_scale_factor;
            // A positive delta moves back towards the top: from offset 100, two lines down (-2)
            // give 100 + 80 = 180. Text shorter than the box has a negative overflow, which is
            // raised to 0 because std::clamp needs an upper bound no less than its lower one.
            const float next = std::clamp(scroll.get().offset.y - input->scroll.delta.y * lines, 0.0f,
                                          std::max(overflow, 0.0f));
            if (next != scroll.get().offset.y)
                scroll->offset.y = next;
        });
}

} // namespace ew
