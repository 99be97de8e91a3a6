/*
 * Supplies the colours, bundles and spawn helpers from which the screens are put together. Style
 * functions fill in what the caller left at its default and return a bundle, and the spawn
 * functions move that bundle into a new entity and hang it under its parent. Button colours start
 * from one base set per kind, and the looks for hover and press are derived from it by shifting
 * luminance. The functions keep no state of their own.
 */
#include "ui/theme.hpp"

#include <algorithm>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/world.hpp"
#include "ui/theme_colors.hpp"

namespace ew {

using eng::ui::Color;
using eng::ui::Interaction;
using eng::ui::px;

namespace {

// An Auto side counts as set by the caller, whatever number it holds; a zero in any other unit
// counts as unset.
bool all_zero(const eng::ui::UiRect& r) {
    auto zero = [](eng::ui::Val v) { return v.unit != eng::ui::ValUnit::Auto && v.value == 0.0f; };
    return zero(r.left) && zero(r.right) && zero(r.top) && zero(r.bottom);
}

Color opaque(Color c) {
    return {c.r, c.g, c.b, 1.0f};
}

} // namespace

ButtonColors button_base_colors(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::Primary:
        return {{0.58f, 0.18f, 0.14f, 1.0f}, {0.36f, 0.10f, 0.08f, 1.0f}, ui_colors::gold};
    case ButtonKind::Secondary:
        return {{0.21f, 0.18f, 0.15f, 1.0f}, {0.12f, 0.10f, 0.09f, 1.0f}, ui_colors::bronze};
    case ButtonKind::Plain:
        break;
    }
    // Plain has alpha 0 but real colours underneath, which the hover look needs when it makes them
    // opaque.
    return {{0.18f, 0.15f, 0.12f, 0.0f}, {0.10f, 0.08f, 0.07f, 0.0f}, eng::ui::kTransparent};
}

ButtonColors disabled_button_colors() {
    return {{0.16f, 0.15f, 0.14f, 1.0f}, {0.10f, 0.10f, 0.09f, 1.0f}, {0.28f, 0.26f, 0.23f, 1.0f}};
}

ButtonLook button_look(ButtonKind kind, Interaction interaction, bool disabled) {
    // Checked first, so a disabled button looks the same whether or not the pointer is on it.
    if (disabled)
        return {disabled_button_colors(), 1.0f};
    const ButtonColors base = button_base_colors(kind);
    switch (interaction) {
    case Interaction::Hovered:
        // Hover lifts the alpha too, so a plain button shows its background; a transparent
        // border stays transparent.
        return {{opaque(shift_lightness(base.top, 0.08f)), opaque(shift_lightness(base.bottom, 0.06f)),
                 shift_lightness(base.border, 0.1f)},
                1.04f};
    // Alpha is left as it is here, so a plain button shows no background while pressed.
    case Interaction::Pressed:
        // The gradient turns over for a pressed-in look.
        return {{base.bottom, shift_lightness(base.top, -0.03f), base.border}, 0.97f};
    case Interaction::None:
        break;
    }
    return {base, 1.0f};
}

// The three weights add up to 1, so mixing all channels toward white by t moves the luminance l to
// exactly l + (1 − l) × t. A linear grey of 0.2 with k = −0.03 has target 0.17 and t = 0.15, and
// each channel becomes 0.2 × 0.85 = 0.17. The work is done in linear values because the weights
// hold only there.
Color shift_lightness(Color srgb, float k) {
    const Color lin = eng::ui::srgb_to_linear_rgba(srgb);
    const float l = 0.2126f * lin.r + 0.7152f * lin.g + 0.0722f * lin.b;
    const float target = std::clamp(l + k, 0.0f, 1.0f);
    Color out = lin;
    // The target is clamped to 0..1, so a target above l means l < 1 and one below means l > 0;
    // neither division can hit zero.
    if (target > l) {
        const float t = (target - l) / (1.0f - l);
        for (int i = 0; i < 3; ++i)
            out[i] = lin[i] + (1.0f - lin[i]) * t;
    } else if (target < l) {
        const float t = (l - target) / l;
        for (int i = 0; i < 3; ++i)
            out[i] = lin[i] * (1.0f - t);
    } else {
        // Nothing to move, as with k = 0 or white asked to go lighter; returning the input avoids
        // rounding from the conversion there and back.
        return srgb;
    }
    return eng::ui::linear_rgba_to_srgb(out);
}

eng::ui::BackgroundGradient vertical_gradient(Color top, Color bottom) {
    eng::ui::Gradient g;
    g.kind = eng::ui::Gradient::Kind::Linear;
    // Half a turn in radians, which makes the first stop the top one.
    g.linear.angle = 3.14159265f;
    g.linear.stops = {{top, eng::ui::auto_val(), 0.5f}, {bottom, eng::ui::auto_val(), 0.5f}};
    return {{g}};
}

