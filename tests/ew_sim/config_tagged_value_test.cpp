// The tag stage of tagged values and the reading of their bodies, exercised on an enumeration of
// the test's own with a variant without fields and two with fields.

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <variant>

#include <gtest/gtest.h>

#include "ew/sim/config/tagged_value.hpp"

namespace {

using ew::json::ErrorKind;
using ew::sim::FieldSpec;
using ew::sim::required;

// Stands for variants without fields; being empty, it has no field table.
struct Mark {};
// Two fields of the same type, so a mix-up of their order in array form shows only in the values,
// which is why the tests use different numbers for them.
struct Burn {
    float dps_fraction = 0.0f;
    float duration = 0.0f;
};
// Mixes an integer and a float field, so that body errors can be provoked for both number types.
struct Chain {
    std::uint32_t jumps = 0;
    float falloff = 0.0f;
};
using Effect = std::variant<Mark, Burn, Chain>;

constexpr FieldSpec<Burn> burn_fields[] = {
    required<&Burn::dps_fraction>("dps_fraction"),
    required<&Burn::duration>("duration"),
};
constexpr FieldSpec<Chain> chain_fields[] = {
    required<&Chain::jumps>("jumps"),
    required<&Chain::falloff>("falloff"),
};
// The entries stand in the same order as the alternatives of Effect, and the tests rely on it:
// `mark` must give index 0 and `burn` index 1. The first string is the tag as written in the text,
// the second the name used in messages such as "struct variant Effect::Burn".
const auto effect_variants = std::tuple{
    ew::sim::unit_variant("mark", "Mark"),
    ew::sim::fields_variant("burn", "Burn", burn_fields),
    ew::sim::fields_variant("chain", "Chain", chain_fields),
};

// `out` starts as a Mark, the first alternative, and is filled in place by read_tagged. On an
// error the early return drops it, so callers never see a half-read value. finish() then refuses
// text after the tagged value.
ew::json::Read<Effect> read_effect(std::string_view text) {
    ew::json::Reader r(text);
    Effect out;
    EW_TRY(ew::sim::read_tagged(r, "Effect", effect_variants, out));
    EW_TRY(r.finish());
    return out;
}

// Fields that come before the tag cannot be interpreted until the variant is known, so they have
// to be kept until then. The array form has no such case, as its first element is the tag.
TEST(TaggedValues, TagMayStandAnywhereAndBothFormsAgree) {
    // In the fourth text the key `note` appears twice. That is accepted because it names no field
    // of Burn; a repeated known key is refused in the failure table below.
    const char* burns[] = {
        R"({"type": "burn", "dps_fraction": 0.5, "duration": 3})",
        R"({"duration": 3, "type": "burn", "dps_fraction": 0.5})",
        R"({"duration": 3, "dps_fraction": 0.5, "type": "burn"})",
        R"({"duration": 3, "note": [1, {"deep": null}], "type": "burn", "dps_fraction": 0.5, "note": "x"})",
        R"(["burn", 0.5, 3])",
    };
    for (const char* text : burns) {
        auto e = read_effect(text);
        ASSERT_TRUE(e.ok()) << text << ": " << e.error().to_string();
        // Must stop the test on a mismatch, since std::get throws when the variant holds another
        // alternative.
        ASSERT_EQ(e->index(), 1u) << text;
        EXPECT_EQ(std::get<Burn>(*e).dps_fraction, 0.5f);
        EXPECT_EQ(std::get<Burn>(*e).duration, 3.0f);
    }
}

TEST(TaggedValues, VariantsWithoutFields) {
    // In object form a variant without fields ignores any other keys, whatever their values and
    // whether they stand before or after the tag.
    const char* accepted[] = {
        R"({"type": "mark"})",
        R"({"type": "mark", "radius": 4, "list": [1, [2]], "obj": {"a": {}}})",
        R"({"radius": 4, "type": "mark"})",
        R"(["mark"])",
    };
    for (const char* text : accepted) {
        auto e = read_effect(text);
        ASSERT_TRUE(e.ok()) << text << ": " << e.error().to_string();
        EXPECT_EQ(e->index(), 0u);
    }
    // The array form is stricter than the object form, because an extra element has no name by
    // which it could be ignored. The tag is not counted, so `["mark", 4]` has length 1.
    auto surplus = read_effect(R"(["mark", 4])");
    ASSERT_FALSE(surplus.ok());
    EXPECT_EQ(surplus.error().kind, ErrorKind::InvalidLength);
    EXPECT_EQ(surplus.error().message, "invalid length 1, expected 0 elements in sequence");
}

TEST(TaggedValues, Failures) {
    struct Case {
        const char* text;
        ErrorKind kind;
        const char* message;
    };
    // Lengths in the array cases count the elements after the tag: `["burn", 0.5, 3, 1]` holds
    // four elements and is reported as 3. A surplus here is an InvalidLength that gives the full
    // count, unlike plain records, where an extra value is a syntax error about trailing
    // characters.
    const Case cases[] = {
        // The tag stage.
        {R"({"dps_fraction": 0.5})", ErrorKind::MissingField, "missing field `type`"},
        {R"({})", ErrorKind::MissingField, "missing field `type`"},
        {R"([])", ErrorKind::MissingField, "missing field `type`"},
        {R"({"type": "burn", "type": "chain", "dps_fraction": 1, "duration": 1})", ErrorKind::DuplicateField,
         "duplicate field `type`"},
        // The second tag is refused before its value is read.
        {R"({"type": "mark", "type": [})", ErrorKind::DuplicateField, "duplicate field `type`"},
        {R"({"type": 1})", ErrorKind::InvalidType, "invalid type: integer `1`, expected variant identifier"},
        {R"([1, 0.5, 3])", ErrorKind::InvalidType, "invalid type: integer `1`, expected variant identifier"},
        {R"({"type": null})", ErrorKind::InvalidType, "invalid type: null, expected variant identifier"},
        {R"({"type": "Burn"})", ErrorKind::UnknownVariant,
         "unknown variant `Burn`, expected one of `mark`, `burn`, `chain`"},
        {R"(["frost"])", ErrorKind::UnknownVariant,
         "unknown variant `frost`, expected one of `mark`, `burn`, `chain`"},
        {R"("burn")", ErrorKind::InvalidType,
         "invalid type: string \"burn\", expected internally tagged enum Effect"},
        {R"(null)", ErrorKind::InvalidType, "invalid type: null, expected internally tagged enum Effect"},
        {R"(2.5)", ErrorKind::InvalidType,
         "invalid type: floating point `2.5`, expected internally tagged enum Effect"},
        {R"({"type": "burn", "x": [1,]})", ErrorKind::Syntax, "trailing comma"},
        {R"({"type": "burn" "x": 1})", ErrorKind::Syntax, "expected `,` or `}`"},
        {R"({"type": "burn")", ErrorKind::Eof, "EOF while parsing an object"},
        // The body stage, object form.
        {R"({"type": "burn", "dps_fraction": 0.5})", ErrorKind::MissingField, "missing field `duration`"},
        {R"({"type": "burn"})", ErrorKind::MissingField, "missing field `dps_fraction`"},
        {R"({"type": "burn", "Duration": 1, "dps_fraction": 1})", ErrorKind::MissingField,
         "missing field `duration`"},
        {R"({"type": "burn", "duration": 1, "duration": "long", "dps_fraction": 1})",
         ErrorKind::DuplicateField, "duplicate field `duration`"},
        {R"({"type": "burn", "duration": null, "dps_fraction": 1})", ErrorKind::InvalidType,
         "invalid type: null, expected f32"},
        {R"({"type": "chain", "jumps": 2.5, "falloff": 1})", ErrorKind::InvalidType,
         "invalid type: floating point `2.5`, expected u32"},
        {R"({"type": "chain", "jumps": -0, "falloff": 1})", ErrorKind::InvalidType,
         "invalid type: floating point `-0.0`, expected u32"},
        {R"({"type": "chain", "jumps": 4294967296, "falloff": 1})", ErrorKind::InvalidValue,
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"type": "chain", "jumps": -1, "falloff": 1})", ErrorKind::InvalidValue,
         "invalid value: integer `-1`, expected u32"},
        // The body stage, array form.
        {R"(["burn", 0.5])", ErrorKind::InvalidLength,
         "invalid length 1, expected struct variant Effect::Burn with 2 elements"},
        {R"(["burn"])", ErrorKind::InvalidLength,
         "invalid length 0, expected struct variant Effect::Burn with 2 elements"},
        {R"(["burn", 0.5, 3, 1])", ErrorKind::InvalidLength,
         "invalid length 3, expected 2 elements in sequence"},
        {R"(["burn", 0.5, 3, "long", {}])", ErrorKind::InvalidLength,
         "invalid length 4, expected 2 elements in sequence"},
        // Values are read before the length is judged.
        {R"(["burn", "x", 3, 1])", ErrorKind::InvalidType, "invalid type: string \"x\", expected f32"},
    };
    // Both kind and message are compared, as some texts break more than one rule and the expected
    // error shows which check comes first.
    for (const Case& c : cases) {
        auto e = read_effect(c.text);
        ASSERT_FALSE(e.ok()) << c.text;
        EXPECT_EQ(e.error().kind, c.kind) << c.text;
        EXPECT_EQ(e.error().message, c.message) << c.text;
    }
}

