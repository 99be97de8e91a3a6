/*
 * Builds the error values that parsing reports: a kind, a finished English message, a name where
 * one applies, and a position. The builders compose their wording and pass it to one private
 * helper, so the position stays out of the message and is added only when the error is turned into
 * a string. The describe functions phrase the value that was found, ready to be passed as the
 * unexpected part of a type or value error. Nothing here keeps state between calls.
 */
#include "ew/json/error.hpp"

#include <charconv>
#include <string>

namespace ew::json {

namespace {

Error make(ErrorKind kind, std::string message, std::string_view name, Position at) {
    Error e;
    e.kind = kind;
    e.message = std::move(message);
    e.name = std::string(name);
    e.position = at;
    return e;
}

std::string backticked(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '`';
    out += s;
    out += '`';
    return out;
}

} // namespace

std::string Error::to_string() const {
    return message + " at line " + std::to_string(position.line) + " column " +
           std::to_string(position.column);
}

Error syntax_error(std::string_view message, Position at) {
    return make(ErrorKind::Syntax, std::string(message), {}, at);
}

Error eof_error(std::string_view message, Position at) {
    return make(ErrorKind::Eof, std::string(message), {}, at);
}

Error invalid_type(std::string_view unexpected, std::string_view expected, Position at) {
    std::string m = "invalid type: ";
    m += unexpected;
    m += ", expected ";
    m += expected;
    return make(ErrorKind::InvalidType, std::move(m), {}, at);
}

Error invalid_value(std::string_view unexpected, std::string_view expected, Position at) {
    std::string m = "invalid value: ";
    m += unexpected;
    m += ", expected ";
    m += expected;
    return make(ErrorKind::InvalidValue, std::move(m), {}, at);
}

// The length is what was really there and expected is a phrase: 3 with "2 elements in sequence"
// reads "invalid length 3, expected 2 elements in sequence".
Error invalid_length(std::size_t length, std::string_view expected, Position at) {
    std::string m = "invalid length " + std::to_string(length) + ", expected ";
    m += expected;
    return make(ErrorKind::InvalidLength, std::move(m), {}, at);
}

// The field goes in twice, quoted in the message and bare as the name, so a caller can get at it
// without parsing the message.
Error missing_field(std::string_view field, Position at) {
    return make(ErrorKind::MissingField, "missing field " + backticked(field), field, at);
}

Error duplicate_field(std::string_view field, Position at) {
    return make(ErrorKind::DuplicateField, "duplicate field " + backticked(field), field, at);
}

// The wording depends on how many names are allowed: two give "expected `a` or `b`", three give
// "expected one of `a`, `b`, `c`" with no "or" before the last.
Error unknown_variant(std::string_view variant, std::span<const std::string_view> expected, Position at) {
    std::string m = "unknown variant " + backticked(variant) + ", ";
    if (expected.empty()) {
        m += "there are no variants";
    } else if (expected.size() == 1) {
        m += "expected " + backticked(expected[0]);
    } else if (expected.size() == 2) {
        m += "expected " + backticked(expected[0]) + " or " + backticked(expected[1]);
    } else {
        m += "expected one of ";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (i > 0)
                m += ", ";
            m += backticked(expected[i]);
        }
    }
    return make(ErrorKind::UnknownVariant, std::move(m), variant, at);
}

std::string elements_in_sequence(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " element in sequence" : " elements in sequence");
}

std::string describe_unsigned(std::uint64_t v) {
    return "integer " + backticked(std::to_string(v));
}

std::string describe_signed(std::int64_t v) {
    return "integer " + backticked(std::to_string(v));
}

// Without a precision, to_chars writes the shortest text that reads back to the same double, so
// 2.0 arrives as "2" and needs the suffix below, while 1e+30 already has characters that mark it
// as a float.
std::string describe_float(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, ec == std::errc() ? end : buf);
    // A whole value reads as a float only with a decimal point.
    if (s.find_first_not_of("-0123456789") == std::string::npos)
        s += ".0";
    return "floating point " + backticked(s);
}

// Only quotes, backslashes, newlines, tabs and carriage returns are escaped; other bytes pass
// unchanged, so the result suits a message but is not always valid JSON.
std::string describe_string(std::string_view s) {
    std::string out = "string \"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string describe_bool(bool b) {
    return b ? "boolean `true`" : "boolean `false`";
}

} // namespace ew::json
