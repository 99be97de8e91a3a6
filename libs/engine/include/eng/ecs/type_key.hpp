#pragma once
// A per-type key without RTTI or global registries: the address of a per-type constant is
// unique for each type across the whole program.

#include <string>
#include <string_view>

namespace eng {

using TypeKey = const void*;

namespace detail {
template <class T>
struct TypeTag {
    static constexpr char id = 0;
};

template <class T>
constexpr std::string_view raw_type_name() {
    return __PRETTY_FUNCTION__;
}
} // namespace detail

template <class T>
constexpr TypeKey type_key() {
    return &detail::TypeTag<T>::id;
}

// The readable name of T, for log messages ("eng::Transform").
template <class T>
std::string type_name() {
    std::string_view s = detail::raw_type_name<T>();
    const std::string_view marker = "T = ";
    auto start = s.find(marker);
    if (start == std::string_view::npos) {
        return std::string(s);
    }
    start += marker.size();
    auto end = s.find_first_of(";]", start);
    return std::string(s.substr(start, end - start));
}

} // namespace eng
