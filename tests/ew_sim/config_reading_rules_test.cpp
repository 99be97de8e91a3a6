// The reading rules shared by every record of the game data, exercised on small records of the
// test's own: value readers, object and array forms, the three reading words, duplicates,
// unknown keys and enumerations without data.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ew/sim/config/plain_enum.hpp"
#include "ew/sim/config/record_reader.hpp"

namespace {

using ew::json::ErrorKind;
using ew::sim::defaulted;
using ew::sim::FieldSpec;
using ew::sim::optional;
using ew::sim::ReadDone;
using ew::sim::RecordSpec;
using ew::sim::required;

// Small nested record with one required and one defaulted field, so a record inside a record can
// be read in full, cut short, and refused under its own name.
struct Inner {
    float weight = 0.0f;
    bool on = false;
};

// The member types cover every kind of field the tables below describe: plain values, an optional
// scalar, a list and an optional record. The initializers matter, because a defaulted key that is
// absent leaves its member as it was constructed, such as 1.0 for `scale`.
struct Sample {
    std::string id;
    float ratio = 0.0f;
    std::optional<std::int32_t> count;
    std::uint32_t small = 0;
    float scale = 1.0f;
    std::vector<std::uint64_t> list;
    std::optional<Inner> inner;
};

// The order here is also the order of values in the array form, so `[1.5]` gives the weight and
// leaves `on` at its initializer.
constexpr FieldSpec<Inner> inner_fields[] = {
    required<&Inner::weight>("weight"),
    defaulted<&Inner::on>("on"),
};
// The first and third strings show up in error texts as "struct Inner", and the table's length
// gives the "with 2 elements" part.
constexpr RecordSpec<Inner> inner_record{"struct", "", "Inner", inner_fields};

// Overload for the generic field code to call when it meets a field of type Inner, as the optional
// `inner` of Sample does. It fills an object that already exists, so members whose keys are absent
// keep their initial values.
ReadDone read_value(ew::json::Reader& r, Inner& out) {
    return ew::sim::read_record(r, inner_record, out);
}

// The optional `count` stands before the required `small` on purpose. In array form the value of
// `small` can then only be reached by writing something for `count`, null if there is none, and a
// text that stops early must be reported at `small` and not at `count`.
constexpr FieldSpec<Sample> sample_fields[] = {
    required<&Sample::id>("id"),       required<&Sample::ratio>("ratio"),  optional<&Sample::count>("count"),
    required<&Sample::small>("small"), defaulted<&Sample::scale>("scale"), defaulted<&Sample::list>("list"),
    optional<&Sample::inner>("inner"),
};
// Seven fields in the table, hence "struct Sample with 7 elements" in the expected messages.
// Adding a field changes those texts as well as the array positions.
constexpr RecordSpec<Sample> sample_record{"struct", "", "Sample", sample_fields};

// Reads one whole text as a Sample. EW_TRY hands the first error back to the caller, and finish()
// makes anything but whitespace after the record an error, as with the `x` that follows the
// closing brace in one of the failure cases.
ew::json::Read<Sample> read_sample(std::string_view text) {
    ew::json::Reader r(text);
    Sample s = EW_TRY(ew::sim::read_record(r, sample_record));
    EW_TRY(r.finish());
    return s;
}

// Runs one scalar reader over a whole text. T is deduced from the function pointer, so the same
// call serves each number type and `read_damage` too. Text left over after the value counts as a
// failure.
template <typename T>
ew::json::Read<T> read_one(std::string_view text, ew::json::Read<T> (*read)(ew::json::Reader&)) {
    ew::json::Reader r(text);
    T v = EW_TRY(read(r));
    EW_TRY(r.finish());
    return v;
}

// ---- value readers ----

TEST(ValueReaders, NumbersByTheirTypes) {
    using ew::sim::read_f32;
    using ew::sim::read_i32;
    using ew::sim::read_u32;
    using ew::sim::read_u64;
    // One text and, for each of the four number readers, whether it must accept that text.
    struct Case {
        const char* text;
        bool f32_ok, i32_ok, u32_ok, u64_ok;
    };
    // The rows sit on the edges of each type: 2147483647 fits i32 while 2147483648 fits only u32,
    // u64 and f32, and 18446744073709551616 is one past the u64 maximum, so just f32 takes it. The
    // integer readers go by how a number is written: `3.0`, `1e3` and `-0` are refused although
    // their values are whole.
    const Case cases[] = {
        {"1", true, true, true, true},
        {"3.0", true, false, false, false},
        {"1e3", true, false, false, false},
        {"-0", true, false, false, false},
        {"2147483647", true, true, true, true},
        {"2147483648", true, false, true, true},
        {"-2147483648", true, true, false, false},
        {"-2147483649", true, false, false, false},
        {"-1", true, true, false, false},
        {"4294967295", true, false, true, true},
        {"4294967296", true, false, false, true},
        {"18446744073709551615", true, false, false, true},
        {"18446744073709551616", true, false, false, false},
        {"\"1\"", false, false, false, false},
        {"null", false, false, false, false},
        {"true", false, false, false, false},
    };
    // Each call builds a Reader of its own from the text, so a failure in one number type cannot
    // disturb the next.
    for (const Case& c : cases) {
        EXPECT_EQ(read_one(c.text, &read_f32).ok(), c.f32_ok) << c.text;
        EXPECT_EQ(read_one(c.text, &read_i32).ok(), c.i32_ok) << c.text;
        EXPECT_EQ(read_one(c.text, &read_u32).ok(), c.u32_ok) << c.text;
        EXPECT_EQ(read_one(c.text, &read_u64).ok(), c.u64_ok) << c.text;
    }
    // Dereferencing without a check relies on the table above having accepted the same texts. The
    // u64 value is 2^32, which would come out as 0 if it were cut to 32 bits anywhere.
    EXPECT_EQ(*read_one("1", &read_f32), 1.0f);
    EXPECT_EQ(*read_one("4294967296", &read_u64), 4294967296u);
    EXPECT_EQ(*read_one("-2147483648", &read_i32), INT32_MIN);
}

// Two kinds are told apart here. InvalidType means the wrong sort of value, such as `3.0` for an
// i32, while InvalidValue means an integer of the right sort outside the range, such as 2147483648
// for an i32.
TEST(ValueReaders, ErrorTextsNameWhatWasFoundAndExpected) {
    struct Case {
        const char* text;
        // The readers under test return different types, so a table can hold them only behind one
        // common signature that yields Unit.
        ew::json::Read<ew::Unit> (*read)(ew::json::Reader&);
        ErrorKind kind;
        const char* message;
    };
// Wraps a reader in a lambda that drops the value read and passes on the error. The lambda
// captures nothing, which is what lets it convert to the plain function pointer stored in Case.
#define EW_UNIT_READER(fn)                                                                                   \
    [](ew::json::Reader& r) -> ew::json::Read<ew::Unit> {                                                    \
        EW_TRY(fn(r));                                                                                       \
        return ew::Unit{};                                                                                   \
    }
    const Case cases[] = {
        {"\"1.5\"", EW_UNIT_READER(ew::sim::read_f32), ErrorKind::InvalidType,
         "invalid type: string \"1.5\", expected f32"},
        {"3.0", EW_UNIT_READER(ew::sim::read_i32), ErrorKind::InvalidType,
         "invalid type: floating point `3.0`, expected i32"},
        {"2147483648", EW_UNIT_READER(ew::sim::read_i32), ErrorKind::InvalidValue,
         "invalid value: integer `2147483648`, expected i32"},
        {"-1", EW_UNIT_READER(ew::sim::read_u32), ErrorKind::InvalidValue,
         "invalid value: integer `-1`, expected u32"},
        {"4294967296", EW_UNIT_READER(ew::sim::read_u32), ErrorKind::InvalidValue,
         "invalid value: integer `4294967296`, expected u32"},
        {"-1", EW_UNIT_READER(ew::sim::read_u64), ErrorKind::InvalidValue,
         "invalid value: integer `-1`, expected u64"},
        {"0", EW_UNIT_READER(ew::sim::read_bool), ErrorKind::InvalidType,
         "invalid type: integer `0`, expected a boolean"},
        {"\"true\"", EW_UNIT_READER(ew::sim::read_bool), ErrorKind::InvalidType,
         "invalid type: string \"true\", expected a boolean"},
        {"null", EW_UNIT_READER(ew::sim::read_text), ErrorKind::InvalidType,
         "invalid type: null, expected a string"},
        {"[\"a\"]", EW_UNIT_READER(ew::sim::read_text), ErrorKind::InvalidType,
         "invalid type: sequence, expected a string"},
    };
#undef EW_UNIT_READER
    // No finish() here: each text has to fail inside the reader itself, so an error about trailing
    // text could not stand in for the expected one.
    for (const Case& c : cases) {
        ew::json::Reader r(c.text);
        auto result = c.read(r);
        ASSERT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(result.error().kind, c.kind) << c.text;
        EXPECT_EQ(result.error().message, c.message) << c.text;
    }
}

TEST(ValueReaders, ListsAreArraysOnly) {
    // Turns any error into nullopt, so a refused text stays distinct from an empty list. The text
    // after the value is not checked, since finish() is not called.
    auto read_list = [](std::string_view text) {
        ew::json::Reader r(text);
        std::vector<std::uint64_t> out;
        auto result = ew::sim::read_value(r, out);
        return result.ok() ? std::optional(out) : std::nullopt;
    };
    // An empty array is a list with no elements, whereas null is an error and not another way to
    // write an empty list.
    EXPECT_EQ(read_list("[]"), std::vector<std::uint64_t>{});
    // Order and repeated elements are kept.
    EXPECT_EQ(read_list("[3, 1, 3]"), (std::vector<std::uint64_t>{3, 1, 3}));
    EXPECT_EQ(read_list("null"), std::nullopt);
    EXPECT_EQ(read_list("{}"), std::nullopt);
    EXPECT_EQ(read_list("3"), std::nullopt);
    // A single bad element fails the whole list: -1 does not fit u64, so the 1 read before it does
    // not come back as a partial result.
    EXPECT_EQ(read_list("[1, -1]"), std::nullopt);
    EXPECT_EQ(read_list("[1,]"), std::nullopt);
}

// ---- records ----

TEST(Records, ObjectFormKeepsDefaultsAndSkipsUnknownKeys) {
    // The known keys come out of table order, with unknown ones between them. The unknown values
    // are nested, so skipping has to consume them up to the matching bracket before the next key
    // can be read.
    auto s = read_sample(R"({"small": 4, "unknown": {"deep": [1, {"x": null}]}, "ratio": 1, "id": "a",
                            "other": [[], {}], "x": "y"})");
    ASSERT_TRUE(s.ok()) << s.error().to_string();
    EXPECT_EQ(s->id, "a");
    EXPECT_EQ(s->ratio, 1.0f);
    EXPECT_EQ(s->small, 4u);
    // An absent optional key leaves the member empty, while absent defaulted keys leave `scale` at
    // 1.0 and `list` empty.
    EXPECT_FALSE(s->count.has_value());
    EXPECT_EQ(s->scale, 1.0f);
    EXPECT_TRUE(s->list.empty());
    EXPECT_FALSE(s->inner.has_value());
}

