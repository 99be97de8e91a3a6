#pragma once
// The Gauntlet's start panel, shown while no run exists: the title, a card for a new run and one
// for today's daily run, the record line and Back.

#include <cstdint>
#include <optional>
#include <string>

#include "eng/ecs/entity.hpp"
#include "save/save_data.hpp"
#include "ui/theme.hpp"

namespace ew {

// Today's daily run: open, or done today with its score.
struct DailyStatus {
    std::optional<std::uint32_t> done_score;
};

// The daily record counts only when it is today's.
DailyStatus daily_status(const SaveData& save, std::uint32_t today);

// "Best score {}  ·  {} runs played", shown once a run was recorded; nothing before.
std::optional<std::string> record_line(const SaveData& save);

// What the daily card says under its title.
struct DailyCardText {
    std::string title;
    std::string body;
    std::string label;
    bool playable = false;
};
DailyCardText daily_card_text(const DailyStatus& status, std::uint32_t today);

// One start card: icon, title, body and a primary button carrying `action`, or the label as
// muted text when there is none.
void gauntlet_card(eng::World& world, eng::Entity parent, const UiAssets& assets, const char* icon_name,
                   std::string title, std::string body, std::optional<GauntletAction> action,
                   std::string label);
// The new-run card, then the daily card.
void spawn_start_cards(eng::World& world, eng::Entity row, const UiAssets& assets, const DailyStatus& status,
                       std::uint32_t today);
void build_start_panel(eng::World& world, eng::Entity content, const SaveData& save, const UiAssets& assets,
                       std::uint32_t today);

} // namespace ew
