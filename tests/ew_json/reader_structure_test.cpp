// Documents: whitespace, nesting, objects with repeated keys, skipping and buffering, positions,
// and the errors of malformed structure.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ew/json/reader.hpp"

namespace {

using ew::json::ErrorKind;
using ew::json::Position;
using ew::json::Reader;
using ew::json::Value;
using ew::json::ValueKind;

// Reads a whole document as one buffered value and checks that nothing follows it.
ew::json::Read<Value> read_document(std::string_view text) {
    Reader r(text);
    // An error inside the value returns from here, before finish runs. So "[1,]" reports its
    // trailing comma, while "{} x" buffers well and fails in finish with trailing characters.
    Value v = EW_TRY(r.buffer_value());
    EW_TRY(r.finish());
    return v;
}

TEST(JsonDocument, OnlyFourWhitespaceCharactersSurroundTheDocument) {
    struct Case {
        std::string text;
        bool ok;
        std::string message;
    };
    // A form feed is white space to C++ but not to JSON, so it is refused like any other stray
    // character. Input with nothing but white space still lacks a value and reports EOF.
    const Case cases[] = {
        {" \t\r\n[ 1 ,\n2 ]\n\n", true, ""},
        {"{}", true, ""},
        {"\f1", false, "expected value"},
        {"\xC2\xA0"
         "1",
         false, "expected value"},                   // no-break space
        {"\xEF\xBB\xBF{}", false, "expected value"}, // a byte-order mark is not skipped
        {"", false, "EOF while parsing a value"},
        {"  \n ", false, "EOF while parsing a value"},
        {"{} x", false, "trailing characters"},
        {"{}}", false, "trailing characters"},
        {"1,", false, "trailing characters"},
        {"true false", false, "trailing characters"},
    };
    for (const Case& c : cases) {
        auto v = read_document(c.text);
        EXPECT_EQ(v.ok(), c.ok) << c.text;
        // EXPECT_EQ does not stop the loop, so the error is read only if there is one.
        if (!c.ok && !v.ok()) {
            EXPECT_EQ(v.error().message, c.message) << c.text;
        }
    }
}

TEST(JsonDocument, MalformedStructureFails) {
    struct Case {
        const char* text;
        ErrorKind kind;
        const char* message;
        Position at;
    };
    // Positions are line and column, both counted from 1. A trailing comma is reported at the
    // bracket after it: column 4 in "[1,]". End of input lies one past the last character, so "["
    // fails at column 2. A misspelt word is reported at the first character that differs: in
    // "nope" the n matches null and the o, at column 18, does not. A newline starts the column
    // count again.
    const Case cases[] = {
        {"[1,]", ErrorKind::Syntax, "trailing comma", {1, 4}},
        {"{\"a\":1,}", ErrorKind::Syntax, "trailing comma", {1, 8}},
        {"{\"a\" 1}", ErrorKind::Syntax, "expected `:`", {1, 6}},
        {"{1:2}", ErrorKind::Syntax, "key must be a string", {1, 2}},
        {"[1 2]", ErrorKind::Syntax, "expected `,` or `]`", {1, 4}},
        {"{\"a\":1 \"b\":2}", ErrorKind::Syntax, "expected `,` or `}`", {1, 8}},
        {"[", ErrorKind::Eof, "EOF while parsing a list", {1, 2}},
        {"{\"a\":1", ErrorKind::Eof, "EOF while parsing an object", {1, 7}},
        {"[tru]", ErrorKind::Syntax, "expected ident", {1, 5}},
        {"nul", ErrorKind::Eof, "EOF while parsing a value", {1, 4}},
        {"[1,\n  x]", ErrorKind::Syntax, "expected value", {2, 3}},
        {"{\"a\": [1, {\"b\": nope}]}", ErrorKind::Syntax, "expected ident", {1, 18}},
    };
    for (const Case& c : cases) {
        auto v = read_document(c.text);
        ASSERT_FALSE(v.ok()) << c.text;
        EXPECT_EQ(v.error().kind, c.kind) << c.text;
        EXPECT_EQ(v.error().message, c.message) << c.text;
        EXPECT_EQ(v.error().position, c.at) << c.text << ": " << v.error().to_string();
    }
}

TEST(JsonDocument, NestingStopsAfter128Levels) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(read_document(nested(128)).ok());
    auto deep = read_document(nested(129));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().message, "recursion limit exceeded");
    // The bracket that goes one level too deep is the one reported, here the 129th character.
    EXPECT_EQ(deep.error().position, (Position{1, 129}));

    // Skipping obeys the same limit, objects count like arrays, and a very deep document fails
    // cleanly instead of running out of stack.
    std::string mixed = std::string(100, '[');
    // The 100 arrays alone are within the limit, and so are 40 objects. Only a shared count
    // refuses them: the 29th object is level 129. The text is also never closed, so the message is
    // checked to tell this failure from an EOF.
    for (int i = 0; i < 40; ++i)
        mixed += "{\"a\": ";
    Reader r(mixed);
    auto skipped = r.skip_value();
    ASSERT_FALSE(skipped.ok());
    EXPECT_EQ(skipped.error().message, "recursion limit exceeded");
    EXPECT_FALSE(read_document(std::string(100000, '[')).ok());
}

