/*
 * Builds the "expected ..." texts that describe a record or variant in error messages.
 */
#include "ew/sim/config/record_reader.hpp"

namespace ew::sim::detail {

// ("struct", "", "Brood") gives "struct Brood"; an owner "A" would give "struct A::Brood".
std::string expecting(std::string_view kind, std::string_view owner, std::string_view name) {
    std::string out(kind);
    out += ' ';
    if (!owner.empty()) {
        out += owner;
        out += "::";
    }
    out += name;
    return out;
}

// A count of 1 takes the singular; 0 takes the plural.
std::string expecting_length(std::string_view kind, std::string_view owner, std::string_view name,
                             std::size_t count) {
    return expecting(kind, owner, name) + " with " + std::to_string(count) +
           (count == 1 ? " element" : " elements");
}

} // namespace ew::sim::detail
