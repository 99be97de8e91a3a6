/*
 * Reads an enum without data from JSON, written either as a plain string or as an object whose
 * single key is the name and whose value is null. The result is the index into the caller's list
 * of names, so that list must be in the order the caller expects.
 */
#include "ew/sim/config/plain_enum.hpp"

#include <string>

namespace ew::sim {

namespace {

// Returns names.size() when nothing matches, which callers must check before using the index.
std::size_t find_name(std::span<const std::string_view> names, std::string_view name) {
    std::size_t i = 0;
    while (i < names.size() && names[i] != name)
        ++i;
    return i;
}

constexpr std::string_view single_key = "map with a single key";

} // namespace

Read<std::size_t> read_plain_enum(json::Reader& r, std::string_view enum_name,
                                  std::span<const std::string_view> names) {
    const json::ValueKind kind = EW_TRY(r.peek());
    if (kind == json::ValueKind::String) {
        const json::Scalar s = EW_TRY(r.read_scalar());
        const std::size_t index = find_name(names, s.text);
        if (index == names.size())
            return ew::err(json::unknown_variant(s.text, names, s.position));
        return index;
    }
    if (kind != json::ValueKind::Object)
        return ew::err(r.invalid_type("enum " + std::string(enum_name)));

    // {"name": null} and nothing more.
    const json::Position start = r.position();
    EW_TRY(r.begin_object());
    const std::optional<json::Key> key = EW_TRY(r.next_key());
    // An empty object has no key to blame, so the error points at the object's start.
    if (!key)
        return ew::err(json::invalid_value("map", single_key, start));
    const std::size_t index = find_name(names, key->text);
    if (index == names.size())
        return ew::err(json::unknown_variant(key->text, names, key->position));
    if (EW_TRY(r.peek()) != json::ValueKind::Null)
        return ew::err(r.invalid_type("unit"));
    // The null was only peeked at; it has to be consumed before the next key can be read.
    EW_TRY(r.read_scalar());
    const std::optional<json::Key> extra = EW_TRY(r.next_key());
    if (extra)
        return ew::err(json::invalid_value("map", single_key, extra->position));
    return index;
}

} // namespace ew::sim
