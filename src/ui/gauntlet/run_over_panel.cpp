/*
 * Shows the result and figures of a finished run. `build_run_over_panel` makes the frame and
 * reduces the outcome to won or not; `build_run_over` then fills it from top to bottom. The save
 * is read, not written, and must still hold the best score from before this run: once this run's
 * score is stored there, the strict comparison fails and the new-best note disappears.
 */
#include "ui/gauntlet/run_over_panel.hpp"

#include <algorithm>

#include "eng/ecs/world.hpp"
#include "ui/gauntlet/gauntlet_kit.hpp"

namespace ew {

using eng::ui::px;
namespace colors = gauntlet_colors;

// Everything is turned into text here so that one loop can draw all rows. Lives are clamped, so a
// run that ended at -2 shows 0.
std::vector<std::pair<std::string, std::string>> run_over_figures(const run::RunState& run) {
    return {
        {"Floors", std::to_string(run.floor_number()) + " / 8"},
        {"Battles won", std::to_string(run.battles_won)},
        {"Lives left", std::to_string(std::max(run.lives, 0))},
        {"Renown", std::to_string(run.renown)},
        {"Score", std::to_string(run.score())},
    };
}

bool is_new_best(std::uint32_t best, std::uint32_t score) {
    return best < score;
}

void build_run_over(eng::World& world, eng::Entity panel, const run::RunState& run, bool won,
                    const SaveData& save, const UiAssets& assets) {
    const eng::ui::Color accent = won ? colors::gold : colors::red;
    spawn_icon(world, panel, assets, won ? "trophy" : "defeat", 64.0f, accent);
    spawn_text(world, panel, won ? "The Grimarch Has Fallen" : "The Run Is Over",
               {assets.title_font, 32.0f, accent, true});
    for (const auto& [label, value] : run_over_figures(run)) {
        eng::ui::Node row;
        row.width = eng::ui::percent(80.0f);
        // The free space goes between the two texts, so the label must be spawned first to stand
        // on the left.
        row.justify_content = eng::ui::JustifyContent::SpaceBetween;
        const eng::Entity r = spawn_node(world, panel, row);
        spawn_text(world, r, label, {assets.body_font, 16.0f, colors::muted});
        spawn_text(world, r, value, {assets.bold_font, 16.0f, colors::light});
    }
    // Matching the best score gives no note, and neither does a score of 0 against an empty record
    // of 0.
    if (is_new_best(save.gauntlet_best, run.score()))
        spawn_text(world, panel, "A new best score!", {assets.heading_font, 18.0f, colors::gold});
    spawn_gauntlet_button(world, panel,
                          gauntlet_button(GauntletAction{GauntletAction::Kind::FinishRun, {}},
                                          ButtonKind::Primary, "Finish", assets, 220.0f));
}

void build_run_over_panel(eng::World& world, eng::Entity content, const run::RunState& run,
                          run::RunOutcome outcome, const SaveData& save, const UiAssets& assets) {
    eng::ui::Node n = column_node(12.0f);
    n.width = px(560.0f);
    n.padding = eng::ui::UiRect::all(px(30.0f));
    n.align_items = eng::ui::AlignItems::Center;
    // Each outcome other than Victory shares the red "The Run Is Over" look.
    build_run_over(world, spawn_panel(world, content, n), run, outcome == run::RunOutcome::Victory, save,
                   assets);
}

} // namespace ew
