#pragma once
// Reading errors: the syntax errors of the text and the errors of the reading rules (wrong type,
// wrong value, wrong length, missing or repeated field, unknown variant), each with the position
// at which reading stopped.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ew/json/position.hpp"

namespace ew::json {

enum class ErrorKind : std::uint8_t {
    Syntax,         // malformed text, trailing characters, nesting too deep
    Eof,            // the text ends inside a value or where one was expected
    InvalidType,    // a value of the wrong JSON kind
    InvalidValue,   // the right kind but out of range
    InvalidLength,  // an array too short or too long
    UnknownVariant, // a name or tag that is none of the known ones
    MissingField,   // a required key is absent
    DuplicateField, // a known key stands twice
};

struct Error {
    ErrorKind kind = ErrorKind::Syntax;
    std::string message; // without the position, e.g. "missing field `type`"
    std::string name;    // the key or variant text the error is about, when there is one
    Position position;

    // The message followed by " at line L column C".
    std::string to_string() const;
};

// Errors of the text itself; `message` is the whole text, e.g. "trailing characters".
Error syntax_error(std::string_view message, Position at);
Error eof_error(std::string_view message, Position at);

// Errors of the reading rules. `unexpected` describes what was found (see describe_*), and
// `expected` what the reader wanted, e.g. "struct PlayerConfig" or "a sequence".
Error invalid_type(std::string_view unexpected, std::string_view expected, Position at);
Error invalid_value(std::string_view unexpected, std::string_view expected, Position at);
Error invalid_length(std::size_t length, std::string_view expected, Position at);
Error missing_field(std::string_view field, Position at);
Error duplicate_field(std::string_view field, Position at);
Error unknown_variant(std::string_view variant, std::span<const std::string_view> expected, Position at);

// The expectation of an array that should have ended after `count` elements:
// "2 elements in sequence", "1 element in sequence".
std::string elements_in_sequence(std::size_t count);

// Descriptions of a value found where another was expected.
std::string describe_unsigned(std::uint64_t v);  // integer `5`
std::string describe_signed(std::int64_t v);     // integer `-1`
std::string describe_float(double v);            // floating point `2.5`, floating point `3.0`
std::string describe_string(std::string_view s); // string "abc"
std::string describe_bool(bool b);               // boolean `true`

} // namespace ew::json
