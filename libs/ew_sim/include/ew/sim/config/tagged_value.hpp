#pragma once
// Tagged values: a JSON object naming its variant under the key "type" beside the variant's
// fields, or a JSON array of the tag followed by the field values.
//
// Reading one has two stages. The tag stage reads the tag, turns it into the variant's index and
// buffers everything else, since "type" may stand after the fields. The body stage reads the
// variant's fields from that buffered body by the record rules (record_reader.hpp); reading a
// buffered array that holds more values than the variant has fields fails with an invalid length.
//
// An enumeration is declared once as a list of its variants in the order of its std::variant:
//
//     constexpr auto special_variants = std::tuple{
//         unit_variant("armor_pierce", "ArmorPierce"),
//         fields_variant("burn", "Burn", burn_fields),
//         ...};
//
// and read with read_tagged(reader, "Special", special_variants, out.value).

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "ew/json/value.hpp"
#include "ew/sim/config/record_reader.hpp"

namespace ew::sim {

inline constexpr std::string_view tag_key = "type";

// The tag index and the rest of a tagged value: for the object form an object of its entries
// other than "type", for the array form an array of its elements after the tag; both keep their
// positions in the text.
struct TaggedBody {
    std::size_t tag = 0;
    json::Value body;
};

// A tag: a JSON string equal to one of `tags` gives its index; another string fails with an
// unknown variant listing the tags; any other value fails with an invalid type expecting
// "variant identifier".
Read<std::size_t> read_tag(json::Reader& r, std::span<const std::string_view> tags);

// The object form, the reader standing at the opening brace. A second "type" fails naming it
// before its value is read; an object without "type" fails naming it.
Read<TaggedBody> read_tagged_map(json::Reader& r, std::span<const std::string_view> tags);
// The array form, the reader standing at the opening bracket. An empty array fails with a
// missing "type".
Read<TaggedBody> read_seq_tag(json::Reader& r, std::span<const std::string_view> tags);
// Either form by the next value; any other value fails with an invalid type expecting
// "internally tagged enum <enum_name>".
Read<TaggedBody> split_tagged(json::Reader& r, std::string_view enum_name,
                              std::span<const std::string_view> tags);

// The form of a tagged value whose keys are merged into another object: the entries held back
// from it, in document order. The tag is a tag text or a whole number without sign taken as the
// index itself (a larger one fails with "variant index 0 <= i < N").
Read<TaggedBody> read_tagged_members(json::Value&& object, std::span<const std::string_view> tags);

// The body of a variant without fields: an object body is accepted whatever it holds, an array
// body only when empty.
ReadDone read_unit_variant(const json::Value& body, std::string_view enum_name,
                           std::string_view variant_name);

// ---- declaring an enumeration ----

struct UnitVariant {
    std::string_view tag;
    std::string_view name;
};

template <typename Fields>
struct FieldsVariant {
    using type = Fields;
    std::string_view tag;
    std::string_view name;
    std::span<const FieldSpec<Fields>> fields;
};

constexpr UnitVariant unit_variant(std::string_view tag, std::string_view name) {
    return {tag, name};
}

template <typename Fields, std::size_t N>
constexpr FieldsVariant<Fields> fields_variant(std::string_view tag, std::string_view name,
                                               const FieldSpec<Fields> (&fields)[N]) {
    return {tag, name, std::span<const FieldSpec<Fields>>(fields, N)};
}

template <typename... Variants>
std::array<std::string_view, sizeof...(Variants)> tags_of(const std::tuple<Variants...>& variants) {
    return std::apply(
        [](const auto&... v) { return std::array<std::string_view, sizeof...(Variants)>{v.tag...}; },
        variants);
}

namespace detail {

template <std::size_t I, typename Variant, typename Spec>
ReadDone read_alternative(const json::Value& body, std::string_view enum_name, const Spec& spec,
                          Variant& out) {
    using Alternative = std::variant_alternative_t<I, Variant>;
    if constexpr (std::is_same_v<Spec, UnitVariant>) {
        EW_TRY(read_unit_variant(body, enum_name, spec.name));
        out.template emplace<I>();
    } else {
        static_assert(std::is_same_v<typename Spec::type, Alternative>,
                      "variants must be listed in the order of the std::variant");
        json::Reader r(body);
        Alternative fields{};
        EW_TRY(read_record(r, RecordSpec<Alternative>{"struct variant", enum_name, spec.name, spec.fields},
                           fields));
        out.template emplace<I>(std::move(fields));
    }
    return ew::Unit{};
}

template <typename Variant, typename... Specs, std::size_t... I>
ReadDone read_body(const TaggedBody& split, std::string_view enum_name, const std::tuple<Specs...>& variants,
                   Variant& out, std::index_sequence<I...>) {
    ReadDone result = ew::Unit{};
    // Exactly one alternative matches the tag.
    (void)((split.tag == I
                ? (result = read_alternative<I>(split.body, enum_name, std::get<I>(variants), out), true)
                : false) ||
           ...);
    return result;
}

} // namespace detail

// The body stage: reads the variant `split.tag` from its buffered body into `out`.
template <typename Variant, typename... Specs>
ReadDone read_tagged_body(const TaggedBody& split, std::string_view enum_name,
                          const std::tuple<Specs...>& variants, Variant& out) {
    static_assert(std::variant_size_v<Variant> == sizeof...(Specs), "one entry per alternative");
    return detail::read_body(split, enum_name, variants, out, std::index_sequence_for<Specs...>{});
}

// Both stages for a tagged value of its own (object or array form).
template <typename Variant, typename... Specs>
ReadDone read_tagged(json::Reader& r, std::string_view enum_name, const std::tuple<Specs...>& variants,
                     Variant& out) {
    const auto tags = tags_of(variants);
    const TaggedBody split = EW_TRY(split_tagged(r, enum_name, tags));
    return read_tagged_body(split, enum_name, variants, out);
}

} // namespace ew::sim
