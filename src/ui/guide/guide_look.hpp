#pragma once
// The building blocks the field guide's pages repeat: its colours, row and column nodes, a framed box and
// a tinted icon in a framed square.

#include <string_view>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/image.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/ui/ui_components.hpp"
#include "ui/hud/spawn_hud.hpp"

namespace eng {
class World;
}

namespace ew {

struct UiAssets;

// The guide speaks of the HUD's colours as bone (light text), sky, red, green and violet.
namespace guide_colors {
using namespace hud_colors;
inline constexpr eng::ui::Color bone = light;
inline constexpr eng::ui::Color sky = sky_blue;
inline constexpr eng::ui::Color red = lives_red;
inline constexpr eng::ui::Color green = upgrade_green;
inline constexpr eng::ui::Color violet = synergy_violet;
} // namespace guide_colors

eng::ui::Color with_alpha(eng::ui::Color c, float alpha);

eng::ui::Node guide_row(float gap);
eng::ui::Node guide_column(float gap);

// A node with a 1 px border in `border`, corners of `radius` and a `background` fill.
eng::Entity spawn_framed(eng::World& world, eng::Entity parent, eng::ui::Node node, eng::ui::Color border,
                         eng::ui::Color background, float radius);
// The image `size` px square, not shrinking, tinted `tint`.
eng::Entity spawn_image(eng::World& world, eng::Entity parent, eng::Handle<eng::Image> image, float size,
                        eng::ui::Color tint);
// A `box` px square framed in the colour at half alpha on a tenth-alpha fill, holding the icon
// `icon_size` px tinted with the colour.
eng::Entity spawn_icon_box(eng::World& world, eng::Entity parent, const UiAssets& assets,
                           std::string_view icon, eng::ui::Color colour, float box, float icon_size);

} // namespace ew
