#pragma once
// The pieces the field guide's pages repeat: its colours, row and column nodes, a framed box and
// a tinted icon in a framed square.

#include <string_view>

#include "eng/assets/asset_id.hpp"
#include "eng/assets/image.hpp"
#include "eng/ecs/entity.hpp"
#include "eng/ui/ui_components.hpp"

namespace eng {
class World;
}

namespace ew {

struct UiAssets;

namespace guide_colors {
inline constexpr eng::ui::Color gold{0.95f, 0.77f, 0.36f, 1.0f};
inline constexpr eng::ui::Color bone{0.93f, 0.89f, 0.82f, 1.0f};
inline constexpr eng::ui::Color muted{0.66f, 0.61f, 0.53f, 1.0f};
inline constexpr eng::ui::Color red{0.9f, 0.36f, 0.32f, 1.0f};
inline constexpr eng::ui::Color bronze{0.5f, 0.4f, 0.25f, 1.0f};
inline constexpr eng::ui::Color sky{0.47f, 0.73f, 0.93f, 1.0f};
inline constexpr eng::ui::Color violet{0.8f, 0.62f, 1.0f, 1.0f};
inline constexpr eng::ui::Color green{0.52f, 0.8f, 0.43f, 1.0f};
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
