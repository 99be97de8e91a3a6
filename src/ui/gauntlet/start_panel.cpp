/*
 * Lays out the choice between a fresh run and today's daily run. The save is first reduced to a
 * `DailyStatus`, which becomes the card's texts and its playable flag, and that flag decides
 * whether the card gets a button. `build_start_panel` passes the same `today` to the status and to
 * the card, so the date shown and the check for a finished run refer to one day.
 */
#include "ui/gauntlet/start_panel.hpp"

#include <utility>

#include "eng/ecs/world.hpp"
#include "ui/gauntlet/gauntlet_calendar.hpp"
#include "ui/gauntlet/gauntlet_kit.hpp"

namespace ew {

using eng::ui::px;
namespace colors = gauntlet_colors;

DailyStatus daily_status(const SaveData& save, std::uint32_t today) {
    // An entry of day 5 with score 900 gives 900 when today is 5; on day 6 the same entry is
    // ignored and the daily run is open again. The optional is tested before it is read.
    if (save.daily && save.daily->first == today)
        return DailyStatus{save.daily->second};
    return DailyStatus{};
}

std::optional<std::string> record_line(const SaveData& save) {
    // The run count decides, not the score, so a player whose best is 0 still sees the line after
    // a first run.
    if (save.gauntlet_runs == 0)
        return std::nullopt;
    return "Best score " + std::to_string(save.gauntlet_best) + "  \xC2\xB7  " +
           std::to_string(save.gauntlet_runs) + " runs played";
}

DailyCardText daily_card_text(const DailyStatus& status, std::uint32_t today) {
    DailyCardText out;
    out.title = "Daily \xC2\xB7 " + short_date(today);
    // The score's presence marks the run as done, so a score of 0 counts as done too. `playable`
    // keeps its default of false in this branch.
    if (status.done_score) {
        out.body = "Today's run is done. Your score: " + std::to_string(*status.done_score) +
                   ".\nA new one opens tomorrow.";
        out.label = "Come back tomorrow";
    } else {
        out.body = "Everybody plays the same run today. One attempt.";
        out.label = "Play Today's Run!";
        out.playable = true;
    }
    return out;
}

void gauntlet_card(eng::World& world, eng::Entity parent, const UiAssets& assets, const char* icon_name,
                   std::string title, std::string body, std::optional<GauntletAction> action,
                   std::string label) {
    eng::ui::Node n = column_node(12.0f);
    n.width = px(330.0f);
    n.padding = eng::ui::UiRect::all(px(22.0f));
    n.align_items = eng::ui::AlignItems::Center;
    const eng::Entity card = spawn_panel(world, parent, n);
    spawn_icon(world, card, assets, icon_name, 56.0f, colors::gold);
    spawn_text(world, card, std::move(title), {assets.title_font, 24.0f, colors::gold});
    spawn_text(world, card, std::move(body),
               {assets.body_font, 14.0f, colors::light, false, eng::text::Justify::Center});
    // The label is moved in both branches, which is fine because just one of them runs. Without an
    // action the same text stands where the button would be.
    if (action)
        spawn_gauntlet_button(
            world, card, gauntlet_button(*action, ButtonKind::Primary, std::move(label), assets, 270.0f));
    else
        spawn_text(world, card, std::move(label), {assets.bold_font, 15.0f, colors::muted});
}

void spawn_start_cards(eng::World& world, eng::Entity row, const UiAssets& assets, const DailyStatus& status,
                       std::uint32_t today) {
    gauntlet_card(world, row, assets, "challenge", "New Run",
                  "A fresh map and fresh battlefields every time. Start with three towers and one power.",
                  GauntletAction{GauntletAction::Kind::NewRun, {}}, "Begin");
    DailyCardText daily = daily_card_text(status, today);
    // The action stays empty for a finished daily run, and that alone turns the button of
    // `gauntlet_card` into muted text.
    std::optional<GauntletAction> action;
    if (daily.playable)
        action = GauntletAction{GauntletAction::Kind::DailyRun, {}};
    // The texts are moved out one by one; `playable` was read before this, and `daily` is not used
    // afterwards.
    gauntlet_card(world, row, assets, "hourglass", std::move(daily.title), std::move(daily.body), action,
                  std::move(daily.label));
}

void build_start_panel(eng::World& world, eng::Entity content, const SaveData& save, const UiAssets& assets,
                       std::uint32_t today) {
    eng::ui::Node head = column_node(0.0f);
    head.align_items = eng::ui::AlignItems::Center;
    head.margin.bottom = px(14.0f);
    spawn_gauntlet_title(world, spawn_node(world, content, head), assets,
                         "Eight floors of generated battlefields. Build your arsenal. Lives carry over. A "
                         "grimarch waits at the top.");
    eng::ui::Node cards = row_node(24.0f);
    cards.margin.top = cards.margin.bottom = px(10.0f);
    // The cards are spawned between the title and the record line because the column shows its
    // children in the order they are added.
    spawn_start_cards(world, spawn_node(world, content, cards), assets, daily_status(save, today), today);
    if (std::optional<std::string> line = record_line(save))
        spawn_text(world, content, std::move(*line), {assets.body_font, 14.0f, colors::muted});
    spawn_spacer(world, content, 12.0f);
    spawn_gauntlet_button(world, content,
                          gauntlet_button(GauntletAction{GauntletAction::Kind::Back, {}},
                                          ButtonKind::Secondary, "Back", assets, 200.0f));
}

} // namespace ew
