#pragma once
// The record reader: one table of fields per record, read by the same rules everywhere.
//
// A record is a JSON object (keys in any order, compared byte for byte; unknown keys skipped with
// their value; a known key twice fails naming it before its second value is read; at the closing
// brace the first absent required key in table order fails) or a JSON array (values in table
// order; ending before a required key fails with an invalid length at that key's position;
// further optional and defaulted keys may be left off at the end; a surplus value fails).
//
// Absent optional keys hold no value and absent defaulted keys keep the default that the record
// struct's member initialisers give, so a table states only each key's name and reading word:
//
//     constexpr FieldSpec<PlayerConfig> player_fields[] = {
//         required<&PlayerConfig::sell_refund_ratio>("sell_refund_ratio"),
//     };
//     constexpr RecordSpec<PlayerConfig> player_record{"struct", "", "PlayerConfig", player_fields};

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "ew/sim/config/value_readers.hpp"

namespace ew::sim {

enum class Presence : std::uint8_t {
    Required,  // must be present; null is read by the value's reader (and so refused)
    Optional,  // absent or null gives no value (the member is a std::optional)
    Defaulted, // absent keeps the default; null is refused
};

template <typename Record>
struct FieldSpec {
    std::string_view key;
    Presence presence = Presence::Required;
    ReadDone (*read)(json::Reader&, Record&) = nullptr;
};

template <typename Record>
struct RecordSpec {
    std::string_view kind;  // "struct", or "struct variant" for the fields of a tagged value
    std::string_view owner; // the enumeration of a variant ("Special"), else empty
    std::string_view name;  // "TowerConfig", "Burn"
    std::span<const FieldSpec<Record>> fields;
};

namespace detail {

template <auto Member>
struct MemberOf;
template <typename Class, typename Type, Type Class::*Pointer>
struct MemberOf<Pointer> {
    using record = Class;
    using type = Type;
};

template <auto Member, auto ReadFn>
constexpr FieldSpec<typename MemberOf<Member>::record> field(std::string_view key, Presence presence) {
    using Record = typename MemberOf<Member>::record;
    return FieldSpec<Record>{key, presence, [](json::Reader& r, Record& out) -> ReadDone {
                                 if constexpr (ReadFn == nullptr)
                                     return read_value(r, out.*Member);
                                 else
                                     return ReadFn(r, out.*Member);
                             }};
}

// "struct TowerConfig", "struct variant Special::Burn".
std::string expecting(std::string_view kind, std::string_view owner, std::string_view name);
// The same with " with N elements" ("1 element").
std::string expecting_length(std::string_view kind, std::string_view owner, std::string_view name,
                             std::size_t count);

} // namespace detail

// The field helpers. The member's type picks its value reader; a reader of the member's type
// (ReadDone(json::Reader&, T&)) may be given instead for values with a form of their own.
template <auto Member, auto ReadFn = nullptr>
constexpr auto required(std::string_view key) {
    return detail::field<Member, ReadFn>(key, Presence::Required);
}
template <auto Member, auto ReadFn = nullptr>
constexpr auto optional(std::string_view key) {
    return detail::field<Member, ReadFn>(key, Presence::Optional);
}
template <auto Member, auto ReadFn = nullptr>
constexpr auto defaulted(std::string_view key) {
    return detail::field<Member, ReadFn>(key, Presence::Defaulted);
}

template <typename Record>
std::string expecting(const RecordSpec<Record>& spec) {
    return detail::expecting(spec.kind, spec.owner, spec.name);
}

template <typename Record>
ReadDone read_record_object(json::Reader& r, const RecordSpec<Record>& spec, Record& out) {
    const auto fields = spec.fields;
    // One bit per field: a record has at most 64 keys.
    assert(fields.size() <= 64);
    std::uint64_t seen = 0;
    EW_TRY(r.begin_object());
    while (true) {
        const std::optional<json::Key> key = EW_TRY(r.next_key());
        if (!key)
            break;
        std::size_t index = 0;
        while (index < fields.size() && fields[index].key != key->text)
            ++index;
        if (index == fields.size()) {
            EW_TRY(r.skip_value());
            continue;
        }
        const std::uint64_t bit = std::uint64_t{1} << index;
        if (seen & bit)
            return ew::err(json::duplicate_field(fields[index].key, key->position));
        seen |= bit;
        EW_TRY(fields[index].read(r, out));
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].presence == Presence::Required && !(seen & (std::uint64_t{1} << i)))
            return ew::err(json::missing_field(fields[i].key, r.position()));
    }
    return ew::Unit{};
}

template <typename Record>
ReadDone read_record_array(json::Reader& r, const RecordSpec<Record>& spec, Record& out) {
    const auto fields = spec.fields;
    EW_TRY(r.begin_array());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!EW_TRY(r.next_element())) {
            // The array has ended: every later key must be one that may be left off.
            for (std::size_t j = i; j < fields.size(); ++j) {
                if (fields[j].presence == Presence::Required)
                    return ew::err(json::invalid_length(
                        j, detail::expecting_length(spec.kind, spec.owner, spec.name, fields.size()),
                        r.position()));
            }
            return ew::Unit{};
        }
        EW_TRY(fields[i].read(r, out));
    }
    return r.close_array(fields.size());
}

// Reads one record in either form into `out`, which holds the defaults.
template <typename Record>
ReadDone read_record(json::Reader& r, const RecordSpec<Record>& spec, Record& out) {
    static_assert(std::is_default_constructible_v<Record>);
    const json::ValueKind kind = EW_TRY(r.peek());
    if (kind == json::ValueKind::Object)
        return read_record_object(r, spec, out);
    if (kind == json::ValueKind::Array)
        return read_record_array(r, spec, out);
    return ew::err(r.invalid_type(expecting(spec)));
}

template <typename Record>
Read<Record> read_record(json::Reader& r, const RecordSpec<Record>& spec) {
    Record out{};
    EW_TRY(read_record(r, spec, out));
    return out;
}

} // namespace ew::sim
