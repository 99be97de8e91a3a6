/*
 * Reads enumeration values in their two JSON forms, a bare name or an object with one key. The
 * caller first takes the tag, then reads the value that its index calls for, and last calls
 * end_variant with the same tag. The tag carries which form was met, so that closing step works
 * for both.
 */
#include "save/variant_codec.hpp"

#include <string>
#include <vector>

namespace ew {
namespace {

constexpr std::string_view single_key = "map with a single key";

std::string_view shape_word(VariantShape shape) {
    switch (shape) {
    case VariantShape::Unit:
        return "unit variant";
    case VariantShape::Newtype:
        return "newtype variant";
    case VariantShape::Tuple:
        return "tuple variant";
    case VariantShape::Struct:
        // Struct leaves the switch for the final return, so the function has a result on every
        // path.
        break;
    }
    return "struct variant";
}

sim::Read<std::size_t> find_variant(std::span<const VariantSpec> variants, std::string_view name,
                                    json::Position at) {
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (variants[i].name == name)
            return i;
    }
    std::vector<std::string_view> names;
    for (const VariantSpec& v : variants)
        names.push_back(v.name);
    // The names are gathered only on failure, for the error to list what would have been accepted.
    return err(json::unknown_variant(name, names, at));
}

} // namespace

sim::Read<VariantTag> read_variant_tag(json::Reader& r, std::string_view enum_name,
                                       std::span<const VariantSpec> variants) {
    const json::ValueKind kind = EW_TRY(r.peek());
    if (kind == json::ValueKind::String) {
        const json::Scalar s = EW_TRY(r.read_scalar());
        const std::size_t index = EW_TRY(find_variant(variants, s.text, s.position));
        // A bare name has nowhere to hold data, so a variant that needs some is refused here, at
        // the string's position.
        if (variants[index].shape != VariantShape::Unit)
            return err(json::invalid_type("unit variant", shape_word(variants[index].shape), s.position));
        return VariantTag{index, false};
    }
    if (kind != json::ValueKind::Object)
        return err(r.invalid_type("enum " + std::string(enum_name)));
    // Kept from before the object is entered, because an empty object has no key whose position
    // the error could give.
    const json::Position start = r.position();
    EW_TRY(r.begin_object());
    const std::optional<json::Key> key = EW_TRY(r.next_key());
    if (!key)
        return err(json::invalid_value("map", single_key, start));
    const std::size_t index = EW_TRY(find_variant(variants, key->text, key->position));
    // The shape is not checked in this form: a variant without data is accepted too, and its value
    // is then read by read_unit_value.
    return VariantTag{index, true};
}

sim::ReadDone end_variant(json::Reader& r, const VariantTag& tag) {
    // The string form was used up whole when the tag was read, so nothing is left to close.
    if (!tag.in_object)
        return Unit{};
    // Asking for another key must find none; a second key is an error at its own position.
    const std::optional<json::Key> extra = EW_TRY(r.next_key());
    if (extra)
        return err(json::invalid_value("map", single_key, extra->position));
    return Unit{};
}

sim::ReadDone read_unit_value(json::Reader& r) {
    if (EW_TRY(r.peek()) != json::ValueKind::Null)
        return err(r.invalid_type("unit"));
    // The peek consumes nothing, so the null still has to be read for the reader to move past it.
    EW_TRY(r.read_scalar());
    return Unit{};
}

} // namespace ew