TEST(JsonDocument, ObjectsHandOutEveryKeyInOrderWithPositions) {
    Reader r("{\n  \"b\": 1,\n  \"a\": [true, null],\n  \"b\": \"again\"\n}");
    ASSERT_TRUE(r.begin_object().ok());
    std::vector<std::string> keys;
    std::vector<Position> positions;
    while (true) {
        auto key = r.next_key();
        ASSERT_TRUE(key.ok()) << key.error().to_string();
        // An empty optional means the closing brace was reached; it is not an error.
        if (!key->has_value())
            break;
        keys.emplace_back((*key)->text);
        positions.push_back((*key)->position);
        // The value has to be consumed before the next call to next_key, which expects to stand
        // after it.
        ASSERT_TRUE(r.skip_value().ok());
    }
    // The repeated "b" comes out twice: the reader neither merges nor refuses duplicate keys, and
    // leaves that choice to its caller.
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_EQ(positions, (std::vector<Position>{{2, 3}, {3, 3}, {4, 3}}));
    EXPECT_EQ(r.position(), (Position{5, 1})); // the closing brace
    EXPECT_TRUE(r.finish().ok());
}

TEST(JsonDocument, ScalarsCarryTheirPositions) {
    Reader r("[1,\n \"two\",\n   false]");
    ASSERT_TRUE(r.begin_array().ok());
    std::vector<Position> positions;
    // next_element comes before each element, the first included, and gives false at the closing
    // bracket. Taking the flag with * relies on the text being well formed.
    while (*r.next_element()) {
        auto s = r.read_scalar();
        ASSERT_TRUE(s.ok());
        positions.push_back(s->position);
    }
    // A string's position is its opening quote, and leading blanks count as columns: false after
    // three spaces is at column 4.
    EXPECT_EQ(positions, (std::vector<Position>{{1, 2}, {2, 2}, {3, 4}}));
}

TEST(JsonDocument, SkippedValuesMustBeWellFormed) {
    // Each fault sits inside the outer value. The first three rows have balanced brackets, so a
    // skip that merely counted brackets would let them through.
    const char* bad[] = {"{\"a\": [1, 2,]}", "[{\"k\" 1}]", "{\"a\": \"\\q\"}", "[1, {\"x\": [}]"};
    for (const char* text : bad) {
        Reader r(text);
        EXPECT_FALSE(r.skip_value().ok()) << text;
    }
    Reader r("[{\"deep\": [[], {}, \"s\", -1.5e3, null]}, true] ");
    EXPECT_TRUE(r.skip_value().ok());
    // The blank after the closing bracket is left by skip_value and accepted by finish.
    EXPECT_TRUE(r.finish().ok());
}

// Reads a value through the reader interface into a printable form, so that text and buffered
// reading can be compared.
std::string walk(Reader& r) {
    // Peeking tells the kind without consuming the value, so the matching begin or read call below
    // can still take it.
    auto kind = r.peek();
    if (!kind.ok())
        return "error:" + kind.error().message;
    std::string out;
    if (*kind == ValueKind::Object) {
        (void)r.begin_object();
        out += "{";
        while (true) {
            auto key = r.next_key();
            // An error ends the loop just as the closing brace does, so walk is meant for
            // documents known to be well formed.
            if (!key.ok() || !key->has_value())
                break;
            out += std::string((*key)->text) + ":" + walk(r) + ",";
        }
        return out + "}";
    }
    if (*kind == ValueKind::Array) {
        (void)r.begin_array();
        out += "[";
        while (r.next_element().value_or(false))
            out += walk(r) + ",";
        return out + "]";
    }
    auto s = r.read_scalar();
    switch (s->kind) {
    case ValueKind::Null:
        return "null";
    case ValueKind::Bool:
        return s->boolean ? "true" : "false";
    case ValueKind::String:
        return "'" + std::string(s->text) + "'";
    default:
        break;
    }
    // Null, booleans and strings have returned above, which leaves numbers. The prefix puts the
    // kind into the output: 1 prints as u1 and 1.0 as f1.000000, so a buffer that changed the kind
    // would be noticed.
    switch (s->number.kind) {
    case ew::json::NumberKind::Unsigned:
        return "u" + std::to_string(s->number.u);
    case ew::json::NumberKind::Signed:
        return "i" + std::to_string(s->number.i);
    default:
        return "f" + std::to_string(s->number.f);
    }
}

