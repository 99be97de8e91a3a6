/*
 * Separates the tag of a tagged value from its other content, so that the caller can choose a
 * field table before reading the fields. An object is buffered because its tag may stand anywhere,
 * while an array must have the tag first. Both end as a TaggedBody: the tag's index in the given
 * list and a body without the tag. One further path starts from an object that is already
 * buffered, and a last function checks the body of a variant without fields.
 */
#include "ew/sim/config/tagged_value.hpp"

#include <optional>
#include <string>

namespace ew::sim {

namespace {

// A linear search, exact and case-sensitive. If a tag were listed twice, the first place would
// win.
std::optional<std::size_t> find_tag(std::span<const std::string_view> tags, std::string_view text) {
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i] == text)
            return i;
    }
    return std::nullopt;
}

} // namespace

// Takes strings only, unlike read_tagged_members(), which also accepts an index. The
// unknown-variant error gets the whole tag list, so it can name the choices.
Read<std::size_t> read_tag(json::Reader& r, std::span<const std::string_view> tags) {
    if (EW_TRY(r.peek()) != json::ValueKind::String)
        return ew::err(r.invalid_type("variant identifier"));
    const json::Scalar s = EW_TRY(r.read_scalar());
    if (const auto index = find_tag(tags, s.text))
        return *index;
    return ew::err(json::unknown_variant(s.text, tags, s.position));
}

// The whole object is read before the missing tag can be reported, so that error carries the
// position at its end. An unknown tag fails at once, without reading the rest.
Read<TaggedBody> read_tagged_map(json::Reader& r, std::span<const std::string_view> tags) {
    TaggedBody out;
    out.body.kind = json::ValueKind::Object;
    EW_TRY(r.begin_object());
    out.body.position = r.position();
    std::optional<std::size_t> tag;
    while (true) {
        const std::optional<json::Key> key = EW_TRY(r.next_key());
        if (!key)
            break;
        if (key->text == tag_key) {
            // The check comes before the second tag is read, so a repeat is reported as a
            // duplicate even if its value is invalid too.
            if (tag)
                return ew::err(json::duplicate_field(tag_key, key->position));
            tag = EW_TRY(read_tag(r, tags));
            continue;
        }
        json::Member m;
        m.key = std::string(key->text);
        m.key_position = key->position;
        m.value = EW_TRY(r.buffer_value());
        out.body.members.push_back(std::move(m));
    }
    out.body.end = r.position();
    if (!tag)
        return ew::err(json::missing_field(tag_key, r.position()));
    out.tag = *tag;
    return out;
}

// For ["stun", 2] the index of "stun" becomes the tag and the body is [2]. The body's start is
// taken before the tag is read.
Read<TaggedBody> read_seq_tag(json::Reader& r, std::span<const std::string_view> tags) {
    TaggedBody out;
    out.body.kind = json::ValueKind::Array;
    EW_TRY(r.begin_array());
    out.body.position = r.position();
    // An empty array counts as a missing tag, not as a wrong length.
    if (!EW_TRY(r.next_element()))
        return ew::err(json::missing_field(tag_key, r.position()));
    out.tag = EW_TRY(read_tag(r, tags));
    while (EW_TRY(r.next_element()))
        out.body.items.push_back(EW_TRY(r.buffer_value()));
    out.body.end = r.position();
    return out;
}

// Chooses by the kind of the next value without consuming it, since both branches open the
// container themselves.
Read<TaggedBody> split_tagged(json::Reader& r, std::string_view enum_name,
                              std::span<const std::string_view> tags) {
    const json::ValueKind kind = EW_TRY(r.peek());
    if (kind == json::ValueKind::Object)
        return read_tagged_map(r, tags);
    if (kind == json::ValueKind::Array)
        return read_seq_tag(r, tags);
    return ew::err(r.invalid_type("internally tagged enum " + std::string(enum_name)));
}

// Takes the object by rvalue and moves its members out, so the caller must not use it afterwards.
// The body keeps the original positions for later errors.
Read<TaggedBody> read_tagged_members(json::Value&& object, std::span<const std::string_view> tags) {
    TaggedBody out;
    out.body.kind = json::ValueKind::Object;
    out.body.position = object.position;
    out.body.end = object.end;
    std::optional<std::size_t> tag;
    for (json::Member& m : object.members) {
        if (m.key != tag_key) {
            out.body.members.push_back(std::move(m));
            continue;
        }
        if (tag)
            return ew::err(json::duplicate_field(tag_key, m.key_position));
        const json::Value& v = m.value;
        if (v.kind == json::ValueKind::String) {
            tag = find_tag(tags, v.text);
            if (!tag)
                return ew::err(json::unknown_variant(v.text, tags, v.position));
        } else if (v.kind == json::ValueKind::Number && v.number.kind == json::NumberKind::Unsigned) {
            // The tag may be an index into tags. With 6 tags, 5 is the last valid one and 6 gives
            // "variant index 0 <= i < 6". Negative and fractional numbers fall through to the type
            // error below.
            if (v.number.u >= tags.size())
                return ew::err(json::invalid_value(json::describe_unsigned(v.number.u),
                                                   "variant index 0 <= i < " + std::to_string(tags.size()),
                                                   v.position));
            tag = static_cast<std::size_t>(v.number.u);
        } else {
            // A reader over the buffered value gives the same invalid_type() wording as a streamed
            // read.
            json::Reader r(v);
            return ew::err(r.invalid_type("variant identifier"));
        }
    }
    if (!tag)
        return ew::err(json::missing_field(tag_key, object.end));
    out.tag = *tag;
    return out;
}

// An object passes whatever members are left in it. An array must be empty once its tag is
// removed, and the error points at the first surplus item.
ReadDone read_unit_variant(const json::Value& body, std::string_view enum_name,
                           std::string_view variant_name) {
    if (body.kind == json::ValueKind::Object)
        return ew::Unit{};
    if (body.kind == json::ValueKind::Array) {
        if (body.items.empty())
            return ew::Unit{};
        return ew::err(json::invalid_length(body.items.size(), json::elements_in_sequence(0),
                                            body.items.front().position));
    }
    json::Reader r(body);
    return ew::err(
        r.invalid_type("unit variant " + std::string(enum_name) + "::" + std::string(variant_name)));
}

} // namespace ew::sim
