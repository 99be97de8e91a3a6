// The pretty writer's layout and its number texts.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ew/json/reader.hpp"
#include "ew/json/writer.hpp"

namespace {

using ew::json::Writer;

TEST(JsonWriter, PrettyPrintsWithTwoSpaceIndent) {
    // The caller gives only structure and values: a key, then exactly one value, which may be a
    // whole list or object. Commas, line breaks and indentation come from the writer.
    Writer w;
    w.begin_object();
    w.key("name");
    w.string("Keep \"North\"\n");
    w.key("ratio");
    w.number(0.8f);
    w.key("levels");
    w.begin_array();
    // The braces fix the argument's type, so both an unsigned 64-bit and a signed 32-bit integer
    // are tried.
    w.number(std::uint64_t{1});
    w.number(std::int32_t{-2});
    w.begin_object();
    w.key("ok");
    w.boolean(true);
    w.end_object();
    w.end_array();
    w.key("empty_list");
    // A list closed with nothing in it stays on one line as [], with no break between the
    // brackets.
    w.begin_array();
    w.end_array();
    w.key("empty_map");
    w.begin_object();
    w.end_object();
    w.key("run");
    w.null();
    w.end_object();
    // The text ends at the last brace, without a newline.
    EXPECT_EQ(w.text(), "{\n"
                        "  \"name\": \"Keep \\\"North\\\"\\n\",\n"
                        "  \"ratio\": 0.8,\n"
                        "  \"levels\": [\n"
                        "    1,\n"
                        "    -2,\n"
                        "    {\n"
                        "      \"ok\": true\n"
                        "    }\n"
                        "  ],\n"
                        "  \"empty_list\": [],\n"
                        "  \"empty_map\": {},\n"
                        "  \"run\": null\n"
                        "}");
}

TEST(JsonWriter, FloatsAreShortestWithAPointOnWholeNumbers) {
    struct Case {
        float value;
        const char* text;
    };
    // Shortest means the fewest digits that still name this float: 0.1f is written 0.1, not the
    // longer 0.10000000149 of its value as a double. The ".0" is added to plain whole numbers but
    // not to 3e-08, which has an exponent. JSON has no infinity or NaN, so both become null.
    const Case cases[] = {
        {0.8f, "0.8"},
        {1.0f, "1.0"},
        {1.15f, "1.15"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-2.5f, "-2.5"},
        {16777216.0f, "16777216.0"},
        {0.1f, "0.1"},
        {1.4f, "1.4"},
        {3.0e-8f, "3e-08"},
        {std::numeric_limits<float>::infinity(), "null"},
        {std::nanf(""), "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::json::float_text(c.value), c.text);
}

TEST(JsonWriter, FloatTextReadsBackToTheSameFloat) {
    // The hard cases are 1/3, which has no finite decimal form, the largest float, the smallest
    // normal one and 7e-45, which is subnormal.
    const float values[] = {0.8f,   1.15f,         1.0f / 3.0f,     123456.789f,
                            1e-30f, 3.4028235e38f, 1.17549435e-38f, 7e-45f};
    for (float f : values) {
        const std::string text = ew::json::float_text(f);
        ew::json::Reader r(text);
        auto s = r.read_scalar();
        ASSERT_TRUE(s.ok()) << f;
        // Exact equality is meant here: one lost digit could land on a neighbouring float.
        EXPECT_EQ(s->number.to_f32(), f);
    }
}

TEST(JsonWriter, SixtyFourBitIntegersAreExact) {
    Writer w;
    w.begin_array();
    // 2^64 - 1 has no exact double, so passing through one would print a different number.
    w.number(std::numeric_limits<std::uint64_t>::max());
    w.number(std::numeric_limits<std::int64_t>::min());
    w.end_array();
    EXPECT_EQ(w.text(), "[\n  18446744073709551615,\n  -9223372036854775808\n]");
}

TEST(JsonWriter, ControlCharactersAreEscaped) {
    Writer w;
    // The length is given so that all five characters count: a, 0x01, tab, b and a backslash. The
    // tab has a short escape, while 0x01 needs the four-digit form.
    w.string(std::string("a\x01\tb\\", 5));
    EXPECT_EQ(w.text(), "\"a\\u0001\\tb\\\\\"");
}

TEST(JsonWriter, EscapingStopsAtTheLastControlCharacter) {
    struct Case {
        std::string text;
        std::string written;
    };
    // The limit lies between 0x1F and the space at 0x20. DEL is above it and is written as it is,
    // which the reader accepts too.
    const Case cases[] = {
        {"\x1E", "\"\\u001e\""},
        {"\x1F", "\"\\u001f\""},
        {" ", "\" \""},
        {"\x7F", "\"\x7F\""},
    };
    for (const Case& c : cases) {
        Writer w;
        w.string(c.text);
        // The cast prints the character's code, since the character itself may be invisible.
        EXPECT_EQ(w.text(), c.written) << static_cast<int>(c.text[0]);
    }
}

} // namespace
