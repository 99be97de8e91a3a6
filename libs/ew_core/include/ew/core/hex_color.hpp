#pragma once
// Colours written as "#RRGGBB" in the game data and in code.

#include <string_view>

namespace ew {

// An opaque-capable colour in sRGB space, each channel from 0 to 1.
struct Srgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend bool operator==(const Srgba&, const Srgba&) = default;
};

// Reads "#RRGGBB" (any number of leading '#', also none). Never fails: a text whose rest is not
// six bytes gives opaque white, and a pair that is not a hexadecimal number gives 255 in its own
// channel only. A pair may also be '+' and one digit, read as that digit. Alpha is always 1.
Srgba parse_hex_color(std::string_view text);

} // namespace ew