TEST(Records, EveryKeyGiven) {
    auto s = read_sample(R"({"id": "\u0061b", "ratio": 0.5, "count": -3, "small": 4294967295, "scale": 2,
                            "list": [1, 2], "inner": {"weight": 7, "on": true}})");
    ASSERT_TRUE(s.ok()) << s.error().to_string();
    EXPECT_EQ(s->id, "ab");
    EXPECT_EQ(s->count, -3);
    EXPECT_EQ(s->small, 4294967295u);
    EXPECT_EQ(s->scale, 2.0f);
    EXPECT_EQ(s->list, (std::vector<std::uint64_t>{1, 2}));
    // Asserted before the members are read, because dereferencing an empty optional is undefined.
    ASSERT_TRUE(s->inner.has_value());
    EXPECT_EQ(s->inner->weight, 7.0f);
    EXPECT_TRUE(s->inner->on);
}

TEST(Records, ArrayFormTakesValuesInOrder) {
    // The null holds the place of `count`, so that 4 lands on `small`. The array may end there
    // because the remaining three fields are defaulted or optional.
    auto required_only = read_sample(R"(["a", 0.5, null, 4])");
    ASSERT_TRUE(required_only.ok()) << required_only.error().to_string();
    EXPECT_EQ(required_only->small, 4u);
    EXPECT_FALSE(required_only->count.has_value());
    EXPECT_EQ(required_only->scale, 1.0f);
    EXPECT_FALSE(required_only->inner.has_value());

    // The nested record is in array form too, and its own array ends early: `[1.5]` sets the
    // weight and leaves `on` false.
    auto full = read_sample(R"(["a", 0.5, 2, 4, 3, [9], [1.5]])");
    ASSERT_TRUE(full.ok()) << full.error().to_string();
    EXPECT_EQ(full->count, 2);
    EXPECT_EQ(full->scale, 3.0f);
    EXPECT_EQ(full->list, std::vector<std::uint64_t>{9});
    ASSERT_TRUE(full->inner.has_value());
    EXPECT_EQ(full->inner->weight, 1.5f);
    EXPECT_FALSE(full->inner->on);

    // The cut may fall between two defaulted fields: `scale` is given as 3, `list` and `inner` are
    // left out.
    auto cut_after_defaulted = read_sample(R"(["a", 0.5, null, 4, 3])");
    ASSERT_TRUE(cut_after_defaulted.ok());
    EXPECT_EQ(cut_after_defaulted->scale, 3.0f);
    EXPECT_TRUE(cut_after_defaulted->list.empty());
}

