/*
 * Brings the battle HUD up to date with the world on each call of update_battle_hud. The systems
 * find their nodes by marker component, read the resources they need and write through small set_
 * helpers. They hand nothing to each other directly: each fetches the selected tower, the battle
 * or the counters anew. Most resources may be absent, in which case a system uses a default or
 * returns early. What has to last between calls, such as the frame rate on display, is kept in a
 * resource.
 */
#include "ui/hud/hud_systems.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/tower_entity.hpp"
#include "eng/app/state.hpp"
#include "eng/diagnostics/frame_time.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"
#include "state/fps_display.hpp"
#include "state/game_speed.hpp"
#include "state/game_state.hpp"
#include "state/selection.hpp"
#include "ui/hud/bar_rules.hpp"
#include "ui/hud/branch_choices.hpp"
#include "ui/hud/build_bar_rules.hpp"
#include "ui/hud/build_tooltip.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/hud/hud_texts.hpp"
#include "ui/hud/hud_writes.hpp"
#include "ui/hud/spawn_hud.hpp"
#include "ui/hud/twist_texts.hpp"
#include "ui/hud/wave_preview.hpp"
#include "ui/theme.hpp"
#include "ui/tutorial_panel.hpp"

namespace ew {

using eng::ui::Display;

namespace {

// Fully transparent, used to take an outline away by overwriting its colour.
constexpr eng::ui::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr eng::ui::Color kChosen{0.95f, 0.77f, 0.36f, 1.0f};
constexpr eng::ui::Color kPayable{0.95f, 0.77f, 0.36f, 1.0f};
constexpr eng::ui::Color kUnpayable{0.90f, 0.36f, 0.32f, 1.0f};

// Gives null when nothing is selected. The pointer leads into the world's component storage, so
// use it at once and do not hold it across spawns.
const Tower* selected_tower(const eng::World& world) {
    const auto* selected = world.get_resource<const SelectedEntity>();
    if (selected == nullptr || !selected->entity)
        return nullptr;
    return world.get<Tower>(*selected->entity);
}

// One null result covers both the lack of a battle and a battle without a configuration, so
// callers need a single test.
const sim::GameConfig* battle_config(const eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    return battle != nullptr && battle->config ? battle->config.get() : nullptr;
}

// Without a state resource the answer is the main menu, which makes update_build_bar keep the
// tower panel hidden.
GameState game_state(const eng::World& world) {
    const auto* s = world.get_resource<const eng::State<GameState>>();
    return s != nullptr ? s->current : GameState::MainMenu;
}

} // namespace

// Gathers all inputs first and then words every HudText node from that one set, so the texts of a
// call agree with each other. Inputs whose resource is absent keep the defaults of HudTextInputs.
void update_hud_texts(eng::World& world) {
    HudTextInputs in;
    if (auto* fps = world.get_resource<FpsDisplay>()) {
        if (const auto* time = world.get_resource<const eng::Time>())
            fps->timer.tick(time->delta);
        const auto* diag = world.get_resource<const eng::FrameTimeDiagnostics>();
        // The shown rate is replaced only when the timer runs out, which keeps the number
        // readable; in between, the stored value is shown again. The tick has to come first, since
        // just_finished reports on the latest tick.
        if (fps->timer.just_finished() && diag != nullptr && diag->has_value)
            fps->fps = static_cast<float>(diag->smoothed_fps);
        in.fps = fps->fps;
    }
    if (const auto* c = world.get_resource<const BattleCounters>())
        in.counters = *c;
    if (const auto* w = world.get_resource<const WaveStatus>())
        in.waves = *w;
    if (const auto* speed = world.get_resource<const GameSpeed>())
        in.speed = speed->value;
    if (const auto* settings = world.get_resource<const GameSettings>())
        in.show_fps = settings->show_fps;
    // Taken from the loaded configuration and not from the battle, so the level's name and wave
    // count do not depend on a battle being present.
    const auto* config_res = world.get_resource<const ConfigResource>();
    const sim::GameConfig* config = config_res != nullptr ? config_res->config.get() : nullptr;
    if (const auto* level = world.get_resource<const LevelState>();
        level != nullptr && config != nullptr && !config->levels.empty()) {
        // A level index past the end falls back to the last level: 12 with ten levels gives index
        // 9. The empty test above keeps size() - 1 from wrapping around.
        const auto& l = config->levels[std::min<std::size_t>(level->level, config->levels.size() - 1)];
        in.level_name = l.name;
        in.level_waves = l.waves.size();
        in.challenge = level->challenge;
    }
    in.tower = selected_tower(world);
    if (in.tower != nullptr && config != nullptr)
        in.record = config->tower(in.tower->id);
    for (const auto& [e, h] : marked<HudText>(world))
        set_text(world, e, hud_text(h.kind, in));
}

void update_build_bar(eng::World& world) {
    const sim::GameConfig* config = battle_config(world);
    if (config == nullptr)
        return;
    const Tower* tower = selected_tower(world);
    const GameState state = game_state(world);
    const std::int32_t gold = world.get_resource<const BattleCounters>() != nullptr
                                  ? world.resource<const BattleCounters>().gold
                                  : 0;
    // Pausing keeps the panel open; in any other state it is hidden even if a tower is still
    // selected.
    if (const eng::Entity panel = the_one<TowerPanel>(world); !panel.is_null())
        set_shown(world, panel,
                  tower != nullptr && (state == GameState::Gameplay || state == GameState::Paused));
    if (const eng::Entity icon_node = the_one<TowerPanelIcon>(world);
        tower != nullptr && !icon_node.is_null()) {
        const auto handle = icon(world.resource<const UiAssets>(), "tower_" + tower->id);
        // The image is compared through the const world, and the writable component is fetched
        // only when the icon differs. An unchanged icon is thus not written on every call.
        const auto* image = std::as_const(world).get<eng::ui::UiImage>(icon_node);
        if (image != nullptr && !(image->image == handle)) {
            const sim::TowerConfig* record = config->tower(tower->id);
            *world.get<eng::ui::UiImage>(icon_node) =
                eng::ui::UiImage{handle, record != nullptr ? hud_hex_color(record->color_hex) : kChosen};
        }
    }
    const auto* level = world.get_resource<const LevelState>();
    const std::vector<std::string> unlocked =
        collect_unlocked_tower_ids(config->towers, level != nullptr ? level->level : 0);
    // A locked card yields an empty label and keeps its old text, which does not show because the
    // loop below hides that card.
    if (!unlocked.empty())
        for (const auto& [e, hotkey] : marked<BuildCardHotkey>(world))
            if (std::string label = build_hotkey_label(unlocked, hotkey.id); !label.empty())
                set_text(world, e, std::move(label));
    const auto* build = world.get_resource<const SelectedBuild>();
    for (const auto& [e, card] : marked<BuildCard>(world)) {
        // Locked cards are hidden, not removed, so the same nodes serve every level.
        set_shown(world, e, std::find(unlocked.begin(), unlocked.end(), card.id) != unlocked.end());
        set_disabled(world, e, gold < build_price(*config, card.id));
        const bool chosen = build != nullptr && build->tower == card.id;
        // A card the tutorial points at throbs: its outline is the tutorial's.
        if (!world.has<TutorialHighlight>(e))
            set_outline(world, e, chosen ? kChosen : kClear);
    }
    // Uses the same limit as the disabling above: with 50 gold, a price of 50 has the payable
    // colour and its card stays enabled.
    for (const auto& [e, cost] : marked<BuildCardCost>(world))
        set_text_color(world, e, gold >= build_price(*config, cost.id) ? kPayable : kUnpayable);
    if (const eng::Entity start = the_one<StartWaveButton>(world); !start.is_null()) {
        const auto* waves = world.get_resource<const WaveStatus>();
        // With a wave count of 10, a next number of 9 leaves the button enabled and 10 disables
        // it. Without a wave status it also stays enabled.
        set_disabled(world, start, waves != nullptr && next_wave_number(*waves) >= waves->wave_count);
    }
    // Sets only whether the button can be used; update_upgrade_button decides whether it is seen.
    if (const eng::Entity up = the_one<UpgradeButton>(world); !up.is_null())
        set_disabled(world, up, tower == nullptr || gold < tower->upgrade_cost);
}

void update_boss_bar(eng::World& world) {
    const eng::Entity bar = the_one<BossBar>(world);
    const auto* battle = world.get_resource<const SimResource>();
    if (bar.is_null() || battle == nullptr || !battle->config)
        return;
    const std::optional<std::size_t> boss = choose_boss(battle->enemies, *battle->config);
    set_shown(world, bar, boss.has_value());
    if (!boss)
        return;
    const sim::SimEnemy& enemy = battle->enemies[*boss];
    // Both steps are unchecked: enemy_type must be a valid index into the configured enemies, and
    // choose_boss must pick only enemies whose type has a boss record.
    const sim::BossConfig& record = *battle->config->enemies[enemy.enemy_type].boss;
    if (const eng::Entity title = the_one<BossBarTitle>(world); !title.is_null())
        set_text(world, title, record.title);
    if (const eng::Entity fill = the_one<BossBarFill>(world); !fill.is_null())
        set_size(world, fill, &eng::ui::Node::width,
                 eng::ui::percent(bar_percent(enemy.health, enemy.max_health)));
    // Measured against maximum health and not against a maximum of its own, so the shield and
    // health fills share one scale.
    if (const eng::Entity shield = the_one<BossBarShield>(world); !shield.is_null())
        set_size(world, shield, &eng::ui::Node::width,
                 eng::ui::percent(bar_percent(enemy.shield, enemy.max_health)));
    for (const auto& [e, marker] : marked<BossBarMarker>(world)) {
        // Markers below the current phase are hidden. With three phases and boss_phase 1, markers
        // 1 and 2 show, while 0 and anything from 3 up do not.
        const bool shown = marker.index < record.phases.size() && marker.index >= enemy.boss_phase;
        set_shown(world, e, shown);
        // The phase may be looked up only for a shown marker, whose index has been checked. A
        // threshold of 0.25 puts the marker at 25% from the left.
        if (shown)
            set_size(world, e, &eng::ui::Node::left,
                     eng::ui::percent(100.0f * record.phases[marker.index].below));
    }
}

void update_upgrade_button(eng::World& world) {
    if (const eng::Entity up = the_one<UpgradeButton>(world); !up.is_null()) {
        const Tower* tower = selected_tower(world);
        set_shown(world, up, tower != nullptr && tower->can_upgrade);
    }
}

void update_ability_bar(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    if (battle == nullptr || !battle->config)
        return;
    const sim::GameConfig& config = *battle->config;
    // Holds the indices of the abilities this battle offers. The same list decides the panel's
    // visibility, the hotkey letters and which buttons show, so these cannot disagree.
    const std::vector<std::uint64_t> list =
        battle_ability_list(battle->allowed_abilities, config.abilities.size());
    if (const eng::Entity panel = the_one<AbilityBarPanel>(world); !panel.is_null())
        set_shown(world, panel, !list.empty());
    for (const auto& [e, hotkey] : marked<AbilityHotkey>(world))
        set_text(world, e, ability_hotkey_letter(list, hotkey.index));
    // The cooldown list may be shorter than the ability list; an ability without an entry counts
    // as having no time left.
    const auto left_of = [&](std::size_t i) {
        return i < battle->ability_cooldowns.size() ? battle->ability_cooldowns[i] : 0.0f;
    };
    for (const auto& [e, overlay] : marked<AbilityCooldown>(world)) {
        // An index without an ability gets a duration of 1, so cooldown_percent is not handed a
        // zero for it.
        const float cooldown =
            overlay.index < config.abilities.size() ? config.abilities[overlay.index].cooldown : 1.0f;
        set_size(world, e, &eng::ui::Node::height,
                 eng::ui::percent(cooldown_percent(left_of(overlay.index), cooldown)));
    }
    for (const auto& [e, seconds] : marked<AbilityCooldownText>(world))
        set_text(world, e, cooldown_seconds_text(left_of(seconds.index)));
    const auto* targeting = world.get_resource<const AbilityTargeting>();
    for (const auto& [e, button] : marked<AbilityButton>(world)) {
        set_shown(world, e, std::find(list.begin(), list.end(), button.index) != list.end());
        const bool aimed = targeting != nullptr && targeting->ability == button.index;
        // Written for each button on every call, so the outline leaves the old button once another
        // ability is aimed.
        set_outline(world, e, aimed ? kChosen : kClear);
    }
}

void update_twist_text(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    // The empty test ensures that battle_twist_look is only asked about a configuration with at
    // least one level.
    if (battle == nullptr || !battle->config || battle->config->levels.empty())
        return;
    const TwistLook look = battle_twist_look(*battle);
    for (const auto& [e, marker] : marked<TwistText>(world)) {
        set_text(world, e, look.text);
        set_text_color(world, e, look.colour);
    }
}

void update_battle_hud(eng::World& world) {
    update_hud_texts(world);
    update_twist_text(world);
    update_wave_preview(world);
    update_build_tooltip(world);
    update_build_bar(world);
    update_boss_bar(world);
    update_branch_choices(world);
    update_upgrade_button(world);
    update_ability_bar(world);
}

} // namespace ew
