/*
 * Keeps the row that announces the coming wave in step with the battle. update_wave_preview finds
 * the row and its resources, compares level and next wave with the memo, and on a difference
 * clears the row and builds it again. The builders only append children, so they rely on the row
 * having been emptied first.
 */
#include "ui/hud/wave_preview.hpp"

#include <algorithm>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/world.hpp"
#include "state/battle_resources.hpp"
#include "ui/hud/enemy_traits_table.hpp"
#include "ui/hud/hud_components.hpp"
#include "ui/hud/hud_texts.hpp"
#include "ui/hud/hud_writes.hpp"
#include "ui/hud/spawn_hud.hpp"

namespace ew {

namespace hc = hud_colors;
using eng::ui::Node;
using eng::ui::px;

WaveCounts next_wave_counts(const sim::LevelConfig& level, std::uint64_t wave) {
    WaveCounts counts;
    if (wave >= level.waves.size())
        return counts;
    // Groups of the same enemy add up, since a new map entry starts at 0: groups of 5 and 3 give
    // one entry of 8.
    for (const sim::WaveEnemyGroup& group : level.waves[wave].groups)
        counts[group.enemy_id] += level.group_count(group);
    return counts;
}

void guide_button(eng::World& world, eng::Entity row, const UiAssets& a) {
    Node n;
    n.margin.left = px(4.0f);
    n.padding = eng::ui::UiRect::axes(px(8.0f), px(3.0f));
    n.column_gap = px(5.0f);
    const eng::Entity b =
        spawn_button(world, row,
                     button_bundle(UiAction::OpenFieldGuide{GuideRequest{GuideRequest::Open{}}},
                                   ButtonKind::Secondary, n));
    spawn_icon(world, b, a, "codex", 14.0f, hc::gold);
    spawn_text(world, b, "Guide  \u00b7  B", {a.bold_font, 11.0f, hc::gold});
}

void build_wave_preview(eng::World& world, eng::Entity row, const WaveCounts& counts, const UiAssets& a,
                        const sim::GameConfig& config) {
    spawn_text(world, row, "Next:", {a.body_font, 13.0f, hc::muted});
    for (const auto& [id, count] : counts) {
        // An id without a record still gets its button, with the light tint and no trait icons, so
        // the pointer is checked before each use.
        const sim::EnemyConfig* record = config.enemy(id);
        const bool flying = record != nullptr && record->is_flying.value_or(false);
        const std::vector<TraitRow> traits =
            record != nullptr ? enemy_traits_table(config, *record, 1.0f) : std::vector<TraitRow>{};
        Node n;
        n.padding = eng::ui::UiRect::axes(px(4.0f), px(2.0f));
        n.column_gap = px(3.0f);
        // The request carries the enemy's index, so the guide can open on that entry; guide_button
        // sends the same request without one.
        const GuideRequest open{GuideRequest::Open{config.enemy_index(id)}};
        const eng::Entity b =
            spawn_button(world, row, button_bundle(UiAction::OpenFieldGuide{open}, ButtonKind::Plain, n));
        spawn_icon(world, b, a, "enemy_" + id, 22.0f, flying ? hc::sky_blue : hc::light);
        for (const TraitRow& trait : traits)
            spawn_icon(world, b, a, trait.icon_name, 13.0f, trait.colour);
        spawn_text(world, b, "x" + std::to_string(count), {a.bold_font, 13.0f, hc::light});
    }
    guide_button(world, row, a);
}

void build_final_wave_preview(eng::World& world, eng::Entity row, const UiAssets& a) {
    spawn_text(world, row, "Final wave underway", {a.body_font, 13.0f, hc::muted});
    guide_button(world, row, a);
}

void update_wave_preview(eng::World& world) {
    const eng::Entity row = the_one<WavePreviewRow>(world);
    const auto* config_res = world.get_resource<const ConfigResource>();
    const auto* level_state = world.get_resource<const LevelState>();
    const auto* waves = world.get_resource<const WaveStatus>();
    // Returns with the memo untouched, so a later call tries again. Refusing an empty level list
    // also keeps size() - 1 below from wrapping around.
    if (row.is_null() || config_res == nullptr || !config_res->config || config_res->config->levels.empty() ||
        level_state == nullptr || waves == nullptr)
        return;
    // This copy of the shared pointer keeps the configuration alive until the row is built.
    const std::shared_ptr<const sim::GameConfig> config = config_res->config;
    // A level number past the end shows the last level: with 20 levels, 25 becomes index 19.
    const std::uint64_t level = std::min<std::uint64_t>(level_state->level, config->levels.size() - 1);
    const std::uint64_t next = next_wave_number(*waves);
    WavePreviewMemo& memo = world.init_resource<WavePreviewMemo>();
    // Without this check the buttons would be despawned and spawned again on every call.
    if (memo.shown_for == std::pair{level, next})
        return;
    memo.shown_for = std::pair{level, next};
    eng::despawn_descendants(world, row);
    const UiAssets& assets = world.resource<const UiAssets>();
    const sim::LevelConfig& l = config->levels[level];
    // Waves count from 0, so a next wave equal to the number of waves means that none is left to
    // announce.
    if (next < l.waves.size())
        build_wave_preview(world, row, next_wave_counts(l, next), assets, *config);
    else
        build_final_wave_preview(world, row, assets);
}

} // namespace ew
