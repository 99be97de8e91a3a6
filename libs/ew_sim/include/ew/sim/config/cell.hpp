#pragma once
// A grid position: x along the map's width, y along its depth (written [x, z] in the data).

#include <compare>
#include <cstdint>

namespace ew::sim {

struct Cell {
    std::uint64_t x = 0;
    std::uint64_t y = 0;

    friend bool operator==(const Cell&, const Cell&) = default;
    friend auto operator<=>(const Cell&, const Cell&) = default;
};

} // namespace ew::sim
