#pragma once
// A value or an error, returned across module borders instead of throwing.

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace ew {

// Wraps an error value so that Result<T, E> can be built from it even when T and E are the
// same type.
template <typename E>
struct Err {
    E error;
};

template <typename E>
Err<std::decay_t<E>> err(E&& e) {
    return Err<std::decay_t<E>>{std::forward<E>(e)};
}

// Stands for "no value" in Result<Unit, E>.
struct Unit {
    friend bool operator==(Unit, Unit) = default;
};

template <typename T, typename E>
class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
    template <typename E2, typename = std::enable_if_t<std::is_constructible_v<E, E2>>>
    Result(Err<E2> e) : data_(std::in_place_index<1>, std::move(e.error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(data_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(data_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(data_));
    }
    E& error() & {
        assert(!ok());
        return std::get<1>(data_);
    }
    const E& error() const& {
        assert(!ok());
        return std::get<1>(data_);
    }
    E&& error() && {
        assert(!ok());
        return std::get<1>(std::move(data_));
    }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    T value_or(T fallback) const& { return ok() ? std::get<0>(data_) : std::move(fallback); }

private:
    std::variant<T, E> data_;
};

} // namespace ew

// Propagates the error of a Result expression out of a function returning a compatible Result;
// evaluates to the moved value otherwise.
#define EW_TRY(expr)                                                                                         \
    __extension__({                                                                                                       \
        auto&& ew_try_result_ = (expr);                                                                      \
        if (!ew_try_result_.ok())                                                                            \
            return ::ew::err(std::move(ew_try_result_).error());                                             \
        std::move(ew_try_result_).value();                                                                   \
    })
