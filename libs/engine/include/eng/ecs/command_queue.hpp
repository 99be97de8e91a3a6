#pragma once
// A queue of deferred world operations. Each command is constructed in place in a chunked
// arena (no allocation per command once the arena has grown) and applied in issue order.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace eng {

class World;

class CommandQueue {
public:
    CommandQueue() = default;
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;
    ~CommandQueue() { clear(); }

    // Queues `fn`, a callable taking World&.
    template <class F>
    void push(F&& fn) {
        using Fn = std::decay_t<F>;
        void* at = allocate(sizeof(Fn), alignof(Fn));
        ::new (at) Fn(std::forward<F>(fn));
        entries_.push_back(Entry{at,
                                 [](void* p, World& w) {
                                     Fn& f = *static_cast<Fn*>(p);
                                     f(w);
                                 },
                                 [](void* p) { static_cast<Fn*>(p)->~Fn(); }});
    }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // Applies every queued command in order, then empties the queue. Commands queued while
    // applying (a command may queue more) are applied too, after the ones before them.
    void apply(World& world);

    // Drops every queued command without applying it.
    void clear();

private:
    struct Entry {
        void* object;
        void (*run)(void*, World&);
        void (*destroy)(void*);
    };
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
        std::size_t used;
    };

    void* allocate(std::size_t size, std::size_t align);

    std::vector<Entry> entries_;
    std::vector<Block> blocks_;
    std::size_t current_block_ = 0;
};

} // namespace eng
