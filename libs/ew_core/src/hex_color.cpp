/*
 * Turns colour text into floats by stripping the leading '#', splitting the rest into three byte
 * pairs and dividing each pair's value by 255.
 */
#include "ew/core/hex_color.hpp"

#include <cstdint>

namespace ew {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One channel from two bytes: two digits, or '+' and one digit; anything else saturates to 255.
std::uint8_t channel(char first, char second) {
    const int lo = hex_digit(second);
    if (lo < 0)
        return 255;
    if (first == '+')
        return static_cast<std::uint8_t>(lo);
    const int hi = hex_digit(first);
    if (hi < 0)
        return 255;
    // The first digit weighs sixteen: "1F" gives 1 * 16 + 15 = 31.
    return static_cast<std::uint8_t>(hi * 16 + lo);
}

} // namespace

Srgba parse_hex_color(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == '#')
        ++start;
    const std::string_view rest = text.substr(start);
    // The length is checked after stripping, so "##FF8000" passes and gives 1, 128/255 and 0,
    // while "#FFF" gives white.
    if (rest.size() != 6)
        return Srgba{};
    const auto to_unit = [](std::uint8_t v) { return static_cast<float>(v) / 255.0f; };
    return Srgba{to_unit(channel(rest[0], rest[1])), to_unit(channel(rest[2], rest[3])),
                 to_unit(channel(rest[4], rest[5])), 1.0f};
}

} // namespace ew
