/*
 * Runs the field guide from input to screen. guide_input turns buttons and keys into requests,
 * applies them to a working copy of the guide and the clock's paused flag, and store writes the
 * result back. rebuild_guide then refills the panel if the guide is open and marked dirty, and
 * scroll_guide moves the list under the pointer. These three are chained, so a page chosen in a
 * frame is built in that same frame. close_field_guide is registered apart from them and closes
 * the guide once the game is out of play.
 */
#include "ui/guide/field_guide_plugin.hpp"

#include <algorithm>
#include <vector>

#include "eng/app/app.hpp"
#include "eng/app/state.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/input/input_state.hpp"
#include "eng/time/time.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "state/field_guide.hpp"
#include "state/game_state.hpp"
#include "ui/guide/guide_content.hpp"
#include "ui/guide/guide_requests.hpp"
#include "ui/hotkeys.hpp"
#include "ui/hud/hud_writes.hpp"
#include "ui/theme.hpp"
#include "ui/theme_systems.hpp"

namespace ew {

using eng::ui::px;

namespace {

// A missing state resource counts as the main menu, which is not gameplay, so B then requests
// nothing.
GameState current_state(const eng::World& world) {
    const auto* s = world.get_resource<const eng::State<GameState>>();
    return s != nullptr ? s->current : GameState::MainMenu;
}

// Holds the level to the last index: with 12 levels, a stored 20 becomes 11. The empty case is
// split off because size() - 1 would wrap to a huge number; it gives 0, which is no valid index,
// so callers check for empty levels before indexing.
std::uint64_t clamped_level(const sim::GameConfig& config, const eng::World& world) {
    const auto* level = world.get_resource<const LevelState>();
    const std::uint64_t l = level != nullptr ? level->level : 0;
    return config.levels.empty() ? 0 : std::min<std::uint64_t>(l, config.levels.size() - 1);
}

// Gives a copy to work on, so several requests and a close can be applied before anything in the
// world changes. A missing clock counts as running.
GuideStateView view_of(eng::World& world) {
    const auto* clock = world.get_resource<const eng::VirtualTime>();
    return {world.init_resource<FieldGuide>(), clock != nullptr && clock->is_paused()};
}

// Writes the guide back, the clock's paused flag and the backdrop's display, each only on a change.
void store(eng::World& world, const GuideStateView& s) {
    // These four fields decide whether the guide is written back. A field added to FieldGuide must
    // be compared here too, or a change to it alone is dropped.
    if (!(world.resource<const FieldGuide>().page == s.guide.page) ||
        world.resource<const FieldGuide>().open != s.guide.open ||
        world.resource<const FieldGuide>().paused_by_guide != s.guide.paused_by_guide ||
        world.resource<const FieldGuide>().dirty != s.guide.dirty)
        world.resource<FieldGuide>() = s.guide;
    if (auto* clock = world.get_resource<eng::VirtualTime>();
        clock != nullptr && clock->is_paused() != s.clock_paused)
        s.clock_paused ? clock->pause() : clock->unpause();
    // Visibility follows the open flag here, so no other step in this code has to show or hide the
    // backdrop.
    if (const eng::Entity backdrop = the_one<GuideBackdrop>(world); !backdrop.is_null())
        set_shown(world, backdrop, s.guide.open);
}

GuideCloseReason leaving_reason(GameState state) {
    return state == GameState::Paused ? GuideCloseReason::PausedPlay : GuideCloseReason::LeftPlay;
}

} // namespace

// Spawned once and hidden; afterwards opening toggles the backdrop's display and a rebuild
// replaces the panel's children. The markers let the other systems find both nodes again.
void spawn_guide_frame(eng::World& world) {
    eng::ui::Node n = full_screen_node();
    n.display = eng::ui::Display::None;
    n.align_items = eng::ui::AlignItems::Center;
    n.justify_content = eng::ui::JustifyContent::Center;
    const eng::Entity backdrop =
        world.spawn(n, eng::ui::BackgroundColor{{0.02f, 0.015f, 0.01f, 0.72f}}, eng::ui::Interaction::None,
                    BlocksWorldInput{}, eng::ui::GlobalZIndex{55}, GuideBackdrop{});
    eng::ui::Node p;
    p.width = px(1240.0f);
    p.height = px(780.0f);
    // The fixed size gives way on small windows: inside a parent 1000 px wide, the panel is 980 px
    // instead of 1240.
    p.max_width = eng::ui::percent(98.0f);
    p.max_height = eng::ui::percent(96.0f);
    p.padding = eng::ui::UiRect::all(px(20.0f));
    p.flex_direction = eng::ui::FlexDirection::Column;
    p.row_gap = px(14.0f);
    world.insert(spawn_panel(world, backdrop, p), GuidePanel{});
}

// The order matters: note the battle, collect requests, apply them, then let a forced close
// override them, and store once at the end.
void guide_input(eng::World& world) {
    GuideBattleMemo& memo = world.init_resource<GuideBattleMemo>();
    const auto* battle = world.get_resource<const SimResource>();
    bool changed = false;
    if (battle != nullptr) {
        // A battle's elapsed time only grows, so a lower value than last frame's means a restart:
        // 42.0 remembered and 0.5 now. The first battle seen may also count as changed, which has
        // no effect unless the guide was open.
        changed = battle->level != memo.level || memo.elapsed > battle->elapsed;
        memo = GuideBattleMemo{battle->level, battle->elapsed};
    }

    std::vector<GuideRequest> requests;
    world.query<eng::Ref<eng::ui::Interaction>, const UiAction, eng::Without<Disabled>>().each(
        [&](eng::Ref<eng::ui::Interaction> interaction, const UiAction& action) {
            // The change test makes a press count once; a button held down stays Pressed over many
            // frames.
            if (interaction.is_changed() && *interaction == eng::ui::Interaction::Pressed)
                if (const auto* guide = action.get<UiAction::OpenFieldGuide>())
                    requests.push_back(guide->request);
        });
    const GameState state = current_state(world);
    const bool gameplay = state == GameState::Gameplay;
    const auto* input = world.get_resource<const eng::InputState>();
    // Read before any request is applied. Escape and the forced closes below therefore concern a
    // guide that was already open when the frame began, not one opened in this frame.
    const bool was_open = world.init_resource<FieldGuide>().open;
    // B sends Open whether or not the guide is showing, so telling a first press from a second is
    // left to handle_guide_request.
    if (gameplay && input != nullptr && input->keys.just_pressed(eng::KeyCode::KeyB))
        requests.push_back(GuideRequest{GuideRequest::Open{}});
    if (was_open && input != nullptr && input->keys.just_pressed(eng::KeyCode::Escape))
        requests.push_back(GuideRequest{GuideRequest::Close{}});

    GuideStateView s = view_of(world);
    if (!requests.empty()) {
        // Built only on frames with a request. Without a config or levels the list stays empty and
        // the requests are still handled.
        std::vector<GuideEntry> entries;
        if (const auto* config = world.get_resource<const ConfigResource>();
            config != nullptr && config->config && !config->config->levels.empty())
            entries = build_guide_entries(*config->config, clamped_level(*config->config, world));
        for (const GuideRequest& r : requests)
            handle_guide_request(s, r, gameplay, entries);
    }
    // Leaving play and a new battle come last, so they win over this frame's buttons.
    if (was_open && !gameplay)
        close_guide(s, leaving_reason(state));
    else if (was_open && changed)
        close_guide(s, GuideCloseReason::LeftPlay);
    store(world, s);
}

// Leaves at once if the guide is already closed, so it does nothing more after guide_input has
// closed it in the same frame. The test comes before view_of, which would otherwise create a
// missing guide resource.
void close_field_guide(eng::World& world) {
    const auto* guide = world.get_resource<const FieldGuide>();
    const GameState state = current_state(world);
    if (guide == nullptr || !guide->open || state == GameState::Gameplay)
        return;
    GuideStateView s = view_of(world);
    close_guide(s, leaving_reason(state));
    store(world, s);
}

void rebuild_guide(eng::World& world) {
    auto* guide = world.get_resource<FieldGuide>();
    if (guide == nullptr || !guide->open || !guide->dirty)
        return;
    // Cleared before the checks below, so a missing panel or battle does not bring the rebuild
    // back every frame; it waits until the flag is set again.
    guide->dirty = false;
    const eng::Entity panel = the_one<GuidePanel>(world);
    const auto* battle = world.get_resource<const SimResource>();
    if (panel.is_null() || battle == nullptr || !battle->config || battle->config->levels.empty())
        return;
    eng::despawn_descendants(world, panel);
    // This shared pointer keeps the config alive for the whole build, since level, difficulty and
    // entries below are read from it while the world is being changed.
    const std::shared_ptr<const sim::GameConfig> config = battle->config;
    const std::uint64_t level = clamped_level(*config, world);
    const auto* level_state = world.get_resource<const LevelState>();
    // A Gauntlet battle and a challenge are told at normal difficulty.
    const bool plain = level_state == nullptr ||
                       (!level_state->gauntlet && level_state->challenge == sim::ChallengeKind::None);
    // Both branches refer into config, so nothing is copied. Without a level state, normal
    // difficulty applies as well.
    const sim::DifficultyConfig& difficulty =
        plain && level_state != nullptr
            ? sim::difficulty_config(config->difficulties, level_state->difficulty)
            : config->difficulties.normal;
    // A level without its own factor counts as 1. Difficulty 1.3 and level 1.2 give 1.56; the ramp
    // from wave to wave is left out here and joined in by guide_health_text.
    const float health_mult = difficulty.enemy_hp_mult * config->levels[level].enemy_hp_mult.value_or(1.0f);
    const std::vector<GuideEntry> entries = build_guide_entries(*config, level);
    // Used when there is no save, so no synergy counts as discovered. It is const like the
    // resource, which lets the choice below bind a reference instead of copying a save.
    const SaveData none;
    const auto* save = world.get_resource<const SaveData>();
    const std::optional<GuidePage> page = guide->page;
    spawn_guide_content(world, panel, world.resource<const UiAssets>(), *config, level, entries, difficulty,
                        page, save != nullptr ? *save : none, health_mult);
}

void scroll_guide(eng::World& world) {
    const auto* guide = world.get_resource<const FieldGuide>();
    const auto* input = world.get_resource<const eng::InputState>();
    if (guide == nullptr || !guide->open || input == nullptr || input->scroll.delta.y == 0.0f)
        return;
    // A wheel that reports lines is converted at 48 per line, so -3 lines become -144; a device
    // that reports pixels is passed on unchanged.
    const float delta = input->scroll.unit == eng::MouseScrollUnit::Line ? input->scroll.delta.y * 48.0f
                                                                         : input->scroll.delta.y;
    world
        .query<eng::ui::ScrollPosition, const eng::ui::RelativeCursorPosition, const eng::ui::ComputedNode,
               eng::With<GuideScroll>>()
        .each([&](eng::ui::ScrollPosition& scroll, const eng::ui::RelativeCursorPosition& cursor,
                  const eng::ui::ComputedNode& node) {
            if (!cursor.mouse_over)
                return;
            scroll.offset.y = guide_scroll_offset(scroll.offset.y, delta, node.content_size.y, node.size.y,
                                                  node.inverse_scale_factor);
        });
}

// Registered on its own, without an order relative to the plugin's chain, so close_field_guide
// must work both before and after guide_input.
void add_field_guide_closing(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(close_field_guide));
}

void FieldGuidePlugin::build(eng::App& app) {
    app.init_resource<FieldGuide>();
    app.add_systems(eng::Startup, ENG_SYSTEM(spawn_guide_frame)).after(load_ui_assets);
    // The chain lets guide_input mark the guide dirty before rebuild_guide looks at the flag.
    // Reversed, a new page would appear one frame late.
    app.add_systems(eng::Update, ENG_SYSTEM(guide_input), ENG_SYSTEM(rebuild_guide), ENG_SYSTEM(scroll_guide))
        .chain()
        .after(key_actions);
}

} // namespace ew
