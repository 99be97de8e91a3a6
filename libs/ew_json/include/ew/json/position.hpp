#pragma once
// Where a token stands in the JSON text: 1-based line and 1-based byte column.

#include <cstdint>

namespace ew::json {

struct Position {
    std::uint32_t line = 1;
    std::uint32_t column = 1;

    friend bool operator==(const Position&, const Position&) = default;
};

} // namespace ew::json
