// Strings: escapes decoded (surrogate pairs included), raw UTF-8 kept, malformed text refused.

#include <string>

#include <gtest/gtest.h>

#include "ew/json/reader.hpp"

namespace {

using ew::json::ErrorKind;
using ew::json::Reader;

TEST(JsonString, EscapesAreDecoded) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // A surrogate pair joins into one code point: 0xD83D gives 0x3D << 10 = 0xF400, 0xDE00 gives
    // 0x200, and adding 0x10000 makes U+1F600, four bytes in UTF-8. The row with a NUL states its
    // length, as a plain literal would end at the zero byte.
    const Case cases[] = {
        {R"("plain")", "plain"},
        {R"("")", ""},
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("x\u0000y")", std::string("x\0y", 3)},
        {R"("\u001f\u001F")", "\x1F\x1F"}, // escaped, the last control character is fine
        {"\" \x7F\"", " \x7F"},            // space and DEL are plain text
        {"\"caf\xC3\xA9 \xE2\x9C\x93\"", "caf\xC3\xA9 \xE2\x9C\x93"},
    };
    for (const Case& c : cases) {
        Reader r(c.text);
        auto s = r.read_scalar();
        // The streamed message is evaluated only when the assertion fails, so error() is not
        // called on a good result.
        ASSERT_TRUE(s.ok()) << c.text << ": " << s.error().to_string();
        EXPECT_EQ(s->kind, ew::json::ValueKind::String);
        EXPECT_EQ(std::string(s->text), c.expected) << c.text;
    }
}

TEST(JsonString, MalformedStringsFail) {
    struct Case {
        std::string text;
        ErrorKind kind;
        std::string message;
    };
    const Case cases[] = {
        {R"("\ud83d")", ErrorKind::Syntax, "lone leading surrogate in hex escape"},
        {R"("\ud83dx")", ErrorKind::Syntax, "lone leading surrogate in hex escape"},
        {R"("\ud83d\u0041")", ErrorKind::Syntax, "lone leading surrogate in hex escape"},
        {R"("\ude00")", ErrorKind::Syntax, "lone trailing surrogate in hex escape"},
        {R"("\uDC00")", ErrorKind::Syntax, "lone trailing surrogate in hex escape"}, // first of the range
        {R"("\uDFFF")", ErrorKind::Syntax, "lone trailing surrogate in hex escape"}, // last of the range
        {R"("\x")", ErrorKind::Syntax, "invalid escape"},
        {R"("\u12G4")", ErrorKind::Syntax, "invalid escape"},
        {"\"a\tb\"", ErrorKind::Syntax, "control character (\\u0000-\\u001F) found while parsing a string"},
        {"\"a\nb\"", ErrorKind::Syntax, "control character (\\u0000-\\u001F) found while parsing a string"},
        {"\"a\x1F\"", ErrorKind::Syntax, "control character (\\u0000-\\u001F) found while parsing a string"},
        // the same limit once an escape has sent the scan to the decoding path
        {"\"\\n\x1F\"", ErrorKind::Syntax,
         "control character (\\u0000-\\u001F) found while parsing a string"},
        {"\"abc", ErrorKind::Eof, "EOF while parsing a string"},
        {R"("\u00)", ErrorKind::Eof, "EOF while parsing a string"},
        {"\"\xC3\"", ErrorKind::Syntax, "invalid UTF-8 in string"},
        {"\"\xED\xA0\x80\"", ErrorKind::Syntax, "invalid UTF-8 in string"},
        {"\"\xFF\"", ErrorKind::Syntax, "invalid UTF-8 in string"},
    };
    for (const Case& c : cases) {
        Reader r(c.text);
        auto s = r.read_scalar();
        // The test has to stop here on success, because the next lines read the error.
        ASSERT_FALSE(s.ok()) << c.text;
        EXPECT_EQ(s.error().kind, c.kind) << c.text;
        EXPECT_EQ(s.error().message, c.message) << c.text;
    }
}

TEST(JsonString, KeysAreDecodedToo) {
    Reader r(R"({"\u0074ype": 1})");
    ASSERT_TRUE(r.begin_object().ok());
    auto key = r.next_key();
    ASSERT_TRUE(key.ok());
    // There are two layers: the outer result tells of a parse error, the inner optional is empty
    // at the end of the object.
    ASSERT_TRUE(key->has_value());
    EXPECT_EQ((*key)->text, "type");
}

} // namespace