TEST(JsonBuffered, ReadsBackLikeTheText) {
    // The document holds what a buffer could easily lose: a repeated key, a negative zero, an
    // escape and empty containers.
    const std::string text =
        R"({"a": [1, -2, 3.5, -0], "b": {"c": null, "c": "x\ny"}, "d": [], "e": {}, "f": true})";
    Reader direct(text);
    const std::string expected = walk(direct);

    auto buffered = read_document(text);
    ASSERT_TRUE(buffered.ok());
    // The same walk now runs over the buffered value in place of text, and the two printed forms
    // must match.
    Reader again(*buffered);
    EXPECT_EQ(walk(again), expected);

    // Buffering a buffered value copies it whole.
    Reader source(*buffered);
    auto copy = source.buffer_value();
    ASSERT_TRUE(copy.ok());
    EXPECT_EQ(*copy, *buffered);
}

TEST(JsonBuffered, PositionsPointIntoTheOriginalText) {
    auto v = read_document("{\"list\": [10,\n  \"x\"]}");
    ASSERT_TRUE(v.ok());
    Reader r(*v);
    ASSERT_TRUE(r.begin_object().ok());
    auto key = r.next_key();
    ASSERT_TRUE(key.ok() && key->has_value());
    EXPECT_EQ((*key)->position, (Position{1, 2}));
    ASSERT_TRUE(r.begin_array().ok());
    ASSERT_TRUE(*r.next_element());
    ASSERT_TRUE(r.skip_value().ok());
    // This moves to "x" without reading it. The position and the type error below both describe
    // the value that is about to be read.
    ASSERT_TRUE(*r.next_element());
    EXPECT_EQ(r.position(), (Position{2, 3}));
    const auto err = r.invalid_type("u64");
    EXPECT_EQ(err.message, "invalid type: string \"x\", expected u64");
    EXPECT_EQ(err.position, (Position{2, 3}));
}

TEST(JsonArrays, ClosingEarlyFailsDifferentlyOverTextAndBuffer) {
    // Over text the surplus is trailing characters at its first element.
    Reader text("[1, 2, 3]");
    ASSERT_TRUE(text.begin_array().ok());
    ASSERT_TRUE(*text.next_element());
    ASSERT_TRUE(text.skip_value().ok());
    // The argument is the number of elements the caller expected. Reading has passed the comma and
    // the blank, so the error is at column 5, where the 2 stands.
    auto t = text.close_array(1);
    ASSERT_FALSE(t.ok());
    EXPECT_EQ(t.error().message, "trailing characters");
    EXPECT_EQ(t.error().position, (Position{1, 5}));

    // Over a buffered array it is an invalid length giving the total count.
    auto v = read_document("[1, 2, 3]");
    ASSERT_TRUE(v.ok());
    Reader tree(*v);
    ASSERT_TRUE(tree.begin_array().ok());
    ASSERT_TRUE(*tree.next_element());
    ASSERT_TRUE(tree.skip_value().ok());
    // The 3 in the message counts the element already taken as well as the two left over; the 1 is
    // the argument.
    auto b = tree.close_array(1);
    ASSERT_FALSE(b.ok());
    EXPECT_EQ(b.error().kind, ErrorKind::InvalidLength);
    EXPECT_EQ(b.error().message, "invalid length 3, expected 1 element in sequence");

    // An array that does end is closed in both modes.
    Reader exact("[1]");
    ASSERT_TRUE(exact.begin_array().ok());
    ASSERT_TRUE(*exact.next_element());
    ASSERT_TRUE(exact.skip_value().ok());
    // No next_element call has seen the end here, so close_array itself must consume the bracket.
    // Otherwise finish would find it as a trailing character.
    EXPECT_TRUE(exact.close_array(1).ok());
    EXPECT_TRUE(exact.finish().ok());
}

TEST(JsonInvalidType, DescribesWhatWasFound) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Scalars are shown with their value, arrays and objects only by kind. A float that is whole
    // keeps its point, so `3.0` cannot be mistaken for an integer.
    const Case cases[] = {
        {"\"abc\"", "invalid type: string \"abc\", expected f32"},
        {"5", "invalid type: integer `5`, expected f32"},
        {"-5", "invalid type: integer `-5`, expected f32"},
        {"2.5", "invalid type: floating point `2.5`, expected f32"},
        {"3.0", "invalid type: floating point `3.0`, expected f32"},
        {"true", "invalid type: boolean `true`, expected f32"},
        {"null", "invalid type: null, expected f32"},
        {"[1]", "invalid type: sequence, expected f32"},
        {"{}", "invalid type: map, expected f32"},
    };
    for (const Case& c : cases) {
        Reader r(c.text);
        // Nothing has been read or peeked at before this call: invalid_type looks at the coming
        // value by itself.
        EXPECT_EQ(r.invalid_type("f32").message, c.message);
    }
}

} // namespace
