#pragma once
// Access wrappers that carry change ticks.
//
// Mut<T>: write access that marks the value changed only when it is actually written through
// (operator->, operator*, write(), set()). silent() writes without marking. Use it where other
// systems react to changes and a system only sometimes writes.
//
// Ref<T>: read access that can also tell whether the value was added or changed since the
// current system last ran.

#include "eng/ecs/tick.hpp"

#include <utility>

namespace eng {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const T* value, const ChangeTicks* ticks, SystemTicks system)
        : value_(value), ticks_(ticks), system_(system) {}

    explicit operator bool() const { return value_ != nullptr; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_; }
    const T& get() const { return *value_; }

    bool is_added() const { return tick_is_newer(ticks_->added, system_.last_run); }
    bool is_changed() const { return tick_is_newer(ticks_->changed, system_.last_run); }
    Tick last_changed() const { return ticks_->changed; }

private:
    const T* value_ = nullptr;
    const ChangeTicks* ticks_ = nullptr;
    SystemTicks system_{};
};

template <class T>
class Mut {
public:
    Mut() = default;
    Mut(T* value, ChangeTicks* ticks, SystemTicks system) : value_(value), ticks_(ticks), system_(system) {}

    explicit operator bool() const { return value_ != nullptr; }

    // Reading never marks.
    const T& get() const { return *value_; }
    const T& read() const { return *value_; }

    // Writing marks the value changed at this system's tick.
    T& write() {
        mark_changed();
        return *value_;
    }
    T& operator*() { return write(); }
    T* operator->() { return &write(); }
    template <class U>
    void set(U&& v) {
        write() = std::forward<U>(v);
    }
    // Writes only when the new value differs; returns whether it wrote.
    template <class U>
    bool set_if_neq(U&& v) {
        if (*value_ == v) {
            return false;
        }
        set(std::forward<U>(v));
        return true;
    }

    // Writes without marking: readers that watch for changes will not see this one.
    T& silent() { return *value_; }

    void mark_changed() { ticks_->changed = system_.this_run; }
    bool is_added() const { return tick_is_newer(ticks_->added, system_.last_run); }
    bool is_changed() const { return tick_is_newer(ticks_->changed, system_.last_run); }

private:
    T* value_ = nullptr;
    ChangeTicks* ticks_ = nullptr;
    SystemTicks system_{};
};

} // namespace eng
