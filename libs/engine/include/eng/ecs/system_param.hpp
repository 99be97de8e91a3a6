#pragma once
// What a system function may take as parameters. Each is fetched fresh for every run:
//
//   World&                 the whole world
//   Commands&              deferred changes, applied right after the system
//   Query<Ts...>           a query (see query.hpp)
//   Res<T>                 read access to a resource (missing: the run fails with a warning)
//   ResMut<T>              write access that marks changed on write (missing: fails likewise)
//   OptRes<T>              read access to a resource that may be absent (test it before use)
//   Local<T>               state private to this system, default-constructed, kept between runs
//   MessageReader<T>       reads Messages<T> with this system's own cursor
//   MessageWriter<T>       sends T
//
// Handles are cheap: take them by value (Local<T> by value still refers to the system's state).

#include "eng/ecs/commands.hpp"
#include "eng/ecs/messages.hpp"
#include "eng/ecs/mut.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"

#include <optional>
#include <type_traits>
#include <vector>

namespace eng {

template <class T>
class Local {
public:
    Local() = default;
    explicit Local(T* value) : value_(value) {}
    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }
    T& get() const { return *value_; }

private:
    T* value_ = nullptr;
};

template <class T>
class Res {
public:
    Res() = default;
    explicit Res(Ref<T> ref) : ref_(ref) {}
    const T& operator*() const { return *ref_; }
    const T* operator->() const { return ref_.operator->(); }
    const T& get() const { return *ref_; }
    bool is_added() const { return ref_.is_added(); }
    bool is_changed() const { return ref_.is_changed(); }

private:
    Ref<T> ref_;
};

// For systems that work with or without a resource (a window, an asset set still loading):
// false when the resource is absent, and the run goes on.
template <class T>
class OptRes {
public:
    OptRes() = default;
    explicit OptRes(Ref<T> ref) : ref_(ref) {}
    explicit operator bool() const { return static_cast<bool>(ref_); }
    const T& operator*() const { return *ref_; }
    const T* operator->() const { return ref_.operator->(); }
    // Null when absent.
    const T* get() const { return ref_ ? ref_.operator->() : nullptr; }

private:
    Ref<T> ref_;
};

template <class T>
class ResMut : public Mut<T> {
public:
    using Mut<T>::Mut;
    ResMut() = default;
    ResMut(Mut<T> m) : Mut<T>(m) {}
};

template <class T>
class MessageReader {
public:
    MessageReader() = default;
    MessageReader(const Messages<T>* messages, MessageCursor<T>* cursor)
        : messages_(messages), cursor_(cursor) {}

    // Unread messages, oldest first; reading moves this reader past them.
    std::vector<const T*> read() { return messages_ ? cursor_->read(*messages_) : std::vector<const T*>{}; }
    template <class F>
    void each(F&& fn) {
        if (messages_) {
            cursor_->each(*messages_, fn);
        }
    }
    std::size_t count() const { return messages_ ? cursor_->count_unread(*messages_) : 0; }
    bool is_empty() const { return count() == 0; }
    // Marks everything sent so far as read.
    void clear() {
        if (messages_) {
            cursor_->clear(*messages_);
        }
    }

private:
    const Messages<T>* messages_ = nullptr;
    MessageCursor<T>* cursor_ = nullptr;
};

template <class T>
class MessageWriter {
public:
    MessageWriter() = default;
    explicit MessageWriter(Messages<T>* messages) : messages_(messages) {}
    void send(T message) { messages_->send(std::move(message)); }
    void write(T message) { send(std::move(message)); }

private:
    Messages<T>* messages_ = nullptr;
};

namespace detail {

// Param<P>::State lives in the system between runs; fetch() returns an lvalue the parameter
// binds to (by value or by reference).
template <class P>
struct Param;

template <>
struct Param<World> {
    struct State {};
    static World& fetch(World& w, State&) { return w; }
};

template <>
struct Param<Commands> {
    using State = std::optional<Commands>;
    static Commands& fetch(World& w, State& s) {
        s.emplace(w, w.command_queue());
        return *s;
    }
};

template <class... Ts>
struct Param<Query<Ts...>> {
    using State = std::optional<Query<Ts...>>;
    static Query<Ts...>& fetch(World& w, State& s) {
        s.emplace(w);
        return *s;
    }
};

template <class T>
struct Param<Local<T>> {
    struct State {
        T value{};
        Local<T> handle;
    };
    static Local<T>& fetch(World&, State& s) {
        s.handle = Local<T>(&s.value);
        return s.handle;
    }
};

template <class T>
struct Param<Res<T>> {
    using State = Res<T>;
    static Res<T>& fetch(World& w, State& s) {
        Ref<T> r = w.resource_ref<T>();
        if (!r) {
            throw MissingResource(type_name<T>());
        }
        s = Res<T>(r);
        return s;
    }
};

template <class T>
struct Param<OptRes<T>> {
    using State = OptRes<T>;
    static OptRes<T>& fetch(World& w, State& s) {
        s = OptRes<T>(w.resource_ref<T>());
        return s;
    }
};

template <class T>
struct Param<ResMut<T>> {
    using State = ResMut<T>;
    static ResMut<T>& fetch(World& w, State& s) {
        Mut<T> m = w.resource_mut<T>();
        if (!m) {
            throw MissingResource(type_name<T>());
        }
        s = ResMut<T>(m);
        return s;
    }
};

template <class T>
struct Param<MessageReader<T>> {
    struct State {
        MessageCursor<T> cursor;
        MessageReader<T> reader;
    };
    static MessageReader<T>& fetch(World& w, State& s) {
        const Messages<T>* m = w.get_resource<const Messages<T>>();
        if (!m) {
            throw MissingResource(type_name<Messages<T>>());
        }
        s.reader = MessageReader<T>(m, &s.cursor);
        return s.reader;
    }
};

template <class T>
struct Param<MessageWriter<T>> {
    using State = MessageWriter<T>;
    static MessageWriter<T>& fetch(World& w, State& s) {
        Mut<Messages<T>> m = w.resource_mut<Messages<T>>();
        if (!m) {
            throw MissingResource(type_name<Messages<T>>());
        }
        s = MessageWriter<T>(&m.silent());
        return s;
    }
};

template <class P>
using ParamOf = Param<std::remove_cvref_t<P>>;

} // namespace detail
} // namespace eng
