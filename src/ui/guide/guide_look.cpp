/*
 * Builds the small UI pieces the guide's pages are put together from. guide_row and guide_column
 * only return node values, which a caller may adjust before spawning, while the spawn functions
 * create an entity under the given parent and return it. spawn_icon_box combines them: a framed
 * node first, then the icon as its child.
 */
#include "ui/guide/guide_look.hpp"

#include "eng/ecs/world.hpp"
#include "ui/theme.hpp"

namespace ew {

using eng::ui::px;

// Replaces the alpha instead of multiplying it, so an already translucent colour comes out at
// exactly `alpha`.
eng::ui::Color with_alpha(eng::ui::Color c, float alpha) {
    c.a = alpha;
    return c;
}

eng::ui::Node guide_row(float gap) {
    eng::ui::Node n;
    n.column_gap = px(gap);
    n.align_items = eng::ui::AlignItems::Center;
    return n;
}

eng::ui::Node guide_column(float gap) {
    eng::ui::Node n;
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.row_gap = px(gap);
    return n;
}

eng::Entity spawn_framed(eng::World& world, eng::Entity parent, eng::ui::Node node, eng::ui::Color border,
                         eng::ui::Color background, float radius) {
    // The border's width belongs to the node and overrides the caller's; its colour and radius are
    // separate components.
    node.border = eng::ui::UiRect::all(px(1.0f));
    const eng::Entity e = spawn_node(world, parent, node);
    world.insert(e, eng::ui::BorderColor::all(border), eng::ui::BorderRadius::all(px(radius)),
                 eng::ui::BackgroundColor{background});
    return e;
}

eng::Entity spawn_image(eng::World& world, eng::Entity parent, eng::Handle<eng::Image> image, float size,
                        eng::ui::Color tint) {
    eng::ui::Node n;
    n.width = n.height = px(size);
    n.flex_shrink = 0.0f;
    const eng::Entity e = spawn_node(world, parent, n);
    world.insert(e, eng::ui::UiImage{image, tint});
    return e;
}

eng::Entity spawn_icon_box(eng::World& world, eng::Entity parent, const UiAssets& assets,
                           std::string_view icon, eng::ui::Color colour, float box, float icon_size) {
    eng::ui::Node n;
    n.width = n.height = px(box);
    n.flex_shrink = 0.0f;
    n.align_items = eng::ui::AlignItems::Center;
    n.justify_content = eng::ui::JustifyContent::Center;
    const eng::Entity e =
        spawn_framed(world, parent, n, with_alpha(colour, 0.5f), with_alpha(colour, 0.1f), 6.0f);
    spawn_icon(world, e, assets, icon, icon_size, colour);
    return e;
}

} // namespace ew
