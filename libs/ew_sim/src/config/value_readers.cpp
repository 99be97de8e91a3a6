/*
 * Turns single JSON values into C++ types. The reads go through read_kind, which checks the kind
 * by peeking before it takes the value, and the integer readers share read_integer for sorting out
 * sign and range.
 */
#include "ew/sim/config/value_readers.hpp"

#include <limits>
#include <type_traits>

namespace ew::sim {

namespace {

Read<json::Scalar> read_kind(json::Reader& r, json::ValueKind kind, std::string_view expected) {
    // On a mismatch this returns before read_scalar, so the unwanted value is not taken here.
    if (EW_TRY(r.peek()) != kind)
        return ew::err(r.invalid_type(expected));
    return r.read_scalar();
}

// An integer literal within Int's range: a fraction or exponent is the wrong type, a whole
// number out of range the wrong value.
template <typename Int>
Read<Int> read_integer(json::Reader& r, std::string_view expected) {
    const json::Scalar s = EW_TRY(read_kind(r, json::ValueKind::Number, expected));
    const json::Number& n = s.number;
    switch (n.kind) {
    case json::NumberKind::Unsigned:
        // Widening the limit to 64 bits keeps the comparison unsigned. For i32, 2147483647 passes
        // and 2147483648 is an invalid value.
        if (n.u <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return static_cast<Int>(n.u);
        return ew::err(json::invalid_value(json::describe_unsigned(n.u), expected, s.position));
    case json::NumberKind::Signed:
        // The reader gives Signed only for negative numbers.
        if constexpr (std::is_signed_v<Int>) {
            // For i32, -2147483648 passes and -2147483649 does not. With an unsigned Int this test
            // is compiled out, so -1 for a u32 is an invalid value, not an invalid type.
            if (n.i >= static_cast<std::int64_t>(std::numeric_limits<Int>::min()))
                return static_cast<Int>(n.i);
        }
        return ew::err(json::invalid_value(json::describe_signed(n.i), expected, s.position));
    case json::NumberKind::Float:
        break;
    }
    return ew::err(json::invalid_type(json::describe_float(n.f), expected, s.position));
}

} // namespace

Read<std::string> read_text(json::Reader& r) {
    const json::Scalar s = EW_TRY(read_kind(r, json::ValueKind::String, "a string"));
    return std::string(s.text);
}

Read<bool> read_bool(json::Reader& r) {
    const json::Scalar s = EW_TRY(read_kind(r, json::ValueKind::Bool, "a boolean"));
    return s.boolean;
}

Read<float> read_f32(json::Reader& r) {
    const json::Scalar s = EW_TRY(read_kind(r, json::ValueKind::Number, "f32"));
    // Whole numbers are accepted as well as fractions, since the number's kind is not examined.
    return s.number.to_f32();
}

Read<std::int32_t> read_i32(json::Reader& r) {
    return read_integer<std::int32_t>(r, "i32");
}
Read<std::uint32_t> read_u32(json::Reader& r) {
    return read_integer<std::uint32_t>(r, "u32");
}
Read<std::uint64_t> read_u64(json::Reader& r) {
    return read_integer<std::uint64_t>(r, "u64");
}
Read<std::uint64_t> read_usize(json::Reader& r) {
    return read_integer<std::uint64_t>(r, "usize");
}

} // namespace ew::sim
