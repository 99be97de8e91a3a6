#pragma once
// The systems that keep the theme alive: the asset loading at start-up, the placeholder for
// icon files that failed, the pointer-over-UI flag, the button restyling by pointer state and
// the easing of the hover scale.

#include <unordered_set>

#include "eng/ecs/entity.hpp"
#include "eng/ecs/system_param.hpp"

namespace ew {

// Start-up: the four fonts and every icon of the configuration into UiAssets.
void load_ui_assets(eng::World& world);
// Swaps the fallback icon in for icon files that failed to load, in the map and in the images
// already on screen, so the layout keeps its sizes and nothing draws a bare white square.
void settle_missing_icons(eng::World& world, eng::Local<bool> settled);
void update_pointer_over_ui(eng::World& world);
// Eases every button's scale toward its HoverScale on the real clock.
void animate_hover_scale(eng::World& world);
// Restyles buttons whose pointer state changed, that were disabled or were enabled again.
void style_buttons(eng::World& world, eng::Local<std::unordered_set<eng::Entity>> was_disabled);

// One easing step: `f` = min(dt * 18, 1); nothing when within 0.001 of the target.
float eased_hover_scale(float current, float target, float dt);

} // namespace ew
