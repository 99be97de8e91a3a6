#pragma once
// Deferred world changes. A system queues them; the scheduler applies them in issue order right
// after the system returns (so the next system, chained or not, sees them). Spawned entity ids
// are reserved at once: a system can spawn an entity and hand its id on in the same run.
// Commands on an entity that is gone by the time they apply are ignored.

#include "eng/ecs/command_queue.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/world.hpp"

#include <tuple>
#include <utility>

namespace eng {

class Commands;

class EntityCommands {
public:
    EntityCommands(Commands& commands, Entity e) : commands_(&commands), entity_(e) {}

    Entity id() const { return entity_; }

    template <class... Cs>
    EntityCommands& insert(Cs&&... components);
    template <class... Ts>
    EntityCommands& remove();
    void despawn();
    void despawn_recursive();
    void despawn_descendants();
    EntityCommands& set_parent(Entity parent);
    EntityCommands& remove_parent();
    EntityCommands& add_child(Entity child);
    // Spawns children: `fn(ChildSpawner&)`; each spawned child is attached in spawn order.
    template <class F>
    EntityCommands& with_children(F&& fn);

private:
    Commands* commands_;
    Entity entity_;
};

class ChildSpawner;

class Commands {
public:
    Commands(World& world, CommandQueue& queue) : world_(&world), queue_(&queue) {}

    // Reserves an entity now and fills it with `components` when the commands apply.
    template <class... Cs>
    EntityCommands spawn(Cs&&... components) {
        Entity e = world_->spawn_empty();
        if constexpr (sizeof...(Cs) > 0) {
            push([e, bundle = std::make_tuple(std::decay_t<Cs>(std::forward<Cs>(components))...)](
                     World& w) mutable {
                std::apply([&](auto&... c) { w.insert(e, std::move(c)...); }, bundle);
            });
        }
        return EntityCommands(*this, e);
    }
    EntityCommands spawn_empty() { return spawn(); }
    EntityCommands entity(Entity e) { return EntityCommands(*this, e); }

    void despawn(Entity e) {
        push([e](World& w) { w.despawn(e); });
    }
    void despawn_recursive(Entity e) {
        push([e](World& w) { eng::despawn_recursive(w, e); });
    }

    template <class T>
    void insert_resource(T value) {
        push([v = std::move(value)](World& w) mutable { w.insert_resource(std::move(v)); });
    }
    template <class T>
    void init_resource() {
        push([](World& w) { w.init_resource<T>(); });
    }
    template <class T>
    void remove_resource() {
        push([](World& w) { w.remove_resource<T>(); });
    }

    // Queues any callable taking World&.
    template <class F>
    void push(F&& fn) {
        queue_->push(std::forward<F>(fn));
    }

    World& world() { return *world_; }

private:
    World* world_;
    CommandQueue* queue_;
};

class ChildSpawner {
public:
    ChildSpawner(Commands& commands, Entity parent) : commands_(&commands), parent_(parent) {}
    template <class... Cs>
    EntityCommands spawn(Cs&&... components) {
        EntityCommands child = commands_->spawn(std::forward<Cs>(components)...);
        child.set_parent(parent_);
        return child;
    }
    Entity parent() const { return parent_; }
    Commands& commands() { return *commands_; }

private:
    Commands* commands_;
    Entity parent_;
};

template <class... Cs>
EntityCommands& EntityCommands::insert(Cs&&... components) {
    commands_->push(
        [e = entity_, bundle = std::make_tuple(std::decay_t<Cs>(std::forward<Cs>(components))...)](
            World& w) mutable { std::apply([&](auto&... c) { w.insert(e, std::move(c)...); }, bundle); });
    return *this;
}

template <class... Ts>
EntityCommands& EntityCommands::remove() {
    commands_->push([e = entity_](World& w) { (w.remove<Ts>(e), ...); });
    return *this;
}

inline void EntityCommands::despawn() {
    commands_->despawn(entity_);
}
inline void EntityCommands::despawn_recursive() {
    commands_->despawn_recursive(entity_);
}
inline void EntityCommands::despawn_descendants() {
    commands_->push([e = entity_](World& w) { eng::despawn_descendants(w, e); });
}
inline EntityCommands& EntityCommands::set_parent(Entity parent) {
    commands_->push([e = entity_, parent](World& w) { eng::set_parent(w, e, parent); });
    return *this;
}
inline EntityCommands& EntityCommands::remove_parent() {
    commands_->push([e = entity_](World& w) { eng::remove_parent(w, e); });
    return *this;
}
inline EntityCommands& EntityCommands::add_child(Entity child) {
    commands_->push([e = entity_, child](World& w) { eng::set_parent(w, child, e); });
    return *this;
}
template <class F>
EntityCommands& EntityCommands::with_children(F&& fn) {
    ChildSpawner spawner(*commands_, entity_);
    fn(spawner);
    return *this;
}

} // namespace eng