// The body is interpreted after the tag, yet its errors still carry positions of the original
// text. On the third line a space, the key `"jumps"`, the colon and another space fill columns 1
// to 10, so the bad value starts at column 11.
TEST(TaggedValues, BodyErrorsPointIntoTheText) {
    auto e = read_effect("{\"type\": \"chain\",\n \"falloff\": 1,\n \"jumps\": \"two\"}");
    ASSERT_FALSE(e.ok());
    EXPECT_EQ(e.error().to_string(), "invalid type: string \"two\", expected u32 at line 3 column 11");
}

TEST(TaggedValues, TheNestingLimitCountsTheTaggedValue) {
    // 127 arrays around the tagged object make 128 levels; one more is too deep, also inside a
    // field that names nothing.
    const std::string fits = std::string(127, '[') + R"({"type": "mark"})" + std::string(127, ']');
    // The empty array under `x` is level 129: 127 arrays, the object, then the array itself. Mark
    // has no fields, so the value is skipped, but its depth still counts.
    const std::string too_deep =
        std::string(127, '[') + R"({"type": "mark", "x": []})" + std::string(127, ']');
    auto read_nested = [](const std::string& text) {
        ew::json::Reader r(text);
        // A lambda cannot call itself by name, so the recursion goes through a std::function that
        // captures itself by reference. It is called only while `read_nested` is still running, so
        // the references stay valid.
        std::function<ew::json::Read<ew::Unit>()> descend = [&]() -> ew::json::Read<ew::Unit> {
            // Any array is taken for one of the wrappers, so the innermost value must be in object
            // form; `["mark"]` would be entered as another level and not read as a tagged value.
            if (EW_TRY(r.peek()) == ew::json::ValueKind::Array) {
                EW_TRY(r.begin_array());
                EW_TRY(r.next_element());
                EW_TRY(descend());
                return r.close_array(1);
            }
            // Only success or failure matters here, so the value read is dropped.
            Effect e;
            return ew::sim::read_tagged(r, "Effect", effect_variants, e);
        };
        return descend();
    };
    EXPECT_TRUE(read_nested(fits).ok());
    auto deep = read_nested(too_deep);
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().message, "recursion limit exceeded");
}

