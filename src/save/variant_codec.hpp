#pragma once
// Enumerations in the save file, named by their variants: a variant without data is its name as
// a string (or a one-key object holding null), a variant with data a one-key object whose key is
// the name and whose value is the data.

#include <cstddef>
#include <span>
#include <string_view>

#include "ew/json/reader.hpp"
#include "ew/json/writer.hpp"
#include "ew/sim/config/value_readers.hpp"

namespace ew {

enum class VariantShape : std::uint8_t {
    Unit,    // no data
    Newtype, // one value
    Tuple,   // several values, as an array
    Struct,  // named fields, as an object
};

struct VariantSpec {
    std::string_view name;
    VariantShape shape = VariantShape::Unit;
};

struct VariantTag {
    std::size_t index = 0;  // into the enumeration's variants
    bool in_object = false; // the reader stands at the variant's value inside its one-key object
};

// Reads the variant name: a string (only for a variant without data) or the key of a one-key
// object, which leaves the reader at the value. Names are matched byte for byte; an unknown name
// fails listing every name in order.
sim::Read<VariantTag> read_variant_tag(json::Reader& r, std::string_view enum_name,
                                       std::span<const VariantSpec> variants);

// After the value of a variant in object form: the object must end there.
sim::ReadDone end_variant(json::Reader& r, const VariantTag& tag);

// The value of a variant without data given in object form: null.
sim::ReadDone read_unit_value(json::Reader& r);

// A variant without data (the string) or the opening of one with data (the object and its key;
// the caller writes the value and closes the object).
inline void write_unit_variant(json::Writer& w, std::string_view name) {
    w.string(name);
}
inline void begin_data_variant(json::Writer& w, std::string_view name) {
    w.begin_object();
    w.key(name);
}

} // namespace ew