TEST(Records, FailuresNameWhatFailed) {
    struct Case {
        const char* text;
        ErrorKind kind;
        const char* message;
    };
    // For the short array `["a", 1]` the reported length is 3, not 2. The two values fill `id` and
    // `ratio`, the optional `count` at index 2 may be missing, and reading stops at index 3, where
    // the required `small` has no value.
    const Case cases[] = {
        // The first absent required key in table order.
        {R"({"ratio": 1, "small": 1})", ErrorKind::MissingField, "missing field `id`"},
        {R"({"id": "a"})", ErrorKind::MissingField, "missing field `ratio`"},
        {R"({"id": "a", "ratio": 1})", ErrorKind::MissingField, "missing field `small`"},
        // A known key twice, even with two valid values, and also after a first null.
        {R"({"id": "a", "id": "b", "ratio": 1, "small": 1})", ErrorKind::DuplicateField,
         "duplicate field `id`"},
        {R"({"id": "a", "ratio": 1, "small": 1, "count": null, "count": 1})", ErrorKind::DuplicateField,
         "duplicate field `count`"},
        // The duplicate is refused before its value is looked at.
        {R"({"id": "a", "ratio": 1, "small": 1, "scale": 1, "scale": "bad"})", ErrorKind::DuplicateField,
         "duplicate field `scale`"},
        // Keys compare exactly.
        {R"({"ID": "a", "ratio": 1, "small": 1})", ErrorKind::MissingField, "missing field `id`"},
        // Defaulted keys refuse null; required ones refuse it through their reader.
        {R"({"id": "a", "ratio": 1, "small": 1, "scale": null})", ErrorKind::InvalidType,
         "invalid type: null, expected f32"},
        {R"({"id": "a", "ratio": 1, "small": 1, "list": null})", ErrorKind::InvalidType,
         "invalid type: null, expected a sequence"},
        {R"({"id": null, "ratio": 1, "small": 1})", ErrorKind::InvalidType,
         "invalid type: null, expected a string"},
        {R"({"id": "a", "ratio": "1", "small": 1})", ErrorKind::InvalidType,
         "invalid type: string \"1\", expected f32"},
        {R"({"id": "a", "ratio": 1, "small": 3.0})", ErrorKind::InvalidType,
         "invalid type: floating point `3.0`, expected u32"},
        // Array form: too short stops at the first required key left out; too long is surplus.
        {R"([])", ErrorKind::InvalidLength, "invalid length 0, expected struct Sample with 7 elements"},
        {R"(["a", 1])", ErrorKind::InvalidLength, "invalid length 3, expected struct Sample with 7 elements"},
        {R"(["a", 1, null, 2, 1, [], null, 0])", ErrorKind::Syntax, "trailing characters"},
        // Neither object nor array.
        {R"("a")", ErrorKind::InvalidType, "invalid type: string \"a\", expected struct Sample"},
        {R"(null)", ErrorKind::InvalidType, "invalid type: null, expected struct Sample"},
        {R"(5)", ErrorKind::InvalidType, "invalid type: integer `5`, expected struct Sample"},
        // Nested records follow the same rules, with their own names.
        {R"({"id": "a", "ratio": 1, "small": 1, "inner": {}})", ErrorKind::MissingField,
         "missing field `weight`"},
        {R"({"id": "a", "ratio": 1, "small": 1, "inner": []})", ErrorKind::InvalidLength,
         "invalid length 0, expected struct Inner with 2 elements"},
        {R"({"id": "a", "ratio": 1, "small": 1, "inner": 2})", ErrorKind::InvalidType,
         "invalid type: integer `2`, expected struct Inner"},
        // Malformed text inside a skipped key still fails.
        {R"({"id": "a", "ratio": 1, "small": 1, "junk": [1 2]})", ErrorKind::Syntax, "expected `,` or `]`"},
        {R"({"id": "a", "ratio": 1, "small": 1} x)", ErrorKind::Syntax, "trailing characters"},
    };
    // The message is compared without its position; where errors point is checked in the next
    // test.
    for (const Case& c : cases) {
        auto s = read_sample(c.text);
        ASSERT_FALSE(s.ok()) << c.text;
        EXPECT_EQ(s.error().kind, c.kind) << c.text;
        EXPECT_EQ(s.error().message, c.message) << c.text;
    }
}

