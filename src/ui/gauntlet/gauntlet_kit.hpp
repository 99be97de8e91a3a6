#pragma once
// The small building blocks every Gauntlet panel is made of: its colours, the look of each kind of
// road-map node, the title, the Gauntlet button, region names and trimmed labels.

#include <string>
#include <string_view>

#include "eng/ecs/entity.hpp"
#include "ew/run/map_node.hpp"
#include "ui/region_name.hpp"
#include "ui/theme.hpp"
#include "ui/theme_colors.hpp"

namespace ew {

// The theme's colours under the names the Gauntlet panels use, and the two only they add.
namespace gauntlet_colors {
inline constexpr eng::ui::Color light = ui_colors::cream;
inline constexpr eng::ui::Color muted = ui_colors::muted;
inline constexpr eng::ui::Color gold = ui_colors::gold;
inline constexpr eng::ui::Color red = ui_colors::defeat_red;
inline constexpr eng::ui::Color green = ui_colors::green;
inline constexpr eng::ui::Color bronze = ui_colors::bronze;
inline constexpr eng::ui::Color sky{0.47f, 0.73f, 0.93f, 1.0f};
inline constexpr eng::ui::Color violet{0.8f, 0.62f, 1.0f, 1.0f};
} // namespace gauntlet_colors

// How a kind of node is shown on the road map, its legend and the battle panel.
struct NodeKindLook {
    const char* label;
    const char* icon;
    eng::ui::Color color;
};
NodeKindLook node_kind_look(run::NodeKind kind);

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
