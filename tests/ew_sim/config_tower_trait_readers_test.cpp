// Specials and attack kinds: every variant in both forms, and the failures of tags and bodies.

#include <limits>

#include "config_read_helpers.hpp"

namespace {

using ew::json::ErrorKind;
using ew::sim::AttackKind;
using ew::sim::Special;
using namespace ew::sim::testing;

// The tag list that the unknown-variant rows below append to their own prefix, such as "unknown
// variant `frost`, ". It names the same thirteen tags, in the same order, as the rows of
// EveryVariantInBothForms, so a new variant needs an entry here as well as a row there.
const std::string special_tags =
    "expected one of `armor_pierce`, `burn`, `stun`, `vulnerable`, `chain`, "
    "`bonus_vs_air`, `pool`, `armor_shred`, `contagion`, `split`, `death_blast`, "
    "`reveal`, `vs_slowed`";

// Each row gives one value in two spellings. The object form names its fields; the array form puts
// the tag first and then the field values by position, so ["pool", 0.2, 1.5, 3] means dps_fraction
// 0.2, radius 1.5 and duration 3. Both must compare equal to the same expected Special.
TEST(SpecialReader, EveryVariantInBothForms) {
    struct Case {
        const char* object;
        const char* array;
        Special expected;
    };
    // The values within a row differ from each other, so two fields read in the wrong order cannot
    // still compare equal. Whole JSON numbers such as 3 are also accepted for float fields, while
    // the u32 fields `jumps` and `targets` take integers only.
    const Case cases[] = {
        {R"({"type": "armor_pierce"})", R"(["armor_pierce"])", {Special::ArmorPierce{}}},
        {R"({"type": "burn", "dps_fraction": 0.25, "duration": 3})",
         R"(["burn", 0.25, 3])",
         {Special::Burn{0.25f, 3.0f}}},
        {R"({"type": "stun", "duration": 1.5})", R"(["stun", 1.5])", {Special::Stun{1.5f}}},
        {R"({"type": "vulnerable", "multiplier": 1.3, "duration": 4})",
         R"(["vulnerable", 1.3, 4])",
         {Special::Vulnerable{1.3f, 4.0f}}},
        {R"({"type": "chain", "jumps": 2, "falloff": 0.7, "range": 3})",
         R"(["chain", 2, 0.7, 3])",
         {Special::Chain{2, 0.7f, 3.0f}}},
        {R"({"type": "bonus_vs_air", "multiplier": 2})",
         R"(["bonus_vs_air", 2])",
         {Special::BonusVsAir{2.0f}}},
        {R"({"type": "pool", "dps_fraction": 0.2, "radius": 1.5, "duration": 3})",
         R"(["pool", 0.2, 1.5, 3])",
         {Special::Pool{0.2f, 1.5f, 3.0f}}},
        {R"({"type": "armor_shred", "amount": 2, "duration": 5})",
         R"(["armor_shred", 2, 5])",
         {Special::ArmorShred{2.0f, 5.0f}}},
        {R"({"type": "contagion"})", R"(["contagion"])", {Special::Contagion{}}},
        {R"({"type": "split", "targets": 2})", R"(["split", 2])", {Special::Split{2}}},
        {R"({"type": "death_blast", "radius": 2, "damage_fraction": 0.1})",
         R"(["death_blast", 2, 0.1])",
         {Special::DeathBlast{2.0f, 0.1f}}},
        {R"({"type": "reveal"})", R"(["reveal"])", {Special::Reveal{}}},
        {R"({"type": "vs_slowed", "multiplier": 1.5})", R"(["vs_slowed", 1.5])", {Special::VsSlowed{1.5f}}},
    };
    for (const Case& c : cases) {
        // The input text is streamed into the message because the loop shares one line for every
        // row; without it a failure would not show which variant broke.
        EXPECT_EQ(expect_reads<Special>(c.object), c.expected) << c.object;
        EXPECT_EQ(expect_reads<Special>(c.array), c.expected) << c.array;
    }
}

// Covers what the object form tolerates. The tag may stand before, between or after the fields, so
// fields met before it must still reach the right variant. Unknown keys are passed over with
// whatever value they hold, and numbers are taken without a range check on their meaning.
TEST(SpecialReader, KeyOrderUnknownKeysAndNumberForms) {
    const Special burn{Special::Burn{0.25f, 3.0f}};
    EXPECT_EQ(expect_reads<Special>(R"({"duration": 3, "type": "burn", "dps_fraction": 0.25, "note": "x"})"),
              burn);
    EXPECT_EQ(expect_reads<Special>(R"({"duration": 3, "dps_fraction": 0.25, "type": "burn"})"), burn);
    // The unknown key appears twice, once with a nested array that holds an object and a null.
    // Only a repeated known field counts as a duplicate, as the `duration` row in Failures shows,
    // so this still reads as a two second stun.
    EXPECT_EQ(expect_reads<Special>(
                  R"({"type": "stun", "duration": 2, "note": [1, {"level": null}], "note": "again"})"),
              (Special{Special::Stun{2.0f}}));
    // `radius` belongs to other variants, but `reveal` has no fields, so here it is just another
    // unknown key. The array form is stricter: ["reveal", 4] is a length error in Failures.
    EXPECT_EQ(expect_reads<Special>(R"({"type": "reveal", "radius": 4, "more": {"a": [[]]}})"),
              (Special{Special::Reveal{}}));
    // A negative fraction and a zero duration come through unchanged. The reader checks types, not
    // whether a value makes sense in the game.
    EXPECT_EQ(expect_reads<Special>(R"({"type": "burn", "dps_fraction": -0.5, "duration": 0})"),
              (Special{Special::Burn{-0.5f, 0.0f}}));
    // 1e39 is a valid double but lies above the largest finite float, about 3.4e38. Narrowing it
    // gives infinity instead of an error, unlike u32 fields, where a value that is too large is
    // refused.
    const Special huge = expect_reads<Special>(R"(["stun", 1e39])");
    // std::get throws if the variant holds anything but Stun, so this line checks the chosen
    // alternative as well as the duration.
    EXPECT_EQ(std::get<Special::Stun>(huge.value).duration, std::numeric_limits<float>::infinity());
    // 4294967295 is 2^32 - 1, the largest u32. One more, 4294967296, is an InvalidValue in
    // Failures, so the two rows pin the limit from both sides.
    EXPECT_EQ(expect_reads<Special>(R"(["chain", 4294967295, 1, 1])"),
              (Special{Special::Chain{4294967295u, 1.0f, 1.0f}}));
    EXPECT_EQ(expect_reads<Special>(R"({"type": "split", "targets": 4294967295})"),
              (Special{Special::Split{4294967295u}}));
}

// A row holds the input, the error kind, the name attached to the error and the message. The name
// is the field for missing and duplicate fields, the refused tag for unknown variants, and empty
// for type, value and length errors.
TEST(SpecialReader, Failures) {
    // Array lengths are counted without the tag, and the wording depends on the direction:
    // ["burn", 0.25] is length 1 against "struct variant Special::Burn with 2 elements", while
    // ["burn", 0.25, 3, 1] is length 3 against "2 elements in sequence". A surplus element is not
    // checked for type, so ["stun", 1, "long"] is a length error. A second `duration` is a
    // duplicate even if its value has the wrong type. With several fields absent, the first in
    // field order is named, hence `dps_fraction` for a bare pool. For u32, 2.0 and -0 count as
    // floating point.
    expect_failures<Special>({
        {R"({"type": "burn", "dps_fraction": 0.25})", ErrorKind::MissingField, "duration",
         "missing field `duration`"},
        {R"({"type": "pool"})", ErrorKind::MissingField, "dps_fraction", "missing field `dps_fraction`"},
        {R"({"type": "vulnerable", "multiplier": 1.5})", ErrorKind::MissingField, "duration",
         "missing field `duration`"},
        {R"({"type": "stun", "Duration": 1})", ErrorKind::MissingField, "duration",
         "missing field `duration`"},
        {R"({"type": "stun", "duration": 1, "duration": "long"})", ErrorKind::DuplicateField, "duration",
         "duplicate field `duration`"},
        {R"({"kind": "burn"})", ErrorKind::MissingField, "type", "missing field `type`"},
        {R"({"dps_fraction": 0.5})", ErrorKind::MissingField, "type", "missing field `type`"},
        {R"([])", ErrorKind::MissingField, "type", "missing field `type`"},
        {R"({"type": "burn", "type": "stun", "dps_fraction": 1, "duration": 1})", ErrorKind::DuplicateField,
         "type", "duplicate field `type`"},
        {R"({"type": 1})", ErrorKind::InvalidType, "",
         "invalid type: integer `1`, expected variant identifier"},
        {R"({"type": "Burn", "dps_fraction": 1, "duration": 1})", ErrorKind::UnknownVariant, "Burn",
         "unknown variant `Burn`, " + special_tags},
        {R"({"type": "frost"})", ErrorKind::UnknownVariant, "frost",
         "unknown variant `frost`, " + special_tags},
        {R"("burn")", ErrorKind::InvalidType, "",
         "invalid type: string \"burn\", expected internally tagged enum Special"},
        {R"("reveal")", ErrorKind::InvalidType, "",
         "invalid type: string \"reveal\", expected internally tagged enum Special"},
        {R"(["reveal", 4])", ErrorKind::InvalidLength, "",
         "invalid length 1, expected 0 elements in sequence"},
        {R"(["armor_pierce", 1])", ErrorKind::InvalidLength, "",
         "invalid length 1, expected 0 elements in sequence"},
        {R"(["burn", 0.25])", ErrorKind::InvalidLength, "",
         "invalid length 1, expected struct variant Special::Burn with 2 elements"},
        {R"(["burn", 0.25, 3, 1])", ErrorKind::InvalidLength, "",
         "invalid length 3, expected 2 elements in sequence"},
        {R"(["chain", 3, 0.7])", ErrorKind::InvalidLength, "",
         "invalid length 2, expected struct variant Special::Chain with 3 elements"},
        {R"(["stun"])", ErrorKind::InvalidLength, "",
         "invalid length 0, expected struct variant Special::Stun with 1 element"},
        {R"(["stun", 1, 2])", ErrorKind::InvalidLength, "",
         "invalid length 2, expected 1 element in sequence"},
        {R"(["stun", 1, "long"])", ErrorKind::InvalidLength, "",
         "invalid length 2, expected 1 element in sequence"},
        {R"(["stun", "long"])", ErrorKind::InvalidType, "", "invalid type: string \"long\", expected f32"},
        {R"({"type": "vs_slowed", "multiplier": null})", ErrorKind::InvalidType, "",
         "invalid type: null, expected f32"},
        {R"({"type": "burn", "dps_fraction": "1.5", "duration": 1})", ErrorKind::InvalidType, "",
         "invalid type: string \"1.5\", expected f32"},
        {R"({"type": "chain", "jumps": 2.5, "falloff": 0.7, "range": 3})", ErrorKind::InvalidType, "",
         "invalid type: floating point `2.5`, expected u32"},
        {R"(["chain", 2.0, 0.7, 3])", ErrorKind::InvalidType, "",
         "invalid type: floating point `2.0`, expected u32"},
        {R"(["split", -0])", ErrorKind::InvalidType, "", "invalid type: floating point `-0.0`, expected u32"},
        {R"(["chain", 4294967296, 0.7, 3])", ErrorKind::InvalidValue, "",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"type": "split", "targets": -1})", ErrorKind::InvalidValue, "",
         "invalid value: integer `-1`, expected u32"},
    });
}

