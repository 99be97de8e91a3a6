/*
 * Maintains the tree formed by Parent on the child and Children on the parent. set_parent and
 * remove_parent change both sides together, and the lookups and walks rely on the two agreeing and
 * on there being no cycles. The despawn helpers first collect a subtree and then remove it from
 * the bottom up.
 */
#include "eng/ecs/hierarchy.hpp"

#include "eng/ecs/world.hpp"

#include <algorithm>

namespace eng {

namespace {
const std::vector<Entity>& no_children() {
    static const std::vector<Entity> empty;
    return empty;
}
} // namespace

// The reference points into the component or to a shared empty list, so copy it before changing
// the hierarchy.
const std::vector<Entity>& children_of(const World& world, Entity e) {
    const Children* c = world.get<Children>(e);
    return c ? c->entities : no_children();
}

Entity parent_of(const World& world, Entity e) {
    const Parent* p = world.get<Parent>(e);
    return p ? p->entity : Entity::null();
}

Entity root_of(const World& world, Entity e) {
    Entity at = e;
    for (Entity up = parent_of(world, at); !up.is_null(); up = parent_of(world, at)) {
        at = up;
    }
    return at;
}

std::vector<Entity> descendants_of(const World& world, Entity e) {
    std::vector<Entity> out;
    // Depth-first, parents before children, siblings in order.
    std::vector<Entity> stack;
    const auto& top = children_of(world, e);
    // Pushed in reverse so the first child is popped first. If e has A and B, and A has C, the
    // result is A, C, B; e itself is not included.
    stack.assign(top.rbegin(), top.rend());
    while (!stack.empty()) {
        Entity at = stack.back();
        stack.pop_back();
        out.push_back(at);
        const auto& kids = children_of(world, at);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return out;
}

void remove_parent(World& world, Entity child) {
    const Parent* p = world.get<const Parent>(child);
    if (!p) {
        return;
    }
    // Copied before the removal, which invalidates p.
    Entity parent = p->entity;
    world.remove<Parent>(child);
    if (Children* kids = world.get<Children>(parent)) {
        auto& list = kids->entities;
        list.erase(std::remove(list.begin(), list.end(), child), list.end());
        if (list.empty()) {
            // An emptied Children is removed, so an entity that has the component has at least one
            // child.
            world.remove<Children>(parent);
        }
    }
}

// Returns false and changes nothing for a dead entity, a self-parent or a cycle. Setting the
// parent it already has returns true and keeps the sibling order; a new parent gets the child at
// the end of its list.
bool set_parent(World& world, Entity child, Entity parent) {
    if (child == parent || !world.contains(child) || !world.contains(parent)) {
        return false;
    }
    // Climbs from the new parent: if A is under B and B under C, putting C under A meets C on the
    // way up and is refused.
    for (Entity up = parent; !up.is_null(); up = parent_of(world, up)) {
        if (up == child) {
            return false;
        }
    }
    if (parent_of(world, child) == parent) {
        return true;
    }
    remove_parent(world, child);
    world.insert(child, Parent{parent});
    if (Children* kids = world.get<Children>(parent)) {
        kids->entities.push_back(child);
    } else {
        world.insert(parent, Children{{child}});
    }
    return true;
}

void despawn_descendants(World& world, Entity e) {
    // A separate list is needed because each despawn edits the Children components the walk reads.
    std::vector<Entity> all = descendants_of(world, e);
    // Deepest first, so each despawn only has to unlink a leaf.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        world.despawn(*it);
    }
}

void despawn_recursive(World& world, Entity e) {
    if (!world.contains(e)) {
        return;
    }
    // Must come before e goes: World::despawn only unlinks children, so they would be left behind
    // as roots.
    despawn_descendants(world, e);
    world.despawn(e);
}

} // namespace eng
