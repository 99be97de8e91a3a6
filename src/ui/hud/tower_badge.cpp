/*
 * Starts from the id's own icon with the light tint and an empty name, then fills in colour and
 * name only when the configuration has a record for the id.
 */
#include "ui/hud/tower_badge.hpp"

#include "ui/hud/spawn_hud.hpp"
#include "ui/theme.hpp"

namespace ew {

TowerBadge tower_badge(const sim::GameConfig& config, const UiAssets& assets, std::string_view id) {
    TowerBadge badge{icon(assets, "tower_" + std::string(id)), hud_colors::light, {}};
    if (const sim::TowerConfig* record = config.tower(id)) {
        badge.tint = hud_hex_color(record->color_hex);
        badge.name = record->name;
    }
    return badge;
}

} // namespace ew
