#pragma once
// The value readers every record of the game data shares: text, boolean, 32-bit float, signed
// and unsigned 32-bit integers, unsigned 64-bit integers, optional values and lists.
//
// read_value(reader, out) is the one entry point the record tables use; it is overloaded per
// value type. The overloads for the game's own records and enumerations live beside those types'
// readers and are found through the types' namespace.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ew/core/result.hpp"
#include "ew/json/reader.hpp"

namespace ew::sim {

template <typename T>
using Read = json::Read<T>;
using ReadDone = json::Read<ew::Unit>;

// A JSON string, escapes decoded.
Read<std::string> read_text(json::Reader& r);
// true or false; nothing else.
Read<bool> read_bool(json::Reader& r);
// Any JSON number, rounded once to the nearest 32-bit float; beyond its range, an infinity.
Read<float> read_f32(json::Reader& r);
// Integer literals only (no fraction, no exponent), within the type's range.
Read<std::int32_t> read_i32(json::Reader& r);
Read<std::uint32_t> read_u32(json::Reader& r);
Read<std::uint64_t> read_u64(json::Reader& r);
// An unsigned integer literal standing for a size or index (grid cell coordinates).
Read<std::uint64_t> read_usize(json::Reader& r);

inline ReadDone read_value(json::Reader& r, std::string& out) {
    out = EW_TRY(read_text(r));
    return ew::Unit{};
}
inline ReadDone read_value(json::Reader& r, bool& out) {
    out = EW_TRY(read_bool(r));
    return ew::Unit{};
}
inline ReadDone read_value(json::Reader& r, float& out) {
    out = EW_TRY(read_f32(r));
    return ew::Unit{};
}
inline ReadDone read_value(json::Reader& r, std::int32_t& out) {
    out = EW_TRY(read_i32(r));
    return ew::Unit{};
}
inline ReadDone read_value(json::Reader& r, std::uint32_t& out) {
    out = EW_TRY(read_u32(r));
    return ew::Unit{};
}
inline ReadDone read_value(json::Reader& r, std::uint64_t& out) {
    out = EW_TRY(read_u64(r));
    return ew::Unit{};
}

// null gives no value; anything else is read by T's reader.
template <typename T>
ReadDone read_value(json::Reader& r, std::optional<T>& out) {
    if (EW_TRY(r.peek()) == json::ValueKind::Null) {
        EW_TRY(r.read_scalar());
        out.reset();
        return ew::Unit{};
    }
    T value{};
    EW_TRY(read_value(r, value));
    out = std::move(value);
    return ew::Unit{};
}

// A JSON array read element by element with `read_element`, kept in file order. The first
// element that fails ends the list with its error.
template <typename T, typename ReadElement>
ReadDone read_list(json::Reader& r, std::vector<T>& out, ReadElement read_element) {
    if (EW_TRY(r.peek()) != json::ValueKind::Array)
        return ew::err(r.invalid_type("a sequence"));
    EW_TRY(r.begin_array());
    out.clear();
    while (EW_TRY(r.next_element())) {
        T element{};
        EW_TRY(read_element(r, element));
        out.push_back(std::move(element));
    }
    return ew::Unit{};
}

template <typename T>
ReadDone read_value(json::Reader& r, std::vector<T>& out) {
    return read_list(r, out, [](json::Reader& rr, T& element) { return read_value(rr, element); });
}

} // namespace ew::sim