// The form whose keys are merged into another object: the tag may also be the index itself.
constexpr std::string_view six_tags[] = {"a", "b", "c", "d", "e", "f"};

// Buffers the whole value first and then moves it into read_tagged_members, which works on the
// buffered members and not on the reader. The result holds the tag as an index into `six_tags` and
// the remaining members as the body.
ew::json::Read<ew::sim::TaggedBody> split_members(std::string_view text) {
    ew::json::Reader r(text);
    ew::json::Value v = EW_TRY(r.buffer_value());
    return ew::sim::read_tagged_members(std::move(v), six_tags);
}

TEST(TaggedMembers, TagTextOrIndex) {
    struct Case {
        const char* text;
        std::size_t tag;
        std::size_t body_size;
    };
    // The text "d" and the index 3 mean the same tag, counting from a as 0. The body holds what is
    // left without `type`, so `{"type": 0}` leaves nothing. Repeated keys are not judged at this
    // stage: both `x` members stay and count as 2.
    const Case accepted[] = {
        {R"({"type": "d", "interval": 14, "duration": 5})", 3, 2},
        {R"({"interval": 14, "type": 3, "duration": 5})", 3, 2},
        {R"({"type": 0})", 0, 0},
        {R"({"x": 1, "x": 2, "type": "f"})", 5, 2},
    };
    for (const Case& c : accepted) {
        auto split = split_members(c.text);
        ASSERT_TRUE(split.ok()) << c.text << ": " << split.error().to_string();
        EXPECT_EQ(split->tag, c.tag) << c.text;
        EXPECT_EQ(split->body.members.size(), c.body_size) << c.text;
    }

    struct Failure {
        const char* text;
        ErrorKind kind;
        const char* message;
    };
    // Six tags allow the indices 0 to 5. Index 6 is an InvalidValue because its type is right and
    // only its range is wrong, whereas -1 and `1.0` are refused as the wrong type, even though 1.0
    // equals a valid index.
    const Failure failures[] = {
        {R"({"type": 6})", ErrorKind::InvalidValue,
         "invalid value: integer `6`, expected variant index 0 <= i < 6"},
        {R"({"type": -1})", ErrorKind::InvalidType,
         "invalid type: integer `-1`, expected variant identifier"},
        {R"({"type": 1.0})", ErrorKind::InvalidType,
         "invalid type: floating point `1.0`, expected variant identifier"},
        {R"({"type": true})", ErrorKind::InvalidType,
         "invalid type: boolean `true`, expected variant identifier"},
        {R"({"type": "D"})", ErrorKind::UnknownVariant,
         "unknown variant `D`, expected one of `a`, `b`, `c`, `d`, `e`, `f`"},
        {R"({"mult": 1})", ErrorKind::MissingField, "missing field `type`"},
        {R"({"type": "a", "type": "a"})", ErrorKind::DuplicateField, "duplicate field `type`"},
    };
    // The message is checked together with the kind, which keeps apart cases that share
    // InvalidType.
    for (const Failure& f : failures) {
        auto split = split_members(f.text);
        ASSERT_FALSE(split.ok()) << f.text;
        EXPECT_EQ(split.error().kind, f.kind) << f.text;
        EXPECT_EQ(split.error().message, f.message) << f.text;
    }
}

} // namespace
