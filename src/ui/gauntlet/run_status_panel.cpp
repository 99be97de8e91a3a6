/*
 * Collects a run's progress and possessions into one column of text and icons. The entry functions
 * translate the ids stored in the run into icon names, tints and labels by looking them up in the
 * configuration, and `spawn_arsenal` draws either list the same way. `build_run_status_panel`
 * supplies the frame and `fill_run_status_panel` its content, so the content can also go into
 * another panel.
 */
#include "ui/gauntlet/run_status_panel.hpp"

#include <algorithm>
#include <utility>

#include "eng/ecs/world.hpp"
#include "ew/core/hex_color.hpp"
#include "ew/run/offers.hpp"
#include "ui/gauntlet/gauntlet_calendar.hpp"
#include "ui/gauntlet/gauntlet_kit.hpp"

namespace ew {

using eng::ui::px;
namespace colors = gauntlet_colors;

std::string run_heading(const run::RunState& run) {
    // The template argument is spelled out because `std::max` needs both values to have one type,
    // and the literal 1 is an int. A floor number of 0 becomes 1.
    const std::uint64_t floor = std::max<std::uint64_t>(run.floor_number(), 1);
    std::string out = "Floor " + std::to_string(floor) + " / 8";
    // The daily prefix goes in front of the finished floor text, so both kinds of run end in the
    // same "Floor 3 / 8" form.
    if (run.daily)
        out = "Daily \xC2\xB7 " + short_date(*run.daily) + "  \xC2\xB7  " + out;
    return out;
}

std::vector<ArsenalEntry> tower_entries(const run::RunState& run, const sim::GameConfig& config) {
    std::vector<ArsenalEntry> out;
    for (const std::string& id : run.towers) {
        const sim::TowerConfig* tower = config.tower(id);
        // An id the configuration lacks is skipped, which also guards the reads of name and colour
        // below. The order of the other towers stays that of the run.
        if (tower == nullptr)
            continue;
        // Boons are pairs whose first part is a tower id, so a tower's count is the number of
        // pairs naming it: two such pairs give the label " +2", none leaves the bare name.
        const auto boons = std::count_if(run.boons.begin(), run.boons.end(),
                                         [&](const auto& entry) { return entry.first == id; });
        std::string label = trimmed_text(tower->name);
        if (boons > 0)
            label += " +" + std::to_string(boons);
        const Srgba c = parse_hex_color(tower->color_hex);
        // The icon name is built from the id, so an icon must be registered as "tower_" plus that
        // id. The alpha is fixed at 1 and the parsed colour supplies the rest.
        out.push_back({"tower_" + id, {c.r, c.g, c.b, 1.0f}, std::move(label)});
    }
    return out;
}

// Powers are found by a linear search, and unknown ids are dropped as for towers. They share one
// light tint instead of having a colour each.
std::vector<ArsenalEntry> power_entries(const run::RunState& run, const sim::GameConfig& config) {
    std::vector<ArsenalEntry> out;
    for (const std::string& id : run.abilities) {
        const auto it = std::find_if(config.abilities.begin(), config.abilities.end(),
                                     [&](const sim::AbilityConfig& a) { return a.id == id; });
        if (it != config.abilities.end())
            out.push_back({"ability_" + id, colors::light, trimmed_text(it->name)});
    }
    return out;
}

namespace {

void spawn_arsenal(eng::World& world, eng::Entity panel, const UiAssets& assets,
                   const std::vector<ArsenalEntry>& entries, float icon_size) {
    // The list wraps, so it needs its own gap between lines. Five cells of 66 with four gaps of 8
    // need 362, more than the 330 wide panel, so a fifth entry starts a new line.
    eng::ui::Node list = row_node(8.0f);
    list.row_gap = px(6.0f);
    list.flex_wrap = eng::ui::FlexWrap::Wrap;
    const eng::Entity row = spawn_node(world, panel, list);
    for (const ArsenalEntry& entry : entries) {
        eng::ui::Node cell = column_node(0.0f);
        cell.width = px(66.0f);
        cell.align_items = eng::ui::AlignItems::Center;
        const eng::Entity c = spawn_node(world, row, cell);
        spawn_icon(world, c, assets, entry.icon, icon_size, entry.tint);
        spawn_text(world, c, entry.label,
                   {assets.body_font, 11.0f, colors::light, false, eng::text::Justify::Center});
    }
}

} // namespace

void fill_run_status_panel(eng::World& world, eng::Entity panel, const run::RunState& run,
                           const UiAssets& assets, const sim::GameConfig& config) {
    spawn_text(world, panel, run_heading(run), {assets.heading_font, 16.0f, colors::gold});

    eng::ui::Node status = row_node(18.0f);
    status.align_items = eng::ui::AlignItems::Center;
    const eng::Entity row = spawn_node(world, panel, status);
    spawn_icon(world, row, assets, "lives", 22.0f, colors::red);
    spawn_text(world, row, std::to_string(run.lives) + " / " + std::to_string(run.max_lives),
               {assets.bold_font, 18.0f, colors::light});
    spawn_icon(world, row, assets, "trophy", 22.0f, colors::gold);
    spawn_text(world, row, std::to_string(run.renown) + " renown", {assets.bold_font, 18.0f, colors::light});

    // The divider has no content to give it a size; without the shrink factor of 0 a crowded
    // column could squeeze its single pixel away.
    eng::ui::Node divider;
    divider.width = eng::ui::percent(100.0f);
    divider.height = px(1.0f);
    divider.flex_shrink = 0.0f;
    world.insert(spawn_node(world, panel, divider),
                 eng::ui::BackgroundColor{ui_colors::with_alpha(colors::bronze, 0.5f)});

    spawn_text(world, panel, "TOWERS", {assets.heading_font, 12.0f, colors::muted});
    spawn_arsenal(world, panel, assets, tower_entries(run, config), 34.0f);
    spawn_text(world, panel, "POWERS", {assets.heading_font, 12.0f, colors::muted});
    spawn_arsenal(world, panel, assets, power_entries(run, config), 30.0f);

    // Without relics the heading is left out too, whereas TOWERS and POWERS keep theirs even over
    // an empty list. Anything meant for all runs has to be added above this return.
    if (run.relics.empty())
        return;
    spawn_text(world, panel, "RELICS", {assets.heading_font, 12.0f, colors::muted});
    for (run::Relic relic : run.relics) {
        const run::Card card = run::relic_card(relic);
        const eng::Entity c = spawn_node(world, panel, column_node(2.0f));
        spawn_text(world, c, card.name, {assets.bold_font, 13.0f, colors::gold});
        spawn_text(world, c, card.description, {assets.body_font, 12.0f, colors::muted});
    }
}

void build_run_status_panel(eng::World& world, eng::Entity parent, const run::RunState& run,
                            const sim::GameConfig& config, const UiAssets& assets) {
    eng::ui::Node n = column_node(12.0f);
    n.width = px(330.0f);
    n.padding = eng::ui::UiRect::all(px(18.0f));
    fill_run_status_panel(world, spawn_panel(world, parent, n), run, assets, config);
}

} // namespace ew
