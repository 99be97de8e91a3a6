#pragma once
// How HUD systems write the tree: a text, colour, display, outline, size or the Disabled marker
// is written only when it differs, so an unchanged HUD is never marked changed and costs the
// layout nothing.

#include <utility>
#include <vector>

#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/ui/ui_components.hpp"

namespace ew {

void set_text(eng::World& world, eng::Entity e, std::string next);
void set_text_color(eng::World& world, eng::Entity e, eng::ui::Color c);
void set_shown(eng::World& world, eng::Entity e, bool shown);
void set_outline(eng::World& world, eng::Entity e, eng::ui::Color c);
void set_size(eng::World& world, eng::Entity e, eng::ui::Val eng::ui::Node::*field, eng::ui::Val v);
void set_disabled(eng::World& world, eng::Entity e, bool disabled);

// The single entity carrying the marker, or null when there is none or more than one.
template <class Marker>
eng::Entity the_one(eng::World& world) {
    auto all = world.query<eng::Entity, eng::With<Marker>>().entities();
    return all.size() == 1 ? all.front() : eng::Entity::null();
}

// Every entity carrying the marker, with a copy of it, so the caller may write the world.
template <class Marker>
std::vector<std::pair<eng::Entity, Marker>> marked(eng::World& world) {
    std::vector<std::pair<eng::Entity, Marker>> out;
    world.query<eng::Entity, const Marker>().each(
        [&](eng::Entity e, const Marker& m) { out.emplace_back(e, m); });
    return out;
}

} // namespace ew
