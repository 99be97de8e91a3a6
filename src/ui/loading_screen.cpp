#include "ui/loading_screen.hpp"

#include "eng/ecs/world.hpp"
#include "ui/theme_colors.hpp"

namespace ew {

using eng::ui::Node;
using eng::ui::percent;
using eng::ui::px;

namespace {

eng::ui::ColorStop auto_stop(eng::ui::Color c) {
    return {c, eng::ui::auto_val(), 0.5f};
}

} // namespace

void build_loading_screen(eng::World& world, eng::Entity root, const UiAssets& fonts) {
    world.insert(spawn_node(world, root, full_screen_node()), eng::ui::BackgroundGradient{}, LoadingGlow{},
                 eng::ui::Pickable::pass_through());

    eng::ui::Gradient vignette;
    vignette.kind = eng::ui::Gradient::Kind::Radial;
    vignette.radial.stops = {{eng::ui::kTransparent, percent(40.0f), 0.5f},
                             {{0.0f, 0.0f, 0.0f, 0.65f}, percent(100.0f), 0.5f}};
    world.insert(spawn_node(world, root, full_screen_node()), eng::ui::BackgroundGradient{{vignette}},
                 eng::ui::Pickable::pass_through());

    world.insert(spawn_text(world, root, "", {fonts.heading_font, 18.0f, ui_colors::gold}), LoadingAct{});
    world.insert(spawn_text(world, root, "", {fonts.title_font, 54.0f, ui_colors::cream, true}),
                 LoadingTitle{});
    world.insert(spawn_text(world, root, "", {fonts.body_font, 17.0f, ui_colors::muted}), LoadingTwist{});

    Node track;
    track.width = px(560.0f);
    track.height = px(12.0f);
    track.margin.top = px(34.0f);
    track.padding = eng::ui::UiRect::all(px(2.0f));
    track.border = eng::ui::UiRect::all(px(1.0f));
    const eng::Entity t = spawn_node(world, root, track);
    world.insert(t, eng::ui::BorderColor::all(ui_colors::bronze), eng::ui::BorderRadius::all(px(6.0f)),
                 eng::ui::BackgroundColor{{0.0f, 0.0f, 0.0f, 0.55f}});
    Node fill;
    fill.width = px(0.0f);
    fill.height = percent(100.0f);
    eng::ui::Gradient bar;
    bar.linear.angle = 3.14159265f / 2.0f;
    bar.linear.stops = {auto_stop({0.75f, 0.45f, 0.15f, 1.0f}), auto_stop({0.95f, 0.77f, 0.36f, 1.0f}),
                        auto_stop({1.0f, 0.92f, 0.65f, 1.0f})};
    eng::ui::BoxShadow glow;
    glow.shadows = {{{1.0f, 0.75f, 0.3f, 0.55f}, px(0.0f), px(0.0f), px(2.0f), px(8.0f)}};
    world.insert(spawn_node(world, t, fill), eng::ui::BorderRadius::all(px(4.0f)),
                 eng::ui::BackgroundGradient{{bar}}, std::move(glow), LoadingFill{});

    world.insert(spawn_text(world, root, "", {fonts.body_font, 14.0f, ui_colors::muted}), LoadingStatus{});
}

void setup_loading_screen(eng::World& world) {
    Node n = full_screen_node();
    n.flex_direction = eng::ui::FlexDirection::Column;
    n.justify_content = eng::ui::JustifyContent::Center;
    n.align_items = eng::ui::AlignItems::Center;
    n.row_gap = px(10.0f);
    n.display = eng::ui::Display::None;
    const eng::Entity root = world.spawn(
        n, vertical_gradient({0.10f, 0.09f, 0.12f, 1.0f}, {0.02f, 0.02f, 0.03f, 1.0f}),
        eng::ui::Interaction::None, BlocksWorldInput{}, eng::ui::GlobalZIndex{1000}, LoadingRoot{});
    build_loading_screen(world, root, world.resource<const UiAssets>());
}

} // namespace ew