PanelBundle panel_style(eng::ui::Node node) {
    // The default applies only when all four sides are zero, so a caller who sets just a bottom
    // border keeps exactly that.
    if (all_zero(node.border))
        node.border = eng::ui::UiRect::all(px(1.5f));
    PanelBundle b;
    b.node = node;
    b.gradient = vertical_gradient(ui_colors::panel_top, ui_colors::panel_bottom);
    b.border_color = eng::ui::BorderColor::all(ui_colors::bronze);
    b.radius = eng::ui::BorderRadius::all(px(8.0f));
    b.shadow.shadows = {{ui_colors::panel_shadow, px(0.0f), px(4.0f), px(0.0f), px(14.0f)}};
    return b;
}

ButtonBundle button_bundle(UiAction action, ButtonKind kind, eng::ui::Node node) {
    // Plain is left out because its border colour is transparent and a width would only take up
    // space.
    if (kind != ButtonKind::Plain && all_zero(node.border))
        node.border = eng::ui::UiRect::all(px(1.5f));
    // Only the Default value is replaced, so an explicit alignment from the caller survives.
    if (node.justify_content == eng::ui::JustifyContent::Default)
        node.justify_content = eng::ui::JustifyContent::Center;
    if (node.align_items == eng::ui::AlignItems::Default)
        node.align_items = eng::ui::AlignItems::Center;
    const ButtonColors colors = button_base_colors(kind);
    ButtonBundle b;
    b.node = node;
    b.action = std::move(action);
    b.kind = kind;
    b.gradient = vertical_gradient(colors.top, colors.bottom);
    b.border_color = eng::ui::BorderColor::all(colors.border);
    b.radius = eng::ui::BorderRadius::all(px(6.0f));
    return b;
}

eng::Handle<eng::Image> icon(const UiAssets& assets, std::string_view name) {
    // The map is keyed by std::string and has no lookup by view, so a temporary key is built.
    auto it = assets.icons.find(std::string(name));
    return it == assets.icons.end() ? assets.fallback_icon : it->second;
}

namespace {

eng::Entity attach(eng::World& world, eng::Entity e, eng::Entity parent) {
    // A null parent leaves the entity as a root.
    if (!parent.is_null())
        eng::set_parent(world, e, parent);
    return e;
}

} // namespace

eng::Entity spawn_panel(eng::World& world, eng::Entity parent, eng::ui::Node node) {
    PanelBundle b = panel_style(node);
    // The marker at the end keeps clicks and hovering on the panel from reaching the board behind
    // it.
    const eng::Entity e = world.spawn(std::move(b.node), std::move(b.gradient), b.border_color, b.radius,
                                      std::move(b.shadow), b.interaction, BlocksWorldInput{});
    return attach(world, e, parent);
}

eng::Entity spawn_button(eng::World& world, eng::Entity parent, ButtonBundle b) {
    const eng::Entity e =
        world.spawn(std::move(b.node), eng::ui::Button{}, std::move(b.action), b.kind, std::move(b.gradient),
                    b.border_color, b.radius, b.transform, b.hover, BlocksWorldInput{});
    return attach(world, e, parent);
}

eng::Entity spawn_node(eng::World& world, eng::Entity parent, eng::ui::Node node) {
    return attach(world, world.spawn(std::move(node)), parent);
}

eng::ui::Node full_screen_node() {
    eng::ui::Node n;
    n.position_type = eng::ui::PositionType::Absolute;
    // With absolute position, zero insets on all four sides stretch the node over its parent
    // without a width or height.
    n.left = n.right = n.top = n.bottom = px(0.0f);
    return n;
}

eng::Entity spawn_text(eng::World& world, eng::Entity parent, std::string text, const TextLook& look) {
    const eng::Entity e = world.spawn(eng::ui::Node{}, eng::ui::Text{std::move(text)},
                                      eng::ui::TextFont{look.font, look.size, {}},
                                      eng::ui::TextColor{look.color}, eng::ui::TextBlock{look.justify, {}});
    // The shadow is optional, so it is inserted afterwards rather than being part of the fixed
    // component list above.
    if (look.shadow)
        world.insert(e, eng::ui::TextShadow{});
    return attach(world, e, parent);
}

eng::Entity spawn_icon(eng::World& world, eng::Entity parent, const UiAssets& assets, std::string_view name,
                       float size, Color tint) {
    eng::ui::Node node;
    node.width = px(size);
    node.height = px(size);
    // Keeps the icon at its full width when a row runs out of space.
    node.flex_shrink = 0.0f;
    const eng::Entity e = world.spawn(std::move(node), eng::ui::UiImage{icon(assets, name), tint});
    return attach(world, e, parent);
}

} // namespace ew