TEST(Records, ErrorsCarryWhereReadingStopped) {
    // The second line starts with a space, so column 2 is the opening quote of the repeated key.
    // The position is that of the key, not of its value.
    auto dup = read_sample("{\"id\": \"a\",\n \"id\": \"b\"}");
    ASSERT_FALSE(dup.ok());
    EXPECT_EQ(dup.error().name, "id");
    EXPECT_EQ(dup.error().to_string(), "duplicate field `id` at line 2 column 2");

    auto missing = read_sample("{\"id\": \"a\",\n  \"ratio\": 1\n}");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().name, "small");
    EXPECT_EQ(missing.error().to_string(), "missing field `small` at line 3 column 1");

    // Two spaces come before `true`, so column 3 is the start of the refused value.
    auto wrong = read_sample("[\"a\",\n  true]");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().to_string(), "invalid type: boolean `true`, expected f32 at line 2 column 3");
}

// ---- enumerations without data ----

constexpr std::string_view damage_names[] = {"physical", "magic"};

// Gives the enum reader the signature `read_one` expects. The result is the position in
// `damage_names`, so the order of that table is part of the meaning: physical is 0 and magic is 1.
ew::json::Read<std::size_t> read_damage(ew::json::Reader& r) {
    return ew::sim::read_plain_enum(r, "DamageType", damage_names);
}

