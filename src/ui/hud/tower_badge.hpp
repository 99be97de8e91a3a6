#pragma once
// A tower type's picture, tint and name, for panels that list towers.

#include <string>
#include <string_view>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/image.hpp"
#include "eng/ui/ui_components.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew {

struct UiAssets;

struct TowerBadge {
    eng::Handle<eng::Image> image;
    eng::ui::Color tint;
    std::string name;
};

// The "tower_<id>" icon tinted with the type's colour and its name; an id no tower has gets the
// light text tint and no name.
TowerBadge tower_badge(const sim::GameConfig& config, const UiAssets& assets, std::string_view id);

} // namespace ew
