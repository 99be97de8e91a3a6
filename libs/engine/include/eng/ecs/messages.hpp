#pragma once
// Typed messages between systems. `Messages<T>` is a resource holding two buffers: the messages
// of the previous update and those sent since. update() (once per frame, in First) drops the
// older buffer, so a message stays readable for two frames: any system reads it whether it runs
// before or after the sender. Each reader keeps its own cursor and sees every message once.

#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

template <class T>
class Messages {
public:
    void send(T message) { newer_.push_back(Entry{next_id_++, std::move(message)}); }
    template <class It>
    void send_batch(It first, It last) {
        for (; first != last; ++first) {
            send(*first);
        }
    }

    // Drops the older buffer; the newer becomes the older.
    void update() {
        std::swap(older_, newer_);
        newer_.clear();
    }
    void clear() {
        older_.clear();
        newer_.clear();
    }

    std::size_t size() const { return older_.size() + newer_.size(); }
    bool empty() const { return size() == 0; }
    // Id the next message will get; ids count up from 0 and are never reused.
    std::uint64_t next_id() const { return next_id_; }

    // Calls fn(const T&) for every buffered message with id >= from, oldest first; returns the
    // id after the last message.
    template <class F>
    std::uint64_t for_each_from(std::uint64_t from, F&& fn) const {
        for (const Entry& e : older_) {
            if (e.id >= from) {
                fn(e.message);
            }
        }
        for (const Entry& e : newer_) {
            if (e.id >= from) {
                fn(e.message);
            }
        }
        return next_id_;
    }

private:
    struct Entry {
        std::uint64_t id;
        T message;
    };
    std::vector<Entry> older_;
    std::vector<Entry> newer_;
    std::uint64_t next_id_ = 0;
};

// A reader's position. A fresh cursor starts at the oldest buffered message.
template <class T>
struct MessageCursor {
    std::uint64_t next = 0;

    // The messages this cursor has not seen yet, oldest first, and moves past them.
    std::vector<const T*> read(const Messages<T>& messages) {
        std::vector<const T*> out;
        next = messages.for_each_from(next, [&](const T& m) { out.push_back(&m); });
        return out;
    }
    template <class F>
    void each(const Messages<T>& messages, F&& fn) {
        next = messages.for_each_from(next, fn);
    }
    std::size_t count_unread(const Messages<T>& messages) const {
        std::size_t n = 0;
        messages.for_each_from(next, [&](const T&) { ++n; });
        return n;
    }
    // Skips everything sent so far.
    void clear(const Messages<T>& messages) { next = messages.next_id(); }
};

} // namespace eng

#include "eng/ecs/world.hpp"

namespace eng {
// Sends through the Messages<T> resource (registered with App::add_message<T>); throws
// MissingResource when T was never registered.
template <class T>
void World::send(T message) {
    Mut<Messages<T>> m = resource_mut<Messages<T>>();
    if (!m) {
        throw MissingResource(type_name<Messages<T>>());
    }
    m.silent().send(std::move(message));
}
} // namespace eng
