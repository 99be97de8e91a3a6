#pragma once
// The small pieces every Gauntlet panel is built from: its colours, the look of each kind of
// road-map node, the title, the Gauntlet button, region names and trimmed labels.

#include <string>
#include <string_view>

#include "eng/ecs/entity.hpp"
#include "ew/run/map_node.hpp"
#include "ui/theme.hpp"
#include "ui/theme_colors.hpp"

namespace ew {

namespace gauntlet_colors {
inline constexpr eng::ui::Color light{0.93f, 0.89f, 0.82f, 1.0f};
inline constexpr eng::ui::Color muted{0.66f, 0.61f, 0.53f, 1.0f};
inline constexpr eng::ui::Color gold{0.95f, 0.77f, 0.36f, 1.0f};
inline constexpr eng::ui::Color red{0.9f, 0.36f, 0.32f, 1.0f};
inline constexpr eng::ui::Color sky{0.47f, 0.73f, 0.93f, 1.0f};
inline constexpr eng::ui::Color green{0.52f, 0.8f, 0.43f, 1.0f};
inline constexpr eng::ui::Color violet{0.8f, 0.62f, 1.0f, 1.0f};
inline constexpr eng::ui::Color bronze{0.5f, 0.4f, 0.25f, 1.0f};
} // namespace gauntlet_colors

// How a kind of node is shown on the road map, its legend and the battle panel.
struct NodeKindLook {
    const char* label;
    const char* icon;
    eng::ui::Color color;
};
NodeKindLook node_kind_look(run::NodeKind kind);

// The region a battlefield of this map theme lies in; exact, case-sensitive; "Unknown Lands"
// for any other theme.
const char* region_name(std::string_view theme);

// The text without the white space (every Unicode White_Space character) at either end.
std::string trimmed_text(std::string_view text);

// A Gauntlet button not yet spawned: the themed button carrying the request and its one label.
struct GauntletButton {
    ButtonBundle bundle;
    std::string label;
    TextLook look;
};
GauntletButton gauntlet_button(GauntletAction action, ButtonKind kind, std::string label,
                               const UiAssets& fonts, float width);
eng::Entity spawn_gauntlet_button(eng::World& world, eng::Entity parent, GauntletButton button);

// "THE GAUNTLET" over the tagline.
void spawn_gauntlet_title(eng::World& world, eng::Entity parent, const UiAssets& fonts, std::string tagline);

// Plain nodes the panels repeat: a column or a row with gaps, and an empty spacer of a height.
eng::ui::Node column_node(float row_gap);
eng::ui::Node row_node(float column_gap);
void spawn_spacer(eng::World& world, eng::Entity parent, float height);

} // namespace ew
