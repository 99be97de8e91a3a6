/*
 * Compares each HUD value with the stored one before writing it. The setters read through a const
 * world and ask for the mutable component only on a difference, because mutable access is what
 * would mark it changed. An entity lacking the component is left as it is, not given one.
 */
#include "ui/hud/hud_writes.hpp"

#include "ui/theme.hpp"

namespace ew {

using eng::ui::Display;

void set_text(eng::World& world, eng::Entity e, std::string next) {
    const auto* text = std::as_const(world).get<eng::ui::Text>(e);
    if (text != nullptr && text->value != next)
        world.get<eng::ui::Text>(e)->value = std::move(next);
}

void set_text_color(eng::World& world, eng::Entity e, eng::ui::Color c) {
    const auto* color = std::as_const(world).get<eng::ui::TextColor>(e);
    if (color != nullptr && !(color->color == c))
        world.get<eng::ui::TextColor>(e)->color = c;
}

void set_shown(eng::World& world, eng::Entity e, bool shown) {
    const auto* node = std::as_const(world).get<eng::ui::Node>(e);
    const Display want = shown ? Display::Flex : Display::None;
    if (node != nullptr && node->display != want)
        world.get<eng::ui::Node>(e)->display = want;
}

void set_outline(eng::World& world, eng::Entity e, eng::ui::Color c) {
    const auto* outline = std::as_const(world).get<eng::ui::Outline>(e);
    if (outline != nullptr && !(outline->color == c))
        world.get<eng::ui::Outline>(e)->color = c;
}

// The member pointer picks which Node length to compare and write, so one function serves width,
// height, left and the like.
void set_size(eng::World& world, eng::Entity e, eng::ui::Val eng::ui::Node::*field, eng::ui::Val v) {
    const auto* node = std::as_const(world).get<eng::ui::Node>(e);
    if (node != nullptr && !(node->*field == v))
        world.get<eng::ui::Node>(e)->*field = v;
}

void set_disabled(eng::World& world, eng::Entity e, bool disabled) {
    // Testing for the marker both ways means it is inserted or removed only on a real switch.
    if (disabled && !world.has<Disabled>(e))
        world.insert(e, Disabled{});
    else if (!disabled && world.has<Disabled>(e))
        world.remove<Disabled>(e);
}

} // namespace ew
