/*
 * Holds entities, their component storages and resources, and tracks change ticks and deferred
 * commands. An entity is an index into entities_ plus a generation, which lets contains reject
 * handles to reused slots. Removed components leave holes that note_holes records and maintain
 * later compacts. enter_system and leave_system switch the current ticks and command queue around
 * a system; while one runs, flush and maintain hold back.
 */
#include "eng/ecs/world.hpp"

#include "eng/ecs/commands.hpp"
#include "eng/ecs/hierarchy.hpp"

#include <algorithm>

namespace eng {

World::World() = default;

World::~World() {
    // Queued commands may own components; drop them before the storages go.
    own_queue_.clear();
    // A resource may use one inserted before it (the renderer's GL objects need the window's
    // context), so the newest goes first.
    std::vector<ResourceEntry*> entries;
    entries.reserve(resources_.size());
    for (auto& [key, entry] : resources_)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const ResourceEntry* a, const ResourceEntry* b) { return a->order > b->order; });
    for (ResourceEntry* entry : entries)
        entry->value.reset();
}

// Reuses the most recently freed slot first. The generation was raised in despawn: after entity 3
// of generation 0 dies, the slot returns as 3 with generation 1, and the old handle fails
// contains.
Entity World::spawn_empty() {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = std::uint32_t(entities_.size());
        entities_.emplace_back();
    }
    EntitySlot& slot = entities_[index];
    slot.alive = true;
    slot.seq = next_seq_++;
    ++alive_count_;
    return Entity{index, slot.generation};
}

bool World::contains(Entity e) const {
    return e.index < entities_.size() && entities_[e.index].alive &&
           entities_[e.index].generation == e.generation;
}

// The sequence number keeps rising even when slots are reused, so it gives creation order where
// the index cannot.
std::uint64_t World::creation_seq(Entity e) const {
    return contains(e) ? entities_[e.index].seq : 0;
}

bool World::despawn(Entity e) {
    if (!contains(e)) {
        return false;
    }
    // Must come first, since it needs e's Parent and Children, which the loop below removes.
    detach_from_hierarchy(e);
    EntitySlot& slot = entities_[e.index];
    for (std::uint32_t s : slot.storages) {
        storages_[s]->remove(e);
        note_holes(s);
    }
    slot.storages.clear();
    slot.alive = false;
    ++slot.generation;
    free_.push_back(e.index);
    --alive_count_;
    return true;
}

void World::forget_storage(Entity e, std::uint32_t storage) {
    // Fills the gap with the last element, so the order of the list is not kept.
    auto& list = entities_[e.index].storages;
    auto it = std::find(list.begin(), list.end(), storage);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

void World::note_holes(std::uint32_t slot) {
    if (holey_listed_.size() <= slot) {
        holey_listed_.resize(storages_.size(), false);
    }
    // The flag keeps a storage from being listed twice between two maintain calls.
    if (!holey_listed_[slot]) {
        holey_listed_[slot] = true;
        holey_.push_back(slot);
    }
}

void World::maintain() {
    if (in_system_) {
        return;
    }
    for (std::uint32_t slot : holey_) {
        StorageBase& s = *storages_[slot];
        // Compacting costs a pass over the storage; do it once holes outnumber a quarter of
        // the live entries, so steady churn stays amortised.
        if (s.holes() > s.size() / 4 + 64) {
            s.normalize();
        }
        holey_listed_[slot] = false;
    }
    holey_.clear();
}

void World::detach_from_hierarchy(Entity e) {
    if (const Parent* p = get<const Parent>(e)) {
        Entity parent = p->entity;
        // find_storage gives null when no Children storage exists, so this lookup does not create
        // one.
        if (auto* kids = find_storage<Children>() ? find_storage<Children>()->get(parent) : nullptr) {
            auto& list = kids->entities;
            list.erase(std::remove(list.begin(), list.end(), e), list.end());
            // The parent's child list changed.
            storage<Children>().ticks_of(parent)->changed = write_tick();
            if (list.empty()) {
                // list belongs to the removed component and must not be used after this.
                remove<Children>(parent);
            }
        }
    }
    // The children live on as roots; e's own Children component is left for the caller to remove.
    if (auto* kids = find_storage<Children>() ? find_storage<Children>()->get(e) : nullptr) {
        for (Entity child : kids->entities) {
            remove<Parent>(child);
        }
    }
}

Commands World::commands() {
    return Commands(*this, *queue_);
}

void World::flush() {
    if (in_system_) {
        return;
    }
    if (!own_queue_.empty()) {
        // A fresh tick sets changes made by these commands apart from those made earlier.
        ++change_tick_;
        own_queue_.apply(*this);
    }
    maintain();
}

// Returns the previous state so that system runs can nest; the caller must pass it to
// leave_system. A null queue means commands go to the world's own queue.
World::SystemScope World::enter_system(Tick last_run, CommandQueue* queue) {
    SystemScope previous{ticks_, queue_, in_system_};
    ++change_tick_;
    ticks_ = SystemTicks{last_run, change_tick_};
    queue_ = queue ? queue : &own_queue_;
    in_system_ = true;
    return previous;
}

void World::leave_system(const SystemScope& previous) {
    // change_tick_ is not wound back, so later runs still get newer ticks.
    ticks_ = previous.ticks;
    queue_ = previous.queue;
    in_system_ = previous.in_system;
}

} // namespace eng
