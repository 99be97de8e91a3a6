#pragma once
// Parent / child links. Both sides are components kept consistent by the functions here (and
// by World::despawn): a child has `Parent`, a parent has `Children` listing its children in the
// order they were attached. Write them only through these functions.

#include "eng/ecs/entity.hpp"

#include <vector>

namespace eng {

class World;

struct Parent {
    Entity entity;
};

struct Children {
    std::vector<Entity> entities;
};

// Makes `child` the last child of `parent`, detaching it from any previous parent. Refused
// (returns false) when either is dead, they are the same entity, or `parent` is a descendant of
// `child` (which would make a loop).
bool set_parent(World& world, Entity child, Entity parent);
// Detaches `child` from its parent; it becomes a root.
void remove_parent(World& world, Entity child);
// Despawns the entity and all its descendants, deepest first.
void despawn_recursive(World& world, Entity e);
// Despawns every descendant of the entity but keeps the entity itself.
void despawn_descendants(World& world, Entity e);

// The entity's children (empty when it has none) and parent (null when it is a root).
const std::vector<Entity>& children_of(const World& world, Entity e);
Entity parent_of(const World& world, Entity e);
// Every descendant, parents before their children, siblings in child order.
std::vector<Entity> descendants_of(const World& world, Entity e);
// The topmost ancestor (the entity itself when it has no parent).
Entity root_of(const World& world, Entity e);

} // namespace eng