// Besides the bare name, an object with that name as its single key and null as the value is
// accepted.
TEST(PlainEnums, NameOrSingleKeyObject) {
    struct Case {
        const char* text;
        // Empty when the text must fail; the message is compared only in that case.
        std::optional<std::size_t> index;
        const char* message;
    };
    // The object form can fail in several ways: a value other than null, a second key, no key, or
    // an unknown key. Names compare with case, so `Magic` is unknown.
    const Case cases[] = {
        {R"("magic")", 1, ""},
        {R"("physical")", 0, ""},
        {R"({"magic": null})", 1, ""},
        {R"({ "magic" : null })", 1, ""},
        {R"("Magic")", std::nullopt, "unknown variant `Magic`, expected `physical` or `magic`"},
        {R"({"magic": 1})", std::nullopt, "invalid type: integer `1`, expected unit"},
        {R"({"magic": null, "physical": null})", std::nullopt,
         "invalid value: map, expected map with a single key"},
        {R"({})", std::nullopt, "invalid value: map, expected map with a single key"},
        {R"({"fire": null})", std::nullopt, "unknown variant `fire`, expected `physical` or `magic`"},
        {R"(1)", std::nullopt, "invalid type: integer `1`, expected enum DamageType"},
        {R"(null)", std::nullopt, "invalid type: null, expected enum DamageType"},
        {R"(["magic"])", std::nullopt, "invalid type: sequence, expected enum DamageType"},
    };
    for (const Case& c : cases) {
        auto v = read_one(c.text, &read_damage);
        // Asserting that success matches the presence of an index makes both branches below sound:
        // when `v` is ok, the expected index exists and can be dereferenced.
        ASSERT_EQ(v.ok(), c.index.has_value()) << c.text;
        if (v.ok())
            EXPECT_EQ(*v, *c.index) << c.text;
        else
            EXPECT_EQ(v.error().message, c.message) << c.text;
    }
}

// With three names the message changes its form to "expected one of" and a comma list, where the
// two names above are joined by "or". The error's name carries the refused text, not one of the
// allowed names.
TEST(PlainEnums, UnknownNamesListEveryName) {
    constexpr std::string_view immunity_names[] = {"burn", "slow", "stun"};
    ew::json::Reader r("\"poison\"");
    auto v = ew::sim::read_plain_enum(r, "Immunity", immunity_names);
    ASSERT_FALSE(v.ok());
    EXPECT_EQ(v.error().kind, ErrorKind::UnknownVariant);
    EXPECT_EQ(v.error().name, "poison");
    EXPECT_EQ(v.error().message, "unknown variant `poison`, expected one of `burn`, `slow`, `stun`");
}

} // namespace
