/*
 * Builds the loading cover once and then drives it each frame from two resources: LevelLoading
 * says what the preparation is doing, LoadingView remembers what the cover shows. The entities are
 * found again through their marker components, so no entity ids are stored. Each update first lets
 * step_failed_loading decide whether a failure is on show; only otherwise does step_loading_view
 * move the bar. The texts and colours of a level are rebuilt when the level noted in the view
 * differs from the one loading.
 */
#include "ui/loading_screen.hpp"

#include <algorithm>
#include <vector>

#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "ew/terrain/theme_palette.hpp"
#include "state/battle_resources.hpp"
#include "state/game_state.hpp"
#include "state/level_loading.hpp"
#include "ui/hud/hud_writes.hpp"
#include "ui/hud/twist_texts.hpp"
#include "ui/level_start.hpp"
#include "ui/loading_view.hpp"
#include "ui/region_name.hpp"
#include "ui/theme_colors.hpp"
#include "ui/ui_actions.hpp"

namespace ew {

using eng::ui::Node;
using eng::ui::percent;
using eng::ui::px;

namespace {

eng::ui::ColorStop auto_stop(eng::ui::Color c) {
    return {c, eng::ui::auto_val(), 0.5f};
}

eng::ui::Color ui_color(const Srgba& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// The act, title and twist lines and the theme's colours of the level being prepared.
void rebuild_level_look(eng::World& world, eng::Entity root, std::uint64_t index) {
    const auto& config = active_config(world);
    if (!config || config->levels.empty())
        return;
    // An index past the end takes the last level's map and name. The subtraction cannot wrap, as
    // an empty level list has already returned.
    const sim::LevelConfig& level = config->levels[std::min<std::size_t>(index, config->levels.size() - 1)];
    const terrain::ThemePalette palette = terrain::theme_palette(level.map.theme);
    const Srgba& sky = palette.sky_color;
    // The sky colour mixed 45 % towards opaque black.
    world.insert(root, vertical_gradient({sky.r * 0.55f, sky.g * 0.55f, sky.b * 0.55f, sky.a * 0.55f + 0.45f},
                                         {0.02f, 0.02f, 0.03f, 1.0f}));
    eng::ui::Gradient glow;
    glow.kind = eng::ui::Gradient::Kind::Radial;
    glow.radial.center_x = percent(50.0f);
    glow.radial.center_y = percent(42.0f);
    glow.radial.stops = {{ui_color(palette.accent, 0.22f), percent(0.0f), 0.5f},
                         {ui_color(palette.accent, 0.06f), percent(45.0f), 0.5f},
                         {eng::ui::kTransparent, percent(100.0f), 0.5f}};
    // The glow layer is spawned with an empty gradient; inserting here gives it the accent colour
    // of the level's theme.
    for (const auto& [e, marker] : marked<LoadingGlow>(world))
        world.insert(e, eng::ui::BackgroundGradient{{glow}});

    // Ids from 1000 up are Gauntlet battles, which take their title from the map's region instead
    // of the level's name. Id 1002 reads as floor 3.
    const bool campaign = level.level_id < 1000;
    const std::string act = campaign ? campaign_act_line(index) : gauntlet_act_line(level.level_id);
    const std::string title =
        campaign ? std::string(loading_title(level.name)) : std::string(region_name(level.map.theme));
    // Only the first modifier is put into words. With none the text is empty, which also wipes the
    // line left by the level before.
    const std::string twist = level.modifiers.empty()
                                  ? std::string()
                                  : level_twist_text(level.modifiers.front().kind, level.map.theme);
    // One line per text, the act before the title before the twist.
    for (const auto& [e, marker] : marked<LoadingAct>(world))
        set_text(world, e, act);
    for (const auto& [e, marker] : marked<LoadingTitle>(world))
        if (!world.has<LoadingAct>(e))
            set_text(world, e, title);
    for (const auto& [e, marker] : marked<LoadingTwist>(world))
        if (!world.has<LoadingAct>(e) && !world.has<LoadingTitle>(e))
            set_text(world, e, twist);
}

// Draws one frame of the failed state. `hide` is true on the frame the hold runs out, so the cover
// disappears in the same update that leaves the battle.
void show_failure(eng::World& world, LoadingView& view, const LevelLoading& loading, bool hide) {
    const eng::Entity root = the_one<LoadingRoot>(world);
    if (root == eng::Entity::null())
        return;
    world.get<Node>(root)->display = hide ? eng::ui::Display::None : eng::ui::Display::Flex;
    // An empty `view.level` equals no index, so the look is also built when the failure is the
    // first thing this cover shows.
    if (view.level != loading.level) {
        view.level = loading.level;
        rebuild_level_look(world, root, loading.level);
    }
    const std::string status = loading_failure_text(loading.failure.value_or(""));
    for (const auto& [e, marker] : marked<LoadingStatus>(world))
        set_text(world, e, status);
}

// Back to the level list, or to the run's screen for a Gauntlet battle.
void leave_failed_level(eng::World& world) {
    const auto* level = world.get_resource<const LevelState>();
    if (level != nullptr && level->gauntlet)
        apply_ui_action(world, UiAction::MainMenu{});
    else
        apply_ui_action(world, UiAction::LevelSelect{});
}

} // namespace

void build_loading_screen(eng::World& world, eng::Entity root, const UiAssets& fonts) {
    world.insert(spawn_node(world, root, full_screen_node()), eng::ui::BackgroundGradient{}, LoadingGlow{},
                 eng::ui::Pickable::pass_through());

    eng::ui::Gradient vignette;
    vignette.kind = eng::ui::Gradient::Kind::Radial;
    // Clear out to 40 % of the radius, then darkening to 65 % black at the rim.
    vignette.radial.stops = {{eng::ui::kTransparent, percent(40.0f), 0.5f},
                             {{0.0f, 0.0f, 0.0f, 0.65f}, percent(100.0f), 0.5f}};
    world.insert(spawn_node(world, root, full_screen_node()), eng::ui::BackgroundGradient{{vignette}},
                 eng::ui::Pickable::pass_through());

    world.insert(spawn_text(world, root, "", {fonts.heading_font, 18.0f, ui_colors::gold}), LoadingAct{});
    world.insert(spawn_text(world, root, "", {fonts.title_font, 54.0f, ui_colors::cream, true}),
                 LoadingTitle{});
    world.insert(spawn_text(world, root, "", {fonts.body_font, 17.0f, ui_colors::muted}), LoadingTwist{});

    // The fill's room is 560 - 2 * (2 + 1) = 554 px, which is the value of
    // loading_fill_full_width. A change to the track's width, padding or border has to be made
    // there too.
    Node track;
    track.width = px(560.0f);
    track.height = px(12.0f);
    track.margin.top = px(34.0f);
    track.padding = eng::ui::UiRect::all(px(2.0f));
    track.border = eng::ui::UiRect::all(px(1.0f));
    const eng::Entity t = spawn_node(world, root, track);
    world.insert(t, eng::ui::BorderColor::all(ui_colors::bronze), eng::ui::BorderRadius::all(px(6.0f)),
                 eng::ui::BackgroundColor{{0.0f, 0.0f, 0.0f, 0.55f}});
    Node fill;
    // Starts empty; update_loading_screen sets the width in pixels as the bar moves.
    fill.width = px(0.0f);
    fill.height = percent(100.0f);
    eng::ui::Gradient bar;
    // A quarter turn, in radians.
    bar.linear.angle = 3.14159265f / 2.0f;
    bar.linear.stops = {auto_stop({0.75f, 0.45f, 0.15f, 1.0f}), auto_stop({0.95f, 0.77f, 0.36f, 1.0f}),
                        auto_stop({1.0f, 0.92f, 0.65f, 1.0f})};
    eng::ui::BoxShadow glow;
    glow.shadows = {{{1.0f, 0.75f, 0.3f, 0.55f}, px(0.0f), px(0.0f), px(2.0f), px(8.0f)}};
    world.insert(spawn_node(world, t, fill), eng::ui::BorderRadius::all(px(4.0f)),
                 eng::ui::BackgroundGradient{{bar}}, std::move(glow), LoadingFill{});

    world.insert(spawn_text(world, root, "", {fonts.body_font, 14.0f, ui_colors::muted}), LoadingStatus{});
}

// Needs the UiAssets resource to be in place, since the fonts are read here. The root is a centred
// column, so the texts and the track stack in the order build_loading_screen spawns them.
void setup_loading_screen(eng::World& world) {
    Node n = full_screen_node();
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.justify_content = eng::ui::JustifyContent::Center;
    n.align_items = eng::ui::AlignItems::Center;
    n.row_gap = px(10.0f);
    n.display = eng::ui::Display::None;
    const eng::Entity root = world.spawn(
        n, vertical_gradient({0.10f, 0.09f, 0.12f, 1.0f}, {0.02f, 0.02f, 0.03f, 1.0f}),
        eng::ui::Interaction::None, BlocksWorldInput{}, eng::ui::GlobalZIndex{1000}, LoadingRoot{});
    build_loading_screen(world, root, world.resource<const UiAssets>());
}

void update_loading_screen(eng::World& world) {
    auto* view = world.get_resource<LoadingView>();
    const auto* loading = world.get_resource<const LevelLoading>();
    if (view == nullptr || loading == nullptr)
        return;
    // Real time, not the game's virtual clock, so the bar and the failure hold keep moving while
    // the battle is paused. Without the resource dt is 0 and nothing advances.
    const auto* real = world.get_resource<const eng::RealTime>();
    const float dt = real != nullptr ? real->delta_secs() : 0.0f;
    const auto* state = world.get_resource<const eng::State<GameState>>();
    const bool in_battle =
        state != nullptr && (state->current == GameState::Gameplay || state->current == GameState::Paused);
    // A level whose ground could not be made would leave the player on an empty board: the
    // cover says why for a moment, then the game goes back to choosing a level.
    const bool failed = in_battle && loading->failure.has_value();
    // Read before step_failed_loading, which sets failure_handled on the frame the hold ends. Read
    // afterwards, this would be false on that last frame and the battle would never be left.
    const bool failing = !loading->active && failed && !view->failure_handled;
    // Called on every update, also during a preparation, because an active one is what clears the
    // memory of an earlier failure.
    const bool leave = step_failed_loading(*view, loading->active, failed, dt);
    if (failing) {
        show_failure(world, *view, *loading, leave);
        if (leave)
            leave_failed_level(world);
        return;
    }
    // Not reached while a failure is on show, so the bar does not run to full under the failure
    // text.
    const bool hide = step_loading_view(*view, loading->active, loading->progress, dt);
    if (!view->visible)
        return;
    const eng::Entity root = the_one<LoadingRoot>(world);
    if (root.is_null())
        return;
    world.get<Node>(root)->display = hide ? eng::ui::Display::None : eng::ui::Display::Flex;
    // step_loading_view leaves `visible` alone. Unless it is cleared here, the lingering time
    // stays past its limit and each later frame would hide the cover again.
    if (hide) {
        view->visible = false;
        return;
    }
    // A preparation that begins with the cover hidden resets the view, level included, so
    // restarting the same level builds its look anew.
    if (view->level != loading->level) {
        view->level = loading->level;
        rebuild_level_look(world, root, loading->level);
    }
    // The shown progress scales the full width: 0.5 gives 277 px.
    if (const eng::Entity fill = the_one<LoadingFill>(world); !fill.is_null())
        world.get<Node>(fill)->width = px(loading_fill_full_width * view->shown);
    const std::string status = loading_status_text(view->shown);
    for (const auto& [e, marker] : marked<LoadingStatus>(world))
        set_text(world, e, status);
}

// Registers the view and the per-frame update only; setup_loading_screen has to be run separately
// to spawn the root that the update looks for.
void add_loading_screen(eng::App& app) {
    app.init_resource<LoadingView>();
    app.add_systems(eng::Update, ENG_SYSTEM(update_loading_screen));
}

} // namespace ew
