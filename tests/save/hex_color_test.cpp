/*
 * Runs parse_hex_color over a table of texts and compares each result with the colour expected.
 * The texts cover the accepted spellings, wrong lengths, and six-character texts where one pair is
 * no valid hex number.
 */
#include <gtest/gtest.h>

#include "save/hex_color.hpp"

namespace ew {
namespace {

constexpr Srgba white{1.0f, 1.0f, 1.0f, 1.0f};

// Leaves alpha at 1, as the texts carry no alpha; 78 becomes 78/255.
Srgba rgb(int r, int g, int b) {
    return Srgba{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                 static_cast<float>(b) / 255.0f, 1.0f};
}

struct ColorCase {
    const char* text;
    Srgba expected;
};

TEST(HexColor, Parses) {
    // All leading # signs are dropped before the length is checked, so "###" counts as empty. A
    // plus sign followed by one digit still reads, so "+F" gives 15, while "-1" gives 255.
    const ColorCase cases[] = {
        ColorCase{"#4E6B34", rgb(78, 107, 52)}, ColorCase{"4E6B34", rgb(78, 107, 52)},
        ColorCase{"##4E6B34", rgb(78, 107, 52)}, ColorCase{"#4e6b34", rgb(78, 107, 52)},
        ColorCase{"#000000", rgb(0, 0, 0)}, ColorCase{"#FFFFFF", white},
        // Wrong lengths give white.
        ColorCase{"#4E6B3", white}, ColorCase{"#4E6B34FF", white}, ColorCase{"#FFF", white},
        ColorCase{"", white}, ColorCase{"###", white}, ColorCase{"#", white},
        // A bad pair saturates only its own channel.
        ColorCase{"#GG6B34", rgb(255, 107, 52)}, ColorCase{"#+F6B34", rgb(15, 107, 52)},
        ColorCase{"#-16B34", rgb(255, 107, 52)}, ColorCase{"#4E++34", rgb(78, 255, 52)},
        ColorCase{"#4E6B 3", rgb(78, 107, 255)}, ColorCase{"#4E6B3+", rgb(78, 107, 255)},
        // "é" is two bytes: the rest "A\xC3\xA9BCD" is six bytes, split as bytes.
        ColorCase{"#A\xC3\xA9"
                  "BCD",
                  rgb(255, 255, 205)},
        ColorCase{"#\xC3\xA9"
                  "1234",
                  rgb(255, 0x12, 0x34)}};
    for (const ColorCase& c : cases)
        EXPECT_EQ(parse_hex_color(c.text), c.expected) << c.text;
}

} // namespace
} // namespace ew
