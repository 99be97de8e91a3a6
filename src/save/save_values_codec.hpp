#pragma once
// Value forms shared by the save record and the run record inside it: small integers, sets of
// texts, pairs, and floats that are kept finite on the way out.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ew/json/reader.hpp"
#include "ew/json/writer.hpp"
#include "ew/sim/config/value_readers.hpp"

namespace ew {

using sim::Read;
using sim::ReadDone;

// An integer literal from 0 to 255.
ReadDone read_u8(json::Reader& r, std::uint8_t& out);

// An array of strings; duplicates collapse, order does not matter.
ReadDone read_text_set(json::Reader& r, std::set<std::string>& out);
void write_text_set(json::Writer& w, const std::set<std::string>& set);
void write_text_list(json::Writer& w, const std::vector<std::string>& list);

// Exactly two elements: fewer fail with an invalid length naming how many were found against
// `expecting` ("a tuple of size 2"), more fail as surplus, any other value as the wrong type.
template <typename A, typename B, typename ReadA, typename ReadB>
ReadDone read_pair(json::Reader& r, std::string_view expecting, std::pair<A, B>& out, ReadA read_a,
                   ReadB read_b) {
    if (EW_TRY(r.peek()) != json::ValueKind::Array)
        return err(r.invalid_type(expecting));
    EW_TRY(r.begin_array());
    if (!EW_TRY(r.next_element()))
        return err(json::invalid_length(0, expecting, r.position()));
    EW_TRY(read_a(r, out.first));
    if (!EW_TRY(r.next_element()))
        return err(json::invalid_length(1, expecting, r.position()));
    EW_TRY(read_b(r, out.second));
    return r.close_array(2);
}

// An array of `items`, each written by `write_element(writer, item)`.
template <typename Range, typename WriteElement>
void write_array(json::Writer& w, const Range& items, WriteElement write_element) {
    w.begin_array();
    for (const auto& item : items)
        write_element(w, item);
    w.end_array();
}

// The number, or null for none.
template <typename Int>
void write_optional_number(json::Writer& w, const std::optional<Int>& value) {
    if (value)
        w.number(*value);
    else
        w.null();
}

// A float has no JSON form unless it is finite; a value that is not finite is written as the
// field's default so that the file still reads next time.
inline float finite_or(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// A volume factor clamped to 0..1; not a number gives the fallback.
inline float volume_or(float value, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, 0.0f, 1.0f);
}

} // namespace ew