// The same rules for objects and arrays apply to the three attack kinds. `projectile` has no
// fields, so a stray `ramp` in its object is ignored, and key order again does not matter.
TEST(AttackKindReader, VariantsAndFailures) {
    struct Case {
        const char* text;
        AttackKind expected;
    };
    const Case cases[] = {
        {R"({"type": "projectile"})", {AttackKind::Projectile{}}},
        {R"(["projectile"])", {AttackKind::Projectile{}}},
        {R"({"type": "projectile", "ramp": 2})", {AttackKind::Projectile{}}},
        {R"({"type": "beam", "ramp": 0.5, "max_mult": 3})", {AttackKind::Beam{0.5f, 3.0f}}},
        {R"({"max_mult": 3, "type": "beam", "ramp": 0.2})", {AttackKind::Beam{0.2f, 3.0f}}},
        {R"(["beam", 0.2, 3])", {AttackKind::Beam{0.2f, 3.0f}}},
        {R"({"type": "support", "damage_mult": 1.2, "range_mult": 1, "fire_rate_mult": 1.1})",
         {AttackKind::Support{1.2f, 1.0f, 1.1f}}},
        {R"(["support", 1.25, 1.1, 1.15])", {AttackKind::Support{1.25f, 1.1f, 1.15f}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expect_reads<AttackKind>(c.text), c.expected) << c.text;

    // The row ["beam", "fast", 3, 4] has both a wrong type and one element too many. The type
    // error wins, because the elements are read in order before the surplus is looked at. `Ramp`
    // is an unknown key since names are case-sensitive, so that row ends as a missing `ramp`.
    expect_failures<AttackKind>({
        {R"({"type": "Projectile"})", ErrorKind::UnknownVariant, "Projectile",
         "unknown variant `Projectile`, expected one of `projectile`, `beam`, `support`"},
        {R"({"type": "beam", "ramp": 0.2, "ramp": 0.3, "max_mult": 3})", ErrorKind::DuplicateField, "ramp",
         "duplicate field `ramp`"},
        {R"(["beam", 0.2])", ErrorKind::InvalidLength, "",
         "invalid length 1, expected struct variant AttackKind::Beam with 2 elements"},
        {R"(["beam", 0.2, 3, 4])", ErrorKind::InvalidLength, "",
         "invalid length 3, expected 2 elements in sequence"},
        {R"(["beam", "fast", 3, 4])", ErrorKind::InvalidType, "",
         "invalid type: string \"fast\", expected f32"},
        {R"(["support", 1, 1])", ErrorKind::InvalidLength, "",
         "invalid length 2, expected struct variant AttackKind::Support with 3 elements"},
        {R"({"type": "beam", "Ramp": 1, "max_mult": 3})", ErrorKind::MissingField, "ramp",
         "missing field `ramp`"},
        {R"(null)", ErrorKind::InvalidType, "",
         "invalid type: null, expected internally tagged enum AttackKind"},
    });
}

} // namespace
